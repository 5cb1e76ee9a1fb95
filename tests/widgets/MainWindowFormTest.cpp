// The main window's load, activations, closing and design geometry: the
// state it starts in before any device has been found, what the first and
// later activations do, and the controls at their designed places.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "dialogs/frmChannel.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/LedBar.h"
#include "platform/TabSet.h"

// Builds the main window against a freshly reset model with no device attached, then compares the
// global request and redraw flags, the menus and the widgets with what each stage should leave.
// The model's globals are the shared state: a test sets them, calls Load to construct the window,
// and then activates, refreshes or closes it. Small helpers raise, clear and collect the flags, so
// that a flag found set can be traced to the step under test. Activation, focus and deferred
// deletion arrive through the event loop, so those tests wait on a condition before they check.
// The last test uses the program-wide window instead of the fixture's own.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Runs the event loop until the condition holds, with a generous deadline.
template <class Condition>
bool WaitFor(Condition condition) {
    // Events are processed while the condition is polled; the wait ends as soon as it holds and
    // gives false after 10000 ms. Callers must check the result, or a timeout passes unnoticed.
    return QTest::qWaitFor(condition, 10000);
}

// Dirties the request flags before a load, so that a flag the load forgets to withdraw shows up as
// True. It covers the same flags that EveryRequest collects; a new request belongs in both lists.
void RaiseEveryRequest() {
    using namespace model;
    CommandReset = CommandReadVersion = CommandReadChannel = CommandWriteChannel = True;
    CommandReadCamInfo = CommandReadCamSupport = CommandReadMode = CommandWriteMode = True;
    CommandReadCamMode = CommandWriteCamMode = CommandWriteWorkingMode = CommandReadWorkingMode = True;
    for (int s = 0; s < 2; ++s) {
        CommandReadTuner[s] = CommandWriteTuner[s] = CommandReadListChannel[s] = CommandReadListTuner[s] =
            True;
        CommandServiceAdd[s] = CommandServiceRemove[s] = CommandServiceReset[s] = CommandReadAll[s] = True;
        CommandReadNit[s] = CommandWriteNit[s] = True;
    }
}

// Every request flag of both sides, for "all clear" checks.
std::vector<model::Bool16> EveryRequest() {
    using namespace model;
    // The vector holds copies, 12 shared flags plus 10 for each side, 32 in all. It is a snapshot:
    // call the function again after a step to see what that step changed.
    std::vector<Bool16> flags = {CommandReset,        CommandReadVersion,      CommandReadChannel,
                                 CommandWriteChannel, CommandReadCamInfo,      CommandReadCamSupport,
                                 CommandReadMode,     CommandWriteMode,        CommandReadCamMode,
                                 CommandWriteCamMode, CommandWriteWorkingMode, CommandReadWorkingMode};
    for (int s = 0; s < 2; ++s)
        for (Bool16 f : {CommandReadTuner[s], CommandWriteTuner[s], CommandReadListChannel[s],
                         CommandReadListTuner[s], CommandServiceAdd[s], CommandServiceRemove[s],
                         CommandServiceReset[s], CommandReadAll[s], CommandReadNit[s], CommandWriteNit[s]})
            flags.push_back(f);
    return flags;
}

// Gives a test a clean slate just before the step it examines. The redraw marks are zeroed here
// one by one, because a load leaves them raised and they would otherwise pass for the work of the
// next step.
void ClearReadsAndRedraws() {
    model::ClearAllRequests();
    for (int s = 0; s < 2; ++s) model::RedrawInput[s] = model::RedrawOutput[s] = model::RedrawNit[s] = 0;
    model::RedrawModeMenu = 0;
}

// The reads and redraws that every RefreshLanguage raises for a side.
void ExpectSideRefreshed(int side, bool raised) {
    // Both sides run through the same checks, so the trace is what tells which side a failure
    // belongs to.
    SCOPED_TRACE("side " + std::to_string(side));
    // With raised false the flags must equal False, so the same helper also proves that a side was
    // left alone.
    const model::Bool16 want = raised ? model::True : model::False;
    EXPECT_EQ(model::CommandReadTuner[side], want);
    EXPECT_EQ(model::CommandReadListTuner[side], want);
    EXPECT_EQ(model::CommandReadListChannel[side], want);
    EXPECT_EQ(model::RedrawInput[side], want);
    EXPECT_EQ(model::RedrawOutput[side], want);
    EXPECT_EQ(model::RedrawNit[side], want);
}

