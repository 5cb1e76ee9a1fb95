// What the status bar says while a window waits for the box's values, end to
// end: the whole program against the simulated transmodulator, the panel
// sampled while the link runs. A window whose read the box refuses, or never
// answers, stays shut, and from the click until the operator's next command
// the panel says what the box has not reported and how its read went (never
// a routine report, never "try again"); after that command it does not open
// by itself, also when that command was another window opened and
// cancelled, and without one it does. After a pull and another box on the
// same path, no window shows the first box's values; the same box back opens
// the window once it has reported them again (ChangedWhileAwayE2ETest.cpp
// changes the box while it is away).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "common/PortLoss.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmWorkingMode.h"
#include "link/LinkTexts.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

QString Msg() { return app::MainForm().StatusBar->PanelText("Msg"); }

// Records the panel every 20 ms while it lives, and whether `visible` ever held.
class PanelSampler {
public:
    explicit PanelSampler(std::function<bool()> visible = [] { return false; })
        : visible_(std::move(visible)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            samples_ << Msg();
            opened_ = opened_ || visible_();
        });
        timer_.start();
    }
    // The texts shown, each once, in the order they came.
    QStringList Shown() const {
        QStringList shown = samples_;
        shown.removeDuplicates();
        return shown;
    }
    const QStringList& Samples() const { return samples_; }
    bool Opened() const { return opened_; }
    void Stop() { timer_.stop(); }

private:
    std::function<bool()> visible_;
    QStringList samples_;
    bool opened_ = false;
    QTimer timer_;
};

// A window whose read the box refuses or leaves unanswered: the fault that
// makes it so, what opens the window, the window, the read the note names,
// how the note names the values and what it says of the read's failure.
struct ReasonCase {
    const char* name;
    const char* fault;
    std::function<void(frmMain&)> open;
    std::function<QWidget*()> window;
    DialogFrame::BoxRead read;
    const char* word;                // the read's command word
    std::function<bool()> reported;  // the box has reported the window's values
    const char* values;
    const char* failure;
    QStringList box;  // what else the box is
};

void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

class WaitingWindowReasonE2E : public testsupport::BoxProgramTest,
                               public ::testing::WithParamInterface<ReasonCase> {};

}  // namespace

