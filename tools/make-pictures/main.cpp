// Draws the configurator's pictures with QPainter and writes them as PNG
// files: the 22 pictures of the main window's list (16 x 16), the window icon
// in four sizes and the main window's background picture.
//
//   make-pictures [DIR] [--sheet FILE]
//
// DIR defaults to the source tree's resources/pictures. --sheet also writes an
// enlarged contact sheet of every picture, to judge them by eye.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QVector>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

// A new QImage holds undefined pixels, so the fill is what makes the ground transparent.
QImage Canvas(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Each picture gets its own canvas and painter, so no pen, brush or hint passes from one picture
// to the next. Parts combined within one picture do share the painter, and each has to set what it
// depends on.
QImage Render(int size, const Draw& draw) {
    QImage image = Canvas(size);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// Filling a unit square leaves the painter's pen and brush out of it, so this can be called
// between other drawing steps.
void Pixel(QPainter& p, int x, int y, const QColor& c) { p.fillRect(x, y, 1, 1, c); }

// Pixels from a small bitmap: 'X' paints, anything else leaves the pixel.
void Bitmap(QPainter& p, int left, int top, const QStringList& rows, const QColor& c) {
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == QLatin1Char('X')) Pixel(p, left + x, top + y, c);
        }
    }
}

// ---------------------------------------------------------------- computers

const QColor kOutline(40, 44, 52);
const QColor kCase(196, 200, 208);
const QColor kCaseShadow(140, 146, 156);

// The gradient runs from corner to corner of the glass, so it fits a glass of another size without
// changes. Dark glass gets a single lighter pixel as its reflection.
void Screen(QPainter& p, const QRect& glass, bool lit) {
    if (lit) {
        QLinearGradient g(glass.topLeft(), glass.bottomRight());
        g.setColorAt(0.0, QColor(190, 240, 255));
        g.setColorAt(0.5, QColor(80, 190, 250));
        g.setColorAt(1.0, QColor(30, 120, 220));
        p.fillRect(glass, g);
    } else {
        p.fillRect(glass, QColor(34, 46, 62));
        Pixel(p, glass.left(), glass.top(), QColor(86, 100, 120));
    }
}

// A monitor: outlined case, glass, neck and foot.
void Monitor(QPainter& p, const QRect& frame, bool lit, int footWidth) {
    // QRect::bottom() is the last row inside the frame, top + height - 1, so the neck takes the
    // row below it and the foot the one after. For the near computer, with top 4 and height 9,
    // these are rows 13 and 14 of the 16; a taller frame would soon push the foot off the canvas.
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cx = frame.left() + frame.width() / 2;
    // Foot and neck.
    p.fillRect(cx - footWidth / 2, frame.bottom() + 2, footWidth, 1, kOutline);
    p.fillRect(cx - 1, frame.bottom() + 1, 2, 1, kCaseShadow);
    // Case.
    p.fillRect(frame, kOutline);
    // Each layer is painted over the one before, one pixel further in: outline, case, glass. The
    // 10 x 8 frame is left with 6 x 4 pixels of glass, the 11 x 9 frame with 7 x 5.
    p.fillRect(frame.adjusted(1, 1, -1, -1), kCase);
    p.fillRect(frame.left() + 1, frame.bottom() - 1, frame.width() - 2, 1, kCaseShadow);
    Screen(p, frame.adjusted(2, 2, -2, -2), lit);
}

// The frames overlap in columns 6 to 10 and rows 4 to 7, so the order of the two calls decides
// which computer hides the other. The parameters stand the other way round, near before far:
// (true, false) lights the front screen.
void Computers(QPainter& p, bool nearLit, bool farLit) {
    Monitor(p, QRect(6, 0, 10, 8), farLit, 6);    // the far computer, behind
    Monitor(p, QRect(0, 4, 11, 9), nearLit, 7);   // the near one, in front
}

