// CI > Info and Config > Working Mode on the main window, with the windows
// that start-up creates: what each hands the window, what it raises after it
// and its status text.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/DialogDriving.h"
#include "common/ProgramHome.h"
#include "common/TestSupport.h"
#include "dialogs/frmCommonInterface.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/KeyedStatusBar.h"
#include "widgets/WidgetTestSupport.h"

namespace {

class frmMainSettingsWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(app::StartProgram());
        // Held still, the scheduler leaves the flags as the handlers set them.
        app::MainForm().TimerSerial.stop();
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
        model::InputType[0] = "SAT";
        model::InputType[1] = "DTT";
    }
    void TearDown() override {
        if (!app::ShutdownStarted()) app::UnloadForms();
    }

    // Config > Working Mode with the device's bytes; pick chooses a list
    // position (or -1 for none), leave ends the dialog.
    void WorkingMode(std::uint8_t mode, std::uint8_t second, int pick,
                     const std::function<void(frmWorkingMode&)>& leave) {
        model::WorkingMode[0] = mode;
        model::WorkingMode[1] = second;
        model::CommandWriteWorkingMode = model::False;
        ASSERT_TRUE(testsupport::TriggerOpening<frmWorkingMode>(
            app::MainForm().cmdWorkingMode, app::WorkingModeForm(),
            [&](frmWorkingMode& dialog) {
                EXPECT_EQ(dialog.Matrix, mode);
                EXPECT_EQ(dialog.cmbWorkingMode->currentIndex(), mode);
                if (pick >= 0) dialog.cmbWorkingMode->setCurrentIndex(pick);
                leave(dialog);
            },
            widgettest::kDeadlineMs * 2));
        EXPECT_FALSE(app::WorkingModeForm().isVisible());
    }

    static QString Status() { return app::MainForm().StatusBar->PanelText("Msg"); }

    testsupport::ProgramHome home;
};

TEST_F(frmMainSettingsWindowsTest, StartUpCreatesBothWindowsHidden) {
    for (QWidget* window : {static_cast<QWidget*>(&app::WorkingModeForm()), static_cast<QWidget*>(&app::CamInfoForm())}) {
        EXPECT_TRUE(QApplication::topLevelWidgets().contains(window));
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(frmMainSettingsWindowsTest, WorkingModeExitSendsNothing) {
    WorkingMode(0, 9, 1, [](frmWorkingMode& d) { QTest::mouseClick(d.cmdExit, Qt::LeftButton); });
    EXPECT_EQ(model::CommandWriteWorkingMode, model::False);
    EXPECT_EQ(model::WorkingMode[0], 0);
    // The next opening shows the device's mode again.
    WorkingMode(0, 9, -1, [](frmWorkingMode& d) { QTest::mouseClick(d.cmdExit, Qt::LeftButton); });
}

TEST_F(frmMainSettingsWindowsTest, WorkingModeApplySendsTheModeEvenWhenUnchanged) {
    WorkingMode(1, 9, -1, [](frmWorkingMode& d) { QTest::mouseClick(d.cmdApply, Qt::LeftButton); });
    EXPECT_EQ(model::CommandWriteWorkingMode, model::True);
    EXPECT_EQ(model::WorkingMode[0], 1);
    EXPECT_EQ(model::WorkingMode[1], 9);

    WorkingMode(1, 9, 0, [](frmWorkingMode& d) { QTest::mouseClick(d.cmdApply, Qt::LeftButton); });
    EXPECT_EQ(model::CommandWriteWorkingMode, model::True);
    EXPECT_EQ(model::WorkingMode[0], 0);
    // The second byte goes back as the device reported it.
    EXPECT_EQ(model::WorkingMode[1], 9);
}

TEST_F(frmMainSettingsWindowsTest, WorkingModeLosingTheFocusSendsNothing) {
    WorkingMode(0, 0, 1, [](frmWorkingMode&) { QApplication::setActiveWindow(nullptr); });
    EXPECT_EQ(model::CommandWriteWorkingMode, model::False);
    EXPECT_EQ(model::WorkingMode[0], 0);
}

TEST_F(frmMainSettingsWindowsTest, CamInfoShowsTheModuleAndReportsAfterClosing) {
    model::CamPresent = 1;
    model::CamState = 2;
    model::CamSupportRead = model::True;
    model::CamManufacturer = 0x3000;
    model::CamManufacturerId = 0x02CA;
    model::CamDeviceId = 0x1260;
    model::CamModuleName = "PowerCam V2.2";
    model::CaSystemIds = {0x0100};
    ASSERT_TRUE(testsupport::TriggerOpening<frmCommonInterface>(
        app::MainForm().cmdCamInfo, app::CamInfoForm(),
        [](frmCommonInterface& window) {
            EXPECT_EQ(window.lblTrueName->text(), "Power Cam");
            QTest::mouseClick(window.cmdClose, Qt::LeftButton);
        },
        widgettest::kDeadlineMs * 2));
    EXPECT_EQ(Status(), "Common Interface Info ...");
}

}  // namespace