TEST_P(WaitingWindowReasonE2E, TheStatusBarSaysWhyTheWindowWaitsUntilTheNextCommand) {
    const ReasonCase& c = GetParam();
    ASSERT_TRUE(home.SetReplyTimeout(1000));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgramOnBox(box, dir, c.box + QStringList{"--serial", "11111"}));
    ASSERT_TRUE(WaitFor([] { return InputData[0].SatLocked == 1; })) << Joined(box->Log());
    frmMain& window = app::MainForm();
    window.cmdAdvanced->trigger();
    ASSERT_TRUE(WaitFor([&] { return OwnValues[0].Tuner && OwnValues[0].Nit && c.reported(); }))
        << Joined(box->Log());

    // Another box, whose values are forgotten, takes the line: it refuses
    // the read, or never answers it.
    box->Control(c.fault);
    box->Control("serial 22222");
    testsupport::ChooseItem(window.cmdRefresh);
    ASSERT_TRUE(WaitFor([] { return SerialNumber == "22222"; }));
    const int first = static_cast<int>(box->Log().size());
    c.open(window);
    ASSERT_FALSE(c.window()->isVisible());
    ASSERT_TRUE(Msg().contains(c.values)) << Msg().toStdString();

    // The link runs on: the box is asked again and again, and from the click
    // on the panel only ever says why the window waits, and that it opens
    // once the box reports the values (never that it stays shut).
    const QRegularExpression command("^" + QString(c.word) + "( |$)");
    PanelSampler sampler([&] { return c.window()->isVisible(); });
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(first).filter(command).size() >= 3; },
                        testsupport::kDeadlineMs * 2))
        << Joined(box->LogFrom(first));
    ASSERT_TRUE(WaitFor([&] { return sampler.Samples().size() >= 100; }));
    sampler.Stop();
    EXPECT_FALSE(sampler.Opened());
    for (const QString& text : sampler.Shown()) {
        EXPECT_TRUE(text.contains(c.values)) << text.toStdString();
        EXPECT_FALSE(text.contains("try again")) << text.toStdString();
        EXPECT_TRUE(text.startsWith("The window opens once the box reports ") && text.endsWith(" ..."))
            << text.toStdString();
    }
    // It says the failure as it was, and that the read is asked again.
    const QStringList shown = sampler.Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& text) {
        return text.startsWith(c.failure);
    })) << Joined(shown);

    // The operator's next command ends it; the window no longer opens by
    // itself once the box reports the values.
    box->Control("faults off");
    testsupport::ChooseItem(window.cmdRefresh);
    EXPECT_FALSE(Msg().contains(c.values)) << Msg().toStdString();
    PanelSampler after([&] { return c.window()->isVisible(); });
    ASSERT_TRUE(WaitFor([&] { return c.reported() && after.Samples().size() >= 25; }))
        << Joined(box->LogFrom(first));
    after.Stop();
    EXPECT_FALSE(after.Opened());
    for (const QString& text : after.Shown()) EXPECT_FALSE(text.contains(c.values)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Reads, WaitingWindowReasonE2E,
    ::testing::Values(
        ReasonCase{
            "NitRefused",
            "fault nit-read-refuse 100000000",
            [](frmMain& w) { testsupport::ChooseItem(w.cmdNIT); },
            [] { return static_cast<QWidget*>(&app::NitForm()); },
            {StateReadNit, 0},
            "GETNIT",
            [] { return OwnValues[0].Nit; },
            "the NIT of output A",
            "The window opens once the box reports the NIT of output A (so far: refused, ERROR 99) ...",
            {}},
        ReasonCase{"TuningNotAnswered",
                   "fault tuner-read-no-reply 100000000",
                   [](frmMain& w) { QTest::mouseClick(w.cmdTuneIn[0], Qt::LeftButton); },
                   [] { return static_cast<QWidget*>(&app::SatForm()); },
                   {StateReadTuner, 0},
                   "GETTUNER",
                   [] { return OwnValues[0].Tuner; },
                   "the tuning of input A",
                   "The window opens once the box reports the tuning of input A (so far: no answer) ...",
                   {}},
        // A failed working-mode read asks for the version alone, not for
        // the read again.
        ReasonCase{"WorkingModeRefused",
                   "fault refuse-word GETMODE:99",
                   [](frmMain& w) { testsupport::ChooseItem(w.cmdWorkingMode); },
                   [] { return static_cast<QWidget*>(&app::WorkingModeForm()); },
                   {StateReadWorkingMode, 0},
                   "GETMODE",
                   [] { return WorkingModeRead; },
                   "the working mode",
                   "The window opens once the box reports the working mode (so far: refused, ERROR 99) ...",
                   {"--hard", "4.00", "--soft", "4.00", "--input2", "SAT"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The first box's value a window could show after a pull, the box on the
// path next (another, or the same plugged back unchanged), and what the
// window then shows: another box's own values once it has reported them, or
// the same box's once it has reported them again.
struct PullCase {
    const char* name;
    QStringList identity;  // of both boxes; the first has serial 11111
    QStringList another;   // what else the other box is (serial 22222)
    // Gives the first box a value of its own through its window; empty
    // when the box's own start value serves.
    std::function<void(frmMain&)> setValue;
    std::function<bool()> reported;  // the window's values are this box's
    std::function<void(frmMain&)> open;
    std::function<DialogFrame*()> window;
    std::function<bool(DialogFrame&)> showsFirstBox;
    std::function<QPushButton*(DialogFrame&)> accept;
    const char* write;  // what the accept press of the other box's window sends
    QString acceptText;
};

void PrintTo(const PullCase& c, std::ostream* out) { *out << c.name; }

frmNIT& Nit(DialogFrame& window) { return *qobject_cast<frmNIT*>(&window); }
frmSintoniaSATout& SatOut(DialogFrame& window) { return *qobject_cast<frmSintoniaSATout*>(&window); }

bool Visible(const PullCase& c) {
    const DialogFrame* window = c.window();
    return window && window->isVisible();
}

class WaitingWindowPullE2E : public testsupport::BoxProgramTest,
                             public ::testing::WithParamInterface<std::tuple<PullCase, bool>> {};

void SetNitTo1234And5678(frmMain& window) {
    ASSERT_TRUE(testsupport::TriggerOpening<frmNIT>(
        window.cmdNIT, app::NitForm(),
        [](frmNIT& dialog) {
            if (dialog.chkNetworkId->isChecked()) testsupport::ClickMark(dialog.chkNetworkId);
            if (dialog.chkTransportId->isChecked()) testsupport::ClickMark(dialog.chkTransportId);
            testsupport::TypeAndLeave(dialog.txtNetworkId, "1234");
            testsupport::TypeAndLeave(dialog.txtTransportId, "5678");
            QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
        },
        testsupport::kDeadlineMs));
    ASSERT_TRUE(WaitFor(
        [] { return OwnValues[0].Nit && NitData[0].NetworkId == 1234 && NitData[0].TransportId == 5678; }));
}

}  // namespace

TEST_P(WaitingWindowPullE2E, AfterAPullNoWindowShowsTheValuesOfTheBoxBefore) {
    const PullCase& c = std::get<0>(GetParam());
    const bool sameBox = std::get<1>(GetParam());
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgramOnBox(box, dir, c.identity + QStringList{"--serial", "11111"}));
    frmMain& window = app::MainForm();
    window.cmdAdvanced->trigger();
    ASSERT_TRUE(WaitFor(c.reported, testsupport::kDeadlineMs * 2)) << Joined(box->Log());
    if (c.setValue) {
        ASSERT_NO_FATAL_FAILURE(c.setValue(window));
    }

    // The adapter is pulled; on the same path comes a box that takes 700 ms
    // for each answer: another one, or the same plugged back.
    int first = 0;
    if (sameBox) {
        testsupport::Unplug(*box, dir.filePath("com1"));
        ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen(); }));
        box->Control("fault delay-ms 700");
        first = static_cast<int>(box->Log().size());
        ASSERT_TRUE(box->Replug());
    } else {
        first = static_cast<int>(
            PlugInAnotherBox(c.identity + c.another + QStringList{"--serial", "22222", "--delay-ms", "700"}));
    }
    // The window is asked for as soon as the box has been asked its version.
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(first).contains("VERSION"); }))
        << Joined(box->LogFrom(first));
    // A window that came up at once is put away, so that the test goes on.
    ASSERT_FALSE(testsupport::OpenDialogAndRun<DialogFrame>([&] { c.open(window); }, c.window,
                                                            [](DialogFrame& dialog) { dialog.Unload(); },
                                                            testsupport::kDeadlineMs))
        << "the window opened before the box answered its version";
    PanelSampler sampler([&] { return Visible(c); });

    if (sameBox) {
        // The same box: the window opens by itself once the box has reported
        // its value again, unchanged.
        bool showsKept = false;
        EXPECT_TRUE(testsupport::AwaitDialogAndRun<DialogFrame>(
            c.window,
            [&](DialogFrame& dialog) {
                showsKept = c.showsFirstBox(dialog);
                QTest::mouseClick(c.accept(dialog), Qt::LeftButton);
            },
            testsupport::kDeadlineMs * 2))
            << Joined(box->LogFrom(first));
        EXPECT_TRUE(showsKept);
        // Its accept press is taken as this box's: nothing is said of another box.
        EXPECT_EQ(Msg(), c.acceptText);
        return;
    }
    // Another box: the window does not open, and the status bar says why.
    const QString notOpened = DialogFrame::AnotherBoxBeforeValuesText();
    ASSERT_TRUE(WaitFor([&] { return Msg() == notOpened; })) << Joined(sampler.Shown());
    ASSERT_TRUE(WaitFor(c.reported, testsupport::kDeadlineMs * 2)) << Joined(box->LogFrom(first));
    ASSERT_TRUE(WaitFor([&] { return sampler.Samples().size() >= 25; }));
    sampler.Stop();
    EXPECT_FALSE(sampler.Opened());
    EXPECT_EQ(Msg(), notOpened);

    // Asked for again, the window opens on this box's own values, and its
    // accept press sends them, as this box's.
    bool showsFirst = true;
    const int before = static_cast<int>(box->Log().size());
    EXPECT_TRUE(testsupport::OpenDialogAndRun<DialogFrame>([&] { c.open(window); }, c.window,
                                                           [&](DialogFrame& dialog) {
                                                               showsFirst = c.showsFirstBox(dialog);
                                                               QTest::mouseClick(c.accept(dialog),
                                                                                 Qt::LeftButton);
                                                           },
                                                           testsupport::kDeadlineMs));
    EXPECT_FALSE(showsFirst);
    EXPECT_EQ(Msg(), c.acceptText);
    const QRegularExpression write(c.write);
    EXPECT_TRUE(WaitFor([&] { return box->LogFrom(before).filter(write).size() == 1; }))
        << Joined(box->LogFrom(before));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WaitingWindowPullE2E,
    ::testing::Combine(
        ::testing::Values(PullCase{"Nit",
                                   {},
                                   {},
                                   SetNitTo1234And5678,
                                   [] { return OwnValues[0].Nit; },
                                   [](frmMain& window) { testsupport::ChooseItem(window.cmdNIT); },
                                   [] { return static_cast<DialogFrame*>(&app::NitForm()); },
                                   [](DialogFrame& dialog) {
                                       return !Nit(dialog).chkNetworkId->isChecked() &&
                                              Nit(dialog).txtNetworkId->text() == "1234" &&
                                              Nit(dialog).txtTransportId->text() == "5678";
                                   },
                                   [](DialogFrame& dialog) { return Nit(dialog).cmdChange; },
                                   "^SETNIT 0, 0, 0, 0$",
                                   app::GetLanguageString("eng", 221) + " ..."},
                          PullCase{"TuneOutDvbs",
                                   {"--output", "DVB-S", "--ci", "FREE"},
                                   {"--output-frequency", "610000"},
                                   nullptr,
                                   [] { return OwnValues[0].Channel; },
                                   [](frmMain& window) { testsupport::PressButton(window.cmdTuneOut[0]); },
                                   [] { return static_cast<DialogFrame*>(app::SatOutFormIfCreated()); },
                                   [](DialogFrame& dialog) {
                                       return SatOut(dialog).txtFrequencyTV->Value() == 770;
                                   },
                                   [](DialogFrame& dialog) { return SatOut(dialog).cmdTuneTV; },
                                   "^CHANNEL 610000, ",
                                   app::GetLanguageString("eng", 211) + " ..."}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_SameBox" : "_AnotherBox");
    });

