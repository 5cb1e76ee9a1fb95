/*
 * Drives the gauge widgets through their setters and checks them by the values they read back and
 * by the pixels of an image they are rendered into. The image checks on the bar work out where a
 * segment lies from the bar's own size, spacing and margin, and judge colours by thresholds
 * instead of exact values. The tests at the end ask whether a setter causes a repaint: each gives
 * a table of steps with the expected answer, where the steps that expect none write values that
 * leave the face as it is.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/BgrColor.h"
#include "platform/LedBar.h"
#include "platform/LedRound.h"
#include "platform/Pipe.h"
#include "platform/SevenSegment.h"
#include "widgets/WidgetTestSupport.h"

using platform::LedBar;
using platform::LedRound;
using platform::Pipe;
using platform::SevenSegment;

namespace {

// Brightness of a colour, 0 .. 255.
int Brightness(const QColor& c) { return std::max({c.red(), c.green(), c.blue()}); }

// The colour in the middle of segment i of a rendered bar.
QColor SegmentPixel(const LedBar& bar, const QImage& image, int i) {
    // The bar has a frame of one pixel, then the margin, then segments that repeat every size plus
    // spacing. With size 3, spacing 1 and margin 2, segment 2 starts at 1 + 2 + 2 * 4 = 11 and is
    // sampled at 12.
    const int left = 1 + bar.SegmentMargin() + i * (bar.SegmentSize() + bar.SegmentSpacing());
    return image.pixelColor(left + bar.SegmentSize() / 2, image.height() / 2);
}

// How many segments, from the left, the rendered bar shows lit.
int LitInImage(LedBar& bar) {
    const QImage image = widgettest::Render(bar);
    int lit = 0;
    for (int i = 0; i < bar.SegmentCount(); ++i) {
        // 160 lies between the two looks the tests below demand: an unlit red segment stays under
        // 120, a lit one has a channel above 200.
        if (Brightness(SegmentPixel(bar, image, i)) > 160) ++lit;
    }
    return lit;
}

// Red sits in the lowest byte and blue in the third: 65535 is 0x00FFFF, so red and green are full,
// and 17408 is 0x4400, a green of 68.
TEST(BgrColor, ConvertsTheDevicesColourNumbers) {
    EXPECT_EQ(platform::ColorFromBgr(255), QColor(255, 0, 0));
    EXPECT_EQ(platform::ColorFromBgr(65535), QColor(255, 255, 0));
    EXPECT_EQ(platform::ColorFromBgr(65280), QColor(0, 255, 0));
    EXPECT_EQ(platform::ColorFromBgr(17408), QColor(0, 68, 0));
    EXPECT_EQ(platform::ColorFromBgr(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(platform::BgrFromColor(QColor(128, 0, 0)), 128u);
}

TEST(LedBar, PositionReadsBackClampedIntoTheScale) {
    LedBar bar;
    bar.SetPositionMax(230);
    bar.SetPositionMin(25);
    struct {
        double written, read;
    } cases[] = {{100, 100}, {25, 25}, {0, 25}, {-5, 25}, {230, 230}, {9300, 230}};
    for (const auto& c : cases) {
        bar.SetPosition(c.written);
        EXPECT_DOUBLE_EQ(bar.Position(), c.read) << c.written;
    }
    // A later scale change clamps the same written value anew.
    bar.SetPosition(500);
    // Under the old maximum 500 would read as 230. That it reads as 500 once the maximum is raised
    // shows that the bar keeps the written value and does not store the clamped one.
    bar.SetPositionMax(65535);
    EXPECT_DOUBLE_EQ(bar.Position(), 500);
}

TEST(LedBar, ScaleEndsWrittenOneByOneNeverBreakTheBar) {
    LedBar bar;
    bar.resize(200, 15);
    bar.SetPositionMax(9300);
    bar.SetPositionMin(1000);
    bar.SetPosition(5000);
    // Moving to 0 .. 100 writes the maximum first: for a moment min > max.
    bar.SetPositionMax(100);
    // The minimum is still 1000 here, so the scale runs backwards and the fraction (5000 - 1000) /
    // (100 - 1000) would be negative. The bar must show nothing lit until the minimum follows.
    EXPECT_EQ(bar.LitSegmentCount(), 0);
    EXPECT_EQ(LitInImage(bar), 0);
    bar.SetPositionMin(0);
    bar.SetPosition(50);
    EXPECT_NEAR(bar.LitSegmentCount(), bar.SegmentCount() / 2, 1);
}

// A position on a scale of 0 to 65535 and the share of the segments that should then be lit:
// 6553.5 gives 0.1. Positions outside the scale count as its nearer end, so 99999 fills the bar
// and -1 empties it.
struct FillCase {
    double position;
    double expectedFraction;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << "position " << c.position; }

class LedBarFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(LedBarFill, LitSegmentsFollowThePositionOnScreen) {
    LedBar bar;
    bar.resize(200, 15);
    bar.SetPositionMax(65535);
    bar.SetPositionMin(0);
    bar.SetSectionEnd1(13107);
    bar.SetSectionEnd2(19660);
    bar.SetPosition(GetParam().position);
    // A bar 200 pixels wide with the default geometry has (200 - 6 + 1) / 4 = 48 segments, so 0.1
    // expects 4.8, rounded to 5. One segment of slack leaves the bar free to round its own way,
    // but what is painted must match the reported count exactly.
    const int expected = static_cast<int>(std::lround(GetParam().expectedFraction * bar.SegmentCount()));
    ASSERT_GT(bar.SegmentCount(), 30);
    EXPECT_NEAR(bar.LitSegmentCount(), expected, 1);
    EXPECT_EQ(LitInImage(bar), bar.LitSegmentCount());
}

INSTANTIATE_TEST_SUITE_P(Positions, LedBarFill,
                         ::testing::Values(FillCase{0, 0.0}, FillCase{6553.5, 0.1}, FillCase{32767.5, 0.5},
                                           FillCase{65535, 1.0}, FillCase{99999, 1.0}, FillCase{-1, 0.0}));

TEST(LedBar, SegmentsTakeTheColourOfTheirSection) {
    LedBar bar;
    bar.resize(200, 15);
    bar.SetPositionMax(100);
    bar.SetPositionMin(0);
    bar.SetSectionEnd1(22);
    bar.SetSectionEnd2(34);
    bar.SetPosition(100);
    const QImage image = widgettest::Render(bar);
    const int n = bar.SegmentCount();
    const QColor low = SegmentPixel(bar, image, 0);
    // With 48 segments this is segment 13, which starts at about 27 percent of the scale and so
    // lies between the section ends at 22 and 34.
    const QColor middle = SegmentPixel(bar, image, n * 28 / 100);
    const QColor high = SegmentPixel(bar, image, n - 1);
    EXPECT_GT(low.red(), 200);
    EXPECT_LT(low.green(), 100);
    EXPECT_GT(middle.red(), 200);
    EXPECT_GT(middle.green(), 200);
    EXPECT_LT(high.red(), 100);
    EXPECT_GT(high.green(), 200);
}

TEST(LedBar, OneSectionColoursTheWholeBarAndRecoloursOnTheNextPaint) {
    LedBar bar;
    bar.resize(160, 15);
    bar.SetSectionCount(1);
    bar.SetSectionEnd1(100);
    bar.SetSectionColor1(platform::ColorFromBgr(65535));
    bar.SetPosition(100);
    QImage image = widgettest::Render(bar);
    for (int i : {0, bar.SegmentCount() / 2, bar.SegmentCount() - 1}) {
        const QColor c = SegmentPixel(bar, image, i);
        EXPECT_GT(c.red(), 200) << i;
        EXPECT_GT(c.green(), 200) << i;
    }
    bar.SetSectionColor1(platform::ColorFromBgr(65280));
    image = widgettest::Render(bar);
    EXPECT_LT(SegmentPixel(bar, image, 0).red(), 100);
    EXPECT_GT(SegmentPixel(bar, image, 0).green(), 200);
}

TEST(LedBar, UnlitSegmentsAreDimButVisibleOnTheDarkFace) {
    LedBar bar;
    bar.resize(160, 15);
    bar.SetPosition(0);
    const QImage image = widgettest::Render(bar);
    const QColor unlit = SegmentPixel(bar, image, 0);
    EXPECT_LT(Brightness(unlit), 120);
    EXPECT_GT(unlit.red(), unlit.green()) << "an unlit red segment still reads red";
    // The first pixel after segment 0, which belongs to the spacing: 1 + 2 + 3 = 6 with the
    // default geometry. If it looked like the segment, the unlit bar would read as one strip.
    const QColor gap = image.pixelColor(1 + bar.SegmentMargin() + bar.SegmentSize(), image.height() / 2);
    EXPECT_NE(gap, unlit);
}

TEST(LedBar, TheDesignedGeometryOfTheWorkingModeMetersFits) {
    LedBar bar;
    bar.resize(120, 15);
    bar.SetSegmentGeometry(2, 1, 1);
    // Frame and margin take 2 pixels on each side, and the last segment needs no spacing after it,
    // hence the + 1: 117 / 3 = 39 segments.
    EXPECT_EQ(bar.SegmentCount(), (120 - 4 + 1) / 3);
    bar.SetPosition(100);
    EXPECT_EQ(bar.LitSegmentCount(), bar.SegmentCount());
}

TEST(LedRound, LitAndUnlitLampsShowTheirColours) {
    LedRound lamp;
    lamp.resize(15, 15);
    lamp.SetActiveColor(QColor(255, 0, 0));
    lamp.SetInactiveColor(platform::ColorFromBgr(128));  // maroon
    const QPoint centre(7, 8);
    const QColor dark = widgettest::Render(lamp).pixelColor(centre);
    lamp.SetActive(true);
    EXPECT_TRUE(lamp.Active());
    const QColor lit = widgettest::Render(lamp).pixelColor(centre);
    EXPECT_GT(lit.red(), 200);
    EXPECT_LT(dark.red(), 170);
    EXPECT_GT(dark.red(), dark.green());
    EXPECT_GT(Brightness(lit), Brightness(dark) + 60);
}

TEST(LedRound, TheUnlitColourDefaultsToADarkShadeOfTheLitOne) {
    LedRound lamp;
    lamp.SetActiveColor(QColor(0, 255, 0));
    // No unlit colour has been set yet, so it is derived from the lit one: a green of 255 gives
    // about 68, roughly a quarter. Once one is set, it is returned as given.
    EXPECT_EQ(lamp.InactiveColor().red(), 0);
    EXPECT_NEAR(lamp.InactiveColor().green(), 68, 8);
    lamp.SetInactiveColor(QColor(10, 20, 30));
    EXPECT_EQ(lamp.InactiveColor(), QColor(10, 20, 30));
}

TEST(SevenSegment, ShowsTheValueRightAlignedWithinItsDigits) {
    SevenSegment counter;
    // Values that do not fit are shown as the nearest one that does: 100000 in five digits as
    // 99999, 1234 in three as 999, -7 as 0. Only the text is limited; Value() still returns 1234.
    struct {
        qint64 value;
        int digits;
        bool zeros;
        const char* shown;
    } cases[] = {{0, 5, false, "    0"},     {123, 5, false, "  123"}, {99999, 5, false, "99999"},
                 {100000, 5, false, "99999"}, {-7, 5, false, "    0"}, {42, 5, true, "00042"},
                 {1234, 3, false, "999"},     {7, 1, false, "7"}};
    for (const auto& c : cases) {
        counter.SetDigitCount(c.digits);
        counter.SetShowLeadingZeros(c.zeros);
        counter.SetValue(c.value);
        EXPECT_EQ(counter.DisplayText(), c.shown) << c.value;
        EXPECT_EQ(counter.Value(), c.value) << "the value reads back as written";
    }
}

// Pixels of the counter that show the segment colour.
int RedPixels(SevenSegment& counter) {
    const QImage image = widgettest::Render(counter);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80) ++count;
        }
    return count;
}

TEST(SevenSegment, DrawsLitSegmentsOnlyUnlessAskedForTheOthers) {
    SevenSegment counter;
    counter.resize(115, 33);
    counter.SetValue(1);
    const int one = RedPixels(counter);
    counter.SetValue(8);
    const int eight = RedPixels(counter);
    counter.SetValue(88888);
    const int fiveEights = RedPixels(counter);
    EXPECT_GT(one, 10);
    // Seven segments against two is a ratio of 3.5, and five eights against one a ratio of 5. The
    // factors 2 and 4 leave room for segments of unequal area and blended edges.
    EXPECT_GT(eight, one * 2) << "an 8 lights seven segments, a 1 two";
    EXPECT_GT(fiveEights, eight * 4);
    // Back to 1, which leaves most segments unlit. With 88888 all five digits are fully lit, and
    // the two images would have no reason to differ.
    counter.SetValue(1);
    counter.SetShowOffSegments(true);
    const QImage withOff = widgettest::Render(counter);
    counter.SetShowOffSegments(false);
    EXPECT_NE(withOff, widgettest::Render(counter));
}

TEST(Pipe, FlowsOnlyWhileShown) {
    QWidget window;
    window.resize(300, 100);
    // The window owns the pipe as its parent and deletes it. A child of a window not yet shown is
    // not visible, so the pipe must still be at rest here.
    auto* pipe = new Pipe(Qt::Horizontal, &window);
    pipe->setGeometry(10, 10, 183, 15);
    EXPECT_FALSE(pipe->Flowing());
    ASSERT_TRUE(widgettest::Show(window));
    EXPECT_TRUE(pipe->Flowing());
    const int start = pipe->FlowOffset();
    EXPECT_TRUE(widgettest::WaitFor([&] { return pipe->FlowOffset() != start; }));
    pipe->hide();
    EXPECT_FALSE(pipe->Flowing());
    pipe->show();
    EXPECT_TRUE(pipe->Flowing());
}

TEST(Pipe, ABlackTubeCarriesYellowMarksInEitherOrientation) {
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        Pipe pipe(orientation);
        pipe.resize(orientation == Qt::Horizontal ? QSize(183, 15) : QSize(15, 183));
        const QImage image = widgettest::Render(pipe);
        int yellow = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() < 80) ++yellow;
                if (Brightness(c) < 90) ++dark;
            }
        EXPECT_GT(yellow, 100) << orientation;
        EXPECT_GT(dark, yellow) << orientation;
        // One mark every 16 pixels along the pipe.
        const int along = orientation == Qt::Horizontal ? image.width() : image.height();
        int marks = 0;
        bool inMark = false;
        // Walks one line of pixels along the pipe, at 7 of 0 to 14 across, which is the middle. A
        // mark is counted where yellow begins, so its length does not matter. 183 / 16 gives 11,
        // with one more or less for a mark cut off at an end.
        for (int i = 0; i < along; ++i) {
            const QColor c = orientation == Qt::Horizontal ? image.pixelColor(i, 7) : image.pixelColor(7, i);
            const bool isYellow = c.red() > 200 && c.green() > 200 && c.blue() < 80;
            if (isYellow && !inMark) ++marks;
            inMark = isYellow;
        }
        EXPECT_NEAR(marks, along / (Pipe::kMarkLength + Pipe::kMarkGap), 1) << orientation;
    }
}

// ---------------------------------------------------------------- repaints

// The display sets every instrument five times a second, mostly to what it
// already shows: a setter that changes nothing on the face must not repaint.
using widgettest::ExpectRepaints;

TEST(LedBar, RepaintsOnlyWhenItsFaceChanges) {
    auto* bar = new LedBar;
    bar->resize(121, 15);  // 29 segments of 4 pixels
    // Half of 29 segments is 14.5, and 50.5 gives 14.645. Both round to 15 and truncate to 14, so
    // that small step must leave the face as it is, while 80 gives 23.2 and lights more.
    bar->SetPosition(50);
    ExpectRepaints<LedBar>(bar,
                           {
                               {"same position", [](LedBar& b) { b.SetPosition(50); }, false},
                               {"within the same segment", [](LedBar& b) { b.SetPosition(50.5); }, false},
                               {"same scale",
                                [](LedBar& b) {
                                    b.SetPositionMin(0);
                                    b.SetPositionMax(100);
                                },
                                false},
                               {"same sections",
                                [](LedBar& b) {
                                    // A new bar already has these values, so writing them must
                                    // count as no change. If a default is ever changed, this step
                                    // has to follow it, or it will repaint.
                                    b.SetSectionCount(3);
                                    b.SetSectionEnd1(50);
                                    b.SetSectionEnd2(75);
                                },
                                false},
                               {"same colours",
                                [](LedBar& b) {
                                    b.SetSectionColor1(b.SectionColor1());
                                    b.SetSectionColor2(b.SectionColor2());
                                    b.SetSectionColor3(b.SectionColor3());
                                },
                                false},
                               {"same geometry", [](LedBar& b) { b.SetSegmentGeometry(3, 1, 2); }, false},
                               {"another segment lit", [](LedBar& b) { b.SetPosition(80); }, true},
                               {"new scale", [](LedBar& b) { b.SetPositionMax(200); }, true},
                               {"new section end", [](LedBar& b) { b.SetSectionEnd1(20); }, true},
                               {"new colour", [](LedBar& b) { b.SetSectionColor1(QColor(0, 0, 255)); }, true},
                               {"new geometry", [](LedBar& b) { b.SetSegmentGeometry(4, 1, 2); }, true},
                           });
}

TEST(LedRound, RepaintsOnlyWhenItsFaceChanges) {
    auto* lamp = new LedRound;
    lamp->resize(15, 15);
    lamp->SetInactiveColor(QColor(0, 68, 0));
    ExpectRepaints<LedRound>(
        lamp, {
                  {"same state", [](LedRound& l) { l.SetActive(false); }, false},
                  {"same colours",
                   [](LedRound& l) {
                       l.SetActiveColor(QColor(0, 255, 0));
                       l.SetInactiveColor(QColor(0, 68, 0));
                   },
                   false},
                  {"lit", [](LedRound& l) { l.SetActive(true); }, true},
                  {"new colour", [](LedRound& l) { l.SetActiveColor(QColor(255, 0, 0)); }, true},
                  {"new unlit colour", [](LedRound& l) { l.SetInactiveColor(QColor(68, 0, 0)); }, true},
              });
}

TEST(SevenSegment, RepaintsOnlyWhenItsFaceChanges) {
    auto* counter = new SevenSegment;
    counter->resize(115, 33);
    counter->SetValue(12);
    ExpectRepaints<SevenSegment>(
        counter, {
                     {"same value", [](SevenSegment& c) { c.SetValue(12); }, false},
                     {"same look",
                      [](SevenSegment& c) {
                          // A new counter starts with these settings: five digits, red, no unlit
                          // segments, no leading zeros. Writing them again must therefore not
                          // repaint.
                          c.SetDigitCount(5);
                          c.SetSegmentColor(QColor(255, 0, 0));
                          c.SetShowOffSegments(false);
                          c.SetShowLeadingZeros(false);
                      },
                      false},
                     {"new value", [](SevenSegment& c) { c.SetValue(13); }, true},
                     {"new digit count", [](SevenSegment& c) { c.SetDigitCount(4); }, true},
                     {"new colour", [](SevenSegment& c) { c.SetSegmentColor(QColor(0, 255, 0)); }, true},
                     {"unlit segments shown", [](SevenSegment& c) { c.SetShowOffSegments(true); }, true},
                     {"leading zeros", [](SevenSegment& c) { c.SetShowLeadingZeros(true); }, true},
                 });
}

}  // namespace
