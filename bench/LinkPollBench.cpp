// STATUS polling against the simulated transmodulator: polls per second with
// the default 5 ms tick, against the ideal pace of one poll per pass of 23
// ticks plus the exchange itself, and the program's CPU use while it polls.
// Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchLink.h"
#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace {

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
        const double ideal = 1000.0 / (23 * model::PollInterval + exchangeMs);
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

}  // namespace
