// Draws the pictures of the splash window, the about box and the language
// wizard with QPainter and writes them as PNG files into the folder given on
// the command line (normally resources/splash). Everything here is drawn from
// scratch: shapes, gradients and the program's own words.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// A plain string can be built before main runs, whereas a QFont needs the QGuiApplication to exist
// first. So the family name is kept at this scope and Font() builds the font on demand.
const QString Family = QStringLiteral("DejaVu Sans");

// The size is in pixels rather than points, so the text does not grow or shrink with the screen's
// DPI and keeps fitting the hard-coded boxes. Hinting is off so that glyph outlines are not
// snapped to the pixel grid.
QFont Font(int pixelSize, int weight = QFont::Normal) {
    QFont font(Family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The alpha is set after parsing and replaces whatever the text gave: Hex("#ffffff", 14) is a
// nearly invisible white, and without the second argument the colour is opaque.
QColor Hex(const char* text, int alpha = 255) {
    QColor colour(QString::fromLatin1(text));
    colour.setAlpha(alpha);
    return colour;
}

// A sine wave running along the straight line from `from` to `to`.
QPainterPath Wave(QPointF from, QPointF to, double amplitude, double wavelength, double phase = 0) {
    // The two points must differ, because the direction is found by dividing by their distance.
    // `across` is that direction turned by a quarter; for a wave running left to right it points
    // down, so a positive sine dips below the line.
    QPainterPath path;
    const QPointF delta = to - from;
    const double length = std::hypot(delta.x(), delta.y());
    const QPointF along = delta / length;
    const QPointF across(-along.y(), along.x());
    // About one sample per two pixels, and at least two steps for a very short line. The 637-pixel
    // waves of the splash's top band get 318 steps, the shortest cable about 18.
    const int steps = std::max(2, int(length / 2));
    for (int i = 0; i <= steps; ++i) {
        const double s = length * i / steps;
        // The wave grows out of the line at both ends so it joins the sockets cleanly.
        const double envelope = std::min({1.0, s / 14.0, (length - s) / 14.0});
        // Seven pixels from an end the envelope is 0.5, so an amplitude of 5 can move the point by
        // 2.5 at most. At the very ends it is 0, which puts the path exactly on `from` and `to`
        // whatever the phase.
        const QPointF point =
            from + along * s + across * (amplitude * envelope * std::sin(2 * M_PI * s / wavelength + phase));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

void GlowStroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 3; i >= 1; --i) {
        QColor halo = colour;
        halo.setAlpha(28);
        p.setPen(QPen(halo, width + i * 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

// Text with a thin dark outline, readable on any background.
void OutlinedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& fill,
                  const QColor& outline, double outlineWidth) {
    // The text becomes a path starting at the origin and is then moved so that the middle of its
    // visible ink, not of its font metrics, meets the middle of the box. The box gives nothing but
    // that centre: text too large for it is neither shrunk nor clipped.
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    path.translate(box.center() - bounds.center());
    p.save();
    // The stroke goes first so that the fill hides its inner half; an outline of 3.2 therefore
    // shows 1.6 outside the letters. A width of 0 does not switch the pen off, since Qt draws it
    // one pixel wide, so callers who want no outline also pass a colour with alpha 0.
    p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// ---------------------------------------------------------------- splash

void DrawDish(QPainter& p, QPointF centre) {
    // `centre` becomes the local origin, and the foot ends 57 below it. The restore at the end
    // undoes both the move and the later rotation, so the next drawing starts from the splash's
    // own coordinates.
    p.save();
    p.translate(centre);
    // Stand and foot.
    p.setPen(Qt::NoPen);
    p.setBrush(Hex("#5d6f86"));
    // The stand and foot must come before the rotation, or they would lean with the reflector.
    p.drawPolygon(QPolygonF({QPointF(-4, 4), QPointF(4, 4), QPointF(12, 52), QPointF(-12, 52)}));
    p.setBrush(Hex("#42526a"));
    p.drawRoundedRect(QRectF(-22, 50, 44, 7), 3, 3);
    // The reflector, tilted towards the sky.
    p.rotate(-28);
    QLinearGradient shell(-40, -40, 40, 40);
    shell.setColorAt(0, Hex("#f4f8fc"));
    shell.setColorAt(1, Hex("#9fb2c8"));
    p.setBrush(shell);
    p.setPen(QPen(Hex("#30435c"), 1.5));
    p.drawEllipse(QRectF(-16, -42, 30, 84));
    p.setBrush(Hex("#c9d6e4", 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(-8, -34, 16, 68));
    // Feed arm and LNB.
    p.setPen(QPen(Hex("#d7e1ec"), 3, Qt::SolidLine, Qt::RoundCap));
    // The arm and LNB are in the rotated system too. Its end at (46, 2) lands near (42, -20) from
    // the centre, which is up and to the right; the splash's first input cable starts close to
    // that spot, so a new tilt also means moving the cable.
    p.drawLine(QPointF(2, 30), QPointF(46, 2));
    p.setPen(QPen(Hex("#30435c"), 1.2));
    p.setBrush(Hex("#f08a24"));
    p.drawRoundedRect(QRectF(42, -6, 16, 11), 3, 3);
    p.restore();
}

// `base` is the bottom of the mast and the drawing grows upwards, into negative y. With the base
// at (80, 430) the boom's right end is at (110, 364), two pixels from where the splash starts the
// second input cable.
void DrawMast(QPainter& p, QPointF base) {
    p.save();
    p.translate(base);
    p.setPen(QPen(Hex("#d7e1ec"), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, -74));
    // A yagi: boom and elements of falling length.
    p.drawLine(QPointF(-26, -66), QPointF(30, -66));
    p.setPen(QPen(Hex("#d7e1ec"), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        // The elements stand 10 apart along the boom, from x = -22 with a half length of 14 to x =
        // 28 with a half length of 6, so the last one stays inside the boom's end at 30.
        const double x = -22 + i * 10;
        const double half = 14 - i * 1.6;
        p.drawLine(QPointF(x, -66 - half), QPointF(x, -66 + half));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Hex("#42526a"));
    p.drawRoundedRect(QRectF(-18, -2, 36, 7), 3, 3);
    p.restore();
}

// `base` is the middle of the ground line, the legs start 24 to either side and meet 96 above it.
// The lattice and the waves are worked out from these same numbers, so the height and width cannot
// be changed in one place alone.
void DrawTower(QPainter& p, QPointF base) {
    p.save();
    p.translate(base);
    p.setPen(QPen(Hex("#d7e1ec"), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF top(0, -96);
    p.drawLine(QPointF(-24, 0), top);
    p.drawLine(QPointF(24, 0), top);
    // Lattice.
    p.setPen(QPen(Hex("#a9bbd0"), 1.3));
    for (int i = 1; i < 6; ++i) {
        // The height is split into six sections of 16, and the half width shrinks in step with the
        // legs: 24, 20, 16, 12, 8, 4. For i = 1 the diagonals run from (-24, 0) to (20, -16) and
        // mirrored, closed by a bar at -16. The loop stops at 5, as the sixth section is just the
        // tip.
        const double y1 = -16.0 * i, y0 = -16.0 * (i - 1);
        const double w1 = 24 * (1 - i / 6.0), w0 = 24 * (1 - (i - 1) / 6.0);
        p.drawLine(QPointF(-w0, y0), QPointF(w1, y1));
        p.drawLine(QPointF(w0, y0), QPointF(-w1, y1));
        p.drawLine(QPointF(-w1, y1), QPointF(w1, y1));
    }
    // Radiated waves on both sides of the tip.
    for (int i = 1; i <= 3; ++i) {
        // The rings have radii 21, 32 and 43 and fade with alpha 180, 130 and 80. drawArc counts
        // in sixteenths of a degree, hence the factor 16: one arc spans -40 to 40 degrees on the
        // right, the other 140 to 220 on the left.
        QColor arc = Hex("#ffb25a", 230 - i * 50);
        p.setPen(QPen(arc, 2.4, Qt::SolidLine, Qt::RoundCap));
        const double r = 10.0 + i * 11;
        p.drawArc(QRectF(top.x() - r, top.y() - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
        p.drawArc(QRectF(top.x() - r, top.y() - r, 2 * r, 2 * r), 140 * 16, 80 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Hex("#ff5b3a"));
    p.drawEllipse(top, 4, 4);
    p.restore();
}

// `r` is the frame alone; the stand reaches 7 pixels below it. For the splash's frame, which ends
// at y = 428, that is 435, still clear of the bottom band at 452.
void DrawScreen(QPainter& p, QRectF r) {
    p.save();
    p.setPen(QPen(Hex("#d7e1ec"), 2));
    p.setBrush(Hex("#0a1424"));
    p.drawRoundedRect(r, 4, 4);
    const QRectF picture = r.adjusted(5, 5, -5, -5);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, Hex("#4aa3df"));
    sky.setColorAt(1, Hex("#1c5f9c"));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(picture);
    // Colour bars at the bottom of the picture: a test pattern feel.
    const char* bars[] = {"#f2f2f2", "#f2d635", "#39c9d6", "#3cc45a", "#c94fc4", "#e04545", "#3a54d6"};
    // The 7 here and in the loop must match the number of colours in `bars`. A picture 64 wide
    // gives bars of about 9.14, and the extra 0.5 on each lets neighbours overlap, so antialiased
    // edges leave no dark seams.
    const double barWidth = picture.width() / 7;
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRectF(picture.left() + i * barWidth, picture.bottom() - 9, barWidth + 0.5, 9),
                   Hex(bars[i]));
    p.setPen(QPen(Hex("#d7e1ec"), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.center().x(), r.bottom()), QPointF(r.center().x(), r.bottom() + 7));
    p.drawLine(QPointF(r.center().x() - 12, r.bottom() + 7), QPointF(r.center().x() + 12, r.bottom() + 7));
    p.restore();
}

// The transmodulator itself: a 1U rack unit seen slightly from above.
void DrawUnit(QPainter& p, const QRectF front) {
    // `front` is just the front panel. The lid and the right side are made by shifting its corners
    // 16 right and 16 up, so the drawing extends that far beyond the rectangle at the top and
    // right. The panel is painted after them and covers the inner half of their outlines.
    p.save();
    const double depth = 16;
    QPolygonF top({front.topLeft(), front.topLeft() + QPointF(depth, -depth),
                   front.topRight() + QPointF(depth, -depth), front.topRight()});
    QLinearGradient lid(front.topLeft() + QPointF(0, -depth), front.topLeft());
    lid.setColorAt(0, Hex("#8a99ad"));
    lid.setColorAt(1, Hex("#5b6a7f"));
    p.setPen(QPen(Hex("#1b2430"), 1.2));
    p.setBrush(lid);
    p.drawPolygon(top);
    QPolygonF side({front.topRight(), front.topRight() + QPointF(depth, -depth),
                    front.bottomRight() + QPointF(depth, -depth), front.bottomRight()});
    p.setBrush(Hex("#2c3644"));
    p.drawPolygon(side);

    QLinearGradient panel(front.topLeft(), front.bottomLeft());
    panel.setColorAt(0, Hex("#4b586b"));
    panel.setColorAt(0.5, Hex("#333d4c"));
    panel.setColorAt(1, Hex("#232a35"));
    p.setBrush(panel);
    p.drawRoundedRect(front, 3, 3);

    // Rack ears with their screws.
    p.setBrush(Hex("#5f6d81"));
    const QRectF leftEar(front.left(), front.top(), 14, front.height());
    const QRectF rightEar(front.right() - 14, front.top(), 14, front.height());
    p.drawRect(leftEar);
    p.drawRect(rightEar);
    p.setBrush(Hex("#1b2430"));
    p.setPen(Qt::NoPen);
    for (const QRectF& ear : {leftEar, rightEar}) {
        p.drawEllipse(QPointF(ear.center().x(), ear.top() + 12), 3, 3);
        p.drawEllipse(QPointF(ear.center().x(), ear.bottom() - 12), 3, 3);
    }

    // Display with the output channel.
    const QRectF lcd(front.left() + 26, front.top() + 12, 86, front.height() - 24);
    // The display and lamps are placed from the panel's left edge and the connectors from its
    // right, so the width matters: at 262 the last lamp ends 4 pixels before the first connector.
    // A narrower panel would make them collide.
    QLinearGradient glass(lcd.topLeft(), lcd.bottomLeft());
    glass.setColorAt(0, Hex("#7de0ff"));
    glass.setColorAt(1, Hex("#2fa6d8"));
    p.setPen(QPen(Hex("#0f1620"), 1.5));
    p.setBrush(glass);
    p.drawRoundedRect(lcd, 3, 3);
    p.setPen(Hex("#06283a"));
    p.setFont(Font(10, QFont::Bold));
    // The two lines of text share the display by halves. At a height of 40 the first gets y 3 to
    // 20 and the second 18 to 37; the small overlap does not show because each line is centred in
    // its own strip.
    p.drawText(lcd.adjusted(6, 3, -4, -lcd.height() / 2), Qt::AlignLeft | Qt::AlignVCenter, "OUT A  CH 32");
    p.setFont(Font(10));
    p.drawText(lcd.adjusted(6, lcd.height() / 2 - 2, -4, -3), Qt::AlignLeft | Qt::AlignVCenter, "562.0 MHz");

    // Status lamps: two locked inputs and a busy output.
    const char* lamps[] = {"#48e06a", "#48e06a", "#ffb02e"};
    const char* names[] = {"A", "B", "TX"};
    p.setFont(Font(8, QFont::Bold));
    for (int i = 0; i < 3; ++i) {
        const QPointF c(lcd.right() + 20 + i * 20, front.top() + 24);
        QRadialGradient lamp(c, 6);
        lamp.setColorAt(0, Qt::white);
        // The lamp has a white core, its full colour at about a third of the radius and a mostly
        // transparent rim, which makes it look lit.
        lamp.setColorAt(0.35, Hex(lamps[i]));
        lamp.setColorAt(1, Hex(lamps[i], 60));
        p.setPen(Qt::NoPen);
        p.setBrush(lamp);
        p.drawEllipse(c, 6, 6);
        p.setPen(Hex("#b8c6d8"));
        p.drawText(QRectF(c.x() - 12, c.y() + 8, 24, 12), Qt::AlignCenter, names[i]);
    }

    // Front connectors: the two inputs and the RF output.
    for (int i = 0; i < 3; ++i) {
        const QPointF c(front.right() - 72 + i * 22, front.center().y());
        QRadialGradient nut(c, 8);
        nut.setColorAt(0, Hex("#fff2c6"));
        nut.setColorAt(0.6, Hex("#d9b35a"));
        nut.setColorAt(1, Hex("#7d6123"));
        p.setPen(QPen(Hex("#1b2430"), 1));
        p.setBrush(nut);
        p.drawEllipse(c, 8, 8);
        p.setBrush(Hex("#1b2430"));
        p.drawEllipse(c, 2.2, 2.2);
    }
    p.restore();
}

QImage DrawSplash() {
    // A new QImage holds undefined pixels, and this format has no alpha, so the body gradient has
    // to cover the whole picture before anything else is drawn. From there the painting runs from
    // back to front, with fixed coordinates that belong to this size.
    QImage image(617, 517, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Deep blue body.
    QLinearGradient body(0, 0, 0, image.height());
    body.setColorAt(0, Hex("#123463"));
    body.setColorAt(0.55, Hex("#0f2d57"));
    body.setColorAt(1, Hex("#081a33"));
    p.fillRect(image.rect(), body);
    // Both stops have the same colour and differ in alpha alone, so the light behind the unit
    // fades into the body without a change of hue.
    QRadialGradient light(QPointF(308, 330), 330);
    light.setColorAt(0, Hex("#2d6bb0", 150));
    light.setColorAt(1, Hex("#2d6bb0", 0));
    p.fillRect(image.rect(), light);
    // A faint grid, like a spectrum analyser's screen.
    p.setPen(QPen(Hex("#ffffff", 14), 1));
    // The grid keeps to the strip between the top band, which ends at 104, and the bottom band,
    // which starts at 452.
    for (int x = 0; x < image.width(); x += 24) p.drawLine(x, 104, x, 452);
    for (int y = 116; y < 452; y += 24) p.drawLine(0, y, image.width(), y);

    // Light top band that carries the version.
    QLinearGradient band(0, 0, 0, 104);
    band.setColorAt(0, Hex("#fbfcfe"));
    band.setColorAt(1, Hex("#d9e3ee"));
    p.fillRect(QRectF(0, 0, image.width(), 104), band);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(Hex("#a8bdd3", 90 - i * 15), 1.4));
        // The lines start and end 10 pixels outside the picture, so most of the flattening that
        // Wave applies to its ends is out of sight. The lowest one runs at y = 88 with an
        // amplitude of 4 and so stays inside the band.
        p.drawPath(Wave(QPointF(-10, 70 + i * 6), QPointF(627, 70 + i * 6), 7 - i, 120 + i * 30, i * 1.1));
    }
    QLinearGradient accent(0, 0, image.width(), 0);
    accent.setColorAt(0, Hex("#f5a623"));
    accent.setColorAt(1, Hex("#e2461c"));
    p.fillRect(QRectF(0, 104, image.width(), 4), accent);

    // Badge behind the version label (the window draws the number itself).
    p.setPen(Qt::NoPen);
    p.setBrush(Hex("#000000", 30));
    // The shadow lies one pixel right and two down from the badge and has to be painted before it.
    p.drawRoundedRect(QRectF(258, 43, 108, 36), 18, 18);
    p.setBrush(Qt::white);
    p.setPen(QPen(Hex("#9bb1c8"), 1.5));
    p.drawRoundedRect(QRectF(257, 41, 108, 36), 18, 18);
    p.setPen(Hex("#6c819a"));
    p.setFont(Font(10, QFont::Bold));
    p.drawText(QRectF(257, 22, 108, 16), Qt::AlignCenter, "VERSION");

    // Small signal mark and words in the band's corners.
    p.save();
    p.translate(34, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex("#e2461c"));
    p.drawEllipse(QPointF(0, 12), 4.5, 4.5);
    for (int i = 1; i <= 3; ++i) {
        p.setPen(QPen(Hex("#1f4f86"), 2.6, Qt::SolidLine, Qt::RoundCap));
        // The arcs share the dot's centre, with radii 8, 16 and 24, and open to the right. The
        // largest ends at x = 58 in the picture, before the words that start at 66.
        const double r = i * 8.0;
        p.drawArc(QRectF(-r, 12 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
    p.restore();
    p.setPen(Hex("#1f4f86"));
    p.setFont(Font(15, QFont::Bold));
    p.drawText(QRectF(66, 38, 180, 28), Qt::AlignLeft | Qt::AlignVCenter, "DVB Head-End");
    p.setPen(Hex("#5b7594"));
    p.setFont(Font(12));
    p.drawText(QRectF(400, 38, 190, 28), Qt::AlignRight | Qt::AlignVCenter, "RS-232 \u00b7 57600 8N1");

    // Title.
    QFont title = Font(52, QFont::Bold);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    // The first call is the title's soft shadow, shifted by (2, 3); the second puts the white
    // letters over it.
    OutlinedText(p, QRectF(0, 122, image.width(), 66).translated(2, 3), "Configurator", title,
                 Hex("#000000", 90), Hex("#000000", 0), 0);
    OutlinedText(p, QRectF(0, 122, image.width(), 66), "Configurator", title, Qt::white, Hex("#0a1a33", 0),
                 0);
    p.setPen(Hex("#9cc8f2"));
    p.setFont(Font(16));
    p.drawText(QRectF(0, 190, image.width(), 24), Qt::AlignCenter,
               "Set-up and monitoring of the DVB transmodulator");

    // Inputs on the left, the unit in the middle, the outputs on the right.
    const QRectF unit(186, 318, 262, 64);
    DrawDish(p, QPointF(86, 262));
    DrawMast(p, QPointF(80, 430));
    DrawUnit(p, unit);
    DrawTower(p, QPointF(540, 352));
    DrawScreen(p, QRectF(486, 376, 74, 52));

    const QColor input = Hex("#59d7ff");
    const QColor output = Hex("#ffb25a");
    // The cables come after the devices so that their glow lies over them. Both inputs end just
    // left of the unit, at y = 336 and 364. Their starting points are fixed numbers that match
    // where the dish and mast are drawn, while the other ends follow `unit`.
    GlowStroke(p, Wave(QPointF(133, 245), QPointF(unit.left() - 2, unit.top() + 18), 5, 18), input, 2.2);
    GlowStroke(p, Wave(QPointF(112, 364), QPointF(unit.left() - 2, unit.bottom() - 18), 5, 18), input, 2.2);
    // The side face is 16 deep, so an offset of 18 starts the outputs just outside it, at x = 466.
    GlowStroke(p, Wave(QPointF(unit.right() + 18, unit.top() + 10), QPointF(518, 300), 4, 10), output, 2.2);
    GlowStroke(p, Wave(QPointF(unit.right() + 18, unit.bottom() - 16), QPointF(484, 398), 4, 10), output,
               2.2);

    // A small constellation under the unit: the output's modulation.
    const QPointF origin(unit.center().x(), 418);
    p.setPen(QPen(Hex("#ffffff", 50), 1));
    p.drawLine(origin + QPointF(-34, 0), origin + QPointF(34, 0));
    p.drawLine(origin + QPointF(0, -24), origin + QPointF(0, 24));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            p.setBrush(Hex("#ffb25a", 210));
            // The offsets are -22.5, -7.5, 7.5, 22.5 across and -15, -5, 5, 15 down, so the 16
            // points are symmetric about the origin and none falls on an axis.
            p.drawEllipse(origin + QPointF(-22.5 + i * 15, -15 + j * 10), 2.2, 2.2);
        }

    // Bottom band: what goes in and what comes out.
    p.fillRect(QRectF(0, 452, image.width(), 65), Hex("#061224", 220));
    p.fillRect(QRectF(0, 452, image.width(), 1), Hex("#59d7ff", 120));
    p.setFont(Font(13, QFont::Bold));
    p.setPen(Hex("#8fd8f5"));
    // Three boxes of 284, 48 and 284 pixels split the width. The left text is aligned right and
    // the right text left, so both sit against the arrow however long they are.
    p.drawText(QRectF(0, 462, 284, 44), Qt::AlignRight | Qt::AlignVCenter,
               "DVB-S/S2 \u00b7 DVB-T \u00b7 ASI");
    p.setPen(Hex("#ffffff"));
    p.drawText(QRectF(284, 462, 48, 44), Qt::AlignCenter, "\u25b6");
    p.setPen(Hex("#ffc27a"));
    p.drawText(QRectF(332, 462, 284, 44), Qt::AlignLeft | Qt::AlignVCenter,
               "DVB-T \u00b7 DVB-C \u00b7 DVB-S");
    return image;
}

// ------------------------------------------------------- language pictures

// A speech bubble filled by `fill`, with the language's two letters on it.
QImage DrawLanguage(const QString& letters, const std::function<void(QPainter&, const QRectF&)>& fill) {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath bubble;
    const QRectF body(3, 3, 58, 46);
    bubble.addRoundedRect(body, 11, 11);
    QPainterPath tail;
    tail.moveTo(14, 44);
    tail.lineTo(12, 61);
    tail.lineTo(30, 46);
    tail.closeSubpath();
    // Uniting the shapes gives one outline. Drawn separately, the tail and the body would show a
    // line where they meet.
    bubble = bubble.united(tail);

    p.setPen(Qt::NoPen);
    p.setBrush(Hex("#000000", 50));
    p.drawPath(bubble.translated(1, 1.5));
    p.save();
    p.setClipPath(bubble);
    // `fill` gets the whole 64 x 64 square and need not know the bubble's shape, because the clip
    // cuts its paint off at the edge. It may also leave its own pen and brush behind: the restore
    // below discards them along with the clip.
    fill(p, QRectF(0, 0, 64, 64));
    // A soft highlight across the top gives the bubble some body.
    QLinearGradient gloss(0, 3, 0, 30);
    gloss.setColorAt(0, Hex("#ffffff", 110));
    gloss.setColorAt(1, Hex("#ffffff", 0));
    p.fillRect(QRectF(0, 0, 64, 30), gloss);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Hex("#1d2a3a"), 1.6));
    // The rim must wait until the clip is gone, otherwise the outer half of its stroke would be
    // cut away.
    p.drawPath(bubble);

    // The letters are centred on the body without its tail, which puts their middle at (32, 26).
    OutlinedText(p, body, letters, Font(22, QFont::Black), Qt::white, Hex("#1d2a3a"), 3.2);
    return image;
}

void Stripes(QPainter& p, const QRectF& r, const char* left, const char* middle, const char* right) {
    // A 64-pixel square gives stripes of about 21.33. The first two are half a pixel wider and the
    // next stripe paints over the excess, which hides the seams; the last needs none.
    const double w = r.width() / 3;
    p.fillRect(QRectF(r.left(), r.top(), w + 0.5, r.height()), Hex(left));
    p.fillRect(QRectF(r.left() + w, r.top(), w + 0.5, r.height()), Hex(middle));
    p.fillRect(QRectF(r.left() + 2 * w, r.top(), w, r.height()), Hex(right));
}

// English: a blue field with white diagonals and a red cross, simplified.
void EnglishField(QPainter& p, const QRectF& r) {
    // Painting order makes the pattern: white diagonals, thinner red ones on top, then the upright
    // cross over both, its white bars 16 wide and its red ones 10, leaving a white edge of 3.
    p.fillRect(r, Hex("#23408e"));
    p.setPen(QPen(Qt::white, 9));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    p.setPen(QPen(Hex("#cf2a36"), 3));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    p.fillRect(QRectF(r.center().x() - 8, r.top(), 16, r.height()), Qt::white);
    // The horizontal bar sits at 26, the middle of the bubble's body, and not at the square's
    // middle of 32, so that it runs behind the letters. The number assumes a square starting at y
    // = 0.
    p.fillRect(QRectF(r.left(), 26 - 8, r.width(), 16), Qt::white);
    p.fillRect(QRectF(r.center().x() - 5, r.top(), 10, r.height()), Hex("#cf2a36"));
    p.fillRect(QRectF(r.left(), 26 - 5, r.width(), 10), Hex("#cf2a36"));
}

// ---------------------------------------------------------- small icons

QImage Canvas(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The pixels are undefined until filled, and the parts the icon does not cover must stay
    // transparent.
    image.fill(Qt::transparent);
    return image;
}

// Starts painting on `image` with a shaded round face of two colours and a
// dark rim; the caller draws its symbol on top.
void BeginBall(QPainter& p, QImage& image, const char* light, const char* dark, const char* rim) {
    // The painter must not be active yet, and `image` has to outlive the painting. It is still
    // active on return, with the rim's pen and the ball's brush set, so callers choose their own
    // pen and finish with end().
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ball(QPointF(6, 5), 10);
    ball.setColorAt(0, Hex(light));
    ball.setColorAt(1, Hex(dark));
    p.setPen(QPen(Hex(rim), 1));
    p.setBrush(ball);
    // A one-pixel pen on a circle from 0.5 to 15.5 fills exactly 0 to 16, so the rim is not cut
    // off. The face is thus tied to a 16-pixel canvas.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
}

QImage DrawApply() {
    QImage image = Canvas(16);
    QPainter p;
    BeginBall(p, image, "#8ff0a0", "#1f9a3c", "#166f2b");
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4.2, 8.3), QPointF(7, 11), QPointF(11.8, 5)}));
    p.end();
    return image;
}

QImage DrawClose() {
    QImage image = Canvas(16);
    QPainter p;
    BeginBall(p, image, "#8cc4ff", "#1f5fb4", "#174a8c");
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
    p.end();
    return image;
}

// Exit: an open door with an arrow leaving through it.
QImage DrawExit() {
    QImage image = Canvas(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Hex("#5a3b1c"), 1));
    p.setBrush(Hex("#e9d3b0"));
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setBrush(Hex("#b0713a"));
    // The door leaf keeps its left edge on the frame, while its free edge runs from y = 3 to 15.5,
    // one pixel below the frame, which makes it seem to swing towards the viewer.
    p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(6.5, 3), QPointF(6.5, 15.5), QPointF(1.5, 14.5)}));
    p.setPen(Qt::NoPen);
    p.setBrush(Hex("#f5d56a"));
    p.drawEllipse(QPointF(5.2, 9), 0.9, 0.9);
    p.setPen(QPen(Hex("#d23a2a"), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8.5, 8), QPointF(14, 8));
    p.drawPolyline(QPolygonF({QPointF(11.5, 5.2), QPointF(14.3, 8), QPointF(11.5, 10.8)}));
    return image;
}

// The wizard's icon: a globe with a speech bubble.
QImage DrawWizardIcon(int size) {
    QImage image = Canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The icon is laid out on a 32 x 32 grid and scaled as a whole, pen widths included: at size
    // 16 the globe's rim of 1.2 becomes 0.6.
    p.scale(size / 32.0, size / 32.0);
    const QRectF globe(1, 5, 24, 24);
    QRadialGradient sea(QPointF(9, 12), 20);
    sea.setColorAt(0, Hex("#9fd6ff"));
    sea.setColorAt(1, Hex("#1f63b5"));
    p.setPen(QPen(Hex("#173f73"), 1.2));
    p.setBrush(sea);
    p.drawEllipse(globe);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Hex("#ffffff", 170), 1));
    p.drawEllipse(globe.adjusted(6, 0, -6, 0));
    p.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
    p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    // The two parallels are parts of ellipses lying mostly outside the globe's middle. The upper
    // one shows its lower side, reaching down to y = 15, and the other its upper side, reaching up
    // to 19, so they curve towards the equator at 17.
    p.drawArc(QRectF(globe.left() + 2, globe.top() - 6, globe.width() - 4, 16), 200 * 16, 140 * 16);
    p.drawArc(QRectF(globe.left() + 2, globe.bottom() - 10, globe.width() - 4, 16), 20 * 16, 140 * 16);

    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(15, 1, 16, 12), 3.5, 3.5);
    QPainterPath tail;
    tail.moveTo(18, 11);
    tail.lineTo(16, 17);
    tail.lineTo(23, 12);
    tail.closeSubpath();
    bubble = bubble.united(tail);
    p.setPen(QPen(Hex("#8a3a10"), 1));
    p.setBrush(Hex("#f5a623"));
    p.drawPath(bubble);
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.5, 5), QPointF(27.5, 5));
    p.drawLine(QPointF(18.5, 8.5), QPointF(25, 8.5));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // The application object must exist before any font or text is used. It also takes Qt's own
    // options, such as -platform, out of argc and argv, which is why the arguments are counted
    // afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-splash <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parent folders. A relative path is taken from the current
    // directory.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // The whole array is built before the first file is written, so the drawings are finished in
    // memory by the time saving starts. Stripes needs its colours as well as the painter and
    // square, hence the lambdas; EnglishField already has the signature DrawLanguage expects.
    const std::pair<const char*, QImage> pictures[] = {
        {"splash.png", DrawSplash()},
        {"lang-eng.png", DrawLanguage("EN", EnglishField)},
        {"lang-ita.png",
         DrawLanguage("IT",
                      [](QPainter& p, const QRectF& r) { Stripes(p, r, "#1f9a4a", "#f7f7f2", "#d7323c"); })},
        {"lang-fra.png",
         DrawLanguage("FR",
                      [](QPainter& p, const QRectF& r) { Stripes(p, r, "#23408e", "#f7f7f2", "#d7323c"); })},
        {"apply.png", DrawApply()},
        {"close.png", DrawClose()},
        {"exit.png", DrawExit()},
        {"language.png", DrawWizardIcon(32)},
        {"language-16.png", DrawWizardIcon(16)},
    };
    int failures = 0;
    for (const auto& [name, image] : pictures) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            // A failed file does not stop the loop: the remaining pictures are still tried, and
            // the exit code becomes 1 at the end. Wrong usage returns 2 instead, so a build script
            // can tell them apart.
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
