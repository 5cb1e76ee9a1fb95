// A request the box received and had not answered when its port went is
// said as sent: the whole program against a slow simulated box. The operator
// tunes, tunes the output, adds a service, removes all services or changes
// the NIT; the command is on the line, its answer still to come, when the
// adapter is pulled or the operator picks Serial > None. The status bar says
// the box may have taken it, also once the box (or another one) is back; only
// a request still waiting is said as not sent.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/CableTuneOut.h"
#include "common/DialogDriving.h"
#include "common/PortLoss.h"
#include "common/SatDialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "widgets/ServiceTreeTestSupport.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

const QString kDisconnected = QStringLiteral("ERROR !!! Hardware disconnected.");
const QString kNoneChosen = QStringLiteral("Disconnected from Transmodulator.");

QString Msg() { return app::MainForm().StatusBar->PanelText("Msg"); }
QString SentNoAnswer(const char* named) {
    return QString::fromLatin1(named) + " sent, no answer: the box may have taken it !!!";
}

class UnansweredRequestE2ETest : public testsupport::BoxProgramTest {
public:
    void TearDown() override {
        testsupport::SetNextAnswer(QMessageBox::Ok);
        testsupport::BoxProgramTest::TearDown();
        other.reset();
    }

    // A satellite-in, cable-out box on COM3 and the program connected to it,
    // its input list and channel read; the reply time-out leaves a slow
    // box's answer room to come.
    void StartOnCom3() {
        ASSERT_TRUE(home.SetReplyTimeout(5000));
        box = std::make_unique<Devsim>(
            dir, 3,
            QStringList{"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--output", "DVB-C",
                        "--serial", "55555", "--download-ms", "300"});
        ASSERT_TRUE(box->Started());
        ASSERT_TRUE(app::StartProgram());
        ASSERT_EQ(ComPort, 3);
        frmMain& window = app::MainForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kDeadlineMs));
        ASSERT_TRUE(WaitFor([&] {
            return OutputData[0].DvbcFrequency == 346 && window.TreeViewInput[0]->FindNode("S01001") != 0 &&
                   window.cmdTuneIn[0]->isEnabled() && window.cmdTuneOut[0]->isEnabled();
        }));
    }

    // The box answers every command late from now on: the scheduler waits
    // for the reply of a command the box has just received.
    void SlowBox() {
        box->Control("fault delay-ms 1500");
        const qsizetype before = box->Log().size();
        ASSERT_TRUE(WaitFor([&] { return box->Log().size() > before + 1; }));
    }

    // Picks service 1001 of input A and presses Add Service; the click is
    // made again when a list applied meanwhile emptied the selection.
    bool AddService1001() {
        frmMain& window = app::MainForm();
        for (int attempt = 0; attempt < 5; ++attempt) {
            op.Click(*window.TreeViewInput[0], "S01001");
            if (window.cmdAddService[0]->isEnabled())
                QTest::mouseClick(window.cmdAddService[0], Qt::LeftButton);
            if (IsRaised(CommandServiceAdd[0])) return true;
        }
        return false;
    }

    servicetreetest::TreeOperator op;
    std::unique_ptr<Devsim> other;  // a second box on another port
};

// One kind of request: what makes it ready to ask, how the operator asks it,
// the command the box receives and the state the scheduler waits in.
struct Kind {
    const char* name;
    const char* named;    // its name in the status text
    const char* command;  // the beginning of what the box receives
    SchedulerState state;
    std::function<void(UnansweredRequestE2ETest&)> prepare;
    std::function<bool(UnansweredRequestE2ETest&)> ask;
};

// How the port goes while the command is on the line.
enum class Ending { Pulled, SerialNone };

struct OutcomeCase {
    Kind kind;
    Ending ending;
};
void PrintTo(const OutcomeCase& row, std::ostream* os) {
    *os << row.kind.name << (row.ending == Ending::Pulled ? " pulled" : " Serial > None");
}

class UnansweredRequestOutcomeE2E : public UnansweredRequestE2ETest,
                                    public ::testing::WithParamInterface<OutcomeCase> {};

