/*
 * Paints a shaded tube with triangles that appear to move along it. A timer that runs only between
 * the show and hide events advances one shared offset and asks for a repaint, and painting derives
 * the position of each triangle from that offset. Setters repaint only on a real change.
 */
#include "platform/Pipe.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

namespace platform {

Pipe::Pipe(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &Pipe::Step);
}

void Pipe::SetOrientation(Qt::Orientation orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    update();
}

void Pipe::SetColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void Pipe::SetFlowColor(const QColor& color) {
    if (color == flowColor_) return;
    flowColor_ = color;
    update();
}

QSize Pipe::sizeHint() const { return orientation_ == Qt::Horizontal ? QSize(120, 15) : QSize(15, 120); }

void Pipe::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void Pipe::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The offset is kept, so the marks continue from where they stood when the pipe is shown
    // again.
    timer_.stop();
}

void Pipe::Step() {
    // The pattern repeats every 16 pixels, so going from 15 back to 0 shows no jump.
    offset_ = (offset_ + 1) % (kMarkLength + kMarkGap);
    update();
}

void Pipe::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool horizontal = orientation_ == Qt::Horizontal;
    // Work in "along the pipe" coordinates: x along, y across.
    if (!horizontal) {
        // After the shift and the quarter turn, a point (x, y) lands at (width - y, x): x runs
        // down the widget and y runs from its right edge to its left.
        painter.translate(width(), 0);
        painter.rotate(90);
    }
    const qreal length = horizontal ? width() : height();
    const qreal across = horizontal ? height() : width();

    // The tube: shaded across its width so it reads as round.
    const QColor edge = QColor(color_).darker(200);
    // lighter() scales the brightness, which leaves black as black, so dark colours get a fixed
    // grey to keep the tube looking round.
    const QColor highlight = color_.value() < 60 ? QColor(84, 84, 90) : QColor(color_).lighter(150);
    QLinearGradient shade(0, 0, 0, across);
    shade.setColorAt(0.0, edge);
    shade.setColorAt(0.3, highlight);
    shade.setColorAt(0.6, color_);
    shade.setColorAt(1.0, edge);
    painter.fillRect(QRectF(0, 0, length, across), shade);

    // Flow marks: triangles pointing downstream.
    const qreal inset = across * 0.25;
    const int period = kMarkLength + kMarkGap;
    painter.setPen(Qt::NoPen);
    painter.setBrush(flowColor_);
    // Starting one period early lets a mark slide in over the edge: at offset 12 the first one
    // spans -4 to 4 and is cut by the widget, where a start at the offset itself would leave that
    // end bare.
    for (qreal x = offset_ - period; x < length; x += period) {
        const QPolygonF mark({QPointF(x, inset), QPointF(x + kMarkLength, across / 2), QPointF(x, across - inset)});
        painter.drawPolygon(mark);
    }
}

}  // namespace platform
