// The NIT identifiers and the CAM settings end to end: the whole program
// against the simulated transmodulator. The operator chooses NIT, CI > Config
// or CI > Mode, edits the dialog and presses Change; the box receives the
// write in the form its hardware takes, and the program reads it back.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "common/ProgramHome.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmNIT.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/TabSet.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class NitCamE2ETest : public testsupport::BoxProgramTest {
protected:
    // The box on COM1; the program starts, connects, and the operator turns
    // the advanced mode on, which offers the NIT menu and the CAM timers.
    void StartConnected(const QStringList& identity, bool advanced = true) {
        ASSERT_NO_FATAL_FAILURE(
            testsupport::StartProgramOnBox(box, dir, identity + QStringList{"--download-ms", "300"}));
        ASSERT_TRUE(WaitFor([] { return !SoftVersion.isEmpty(); }));
        if (!advanced) return;
        app::MainForm().cmdAdvanced->trigger();
        ASSERT_EQ(AdvancedMode, 1);
    }

    static void Type(NumericBox* txt, const QString& text) { testsupport::TypeAndLeave(txt, text); }

    // True once the box has received `write` and, after it, `read`.
    bool ReadAfterWrite(qsizetype before, const QString& write, const QString& read) const {
        const QStringList log = box->LogFrom(before);
        const qsizetype at = log.indexOf(write);
        return at >= 0 && log.indexOf(read, at) > at;
    }

    template <class Dialog>
    static bool Choose(QAction* item, Dialog* dialog, const std::function<void(Dialog&)>& whileShown) {
        return testsupport::OpenDialogAndRun<Dialog>([item] { testsupport::ChooseItem(item); }, dialog,
                                                     whileShown, testsupport::kDeadlineMs * 2);
    }
};

struct NitCase {
    const char* name;
    bool twoInputs;
    const char* write;  // what the box receives
    const char* read;   // the read that follows it
};

void PrintTo(const NitCase& row, std::ostream* out) { *out << row.name; }

class NitE2E : public NitCamE2ETest, public ::testing::WithParamInterface<NitCase> {};

// On a two-input remultiplexer the operator edits output B, with input B on
// view; a one-input box has output A only and takes no side digit (its
// software shows the identifiers of side A below 4.0).
TEST_P(NitE2E, ChangeSendsTheNitOfTheSideAndTheOutputPanelShowsIt) {
    const NitCase& row = GetParam();
    StartConnected(row.twoInputs ? QStringList{"--input2", "SAT", "--mode", "REMULTIPLEXER"}
                                 : QStringList{"--input2", "NONE", "--soft", "3.50"});
    frmMain& window = app::MainForm();
    const int side = row.twoInputs ? 1 : 0;
    // The dialog opens on the NIT the box reported.
    ASSERT_TRUE(WaitFor(
        [&] { return window.cmdNIT->isEnabled() && window.cmdNIT->isVisible() && OwnValues[side].Nit; }));
    window.TableInput->SetTab(side);
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(Choose<frmNIT>(window.cmdNIT, &app::NitForm(), [](frmNIT& dialog) {
        // The box starts with both identifiers passed through.
        EXPECT_TRUE(dialog.chkNetworkId->isChecked());
        testsupport::ClickMark(dialog.chkNetworkId);
        Type(dialog.txtNetworkId, "4660");
        QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
    }));
    ASSERT_TRUE(WaitFor([&] { return ReadAfterWrite(before, row.write, row.read); }))
        << Joined(box->LogFrom(before));
    EXPECT_EQ(box->LogFrom(before).filter(QRegularExpression("^SETNIT")), QStringList{row.write});

    const OutputPanelControls& panel = window.OutputPanel[side];
    EXPECT_TRUE(WaitFor([&] { return panel.lblNetworkIdOutput->text() == "4660"; }))
        << panel.lblNetworkIdOutput->text().toStdString();
    EXPECT_EQ(panel.lblTransportIdOutput->text(), "Bypass");
    EXPECT_EQ(NitData[side].NetworkIdState, 1);
    EXPECT_EQ(NitData[side].NetworkId, 4660);
}