const Kind kTuner{"Tuner", "Tuner write", "TUNER ", StateWriteTuner, nullptr, [](UnansweredRequestE2ETest&) {
                      return testsupport::PressOpeningSatDialog(
                          app::MainForm().cmdTuneIn[0], &app::SatForm(),
                          [](frmSintoniaSAT& dialog) {
                              testsupport::TypeInto(dialog.txtFrequecySat, "11900");
                              QTest::mouseClick(dialog.cmdTuneSAT, Qt::LeftButton);
                          },
                          testsupport::kDeadlineMs * 2);
                  }};

const Kind kChannel{
    "Channel",  "Channel write",
    "CHANNEL ", StateWriteChannel,
    nullptr,    [](UnansweredRequestE2ETest&) { return testsupport::TuneCableOutputTo("500"); }};

const Kind kServiceAdd{"ServiceAdd",  "Service Add",
                       "SERVICEADD ", StateServiceAdd,
                       nullptr,       [](UnansweredRequestE2ETest& test) { return test.AddService1001(); }};

// Remove All needs a service on the output: one is added first, at the
// box's own pace.
const Kind kServiceReset{"ServiceReset",
                         "Remove All Services",
                         "SERVICERESET",
                         StateServiceReset,
                         [](UnansweredRequestE2ETest& test) {
                             frmMain& window = app::MainForm();
                             ASSERT_TRUE(test.AddService1001());
                             ASSERT_TRUE(WaitFor([&] { return window.cmdRemoveAllService[0]->isEnabled(); }));
                         },
                         [](UnansweredRequestE2ETest&) {
                             testsupport::SetNextAnswer(QMessageBox::Yes);
                             QTest::mouseClick(app::MainForm().cmdRemoveAllService[0], Qt::LeftButton);
                             return IsRaised(CommandServiceReset[0]);
                         }};

// The NIT menu comes with the advanced mode; the dialog opens on the NIT
// the box reported.
const Kind kNit{
    "Nit",
    "NIT write",
    "SETNIT ",
    StateWriteNit,
    [](UnansweredRequestE2ETest&) {
        frmMain& window = app::MainForm();
        testsupport::ChooseItem(window.cmdAdvanced);
        ASSERT_TRUE(WaitFor([&] { return window.cmdNIT->isEnabled() && window.cmdNIT->isVisible(); }));
        ASSERT_TRUE(WaitFor([] { return OwnValues[0].Nit; }));
    },
    [](UnansweredRequestE2ETest&) {
        return testsupport::TriggerOpening<frmNIT>(
            app::MainForm().cmdNIT, app::NitForm(),
            [](frmNIT& dialog) {
                testsupport::ClickMark(dialog.chkNetworkId);
                testsupport::TypeAndLeave(dialog.txtNetworkId, "4660");
                QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
            },
            testsupport::kDeadlineMs * 2);
    }};

}  // namespace

