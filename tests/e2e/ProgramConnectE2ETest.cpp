// The whole program against the simulated transmodulator: real start-up,
// probe, main window, scheduler and timers.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/Devsim.h"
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
