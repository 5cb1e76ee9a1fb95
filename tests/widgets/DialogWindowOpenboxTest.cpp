// The dialog windows under a real window manager that reads no Motif hints
// for its frame buttons: openbox on a virtual X screen. What the window
// manager offers a window is what it writes into the window's
// _NET_WM_ALLOWED_ACTIONS when it takes the window in.
//
// The test starts Xvfb and openbox and runs this binary again on that
// screen, with the xcb platform, for the disabled test below, which shows
// the windows and reads what openbox allows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/Forms.h"
#include "app/frmAbout.h"
#include "app/frmLanguage.h"
#include "common/StartedProgramTest.h"
#include "common/TestSupport.h"
#include "configfiles/frmConfig.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmChannel.h"
#include "dialogs/frmCommonInterface.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmSintoniaTV.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "platform/MsgBox.h"
#include "widgets/WidgetTestSupport.h"

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#define DIALOG_WINDOW_XCB 1
#endif

namespace {

using widgettest::kDeadlineMs;
using widgettest::WaitFor;

// This must spell the fixture and test name at the end of the file exactly. With a mismatch the
// second run selects no test and still exits with 0, so only the search for one passed test in its
// output would fail.
constexpr char kChildFilter[] = "DialogWindowOpenbox.DISABLED_OnTheScreenOfTheTest";

// A process of the test, ended when the test is.
struct Started {
    QProcess process;
    // Asks the process to end first and kills it only when it is still there at the deadline, so
    // that QProcess is not destroyed while its program runs. Objects go in reverse order of
    // declaration: in the test below the child ends first, then openbox, then the X server both
    // depend on.
    ~Started() {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(kDeadlineMs)) process.kill();
        process.waitForFinished(kDeadlineMs);
    }
};

TEST(DialogWindowUnderOpenbox, NoDialogWindowIsOfferedMinimiseOrMaximise) {
#ifndef DIALOG_WINDOW_XCB
    GTEST_SKIP() << "built without libxcb";
#else
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (xvfb.isEmpty() || openbox.isEmpty())
        GTEST_SKIP() << "needs Xvfb and openbox (tools/install-deps.sh installs both)";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    // Xvfb picks a free display and writes its number on its output.
    Started server;
    server.process.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.process.waitForStarted(kDeadlineMs));
    QByteArray number;
    // The output can arrive in pieces, so the number counts as complete only at its newline: "1"
    // followed by "2\n" gives display ":12", where the first piece alone would name another
    // screen.
    ASSERT_TRUE(WaitFor(
        [&] {
            number += server.process.readAllStandardOutput();
            return number.endsWith('\n');
        },
        kDeadlineMs * 3))
        << "Xvfb named no display";
    const QString display = ":" + QString::fromLatin1(number.trimmed());

    // Openbox with its default settings, writing nothing outside the test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    // The title layout names both the minimise (I) and the maximise (M) button, so when openbox
    // denies them to a window, the reason lies in the window and not in these settings.
    QFile settings(home.filePath("rc.xml"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
        "<theme><titleLayout>NLIMC</titleLayout></theme>\n</openbox_config>\n");
    settings.close();
    Started manager;
    manager.process.setProcessEnvironment(environment);
    manager.process.start(openbox, {"--sm-disable", "--config-file", settings.fileName()});
    ASSERT_TRUE(manager.process.waitForStarted(kDeadlineMs));

    // This binary again, on that screen; it waits for openbox itself. Under
    // the sanitizers its leak check is left out: what the X libraries keep
    // until the process ends is theirs, and the same windows are leak-checked
    // offscreen.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    if (environment.contains("ASAN_OPTIONS"))
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    Started child;
    child.process.setProcessEnvironment(environment);
    child.process.setProcessChannelMode(QProcess::MergedChannels);
    child.process.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_also_run_disabled_tests", QString("--gtest_filter=") + kChildFilter});
    ASSERT_TRUE(child.process.waitForStarted(kDeadlineMs));
    const bool ended = child.process.waitForFinished(kDeadlineMs * 12);
    const QString output = QString::fromLocal8Bit(child.process.readAll());
    ASSERT_TRUE(ended) << output.toStdString();
    EXPECT_EQ(child.process.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.process.exitCode(), 0) << output.toStdString();
    // A normal end with code 0 is not enough: gtest also returns 0 when the filter matches nothing
    // or the test skips itself, as the fixture does off the xcb platform. Only this line tells
    // that the test really ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
#endif
}

