#pragma once
// The level, quality, download and FIFO meters: a horizontal bar of LED
// segments on a dark face, filling from the left. The scale runs from
// PositionMin to PositionMax; up to three sections colour the segments by the
// value they stand for (section 1 up to SectionEnd1, section 2 up to
// SectionEnd2, section 3 above). Lit segments show their section colour,
// unlit ones a dim version of it.
//
// Position reads back clamped into the scale. Scale ends may be written in
// any order; while PositionMin is above PositionMax nothing is lit.
//
// A setter repaints the bar only when what it shows changes: a value written
// again, or a position that lights the same segments, draws nothing.
#include <QColor>
#include <QWidget>

namespace platform {

class LedBar : public QWidget {
    Q_OBJECT
public:
    explicit LedBar(QWidget* parent = nullptr);

    double PositionMin() const { return min_; }
    void SetPositionMin(double value);
    double PositionMax() const { return max_; }
    void SetPositionMax(double value);
    double Position() const;
    void SetPosition(double value);

    // 1, 2 or 3 sections.
    int SectionCount() const { return sections_; }
    void SetSectionCount(int count);
    double SectionEnd1() const { return end1_; }
    void SetSectionEnd1(double value);
    double SectionEnd2() const { return end2_; }
    void SetSectionEnd2(double value);
    QColor SectionColor1() const { return colors_[0]; }
    void SetSectionColor1(const QColor& color);
    QColor SectionColor2() const { return colors_[1]; }
    void SetSectionColor2(const QColor& color);
    QColor SectionColor3() const { return colors_[2]; }
    void SetSectionColor3(const QColor& color);

    // Segment geometry in pixels: length of a segment along the bar, gap
    // between segments, and the margin between the bezel and the segments.
    int SegmentSize() const { return segmentSize_; }
    int SegmentSpacing() const { return segmentSpacing_; }
    int SegmentMargin() const { return segmentMargin_; }
    void SetSegmentGeometry(int size, int spacing, int margin);

    // How many segments fit at the present width, and how many are lit.
    int SegmentCount() const;
    int LitSegmentCount() const;
    // The colour a segment takes when lit (0-based from the left).
    QColor SegmentColor(int segment) const;

    QSize sizeHint() const override { return QSize(160, 15); }
    QSize minimumSizeHint() const override { return QSize(16, 6); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF SegmentArea() const;
    void SetSectionColor(int index, const QColor& color);
    void Changed();

    double min_ = 0;
    double max_ = 100;
    double position_ = 0;  // as written; clamped when read and drawn
    int sections_ = 3;
    double end1_ = 50;
    double end2_ = 75;
    QColor colors_[3] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0)};
    int segmentSize_ = 3;
    int segmentSpacing_ = 1;
    int segmentMargin_ = 2;
};

}  // namespace platform