// The request's command reaches the slow box, and the port goes before the
// answer: pulled, the status bar says the request was sent and may have been
// taken while the box is away, and still says so once a box is back on the
// port and has answered as another box; with Serial > None it says so beside
// the disconnection. Never "not sent", and the command is not sent again.
TEST_P(UnansweredRequestOutcomeE2E, AWrittenUnansweredRequestIsSaidAsSent) {
    const OutcomeCase& row = GetParam();
    StartOnCom3();
    frmMain& window = app::MainForm();
    if (row.kind.prepare) {
        row.kind.prepare(*this);
        if (HasFatalFailure()) return;
    }
    SlowBox();
    const int before = static_cast<int>(box->Log().size());
    ASSERT_TRUE(row.kind.ask(*this));
    const QRegularExpression command("^" + QRegularExpression::escape(row.kind.command));
    ASSERT_TRUE(WaitFor([&] {
        return !box->LogFrom(before).filter(command).isEmpty() && SerialState == row.kind.state &&
               AwaitingReply == True;
    })) << Joined(box->LogFrom(before));
    const QString said = SentNoAnswer(row.kind.named);

    QStringList shown;
    const auto watch = [&] {
        if (shown.isEmpty() || shown.last() != Msg()) shown << Msg();
    };
    if (row.ending == Ending::Pulled) {
        testsupport::Unplug(*box, dir.filePath("com3"));
        ASSERT_TRUE(WaitFor([&] {
            watch();
            return !window.RS232.PortOpen() && Msg() == kDisconnected + " " + said;
        })) << Joined(shown);
        // Back on the port, the box answers as another one.
        box->Control("faults off");
        box->Control("serial 99999");
        const int back = static_cast<int>(box->Log().size());
        ASSERT_TRUE(box->Replug());
        ASSERT_TRUE(WaitFor([&] {
            watch();
            return SerialNumber == "99999" && box->LogFrom(back).count("STATUS") >= 3;
        })) << Joined(box->LogFrom(back));
        EXPECT_EQ(Msg().toStdString(), said.toStdString()) << Joined(shown);
        EXPECT_EQ(box->LogFrom(before).filter(command).size(), 1) << Joined(box->LogFrom(before));
    } else {
        testsupport::ChooseItem(window.cmdCOM[0]);
        EXPECT_EQ(Msg().toStdString(), (kNoneChosen + " " + said).toStdString());
        // The closed port's branch has run and left the text standing.
        ASSERT_TRUE(WaitFor([&] {
            watch();
            return HardVersion == "0.00" && SerialNumber.isEmpty() && LinkPhase == 1;
        }));
        EXPECT_EQ(Msg().toStdString(), (kNoneChosen + " " + said).toStdString()) << Joined(shown);
        EXPECT_EQ(window.StatusBar->PanelText("Serial").toStdString(), "NONE");
    }
    for (const QString& text : shown) EXPECT_FALSE(text.contains("not sent")) << Joined(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, UnansweredRequestOutcomeE2E,
    ::testing::Values(OutcomeCase{kTuner, Ending::Pulled}, OutcomeCase{kChannel, Ending::Pulled},
                      OutcomeCase{kServiceAdd, Ending::Pulled}, OutcomeCase{kServiceReset, Ending::Pulled},
                      OutcomeCase{kNit, Ending::Pulled}, OutcomeCase{kTuner, Ending::SerialNone},
                      OutcomeCase{kChannel, Ending::SerialNone}, OutcomeCase{kServiceAdd, Ending::SerialNone},
                      OutcomeCase{kServiceReset, Ending::SerialNone}, OutcomeCase{kNit, Ending::SerialNone}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) {
        return std::string(info.param.kind.name) +
               (info.param.ending == Ending::Pulled ? "Pulled" : "SerialNone");
    });

// The channel write is on the line and a Tune In asked meanwhile still waits
// when the operator connects to another box: the write is said as sent with
// no answer, the tuning as not sent, and neither reaches the other box.
TEST_F(UnansweredRequestE2ETest, OnlyTheRequestStillWaitingIsSaidNotSent) {
    other = std::make_unique<Devsim>(dir, 2,
                                     QStringList{"--input1", "SAT", "--input2", "NONE", "--ci", "FREE",
                                                 "--output", "DVB-C", "--serial", "99999"});
    ASSERT_TRUE(other->Started());
    StartOnCom3();
    frmMain& window = app::MainForm();
    SlowBox();
    const int before = static_cast<int>(box->Log().size());
    ASSERT_TRUE(kChannel.ask(*this));
    ASSERT_TRUE(WaitFor([&] {
        return !box->LogFrom(before).filter(QRegularExpression("^CHANNEL ")).isEmpty() &&
               SerialState == StateWriteChannel && AwaitingReply == True;
    })) << Joined(box->LogFrom(before));
    ASSERT_TRUE(kTuner.ask(*this));
    ASSERT_TRUE(RequestNotSent(CommandWriteTuner[0], StateWriteTuner, 0));
    ASSERT_EQ(SerialState, StateWriteChannel) << "the channel write was answered before the connect";

    testsupport::ChooseItem(window.cmdCOM[2]);
    const std::string said =
        "Channel write sent, no answer: the box may have taken it; Tuner write not sent: the box was "
        "disconnected !!!";
    EXPECT_EQ(Msg().toStdString(), said);
    ASSERT_TRUE(WaitFor([&] { return SerialNumber == "99999" && other->Log().count("STATUS") >= 3; }))
        << Joined(other->Log());
    EXPECT_EQ(Msg().toStdString(), said);
    EXPECT_TRUE(other->Log().filter(QRegularExpression("^(CHANNEL|TUNER) ")).isEmpty())
        << Joined(other->Log());
    EXPECT_TRUE(box->Log().filter(QRegularExpression("^TUNER ")).isEmpty()) << Joined(box->Log());
}
