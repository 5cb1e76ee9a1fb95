// How long the link takes to show the box again once a fault of the line
// stops: the simulated transmodulator misbehaves for a while (lost replies,
// refusals, noise, binary junk, lines without an end, replies in small
// pieces, slow replies, silence, a pulled adapter), then behaves again; the
// figure is the time from that moment (for a pulled adapter, from the
// operator's reconnect) until a STATUS reply of the box has been read into
// the model. A one-second reply time-out and the default 5 ms tick.
// Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <iterator>
#include <vector>

#include "BenchLink.h"
#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace {

struct Fault {
    const char* name;
    std::vector<QByteArray> lines;  // control lines that start it
    bool unplug = false;
};

const Fault kFaults[] = {
    {"no_reply_every_3", {"fault no-reply-every 3"}},
    {"error_every_1", {"fault error-every 1"}},
    {"garbage_every_1", {"fault garbage-every 1"}},
    {"junk_every_1", {"fault junk-every 1"}},
    {"no_eol_every_1", {"fault no-eol-every 1"}},
    {"split_1", {"fault split 1"}},
    {"delay_1500", {"fault delay-ms 1500"}},
    {"silent", {"fault silent 1"}},
    {"unplug_reconnect", {"unplug"}, true},
};
constexpr int kFaultCount = static_cast<int>(std::size(kFaults));
constexpr int kFaultMs = 3000;
constexpr int kDeadlineMs = 30000;

// A STATUS reply of the box has been read since the level was cleared.
bool StatusRead() { return model::InputData[0].SatLevel != 0; }

void BM_FaultRecovery(benchmark::State& state) {
    const Fault& fault = kFaults[state.range(0)];
    state.SetLabel(fault.name);
    QTemporaryDir dir;
    const QString link = dir.filePath("com1"), log = dir.filePath("com1.log");
    QProcess box;
    if (const QString error = benchlink::StartDevsim(box, link, log, {"--download-ms", "500"}); !error.isEmpty()) {
        state.SkipWithError(error.toLocal8Bit().constData());
        return;
    }
    const auto control = [&box](const QByteArray& line) { benchlink::SendControl(box, line); };
    benchlink::UseBoxOnCom1(link, 1000);

    benchlink::QuietHost host;
    devlink::Scheduler sched(host);
    benchlink::ConnectOnCom1(sched);
    if (!benchlink::RunUntil(StatusRead, kDeadlineMs)) {
        state.SkipWithError("the box was never shown");
    } else {
        for (auto _ : state) {
            for (const QByteArray& line : fault.lines) control(line);
            if (fault.unplug) {
                benchlink::RunUntil([&] { return !sched.RS232.PortOpen(); }, kDeadlineMs);
                control("faults off");
                control("replug");
                box.waitForReadyRead(5000);
                box.readAllStandardOutput();
            } else {
                benchlink::RunEventsFor(kFaultMs);
                control("faults off");
            }
            model::InputData[0].SatLevel = 0;
            QElapsedTimer clock;
            clock.start();
            if (fault.unplug) sched.cmdCOM_Click(1);
            const bool recovered = benchlink::RunUntil(StatusRead, kDeadlineMs);
            state.counters["recovery_ms"] = recovered ? static_cast<double>(clock.elapsed()) : -1.0;
            if (!recovered) state.SkipWithError("the box was not shown again");
        }
    }
    sched.TimerSerial.stop();
    sched.ClosePort();
    control("quit");
    box.waitForFinished(5000);
    qunsetenv("CONFIGURATOR_COM1");
}
BENCHMARK(BM_FaultRecovery)
    ->DenseRange(0, kFaultCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
