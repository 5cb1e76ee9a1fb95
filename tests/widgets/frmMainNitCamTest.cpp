// The NIT menu and CI > Config on the main window, with the windows that
// start-up creates: which side the NIT dialog edits, the requests raised or
// withdrawn after the dialogs and the status texts; the copy of the CAM
// settings into the dialog and back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/DialogDriving.h"
#include "common/ProgramHome.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmNIT.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/TabSet.h"
#include "widgets/WidgetTestSupport.h"

namespace {

using testsupport::OpenDialogAndRun;

class frmMainNitCamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(app::StartProgram());
        // Without a device the scheduler clears every request it finds; held
        // still, it leaves the flags as the handlers set them.
        frmMain& window = app::MainForm();
        window.TimerSerial.stop();
        // The first activation connects (here: to no port) and says so; it
        // is over before the dialogs are opened.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, widgettest::kDeadlineMs));
        ASSERT_TRUE(widgettest::WaitFor([&] { return window.FirstActivationDone; }));
        window.StatusBar->SetPanelText("Msg", "before");
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
    }
    void TearDown() override {
        if (!app::ShutdownStarted()) app::UnloadForms();
    }

    bool ChooseNit(const std::function<void(frmNIT&)>& whileShown) {
        return OpenDialogAndRun<frmNIT>([] { app::MainForm().cmdNIT_Click(); }, &app::NitForm(), whileShown,
                                        widgettest::kDeadlineMs * 2);
    }
    bool ChooseCamConfig(const std::function<void(frmCamConfig&)>& whileShown) {
        return OpenDialogAndRun<frmCamConfig>([] { app::MainForm().cmdCamConfig_Click(); },
                                              &app::CamConfigForm(), whileShown, widgettest::kDeadlineMs * 2);
    }

    static QString Status() { return app::MainForm().StatusBar->PanelText("Msg"); }

    testsupport::ProgramHome home;
};

TEST_F(frmMainNitCamTest, StartUpCreatesBothDialogsHiddenAndTheShutdownUnloadsThem) {
    QPointer<frmNIT> nit;
    QPointer<frmCamConfig> cam;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<frmNIT*>(window)) nit = dialog;
        if (auto* dialog = qobject_cast<frmCamConfig*>(window)) cam = dialog;
    }
    ASSERT_FALSE(nit.isNull());
    ASSERT_FALSE(cam.isNull());
    EXPECT_EQ(nit.data(), &app::NitForm());
    EXPECT_EQ(cam.data(), &app::CamConfigForm());
    EXPECT_FALSE(nit->isVisible());
    EXPECT_FALSE(cam->isVisible());
    app::UnloadForms();
    EXPECT_TRUE(widgettest::WaitFor([&] { return nit.isNull() && cam.isNull(); }));
}

struct NitCase {
    const char* name;
    const char* modeWord;
    int tabOnView;
    int side;  // the side the dialog edits
    bool change;
    const char* language;
    const char* status;
};

void PrintTo(const NitCase& row, std::ostream* out) { *out << row.name; }

class frmMainNit : public frmMainNitCamTest, public ::testing::WithParamInterface<NitCase> {};

TEST_P(frmMainNit, EditsTheSideOfTheOutputAndRaisesOrWithdrawsItsWrite) {
    const NitCase& row = GetParam();
    model::LanguageCode = row.language;
    model::DeviceModeWord = row.modeWord;
    model::InputType[1] = "SAT";
    app::MainForm().TableInput->SetTab(row.tabOnView);
    model::NitData[row.side].NetworkIdState = 1;
    model::NitData[row.side].NetworkId = 4660;
    testsupport::ModelValuesReported();
    for (int side = 0; side < 2; ++side) {
        model::CommandReadNit[side] = model::True;
        // A write of the side still pending: Cancel withdraws it.
        model::CommandWriteNit[side] = model::True;
    }
    ASSERT_TRUE(ChooseNit([&](frmNIT& dialog) {
        EXPECT_EQ(dialog.ChannelSelect, row.side);
        EXPECT_EQ(dialog.txtNetworkId->text(), "4660");
        QTest::mouseClick(row.change ? dialog.cmdChange : dialog.cmdCancel, Qt::LeftButton);
    }));
    EXPECT_EQ(model::CommandReadNit[row.side], model::False);
    EXPECT_EQ(model::CommandWriteNit[row.side], row.change ? model::True : model::False);
    EXPECT_EQ(model::CommandReadNit[1 - row.side], model::True);
    EXPECT_EQ(model::CommandWriteNit[1 - row.side], model::True);
    EXPECT_EQ(model::NitData[row.side].RequestedNetworkId, row.change ? 4660 : 0);
    EXPECT_EQ(Status(), QString::fromUtf8(row.status));
}

