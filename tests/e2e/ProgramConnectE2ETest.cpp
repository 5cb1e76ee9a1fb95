// The whole program against the simulated transmodulator: real start-up,
// probe, main window, scheduler and timers.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <ostream>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/Devsim.h"
#include "common/LinkHostFake.h"
#include "common/PortLoss.h"
#include "common/TestSupport.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/TabSet.h"

using namespace model;
using testsupport::Devsim;
using testsupport::WaitFor;

namespace {

class ProgramConnectE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        ResetToStart();
        testsupport::ClearBoxes();
        app::ResetShutdownState();
        app::SetQuitHandler([] {});
        ASSERT_TRUE(testsupport::WriteQuickConfig(home.path()));
    }
    void TearDown() override {
        app::SaveSettingsAndQuit();
        app::SetQuitHandler(nullptr);
        app::ResetShutdownState();
        devices.clear();
        qunsetenv("XDG_DATA_HOME");
    }
    Devsim& AddDevice(int com, const QStringList& identity) {
        devices.push_back(std::make_unique<Devsim>(dir, com, identity));
        EXPECT_TRUE(devices.back()->Started());
        return *devices.back();
    }
    QString Panel(const char* key) { return app::MainForm().StatusBar->PanelText(key); }

    QTemporaryDir home, dir;
    std::vector<std::unique_ptr<Devsim>> devices;
};

const QString kDisconnected = QStringLiteral("ERROR !!! Hardware disconnected.");

// When the box's adapter is pulled: between two exchanges, or while the
// program waits for the box's reply, so that the reply time-out runs while
// the box is away.
struct PullMoment {
    const char* name;
    bool replyAwaited;
};
void PrintTo(const PullMoment& moment, std::ostream* os) { *os << moment.name; }

class PulledBoxE2ETest : public ProgramConnectE2ETest, public ::testing::WithParamInterface<PullMoment> {};

}  // namespace

TEST_F(ProgramConnectE2ETest, StartsConnectedToTheBoxItFindsAndFollowsAnUnplug) {
    Devsim& box = AddDevice(3, {"--input1", "SAT", "--input2", "DTT", "--output", "DVB-T", "--mode",
                                "REMULTIPLEXER", "--serial", "004711"});
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    EXPECT_EQ(ComPort, 3);
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(WaitFor([&] { return Panel("Serial") == "COM3"; }));

    // The box is asked who it is and everything is read; the window lays
    // itself out for two inputs.
    ASSERT_TRUE(WaitFor([&] { return SerialNumber == "004711"; }));
    EXPECT_EQ(InputType[1], "DTT");
    ASSERT_TRUE(WaitFor([&] { return box.Log().contains("GETLISTTUNER 1"); }))
        << box.Log().join(" / ").toStdString();
    EXPECT_TRUE(window.TableInput->TabVisible(1));
    ASSERT_TRUE(WaitFor([&] { return box.Log().mid(box.Log().size() - 2).contains("STATUS 1"); }));
    EXPECT_EQ(box.Log().front(), "VERSION");
    ASSERT_TRUE(WaitFor([&] { return LinkPhase == 5 || LinkPhase == 3 || LinkPhase == 4; }));

    // Unplugged: the port-closed state with the error picture and the model
    // reset; a reconnect from the Serial menu reads everything again.
    box.Control("unplug");
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen() && LinkPhase == 1; }));
    ASSERT_TRUE(WaitFor([&] { return window.TreeViewInput[0]->Count() == 0; }));
    const int before = box.Log().size();
    ASSERT_TRUE(box.Replug());
    window.cmdCOM_Click(3);
    ASSERT_TRUE(WaitFor([&] { return box.LogFrom(before).contains("VERSION"); }));
    ASSERT_TRUE(WaitFor([&] { return SerialNumber == "004711"; }));
    EXPECT_EQ(Panel("Serial"), "COM3");
}

