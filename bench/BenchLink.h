#pragma once
// What the link benchmarks share: a main window that shows nothing, a way to
// let the event loop run, the process's CPU time, starting the simulated
// transmodulator and connecting a scheduler to it.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include "link/LinkHost.h"
#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace benchlink {

// A main window that shows nothing and has empty trees.
class QuietHost : public devlink::LinkHost {
public:
    void SetPanelText(const QString&, const QString&) override {}
    QString PanelText(const QString&) const override { return QString(); }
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
inline void RunEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds; false when the deadline
// passes first.
template <typename Condition>
bool RunUntil(Condition condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        RunEventsFor(2);
    }
    return true;
}

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Starts the simulated transmodulator (built next to the benchmarks) with a
// satellite input A, its pty behind `link` and its command log in `log`.
// Gives what went wrong, or "" once the box answers.
inline QString StartDevsim(QProcess& box, const QString& link, const QString& log,
                           const QStringList& options) {
    box.start(QCoreApplication::applicationDirPath() + "/devsim",
              QStringList{"--link", link, "--log", log, "--input1", "SAT"} + options);
    if (!box.waitForStarted(10000) || !box.waitForReadyRead(10000))
        return QStringLiteral("devsim did not start");
    box.readAllStandardOutput();
    if (!QFile::exists(link)) return QStringLiteral("devsim keeps no link to its pty");
    return {};
}

// One control line to the simulated transmodulator (a fault, unplug, replug).
inline void SendControl(QProcess& box, const QByteArray& line) {
    box.write(line + "\n");
    box.waitForBytesWritten(1000);
}

// The program's values for a link benchmark against the box behind `link`:
// COM1 names it, texts in English, the 5 ms tick and the reply time-out.
inline void UseBoxOnCom1(const QString& link, int replyTimeoutMs) {
    qputenv("CONFIGURATOR_COM1", link.toLatin1());
    model::ResetToStart();
    model::LanguageCode = "eng";
    model::PollInterval = 5;
    model::ReplyTimeout = replyTimeoutMs;
}

// Loads the scheduler, starts its tick and connects it to COM1, as the
// operator's Serial menu does.
inline void ConnectOnCom1(devlink::Scheduler& sched) {
    sched.Load();
    model::ComPort = 1;
    sched.Start();
    sched.cmdCOM_Click(1);
}

}  // namespace benchlink
