// What the operator asked of one box never goes to another, and what is
// dropped unsent is said: the whole program against simulated boxes. A
// channel write still waiting when the operator connects to another port,
// when another box answers on the same line, or when the box's adapter is
// pulled, is not sent; the status bar names it until the operator's next
// command, and the output records are read from the box now connected.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>
#include <vector>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/CableTuneOut.h"
#include "common/DialogDriving.h"
#include "common/PortLoss.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/frmSintoniaCable.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::ChannelWrite;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

const QString kDroppedDisconnected = QStringLiteral("Channel write not sent: the box was disconnected !!!");
const QString kDroppedAnotherBox = QStringLiteral("Channel write not sent: another box answered !!!");
const QString kDisconnected = QStringLiteral("ERROR !!! Hardware disconnected.");

// A DVB-C box: 346 MHz, 64QAM, roll-off 0.15, 6900 Ksym/s unless told otherwise.
QStringList CableBox(const char* serial, const QStringList& more = {}) {
    return QStringList{"--input1", "SAT",      "--input2", "NONE",     "--ci",
                       "FREE",     "--output", "DVB-C",    "--serial", serial} +
           more;
}

class RequestDropE2ETest : public testsupport::BoxProgramTest {
protected:
    void TearDown() override {
        testsupport::BoxProgramTest::TearDown();
        others.clear();
    }
    Devsim& Other(int com, const QStringList& identity) {
        others.push_back(std::make_unique<Devsim>(dir, com, identity));
        EXPECT_TRUE(others.back()->Started());
        return *others.back();
    }
    // The box on COM3 and the program connected to it, its channel read and
    // Tune Out enabled; the reply time-out is long enough for a slow box.
    void StartOnCom3(const QStringList& identity) {
        ASSERT_TRUE(home.SetReplyTimeout(5000));
        box = std::make_unique<Devsim>(dir, 3, identity);
        ASSERT_TRUE(box->Started());
        ASSERT_TRUE(app::StartProgram());
        ASSERT_EQ(ComPort, 3);
        ASSERT_TRUE(
            WaitFor([&] { return OutputData[0].DvbcFrequency == 346 && box->Log().count("STATUS") >= 2; }));
        ASSERT_TRUE(WaitFor([] { return app::MainForm().cmdTuneOut[0]->isEnabled(); }));
    }
    // Returns just after the box received a command it answers late: the
    // scheduler waits for that reply, and a request raised now waits too.
    void SlowBoxJustAsked() {
        box->Control("fault delay-ms 1500");
        const qsizetype before = box->Log().size();
        ASSERT_TRUE(WaitFor([&] { return box->Log().size() > before + 1; }));
    }
    // Tune Out of output A, 500 MHz typed in, Tune.
    static bool TuneOutTo500() { return testsupport::TuneCableOutputTo("500"); }
    static QString Msg() { return app::MainForm().StatusBar->PanelText("Msg"); }

    std::vector<std::unique_ptr<Devsim>> others;
};

}  // namespace

// The operator picks COM2 while a Tune Out for the slow box on COM3 still
// waits: box B never gets box A's channel, the status bar says the write was
// not sent, and the output shows B's channel as read.
TEST_F(RequestDropE2ETest, AWaitingTuneOutNeverReachesTheBoxConnectedAfterIt) {
    Devsim& other = Other(2, CableBox("99999", {"--output-frequency", "610000"}));
    StartOnCom3(CableBox("55555"));
    frmMain& window = app::MainForm();
    SlowBoxJustAsked();
    ASSERT_TRUE(TuneOutTo500());
    ASSERT_TRUE(RequestNotSent(CommandWriteChannel, StateWriteChannel))
        << "the write went before the connect";
    const qsizetype before = other.Log().size();

    testsupport::ChooseItem(window.cmdCOM[2]);
    EXPECT_EQ(Msg(), kDroppedDisconnected);
    ASSERT_TRUE(WaitFor([&] {
        return SerialNumber == "99999" && other.LogFrom(static_cast<int>(before)).count("STATUS") >= 3 &&
               OutputData[0].DvbcFrequency == 610;
    })) << Joined(other.LogFrom(static_cast<int>(before)));
    EXPECT_TRUE(other.Log().filter(ChannelWrite).isEmpty()) << Joined(other.Log());
    EXPECT_TRUE(box->Log().filter(ChannelWrite).isEmpty()) << Joined(box->Log());
    EXPECT_EQ(OutputData[0].DvbcSymbolRate, 6900);
    // The routine reports of B's reads leave the drop standing.
    EXPECT_EQ(Msg(), kDroppedDisconnected);
    EXPECT_EQ(window.StatusBar->PanelText("Serial"), "COM2");
}

