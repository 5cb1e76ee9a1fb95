// A late NIT reply stays with its own input: the whole program against the
// simulated transmodulator, a two-input box (satellite input A, terrestrial
// input B) in advanced mode, whose NIT reads come 2.4 s late, past the 2 s
// reply time-out, while the program reads another box's channel and NIT
// first (another serial number answered the operator's Refresh). Input A's
// late reply is never stored as input B's, nor shown on its panel; once the
// box answers in time again, each input shows its own identifiers.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSet>

#include "app/Forms.h"
#include "common/BoxProgramTest.h"
#include "common/DialogDriving.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class LateNitE2ETest : public testsupport::BoxProgramTest {};

// The input stream identifiers of side s as read, or "" while not read.
QString InputIds(int side) {
    if (!NitRead[side]) return QString();
    return QStringLiteral("%1/%2").arg(NitData[side].InputNetworkId).arg(NitData[side].InputTransportId);
}

}  // namespace

TEST_F(LateNitE2ETest, ALateNitReplyOfInputAIsNeverTakenForInputBs) {
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgramOnBox(box, dir,
                                       {"--input1", "SAT", "--input2", "DTT", "--ci", "FREE", "--serial",
                                        "004711", "--download-ms", "300"}));
    frmMain& window = app::MainForm();
    testsupport::ChooseItem(window.cmdAdvanced);
    ASSERT_EQ(AdvancedMode, 1);
    const QString idsA = "318/5400", idsB = "12290/771";
    ASSERT_TRUE(WaitFor([&] { return InputIds(0) == idsA && InputIds(1) == idsB; }, 40000))
        << InputIds(0).toStdString() << " " << InputIds(1).toStdString();

    box->Control("fault delay-word GETNIT:2400");
    box->Control("serial 004712");
    const qsizetype before = box->Log().size();
    testsupport::ChooseItem(window.cmdRefresh);

    // What input B held and showed meanwhile.
    QSet<QString> heldB, shownB;
    auto sample = [&] {
        heldB << InputIds(1);
        shownB << window.InputPanel[1].lblNetworkIdInput->text() + " " +
                      window.InputPanel[1].lblTransportIdInput->text();
    };
    // Input A's read written for the new box, timed out, and the box read
    // again from its version twice since: its late reply has come meanwhile.
    ASSERT_TRUE(WaitFor(
        [&] {
            sample();
            const QStringList log = box->LogFrom(static_cast<int>(before));
            const qsizetype a = log.indexOf("GETNIT 0");
            return a >= 0 && log.mid(a).count("VERSION") >= 2;
        },
        60000))
        << Joined(box->LogFrom(static_cast<int>(before)));
    box->Control("fault delay-word GETNIT:0");
    ASSERT_TRUE(WaitFor(
        [&] {
            sample();
            return SerialNumber == "004712" && InputIds(0) == idsA && InputIds(1) == idsB;
        },
        60000))
        << InputIds(0).toStdString() << " " << InputIds(1).toStdString() << ": "
        << Joined(box->LogFrom(static_cast<int>(before)));

    EXPECT_FALSE(heldB.contains(idsA)) << Joined(QStringList(heldB.begin(), heldB.end()));
    for (const QString& shown : shownB) EXPECT_FALSE(shown.contains("318")) << shown.toStdString();
}
