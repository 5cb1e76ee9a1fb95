// STATUS polling against the simulated transmodulator, with the default 5 ms
// tick. The link alone: polls per second against the ideal pace, and its CPU
// use. The whole program (window, display, scheduler) polling a quiet box for
// a while: its CPU time against that of a bare Qt program with a 5 ms timer
// and a window, both run side by side over the same seconds.
//
// The ideal pace is the shortest quiet pass: 22 ticks on empty slots, one on
// the STATUS slot that takes it, one that sends it and one that finds the
// reply complete (when it came back within a tick): 25 ticks per poll.
// Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "BenchChild.h"
#include "BenchLink.h"
#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace {

constexpr int kQuietPassTicks = 25;

int CountStatus(const QString& logPath) {
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(file.readAll().count("STATUS"));
}

void BM_StatusPollRate(benchmark::State& state) {
    QTemporaryDir dir;
    const QString link = dir.filePath("com1"), log = dir.filePath("com1.log");
    QProcess box;
    if (const QString error = benchlink::StartDevsim(box, link, log, {"--input2", "NONE", "--ci", "FREE"});
        !error.isEmpty()) {
        state.SkipWithError(error.toLocal8Bit().constData());
        return;
    }
    qputenv("CONFIGURATOR_COM1", link.toLatin1());
    model::ResetToStart();
    model::LanguageCode = "eng";
    model::PollInterval = 5;
    model::ReplyTimeout = 2000;

    // The exchange alone: STATUS written, its reply read, on the bare port.
    double exchangeMs = 0;
    {
        platform::SerialControl port;
        port.CommPort = 1;
        if (port.SetPortOpen(true)) {
            constexpr int rounds = 50;
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < rounds; ++i) {
                port.Output("STATUS\r\n");
                port.WaitForLine(2000);
                port.Input();
            }
            exchangeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6 / rounds;
        }
    }

    benchlink::QuietHost host;
    devlink::Scheduler sched(host);
    benchlink::ConnectOnCom1(sched);
    // Past the connect's version read and refresh.
    benchlink::RunEventsFor(1500);
    for (auto _ : state) {
        const int before = CountStatus(log);
        const double cpuBefore = benchlink::CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        benchlink::RunEventsFor(static_cast<int>(state.range(0)));
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const double polls = CountStatus(log) - before;
        // A reply slower than a tick keeps the pass waiting for more ticks.
        const int waitTicks = std::max(1, static_cast<int>(std::ceil(exchangeMs / model::PollInterval)));
        const double ideal = 1000.0 / ((kQuietPassTicks - 1 + waitTicks) * model::PollInterval);
        state.counters["polls_per_s"] = polls / seconds;
        state.counters["ideal_per_s"] = ideal;
        state.counters["ratio"] = polls / seconds / ideal;
        state.counters["exchange_ms"] = exchangeMs;
        state.counters["cpu_percent"] = 100.0 * (benchlink::CpuSeconds() - cpuBefore) / seconds;
    }
    sched.TimerSerial.stop();
    sched.ClosePort();
    box.write("quit\n");
    box.waitForFinished(5000);
    qunsetenv("CONFIGURATOR_COM1");
}
BENCHMARK(BM_StatusPollRate)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole program polling a quiet one-input, free-to-air box, beside a bare
// Qt program; cpu_ratio is the program's CPU time over the bare one's.
void BM_PollCpuAgainstBareQt(benchmark::State& state) {
    QTemporaryDir dir;
    const QString link = dir.filePath("com1"), log = dir.filePath("com1.log");
    QProcess box;
    if (const QString error = benchlink::StartDevsim(box, link, log, {"--input2", "NONE", "--ci", "FREE"});
        !error.isEmpty()) {
        state.SkipWithError(error.toLocal8Bit().constData());
        return;
    }
    benchchild::ProgramHome home;
    QProcess program, bare;
    benchchild::StartChild(program, "program", home.Environment(link));
    benchchild::StartChild(bare, "bare", home.Environment());
    const bool shown =
        home.Ready() && benchchild::WaitShown(program, 30000) && benchchild::WaitShown(bare, 30000);
    // Past the connect's version read and full refresh: STATUS is polled.
    const QDeadlineTimer polling(30000);
    const int firstPolls = CountStatus(log);
    while (shown && !polling.hasExpired() && CountStatus(log) < firstPolls + 10) QThread::msleep(50);
    if (!shown || CountStatus(log) < firstPolls + 10) {
        state.SkipWithError("the program did not come up polling the box");
    } else {
        for (auto _ : state) {
            const double programBefore = benchchild::ProcessCpuSeconds(program.processId());
            const double bareBefore = benchchild::ProcessCpuSeconds(bare.processId());
            const int pollsBefore = CountStatus(log);
            QElapsedTimer clock;
            clock.start();
            QThread::msleep(static_cast<unsigned long>(state.range(0)));
            const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            const double programCpu = benchchild::ProcessCpuSeconds(program.processId()) - programBefore;
            const double bareCpu = benchchild::ProcessCpuSeconds(bare.processId()) - bareBefore;
            const double polls = CountStatus(log) - pollsBefore;
            state.counters["program_cpu_percent"] = 100.0 * programCpu / seconds;
            state.counters["bare_cpu_percent"] = 100.0 * bareCpu / seconds;
            state.counters["cpu_ratio"] = bareCpu > 0 ? programCpu / bareCpu : 0;
            state.counters["polls_per_s"] = polls / seconds;
            state.counters["poll_ratio"] = polls / seconds / (1000.0 / (kQuietPassTicks * 5));
        }
    }
    benchchild::Stop(program);
    benchchild::Stop(bare);
    box.write("quit\n");
    box.waitForFinished(5000);
}
BENCHMARK(BM_PollCpuAgainstBareQt)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