// Both diagonals are in one path, stroked first in wide white and then in narrower red. Stroked
// one after the other, the white of the second would cut through the red of the first. The widths
// leave a white rim of (4.2 - 2.4) / 2 = 0.9 pixels.
void RedCross(QPainter& p, const QPointF& centre, qreal half) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath cross;
    cross.moveTo(centre + QPointF(-half, -half));
    cross.lineTo(centre + QPointF(half, half));
    cross.moveTo(centre + QPointF(half, -half));
    cross.lineTo(centre + QPointF(-half, half));
    p.strokePath(cross, QPen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(cross, QPen(QColor(220, 20, 20), 2.4, Qt::SolidLine, Qt::RoundCap));
}

// ---------------------------------------------------------------- services

// A film strip lying across the picture.
void FilmStrip(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor film(48, 40, 34);
    p.fillRect(0, 3, 16, 10, film);
    // Sprocket holes two pixels wide at every third column: 1-2, 4-5 and so on to 13-14, which
    // leaves columns 0 and 15 dark at both ends.
    for (int x = 1; x < 16; x += 3) {
        p.fillRect(x, 4, 2, 1, QColor(236, 232, 220));
        p.fillRect(x, 11, 2, 1, QColor(236, 232, 220));
    }
    // Two frames with a sky-and-ground picture.
    for (int left : {1, 9}) {
        // The sky fills rows 6 to 9 and the ground then covers the lower two, so these calls
        // cannot change places.
        p.fillRect(left, 6, 6, 4, QColor(120, 190, 240));
        p.fillRect(left, 8, 6, 2, QColor(90, 170, 80));
    }
}

// With a badge over the corner only the inner wave is drawn, so the two
// shapes do not run into each other.
void Loudspeaker(QPainter& p, bool outerWave) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath body;
    // With a pen one pixel wide, a line at 1.5 covers exactly the pixel from 1 to 2. The half
    // coordinates thus keep the upright and level edges sharp although antialiasing is on.
    body.moveTo(1.5, 5.5);
    body.lineTo(4.5, 5.5);
    body.lineTo(8.5, 1.5);
    body.lineTo(8.5, 14.5);
    body.lineTo(4.5, 10.5);
    body.lineTo(1.5, 10.5);
    body.closeSubpath();
    QLinearGradient shade(0, 0, 0, 16);
    shade.setColorAt(0.0, QColor(150, 156, 168));
    shade.setColorAt(1.0, QColor(70, 76, 88));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(shade);
    p.drawPath(body);
    // Sound waves.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 110, 210), 1.3, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, counter-clockwise from 3 o'clock: this wave runs
    // from 50 degrees below the horizontal to 50 above it.
    p.drawArc(QRectF(6.5, 5.0, 5.0, 6.0), -50 * 16, 100 * 16);
    // Without the full outer wave a short piece of it remains, from 25 to 60 degrees above the
    // horizontal. It ends at a height of about 5.7, above the clock face that starts at 8.
    if (outerWave)
        p.drawArc(QRectF(5.5, 2.5, 9.0, 11.0), -50 * 16, 100 * 16);
    else
        p.drawArc(QRectF(5.5, 2.5, 9.0, 11.0), 25 * 16, 35 * 16);
}

void Chip(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor pin(190, 194, 200);
    // The loop runs over 4, 6, 8 and 10, giving four pins a side; i is the column for the top and
    // bottom pins and the row for the side ones. They end where the body begins, at 3 and 13.
    for (int i = 4; i <= 11; i += 2) {
        p.fillRect(i, 1, 1, 2, pin);
        p.fillRect(i, 13, 1, 2, pin);
        p.fillRect(1, i, 2, 1, pin);
        p.fillRect(13, i, 2, 1, pin);
    }
    p.fillRect(3, 3, 10, 10, QColor(30, 30, 34));
    p.fillRect(4, 4, 8, 8, QColor(58, 60, 66));
    Pixel(p, 5, 5, QColor(200, 200, 200));
    // A die mark in the middle.
    p.fillRect(7, 7, 3, 3, QColor(110, 160, 90));
}