INSTANTIATE_TEST_SUITE_P(Cases, frmMainNit,
                         ::testing::Values(
                             // Both inputs feed one output: its NIT is side A's, whatever input is on view.
                             NitCase{"SharedOutputEditsA", "TRANSMODULATOR", 1, 0, true, "eng",
                                     "Setup NIT for output channel ..."},
                             NitCase{"NoModeWordEditsA", "", 1, 0, true, "eng",
                                     "Setup NIT for output channel ..."},
                             NitCase{"RemultiplexerEditsTheInputOnView", "REMULTIPLEXER", 1, 1, true, "eng",
                                     "Setup NIT for output channel ..."},
                             NitCase{"RemultiplexerOnA", "REMULTIPLEXER", 0, 0, true, "ita",
                                     "Impostazione NIT per il canale di uscita ..."},
                             // Cancel says nothing.
                             NitCase{"CancelA", "TRANSMODULATOR", 1, 0, false, "eng", "before"},
                             NitCase{"CancelB", "REMULTIPLEXER", 1, 1, false, "eng", "before"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(frmMainNitCamTest, CamConfigHandsTheSettingsOverAndTakesThemBackOnlyOnChange) {
    model::AdvancedMode = 1;
    model::CamCommandMode = 1;
    model::CamMonitor = 0;
    model::CamTimeoutTimer = 3000;
    model::CamPollingTimer = 500;
    model::CamPmtToCaPmtDelay = 200;
    model::CamCaPmtToCaPmtDelay = 50;
    model::CamMode = 1;

    // Default, then Cancel: nothing comes back, the status text does.
    ASSERT_TRUE(ChooseCamConfig([](frmCamConfig& dialog) {
        EXPECT_TRUE(dialog.optCamMode[1]->isChecked());
        EXPECT_EQ(dialog.txtTimeoutTimer->text(), "3000");
        EXPECT_EQ(dialog.txtCaPmtToCaPmtDelay->text(), "50");
        QTest::mouseClick(dialog.cmdCamDefault, Qt::LeftButton);
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    }));
    EXPECT_EQ(model::CommandWriteCamMode, model::False);
    EXPECT_EQ(model::CamCommandMode, 1);
    EXPECT_EQ(model::CamMonitor, 0);
    EXPECT_EQ(model::CamTimeoutTimer, 3000);
    EXPECT_EQ(Status(), "Configuration Common Interface ...");

    // The next showing displays the settings again; Change takes the edits.
    app::MainForm().StatusBar->SetPanelText("Msg", "before");
    ASSERT_TRUE(ChooseCamConfig([](frmCamConfig& dialog) {
        EXPECT_TRUE(dialog.optCamMode[1]->isChecked());
        EXPECT_EQ(dialog.txtTimeoutTimer->text(), "3000");
        dialog.txtPollingTimer->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(dialog.txtPollingTimer, "750");
        QTest::mouseClick(dialog.cmdCamMonitorOn, Qt::LeftButton);
        QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
    }));
    EXPECT_EQ(model::CommandWriteCamMode, model::True);
    EXPECT_EQ(model::CamCommandMode, 1);
    EXPECT_EQ(model::CamMonitor, 1);
    EXPECT_EQ(model::CamTimeoutTimer, 3000);
    EXPECT_EQ(model::CamPollingTimer, 750);
    EXPECT_EQ(model::CamPmtToCaPmtDelay, 200);
    EXPECT_EQ(model::CamCaPmtToCaPmtDelay, 50);
    EXPECT_EQ(model::CamMode, 1);  // the short form is CI > Mode's
    EXPECT_EQ(Status(), "Configuration Common Interface ...");
}

TEST_F(frmMainNitCamTest, TheMenuItemsOpenTheirDialogs) {
    frmMain& window = app::MainForm();
    window.cmdNIT->setEnabled(true);
    window.cmdCamConfig->setEnabled(true);
    EXPECT_TRUE(OpenDialogAndRun<frmNIT>([&] { testsupport::ChooseItem(window.cmdNIT); }, &app::NitForm(),
                                         [](frmNIT& dialog) { dialog.cmdCancel_Click(); },
                                         widgettest::kDeadlineMs * 2));
    EXPECT_TRUE(OpenDialogAndRun<frmCamConfig>(
        [&] { testsupport::ChooseItem(window.cmdCamConfig); }, &app::CamConfigForm(),
        [](frmCamConfig& dialog) { dialog.cmdCancel_Click(); }, widgettest::kDeadlineMs * 2));
}

}  // namespace