// Firmware that refuses what its versions do not offer: hardware 3.10 with
// software 4.00 has no output mode, and in plain mode the Mode menu is off,
// so the box is never asked for its mode and is polled like any other.
TEST_F(ProgramConnectE2ETest, BoxWithoutTheModeMenuIsPolledAndNeverAskedForItsMode) {
    Devsim& box = AddDevice(3, {"--strict-gates", "--hard", "3.10", "--soft", "4.00", "--serial", "004711"});
    ASSERT_EQ(AdvancedMode, 0);
    ASSERT_TRUE(app::StartProgram());
    auto asked = [&](const QString& word) {
        const QStringList log = box.Log();
        return std::any_of(log.begin(), log.end(),
                           [&](const QString& c) { return c.section(' ', 0, 0) == word; });
    };
    ASSERT_TRUE(WaitFor([&] {
        return box.Log().filter(QRegularExpression("^STATUS")).size() >= 10 || asked("GETMODE");
    })) << box.Log().join(" / ").toStdString();
    const QStringList log = box.Log();
    EXPECT_FALSE(asked("GETMODE")) << log.join(" / ").toStdString();
    EXPECT_FALSE(asked("MODE")) << log.join(" / ").toStdString();
    // Nothing failed on the way: the connect's reads end in the pass after
    // the first poll, and no exchange brought a version read again later.
    const QRegularExpression poll("^STATUS");
    const int secondPoll = static_cast<int>(log.indexOf(poll, log.indexOf(poll) + 1));
    ASSERT_GT(secondPoll, 0);
    EXPECT_FALSE(log.mid(secondPoll).contains("VERSION")) << log.join(" / ").toStdString();
    EXPECT_FALSE(Panel("Msg").endsWith("!!!")) << Panel("Msg").toStdString();
    EXPECT_EQ(SerialNumber, "004711");
}

// Start-up ends with the window shown, its Serial menu built and the port of
// the box connected, whether or not the window manager gives the new window
// the focus: nothing of it waits for an event from the window system.
TEST_F(ProgramConnectE2ETest, TheFirstActivationRunsAsTheWindowIsShownWithoutWaitingForTheFocus) {
    AddDevice(3, {"--serial", "004711"});
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.FirstActivationDone);
    ASSERT_NE(window.cmdCOM[3], nullptr);
    EXPECT_TRUE(window.cmdCOM[3]->isVisible());
    EXPECT_TRUE(window.cmdCOM[3]->isChecked());
    EXPECT_TRUE(window.RS232.PortOpen());
    EXPECT_EQ(Panel("Serial"), "COM3");
}

// The box is pulled while a command waits, and the reply time-out strikes
// while it is away. The operator's reconnect starts clean: the box's answer
// to the first version read is the one taken, not the lost port's time-out.
TEST_F(ProgramConnectE2ETest, AReconnectAfterAnUnplugTakesTheBoxsAnswerNotTheOldTimeOut) {
    Devsim& box = AddDevice(3, {"--ci", "FREE", "--serial", "004711"});
    testsupport::TraceCapture trace;
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 2; }));
    ASSERT_TRUE(testsupport::SilenceWithACommandWaiting(box, trace.lines));
    testsupport::Unplug(box, dir.filePath("com3"));
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen(); }));
    const qsizetype timeouts = trace.lines.count("---- Timeout !!!");
    ASSERT_TRUE(WaitFor([&] { return trace.lines.count("---- Timeout !!!") > timeouts; }));
    ASSERT_FALSE(window.RS232.PortOpen());

    // Back, and answering a little late, as a box on a real line does: the
    // first command's wait begins before its reply has come.
    box.Control("faults off");
    box.Control("fault delay-ms 200");
    const int before = static_cast<int>(box.Log().size());
    ASSERT_TRUE(box.Replug());
    window.cmdCOM_Click(3);
    QStringList shown;
    ASSERT_TRUE(WaitFor([&] {
        shown << Panel("Msg");
        return box.LogFrom(before).count("STATUS") >= 2 && SerialNumber == "004711";
    })) << box.LogFrom(before).join(" / ").toStdString();
    EXPECT_FALSE(shown.contains("ERROR send Version Request !!!"));
    // The version read is answered, and the reconnect reads the box as the
    // first connect after the start-up probe did.
    const QStringList after = box.LogFrom(before);
    EXPECT_EQ(after.mid(0, 5), box.Log().mid(1, 5)) << after.join(" / ").toStdString();
}