// Holds the window under test, but does not build it in SetUp: tests need to change the model
// first, since the constructor acts on it.
class MainWindowFormTest : public ::testing::Test {
protected:
    // The model is global and outlives a test, so it is reset first and then the settings the
    // tests depend on are pinned. The order matters, as a later reset could overwrite them.
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        // This title turns up in the status bar text, "Disconnected from Transmodulator.", that
        // the activation test compares.
        model::DeviceTitle = "Transmodulator";
        model::ShowLanguageWizard = 0;
        model::ShowSplash = 0;
        model::AdvancedMode = 0;
        // The array counts from 0 while the ports count from 1: entry 2 stands for COM3. With all
        // entries False, only ports that a test switches on are offered.
        for (auto& available : model::PortAvailable) available = model::False;
        model::ComPort = 0;
    }
    void TearDown() override {
        window.reset();
        // The closing test's handler refers to a local counter that no longer exists once the test
        // body has returned, so the handler must not outlive the test.
        app::SetQuitHandler(nullptr);
        // A shutdown begun by one test would otherwise still count as started in the next.
        app::ResetShutdownState();
    }

    // Constructing the form is the whole load; no activation is run here. Model values that the
    // load should see or clear must be set before this call.
    void Load() { window = std::make_unique<frmMain>(); }

    // Null until Load is called; a test that uses it must load first.
    std::unique_ptr<frmMain> window;
};

// Starts from deliberately wrong values, so the expected start state can only come from the load
// itself. The leftovers differ between the sides, and both sides are checked for each cleared
// field.
TEST_F(MainWindowFormTest, LoadLeavesTheNoPortStartState) {
    RaiseEveryRequest();
    model::ServiceAddId[0] = "12";
    model::ServiceAddId[1] = "13";
    model::ServiceAddLcn[1] = 7;
    model::ServiceAddWithLcn[0] = model::True;
    model::ServiceAddDecrypt[0] = 1;
    model::Selezione = 9;
    Load();

    // The reads RefreshLanguage raised during the load are withdrawn; its redraws stay.
    for (model::Bool16 flag : EveryRequest()) EXPECT_EQ(flag, model::False);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(model::RedrawInput[s], model::True);
        EXPECT_EQ(model::RedrawOutput[s], model::True);
        EXPECT_EQ(model::RedrawNit[s], model::True);
        EXPECT_EQ(model::ServiceAddId[s], "");
        EXPECT_EQ(model::ServiceAddLcn[s], 0);
        EXPECT_EQ(model::ServiceAddWithLcn[s], model::False);
    }
    EXPECT_EQ(model::RedrawModeMenu, model::True);
    EXPECT_EQ(model::ServiceAddDecrypt[0], 1);  // the decrypt choice is kept
    EXPECT_EQ(model::Selezione, 0);
    EXPECT_EQ(model::LinkPhase, 1);
    // The same value is expected after a port fails to open, in the COM5 test below.
    EXPECT_EQ(model::SerialState, 99);

    // The load sets the intervals but starts nothing. The first activation starts TimerRefresh and
    // TimerCam, as the next test checks.
    EXPECT_FALSE(window->TimerSerial.isActive());
    EXPECT_FALSE(window->TimerReset.isActive());
    EXPECT_FALSE(window->TimerRefresh.isActive());
    EXPECT_FALSE(window->TimerCam.isActive());
    EXPECT_EQ(window->TimerSerial.interval(), 10);
    EXPECT_EQ(window->TimerReset.interval(), 1000);
    EXPECT_EQ(window->TimerRefresh.interval(), 200);
    EXPECT_EQ(window->TimerCam.interval(), 1000);

    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        // The buttons must carry their icons even while disabled. The button's text is added to
        // the message because the loop gives every failure the same place in the code.
        for (QPushButton* b : {window->cmdTuneIn[s], window->cmdTuneOut[s], window->cmdAddService[s],
                               window->cmdRemoveService[s], window->cmdRemoveAllService[s]}) {
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
            EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
        }
        // The list parser filters by these positions; the blanks are part of the items.
        const QStringList ca = {"All", "Free to Air", "Scrambled  "};
        const QStringList kind = {"All", "Video", "Radio", "Data "};
        // The counts are settled first, so an extra item is noticed and the loops below compare
        // only items that exist.
        ASSERT_EQ(window->cmbServiceCA[s]->count(), ca.size());
        ASSERT_EQ(window->cmbServiceType[s]->count(), kind.size());
        for (int i = 0; i < ca.size(); ++i) EXPECT_EQ(window->cmbServiceCA[s]->itemText(i), ca[i]);
        for (int i = 0; i < kind.size(); ++i) EXPECT_EQ(window->cmbServiceType[s]->itemText(i), kind[i]);
        EXPECT_EQ(window->cmbServiceCA[s]->currentIndex(), 0);
        EXPECT_EQ(window->cmbServiceType[s]->currentIndex(), 0);
        // These go through the panel arrays, while the two checks after the loop use the labels'
        // own member names.
        for (QLabel* value : window->InputPanel[s].lblTuner) EXPECT_EQ(value->text(), "-");
        for (QLabel* value : window->OutputPanel[s].lblModulator) EXPECT_EQ(value->text(), "-");
        EXPECT_EQ(window->TreeViewInput[s]->Count(), 0);
        EXPECT_EQ(window->TreeViewOutput[s]->Count(), 0);
    }
    EXPECT_EQ(window->lblInputBitrateInput_A->text(), "-");
    EXPECT_EQ(window->lblTransportIdOutput_B->text(), "-");

    // Menus that the device's type and versions offer later.
    EXPECT_FALSE(window->menuMode->menuAction()->isVisible());
    EXPECT_FALSE(window->menuMode->menuAction()->isEnabled());
    EXPECT_FALSE(window->cmdNIT->isVisible());
    EXPECT_FALSE(window->cmdNIT->isEnabled());
    EXPECT_FALSE(window->menuCI->menuAction()->isVisible());
    EXPECT_FALSE(window->menuCI->menuAction()->isEnabled());
    // Only the "None" entry exists so far; the 16 COM entries are added by the first activation,
    // which makes 17.
    EXPECT_EQ(window->menuSerial->actions().size(), 1);
    EXPECT_EQ(window->TableInput->Tab(), 0);
    EXPECT_EQ(window->TableOutput->Tab(), 0);
    EXPECT_FALSE(window->FirstActivationDone);
}

