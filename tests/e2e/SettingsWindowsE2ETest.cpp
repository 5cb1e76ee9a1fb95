// CI > Info and Config > Working Mode end to end: the whole program against
// a simulated two-input box with a CAM whose module name carries a letter
// outside ASCII. The information window follows the module as it is pulled
// and inserted again; the working-mode dialog sends the chosen mode with the
// second byte as the box reported it, and only after Apply.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "common/ProgramHome.h"
#include "dialogs/frmCommonInterface.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class SettingsWindowsE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(dir.isValid());
        ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
            box, dir,
            QStringList{"--input1", "SAT", "--input2", "DTT", "--ci", "CAM", "--cam-module", "Tiv\u00f9Sat",
                        "--hard", "4.00", "--soft", "4.00", "--working-mode2", "7", "--download-ms", "600"}));
        ASSERT_TRUE(WaitFor([] { return HasInputB() && HasCam(); }));
    }
    void TearDown() override {
        app::SaveSettingsAndQuit();
        box.reset();
    }

    template <class Window>
    bool Open(QAction* item, Window& window, const std::function<void(Window&)>& whileShown) {
        return testsupport::TriggerOpening<Window>(item, window, whileShown, testsupport::kDeadlineMs * 3);
    }

    testsupport::ProgramHome home;
    QTemporaryDir dir;
    std::unique_ptr<Devsim> box;
};

}  // namespace

TEST_F(SettingsWindowsE2ETest, CamInfoFollowsTheModuleOutAndInAgain) {
    const QString module = QString::fromUtf8("SmartCAM tiv\xC3\xB9sat");
    ASSERT_TRUE(
        Open<frmCommonInterface>(app::MainForm().cmdCamInfo, app::CamInfoForm(), [&](frmCommonInterface& w) {
            EXPECT_TRUE(WaitFor([&] { return w.lblTrueName->text() == module; }))
                << w.lblTrueName->text().toStdString();
            EXPECT_EQ(w.lblName->text(), QString::fromUtf8("Tiv\xC3\xB9Sat"));
            EXPECT_EQ(w.lblSupport->text(), "This module is fully supported by the Transmodulator.");
            // The box sends these words low byte first from software 2.43 on.
            EXPECT_EQ(w.lblManufacterID->text(), "Manufacturer ID : FFFF");
            EXPECT_EQ(w.lblDeviceID->text(), "Device ID : 0100");
            // Sorted, each once.
            EXPECT_EQ(w.lblCAID->text(), "0100 0500 0604 0B00 1702 ");

            box->Control("fault cam-inserted 0");
            EXPECT_TRUE(WaitFor([&] { return w.lblTrueName->text() == "None"; }));
            EXPECT_FALSE(w.lblCAID->isVisible());
            box->Control("fault cam-inserted 1");
            EXPECT_TRUE(WaitFor([&] { return w.lblTrueName->text() == module; }));
            EXPECT_EQ(w.lblCAID->text(), "0100 0500 0604 0B00 1702 ");
            QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        }));
    EXPECT_EQ(app::MainForm().StatusBar->PanelText("Msg"), "Common Interface Info ...");
    // The module was read again after it came back (the read may still be
    // on its way while the name already shows).
    EXPECT_TRUE(WaitFor([&] { return box->Log().count("CAMMODULESUPPORT") >= 2; }))
        << box->Log().count("CAMMODULESUPPORT");
}

TEST_F(SettingsWindowsE2ETest, WorkingModeGoesToTheBoxOnlyAfterApply) {
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([] { return WorkingMode[1] == 7; }));
    ASSERT_TRUE(WaitFor([&] { return window.cmdWorkingMode->isVisible(); }));
    ASSERT_EQ(WorkingMode[0], 0);
    const auto setmodes = [&](qsizetype from) {
        return box->LogFrom(from).filter(QRegularExpression("^SETMODE"));
    };

    // Exit after picking the other mode: nothing is sent.
    qsizetype before = box->Log().size();
    ASSERT_TRUE(Open<frmWorkingMode>(window.cmdWorkingMode, app::WorkingModeForm(), [&](frmWorkingMode& d) {
        // The diagram shows the box live.
        EXPECT_TRUE(WaitFor([&] { return d.InputPanel[0].lblTuner[0]->text() == "11766 MHz"; }));
        EXPECT_TRUE(WaitFor([&] { return d.lblInputBitrateInput_A->text().endsWith(" Mbps"); }));
        d.cmbWorkingMode->setCurrentIndex(1);
        QTest::mouseClick(d.cmdExit, Qt::LeftButton);
    }));
    // Polls of both sides go by; no write comes.
    ASSERT_TRUE(
        WaitFor([&] { return box->LogFrom(before).filter(QRegularExpression("^STATUS")).size() >= 6; }));
    EXPECT_TRUE(setmodes(before).isEmpty()) << Joined(box->LogFrom(before));
    EXPECT_EQ(WorkingMode[0], 0);

    // Apply: the chosen mode with the box's second byte, then read back.
    before = box->Log().size();
    ASSERT_TRUE(Open<frmWorkingMode>(window.cmdWorkingMode, app::WorkingModeForm(), [&](frmWorkingMode& d) {
        EXPECT_EQ(d.cmbWorkingMode->currentIndex(), 0);
        d.cmbWorkingMode->setCurrentIndex(1);
        QTest::mouseClick(d.cmdApply, Qt::LeftButton);
    }));
    const QString sent = "SETMODE microchip, 1 ,7";
    ASSERT_TRUE(WaitFor([&] {
        const QStringList log = box->LogFrom(before);
        const qsizetype at = log.indexOf(sent);
        return at >= 0 && log.indexOf("GETMODE microchip", at) > at;
    })) << Joined(box->LogFrom(before));
    EXPECT_EQ(setmodes(before), QStringList{sent});
    EXPECT_TRUE(WaitFor([] { return WorkingMode[0] == 1 && CommandWriteWorkingMode == False; }));
    EXPECT_EQ(WorkingMode[1], 7);
}