// Small badges placed at the bottom right over a service picture.
void ClockBadge(QPainter& p) {
    // The badge fills the lower right quarter, and its opaque face hides what was drawn there. The
    // ellipse is drawn half a pixel inside that square, so the outline is not clipped at the
    // canvas edge.
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF face(8.0, 8.0, 8.0, 8.0);
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::white);
    p.drawEllipse(face.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(20, 20, 20), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(12, 9.6));
    p.drawLine(QPointF(12, 12), QPointF(14.0, 12.8));
}

void PadlockBadge(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    // The shackle is drawn twice, dark and then light and thinner, which leaves a dark rim of (2.4
    // - 1.1) / 2 = 0.65 pixels on each side. The half ellipse ends at 9.5; the pen's default
    // square caps carry it on to the body, which starts at 10 and is painted over the ends.
    p.setPen(QPen(kOutline, 2.4));
    p.drawArc(QRectF(9.2, 6.2, 5.6, 6.6), 0, 180 * 16);
    p.setPen(QPen(QColor(200, 204, 210), 1.1));
    p.drawArc(QRectF(9.2, 6.2, 5.6, 6.6), 0, 180 * 16);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(8, 10, 8, 6, kOutline);
    QLinearGradient gold(0, 11, 0, 15);
    gold.setColorAt(0.0, QColor(255, 214, 70));
    gold.setColorAt(1.0, QColor(210, 150, 20));
    p.fillRect(9, 11, 6, 4, gold);
    p.fillRect(11, 12, 2, 2, kOutline);
}

// ---------------------------------------------------------------- sources

void SatelliteDish(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor steel(80, 84, 92);
    // Stand and foot.
    p.setPen(QPen(steel, 1.6));
    // The stand comes before the bowl, which then covers its upper end.
    p.drawLine(QPointF(5.5, 10.0), QPointF(5.5, 14.5));
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.drawRoundedRect(QRectF(2.0, 13.8, 7.0, 2.0), 0.8, 0.8);
    // The bowl seen from the side, its open face turned to the sky.
    const QRectF circle(0.8, 1.8, 12.4, 12.4);
    QLinearGradient bowl(QPointF(2.0, 13.0), QPointF(10.0, 5.0));
    bowl.setColorAt(0.0, QColor(150, 158, 172));
    bowl.setColorAt(1.0, QColor(250, 252, 255));
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(bowl);
    // From 135 degrees, half a turn counter-clockwise leads through the left and the bottom to
    // 315, so the filled half lies lower left and its straight edge faces the upper right. Because
    // the span is exactly 180 degrees, the circle's centre is the middle of that edge, where the
    // feed arm starts. The gradient above runs at right angles to the edge; a change of the start
    // angle has to turn it and the arm as well.
    p.drawChord(circle, 135 * 16, 180 * 16);
    // Feed arm from the middle of the bowl to the receiver at its focus.
    p.setPen(QPen(QColor(50, 54, 62), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(circle.center(), QPointF(12.0, 3.0));
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(235, 70, 40));
    p.drawRoundedRect(QRectF(11.0, 0.8, 4.2, 3.4), 0.8, 0.8);
}

void Television(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // Aerial.
    p.setPen(QPen(QColor(70, 74, 80), 1.0, Qt::SolidLine, Qt::RoundCap));
    // The two rods meet at the cabinet's top edge and are drawn first, so the cabinet covers the
    // joint.
    p.drawLine(QPointF(8.0, 3.5), QPointF(4.5, 0.5));
    p.drawLine(QPointF(8.0, 3.5), QPointF(11.5, 0.5));
    // Cabinet.
    QLinearGradient wood(0, 3, 0, 15);
    wood.setColorAt(0.0, QColor(150, 100, 60));
    wood.setColorAt(1.0, QColor(100, 62, 34));
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(0.5, 3.5, 15.0, 10.0), 1.5, 1.5);
    // Screen with a picture.
    QLinearGradient glass(2, 5, 11, 12);
    glass.setColorAt(0.0, QColor(170, 225, 255));
    glass.setColorAt(1.0, QColor(40, 120, 210));
    p.setPen(QPen(QColor(30, 30, 30), 1.0));
    p.setBrush(glass);
    p.drawRoundedRect(QRectF(2.0, 5.0, 9.0, 7.0), 1.5, 1.5);
    // Knobs.
    p.setPen(Qt::NoPen);
    // The pen was switched off just before, otherwise the knobs would get the screen's dark
    // outline.
    p.setBrush(QColor(230, 220, 200));
    p.drawEllipse(QRectF(12.2, 5.6, 2.2, 2.2));
    p.drawEllipse(QRectF(12.2, 9.0, 2.2, 2.2));
    // Feet.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The cabinet's lower edge is at 13.5 and half the pen's width brings it to 14, so the feet
    // take the last two rows.
    p.fillRect(2, 14, 2, 2, kOutline);
    p.fillRect(12, 14, 2, 2, kOutline);
}