// Marks two ports as found, activates by calling the handler directly, and then activates a second
// time to separate the one-time work from the repeated work.
TEST_F(MainWindowFormTest, FirstActivationOffersTheProbedPortsAndShowsTheDisconnectedState) {
    model::PortAvailable[2] = model::True;  // COM3
    model::PortAvailable[6] = model::True;  // COM7
    Load();
    window->Form_Activate();

    // An entry is made for each of the 16 ports, found or not, and the missing ones are hidden.
    // That keeps an entry's position equal to its port number, with "None" at 0. The assertion
    // stops the test before the loop could index past the end.
    ASSERT_EQ(window->menuSerial->actions().size(), 17);
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(window->cmdCOM[n], nullptr);
        EXPECT_EQ(window->menuSerial->actions()[n], window->cmdCOM[n]);
        EXPECT_EQ(window->cmdCOM[n]->text(), QString("COM%1").arg(n));
        const bool offered = n == 3 || n == 7;
        EXPECT_EQ(window->cmdCOM[n]->isVisible(), offered);
        EXPECT_EQ(window->cmdCOM[n]->isEnabled(), offered);
        // A port that is offered is not thereby chosen: ComPort is still 0, so the mark belongs to
        // "None".
        EXPECT_FALSE(window->cmdCOM[n]->isChecked());
    }
    EXPECT_TRUE(window->cmdCOM[0]->isChecked());
    EXPECT_EQ(window->StatusBar->PanelText("Serial"), "NONE");
    EXPECT_EQ(window->StatusBar->PanelText("Msg"), "Disconnected from Transmodulator.");
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    EXPECT_FALSE(window->cmdSave->isEnabled());
    EXPECT_FALSE(window->cmdTuneIn[0]->isEnabled());
    EXPECT_TRUE(window->FirstActivationDone);
    EXPECT_TRUE(window->TimerRefresh.isActive());
    EXPECT_TRUE(window->TimerCam.isActive());
    // With the input types at their start values both sides are asked for. Side B drops out only
    // in the one-input test below.
    ExpectSideRefreshed(0, true);
    ExpectSideRefreshed(1, true);

    // A later activation builds nothing more and asks for the reads again.
    ClearReadsAndRedraws();
    // Building the port entries again would give 33 actions instead of 17.
    window->Form_Activate();
    EXPECT_EQ(window->menuSerial->actions().size(), 17);
    ExpectSideRefreshed(0, true);
    ExpectSideRefreshed(1, true);
    EXPECT_EQ(model::RedrawModeMenu, model::True);
}

