// STATUS polling of a box that refuses one read for good, or never answers
// it, against the same box without the fault: the link alone against the
// simulated transmodulator, the default 5 ms tick and 2 s reply time-out, the
// NIT menu on. Each run counts the polls in the same seconds from the
// connect (the first failure's refresh included) and from then on, and how
// often the faulty read was asked; ratio is the polls against the box
// without the fault (run first). Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <iterator>

#include "BenchLink.h"
#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace {

struct ReadFault {
    const char* name;
    QStringList options;  // of devsim
    const char* word;     // the read's command word
};

const ReadFault kFaults[] = {
    {"none", {}, "GETNIT"},
    {"GETNIT_refused", {"--refuse-word", "GETNIT:99"}, "GETNIT"},
    {"GETNIT_never_answered", {"--no-reply-word", "GETNIT"}, "GETNIT"},
    {"GETTUNER_refused", {"--refuse-word", "GETTUNER:99"}, "GETTUNER"},
    {"GETTUNER_never_answered", {"--no-reply-word", "GETTUNER"}, "GETTUNER"},
    {"GETCHANNEL_refused", {"--refuse-word", "GETCHANNEL:99"}, "GETCHANNEL"},
    {"GETCHANNEL_never_answered", {"--no-reply-word", "GETCHANNEL"}, "GETCHANNEL"},
};
constexpr int kFaultCount = static_cast<int>(std::size(kFaults));
// The first seconds hold the connect's reads and the refresh of the first
// failure; the polls are counted over the whole run and after them.
constexpr int kSettleMs = 10000;

// A main window that shows nothing, with the NIT menu on, as in advanced mode.
class NitMenuHost : public benchlink::QuietHost {
public:
    bool NitMenuEnabled() const override { return true; }
};

int Count(const QString& logPath, const QRegularExpression& command) {
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(QString::fromLatin1(file.readAll()).split('\n').filter(command).size());
}

double polls_per_s_without_fault = 0;

void BM_PollOfABoxRefusingOneRead(benchmark::State& state) {
    const ReadFault& fault = kFaults[state.range(0)];
    state.SetLabel(fault.name);
    QTemporaryDir dir;
    const QString link = dir.filePath("com1"), log = dir.filePath("com1.log");
    QProcess box;
    if (const QString error = benchlink::StartDevsim(
            box, link, log, QStringList{"--input2", "NONE", "--ci", "FREE"} + fault.options);
        !error.isEmpty()) {
        state.SkipWithError(error.toLocal8Bit().constData());
        return;
    }
    benchlink::UseBoxOnCom1(link, 2000);
    const QRegularExpression status("^STATUS"), read(QStringLiteral("^%1( |$)").arg(fault.word));

    NitMenuHost host;
    devlink::Scheduler sched(host);
    for (auto _ : state) {
        const double runSeconds = static_cast<double>(state.range(1)) / 1000.0;
        QElapsedTimer clock;
        clock.start();
        benchlink::ConnectOnCom1(sched);
        benchlink::RunEventsFor(kSettleMs);
        const int settledPolls = Count(log, status);
        const double settledAt = static_cast<double>(clock.elapsed()) / 1000.0;
        benchlink::RunEventsFor(static_cast<int>(state.range(1)) - kSettleMs);
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        const int polls = Count(log, status);
        const double perSecond = polls / seconds;
        if (state.range(0) == 0) polls_per_s_without_fault = perSecond;
        state.counters["run_s"] = runSeconds;
        state.counters["polls"] = polls;
        state.counters["polls_per_s"] = perSecond;
        state.counters["settled_polls_per_s"] = (polls - settledPolls) / (seconds - settledAt);
        state.counters["ratio"] = polls_per_s_without_fault > 0 ? perSecond / polls_per_s_without_fault : 0;
        state.counters["read_asked"] = Count(log, read);
        state.counters["versions"] = Count(log, QRegularExpression("^VERSION"));
    }
    sched.TimerSerial.stop();
    sched.ClosePort();
    box.write("quit\n");
    box.waitForFinished(5000);
    qunsetenv("CONFIGURATOR_COM1");
}
BENCHMARK(BM_PollOfABoxRefusingOneRead)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kFaultCount - 1, 1), {40000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
