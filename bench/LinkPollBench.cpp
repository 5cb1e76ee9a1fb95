// STATUS polling against the simulated transmodulator: polls per second with
// the default 5 ms tick, against the ideal pace of one poll per pass of 23
// ticks plus the exchange itself, and the program's CPU use while it polls.
// Figures only; nothing is asserted.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace {

// A main window that shows nothing and has empty trees.
class QuietHost : public devlink::LinkHost {
public:
    void SetPanelText(const QString&, const QString&) override {}
    void SetLinkPicture(int) override {}
    void SetHourglass(bool) override {}
    void SetComMenuChecked(int) override {}
    void SetButtonEnabled(devlink::Button, int, bool) override {}
    bool ModeMenuEnabled() const override { return false; }
    bool NitMenuEnabled() const override { return false; }
    int ShownInputTab() const override { return 0; }
    void ResetDeviceData() override {}
    void RefreshLanguage() override {}
    void ClearTree(devlink::Tree, int) override {}
    int TreeNodeCount(devlink::Tree, int) const override { return 0; }
    bool TreeHasKey(devlink::Tree, int, const QString&) const override { return false; }
    void AddInformationNode(devlink::Tree, int, const QString&, const QString&) override {}
    int ParseListTuner(QString&, std::int16_t&) override { return 0; }
    int ParseListChannel(QString&, std::int16_t&) override { return 0; }
};

// Lets the event loop (ticks, receive events, time-outs) run for a while.
void RunEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int CountStatus(const QString& logPath) {
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(file.readAll().count("STATUS"));
}

void BM_StatusPollRate(benchmark::State& state) {
    const QString devsim = QCoreApplication::applicationDirPath() + "/devsim";
    QTemporaryDir dir;
    const QString link = dir.filePath("com1"), log = dir.filePath("com1.log");
    QProcess box;
    box.start(devsim, {"--link", link, "--log", log, "--input1", "SAT", "--input2", "NONE", "--ci", "FREE"});
    if (!box.waitForStarted(10000) || !box.waitForReadyRead(10000)) {
        state.SkipWithError("devsim did not start");
        return;
    }
    if (!QFile::exists(link)) {
        state.SkipWithError("devsim keeps no link to its pty");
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

    QuietHost host;
    devlink::Scheduler sched(host);
    sched.Load();
    model::ComPort = 1;
    sched.Start();
    sched.cmdCOM_Click(1);
    // Past the connect's version read and refresh.
    RunEventsFor(1500);
    for (auto _ : state) {
        const int before = CountStatus(log);
        const double cpuBefore = CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        RunEventsFor(static_cast<int>(state.range(0)));
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const double polls = CountStatus(log) - before;
        const double ideal = 1000.0 / (23 * model::PollInterval + exchangeMs);
        state.counters["polls_per_s"] = polls / seconds;
        state.counters["ideal_per_s"] = ideal;
        state.counters["ratio"] = polls / seconds / ideal;
        state.counters["exchange_ms"] = exchangeMs;
        state.counters["cpu_percent"] = 100.0 * (CpuSeconds() - cpuBefore) / seconds;
    }
    sched.TimerSerial.stop();
    sched.ClosePort();
    box.write("quit\n");
    box.waitForFinished(5000);
    qunsetenv("CONFIGURATOR_COM1");
}
BENCHMARK(BM_StatusPollRate)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