namespace {

// CI > Config waits while the box refuses to report the CAM settings; the
// operator does nothing meanwhile, or opens the NIT dialog (its values are
// read) and cancels it. Then the box reports the settings.
class WaitingWindowMeanwhileE2E : public testsupport::BoxProgramTest,
                                  public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(WaitingWindowMeanwhileE2E, TheWindowOpensByItselfUnlessAnotherCommandCameMeanwhile) {
    const bool nitMeanwhile = GetParam();
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
        box, dir, {"--hard", "4.00", "--soft", "4.00", "--ci", "CAM", "--serial", "11111"}));
    frmMain& window = app::MainForm();
    window.cmdAdvanced->trigger();
    ASSERT_TRUE(WaitFor([] { return CamSettingsRead && OwnValues[0].Nit; }, testsupport::kDeadlineMs * 2))
        << Joined(box->Log());

    // Another box, whose values are forgotten, refuses to report its CAM
    // settings; the operator asks for CI > Config once its NIT is read.
    box->Control("fault cam-mode-read-refuse 100000000");
    box->Control("serial 22222");
    testsupport::ChooseItem(window.cmdRefresh);
    ASSERT_TRUE(
        WaitFor([] { return SerialNumber == "22222" && OwnValues[0].Nit; }, testsupport::kDeadlineMs * 2))
        << Joined(box->Log());
    const int first = static_cast<int>(box->Log().size());
    frmCamConfig& cam = app::CamConfigForm();
    testsupport::ChooseItem(window.cmdCamConfig);
    ASSERT_FALSE(cam.isVisible());
    ASSERT_TRUE(Msg().contains("the CAM settings")) << Msg().toStdString();
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(first).count("GETCAMWORKINGMODE") >= 2; },
                        testsupport::kDeadlineMs * 2))
        << Joined(box->LogFrom(first));

    if (nitMeanwhile) {
        // Its values read, the NIT dialog opens at the first click.
        EXPECT_TRUE(testsupport::OpenDialogAndRun<frmNIT>(
            [&] { testsupport::ChooseItem(window.cmdNIT); }, &app::NitForm(),
            [](frmNIT& dialog) { QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton); },
            testsupport::kDeadlineMs));
        EXPECT_FALSE(Msg().contains("the CAM settings")) << Msg().toStdString();
    }
    box->Control("fault cam-mode-read-refuse 0");
    if (!nitMeanwhile) {
        // Nothing came between: CI > Config opens by itself on the settings.
        EXPECT_TRUE(testsupport::AwaitDialogAndRun<frmCamConfig>(
            std::function<frmCamConfig*()>([&] { return &cam; }),
            [](frmCamConfig& dialog) { QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton); },
            testsupport::kDeadlineMs * 2))
            << Joined(box->LogFrom(first));
        EXPECT_TRUE(CamSettingsRead);
        return;
    }
    // The NIT dialog was the operator's next command: CI > Config stays shut.
    PanelSampler sampler([&] { return cam.isVisible(); });
    ASSERT_TRUE(WaitFor([&] { return CamSettingsRead && sampler.Samples().size() >= 25; },
                        testsupport::kDeadlineMs * 2))
        << Joined(box->LogFrom(first));
    sampler.Stop();
    EXPECT_FALSE(sampler.Opened());
    for (const QString& text : sampler.Shown())
        EXPECT_FALSE(text.contains("the CAM settings")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, WaitingWindowMeanwhileE2E, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NitOpenedAndCancelled" : "Nothing"; });