// Entry 4 is COM5, so the port is offered and selected, yet opening it is expected to fail. Being
// offered and being open are separate states.
TEST_F(MainWindowFormTest, FirstActivationOnAPortTheWindowCannotOpenReportsIt) {
    model::PortAvailable[4] = model::True;
    model::ComPort = 5;
    Load();
    window->Form_Activate();
    EXPECT_TRUE(window->cmdCOM[5]->isChecked());
    EXPECT_FALSE(window->cmdCOM[0]->isChecked());
    // The failed opening does not fall back to "None": the setting, the check mark and the status
    // panel keep COM5, and only the message and the disabled file commands tell of the error.
    EXPECT_EQ(model::ComPort, 5);
    EXPECT_EQ(model::SerialState, 99);
    EXPECT_EQ(window->StatusBar->PanelText("Serial"), "COM5");
    EXPECT_EQ(window->StatusBar->PanelText("Msg"), "ERROR on COM5.");
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    EXPECT_FALSE(window->cmdSave->isEnabled());
}

// One window goes through all four rows, so the first row runs the first activation and the others
// run later ones. The marks must follow the settings in both cases.
TEST_F(MainWindowFormTest, ActivationSetsCheckMarksFromTheSettings) {
    struct Case {
        std::int16_t wizard, splash, advanced;
        const char* language;
        bool expectWizard, expectSplash, expectAdvanced;
        int languageChecked;  // -1: the marks stay as they were
    };
    const Case cases[] = {
        {1, 0, 0, "eng", true, false, false, 0},
        {0, 1, 1, "ita", false, true, true, 1},
        {2, -1, 0, "fra", true, true, false, 2},  // any value but 0 is checked
        {0, 0, 0, "deu", false, false, false, -1},
    };
    Load();
    window->cmdLanguage[1]->setChecked(true);  // where "deu" must leave them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        model::ShowLanguageWizard = c.wizard;
        model::ShowSplash = c.splash;
        model::AdvancedMode = c.advanced;
        model::LanguageCode = c.language;
        // Taken anew for each row, because marks carry over from one row to the next. When "deu"
        // runs, "fra" has left the mark on index 2, and that is what must remain.
        const bool before[3] = {window->cmdLanguage[0]->isChecked(), window->cmdLanguage[1]->isChecked(),
                                window->cmdLanguage[2]->isChecked()};
        window->Form_Activate();
        EXPECT_EQ(window->cmdLanguageSelect->isChecked(), c.expectWizard);
        EXPECT_EQ(window->cmdSplash->isChecked(), c.expectSplash);
        EXPECT_EQ(window->cmdAdvanced->isChecked(), c.expectAdvanced);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(window->cmdLanguage[i]->isChecked(),
                      c.languageChecked < 0 ? before[i] : i == c.languageChecked)
                << i;
    }
}

TEST_F(MainWindowFormTest, OneInputDeviceAsksOnlyForSideA) {
    Load();
    // The input types are set after the load and the flags cleared after that, since the load
    // leaves both sides' redraws raised. RefreshLanguage is then called directly, so only its own
    // effect is seen.
    model::InputType[0] = "SAT";
    model::InputType[1] = "NONE";
    ClearReadsAndRedraws();
    window->RefreshLanguage();
    ExpectSideRefreshed(0, true);
    ExpectSideRefreshed(1, false);
    EXPECT_EQ(model::RedrawModeMenu, model::True);
}

// Closing one of the program's dialogs activates the main window again,
// which asks for the tuner and list reads once more.
TEST_F(MainWindowFormTest, ClosingADialogReactivatesTheWindow) {
    Load();
    window->show();
    window->activateWindow();
    // The first activation must be over before the flags are cleared. If it came later, its reads
    // would be taken for those of the reactivation.
    ASSERT_TRUE(WaitFor([&] { return window->FirstActivationDone; }));
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window.get(); }));

    ClearReadsAndRedraws();
    // One of the program's dialogs.
    frmChannel dialog(window.get());
    bool dialogShown = false;
    // exec() blocks until the dialog closes, so the checks run from a timer inside its event loop.
    // Waiting there is possible because the wait processes events itself.
    QTimer::singleShot(0, &dialog, [&] {
        // The dialog is always closed, so exec() cannot hang the test.
        dialogShown = WaitFor([&] { return QApplication::activeWindow() == &dialog; });
        // Nothing the dialog does activates the main window while it is open.
        ExpectSideRefreshed(0, false);
        dialog.accept();
    });
    dialog.exec();
    // Asserted out here and not in the callback: a failed assertion there would return before
    // accept() and leave exec() running.
    ASSERT_TRUE(dialogShown);
    // What the desktop does when a modal dialog closes: its owner becomes the
    // active window again (a headless screen has no window manager to do it).
    window->activateWindow();
    // One flag is enough to wait for, as the activation raises the others in the same handler;
    // after that they can be checked at once.
    ASSERT_TRUE(WaitFor([&] { return model::IsRaised(model::CommandReadTuner[0]); }));
    ExpectSideRefreshed(0, true);
    ExpectSideRefreshed(1, true);
    window->hide();
}

