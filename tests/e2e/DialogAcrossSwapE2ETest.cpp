// A dialog open while another box takes the first one's place, end to end:
// the whole program against the simulated transmodulator. The operator has
// Tune Out open on a DVB-C box and has typed a frequency; the box's adapter
// is pulled and another box is plugged in on the same path, which the
// program reopens by itself and reads. The Tune pressed then sends nothing of
// what the dialog showed: the dialog closes as with Cancel and the status
// bar says why.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "common/PortLoss.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaCable.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::ChannelWrite;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

const QStringList kCableBox{"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--output", "DVB-C"};

class DialogAcrossSwapE2ETest : public testsupport::BoxProgramTest {};

}  // namespace

TEST_F(DialogAcrossSwapE2ETest, TuneOutOpenWhileAnotherBoxAnswersSendsItNothing) {
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgramOnBox(box, dir, kCableBox + QStringList{"--serial", "000111"}));
    frmMain& window = app::MainForm();
    ASSERT_TRUE(
        WaitFor([&] { return OutputData[0].DvbcSymbolRate == 6900 && window.cmdTuneOut[0]->isEnabled(); }));

    bool pressed = false;
    ASSERT_TRUE(testsupport::PressOpeningDialog<frmSintoniaCable>(
        window.cmdTuneOut[0], [] { return &app::CableForm(); },
        [&](frmSintoniaCable& dialog) {
            testsupport::TypeInto(dialog.txtFrequencyTV, "500");
            // The adapter goes to another box, which the program finds on the
            // same path and reads from its version on.
            testsupport::Unplug(*box, dir.filePath("com1"));
            ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen(); }));
            box.reset();
            box = std::make_unique<Devsim>(dir, 1, kCableBox + QStringList{"--serial", "000222"});
            ASSERT_TRUE(box->Started());
            ASSERT_TRUE(WaitFor([] { return SerialNumber == "000222"; })) << Joined(box->Log());
            EXPECT_TRUE(dialog.isVisible());
            QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
            pressed = true;
            EXPECT_FALSE(dialog.isVisible()) << "Tune leaves the dialog as Cancel does";
        },
        testsupport::kDeadlineMs * 3));
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(IsRaised(CommandWriteChannel));
    EXPECT_NE(OutputData[0].DvbcFrequency, 500) << "nothing of the dialog is kept";
    const QString said = app::GetLanguageString(LanguageCode, 260) + " !!!";
    EXPECT_EQ(window.StatusBar->PanelText("Msg"), said);

    // The other box is polled on; it never gets the channel, and the text
    // stands through the routine reports.
    const qsizetype polls = box->Log().count("STATUS");
    ASSERT_TRUE(WaitFor([&] { return box->Log().count("STATUS") >= polls + 4; })) << Joined(box->Log());
    EXPECT_TRUE(box->Log().filter(ChannelWrite).isEmpty()) << Joined(box->Log());
    EXPECT_EQ(window.StatusBar->PanelText("Msg"), said);
}
