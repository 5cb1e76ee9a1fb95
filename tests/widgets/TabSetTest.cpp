/*
 * Drives platform::TabSet through its public calls and through simulated clicks and keys, checking
 * the selection, the Click signal, tab geometry, page visibility and repainting. A selection made
 * by code, by the operator or by hiding a tab ends in the same two places, Tab() and Click, so
 * most cases compare these. Listeners are connected after a case has set up its tabs, because
 * setup can itself move the selection. Cases about what is seen or painted put the set on screen
 * first; the others work on a set that was never shown.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <vector>

#include "platform/TabSet.h"
#include "widgets/WidgetTestSupport.h"

using platform::TabSet;

namespace {

// Records every Click as "previous->now".
struct ClickLog {
    // The lambda keeps references to this log and to the tab set, and the connection has no
    // receiver object to end it, so the log must stay in place and alive for as long as Click can
    // be raised. Tab() is read while the signal runs: an entry such as "0->2" therefore also
    // proves that the selection had already moved when Click was raised.
    explicit ClickLog(TabSet& tabs) {
        QObject::connect(&tabs, &TabSet::Click, [this, &tabs](int previous) {
            entries << QString("%1->%2").arg(previous).arg(tabs.Tab());
        });
    }
    QStringList entries;
};

// Indexes outside the set are legal questions: a page beyond either end is null, a caption is
// empty, and a set without tabs reports -1 as its selection.
TEST(TabSet, StartsOnTheFirstTabWithAPagePerTab) {
    TabSet tabs(2);
    EXPECT_EQ(tabs.Tabs(), 2);
    EXPECT_EQ(tabs.Tab(), 0);
    ASSERT_NE(tabs.Page(0), nullptr);
    ASSERT_NE(tabs.Page(1), nullptr);
    EXPECT_NE(tabs.Page(0), tabs.Page(1));
    EXPECT_EQ(tabs.Page(2), nullptr);
    EXPECT_EQ(tabs.Page(-1), nullptr);
    tabs.SetTabCaption(0, "Input A");
    tabs.SetTabCaption(1, "Input B");
    EXPECT_EQ(tabs.TabCaption(1), "Input B");
    EXPECT_EQ(tabs.TabCaption(5), "");
    TabSet empty;
    EXPECT_EQ(empty.Tab(), -1);
}

TEST(TabSet, SelectingFromCodeRaisesClickWithThePreviousTabOnlyWhenItMoves) {
    TabSet tabs(3);
    ClickLog log(tabs);
    EXPECT_TRUE(tabs.SetTab(2));
    // The result tells whether the tab is now selected, not whether anything moved: the repeated
    // call returns true yet adds no entry to the log.
    EXPECT_TRUE(tabs.SetTab(2));
    EXPECT_TRUE(tabs.SetTab(0));
    EXPECT_FALSE(tabs.SetTab(3));
    EXPECT_FALSE(tabs.SetTab(-1));
    EXPECT_EQ(log.entries, (QStringList{"0->2", "2->0"}));
}

TEST(TabSet, TwoSetsThatFollowEachOtherStopAfterOneStep) {
    // The main window mirrors the output set onto the input set and back.
    TabSet input(2), output(2);
    int inputClicks = 0, outputClicks = 0;
    QObject::connect(&input, &TabSet::Click, [&](int) {
        ++inputClicks;
        output.SetTab(input.Tab());
    });
    QObject::connect(&output, &TabSet::Click, [&](int) {
        ++outputClicks;
        input.SetTab(output.Tab());
    });
    // Output moves to 1 and raises Click, whose handler moves input to 1; input's Click then asks
    // output for 1 again. Output is already there, so nothing is raised and the chain ends with
    // one click on each side. This depends on the selection being stored before Click is raised.
    output.SetTab(1);
    EXPECT_EQ(input.Tab(), 1);
    EXPECT_EQ(inputClicks, 1);
    EXPECT_EQ(outputClicks, 1);
}

struct HideCase {
    std::vector<bool> visibleBefore;  // per tab
    int selectedBefore;
    int hide;
    int selectedAfter;
    // Whether hiding the tab must raise Click, which is expected exactly when the selection moves.
    bool clicked;
};

// The test list names a case by the tabs shown (1) or hidden (0), the one
// selected and the one hidden: "tabs 110, on 1, hiding 1".
void PrintTo(const HideCase& c, std::ostream* out) {
    *out << "tabs ";
    for (bool visible : c.visibleBefore) *out << (visible ? '1' : '0');
    *out << ", on " << c.selectedBefore << ", hiding " << c.hide;
}

class TabSetHiding : public ::testing::TestWithParam<HideCase> {};

TEST_P(TabSetHiding, TheSelectionLeavesAHiddenTab) {
    const HideCase& c = GetParam();
    TabSet tabs(static_cast<int>(c.visibleBefore.size()));
    // Selected while all tabs are still visible, then the others are hidden. The starting tab is
    // visible in each case, so this setup must not move the selection, which the assertion below
    // confirms.
    tabs.SetTab(c.selectedBefore);
    for (int i = 0; i < tabs.Tabs(); ++i) tabs.SetTabVisible(i, c.visibleBefore[i]);
    ASSERT_EQ(tabs.Tab(), c.selectedBefore);
    int clicks = 0;
    QObject::connect(&tabs, &TabSet::Click, [&](int previous) {
        ++clicks;
        EXPECT_EQ(previous, c.selectedBefore);
    });
    tabs.SetTabVisible(c.hide, false);
    EXPECT_FALSE(tabs.TabVisible(c.hide));
    EXPECT_EQ(tabs.Tab(), c.selectedAfter);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
}

// The search goes towards higher indexes first and turns back when none is visible there: from tab
// 1 of three it picks 2 although 0 is visible too, and from the last of two it picks 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabSetHiding,
    ::testing::Values(HideCase{{true, true}, 1, 1, 0, true},         // last tab: back to the previous one
                      HideCase{{true, true, true}, 1, 1, 2, true},   // the next visible one first
                      HideCase{{true, false, true}, 0, 0, 2, true},  // hidden tabs are skipped
                      HideCase{{true, true}, 0, 1, 0, false},        // another tab: nothing moves
                      HideCase{{true, false}, 0, 0, 0, false}));     // nothing left to show

TEST(TabSet, AHiddenTabCannotBeSelectedWhileAnotherIsVisible) {
    TabSet tabs(2);
    tabs.SetTabVisible(1, false);
    EXPECT_FALSE(tabs.SetTab(1));
    EXPECT_EQ(tabs.Tab(), 0);
    tabs.SetTabVisible(1, true);
    EXPECT_TRUE(tabs.SetTab(1));
}

TEST(TabSet, ShowingATabWhenAllWereHiddenSelectsIt) {
    TabSet tabs(2);
    tabs.SetTabVisible(1, false);
    // Tab 1 is already hidden, so there is nowhere to go and the selection stays on a hidden tab.
    // Showing tab 1 afterwards moves it there and reports 0 as the previous tab.
    tabs.SetTabVisible(0, false);
    EXPECT_EQ(tabs.Tab(), 0) << "with nothing left to show the selection stays";
    ClickLog log(tabs);
    tabs.SetTabVisible(1, true);
    EXPECT_EQ(tabs.Tab(), 1);
    EXPECT_EQ(log.entries, QStringList{"0->1"});
}

TEST(TabSet, OnlyTheSelectedVisibleTabShowsItsPage) {
    TabSet tabs(2);
    tabs.resize(400, 300);
    // The labels serve as probes: isVisible() is true for a child when its page is visible as
    // well. They are created before the set is shown, so they appear together with their page.
    auto* onA = new QLabel("on A", tabs.Page(0));
    auto* onB = new QLabel("on B", tabs.Page(1));
    onA->move(10, 40);
    onB->move(10, 40);
    ASSERT_TRUE(widgettest::Show(tabs));
    EXPECT_TRUE(onA->isVisible());
    EXPECT_FALSE(onB->isVisible());
    tabs.SetTab(1);
    EXPECT_FALSE(onA->isVisible());
    EXPECT_TRUE(onB->isVisible());
    // Pages use the tab set's own coordinates.
    EXPECT_EQ(tabs.Page(1)->geometry(), tabs.rect());
    EXPECT_EQ(onB->mapTo(&tabs, QPoint(0, 0)), QPoint(10, 40));
}

TEST(TabSet, TabsShareTheRowWidthAndHiddenTabsLeaveTheRow) {
    TabSet tabs(2);
    tabs.resize(414, 694);
    tabs.SetTabHeight(25);
    tabs.SetTabsPerRow(2);
    EXPECT_EQ(tabs.TabRows(), 1);
    // Two tabs share the 414 pixels, 207 each. With tab 1 hidden and one tab per row, tab 0 takes
    // the full width, so x = 300, formerly on tab 1, now hits tab 0; y = 100 lies below the
    // 25-pixel row and hits none.
    EXPECT_EQ(tabs.TabRect(0), QRect(0, 0, 207, 25));
    EXPECT_EQ(tabs.TabRect(1), QRect(207, 0, 207, 25));
    tabs.SetTabVisible(1, false);
    tabs.SetTabsPerRow(1);
    EXPECT_EQ(tabs.TabRect(0), QRect(0, 0, 414, 25));
    EXPECT_TRUE(tabs.TabRect(1).isEmpty());
    EXPECT_EQ(tabs.TabAt(QPoint(300, 10)), 0);
    EXPECT_EQ(tabs.TabAt(QPoint(300, 100)), -1);
}

TEST(TabSet, TheSelectedTabsRowSitsNextToThePages) {
    TabSet tabs(2);
    tabs.resize(400, 300);
    tabs.SetTabHeight(20);
    tabs.SetTabsPerRow(1);
    EXPECT_EQ(tabs.TabRows(), 2);
    // Two rows of 20 pixels: the selected tab's row starts at 20, against the pages, and the other
    // at 0. Selecting tab 1 swaps the rows, so a tab's rectangle has to be asked for again after a
    // selection.
    EXPECT_EQ(tabs.TabRect(0).top(), 20);
    EXPECT_EQ(tabs.TabRect(1).top(), 0);
    tabs.SetTab(1);
    EXPECT_EQ(tabs.TabRect(1).top(), 20);
    EXPECT_EQ(tabs.TabRect(0).top(), 0);
}

class ShownTabs : public ::testing::Test {
protected:
    void SetUp() override {
        tabs.resize(400, 300);
        tabs.SetTabsPerRow(3);
        tabs.SetTabCaption(0, "Output A");
        tabs.SetTabCaption(1, "Output B");
        tabs.SetTabCaption(2, "Spare");
        // A fatal failure here keeps the test body from running on a set that never appeared.
        ASSERT_TRUE(widgettest::Show(tabs));
    }
    void ClickTab(int index) { QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(index).center()); }

    TabSet tabs{3};
};

TEST_F(ShownTabs, TheOperatorsClickSelectsAndReportsThePreviousTab) {
    ClickLog log(tabs);
    ClickTab(1);
    ClickTab(1);
    ClickTab(2);
    EXPECT_EQ(log.entries, (QStringList{"0->1", "1->2"}));
}

TEST_F(ShownTabs, ADisabledTabIgnoresClicksButNotCode) {
    ClickLog log(tabs);
    tabs.SetTabEnabled(1, false);
    EXPECT_FALSE(tabs.TabEnabled(1));
    ClickTab(1);
    EXPECT_EQ(tabs.Tab(), 0);
    EXPECT_TRUE(log.entries.isEmpty());
    // Disabling blocks the operator, not the program; a hidden tab, by contrast, refuses SetTab as
    // well while another is visible.
    EXPECT_TRUE(tabs.SetTab(1));
    EXPECT_EQ(log.entries, QStringList{"0->1"});
}

TEST_F(ShownTabs, ClicksOnTheTabStripReachItThroughTheShownPage) {
    // The page lies over the strip; a click there must still pick a tab.
    auto* label = new QLabel("content", tabs.Page(0));
    label->move(5, 60);
    // A child added to a page already on screen stays hidden until it is shown explicitly.
    label->show();
    ClickTab(2);
    EXPECT_EQ(tabs.Tab(), 2);
}

TEST_F(ShownTabs, ArrowKeysMoveToTheNextSelectableTab) {
    tabs.SetTabEnabled(1, false);
    tabs.setFocus();
    // From tab 0 the key passes over the disabled tab 1 to 2. A second press stays at 2, as there
    // is no wrap to the first tab, and Left passes over 1 again on the way back.
    QTest::keyClick(&tabs, Qt::Key_Right);
    EXPECT_EQ(tabs.Tab(), 2);
    QTest::keyClick(&tabs, Qt::Key_Right);
    EXPECT_EQ(tabs.Tab(), 2);
    QTest::keyClick(&tabs, Qt::Key_Left);
    EXPECT_EQ(tabs.Tab(), 0);
}

TEST_F(ShownTabs, HiddenTabsAreNotDrawn) {
    const QImage before = widgettest::Render(tabs);
    tabs.SetTabVisible(2, false);
    const QImage after = widgettest::Render(tabs);
    // A third of 400 pixels is about 133, so the third tab starts near x = 267; the sample stays
    // inside it and inside the strip's height.
    const QRect whereItWas(267, 2, 130, 20);
    EXPECT_NE(before.copy(whereItWas), after.copy(whereItWas));
}

// The display writes the tab captions and states again and again; only a
// change repaints the tab strip.
TEST(TabSet, RepaintsOnlyWhenItsFaceChanges) {
    auto* tabs = new TabSet(3);
    tabs->resize(300, 100);
    tabs->SetTabCaption(0, "Input A");
    widgettest::ExpectRepaints<TabSet>(
        tabs, {
                  {"same tabs", [](TabSet& t) { t.SetTabs(3); }, false},
                  {"same selection", [](TabSet& t) { t.SetTab(0); }, false},
                  {"same caption", [](TabSet& t) { t.SetTabCaption(0, "Input A"); }, false},
                  {"same states",
                   [](TabSet& t) {
                       // Tabs start visible and enabled, so writing these states again changes
                       // nothing.
                       t.SetTabVisible(1, true);
                       t.SetTabEnabled(1, true);
                   },
                   false},
                  {"same strip",
                   [](TabSet& t) {
                       // Three per row and 25 pixels high must match what a new set of three tabs
                       // already has, or this step would repaint.
                       t.SetTabsPerRow(3);
                       t.SetTabHeight(25);
                   },
                   false},
                  {"new caption", [](TabSet& t) { t.SetTabCaption(0, "Input B"); }, true},
                  {"disabled", [](TabSet& t) { t.SetTabEnabled(1, false); }, true},
                  {"hidden", [](TabSet& t) { t.SetTabVisible(2, false); }, true},
                  {"two per row", [](TabSet& t) { t.SetTabsPerRow(2); }, true},
                  {"taller tabs", [](TabSet& t) { t.SetTabHeight(30); }, true},
                  {"another tab", [](TabSet& t) { t.SetTab(1); }, true},
                  {"one tab more", [](TabSet& t) { t.SetTabs(4); }, true},
              });
}

// A control that the display rewrites often paints the body's face under
// itself: the tab set looks as before, a repaint of the control no longer
// paints the tab set beneath it, and a new face colour reaches the control.
TEST(TabSet, AControlThatPaintsTheFaceUnderItselfRepaintsAlone) {
    auto* tabs = new TabSet(2);
    tabs->resize(300, 120);
    auto* label = new QLabel("38.015 Mbps", tabs->Page(0));
    label->setGeometry(40, 50, 120, 20);
    widgettest::RepaintWatch watch(tabs);
    ASSERT_TRUE(watch.Shown());
    const QImage look = tabs->grab().toImage();
    // Left to itself the label is drawn over the tab set, which paints first.
    EXPECT_GE(watch.PaintsAfter([&] { label->setText("38.016 Mbps"); }), 1);
    // The old text goes back in because the picture taken above shows it, and the comparison below
    // is pixel for pixel.
    label->setText("38.015 Mbps");

    tabs->PaintFaceUnder(label);
    EXPECT_EQ(tabs->grab().toImage(), look);
    EXPECT_EQ(watch.PaintsAfter([&] { label->setText("38.016 Mbps"); }), 0);

    QPalette palette = tabs->palette();
    const QColor face(200, 180, 160);
    palette.setColor(QPalette::Button, face);
    tabs->setPalette(palette);
    const QImage recoloured = tabs->grab().toImage();
    // The label's position can be used directly in the tab set's picture because a page shares the
    // tab set's coordinates. The corner (40, 50) is painted by the label, and (38, 48), just
    // outside it, by the tab set; both must show the new face.
    EXPECT_EQ(recoloured.pixelColor(label->geometry().topLeft()), face);
    EXPECT_EQ(recoloured.pixelColor(label->geometry().topLeft() - QPoint(2, 2)), face);
}

}  // namespace