TEST_F(MainWindowFormTest, ControlsSitAtTheirDesignedPlaces) {
    Load();
    frmMain& w = *window;
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // not resizable
    // The design is measured in twips, 15 to a pixel here, so the width is 848 pixels.
    EXPECT_EQ(w.width(), 12720 / 15);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);

    struct Place {
        const char* name;
        QWidget* widget;
        QRect twips;
    };
    // Each rectangle is x, y, width and height in twips, relative to the control's parent.
    // TableInput's {105, 105, 6210, 10410} becomes 7, 7, 414, 694 pixels. All the values divide by
    // 15 without remainder, so the integer division loses nothing.
    const Place places[] = {
        {"TableInput", w.TableInput, {105, 105, 6210, 10410}},
        {"TableOutput", w.TableOutput, {6405, 105, 6210, 10410}},
        {"lblTuner1_A", w.lblTuner1_A, {1785, 525, 2850, 255}},
        {"lblTuner5_B", w.lblTuner5_B, {4830, 840, 1320, 255}},
        {"lblNetworkIdInput_A", w.lblNetworkIdInput_A, {1785, 2100, 2955, 255}},
        {"ledLevel_A", w.ledLevel_A, {1785, 2415, 4110, 225}},
        {"ledDownload_B", w.ledDownload_B, {1785, 3045, 2850, 225}},
        {"cmdTuneIn(0)", w.cmdTuneIn[0], {105, 3360, 1140, 855}},
        {"cmdAddService(1)", w.cmdAddService[1], {1335, 3360, 1140, 855}},
        {"frmServiceFilter_A", w.frmServiceFilter_A, {2730, 3360, 3165, 750}},
        {"cmbServiceType(0)", w.cmbServiceType[0], {1680, 315, 1380, 330}},
        {"TreeViewInput(0)", w.TreeViewInput[0], {105, 4305, 5925, 5955}},
        {"lblModulator1_A", w.lblModulator1_A, {1785, 525, 2850, 255}},
        {"lblModulator2_B", w.lblModulator2_B, {1785, 840, 1905, 255}},
        {"lblInputBitrateRemux_A", w.lblInputBitrateRemux_A, {1785, 2100, 2955, 255}},
        {"cmdRemoveAllService(0)", w.cmdRemoveAllService[0], {2565, 3360, 1140, 855}},
        {"frmOverflow_B", w.frmOverflow_B, {3780, 3255, 2115, 960}},
        {"TreeViewOutput(1)", w.TreeViewOutput[1], {105, 4305, 5925, 5955}},
        {"cmdFocus", w.cmdFocus, {5355, 315, 750, 435}},
    };
    for (const Place& p : places) {
        const QRect px(p.twips.x() / 15, p.twips.y() / 15, p.twips.width() / 15, p.twips.height() / 15);
        EXPECT_EQ(p.widget->geometry(), px) << p.name;
    }
    // The twins of side B lie on tab 1 at the same places as side A's on tab 0.
    EXPECT_EQ(w.lblTuner1_A->parentWidget(), w.TableInput->Page(0));
    // Geometry is relative to the parent, so equal places alone could not tell the two tabs apart;
    // the parent page has to be checked as well.
    EXPECT_EQ(w.lblTuner1_B->parentWidget(), w.TableInput->Page(1));
    EXPECT_EQ(w.TreeViewOutput[1]->parentWidget(), w.TableOutput->Page(1));
    EXPECT_EQ(w.lblTuner3_B_Index->geometry(), w.lblTuner3_A_Index->geometry());
    // The mask leaves out the vertical alignment, which is not being tested.
    EXPECT_EQ(w.lblLevel_B->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_TRUE(w.lblTuner1_A->font().bold());
    EXPECT_FALSE(w.lblTuner1_A_Index->font().bold());
}

