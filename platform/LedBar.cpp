#include "platform/LedBar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/InstrumentPaint.h"

namespace platform {

LedBar::LedBar(QWidget* parent) : QWidget(parent) {}

void LedBar::Changed() { update(); }

void LedBar::SetPositionMin(double value) {
    min_ = value;
    Changed();
}

void LedBar::SetPositionMax(double value) {
    max_ = value;
    Changed();
}

double LedBar::Position() const {
    if (min_ > max_) return position_;
    return std::clamp(position_, min_, max_);
}

void LedBar::SetPosition(double value) {
    if (std::isnan(value)) return;
    position_ = value;
    Changed();
}

void LedBar::SetSectionCount(int count) {
    sections_ = std::clamp(count, 1, 3);
    Changed();
}

void LedBar::SetSectionEnd1(double value) {
    end1_ = value;
    Changed();
}

void LedBar::SetSectionEnd2(double value) {
    end2_ = value;
    Changed();
}

void LedBar::SetSectionColor1(const QColor& color) {
    colors_[0] = color;
    Changed();
}

void LedBar::SetSectionColor2(const QColor& color) {
    colors_[1] = color;
    Changed();
}

void LedBar::SetSectionColor3(const QColor& color) {
    colors_[2] = color;
    Changed();
}

void LedBar::SetSegmentGeometry(int size, int spacing, int margin) {
    segmentSize_ = std::max(1, size);
    segmentSpacing_ = std::max(0, spacing);
    segmentMargin_ = std::max(0, margin);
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
    return static_cast<int>((area.width() + segmentSpacing_) / (segmentSize_ + segmentSpacing_));
}

int LedBar::LitSegmentCount() const {
    const int count = SegmentCount();
    if (count == 0 || !(max_ > min_)) return 0;
    const double fraction = (Position() - min_) / (max_ - min_);
    // A segment lights once the value reaches its middle.
    return std::clamp(static_cast<int>(std::floor(fraction * count + 0.5)), 0, count);
}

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