#ifdef DIALOG_WINDOW_XCB

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// Qt's own connection, borrowed, so it must not be closed here. On a platform other than X11 the
// interface is null and so is the result; SetUp checks for that, and the helpers below use it
// unchecked.
xcb_connection_t* Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name) {
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The names of the atoms a window property holds.
QStringList AtomNames(xcb_window_t window, const char* property) {
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, Atom(property), XCB_ATOM_ATOM, 0, 1024), nullptr));
    QStringList names;
    if (!reply || reply->type != XCB_ATOM_ATOM) return names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length comes in bytes: 12 bytes hold 3 atoms of 4 bytes. The request above asks for at
    // most 1024 units of 4 bytes, so a longer list would be cut there.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<xcb_get_atom_name_reply_t, FreeReply> name(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr));
        if (name)
            names << QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                         xcb_get_atom_name_name_length(name.get()));
    }
    return names;
}

// A window manager that follows the EWMH convention puts the id of a window of its own into this
// property of the root window. A single 4-byte window id therefore counts as running; a missing
// property has no such type and gives false.
bool WindowManagerRuns() {
    xcb_connection_t* c = Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr));
    return reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) == 4;
}

// Once openbox has taken the shown window in, what it allows the window.
QStringList AllowedActions(QWidget& window) {
    // The window must have been shown before, as windowHandle() is null until the native window
    // exists. The move action serves as the sign that openbox has written its list. If it does not
    // appear in time, the last list read is returned and the caller has to notice.
    QStringList actions;
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    WaitFor(
        [&] {
            actions = AtomNames(id, "_NET_WM_ALLOWED_ACTIONS");
            return actions.contains("_NET_WM_ACTION_MOVE");
        },
        kDeadlineMs * 2);
    return actions;
}

void ExpectNoMinimiseOrMaximise(QWidget& window, const char* name) {
    const QStringList actions = AllowedActions(window);
    SCOPED_TRACE(name);
    // Needed first, since an empty list would pass the three checks below. A failure here leaves
    // only this function; the caller still goes on to hide the window or click the box away.
    ASSERT_TRUE(actions.contains("_NET_WM_ACTION_MOVE")) << "openbox never took the window in";
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MINIMIZE")) << actions.join(' ').toStdString();
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ")) << actions.join(' ').toStdString();
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MAXIMIZE_VERT")) << actions.join(' ').toStdString();
}

class DialogWindowOpenbox : public testsupport::StartedProgramTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !Connection())
            GTEST_SKIP() << "runs on the X screen of DialogWindowUnderOpenbox";
        StartedProgramTest::SetUp();
        testsupport::ModelValuesReported();
    }
    void TearDown() override {
        // The recording answerer goes back in because the test takes it out to show a real box.
        // gtest calls TearDown even after a skipped SetUp, so the platform is asked again before
        // the base class is torn down.
        testsupport::InstallRecordingAnswerer();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) StartedProgramTest::TearDown();
    }
};

TEST_F(DialogWindowOpenbox, DISABLED_OnTheScreenOfTheTest) {
    ASSERT_TRUE(WaitFor(WindowManagerRuns, kDeadlineMs * 3)) << "openbox did not start";
    const struct {
        const char* name;
        QWidget* window;
    } windows[] = {
        {"frmSintoniaSAT", &app::SatForm()},         {"frmSintoniaDTT", &app::DttForm()},
        {"frmSintoniaTV", &app::DvbtForm()},         {"frmSintoniaCable", &app::CableForm()},
        {"frmSintoniaSATout", &app::SatOutForm()},   {"frmNIT", &app::NitForm()},
        {"frmChannel", &app::ChannelForm()},         {"frmCamConfig", &app::CamConfigForm()},
        {"frmWorkingMode", &app::WorkingModeForm()}, {"frmCommonInterface", &app::CamInfoForm()},
        {"frmConfig", &app::ConfigForm()},           {"frmAbout", app::AboutForm()},
        {"frmLanguage", app::LanguageForm()},
    };
    for (const auto& w : windows) {
        ASSERT_NE(w.window, nullptr) << w.name;
        w.window->show();
        ExpectNoMinimiseOrMaximise(*w.window, w.name);
        w.window->hide();
    }

    // A message box, as it comes up.
    platform::SetMsgBoxAnswerer({});
    bool looked = false;
    QTimer watch;
    watch.setInterval(10);
    // MsgBox blocks until the box is answered, so the look at it has to come from a timer that
    // runs meanwhile. The flag is set before the checks because they wait, and a tick during that
    // wait must not start them again.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (looked || !box || !box->isVisible()) return;
        looked = true;
        ExpectNoMinimiseOrMaximise(*box, "message box");
        box->button(QMessageBox::Ok)->click();
    });
    watch.start();
    // A way out when the timer above has not answered the box, so that a failing test still ends.
    // Three deadlines leave room for the two that AllowedActions may wait. The lambda captures
    // nothing, so it may fire after the test has returned.
    QTimer::singleShot(kDeadlineMs * 3, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
    });
    platform::MsgBox("A message", QMessageBox::Ok);
    EXPECT_TRUE(looked);
}

#endif

}  // namespace
