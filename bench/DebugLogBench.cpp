// What the trace of the serial exchange costs while it is off (as it is
// unless switched on): one command sent and one reply received, the reply as
// the bytes of the line with a Windows-1252 letter in it.
// Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "platform/DebugLog.h"

namespace {

void BM_LinkLogOff(benchmark::State& state) {
    const QString command = QStringLiteral("STATUS\r\n");
    const QByteArray reply("OK 1, 0, 38012345, 1, 31000, 5400, 0, 100, 0, 0, 0, 0, 1, 0, \xFC\r\n");
    for (auto _ : state) {
        platform::LogTx(command);
        platform::LogRx(reply);
    }
    state.SetLabel(platform::LinkLog().isDebugEnabled() ? "the trace is ON"
                                                        : "one TX and one RX line, trace off");
}
BENCHMARK(BM_LinkLogOff)->Unit(benchmark::kNanosecond);

}  // namespace
