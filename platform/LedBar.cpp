/*
 * Draws a segmented meter and avoids repaints that would not alter it. Setters store a value and
 * call Changed, which asks Qt for a repaint; SetPosition does so only if the number of lit
 * segments differs. Painting takes the segment area, the count that fits, the lit count and each
 * segment's colour from the same methods that callers can query. Nothing is cached, so a new
 * widget size or scale counts at the next call.
 */
#include "platform/LedBar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/InstrumentPaint.h"

namespace platform {

LedBar::LedBar(QWidget* parent) : QWidget(parent) {}

void LedBar::Changed() { update(); }

// The display sets every meter five times a second, mostly to what it
// already shows: only a value that changes the face repaints the bar.
void LedBar::SetPositionMin(double value) {
    if (value == min_) return;
    min_ = value;
    Changed();
}

void LedBar::SetPositionMax(double value) {
    if (value == max_) return;
    max_ = value;
    Changed();
}

double LedBar::Position() const {
    // std::clamp needs its lower bound not above the upper one, so a reversed scale gives the raw
    // value.
    if (min_ > max_) return position_;
    return std::clamp(position_, min_, max_);
}

// The position is stored as written, not clamped: 120 on a scale of 0 to 100 reads back as 100,
// and as 120 once the maximum is raised to 200. NaN is dropped because it cannot be placed on the
// scale.
void LedBar::SetPosition(double value) {
    if (std::isnan(value) || value == position_) return;
    // A level that drifts within one segment leaves the face as it is.
    const int litBefore = LitSegmentCount();
    position_ = value;
    if (LitSegmentCount() != litBefore) Changed();
}

void LedBar::SetSectionCount(int count) {
    count = std::clamp(count, 1, 3);
    if (count == sections_) return;
    sections_ = count;
    Changed();
}

void LedBar::SetSectionEnd1(double value) {
    if (value == end1_) return;
    end1_ = value;
    Changed();
}

void LedBar::SetSectionEnd2(double value) {
    if (value == end2_) return;
    end2_ = value;
    Changed();
}

void LedBar::SetSectionColor(int index, const QColor& color) {
    if (color == colors_[index]) return;
    colors_[index] = color;
    Changed();
}

void LedBar::SetSectionColor1(const QColor& color) { SetSectionColor(0, color); }
void LedBar::SetSectionColor2(const QColor& color) { SetSectionColor(1, color); }
void LedBar::SetSectionColor3(const QColor& color) { SetSectionColor(2, color); }

void LedBar::SetSegmentGeometry(int size, int spacing, int margin) {
    size = std::max(1, size);
    spacing = std::max(0, spacing);
    margin = std::max(0, margin);
    if (size == segmentSize_ && spacing == segmentSpacing_ && margin == segmentMargin_) return;
    segmentSize_ = size;
    segmentSpacing_ = spacing;
    segmentMargin_ = margin;
    Changed();
}

QRectF LedBar::SegmentArea() const {
    // One pixel of bezel all round, then the margin.
    const qreal inset = 1 + segmentMargin_;
    return QRectF(rect()).adjusted(inset, inset, -inset, -inset);
}

int LedBar::SegmentCount() const {
    const QRectF area = SegmentArea();
    if (area.width() < segmentSize_ || area.height() <= 0) return 0;
    // The last segment needs no gap after it, hence the added spacing. At 160 pixels wide with the
    // default geometry the area is 154, and (154 + 1) / (3 + 1) gives 38 segments.
    return static_cast<int>((area.width() + segmentSpacing_) / (segmentSize_ + segmentSpacing_));
}

int LedBar::LitSegmentCount() const {
    const int count = SegmentCount();
    // Requiring a maximum above the minimum also keeps the division below from dividing by zero.
    if (count == 0 || !(max_ > min_)) return 0;
    const double fraction = (Position() - min_) / (max_ - min_);
    // A segment lights once the value reaches its middle.
    return std::clamp(static_cast<int>(std::floor(fraction * count + 0.5)), 0, count);
}

// The colour goes by the value at the segment's middle. With 38 segments on 0 to 100 and the first
// section ending at 50, segment 18 stands for about 48.7 and takes colour 1, segment 19 for about
// 51.3 and takes colour 2.
QColor LedBar::SegmentColor(int segment) const {
    const int count = std::max(1, SegmentCount());
    const double middle = min_ + (max_ - min_) * (segment + 0.5) / count;
    if (sections_ == 1 || middle <= end1_) return colors_[0];
    if (sections_ == 2 || middle <= end2_) return colors_[1];
    return colors_[2];
}

void LedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    instrument::DrawBezel(painter, QRectF(rect()), 1.5);
    const QRectF area = SegmentArea();
    const int count = SegmentCount();
    const int lit = LitSegmentCount();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count; ++i) {
        const QRectF segment(area.left() + i * (segmentSize_ + segmentSpacing_), area.top(), segmentSize_,
                             area.height());
        if (i < lit)
            instrument::DrawLitSegment(painter, segment, SegmentColor(i));
        else
            instrument::DrawUnlitSegment(painter, segment, SegmentColor(i));
    }
}

}  // namespace platform