void DvbLogo(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(10, 30, 90), 1.0));
    QLinearGradient badge(0, 2, 0, 14);
    badge.setColorAt(0.0, QColor(50, 90, 190));
    badge.setColorAt(1.0, QColor(20, 50, 140));
    p.setBrush(badge);
    p.drawRoundedRect(QRectF(0.5, 2.5, 15.0, 11.0), 2.0, 2.0);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor letter(255, 255, 255);
    // Each letter is 4 pixels wide and 6 high. Left edges at 1, 6 and 11 leave one empty column
    // between them and end at column 14, inside the badge's border.
    Bitmap(p, 1, 5, {"XXX.", "X..X", "X..X", "X..X", "X..X", "XXX."}, letter);
    Bitmap(p, 6, 5, {"X..X", "X..X", "X..X", "X..X", ".XX.", ".XX."}, letter);
    Bitmap(p, 11, 5, {"XXX.", "X..X", "XXX.", "X..X", "X..X", "XXX."}, letter);
    // The broadcast swoosh over the letters.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(255, 170, 30), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The span from 30 to 150 degrees keeps only the top of the ellipse. It falls from a height of
    // 3.2 in the middle to about 4.7 at the ends, while the letters start at row 5.
    p.drawArc(QRectF(2.0, 3.2, 12.0, 6.0), 30 * 16, 120 * 16);
}

// ---------------------------------------------------------------- actions

void DiscWithMark(QPainter& p, const QColor& light, const QColor& dark, bool tick) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // The gradient's centre lies up and left of the disc's own centre at (8, 8), which looks like
    // light from that side. Beyond the radius of 9 the last colour simply continues, so the lower
    // right edge is evenly dark.
    QRadialGradient disc(QPointF(6.0, 5.0), 9.0);
    disc.setColorAt(0.0, light);
    disc.setColorAt(1.0, dark);
    p.setPen(QPen(dark.darker(150), 1.0));
    p.setBrush(disc);
    p.drawEllipse(QRectF(0.5, 0.5, 15.0, 15.0));
    QPainterPath mark;
    if (tick) {
        // The tick is one connected line and needs the round join at its corner; the cross is two
        // separate lines, for which the join has no effect.
        mark.moveTo(4.0, 8.2);
        mark.lineTo(6.8, 11.0);
        mark.lineTo(12.0, 4.8);
    } else {
        mark.moveTo(5.0, 5.0);
        mark.lineTo(11.0, 11.0);
        mark.moveTo(11.0, 5.0);
        mark.lineTo(5.0, 11.0);
    }
    p.strokePath(mark, QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void WasteBin(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient metal(2, 0, 14, 0);
    metal.setColorAt(0.0, QColor(120, 126, 136));
    // The brightest stop falls at 2 + 0.4 * 12 = 6.8, a little left of the middle, which makes the
    // flat shape look round.
    metal.setColorAt(0.4, QColor(225, 228, 234));
    metal.setColorAt(1.0, QColor(110, 116, 126));
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(metal);
    QPainterPath bin;
    bin.moveTo(2.5, 4.5);
    bin.lineTo(13.5, 4.5);
    bin.lineTo(12.0, 15.5);
    bin.lineTo(4.0, 15.5);
    bin.closeSubpath();
    p.drawPath(bin);
    // Ribs.
    p.setPen(QPen(QColor(90, 96, 106), 1.0));
    // The outer ribs lean inwards towards the bottom as the sides do; only the middle one is
    // upright.
    p.drawLine(QPointF(5.8, 6.5), QPointF(6.3, 13.8));
    p.drawLine(QPointF(8.0, 6.5), QPointF(8.0, 13.8));
    p.drawLine(QPointF(10.2, 6.5), QPointF(9.7, 13.8));
    // Lid and handle.
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(170, 176, 186));
    p.drawRoundedRect(QRectF(1.5, 2.5, 13.0, 2.0), 0.8, 0.8);
    // Without this the handle would be filled with the lid's grey instead of showing as an open
    // loop.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6.5, 0.5, 3.0, 2.0));
}

