#pragma once
// Drawing shared by the panel instruments (bar meter, lamp, counter): a dark
// instrument face inside a thin lowered bezel, and the dim version of a
// colour that an unlit LED segment shows.
#include <QColor>
#include <QPainter>
#include <QRectF>

namespace platform::instrument {

// Face colour behind segments and digits.
inline const QColor kFace(18, 20, 22);

// Draws the bezel and face over `outer` and returns the face's inner area.
QRectF DrawBezel(QPainter& painter, const QRectF& outer, qreal radius = 2.0);

// What an unlit segment of `lit` looks like on the dark face.
QColor Unlit(const QColor& lit);

// A segment lit in `color`: a flat body with a lighter core, so a row of
// segments reads as LEDs rather than a solid fill.
void DrawLitSegment(QPainter& painter, const QRectF& segment, const QColor& color);
void DrawUnlitSegment(QPainter& painter, const QRectF& segment, const QColor& color);

}  // namespace platform::instrument