INSTANTIATE_TEST_SUITE_P(Boxes, NitE2E,
                         ::testing::Values(NitCase{"TwoInputs", true, "SETNIT 1, 1, 4660, 0, 0", "GETNIT 1"},
                                           NitCase{"OneInput", false, "SETNIT 1, 4660, 0, 0", "GETNIT"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CamCase {
    const char* hard;
    const char* soft;
    const char* write;  // the long form has six values, the short form one
};

void PrintTo(const CamCase& row, std::ostream* out) { *out << row.hard << "/" << row.soft; }

class CamConfigE2E : public NitCamE2ETest, public ::testing::WithParamInterface<CamCase> {};

// The CI menu offers the entry of the form the box's hardware takes on the
// line. The box starts in command mode 0 with the monitor on, 3000, 1000, 500
// and 100 ms, and with CAM mode Normal. On a box of the long form the
// operator opens CI > Config, picks UPDATE, turns the monitor off and sets
// the polling period; on one of the short form the operator picks
// CI > Mode > Reset. The box gets the choice and reports it back.
TEST_P(CamConfigE2E, TheEntryOfferedSendsTheChoiceInTheFormTheHardwareTakes) {
    const CamCase& row = GetParam();
    StartConnected({"--hard", row.hard, "--soft", row.soft, "--ci", "CAM"});
    frmMain& window = app::MainForm();
    const bool longForm = QString(row.write).count(',') == 5;
    QAction* offered = longForm ? window.cmdCamConfig : window.cmdCamMode->menuAction();
    QAction* other = longForm ? window.cmdCamMode->menuAction() : window.cmdCamConfig;
    ASSERT_TRUE(WaitFor([&] { return window.menuCI->menuAction()->isVisible() && offered->isVisible(); }));
    EXPECT_FALSE(other->isVisible());
    ASSERT_TRUE(WaitFor([=] { return longForm ? CamSettingsRead : CamModeRead; }));
    const qsizetype before = box->Log().size();
    if (longForm) {
        ASSERT_TRUE(
            Choose<frmCamConfig>(window.cmdCamConfig, &app::CamConfigForm(), [&](frmCamConfig& dialog) {
                EXPECT_EQ(dialog.txtPollingTimer->text(), "1000");
                dialog.optCamMode[2]->click();
                QTest::mouseClick(dialog.cmdCamMonitorOff, Qt::LeftButton);
                Type(dialog.txtPollingTimer, "250");
                QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
            }));
    } else {
        ASSERT_TRUE(window.cmdCamModeNormal->isChecked());
        testsupport::ChooseItem(window.cmdCamModeReset);
    }
    ASSERT_TRUE(WaitFor([&] { return ReadAfterWrite(before, row.write, "GETCAMWORKINGMODE"); }))
        << Joined(box->LogFrom(before));
    EXPECT_EQ(box->LogFrom(before).filter(QRegularExpression("^SETCAMWORKINGMODE")), QStringList{row.write});
    // Read back from the box, which took the write.
    if (longForm) {
        EXPECT_TRUE(WaitFor([] { return CamPollingTimer == 250 && CamMonitor == 0; }));
        EXPECT_EQ(CamCommandMode, 2);
    } else {
        EXPECT_TRUE(WaitFor([&] { return window.cmdCamModeReset->isChecked(); }));
        EXPECT_FALSE(window.cmdCamModeNormal->isChecked());
        EXPECT_EQ(CamMode, 1);
    }
}

// Long form on hardware 2.5 to below 3.0 and from 3.1; short form otherwise,
// also where the software version alone would call for the other entry
// (3.20 / 3.05, 3.00 / 3.20, 2.40 / 4.00).
INSTANTIATE_TEST_SUITE_P(
    HardwareVersions, CamConfigE2E,
    ::testing::Values(CamCase{"2.40", "4.00", "SETCAMWORKINGMODE 1"},
                      CamCase{"2.43", "2.43", "SETCAMWORKINGMODE 1"},
                      CamCase{"2.50", "4.00", "SETCAMWORKINGMODE 2, 0, 3000, 250, 500, 100"},
                      CamCase{"2.90", "4.00", "SETCAMWORKINGMODE 2, 0, 3000, 250, 500, 100"},
                      CamCase{"3.00", "4.00", "SETCAMWORKINGMODE 1"},
                      CamCase{"3.10", "4.00", "SETCAMWORKINGMODE 2, 0, 3000, 250, 500, 100"},
                      CamCase{"3.20", "3.05", "SETCAMWORKINGMODE 2, 0, 3000, 250, 500, 100"},
                      CamCase{"3.00", "3.20", "SETCAMWORKINGMODE 1"}),
    [](const auto& info) {
        return "Hw" + QString(info.param.hard).remove('.').toStdString() + "Sw" +
               QString(info.param.soft).remove('.').toStdString();
    });

// A box set up by other means reports a time-out and a polling period that
// the timer boxes would not take from the operator. Outside advanced mode the
// operator sees only the monitor; turning it off sends the timers back as the
// box reported them, and the box takes them.
TEST_F(NitCamE2ETest, ChangeInBasicModeSendsTheTimersAsTheBoxReportedThem) {
    StartConnected({"--hard", "3.10", "--ci", "CAM", "--cam-timers", "5,20000,500,100"}, false);
    frmMain& window = app::MainForm();
    ASSERT_EQ(AdvancedMode, 0);
    ASSERT_TRUE(WaitFor([&] { return window.cmdCamConfig->isVisible(); }));
    ASSERT_TRUE(WaitFor([] { return CamTimeoutTimer == 5 && CamPollingTimer == 20000; }));
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(Choose<frmCamConfig>(window.cmdCamConfig, &app::CamConfigForm(), [&](frmCamConfig& dialog) {
        EXPECT_FALSE(dialog.frmCamConfigTimer->isVisible());
        QTest::mouseClick(dialog.cmdCamMonitorOff, Qt::LeftButton);
        QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
    }));
    const QString write = "SETCAMWORKINGMODE 0, 0, 5, 20000, 500, 100";
    ASSERT_TRUE(WaitFor([&] { return ReadAfterWrite(before, write, "GETCAMWORKINGMODE"); }))
        << Joined(box->LogFrom(before));
    EXPECT_EQ(box->LogFrom(before).filter(QRegularExpression("^SETCAMWORKINGMODE")), QStringList{write});
    // Read back from the box, which took the write.
    EXPECT_TRUE(WaitFor([] { return CamMonitor == 0; }));
    EXPECT_EQ(CamTimeoutTimer, 5);
    EXPECT_EQ(CamPollingTimer, 20000);
}

}  // namespace
