/*
 * Drives a modal dialog frame and its numeric text boxes through Qt windows with synthetic clicks,
 * keys and close events, then checks outcome, committed text and focus. A small probe dialog
 * copies a stored text into its box on activation and back on deactivation, so the tests can see
 * in which order the frame calls its hooks. Modal tests act from a callback that runs inside the
 * dialog's own event loop, because the code after the opening continues once the dialog has gone.
 * The box tests need an active window with a focused box first, since filtering and clamping hang
 * on key and focus events. Language and decimal separator are shared globals, which the fixtures
 * set anew before each of their tests.
 */
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <vector>

#include "app/ValueTexts.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/NumericBox.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "widgets/WidgetTestSupport.h"

using widgettest::WaitFor;

// Shared with the other dialog tests of this binary (declared there).
namespace dialogtest {

// Shows the dialog modally and runs whileShown once it is up. A dialog that is
// still up after the deadline is unloaded, so that a failing test still ends.
void RunModal(DialogFrame& dialog, const std::function<void()>& whileShown, QWidget* owner = nullptr) {
    bool ran = false;
    // The zero timer fires from the event loop that ShowModal runs, so whileShown meets a dialog
    // that is already up. The lambda refers to locals of RunModal, so ShowModal must not return
    // before the dialog is done. With the dialog as context, the call is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, &dialog, [&] {
        whileShown();
        ran = true;
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    // Unload ends the modal loop from within, so a callback that never presses a button gives a
    // failed test instead of a hanging one.
    QObject::connect(&deadline, &QTimer::timeout, &dialog, [&dialog] { dialog.Unload(); });
    deadline.start(widgettest::kDeadlineMs * 2);
    dialog.ShowModal(owner);
    EXPECT_TRUE(ran);
    // A single-shot timer turns inactive once it has fired, so one that is still active proves
    // that whileShown closed the dialog in time.
    EXPECT_TRUE(deadline.isActive()) << "the dialog had to be unloaded";
}

// What the window system sends when the operator closes the window from its
// title bar or with Alt+F4.
bool OperatorClose(QWidget& window) {
    QCloseEvent event;
    // A synthetic event counts as sent by the program. The spontaneous mark makes it look like one
    // from the window system, which is how a close by the operator differs from one by code.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // notify() keeps the mark that sendEvent() would clear.
    QApplication::instance()->notify(&window, &event);
    // A close event starts out accepted, so false means that the window refused it.
    return event.isAccepted();
}

}  // namespace dialogtest

namespace {

using dialogtest::OperatorClose;
using dialogtest::RunModal;

// A dialog of the frame with one edit box that it commits on Deactivate, as
// the tuning dialogs do, and a record of what the frame asked of it.
class ProbeDialog : public DialogFrame {
public:
    ProbeDialog() {
        // A layout installed on the dialog gives the widgets added to it the dialog as parent, so
        // the raw pointers below are owned by the dialog and need no delete.
        auto* layout = new QVBoxLayout(this);
        box = new NumericBox(NumericBox::Kind::Digits, 10);
        okButton = new QPushButton;
        cancelButton = new QPushButton;
        layout->addWidget(box);
        layout->addWidget(okButton);
        layout->addWidget(cancelButton);
        connect(okButton, &QPushButton::clicked, this, [this] { Accept(); });
        connect(cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
        // Comes last because it writes to both buttons, which must exist by then.
        LoadCaptions();
    }

    // Reads the texts for the current language at each call. The constructor and Activate both
    // call it, so a language change shows at the next opening and not while the dialog is hidden.
    void LoadCaptions() {
        setWindowTitle(Text(4));
        okButton->setText(Text(93));
        cancelButton->setText(Text(4));
    }

    NumericBox* box;
    QPushButton* okButton;
    QPushButton* cancelButton;
    int activations = 0;
    // One entry per Deactivate, holding PressCancel as it stood at that moment. Reading
    // PressCancel after the dialog has closed could not show whether it was set before or after
    // the commit.
    std::vector<model::Bool16> outcomeAtDeactivate;
    QString committed;  // the device model's stand-in
    // The unload modes in the order in which the frame asked about them.
    std::vector<UnloadMode> asked;

protected:
    void Activate() override {
        ++activations;
        // Overwrites what an earlier, cancelled opening left in the box, so each opening starts
        // from the committed text.
        box->setText(committed);
        LoadCaptions();
    }
    void Deactivate() override {
        // The outcome is recorded before it is used, so a test can tell a wrong order from a wrong
        // commit. After Cancel the value is -1, the comparison fails and the typed text is left
        // behind.
        outcomeAtDeactivate.push_back(PressCancel);
        if (PressCancel == model::False) committed = box->text();
    }
    bool QueryUnload(UnloadMode mode) override {
        asked.push_back(mode);
        // The probe only listens. The frame's own answer is passed on, so the tests see its real
        // decision.
        return DialogFrame::QueryUnload(mode);
    }
};

// Resets the global model before each test, so that a language or separator set by one test does
// not leak into the next. The reset runs first, so the two values assigned after it hold whatever
// it does to them.
class DialogFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
    }
};

