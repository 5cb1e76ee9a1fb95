/*
 * Paints a round lamp in layers, each over the last: a metallic ring, the lamp body, then a
 * reflection. The setters ask for a repaint only when the value differs, and paintEvent works out
 * the whole picture from the widget's size, the active flag and the two colours.
 */
#include "platform/LedRound.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace platform {

LedRound::LedRound(QWidget* parent) : QWidget(parent) {}

void LedRound::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    update();
}

void LedRound::SetActiveColor(const QColor& color) {
    if (color == activeColor_) return;
    activeColor_ = color;
    update();
}

QColor LedRound::InactiveColor() const {
    // Without a colour of its own the lamp divides the active colour's brightness by 3.8, so full
    // green at 255 drops to about 67. Setting an invalid colour brings this back.
    return inactiveColor_.isValid() ? inactiveColor_ : activeColor_.darker(380);
}

void LedRound::SetInactiveColor(const QColor& color) {
    if (color == inactiveColor_) return;
    inactiveColor_ = color;
    update();
}

void LedRound::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The lamp is the largest centred circle that fits: a 40 by 15 widget gives a side of 15
    // starting at x = 12.5.
    const qreal side = std::min(width(), height());
    const QRectF outer((width() - side) / 2.0, (height() - side) / 2.0, side, side);

    // Bezel ring, lit from the top left.
    QLinearGradient rim(outer.topLeft(), outer.bottomRight());
    rim.setColorAt(0.0, QColor(210, 212, 216));
    rim.setColorAt(1.0, QColor(60, 62, 66));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rim);
    painter.drawEllipse(outer);

    // The ring is an eighth of the side but at least one pixel: 1.875 at a side of 15, and 1
    // rather than 0.75 at a side of 6.
    const qreal ring = std::max<qreal>(1.0, side / 8.0);
    const QRectF lamp = outer.adjusted(ring, ring, -ring, -ring);
    const QColor body = active_ ? activeColor_ : InactiveColor();
    // The gradient's centre sits up and to the left of the lamp's, matching the light on the ring.
    QRadialGradient fill(lamp.center() - QPointF(lamp.width() * 0.15, lamp.height() * 0.15), lamp.width() * 0.65);
    if (active_) {
        // A bright core fading to the colour: the lamp seems to glow.
        fill.setColorAt(0.0, body.lighter(170));
        fill.setColorAt(0.45, body);
        fill.setColorAt(1.0, body.darker(150));
    } else {
        fill.setColorAt(0.0, body.lighter(140));
        fill.setColorAt(1.0, body.darker(160));
    }
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(20, 20, 20), 0.6));
    painter.drawEllipse(lamp);

    // A small reflection on the glass.
    const QRectF glint(lamp.left() + lamp.width() * 0.22, lamp.top() + lamp.height() * 0.16, lamp.width() * 0.32,
                       lamp.height() * 0.24);
    QRadialGradient shine(glint.center(), glint.width() / 2);
    shine.setColorAt(0.0, QColor(255, 255, 255, active_ ? 210 : 110));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawEllipse(glint);
}

}  // namespace platform
