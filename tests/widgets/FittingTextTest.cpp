// Texts that shrink to fit a fixed place: never below four fifths of their
// size, and two texts sharing a row never run into each other.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "platform/FittingText.h"

namespace {

QFont Font(double points) {
    QFont font("DejaVu Sans");
    font.setPointSizeF(points);
    return font;
}

TEST(FittingTextTest, ATextIsDrawnSmallerOnlyDownToFourFifthsOfItsSize) {
    const QFont full = Font(10);
    const QString text = "Entrelacement profond :";
    const int needs = platform::TextWidth(QFontMetrics(full), text);
    EXPECT_EQ(platform::FittedFont(full, text, needs).pointSizeF(), 10);
    const QFont smaller = platform::FittedFont(full, text, needs * 9 / 10);
    EXPECT_LT(smaller.pointSizeF(), 10);
    EXPECT_LE(platform::TextWidth(QFontMetrics(smaller), text), needs * 9 / 10);
    EXPECT_EQ(platform::FittedFont(full, text, needs / 2).pointSizeF(), 8);
}

// A value and the caption after it on one row of 230 pixels, 6 apart.
class SharedRow : public ::testing::Test {
protected:
    void SetUp() override {
        for (platform::FittingLabel* label : {&value, &caption}) {
            label->setFont(Font(9));
            label->setGeometry(0, 0, 230, 17);
        }
        value.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value.ShareRowWith(&caption, 6);
    }
    static int Drawn(const platform::FittingLabel& label) {
        return platform::TextWidth(QFontMetrics(label.DrawnFont()), label.text());
    }

    QWidget row;  // the panel page
    platform::FittingLabel value{"-", &row};
    platform::FittingLabel caption{"Transport Id :", &row};
};

TEST_F(SharedRow, TextsThatFitTogetherKeepTheirSize) {
    value.setText("17.250 Mbps");
    EXPECT_EQ(value.DrawnFont().pointSizeF(), 9);
    EXPECT_EQ(caption.DrawnFont().pointSizeF(), 9);
}

TEST_F(SharedRow, LongTextsShrinkAlikeAndStayApart) {
    value.setText("Abilitato - 65535");
    caption.setText("Interleaving profondo :");
    const double a = value.DrawnFont().pointSizeF(), b = caption.DrawnFont().pointSizeF();
    EXPECT_LT(a, 9);
    EXPECT_NEAR(a, b, 0.5);
    EXPECT_LE(Drawn(value) + 6 + Drawn(caption), 230);
}

}  // namespace