TEST_F(DialogFrameTest, ACreatedDialogIsHiddenWithNoOutcomeAndNoFrameButtons) {
    ProbeDialog dialog;
    EXPECT_FALSE(dialog.isVisible());
    // A fresh dialog has the same 0 that Accept leaves, so a test that looks for a cancel has to
    // see -1.
    EXPECT_EQ(dialog.PressCancel, 0);
    EXPECT_EQ(dialog.activations, 0);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
}

struct HandOffCase {
    const char* name;
    bool accept;
    // The value expected both during Deactivate and after closing: 0 for the accept button and -1,
    // not 1, for the cancel button.
    model::Bool16 pressCancel;
    const char* committedAfter;
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside the
// struct. Without it a failure would print the row as raw bytes.
void PrintTo(const HandOffCase& row, std::ostream* out) { *out << row.name; }

class DialogFrameHandOff : public DialogFrameTest, public ::testing::WithParamInterface<HandOffCase> {};

// The button has to set PressCancel before the dialog hides, because the hiding runs Deactivate,
// which decides by it. With 100 stored and 250 typed, Cancel must show Deactivate a -1 and leave
// 100. Were the outcome set after the hiding, Deactivate would still see the 0 of a new dialog and
// commit 250.
TEST_P(DialogFrameHandOff, TheButtonSetsTheOutcomeBeforeTheHidingCommits) {
    ProbeDialog dialog;
    dialog.committed = "100";
    RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.box->text(), "100");
        dialog.box->setText("250");
        QTest::mouseClick(GetParam().accept ? dialog.okButton : dialog.cancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.PressCancel, GetParam().pressCancel);
    ASSERT_EQ(dialog.outcomeAtDeactivate.size(), 1u);
    EXPECT_EQ(dialog.outcomeAtDeactivate[0], GetParam().pressCancel);
    EXPECT_EQ(dialog.committed, GetParam().committedAfter);
    EXPECT_EQ(dialog.activations, 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DialogFrameHandOff,
                         ::testing::Values(HandOffCase{"Accept", true, 0, "250"},
                                           HandOffCase{"Cancel", false, -1, "100"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reuses one dialog, so a stale box text or a stale PressCancel from the opening before would
// show. Stored 1: typing 2 and cancelling keeps 1, typing 3 and accepting stores 3, 4 and 5 are
// cancelled and keep 3, and 6 is stored.
TEST_F(DialogFrameTest, EachOpeningStartsFromTheModelAndOnlyAcceptCommits) {
    ProbeDialog dialog;
    dialog.committed = "1";
    // value typed, button pressed, value the next opening shows
    const struct {
        const char* typed;
        bool accept;
        const char* shownNext;
    } openings[] = {
        {"2", false, "1"}, {"3", true, "3"}, {"4", false, "3"}, {"5", false, "3"}, {"6", true, "6"}};
    for (const auto& opening : openings) {
        RunModal(dialog, [&] {
            dialog.box->setText(opening.typed);
            QTest::mouseClick(opening.accept ? dialog.okButton : dialog.cancelButton, Qt::LeftButton);
        });
        EXPECT_EQ(dialog.PressCancel, opening.accept ? 0 : -1) << opening.typed;
        // A second opening that only looks. It ends with Cancel, so it stores nothing and also
        // leaves -1, which the next Accept has to turn back into 0.
        RunModal(dialog, [&] {
            EXPECT_EQ(dialog.box->text(), opening.shownNext) << opening.typed;
            QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        });
    }
    // Five rows with two openings each.
    EXPECT_EQ(dialog.activations, 10);
    EXPECT_EQ(dialog.outcomeAtDeactivate.size(), 10u);
}

TEST_F(DialogFrameTest, TheOperatorCannotCloseTheDialogButTheProgramCan) {
    ProbeDialog dialog;
    RunModal(dialog, [&] {
        EXPECT_FALSE(OperatorClose(dialog));
        EXPECT_TRUE(dialog.isVisible());
        // Neither Escape nor Enter leaves it.
        dialog.setFocus();
        // The keys go to the dialog itself and not to a button, since a focused button would be
        // pressed by Enter.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(dialog.isVisible());
        // Deactivate adds an entry whenever it runs, so an empty list also rules out a dialog that
        // was hidden and shown again.
        EXPECT_TRUE(dialog.outcomeAtDeactivate.empty());
        // The shutdown's unload of a shown dialog goes through.
        EXPECT_TRUE(dialog.Unload());
    });
    EXPECT_FALSE(dialog.isVisible());
    // One question came from the operator's close and one from Unload. The Escape and Enter keys
    // asked nothing.
    ASSERT_EQ(dialog.asked.size(), 2u);
    EXPECT_EQ(dialog.asked[0], DialogFrame::FormControlMenu);
    EXPECT_EQ(dialog.asked[1], DialogFrame::FormCode);
    // The outcome stays what the last button left.
    EXPECT_EQ(dialog.PressCancel, 0);

    // And so does the unload of a hidden one.
    EXPECT_TRUE(dialog.Unload());
    EXPECT_EQ(dialog.asked.back(), DialogFrame::FormCode);
}

TEST_F(DialogFrameTest, EnterPressesOnlyTheButtonThatHasTheFocus) {
    ProbeDialog dialog;
    RunModal(dialog, [&] {
        dialog.box->setFocus();
        QTest::keyClick(dialog.box, Qt::Key_Return);  // the box hands the focus on
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        dialog.cancelButton->setFocus();
        QTest::keyClick(dialog.cancelButton, Qt::Key_Return);
    });
    // A new dialog holds 0, so the -1 proves that the key really pressed the cancel button and
    // that the deadline did not end the dialog.
    EXPECT_EQ(dialog.PressCancel, -1);
}

// Each row must differ from the one before it, since the test first checks that the hidden dialog
// still has the old caption. It starts in English, so the list goes through Italian and French and
// returns to English last.
TEST_F(DialogFrameTest, ANewLanguageShowsAtTheNextOpening) {
    ProbeDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Cancel");
    const struct {
        const char* code;
        const char* cancel;
        const char* change;
    } languages[] = {
        {"ita", "Annulla", "Modifica"}, {"fra", "Annuler", "Modifier"}, {"eng", "Cancel", "Change"}};
    for (const auto& language : languages) {
        model::LanguageCode = language.code;
        // Hidden, the dialog keeps the captions of its last opening.
        EXPECT_NE(dialog.cancelButton->text(), language.cancel);
        RunModal(dialog, [&] {
            EXPECT_EQ(dialog.windowTitle(), language.cancel);
            EXPECT_EQ(dialog.cancelButton->text(), language.cancel);
            EXPECT_EQ(dialog.okButton->text(), language.change);
            QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        });
    }
}

TEST_F(DialogFrameTest, TheDialogOpensCentredOnItsOwnerAtAFixedSize) {
    QWidget owner;
    owner.setGeometry(100, 120, 900, 700);
    ASSERT_TRUE(widgettest::Show(owner));
    ProbeDialog dialog;
    RunModal(
        dialog,
        [&] {
            const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
            // Centres are whole pixels, so an odd difference in size can shift each axis by one.
            // The limit of 2 on the sum of both axes allows for that.
            EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
            // Equal minimum and maximum sizes are how Qt expresses a window that cannot be
            // resized.
            EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
            QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        },
        &owner);
}

// --- numeric text boxes ---------------------------------------------------

// Two boxes in a shown window, so that the focus can move between them.
class NumericBoxTest : public DialogFrameTest {
protected:
    void SetUp() override {
        // The override hides the base version, so the model reset has to be called by hand.
        DialogFrameTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        box = new NumericBox(NumericBox::Kind::Digits, 10);
        next = new NumericBox(NumericBox::Kind::Digits, 10);
        layout->addWidget(box);
        layout->addWidget(next);
        ASSERT_TRUE(widgettest::Show(window));
        window.activateWindow();
        // Qt gives keyboard focus only within the active window, so activation must be complete
        // before the box can get it. A failed ASSERT in SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, widgettest::kDeadlineMs));
        box->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(WaitFor([this] { return box->hasFocus(); }));
    }
    QWidget window;
    NumericBox* box = nullptr;
    NumericBox* next = nullptr;
};

// One keystroke: a character typed, or a key with its modifiers.
struct Stroke {
    // Both constructors convert implicitly, so one braced list can mix texts and keys.
    Stroke(const char* typed) : text(typed) {}  // NOLINT: rows read as plain text
    Stroke(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) : key(k), modifiers(m) {}
    // Null marks a key stroke, for which key and modifiers count. Otherwise the text may hold
    // several characters, which are typed one after the other.
    const char* text = nullptr;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
};

struct FilterCase {
    const char* name;
    NumericBox::Kind kind;
    const char* separator;
    const char* start;
    bool startSelected;  // the whole starting text selected, as after the focus arrives
    std::vector<Stroke> strokes;
    const char* expected;
};

void PrintTo(const FilterCase& row, std::ostream* out) { *out << row.name; }

// GoogleTest builds a new fixture for each row, so each starts with its own window and empty
// boxes.
class NumericBoxFilter : public NumericBoxTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(NumericBoxFilter, KeepsOnlyWhatTheBoxAccepts) {
    const FilterCase& row = GetParam();
    model::DecimalSeparator = row.separator;
    // Gives a paste something to insert. If Ctrl+V got through, 98 would turn up in the text.
    QApplication::clipboard()->setText("98");
    box->SetKind(row.kind);
    // Setting a text puts the cursor at its end, which the rows count on: from 123, two steps left
    // and Delete remove the 2 and leave 13.
    box->setText(row.start);
    if (row.startSelected) box->selectAll();
    for (const Stroke& stroke : row.strokes) {
        if (stroke.text)
            QTest::keyClicks(box, stroke.text);
        else
            QTest::keyClick(box, stroke.key, stroke.modifiers);
    }
    EXPECT_EQ(box->text(), row.expected);
    EXPECT_TRUE(box->hasFocus());
}

using Kind = NumericBox::Kind;

// Dropped keys must have no effect at all: if Ctrl+A selected the 12, the following 3 would
// replace it instead of giving 123. With a comma as separator, 1a-B.2,+ e3 becomes 1,23: the full
// stop turns into the comma and the later comma is dropped as a second mark. A mark inside the
// selection counts as present, so a comma typed over a selected 474,000 changes nothing, while a
// full stop over a selected 474 leaves just a comma.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumericBoxFilter,
    ::testing::Values(
        FilterCase{"DigitsPass", Kind::Digits, ".", "", false, {"0123456789"}, "0123456789"},
        // A whole-number box keeps one mark, so that a fraction is not joined
        // to the whole part; leaving the box drops the fraction.
        FilterCase{
            "LettersAndSignsAreDroppedOneMarkStays", Kind::Digits, ",", "", false, {"1a-B.2,+ e3"}, "1,23"},
        FilterCase{"AWholeNumberBoxShowsTheLocaleMark", Kind::Digits, ".", "", false, {"11722,5"}, "11722.5"},
        FilterCase{"BackspaceDeletes", Kind::Digits, ".", "123", false, {Qt::Key_Backspace}, "12"},
        FilterCase{"DeleteAndArrowsStillEdit",
                   Kind::Digits,
                   ".",
                   "123",
                   false,
                   {Qt::Key_Left, Qt::Key_Left, Qt::Key_Delete},
                   "13"},
        FilterCase{"ControlCharactersAreDropped",
                   Kind::Digits,
                   ".",
                   "12",
                   false,
                   {Stroke(Qt::Key_V, Qt::ControlModifier), Stroke(Qt::Key_Backspace, Qt::ControlModifier),
                    Stroke(Qt::Key_A, Qt::ControlModifier), "3"},
                   "123"},
        FilterCase{"ControlWithADigitTypesNothing",
                   Kind::Digits,
                   ".",
                   "1",
                   false,
                   {Stroke(Qt::Key_5, Qt::ControlModifier), "2"},
                   "12"},
        FilterCase{"TypingReplacesTheSelectedText", Kind::Digits, ".", "4711", true, {"8"}, "8"},
        FilterCase{"TheMaximumLengthHolds", Kind::Digits, ".", "", false, {"123456789012"}, "1234567890"},
        FilterCase{"AFullStopBecomesTheLocaleComma", Kind::Decimal, ",", "", false, {"474."}, "474,"},
        FilterCase{"ASecondSeparatorIsDropped", Kind::Decimal, ",", "", false, {"474.,.5"}, "474,5"},
        FilterCase{"TheLocaleSeparatorPassesOnce", Kind::Decimal, ",", "", false, {"4,7,4"}, "4,74"},
        FilterCase{"AFullStopLocale", Kind::Decimal, ".", "", false, {"47.4,.1"}, "47.41"},
        FilterCase{"ASelectedSeparatorStillCounts", Kind::Decimal, ",", "474,000", true, {","}, "474,000"},
        FilterCase{"AFullStopOverASelectedSeparatorIsDropped",
                   Kind::Decimal,
                   ",",
                   "474,000",
                   true,
                   {"."},
                   "474,000"},
        FilterCase{"ASeparatorOverSelectedDigitsReplacesThem", Kind::Decimal, ",", "474", true, {"."}, ","},
        FilterCase{"DecimalBoxesDropLettersToo", Kind::Decimal, ".", "", false, {"1x-2 e"}, "12"},
        // Both marks are the decimal mark in every locale.
        FilterCase{"ACommaBecomesTheLocaleFullStop", Kind::Decimal, ".", "", false, {"474,5"}, "474.5"},
        FilterCase{
            "ACommaOverASelectedFullStopIsDropped", Kind::Decimal, ".", "474.000", true, {","}, "474.000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumericBoxTest, EnterMovesToTheNextControlAndTypesNothing) {
    box->setText("12");
    box->setCursorPosition(2);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(box->text(), "12");
    // With only two boxes in the window the focus chain wraps round, so Enter in the second leads
    // back to the first.
    QTest::keyClick(next, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(WaitFor([this] { return box->hasFocus(); }));
    EXPECT_EQ(next->text(), "");
}

TEST_F(NumericBoxTest, ArrivingInTheBoxSelectsItsWholeText) {
    next->setText("12345");
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(next->selectedText(), "12345");

    // By the mouse too; a second click in the box then places the cursor.
    box->setText("678");
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    ASSERT_TRUE(WaitFor([this] { return box->hasFocus(); }));
    // A press in a line edit normally places the cursor and drops the selection, so the selection
    // must survive the very click that brought the focus.
    EXPECT_EQ(box->selectedText(), "678");
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    EXPECT_EQ(box->selectedText(), "");
}

struct ClampCase {
    const char* name;
    NumericBox::Kind kind;
    NumericBox::Rounding rounding;
    const char* separator;
    // Without a value SetLimits is not called, and the box keeps what was typed.
    std::optional<std::pair<double, double>> limits;
    const char* atFocus;   // the text when the box got the focus
    const char* typed;     // the text when it loses it
    const char* fallback;  // nullptr: the box's own fallback
    const char* expected;
};

void PrintTo(const ClampCase& row, std::ostream* out) { *out << row.name; }

class NumericBoxClamp : public NumericBoxTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(NumericBoxClamp, LeavingTheBoxPutsItsValueIntoTheLimits) {
    const ClampCase& row = GetParam();
    model::DecimalSeparator = row.separator;
    box->SetKind(row.kind);
    box->SetRounding(row.rounding);
    if (row.limits) box->SetLimits(row.limits->first, row.limits->second);
    if (row.fallback) box->SetFallback([text = QString(row.fallback)] { return text; });
    // The box has the focus from SetUp and must lose it first, so that it arrives again with the
    // atFocus text in place. That text is what it may later have to restore.
    next->setFocus(Qt::TabFocusReason);
    box->setText(row.atFocus);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([this] { return box->hasFocus(); }));
    box->setText(row.typed);

    QStringList seenByTheDialog;
    // Connected after the first leaving, so just the leaving under test is recorded.
    QObject::connect(box, &NumericBox::LostFocus, box, [&] { seenByTheDialog << box->text(); });
    next->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(box->text(), row.expected);
    // The signal must come exactly once and after the correction, so that a dialog reading the box
    // in its handler gets the clamped text.
    EXPECT_EQ(seenByTheDialog, QStringList{row.expected});
}

using Rounding = NumericBox::Rounding;
constexpr auto Whole = Rounding::WholeNumber;
constexpr auto Decimals = Rounding::KeepDecimals;
// Both limits are even, which the half rows depend on: 47.5 rounds to 48 and 858.5 to 858, so both
// are inside, while 859.5 rounds to 860 and is above.
const std::pair<double, double> Frequency{48, 858};
const std::pair<double, double> Band{0.974, 8.064};
const std::pair<double, double> Identifier{0, 65535};

// With whole-number rounding the rounded value is compared, but a decimal box inside the limits
// keeps its typed text: 47,5 stays, while 47,49 rounds to 47 and becomes 48. A digits box with
// limits writes the rounded number back, so 12,4 becomes 12 and 11.5 becomes 12, yet 00012 keeps
// its zeros. Text that is no number, such as 4x7, gives way to the 474 the box held on arrival. A
// fallback from the dialog is clamped as well, so 70000 ends as 65535.
INSTANTIATE_TEST_SUITE_P(
    Limits, NumericBoxClamp,
    ::testing::Values(
        ClampCase{"InsideStaysAsTyped", Kind::Digits, Whole, ".", Identifier, "1", "00012", nullptr, "00012"},
        ClampCase{"BelowTakesTheLowerLimit", Kind::Decimal, Whole, ",", Frequency, "474", "30", nullptr,
                  "48"},
        ClampCase{"AboveTakesTheUpperLimit", Kind::Decimal, Whole, ",", Frequency, "474", "900,5", nullptr,
                  "858"},
        ClampCase{"AHalfRoundsToEvenAtTheLowerLimit", Kind::Decimal, Whole, ",", Frequency, "474", "47,5",
                  nullptr, "47,5"},
        ClampCase{"BelowAHalfIsBelow", Kind::Decimal, Whole, ",", Frequency, "474", "47,49", nullptr, "48"},
        ClampCase{"AHalfRoundsToEvenAtTheUpperLimit", Kind::Decimal, Whole, ",", Frequency, "474", "858,5",
                  nullptr, "858,5"},
        ClampCase{"AHalfRoundsUpToEven", Kind::Decimal, Whole, ",", Frequency, "474", "859,5", nullptr,
                  "858"},
        ClampCase{"BandsKeepTheirDecimals", Kind::Decimal, Decimals, ",", Band, "1", "0,9", nullptr, "0,974"},
        ClampCase{"BandAbove", Kind::Decimal, Decimals, ".", Band, "1", "9", nullptr, "8.064"},
        ClampCase{"BandInside", Kind::Decimal, Decimals, ".", Band, "1", "8.064", nullptr, "8.064"},
        ClampCase{"TooLargeForThirtyTwoBits", Kind::Digits, Whole, ".", Identifier, "1", "99999999999",
                  nullptr, "65535"},
        ClampCase{"NoLimitsNoChange", Kind::Digits, Whole, ".", std::nullopt, "1", "123456", nullptr,
                  "123456"},
        ClampCase{"EmptyGetsTheTextItHadOnArrival", Kind::Digits, Whole, ".", Frequency, "474", "", nullptr,
                  "474"},
        ClampCase{"PastedTextGetsTheTextItHadOnArrival", Kind::Digits, Whole, ".", Frequency, "474", "4x7",
                  nullptr, "474"},
        ClampCase{"EmptyOnArrivalAndAfterTakesTheLowerLimit", Kind::Digits, Whole, ".", Frequency, "", "",
                  nullptr, "48"},
        ClampCase{"EmptyWithoutLimitsStaysEmpty", Kind::Digits, Whole, ".", std::nullopt, "", "", nullptr,
                  ""},
        ClampCase{"TheDialogsFallbackIsClampedToo", Kind::Digits, Whole, ".", Identifier, "5", "", "70000",
                  "65535"},
        ClampCase{"AWholeNumberBoxDropsAFraction", Kind::Digits, Whole, ",", Identifier, "1", "12,4", nullptr,
                  "12"},
        ClampCase{"AWholeNumberBoxRoundsAHalfToEven", Kind::Digits, Whole, ".", Identifier, "1", "11.5",
                  nullptr, "12"},
        ClampCase{"AWholeNumberBoxTakesEitherMark", Kind::Digits, Whole, ".", Identifier, "1", "12,5",
                  nullptr, "12"},
        ClampCase{"AFractionAboveTakesTheUpperLimit", Kind::Digits, Whole, ",", Identifier, "1", "70000,5",
                  nullptr, "65535"},
        ClampCase{"ADecimalBoxTakesTheOtherMark", Kind::Decimal, Whole, ".", Frequency, "474", "900,5",
                  nullptr, "858"}),
    [](const auto& info) { return std::string(info.param.name); });

// ClampTo works at once, without a change of focus, on limits handed in with the call, and returns
// whether it changed the text. 9000 rises to 10700, the next range brings that down to 4200, and a
// repeat finds 4200 on the limit and returns false.
TEST_F(NumericBoxTest, ADialogClampsWithTheLimitsOfTheMoment) {
    box->setText("9000");
    EXPECT_TRUE(box->ClampTo(10700, 12750));
    EXPECT_EQ(box->text(), "10700");
    EXPECT_TRUE(box->ClampTo(3400, 4200));
    EXPECT_EQ(box->text(), "4200");
    EXPECT_FALSE(box->ClampTo(3400, 4200));
    box->setText("");
    EXPECT_FALSE(box->ClampTo(3400, 4200));
    EXPECT_EQ(box->text(), "");
}

TEST_F(NumericBoxTest, AnotherWindowTakingOverDoesNotClamp) {
    box->SetLimits(48, 858);
    box->setText("5");
    QWidget other;
    ASSERT_TRUE(widgettest::Show(other));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, widgettest::kDeadlineMs));
    EXPECT_EQ(box->text(), "5");
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, widgettest::kDeadlineMs));
    // The box must have the focus back before it can lose it to the other box. Only that move
    // within the window clamps the 5 to 48.
    ASSERT_TRUE(WaitFor([this] { return box->hasFocus(); }));
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box->text(), "48");
}

