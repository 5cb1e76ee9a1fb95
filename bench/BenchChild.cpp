/*
 * Runs the benchmark binary a second time as the program to be measured, and steers that process
 * from the parent. On the parent side ProgramHome writes the settings and builds the environment,
 * StartChild launches the binary with a --child argument, and WaitShown reads the line that
 * reports the window. In the child, RunIfChild picks the program by that argument. A ProgramHome
 * has to outlive its child, because its temporary folder is deleted with it.
 */
#include "BenchChild.h"

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"

namespace benchchild {

namespace {

// Writes "shown" once the first window that `wanted` accepts is exposed.
class ShownReporter : public QObject {
public:
    explicit ShownReporter(bool mainWindowOnly) : mainWindowOnly_(mainWindowOnly) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returns false on every path, so events are only watched and still reach their window.
        // After the first report done_ cuts the work short.
        if (done_ || event->type() != QEvent::Expose) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isExposed()) return false;
        if (mainWindowOnly_) {
            bool isMain = false;
            // Expose events go to the QWindow, not to the widget, so the main form is found
            // through the top-level widget that owns this handle. Other windows exposed earlier
            // are passed over.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == window && qobject_cast<frmMain*>(top)) isMain = true;
            if (!isMain) return false;
        }
        done_ = true;
        std::fputs("shown\n", stdout);
        // Standard output to a pipe is block-buffered; without the flush the line would stay in
        // the child while the parent waits for it.
        std::fflush(stdout);
        return false;
    }

private:
    bool mainWindowOnly_;
    bool done_ = false;
};

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Configurator");
    QApplication::setQuitOnLastWindowClosed(false);
    ShownReporter reporter(true);
    // Installed before StartProgram, because the main window may already be exposed while start-up
    // runs.
    app.installEventFilter(&reporter);
    if (!app::StartProgram()) return 1;
    return QApplication::exec();
}

int RunBare(int argc, char** argv) {
    QApplication app(argc, argv);
    ShownReporter reporter(false);
    app.installEventFilter(&reporter);
    QWidget window;
    window.resize(800, 600);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start();
    window.show();
    return QApplication::exec();
}

// The program on the box behind COM1: once the box is connected and its
// status polled, Config > Working Mode is chosen once. Writes "read N" (1
// when the working mode was read before the click), then "opened MS" with
// the milliseconds from the click until the window is up, and closes it.
int RunWaitingWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Configurator");
    QApplication::setQuitOnLastWindowClosed(false);
    if (!app::StartProgram()) return 1;
    frmMain& window = app::MainForm();
    QElapsedTimer clock;
    bool clicked = false, opened = false;
    QTimer step;
    step.setInterval(2);
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (!clicked) {
            if (model::SerialNumber.isEmpty() || model::StatusReplies[0] == 0) return;
            // Set before the trigger: a dialog with its own event loop keeps this timer ticking
            // inside trigger(), and those ticks must go on to the second half instead of clicking
            // again.
            clicked = true;
            std::printf("read %d\n", model::WorkingModeRead ? 1 : 0);
            std::fflush(stdout);
            window.cmdWorkingMode->setVisible(true);
            window.cmdWorkingMode->setEnabled(true);
            clock.start();
            // Returns once the window is closed, when it opens at once.
            window.cmdWorkingMode->trigger();
            return;
        }
        frmWorkingMode& dialog = app::WorkingModeForm();
        if (opened || !dialog.isVisible()) return;
        opened = true;
        std::printf("opened %lld\n", static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
        dialog.cmdExit->click();
    });
    step.start();
    return QApplication::exec();
}

}  // namespace

// Only the first argument is looked at, so --child must come first; otherwise -1 sends the caller
// on to the benchmarks.
int RunIfChild(int argc, char** argv) {
    if (argc < 2) return -1;
    if (std::strcmp(argv[1], "--child=program") == 0) return RunProgram(argc, argv);
    if (std::strcmp(argv[1], "--child=bare") == 0) return RunBare(argc, argv);
    if (std::strcmp(argv[1], "--child=waiting-window") == 0) return RunWaitingWindow(argc, argv);
    return -1;
}

// ready_ turns true only at the end, so a folder or file that cannot be created leaves Ready()
// false.
ProgramHome::ProgramHome() {
    if (!folder_.isValid()) return;
    const QString config = folder_.path() + "/Configurator/config";
    QDir().mkpath(config);
    QFile ini(config + "/config.ini");
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    ini.write(
        "[serial]\r\nport=0\r\ntimer=5\r\ntimeout=2000\r\n"
        "[config]\r\nlanguage=eng\r\nlanguageselect=0\r\nsplash=0\r\nadvanced=0\r\n");
    ini.close();
    QFile screen(folder_.path() + "/screen.json");
    if (!screen.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    screen.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":1280,"height":1024,"logicalDpi":96}]})");
    ready_ = true;
}

QProcessEnvironment ProgramHome::Environment(const QString& com1) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited settings for COM1 to COM16 are dropped, so only the com1 argument can name a port.
    for (int n = 1; n <= 16; ++n) env.remove(QStringLiteral("CONFIGURATOR_COM%1").arg(n));
    env.remove("QT_LOGGING_RULES");
    env.insert("XDG_DATA_HOME", folder_.path());
    // A platform chosen for the benchmarks (xcb under Xvfb, say) is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
        qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen"))
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + folder_.path() + "/screen.json");
    env.insert("CONFIGURATOR_MSGBOX_LOG", folder_.path() + "/boxes.txt");
    if (!com1.isEmpty()) env.insert("CONFIGURATOR_COM1", com1);
    return env;
}

void StartChild(QProcess& child, const QString& kind, const QProcessEnvironment& env) {
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {"--child=" + kind});
}

bool WaitShown(QProcess& child, int milliseconds) {
    // One deadline covers both the start and the line: if starting takes 2 s of 60, 58 s remain
    // for the window.
    QDeadlineTimer deadline(milliseconds);
    if (!child.waitForStarted(static_cast<int>(deadline.remainingTime()))) return false;
    // The buffer is tested before the state, so a line that has already arrived counts even if the
    // child has since ended.
    while (!child.canReadLine()) {
        if (child.state() != QProcess::Running || deadline.hasExpired()) return false;
        child.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    return child.readLine().startsWith("shown");
}

void Stop(QProcess& child) {
    if (child.state() == QProcess::NotRunning) return;
    child.kill();
    child.waitForFinished(5000);
}

double ProcessCpuSeconds(qint64 pid) {
    // The scheduler's own account, in nanoseconds, summed over the threads.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double total = 0;
    bool any = false;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + "/schedstat"));
        // A thread may end between the listing and the open; it is then left out of the sum.
        if (!stat.open(QIODevice::ReadOnly)) continue;
        bool ok = false;
        // The first field is the time spent on the processor: 2500000000 ns adds 2.5 s.
        const double ns = stat.readAll().split(' ').value(0).toDouble(&ok);
        if (!ok) continue;
        total += ns / 1e9;
        any = true;
    }
    if (any) return total;
    // Without schedstat: user and system time in clock ticks.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    // The process name stands in parentheses and may itself hold spaces or brackets, so splitting
    // starts after the last one. Field 0 is then the state, and 11 and 12 are user and system
    // time: 150 and 50 ticks at 100 per second give 2 s.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace benchchild
