/*
 * Draws a whole number as slanted seven-segment digits inside a bezel. The setters store a value
 * and request a repaint only when it changes. Painting first turns the number into a text of fixed
 * length, then maps each character to a bit mask of lit segments and draws these as hexagons, from
 * the rightmost digit to the left.
 */
#include "platform/SevenSegment.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "platform/InstrumentPaint.h"

namespace platform {

namespace {
// Segments a to g as bits 0 to 6: a top, b top right, c bottom right,
// d bottom, e bottom left, f top left, g middle.
constexpr unsigned char kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// A segment as a long hexagon between two points, `thickness` across.
QPolygonF SegmentShape(QPointF from, QPointF to, qreal thickness) {
    const qreal half = thickness / 2;
    // The ends must come left to right or top to bottom, since the corners are moved inward from
    // each. From (0, 10) to (20, 10) with thickness 4, the upper corners are (2, 8) and (18, 8).
    // Any pair with differing y is treated as vertical.
    if (from.y() == to.y()) {
        return QPolygonF({from, {from.x() + half, from.y() - half}, {to.x() - half, to.y() - half}, to,
                          {to.x() - half, to.y() + half}, {from.x() + half, from.y() + half}});
    }
    return QPolygonF({from, {from.x() + half, from.y() + half}, {to.x() + half, to.y() - half}, to,
                      {to.x() - half, to.y() - half}, {from.x() - half, from.y() + half}});
}

void DrawDigit(QPainter& painter, const QRectF& box, unsigned char lit, const QColor& on, const QColor* off) {
    const qreal t = std::max<qreal>(1.5, box.width() * 0.2);
    const qreal gap = std::max<qreal>(0.5, t * 0.12);
    // The segments' centre lines lie half a thickness inside the box, so their outer edges just
    // touch it.
    const qreal left = box.left() + t / 2, right = box.right() - t / 2;
    const qreal top = box.top() + t / 2, bottom = box.bottom() - t / 2;
    const qreal middle = (top + bottom) / 2;
    const QPolygonF shapes[7] = {
        SegmentShape({left + gap, top}, {right - gap, top}, t),
        SegmentShape({right, top + gap}, {right, middle - gap}, t),
        SegmentShape({right, middle + gap}, {right, bottom - gap}, t),
        SegmentShape({left + gap, bottom}, {right - gap, bottom}, t),
        SegmentShape({left, middle + gap}, {left, bottom - gap}, t),
        SegmentShape({left, top + gap}, {left, middle - gap}, t),
        SegmentShape({left + gap, middle}, {right - gap, middle}, t),
    };
    // The order of shapes must match the bit order of the mask, as s indexes both.
    for (int s = 0; s < 7; ++s) {
        const bool isLit = (lit >> s) & 1;
        if (!isLit && !off) continue;
        painter.setBrush(isLit ? on : *off);
        painter.drawPolygon(shapes[s]);
    }
}
}  // namespace

SevenSegment::SevenSegment(QWidget* parent) : QWidget(parent) {}

void SevenSegment::SetValue(qint64 value) {
    if (value == value_) return;
    value_ = value;
    update();
}

void SevenSegment::SetDigitCount(int count) {
    // Clamping comes before the comparison, so asking for 12 digits when 9 are set counts as no
    // change.
    count = std::clamp(count, 1, 9);
    if (count == digits_) return;
    digits_ = count;
    update();
}

void SevenSegment::SetSegmentColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void SevenSegment::SetShowOffSegments(bool show) {
    if (show == showOff_) return;
    showOff_ = show;
    update();
}

void SevenSegment::SetShowLeadingZeros(bool show) {
    if (show == leadingZeros_) return;
    leadingZeros_ = show;
    update();
}

QString SevenSegment::DisplayText() const {
    // With at most 9 digits the power of ten fits easily in 64 bits. The clamp keeps the number
    // within digits_ characters and the padding fills it up to that length, which paintEvent
    // relies on when it indexes the text.
    qint64 largest = 1;
    for (int i = 0; i < digits_; ++i) largest *= 10;
    const qint64 shown = std::clamp<qint64>(value_, 0, largest - 1);
    return QString::number(shown).rightJustified(digits_, leadingZeros_ ? QLatin1Char('0') : QLatin1Char(' '));
}

void SevenSegment::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF face = instrument::DrawBezel(painter, QRectF(rect()), 2.5);
    const qreal pad = std::max<qreal>(2.0, face.height() * 0.14);
    const QRectF area = face.adjusted(pad, pad, -pad, -pad);
    const qreal gap = std::max<qreal>(2.0, area.height() * 0.16);
    // Height limits the digit width unless the row would not fit. For an area 20 high with 5
    // digits the gap is 3.2: at 100 wide the digits are 11 wide, at 50 wide they shrink to 7.44.
    const qreal digitWidth = std::min(area.height() * 0.55, (area.width() - gap * (digits_ - 1)) / digits_);
    if (digitWidth <= 1 || area.height() <= 2) return;

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // The digits lean slightly forward, as on a display tube.
    painter.translate(area.center().y() * 0.08, 0);
    // The shear moves a point left by 0.08 of its y, and the translation before it adds that
    // amount back for the middle row, so the digits lean about their centre instead of drifting
    // left.
    painter.shear(-0.08, 0);
    const QColor off = instrument::Unlit(color_);
    const QString text = DisplayText();
    qreal x = area.right() - digitWidth;
    for (int i = digits_ - 1; i >= 0; --i, x -= digitWidth + gap) {
        const QChar c = text.at(i);
        // A blank has no lit segments, yet it is still drawn so that its unlit segments show when
        // they are enabled.
        const unsigned char lit = c.isDigit() ? kDigitSegments[c.digitValue()] : 0;
        DrawDigit(painter, QRectF(x, area.top(), digitWidth, area.height()), lit, color_,
                  showOff_ ? &off : nullptr);
    }
}

}  // namespace platform