struct ReadCase {
    const char* separator;
    const char* text;
    // No value means that the text must be refused as a number, which is different from reading 0.
    std::optional<double> value;
};

// The rows have no name, so a failure is identified by its text and separator.
void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << '"' << row.text << "\" with \"" << row.separator << '"';
}

// ReadNumber is static, so the plain fixture is enough and no window is opened.
class NumericBoxRead : public DialogFrameTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(NumericBoxRead, ReadsNumbersWithTheLocaleSeparator) {
    model::DecimalSeparator = GetParam().separator;
    EXPECT_EQ(NumericBox::ReadNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// Either mark is read as the decimal mark whatever the locale, but just one may occur: 474.5 reads
// with a comma locale, while 4,7.5 and 1.2.3 are refused. A missing side is allowed, so 474, gives
// 474 and ,5 gives 0.5. The exponent form 1e5 is refused, although common number parsers take it.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumericBoxRead,
    ::testing::Values(ReadCase{".", "474", 474}, ReadCase{".", "  12 ", 12}, ReadCase{".", "-3", -3},
                      ReadCase{".", "0.974", 0.974}, ReadCase{",", "474,5", 474.5},
                      ReadCase{",", "474,", 474}, ReadCase{",", ",5", 0.5}, ReadCase{",", "474.5", 474.5},
                      ReadCase{".", "474,5", 474.5}, ReadCase{",", "4,7.5", std::nullopt},
                      ReadCase{".", "", std::nullopt}, ReadCase{".", " ", std::nullopt},
                      ReadCase{".", "-", std::nullopt}, ReadCase{".", "1.2.3", std::nullopt},
                      ReadCase{".", "4x7", std::nullopt}, ReadCase{".", "1e5", std::nullopt},
                      ReadCase{"", "1.5", 1.5}));

// Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 gives 3.
// The row for -0.4 does not check the sign of zero, because -0.0 and 0.0 compare equal.
TEST(NumericBoxNumbers, RoundsHalvesToTheEvenNeighbour) {
    const std::pair<double, double> rows[] = {{0.5, 0},    {1.5, 2},   {2.5, 2},   {3.5, 4},     {2.4999, 2},
                                              {2.5001, 3}, {-2.5, -2}, {-3.5, -4}, {-0.4, -0.0}, {7, 7}};
    for (const auto& [value, rounded] : rows) EXPECT_EQ(app::RoundHalfEven(value), rounded) << value;
}

TEST(NumericBoxNumbers, LimitsAreWrittenAsTheirShortestText) {
    // These tests have no fixture, so the separator must be set here before the first text is
    // made.
    model::DecimalSeparator = ",";
    EXPECT_EQ(NumericBox::LimitText(870), "870");
    // The text must carry neither padding zeros nor the binary rounding noise of a double, since
    // it is what a clamped box shows.
    EXPECT_EQ(NumericBox::LimitText(0.974), "0,974");
    EXPECT_EQ(NumericBox::LimitText(8.28), "8,28");
    EXPECT_EQ(NumericBox::LimitText(65535), "65535");
    model::DecimalSeparator = ".";
    EXPECT_EQ(NumericBox::LimitText(1.25), "1.25");
    EXPECT_EQ(NumericBox::LimitText(20), "20");
}

}  // namespace
