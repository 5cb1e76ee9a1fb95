/*
 * Paints the building blocks of an instrument: a bezel, whose returned inner rectangle bounds the
 * contents, and segments, lit or dim. The bezel restores the painter's state afterwards, and the
 * segments change none. Dim colours are blended from the same face colour that fills the bezel.
 */
#include "platform/InstrumentPaint.h"

#include <QLinearGradient>
#include <algorithm>

namespace platform::instrument {

QRectF DrawBezel(QPainter& painter, const QRectF& outer, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Lowered rim: darker at the top left, catching light at the bottom right.
    QLinearGradient rim(outer.topLeft(), outer.bottomRight());
    rim.setColorAt(0.0, QColor(70, 72, 76));
    rim.setColorAt(1.0, QColor(200, 202, 206));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rim);
    painter.drawRoundedRect(outer, radius, radius);
    // The inset of 1 on each side leaves the rim showing as a thin border.
    const QRectF face = outer.adjusted(1, 1, -1, -1);
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0.0, kFace.darker(130));
    shade.setColorAt(0.5, kFace);
    shade.setColorAt(1.0, kFace.lighter(125));
    painter.setBrush(shade);
    // The clamp keeps a radius below 1 from turning negative.
    painter.drawRoundedRect(face, std::max<qreal>(0.0, radius - 1), std::max<qreal>(0.0, radius - 1));
    painter.restore();
    return face;
}

QColor Unlit(const QColor& lit) {
    // About a fifth of the colour over the face: the section stays
    // recognisable without looking lit.
    const qreal share = 0.22;
    // Pure red (255, 0, 0) gives about (70, 16, 17); the result is opaque whatever the alpha of
    // `lit`.
    return QColor::fromRgbF(kFace.redF() + (lit.redF() - kFace.redF()) * share,
                            kFace.greenF() + (lit.greenF() - kFace.greenF()) * share,
                            kFace.blueF() + (lit.blueF() - kFace.blueF()) * share);
}

void DrawLitSegment(QPainter& painter, const QRectF& segment, const QColor& color) {
    painter.fillRect(segment, color);
    // A height of 8 gives an inset of 2 and a core of 4, the middle half; below 5 the segment
    // stays flat.
    if (segment.height() >= 5 && segment.width() >= 1) {
        const qreal inset = segment.height() / 4;
        painter.fillRect(segment.adjusted(0, inset, 0, -inset), color.lighter(135));
    }
}

void DrawUnlitSegment(QPainter& painter, const QRectF& segment, const QColor& color) {
    painter.fillRect(segment, Unlit(color));
}

}  // namespace platform::instrument
