/*
 * Checks a status bar whose panels are reached by key or by position: lookup, writes to panels
 * that do not exist, layout, drawing and repainting. Each test fills a bar with the same four
 * panels through AddMainPanels and then works on them. The layout test needs a shown window,
 * because the widths are settled by the layout; the drawing test compares rendered images, and the
 * last test counts paint events.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <functional>

#include "platform/ImageList.h"
#include "platform/KeyedStatusBar.h"
#include "widgets/WidgetTestSupport.h"

using platform::KeyedStatusBar;

namespace {

// The main window's four panels, widths as laid out at 96 dots per inch.
void AddMainPanels(KeyedStatusBar& bar) {
    bar.AddPanel("Caption", 70, "Command:");
    // The true makes this panel the spring: it takes the width that the three fixed panels leave
    // over.
    bar.AddPanel("Msg", 600, QString(), true);
    bar.AddPanel("Serial", 50);
    bar.AddPanel("Status", 20);
}

TEST(KeyedStatusBar, PanelsAreFoundByKeyAndByPosition) {
    KeyedStatusBar bar;
    AddMainPanels(bar);
    EXPECT_EQ(bar.PanelCount(), 4);
    EXPECT_EQ(bar.Panel(1)->Key(), "Caption");
    EXPECT_EQ(bar.Panel(4), bar.Panel("Status"));
    // Positions run from 1 to 4; just outside that range the lookup gives null.
    EXPECT_EQ(bar.Panel(0), nullptr);
    EXPECT_EQ(bar.Panel(5), nullptr);
    EXPECT_EQ(bar.Panel("msg"), nullptr) << "keys compare exactly";
    EXPECT_EQ(bar.PanelText("Caption"), "Command:");
    EXPECT_TRUE(bar.SetPanelText("Msg", "Tuner write OK."));
    EXPECT_EQ(bar.Panel("Msg")->Text(), "Tuner write OK.");
}

TEST(KeyedStatusBar, WritingToAMissingPanelChangesNothingAndFailsNothing) {
    KeyedStatusBar bar;
    AddMainPanels(bar);
    EXPECT_FALSE(bar.SetPanelText("Nope", "text"));
    EXPECT_FALSE(bar.SetPanelPicture("Nope", QPixmap(16, 16)));
    EXPECT_EQ(bar.PanelText("Nope"), "");
    // A refused key, taken or empty, adds no panel, so the count below is still 4.
    EXPECT_EQ(bar.AddPanel("Msg", 10), nullptr) << "a key is used once";
    EXPECT_EQ(bar.AddPanel("", 10), nullptr);
    EXPECT_EQ(bar.PanelCount(), 4);
}

TEST(KeyedStatusBar, FixedPanelsKeepTheirWidthAndTheSpringTakesTheRest) {
    QMainWindow window;
    auto* bar = new KeyedStatusBar;
    // The window takes ownership of the bar, so the test must not delete it.
    window.setStatusBar(bar);
    AddMainPanels(*bar);
    // The panels ask for 70 + 600 + 50 + 20 = 740, so a window 848 wide has room left that only
    // the spring may take.
    window.resize(848, 200);
    ASSERT_TRUE(widgettest::Show(window));
    EXPECT_EQ(bar->Panel("Caption")->Width(), 70);
    EXPECT_EQ(bar->Panel("Serial")->Width(), 50);
    EXPECT_EQ(bar->Panel("Status")->Width(), 20);
    EXPECT_GT(bar->Panel("Msg")->Width(), 600);
    EXPECT_LT(bar->Panel("Caption")->x(), bar->Panel("Msg")->x());
    EXPECT_LT(bar->Panel("Serial")->x(), bar->Panel("Status")->x());
    EXPECT_LE(bar->Panel("Status")->geometry().right(), bar->width());
}

TEST(KeyedStatusBar, APicturePanelDrawsThePicture) {
    KeyedStatusBar bar;
    AddMainPanels(bar);
    platform::StatusPanel* status = bar.Panel("Status");
    status->resize(20, 22);
    widgettest::Render(*status);  // the first paint polishes the panel
    // The empty panel is the reference: a picture must change it, and taking the picture away must
    // bring back exactly this image.
    const QImage empty = widgettest::Render(*status);
    const platform::ImageList icons = platform::MainIconList();
    ASSERT_TRUE(bar.SetPanelPicture("Status", icons.Picture(platform::IconLinkError)));
    EXPECT_FALSE(status->Picture().isNull());
    const QImage error = widgettest::Render(*status);
    EXPECT_NE(empty, error);
    bar.SetPanelPicture("Status", icons.Picture(platform::IconLinkOk));
    EXPECT_NE(widgettest::Render(*status), error) << "a new picture replaces the old one";
    bar.SetPanelPicture("Status", QPixmap());
    EXPECT_EQ(widgettest::Render(*status), empty);
}

// The link writes the status texts and the link picture on every tick of
// its 5 ms scheduler; only a change repaints the panel.
TEST(KeyedStatusBar, APanelRepaintsOnlyWhenItsTextOrPictureChanges) {
    auto* bar = new KeyedStatusBar;
    AddMainPanels(*bar);
    bar->resize(760, 24);
    const platform::ImageList icons = platform::MainIconList();
    // Text and picture are set before the counting starts, so the first two rows below repeat
    // values that the panel already has.
    bar->SetPanelText("Msg", "Status OK.");
    bar->SetPanelPicture("Msg", icons.Picture(platform::IconLinkOk));
    widgettest::RepaintWatch watch(bar);
    ASSERT_TRUE(watch.Shown());
    widgettest::PaintCount paints(bar->Panel("Msg"));
    // The rows run in order and build on each other: "still none" expects no repaint only because
    // "no picture" has just removed the picture.
    struct Row {
        const char* what;
        std::function<void()> change;
        bool repaints;
    } rows[] = {
        {"same text", [&] { bar->SetPanelText("Msg", "Status OK."); }, false},
        {"same picture", [&] { bar->SetPanelPicture("Msg", icons.Picture(platform::IconLinkOk)); }, false},
        {"new text", [&] { bar->SetPanelText("Msg", "Status read."); }, true},
        {"new picture", [&] { bar->SetPanelPicture("Msg", icons.Picture(platform::IconLinkError)); }, true},
        {"no picture", [&] { bar->SetPanelPicture("Msg", QPixmap()); }, true},
        {"still none", [&] { bar->SetPanelPicture("Msg", QPixmap()); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int before = paints.paints;
        ASSERT_GE(watch.PaintsAfter(row.change), 0);
        // Where something changed, one paint or more will do; where nothing changed, not a single
        // one is allowed.
        if (row.repaints)
            EXPECT_GE(paints.paints - before, 1);
        else
            EXPECT_EQ(paints.paints - before, 0);
    }
}

}  // namespace
