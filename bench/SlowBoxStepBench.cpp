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
// and lists again.
//
// The pace of the polls after slow answers: a box whose every seventh reply
// comes after a line of noise, in pieces, so that the noise comes alone and
// is taken for the reply, which is then not read; polled for 30 s
// while it is fast, then for 30 s after 5 s of answers 1900 ms late; and a
// fast noisy box plugged in (another serial number) after a 1500 ms one,
// polled for 30 s. A box answering every command 1900 ms late, just inside
// the 2000 ms reply time-out: the time-outs, the status polls read and the
// version reads in 60 s. Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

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

// The link against a box started with `options`, connected on COM1 and past
// its first STATUS read; the box's control lines and its command log.
class PacedBox {
public:
    explicit PacedBox(const QStringList& options, int replyTimeoutMs = 2000)
        : link_(dir_.filePath("com1")), log_(dir_.filePath("com1.log")) {
        error_ = benchlink::StartDevsim(box_, link_, log_, QStringList{"--ci", "FREE"} + options);
        if (!error_.isEmpty()) return;
        benchlink::UseBoxOnCom1(link_, replyTimeoutMs);
        benchlink::ConnectOnCom1(sched);
        if (!benchlink::RunUntil([] { return model::StatusReplies[0] > 1; }, kDeadlineMs))
            error_ = QStringLiteral("the box was never polled");
    }
    ~PacedBox() {
        sched.TimerSerial.stop();
        sched.ClosePort();
        Control("quit");
        box_.waitForFinished(5000);
        qunsetenv("CONFIGURATOR_COM1");
    }
    const QString& Error() const { return error_; }
    void Control(const QByteArray& line) { benchlink::SendControl(box_, line); }
    // The commands of `word` the box received, in all.
    qsizetype CountOf(const char* word) const {
        return Received(log_).filter(QString::fromLatin1(word)).size();
    }
    // The box's replies 1.5 s late for a few polls, then the box is pulled,
    // made another (serial number 000999, on time) and plugged back.
    void SlowThenAnotherFastBox() {
        Control("fault delay-ms 1500");
        benchlink::RunUntil(StatusReadAfter(model::StatusReplies[0] + 3), kDeadlineMs);
        Control("unplug");
        QFile::remove(link_);
        benchlink::RunUntil([&] { return !sched.RS232.PortOpen(); }, kDeadlineMs);
        Control("fault delay-ms 0");
        Control("serial 000999");
        Control("replug");
        box_.waitForReadyRead(5000);
        box_.readAllStandardOutput();
        benchlink::RunUntil([&] { return sched.RS232.PortOpen(); }, kDeadlineMs);
    }
    static std::function<bool()> StatusReadAfter(std::uint32_t after) {
        return [after] { return model::StatusReplies[0] > after; };
    }

    ReadingHost host;
    devlink::Scheduler sched{host};

private:
    QTemporaryDir dir_;
    QString link_, log_, error_;
    QProcess box_;
};

// The STATUS polls the box receives in the next ms milliseconds.
double StatusIn(PacedBox& box, int ms) {
    const qsizetype before = box.CountOf("STATUS");
    benchlink::RunEventsFor(ms);
    return static_cast<double>(box.CountOf("STATUS") - before);
}

void BM_NoisyBoxPaceAfterSlowAnswers(benchmark::State& state) {
    PacedBox box({});
    if (!box.Error().isEmpty()) {
        state.SkipWithError(box.Error().toLocal8Bit().constData());
        return;
    }
    box.Control("fault garbage-every 7");
    box.Control("fault split 16");
    for (auto _ : state) {
        state.counters["status_in_30s_fast"] = StatusIn(box, 30000);
        box.Control("fault delay-ms 1900");
        benchlink::RunEventsFor(5000);
        box.Control("fault delay-ms 0");
        state.counters["status_in_30s_after_slow_spell"] = StatusIn(box, 30000);
        box.SlowThenAnotherFastBox();
        state.counters["status_in_30s_another_box_after_slow"] = StatusIn(box, 30000);
    }
}
BENCHMARK(BM_NoisyBoxPaceAfterSlowAnswers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoxAnsweringJustInsideTheTimeOut(benchmark::State& state) {
    PacedBox box({});
    if (!box.Error().isEmpty()) {
        state.SkipWithError(box.Error().toLocal8Bit().constData());
        return;
    }
    int timeouts = 0;
    QObject::connect(&box.sched.TimerReset, &QTimer::timeout, [&timeouts] { ++timeouts; });
    for (auto _ : state) {
        box.Control("fault delay-ms 1900");
        // The reply on its way when the delay was set is through.
        benchlink::RunUntil(PacedBox::StatusReadAfter(model::StatusReplies[0] + 1), kDeadlineMs);
        timeouts = 0;
        const std::uint32_t read = model::StatusReplies[0];
        const qsizetype versions = box.CountOf("VERSION");
        benchlink::RunEventsFor(60000);
        state.counters["timeouts_in_60s"] = timeouts;
        state.counters["status_read_in_60s"] = static_cast<double>(model::StatusReplies[0] - read);
        state.counters["versions_in_60s"] = static_cast<double>(box.CountOf("VERSION") - versions);
        box.Control("fault delay-ms 0");
    }
}
BENCHMARK(BM_BoxAnsweringJustInsideTheTimeOut)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
