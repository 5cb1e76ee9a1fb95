// How soon a slow box is polled in step again when the operator picks its
// port by hand while the link is opening it again by itself: the simulated
// transmodulator answers every command 1500 ms late (reply time-out 2000 ms),
// is pulled, plugged back 4 s later, and half a second after the link has
// opened the port again the operator's connect follows. The figures: the time
// from that connect until a STATUS reply of the box has been read, and the
// "VERSION" commands the box received from the replug until 25 s after the
// connect. The link runs as in the program, with a main window that shows
// nothing but reads what the program's window has read: the NIT menu is
// offered, a reset forgets the box and a re-layout reads the input's tuning
// and lists again. Figures only; nothing is asserted.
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

constexpr int kDeadlineMs = 60000;

class ReadingHost : public benchlink::QuietHost {
public:
    bool NitMenuEnabled() const override { return true; }
    void ResetDeviceData() override {
        model::HardVersion = QStringLiteral("0.00");
        model::SoftVersion.clear();
        model::SerialNumber.clear();
    }
    void RefreshLanguage() override {
        model::CommandReadTuner[0] = model::True;
        model::CommandReadListTuner[0] = model::True;
        model::CommandReadListChannel[0] = model::True;
    }
};

QStringList Received(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void BM_SlowBoxHandConnectDuringReopen(benchmark::State& state) {
    QTemporaryDir dir;
    const QString link = dir.filePath("com1"), log = dir.filePath("com1.log");
    QProcess box;
    if (const QString error = benchlink::StartDevsim(box, link, log, {"--ci", "FREE"}); !error.isEmpty()) {
        state.SkipWithError(error.toLocal8Bit().constData());
        return;
    }
    const auto control = [&box](const QByteArray& line) { benchlink::SendControl(box, line); };
    benchlink::UseBoxOnCom1(link, 2000);

    ReadingHost host;
    devlink::Scheduler sched(host);
    benchlink::ConnectOnCom1(sched);
    const auto statusRead = [&](std::uint32_t after) {
        return [after] { return model::StatusReplies[0] > after; };
    };
    if (!benchlink::RunUntil(statusRead(0), kDeadlineMs)) {
        state.SkipWithError("the box was never polled");
    } else {
        for (auto _ : state) {
            control("fault delay-ms 1500");
            // The link has seen the box answer at its slow pace.
            benchlink::RunUntil(statusRead(model::StatusReplies[0] + 1), kDeadlineMs);
            control("unplug");
            QFile::remove(link);
            benchlink::RunUntil([&] { return !sched.RS232.PortOpen(); }, kDeadlineMs);
            benchlink::RunEventsFor(4000);
            const qsizetype replugged = Received(log).size();
            control("replug");
            box.waitForReadyRead(5000);
            box.readAllStandardOutput();
            benchlink::RunUntil([&] { return sched.RS232.PortOpen(); }, kDeadlineMs);
            benchlink::RunEventsFor(500);
            const std::uint32_t polled = model::StatusReplies[0];
            QElapsedTimer clock;
            clock.start();
            sched.cmdCOM_Click(1);
            const bool inStep = benchlink::RunUntil(statusRead(polled), kDeadlineMs);
            state.counters["first_status_ms"] = inStep ? static_cast<double>(clock.elapsed()) : -1.0;
            benchlink::RunUntil([&] { return clock.elapsed() >= 25000; }, kDeadlineMs);
            state.counters["versions_in_25s"] =
                static_cast<double>(Received(log).mid(replugged).filter("VERSION").size());
            control("faults off");
            if (!inStep) state.SkipWithError("the box was not polled again");
        }
    }
    sched.TimerSerial.stop();
    sched.ClosePort();
    control("quit");
    box.waitForFinished(5000);
    qunsetenv("CONFIGURATOR_COM1");
}
BENCHMARK(BM_SlowBoxHandConnectDuringReopen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
