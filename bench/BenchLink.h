#pragma once
// What the link benchmarks share: a main window that shows nothing, a way to
// let the event loop run, the process's CPU time, starting the simulated
// transmodulator and connecting a scheduler to it.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include "link/LinkHost.h"
#include "link/Scheduler.h"
#include "model/Requests.h"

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

// Loads the scheduler, starts its tick and connects it to COM1, as the
// operator's Serial menu does.
inline void ConnectOnCom1(devlink::Scheduler& sched) {
    sched.Load();
    model::ComPort = 1;
    sched.Start();
    sched.cmdCOM_Click(1);
}

}  // namespace benchlink
