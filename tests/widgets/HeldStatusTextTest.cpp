// A failure or note that the status bar holds against the link's routine
// reports, on the main window with the windows start-up creates: the
// operator's next command ends it also where the command writes no text of
// its own, a language change says it again in the new language, and the
// note that asks to wait for an edit goes once the edit is dropped.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/DialogDriving.h"
#include "common/StartedProgramTest.h"
#include "common/TestSupport.h"
#include "configfiles/frmConfig.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "widgets/ServiceTreeTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

class HeldStatusTextTest : public testsupport::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        if (HasFatalFailure()) return;
        // The ticks stay the test's; the first activation's connect (here to
        // no port) is over before the test begins.
        frmMain& window = app::MainForm();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, widgettest::kDeadlineMs));
        ASSERT_TRUE(widgettest::WaitFor([&] { return window.FirstActivationDone; }));
        model::LanguageCode = "eng";
        model::HardVersion = "3.10";
        model::SoftVersion = "4.00";
        // The box has reported what the dialogs show.
        testsupport::ModelValuesReported();
        model::ClearAllRequests();
    }
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        StartedProgramTest::TearDown();
    }

    // A NIT write the box refused: its failure is held.
    static void RefusedNit() {
        model::CommandSide = 0;
        app::MainForm().Link->Complete(model::StateWriteNit, "ERROR 99\r\n");
    }
    // A routine report: the input's list read.
    static void ListRead() {
        model::CommandSide = 0;
        app::MainForm().Link->Complete(model::StateReadListTuner, "OK 0\r\n");
    }
};

TEST_F(HeldStatusTextTest, ACommandWithoutATextOfItsOwnEndsAHeldFailure) {
    frmMain& window = app::MainForm();
    struct Case {
        const char* name;
        std::function<void()> command;
        const char* reply;  // the completion of the command's own request, or nullptr
        int state;
        const char* after;  // what the panel then shows
    } cases[] = {
        {"Refresh", [&] { window.cmdRefresh->trigger(); }, nullptr, 0, ""},
        {"Reset", [&] { window.cmdReset->trigger(); }, "OK\r\n", model::StateReset, "Reset send OK."},
        {"Mode", [&] { window.cmdMode_Click(2); }, nullptr, 0, ""},
        {"Working Mode, cancelled",
         [&] {
             EXPECT_TRUE(testsupport::OpenDialogAndRun<frmWorkingMode>(
                 [&] { window.cmdWorkingMode_Click(); }, &app::WorkingModeForm(),
                 [](frmWorkingMode& d) { QTest::mouseClick(d.cmdExit, Qt::LeftButton); },
                 widgettest::kDeadlineMs * 2));
         },
         nullptr, 0, ""},
        {"Load Config, cancelled",
         [&] {
             platform::SetFileDialogAnswerer(
                 [](const platform::FileDialogRequest&) { return std::optional<QString>(); });
             window.cmdLoad_Click();
         },
         nullptr, 0, ""},
        {"an apply",
         [] {
             frmConfig& dialog = app::ConfigForm();
             dialog.Sequence.Start(0, model::BoxChanges);
             dialog.Sequence.Exit();
         },
         nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::ClearAllRequests();
        RefusedNit();
        ListRead();
        ASSERT_EQ(Status().toStdString(), "ERROR send NIT status Request !!!");
        c.command();
        EXPECT_EQ(Status().toStdString(), "");
        if (c.reply) window.Link->Complete(c.state, c.reply);
        EXPECT_EQ(Status().toStdString(), c.after);
        // The routine reports are shown again.
        ListRead();
        EXPECT_EQ(Status().toStdString(), "Tuner Service Request OK.");
    }
}

// The held failure is said in the language chosen after it, and still holds.
TEST_F(HeldStatusTextTest, ALanguageChangeSaysTheHeldFailureInTheNewLanguage) {
    frmMain& window = app::MainForm();
    RefusedNit();
    window.cmdLanguage[1]->trigger();
    EXPECT_EQ(Status().toStdString(), "ERRORE invio richiesta stato NIT !!!");
    ListRead();
    EXPECT_EQ(Status().toStdString(), "ERRORE invio richiesta stato NIT !!!");
    window.cmdLanguage[2]->trigger();
    EXPECT_EQ(Status().toStdString(), "ERREUR d'envoi de la demande d'état NIT !!!");
}

// "Wait" stands while the add it waits for is to be sent; a closed port
// drops the add, and the note goes with it.
TEST_F(HeldStatusTextTest, TheWaitNoteEndsWhenTheEditItWaitsForIsDropped) {
    frmMain& window = app::MainForm();
    model::InputType[0] = "SAT";
    model::DeviceModeWord = "REMULTIPLEXER";
    window.RefreshLanguage();
    model::ClearAllRequests();
    ASSERT_EQ(
        servicetreetest::ApplyTunerList(window, servicetreetest::List({"1201, T, One", "1202, T, Two"}), 0),
        0);
    platform::KeyedTree& input = *window.TreeViewInput[0];
    window.TreeViewInput_NodeClick(0, input.Item("S01201"));
    QTest::mouseClick(window.cmdAddService[0], Qt::LeftButton);
    ASSERT_TRUE(model::IsRaised(model::CommandServiceAdd[0]));
    window.TreeViewInput_NodeClick(0, input.Item("S01202"));
    QTest::mouseClick(window.cmdAddService[0], Qt::LeftButton);
    const std::string wait = "Wait: the Service Add asked before is not sent yet !!!";
    ASSERT_EQ(Status().toStdString(), wait);
    ListRead();
    ASSERT_EQ(Status().toStdString(), wait);

    // No port is open: the tick finds it closed and clears every request;
    // the add that was waiting is said as dropped, and that stands through
    // the routine reports in place of the note.
    ASSERT_FALSE(window.RS232.PortOpen());
    window.Link->TimerSerial_Timer();
    ASSERT_FALSE(model::IsRaised(model::CommandServiceAdd[0]));
    const std::string dropped = "Service Add not sent: the box was disconnected !!!";
    EXPECT_EQ(Status().toStdString(), dropped);
    ListRead();
    EXPECT_EQ(Status().toStdString(), dropped);
}

}  // namespace