// Another box on the same line (the cable moved to it; the port stays open)
// answers the version read the operator's Refresh asks for, before the
// waiting channel write goes: the write is dropped, and the channel read
// that follows shows the box's own channel, not the values that waited.
TEST_F(RequestDropE2ETest, AVersionReplyNamingAnotherBoxDropsTheWaitingTuneOut) {
    StartOnCom3(CableBox("55555"));
    frmMain& window = app::MainForm();
    SlowBoxJustAsked();
    ASSERT_TRUE(TuneOutTo500());
    ASSERT_TRUE(RequestNotSent(CommandWriteChannel, StateWriteChannel))
        << "the write went before the refresh";
    box->Control("serial 99999");
    const qsizetype before = box->Log().size();
    testsupport::ChooseItem(window.cmdRefresh);

    ASSERT_TRUE(WaitFor([&] {
        const QStringList log = box->LogFrom(static_cast<int>(before));
        const qsizetype version = log.indexOf("VERSION");
        return SerialNumber == "99999" && version >= 0 && log.indexOf("GETCHANNEL", version) > version &&
               log.mid(version).count("STATUS") >= 2;
    })) << Joined(box->LogFrom(static_cast<int>(before)));
    EXPECT_TRUE(box->Log().filter(ChannelWrite).isEmpty()) << Joined(box->Log());
    EXPECT_EQ(OutputData[0].DvbcFrequency, 346);
    EXPECT_EQ(Msg(), kDroppedAnotherBox);
}

// The box's adapter is pulled with the channel write unanswered on the line:
// the status bar says what became of the write while the box is away (the
// box may have taken it), and still says so once the box is back and read
// anew; the write is never sent again to it.
TEST_F(RequestDropE2ETest, AChannelWriteUnansweredWhenThePortIsLostIsSaid) {
    StartOnCom3(CableBox("55555"));
    const QString link = dir.filePath("com3");
    frmMain& window = app::MainForm();
    box->Control("fault channel-no-reply 1");
    ASSERT_TRUE(TuneOutTo500());
    ASSERT_TRUE(WaitFor([&] { return !box->Log().filter(ChannelWrite).isEmpty(); }));
    ASSERT_EQ(AwaitingReply, True);
    testsupport::Unplug(*box, link);
    const QString said = QStringLiteral("Channel write sent, no answer: the box may have taken it !!!");
    const QString away = kDisconnected + " " + said;
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen() && Msg() == away; })) << Msg().toStdString();

    box->Control("faults off");
    const int before = static_cast<int>(box->Log().size());
    ASSERT_TRUE(box->Replug());
    QStringList shown;
    ASSERT_TRUE(WaitFor([&] {
        shown << Msg();
        return box->LogFrom(before).count("STATUS") >= 3 && OutputData[0].DvbcFrequency == 346;
    })) << Joined(box->LogFrom(before));
    shown.removeDuplicates();
    EXPECT_TRUE(box->LogFrom(before).filter(ChannelWrite).isEmpty()) << Joined(box->LogFrom(before));
    EXPECT_EQ(Msg(), said) << Joined(shown);
    // Nothing from before the loss is shown as the outcome of what came after.
    EXPECT_FALSE(shown.contains("Setup Channel for Cable Output ...")) << Joined(shown);
    EXPECT_FALSE(shown.contains("Channel write OK.")) << Joined(shown);
}

// Tune Out pressed while the box is away: the box's channel went with it,
// so the dialog does not open on start values, the status bar says why and
// nothing waits to be sent; once the box is back and read, nothing of the
// press reaches it and Tune Out opens on the box's own channel.
TEST_F(RequestDropE2ETest, TuneOutPressedWhileTheBoxIsAwayOpensNothing) {
    StartOnCom3(CableBox("55555"));
    const QString link = dir.filePath("com3");
    frmMain& window = app::MainForm();
    testsupport::Unplug(*box, link);
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen() && Msg() == kDisconnected; }));
    EXPECT_FALSE(TuneOutTo500());
    EXPECT_EQ(Msg(), DialogFrame::ValuesNotReadText({model::StateReadChannel, 0}));
    EXPECT_FALSE(IsRaised(CommandWriteChannel));

    const int before = static_cast<int>(box->Log().size());
    ASSERT_TRUE(box->Replug());
    QStringList shown;
    ASSERT_TRUE(WaitFor([&] {
        shown << Msg();
        return box->LogFrom(before).count("STATUS") >= 3 && OwnValues[0].Channel;
    })) << Joined(box->LogFrom(before));
    shown.removeDuplicates();
    EXPECT_TRUE(box->LogFrom(before).filter(ChannelWrite).isEmpty()) << Joined(box->LogFrom(before));
    EXPECT_FALSE(shown.contains("Setup Channel for Cable Output ...")) << Joined(shown);
    EXPECT_TRUE(testsupport::PressOpeningDialog<frmSintoniaCable>(
        window.cmdTuneOut[0], [] { return &app::CableForm(); },
        [](frmSintoniaCable& dialog) {
            EXPECT_EQ(dialog.txtFrequencyTV->text(), "346.000");
            QTest::mouseClick(dialog.cmdCancelTV, Qt::LeftButton);
        },
        testsupport::kDeadlineMs * 2));
}
