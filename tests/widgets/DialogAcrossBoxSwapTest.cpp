// A dialog open while another box answers sends nothing of what it showed:
// every dialog of the main window that sends to the box, opened through its
// real control, and the Remove All question. Without another box the same
// press sends (the row's request is raised); with a version reply naming
// another box while the dialog is up, the press leaves the dialog as Cancel
// does, raises nothing, commits nothing, and the status bar says why in the
// operator's language until the next command.
//
// The same dialogs on a box that has answered but not reported their values
// yet: the control shows no dialog, sends nothing, raises the read that
// brings them and says why on the status bar; once reported, the dialog
// opens by itself on them and its accept press raises the write. A value
// the box never reports (output B of a two-input DVB-S box) stays the
// operator's to choose: that dialog opens as before.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <variant>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "common/DialogDriving.h"
#include "common/StartedProgramTest.h"
#include "common/TestSupport.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmChannel.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmSintoniaTV.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedTree.h"
#include "platform/MsgBox.h"
#include "platform/TabSet.h"
#include "widgets/ServiceTreeTestSupport.h"
#include "widgets/WidgetTestSupport.h"

using namespace model;

namespace {

using Opener = std::variant<QAction*, QPushButton*>;

// One dialog: what opens it, what the operator changes in it, its accept
// button, whether its request was raised and whether the change was
// committed where the dialog commits it (null: the dialog's caller copies
// the values only after an accept).
struct SwapRow {
    const char* name;
    std::function<Opener(frmMain&)> opener;
    std::function<void(QWidget&)> edit;
    std::function<QPushButton*(QWidget&)> accept;
    std::function<bool()> raised;
    std::function<bool()> committed;
};

void PrintTo(const SwapRow& row, std::ostream* out) { *out << row.name; }

template <class Dialog>
Dialog& As(QWidget& dialog) {
    Dialog* d = qobject_cast<Dialog*>(&dialog);
    EXPECT_NE(d, nullptr) << dialog.metaObject()->className();
    return *d;
}

// The operator types 500 MHz into the frequency box of a tuning dialog.
void TypeFrequency(NumericBox* box) { testsupport::TypeInto(box, "500"); }

QString NothingSentText(const char* language) { return app::GetLanguageString(language, 260) + " !!!"; }

const QStringList InputServices = {"1201, T, Channel One", "1202, t, Pay One"};

class BoxSwapFixture : public testsupport::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        if (HasFatalFailure()) return;
        frmMain& window = app::MainForm();
        // A one-input box with a CAM, its versions known, every control of
        // the rows available.
        InputType[0] = "SAT";
        InputType[1] = "NONE";
        OutputType[0] = "DVB-T";
        CiType = "CAM";
        HardVersion = "3.10";
        SoftVersion = "4.00";
        AdvancedMode = 1;
        window.RefreshLanguage();
        // The first activation connects (here: to no port) and says so; it
        // is over before a dialog is opened.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, widgettest::kDeadlineMs));
        ASSERT_TRUE(widgettest::WaitFor([&] { return window.FirstActivationDone; }));
        ClearAllRequests();
        // The box the window was laid out for has answered and reported
        // the values the dialogs show.
        NoteBoxIdentity("box A");
        testsupport::ModelValuesReported();
        window.StatusBar->SetPanelText("Msg", "before");
        op.Attach(&window);
    }
    void TearDown() override {
        op.Stop();
        testsupport::InstallRecordingAnswerer();
        StartedProgramTest::TearDown();
    }

    // The operator's press on the control that opens a dialog, made
    // available first as the box's kinds would.
    static void Operate(const Opener& opener) {
        if (QAction* const* action = std::get_if<QAction*>(&opener)) {
            (*action)->setVisible(true);
            (*action)->setEnabled(true);
            (*action)->trigger();
        } else {
            QPushButton* button = std::get<QPushButton*>(opener);
            button->setEnabled(true);
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    servicetreetest::TreeOperator op;
};

class DialogAcrossBoxSwapTest : public BoxSwapFixture,
                                public ::testing::WithParamInterface<std::tuple<SwapRow, bool>> {};

TEST_P(DialogAcrossBoxSwapTest, TheAcceptPressSendsOnlyToTheBoxTheDialogWasOpenedFor) {
    const SwapRow& row = std::get<0>(GetParam());
    const bool anotherBox = std::get<1>(GetParam());
    frmMain& window = app::MainForm();
    bool pressed = false;
    const auto find = [] { return qobject_cast<DialogFrame*>(QApplication::activeModalWidget()); };
    ASSERT_TRUE(testsupport::OpenDialogAndRun<DialogFrame>(
        [&] { Operate(row.opener(window)); }, std::function<DialogFrame*()>(find),
        [&](DialogFrame& dialog) {
            if (row.edit) row.edit(dialog);
            // A version reply naming another box, as the parser notes it.
            if (anotherBox) NoteBoxIdentity("box B");
            QTest::mouseClick(row.accept(dialog), Qt::LeftButton);
            pressed = true;
            EXPECT_FALSE(dialog.isVisible()) << "one press leaves the dialog";
            EXPECT_EQ(dialog.PressCancel, anotherBox ? True : False);
            EXPECT_EQ(dialog.LeftForAnotherBox(), anotherBox);
        },
        widgettest::kDeadlineMs * 2));
    ASSERT_TRUE(pressed);
    // The activation after the dialog runs now.
    QApplication::processEvents();

    EXPECT_EQ(row.raised(), !anotherBox);
    if (row.committed) {
        EXPECT_EQ(row.committed(), !anotherBox);
    }
    EXPECT_EQ(Status() == NothingSentText("eng"), anotherBox) << Status();
    if (!anotherBox) return;
    // The text stands through routine reports and follows the language.
    window.cmdLanguage[2]->trigger();
    EXPECT_EQ(Status(), NothingSentText("fra"));
}

std::vector<SwapRow> SwapRows() {
    std::vector<SwapRow> rows;
    rows.push_back({"TuneInSatellite", [](frmMain& w) -> Opener { return w.cmdTuneIn[0]; }, nullptr,
                    [](QWidget& d) { return As<frmSintoniaSAT>(d).cmdTuneSAT; },
                    [] { return IsRaised(CommandWriteTuner[0]); }, nullptr});
    rows.push_back({"TuneInTerrestrial",
                    [](frmMain& w) -> Opener {
                        InputType[0] = "DTT";
                        return w.cmdTuneIn[0];
                    },
                    [](QWidget& d) { TypeFrequency(As<frmSintoniaDTT>(d).txtFrequencyTV); },
                    [](QWidget& d) { return As<frmSintoniaDTT>(d).cmdTuneTV; },
                    [] { return IsRaised(CommandWriteTuner[0]); },
                    [] { return InputData[0].RequestedDttFrequency == 500; }});
    rows.push_back({"TuneOutDvbt", [](frmMain& w) -> Opener { return w.cmdTuneOut[0]; },
                    [](QWidget& d) { TypeFrequency(As<frmSintoniaTV>(d).txtFrequencyTV); },
                    [](QWidget& d) { return As<frmSintoniaTV>(d).cmdTuneTV; },
                    [] { return IsRaised(CommandWriteChannel); },
                    [] { return OutputData[0].DvbtFrequency == 500; }});
    rows.push_back({"TuneOutDvbc",
                    [](frmMain& w) -> Opener {
                        OutputType[0] = "DVB-C";
                        OutputData[0].DvbcSymbolRate = 6900;
                        DvbcSymbolRateRead = true;
                        return w.cmdTuneOut[0];
                    },
                    [](QWidget& d) { TypeFrequency(As<frmSintoniaCable>(d).txtFrequencyTV); },
                    [](QWidget& d) { return As<frmSintoniaCable>(d).cmdTuneTV; },
                    [] { return IsRaised(CommandWriteChannel); },
                    [] { return OutputData[0].DvbcFrequency == 500; }});
    rows.push_back({"TuneOutDvbs",
                    [](frmMain& w) -> Opener {
                        OutputType[0] = "DVB-S";
                        OutputData[0].DvbsSymbolRate = 10000;
                        DvbsSymbolRateRead = true;
                        return w.cmdTuneOut[0];
                    },
                    [](QWidget& d) { TypeFrequency(As<frmSintoniaSATout>(d).txtFrequencyTV); },
                    [](QWidget& d) { return As<frmSintoniaSATout>(d).cmdTuneTV; },
                    [] { return IsRaised(CommandWriteChannel); },
                    [] { return OutputData[0].DvbsFrequency == 500; }});
    rows.push_back({"Nit", [](frmMain& w) -> Opener { return w.cmdNIT; },
                    [](QWidget& d) {
                        frmNIT& nit = As<frmNIT>(d);
                        testsupport::ClickMark(nit.chkNetworkId);
                        testsupport::TypeInto(nit.txtNetworkId, "4660");
                    },
                    [](QWidget& d) { return As<frmNIT>(d).cmdChange; },
                    [] { return IsRaised(CommandWriteNit[0]); },
                    [] { return NitData[0].RequestedNetworkId == 4660; }});
    rows.push_back({"CamSettings", [](frmMain& w) -> Opener { return w.cmdCamConfig; }, nullptr,
                    [](QWidget& d) { return As<frmCamConfig>(d).cmdChange; },
                    [] { return IsRaised(CommandWriteCamMode); }, nullptr});
    rows.push_back({"WorkingMode", [](frmMain& w) -> Opener { return w.cmdWorkingMode; }, nullptr,
                    [](QWidget& d) { return As<frmWorkingMode>(d).cmdApply; },
                    [] { return IsRaised(CommandWriteWorkingMode); }, nullptr});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogAcrossBoxSwapTest,
                         ::testing::Combine(::testing::ValuesIn(SwapRows()), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_AnotherBoxAnswered" : "_SameBox");
                         });

class QuestionsAcrossBoxSwapTest : public BoxSwapFixture {};

// The channel number of a service added by a double click on the input tree.
TEST_F(QuestionsAcrossBoxSwapTest, TheChannelNumberOfAnAddGoesOnlyToTheBoxItWasChosenFor) {
    frmMain& window = app::MainForm();
    for (const bool anotherBox : {false, true}) {
        SCOPED_TRACE(anotherBox ? "another box answered" : "the same box");
        ClearAllRequests();
        window.StatusBar->SetPanelText("Msg", "before");
        ASSERT_EQ(servicetreetest::ApplyTunerList(window, servicetreetest::List(InputServices), 0), 0);
        op.Click(*window.TreeViewInput[0], "S01202");
        servicetreetest::ChannelAnswer answer;
        answer.lcn = 3;
        if (anotherBox) answer.meanwhile = [] { NoteBoxIdentity("box B"); };
        op.Answer(answer);
        op.DoubleClick(*window.TreeViewInput[0], "S01202");
        ASSERT_TRUE(widgettest::WaitFor([&] { return answer.shown && !app::ChannelForm().isVisible(); }));
        QApplication::processEvents();
        EXPECT_EQ(IsRaised(CommandServiceAdd[0]), !anotherBox);
        EXPECT_EQ(Status() == NothingSentText("eng"), anotherBox) << Status();
    }
}

// Remove All answered Yes after another box answered while the question was up.
TEST_F(QuestionsAcrossBoxSwapTest, RemoveAllAnsweredAfterAnotherBoxAnsweredRemovesNothing) {
    frmMain& window = app::MainForm();
    for (const bool anotherBox : {false, true}) {
        SCOPED_TRACE(anotherBox ? "another box answered" : "the same box");
        ClearAllRequests();
        window.StatusBar->SetPanelText("Msg", "before");
        platform::SetMsgBoxAnswerer([anotherBox](const platform::MsgBoxRequest&) {
            if (anotherBox) NoteBoxIdentity("box B");
            return QMessageBox::Yes;
        });
        window.cmdRemoveAllService[0]->setEnabled(true);
        QTest::mouseClick(window.cmdRemoveAllService[0], Qt::LeftButton);
        testsupport::InstallRecordingAnswerer();
        EXPECT_EQ(IsRaised(CommandServiceReset[0]), !anotherBox);
        EXPECT_EQ(window.cmdRemoveAllService[0]->isEnabled(), anotherBox);
        EXPECT_EQ(Status() == NothingSentText("eng"), anotherBox) << Status();
    }
}

// One dialog: the box it is opened on, what opens it, its accept button, the
// write it raises, what the box reports for it, the read that brings it (no
// read: the box never reports these values) and that read as the status
// bar names it.
struct ValuesRow {
    const char* name;
    std::function<Opener(frmMain&)> opener;
    std::function<QPushButton*(QWidget&)> accept;
    std::function<bool()> written;
    std::function<void()> report;
    std::function<bool()> read;
    DialogFrame::BoxRead waitsFor{StateReadTuner, 0};
};

void PrintTo(const ValuesRow& row, std::ostream* out) { *out << row.name; }

class DialogBeforeBoxValuesTest : public BoxSwapFixture,
                                  public ::testing::WithParamInterface<std::tuple<ValuesRow, bool>> {
protected:
    void SetUp() override {
        BoxSwapFixture::SetUp();
        if (HasFatalFailure()) return;
        // The box has answered, none of its values reported yet.
        ForgetMarksOfTheBox();
        ClearAllRequests();
    }
};

TEST_P(DialogBeforeBoxValuesTest, TheDialogOpensOnlyOnTheValuesTheBoxReported) {
    const ValuesRow& row = std::get<0>(GetParam());
    const bool reported = std::get<1>(GetParam());
    if (reported) row.report();
    const bool reportsThem = static_cast<bool>(row.read);
    frmMain& window = app::MainForm();
    bool pressed = false;
    const auto find = [] { return qobject_cast<DialogFrame*>(QApplication::activeModalWidget()); };
    const bool shown = testsupport::OpenDialogAndRun<DialogFrame>(
        [&] { Operate(row.opener(window)); }, std::function<DialogFrame*()>(find),
        [&](DialogFrame& dialog) {
            QTest::mouseClick(row.accept(dialog), Qt::LeftButton);
            pressed = !dialog.isVisible();
        },
        widgettest::kDeadlineMs * 2);
    QApplication::processEvents();

    const bool opens = reported || !reportsThem;
    EXPECT_EQ(shown, opens);
    EXPECT_EQ(pressed, opens);
    EXPECT_EQ(row.written(), opens);
    const QString note = DialogFrame::ValuesNotReadText(row.waitsFor);
    if (opens) {
        EXPECT_NE(Status(), note);
        return;
    }
    EXPECT_TRUE(row.read()) << "the read that brings the values is raised";
    EXPECT_EQ(Status(), note);
    EXPECT_TRUE(Status().startsWith("The window opens once the box reports ") &&
                !Status().contains("(so far") && Status().endsWith(" ..."))
        << Status();
    // The note stands, and follows the language, until that read reports.
    window.cmdLanguage[1]->trigger();
    EXPECT_EQ(Status(), DialogFrame::ValuesNotReadText(row.waitsFor));
    EXPECT_TRUE(Status().startsWith("La finestra si apre")) << Status();
    window.cmdLanguage[0]->trigger();

    // The box reports them: the dialog opens by itself, and its accept
    // press raises the write.
    row.report();
    pressed = false;
    EXPECT_TRUE(testsupport::AwaitDialogAndRun<DialogFrame>(
        std::function<DialogFrame*()>(find),
        [&](DialogFrame& dialog) {
            QTest::mouseClick(row.accept(dialog), Qt::LeftButton);
            pressed = !dialog.isVisible();
        },
        widgettest::kDeadlineMs * 2));
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(row.written());
}

void TunerReported() { OwnValues[0].Tuner = true; }
void ChannelReported() { OwnValues[0].Channel = true; }

std::vector<ValuesRow> ValuesRows() {
    std::vector<ValuesRow> rows;
    rows.push_back({"TuneInSatellite",
                    [](frmMain& w) -> Opener { return w.cmdTuneIn[0]; },
                    [](QWidget& d) { return As<frmSintoniaSAT>(d).cmdTuneSAT; },
                    [] { return IsRaised(CommandWriteTuner[0]); },
                    TunerReported,
                    [] { return IsRaised(CommandReadTuner[0]); },
                    {StateReadTuner, 0}});
    rows.push_back({"TuneInTerrestrial",
                    [](frmMain& w) -> Opener {
                        InputType[0] = "DTT";
                        InputData[0].DttFrequency = 474;
                        return w.cmdTuneIn[0];
                    },
                    [](QWidget& d) { return As<frmSintoniaDTT>(d).cmdTuneTV; },
                    [] { return IsRaised(CommandWriteTuner[0]); },
                    TunerReported,
                    [] { return IsRaised(CommandReadTuner[0]); },
                    {StateReadTuner, 0}});
    rows.push_back({"TuneOutDvbt",
                    [](frmMain& w) -> Opener {
                        OutputData[0].DvbtFrequency = 482;
                        return w.cmdTuneOut[0];
                    },
                    [](QWidget& d) { return As<frmSintoniaTV>(d).cmdTuneTV; },
                    [] { return IsRaised(CommandWriteChannel); },
                    ChannelReported,
                    [] { return IsRaised(CommandReadChannel); },
                    {StateReadChannel, 0}});
    rows.push_back({"TuneOutDvbc",
                    [](frmMain& w) -> Opener {
                        OutputType[0] = "DVB-C";
                        OutputData[0].DvbcFrequency = 346;
                        OutputData[0].DvbcSymbolRate = 6900;
                        DvbcSymbolRateRead = OwnValues[0].Channel;
                        return w.cmdTuneOut[0];
                    },
                    [](QWidget& d) { return As<frmSintoniaCable>(d).cmdTuneTV; },
                    [] { return IsRaised(CommandWriteChannel); },
                    [] { OwnValues[0].Channel = DvbcSymbolRateRead = true; },
                    [] { return IsRaised(CommandReadChannel); },
                    {StateReadChannel, 0}});
    rows.push_back({"TuneOutDvbs",
                    [](frmMain& w) -> Opener {
                        OutputType[0] = "DVB-S";
                        OutputData[0].DvbsFrequency = 770;
                        OutputData[0].DvbsSymbolRate = 10000;
                        DvbsSymbolRateRead = OwnValues[0].Channel;
                        return w.cmdTuneOut[0];
                    },
                    [](QWidget& d) { return As<frmSintoniaSATout>(d).cmdTuneTV; },
                    [] { return IsRaised(CommandWriteChannel); },
                    [] { OwnValues[0].Channel = DvbsSymbolRateRead = true; },
                    [] { return IsRaised(CommandReadChannel); },
                    {StateReadChannel, 0}});
    // No box reports output B of a two-input DVB-S box: the operator chooses
    // its channel, as the button of that output allows.
    rows.push_back({"TuneOutDvbsOutputB",
                    [](frmMain& w) -> Opener {
                        InputType[1] = "SAT";
                        DualInput = True;
                        OutputType[0] = OutputType[1] = "DVB-S";
                        OutputData[1].DvbsFrequency = 770;
                        OutputData[1].DvbsSymbolRate = 10000;
                        return w.cmdTuneOut[1];
                    },
                    [](QWidget& d) { return As<frmSintoniaSATout>(d).cmdTuneTV; },
                    [] { return IsRaised(CommandWriteChannel); }, [] {}, nullptr});
    rows.push_back({"Nit",
                    [](frmMain& w) -> Opener { return w.cmdNIT; },
                    [](QWidget& d) { return As<frmNIT>(d).cmdChange; },
                    [] { return IsRaised(CommandWriteNit[0]); },
                    [] { OwnValues[0].Nit = true; },
                    [] { return IsRaised(CommandReadNit[0]); },
                    {StateReadNit, 0}});
    rows.push_back({"CamSettings",
                    [](frmMain& w) -> Opener { return w.cmdCamConfig; },
                    [](QWidget& d) { return As<frmCamConfig>(d).cmdChange; },
                    [] { return IsRaised(CommandWriteCamMode); },
                    [] { CamSettingsRead = true; },
                    [] { return IsRaised(CommandReadCamMode); },
                    {StateReadCamMode, 0}});
    rows.push_back({"WorkingMode",
                    [](frmMain& w) -> Opener { return w.cmdWorkingMode; },
                    [](QWidget& d) { return As<frmWorkingMode>(d).cmdApply; },
                    [] { return IsRaised(CommandWriteWorkingMode); },
                    [] { WorkingModeRead = true; },
                    [] { return IsRaised(CommandReadWorkingMode); },
                    {StateReadWorkingMode, 0}});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogBeforeBoxValuesTest,
                         ::testing::Combine(::testing::ValuesIn(ValuesRows()), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Reported" : "_NotReportedYet");
                         });

}  // namespace