// A connect fails while a command of the port before still waits for its
// reply. Its time-out opens no port: the port stays closed, the no-port
// branch clears every request at each tick, until a connect succeeds.
TEST_F(ProgramConnectE2ETest, AFailedConnectLeavesThePortClosedWhateverTimeOutWasPending) {
    Devsim& box = AddDevice(3, {"--ci", "FREE", "--serial", "004711"});
    Devsim& spare = AddDevice(2, {"--ci", "FREE", "--serial", "000222"});
    const QByteArray spareLink = qgetenv("CONFIGURATOR_COM2");
    testsupport::TraceCapture trace;
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    ASSERT_EQ(ComPort, 3);
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 2; }));
    ASSERT_TRUE(testsupport::SilenceWithACommandWaiting(box, trace.lines));
    ASSERT_TRUE(window.TimerReset.isActive());

    // COM2's adapter is not there when the operator picks it, and is there
    // a moment later.
    qputenv("CONFIGURATOR_COM2", dir.filePath("absent").toLatin1());
    window.cmdCOM_Click(2);
    EXPECT_EQ(Panel("Msg"), "ERROR on COM2.");
    qputenv("CONFIGURATOR_COM2", spareLink);
    EXPECT_FALSE(window.TimerReset.isActive());
    window.TimerReset_Timer();  // a time-out that was already due
    EXPECT_FALSE(window.RS232.PortOpen());
    CommandReadVersion = True;
    ASSERT_TRUE(WaitFor([&] { return !IsRaised(CommandReadVersion); }));
    EXPECT_FALSE(window.RS232.PortOpen());
    EXPECT_EQ(LinkPhase, 1);
    EXPECT_EQ(spare.Log(), QStringList{"VERSION"});  // the probe's only
    EXPECT_EQ(Panel("Msg"), "ERROR on COM2.");

    window.cmdCOM_Click(2);
    ASSERT_TRUE(WaitFor([&] { return spare.Log().count("STATUS") >= 2 && SerialNumber == "000222"; }))
        << spare.Log().join(" / ").toStdString();
    EXPECT_EQ(spare.Log().mid(0, 2), (QStringList{"VERSION", "VERSION"}));  // the probe, then the connect
}

// The box is pulled and stays away for several reply time-outs: the status
// bar says the hardware is disconnected all along, and once the box is back
// on its path the program finds it by itself and reads it from its version
// on, as after the connect at start-up.
TEST_P(PulledBoxE2ETest, IsSaidToBeGoneWhileAwayAndIsPolledAgainByItselfOnceBack) {
    Devsim& box = AddDevice(3, {"--ci", "FREE", "--serial", "004711"});
    testsupport::TraceCapture trace;
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 2; }));
    if (GetParam().replyAwaited) {
        ASSERT_TRUE(testsupport::SilenceWithACommandWaiting(box, trace.lines));
    }
    testsupport::Unplug(box, dir.filePath("com3"));
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen() && Panel("Msg") == kDisconnected; }))
        << Panel("Msg").toStdString();
    QElapsedTimer away;
    away.start();
    QStringList shown;
    WaitFor([&] {
        shown << Panel("Msg");
        return away.elapsed() >= 4 * ReplyTimeout;
    });
    shown.removeDuplicates();
    EXPECT_EQ(shown.join(" / ").toStdString(), kDisconnected.toStdString());
    EXPECT_FALSE(window.RS232.PortOpen());
    EXPECT_EQ(LinkPhase, 1);

    box.Control("faults off");
    const int before = static_cast<int>(box.Log().size());
    ASSERT_TRUE(box.Replug());
    ASSERT_TRUE(WaitFor([&] { return box.LogFrom(before).count("STATUS") >= 2 && SerialNumber == "004711"; }))
        << box.LogFrom(before).join(" / ").toStdString();
    const QStringList after = box.LogFrom(before);
    EXPECT_EQ(after.mid(0, 5), box.Log().mid(1, 5)) << after.join(" / ").toStdString();
    EXPECT_EQ(Panel("Serial"), "COM3");
    EXPECT_TRUE(window.cmdCOM[3]->isChecked());
    EXPECT_TRUE(WaitFor([&] { return Panel("Msg") != kDisconnected; }));
}

INSTANTIATE_TEST_SUITE_P(Moments, PulledBoxE2ETest,
                         ::testing::Values(PullMoment{"BetweenTwoExchanges", false},
                                           PullMoment{"WhileAReplyIsAwaited", true}),
                         [](const ::testing::TestParamInfo<PullMoment>& info) { return info.param.name; });

// Serial > None while the box is away: no port is in use, so the box back
// on its path is left alone.
TEST_F(ProgramConnectE2ETest, APulledBoxIsLeftAloneOnceTheOperatorPicksNone) {
    Devsim& box = AddDevice(3, {"--ci", "FREE", "--serial", "004711"});
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 2; }));
    testsupport::Unplug(box, dir.filePath("com3"));
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen() && LinkPhase == 1; }));
    window.cmdCOM_Click(0);
    const int before = static_cast<int>(box.Log().size());
    ASSERT_TRUE(box.Replug());
    QElapsedTimer back;
    back.start();
    WaitFor([&] { return back.elapsed() >= 4 * ReplyTimeout; });
    EXPECT_FALSE(window.RS232.PortOpen());
    EXPECT_EQ(box.LogFrom(before).join(" / ").toStdString(), "");
    EXPECT_EQ(Panel("Msg").toStdString(), "Disconnected from Transmodulator.");
    EXPECT_EQ(Panel("Serial"), "NONE");
}