void Tick(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath mark;
    mark.moveTo(2.0, 8.5);
    mark.lineTo(6.0, 12.5);
    mark.lineTo(14.0, 3.0);
    // The wide dark stroke shows as a rim of 0.9 pixels around the lighter one, so it has to come
    // first.
    p.strokePath(mark, QPen(QColor(20, 90, 20), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(mark, QPen(QColor(60, 200, 60), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void OrangeCross(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath mark;
    mark.moveTo(3.0, 3.0);
    mark.lineTo(13.0, 13.0);
    mark.moveTo(13.0, 3.0);
    mark.lineTo(3.0, 13.0);
    // As both lines are in one path, the dark edge of one does not run across the orange of the
    // other where they cross.
    p.strokePath(mark, QPen(QColor(150, 60, 0), 4.4, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(mark, QPen(QColor(255, 140, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
}

// Two arrows chasing each other round a circle.
void CirclingArrows(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(8.0, 8.0);
    const qreal radius = 5.2;
    const QColor colours[2] = {QColor(30, 110, 210), QColor(40, 160, 60)};
    for (int i = 0; i < 2; ++i) {
        // The arcs cover 20 to 145 and 200 to 325 degrees. Each gap of 55 degrees has to hold an
        // arrow head, whose 3.2 pixels take up about 35 degrees at this radius.
        const qreal start = i * 180.0 + 20.0;  // degrees, counter-clockwise from 3 o'clock
        const qreal span = 125.0;
        QPainterPath arc;
        // arcTo joins the arc to the path's current point with a line; without this move the line
        // would come from (0, 0).
        arc.arcMoveTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start);
        arc.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start, span);
        // The flat cap ends the stroke exactly where the head begins.
        p.strokePath(arc, QPen(colours[i], 2.2, Qt::SolidLine, Qt::FlatCap));
        // Arrow head at the end of the arc, pointing along it.
        const qreal end = (start + span) * M_PI / 180.0;
        // The sine is subtracted because y grows downwards on the canvas.
        const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
        // This is the derivative of the position by the angle. At 145 degrees it is about (-0.57,
        // 0.82), down and to the left, as fits a counter-clockwise turn at the upper left.
        const QPointF along(-std::sin(end), -std::cos(end));  // direction of travel on screen
        const QPointF out(std::cos(end), -std::sin(end));
        QPainterPath head;
        head.moveTo(tip + along * 3.2);
        head.lineTo(tip + out * 2.8);
        head.lineTo(tip - out * 2.8);
        head.closeSubpath();
        p.fillPath(head, colours[i]);
    }
}

// ---------------------------------------------------------------- window icon

// The program's own picture: the word CONFIGURATOR in black capitals on a
// light panel, with a signal wave under it. Below 32 pixels only the initial
// fits.
void ConfiguratorPicture(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const qreal s = size;
    QLinearGradient panel(0, 0, 0, s);
    panel.setColorAt(0.0, QColor(255, 255, 255));
    panel.setColorAt(1.0, QColor(206, 214, 226));
    // The lower limits keep the border visible in small sizes. Half the pen's width never exceeds
    // the inset below, so the border is not clipped: at 64 the pen is 1.33 and the inset 1, at 16
    // they are 1 and 0.5.
    p.setPen(QPen(QColor(90, 100, 116), std::max(1.0, s / 48)));
    p.setBrush(panel);
    const qreal inset = std::max(0.5, s / 64);
    p.drawRoundedRect(QRectF(inset, inset, s - 2 * inset, s - 2 * inset), s / 8, s / 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setStretch(QFont::Condensed);
    p.setPen(Qt::black);
    if (size < 32) {
        // The size is set in pixels, so the letter keeps its share of the picture whatever the
        // screen's resolution: 16 * 0.8 gives 13.
        font.setPixelSize(qRound(s * 0.8));
        p.setFont(font);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("C"));
        return;
    }
    font.setPixelSize(qRound(s * 0.25));
    // Negative spacing draws the letters together, by two thirds of a pixel at size 64, to fit six
    // of them across the panel.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -s / 96);
    p.setFont(font);
    p.drawText(QRectF(0, s * 0.1, s, s * 0.3), Qt::AlignCenter, QStringLiteral("CONFIG"));
    p.drawText(QRectF(0, s * 0.38, s, s * 0.3), Qt::AlignCenter, QStringLiteral("URATOR"));
    // A modulated carrier running across the bottom.
    QPainterPath wave;
    // The crests reach up to 0.73 of the height, below the second line of text, whose box ends at
    // 0.68.
    const qreal baseline = s * 0.8, amplitude = s * 0.07;
    wave.moveTo(s * 0.12, baseline);
    // Half-pixel steps make the straight pieces look like a curve. The phase depends on x / s, so
    // each size shows the same 0.76 * 3 = 2.28 periods.
    for (qreal x = s * 0.12; x <= s * 0.88; x += 0.5) {
        wave.lineTo(x, baseline - amplitude * std::sin((x - s * 0.12) / s * 6 * M_PI));
    }
    p.strokePath(wave, QPen(QColor(30, 110, 210), std::max(1.2, s / 28), Qt::SolidLine, Qt::RoundCap));
}

// file is the name without its extension, and size is the side of the square canvas. draw works
// directly in pixels of that canvas and nothing scales it, so the two have to match.
struct Picture {
    QString file;
    QString label;
    int size;
    Draw draw;
};

// The labels appear only on the contact sheet; the files are named after the first field. The
// order here is also the order of the sheet.
QVector<Picture> MainPictures() {
    return {
        {"link-error", "1 no link", 16,
         [](QPainter& p) {
             Computers(p, false, false);
             RedCross(p, QPointF(8.0, 7.5), 3.6);
         }},
        {"link-both-lit", "2 both lit", 16, [](QPainter& p) { Computers(p, true, true); }},
        {"link-sent", "3 sent", 16, [](QPainter& p) { Computers(p, true, false); }},
        {"link-waiting", "4 waiting", 16, [](QPainter& p) { Computers(p, false, true); }},
        {"link-ok", "5 ok", 16, [](QPainter& p) { Computers(p, false, false); }},
        {"blank", "6 blank", 16, [](QPainter&) {}},
        {"dvb", "7 dvb", 16, DvbLogo},
        {"satellite", "8 dish", 16, SatelliteDish},
        {"television", "9 tv", 16, Television},
        {"video-clock", "10 film+clock", 16,
         [](QPainter& p) {
             // The strip goes first, so that the badge covers its lower right corner.
             FilmStrip(p);
             ClockBadge(p);
         }},
        {"radio-clock", "11 radio+clock", 16,
         [](QPainter& p) {
             Loudspeaker(p, false);
             ClockBadge(p);
         }},
        {"video", "12 film", 16, FilmStrip},
        {"radio", "13 radio", 16, [](QPainter& p) { Loudspeaker(p, true); }},
        {"data", "14 chip", 16, Chip},
        {"video-scrambled", "15 film+lock", 16,
         [](QPainter& p) {
             FilmStrip(p);
             PadlockBadge(p);
         }},
        {"radio-scrambled", "16 radio+lock", 16,
         [](QPainter& p) {
             Loudspeaker(p, false);
             PadlockBadge(p);
         }},
        {"add", "17 add", 16,
         [](QPainter& p) { DiscWithMark(p, QColor(120, 220, 110), QColor(20, 130, 30), true); }},
        {"remove", "18 remove", 16,
         [](QPainter& p) { DiscWithMark(p, QColor(255, 120, 110), QColor(190, 20, 20), false); }},
        {"remove-all", "19 bin", 16, WasteBin},
        {"step-done", "20 done", 16, Tick},
        {"step-failed", "21 failed", 16, OrangeCross},
        {"step-running", "22 running", 16, CirclingArrows},
    };
}

QVector<Picture> AllPictures() {
    QVector<Picture> pictures = MainPictures();
    for (int size : {16, 32, 48, 64}) {
        // size is captured by value because the function runs only after this loop has ended.
        pictures.push_back({QStringLiteral("window-icon-%1").arg(size), QStringLiteral("icon %1").arg(size), size,
                            [size](QPainter& p) { ConfiguratorPicture(p, size); }});
    }
    // The same drawing as the 64-pixel icon, saved under a second name.
    pictures.push_back({"background", "background", 64, [](QPainter& p) { ConfiguratorPicture(p, 64); }});
    return pictures;
}

// Every picture enlarged without smoothing, on light and dark ground, labelled.
QImage ContactSheet(const QVector<Picture>& pictures) {
    // A cell is 16 * 6 + 24 = 120 pixels: the enlarged picture with a margin of 12 all round. Each
    // picture takes two cells side by side, hence the doubled width of the sheet.
    const int zoom = 6, cell = 16 * zoom + 24, columns = 6;
    // Rounds up, so a last row that is not full still gets its space: 27 pictures in 6 columns
    // need 5 rows.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    QImage sheet(columns * cell * 2, rows * (cell + 20), QImage::Format_ARGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    for (int i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures[i];
        const QImage image = Render(picture.size, picture.draw);
        // Whole factors keep the pixels square: 16 is enlarged 6 times, 32 three times, 48 twice,
        // and 64 stays as it is. The lower limit of 1 stops a picture larger than 96 from being
        // scaled to nothing.
        const int scale = std::max(1, 16 * zoom / picture.size);
        const QImage big = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const int x = (i % columns) * cell * 2, y = (i / columns) * (cell + 20);
        // Only the right cell is darkened; the left one keeps the sheet's light ground.
        p.fillRect(x + cell, y, cell, cell, QColor(60, 60, 64));
        p.drawImage(x + 12, y + 12, big);
        p.drawImage(x + cell + 12, y + 12, big);
        // The picture in its true size as well; at scale 1 the large one already is that.
        if (scale > 1) p.drawImage(x + 2, y + 2, image);
        p.setPen(Qt::black);
        p.drawText(QRect(x, y + cell, cell * 2, 20), Qt::AlignCenter, picture.label);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while the application object is built, so this has to come
    // first. With "offscreen" the tool runs without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString sheetFile;
    const int sheetAt = static_cast<int>(args.indexOf(QStringLiteral("--sheet")));
    // The option and its value are removed from the list before the folder is read, so they may
    // stand before or after DIR. A missing value ends the run with 2, while file errors give 1.
    if (sheetAt >= 0) {
        if (sheetAt + 1 >= args.size()) {
            std::fprintf(stderr, "--sheet needs a file name\n");
            return 2;
        }
        sheetFile = args.at(sheetAt + 1);
        args.remove(sheetAt, 2);
    }
    const QString folder = args.isEmpty() ? QStringLiteral(PICTURES_DIR) : args.first();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const QVector<Picture> pictures = AllPictures();
    // The first failure ends the run, and the pictures written before it stay in the folder.
    for (const Picture& picture : pictures) {
        const QString path = QDir(folder).filePath(picture.file + QStringLiteral(".png"));
        if (!Render(picture.size, picture.draw).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The sheet draws the pictures afresh instead of reading the files back. It is not included in
    // the count printed at the end.
    if (!sheetFile.isEmpty() && !ContactSheet(pictures).save(sheetFile)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(sheetFile));
        return 1;
    }
    std::printf("%lld pictures written to %s\n", static_cast<long long>(pictures.size()), qPrintable(folder));
    return 0;
}