TEST_F(MainWindowFormTest, StatusBarHasItsFourKeyedPanels) {
    Load();
    platform::KeyedStatusBar* bar = window->StatusBar;
    ASSERT_EQ(bar->PanelCount(), 4);
    const char* const keys[4] = {"Caption", "Msg", "Serial", "Status"};
    // Panels are numbered from 1, hence i + 1; they can also be fetched by key, as below.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bar->Panel(i + 1)->Key(), keys[i]);
    EXPECT_EQ(bar->PanelText("Caption"), "Command:");
    window->show();
    // The panels get their real widths only when the shown window is laid out, so measuring has to
    // wait for that.
    ASSERT_TRUE(WaitFor([&] { return bar->Panel("Status")->width() > 0; }));
    EXPECT_EQ(bar->Panel("Caption")->width(), 1050 / 15);
    EXPECT_EQ(bar->Panel("Serial")->width(), 750 / 15);
    EXPECT_EQ(bar->Panel("Status")->width(), 300 / 15);
    // The other three panels have fixed widths of 70, 50 and 20 pixels. This one has only a lower
    // bound, 600.
    EXPECT_GE(bar->Panel("Msg")->width(), 9000 / 15);
    EXPECT_EQ(bar->height(), 330 / 15);
    window->hide();
}

TEST_F(MainWindowFormTest, IconListHoldsTheTwentyTwoPictures) {
    Load();
    ASSERT_EQ(window->IconList.Count(), 22);
    // Pictures count from 1, so the last one is 22, not 21.
    for (int i = 1; i <= 22; ++i) EXPECT_FALSE(window->IconList.Picture(i).isNull()) << i;
    EXPECT_EQ(window->IconList.IndexOfKey("Satellite"), 8);
    EXPECT_EQ(window->IconList.IndexOfKey("Televisione"), 9);
    EXPECT_EQ(window->IconList.IndexOfKey("invia"), 17);
    EXPECT_EQ(window->IconList.IndexOfKey("cancella"), 18);
}

TEST_F(MainWindowFormTest, FocusButtonTakesTheFocusAndDoesNothing) {
    Load();
    window->show();
    window->activateWindow();
    // Showing the window raises reads of its own. They must have come and been cleared before the
    // button is tried, or the final check would blame the button for them.
    ASSERT_TRUE(WaitFor([&] { return window->FirstActivationDone; }));
    ClearReadsAndRedraws();
    window->cmdFocus->setFocus();
    ASSERT_TRUE(WaitFor([&] { return window->cmdFocus->hasFocus(); }));
    window->cmdFocus->click();
    // Space presses a focused button in Qt, so this covers the keyboard as well as the click, and
    // it depends on the focus awaited above.
    QTest::keyClick(window->cmdFocus, Qt::Key_Space);
    for (model::Bool16 flag : EveryRequest()) EXPECT_EQ(flag, model::False);
    EXPECT_EQ(model::RedrawInput[0], model::False);
    window->hide();
}

// Closing the main window is never refused and always ends the program
// through the shutdown, which writes the settings first.
TEST_F(MainWindowFormTest, ClosingTheWindowShutsTheProgramDown) {
    // The shutdown writes the settings file, so its path is pointed into a folder that is removed
    // when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    model::ConfigIniPath = folder.path() + "/config.ini";
    int quits = 0;
    app::ResetShutdownState();
    // Counts the quit requests in place of ending the test program; exactly one is expected for
    // one close.
    app::SetQuitHandler([&] { ++quits; });
    Load();
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(app::ShutdownStarted());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(QFile::exists(model::ConfigIniPath));
}

// Works on the window that app::MainForm creates and keeps, so the fixture's own pointer stays
// null and Load is not called.
TEST_F(MainWindowFormTest, MainFormIsMadeOnceAndUnloadedByTheShutdown) {
    frmMain& first = app::MainForm();
    EXPECT_EQ(&app::MainForm(), &first);
    EXPECT_EQ(model::SerialState, 99);  // made means loaded
    // The pointer turns null when the window is destroyed, so it can still be asked afterwards,
    // when the plain reference would no longer be valid.
    QPointer<frmMain> unloaded(&first);
    first.show();
    app::UnloadForms();
    ASSERT_FALSE(unloaded.isNull());  // deleted only once the running handler is over
    EXPECT_FALSE(unloaded->isVisible());
    // The deferred deletion needs the event loop, which this wait runs.
    EXPECT_TRUE(WaitFor([&] { return unloaded.isNull(); }));
}

}  // namespace
