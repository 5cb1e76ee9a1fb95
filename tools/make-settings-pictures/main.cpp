// Draws the pictures of the settings windows with QPainter and writes them as
// PNG files:
// - cam-01.png .. cam-15.png: one 200 x 120 card per entry of the CAM module
//   catalogue (dialogs/CamModuleCatalogue.h); the first, for modules outside
//   the catalogue, is a blank card with a question mark;
// - spectrum-one.png, spectrum-two.png (steep flanks) and
//   spectrum-one-curved.png, spectrum-two-curved.png (curved flanks): the
//   working-mode dialog's output spectra, 300 x 159, yellow on black, one wide
//   channel or two adjacent ones with a notch between them;
// - dish.png: the dialog's input picture, 70 x 75.
//
//   make-settings-pictures [DIR]     (DIR defaults to resources/settings)
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

#include "dialogs/CamModuleCatalogue.h"

namespace {

QImage Canvas(int width, int height, const QColor& ground = Qt::transparent) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    return image;
}

QFont Font(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// ---------------------------------------------------------------- module cards

// A PC card seen from above: a metal body with the 68-pin edge on the left,
// a coloured label with the module's name, and the slot's guide notches.
QImage ModuleCard(int entry, const QString& name) {
    const int w = cam::kModulePictureWidth, h = cam::kModulePictureHeight;
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(6, 10, w - 12, h - 20);
    QLinearGradient metal(body.topLeft(), body.bottomLeft());
    metal.setColorAt(0, QColor(214, 218, 224));
    metal.setColorAt(0.5, QColor(176, 182, 192));
    metal.setColorAt(1, QColor(140, 146, 158));
    p.setPen(QPen(QColor(60, 64, 72), 1.5));
    p.setBrush(metal);
    p.drawRoundedRect(body, 6, 6);
    // The connector edge with its two rows of contacts.
    const QRectF edge(body.left() + 2, body.top() + 6, 12, body.height() - 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 46, 52));
    p.drawRect(edge);
    p.setBrush(QColor(200, 170, 80));
    for (qreal y = edge.top() + 3; y < edge.bottom() - 2; y += 4) {
        p.drawRect(QRectF(edge.left() + 2, y, 3, 2));
        p.drawRect(QRectF(edge.left() + 7, y + 2, 3, 2));
    }
    // Guide notches on the long sides.
    p.setBrush(QColor(120, 126, 136));
    p.drawRect(QRectF(body.right() - 30, body.top(), 14, 3));
    p.drawRect(QRectF(body.right() - 30, body.bottom() - 3, 14, 3));

    const QRectF label(body.left() + 24, body.top() + 10, body.width() - 34, body.height() - 20);
    if (entry == 1) {
        p.setBrush(QColor(236, 236, 236));
        p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
        p.drawRoundedRect(label, 4, 4);
        p.setPen(QColor(120, 120, 120));
        p.setFont(Font(56, true));
        p.drawText(label, Qt::AlignCenter, QStringLiteral("?"));
        return image;
    }
    // Each module its own label colour, spread round the colour wheel.
    const QColor colour = QColor::fromHsv((entry * 47) % 360, 150, 190);
    QLinearGradient paint(label.topLeft(), label.bottomLeft());
    paint.setColorAt(0, colour.lighter(130));
    paint.setColorAt(1, colour.darker(115));
    p.setBrush(paint);
    p.setPen(QPen(colour.darker(160), 1));
    p.drawRoundedRect(label, 4, 4);
    // A small chip mark and the name.
    p.setBrush(QColor(30, 30, 34));
    p.setPen(Qt::NoPen);
    const QRectF chip(label.left() + 8, label.top() + 8, 18, 14);
    p.drawRect(chip);
    p.setBrush(QColor(200, 170, 80));
    for (int i = 0; i < 3; ++i) {
        p.drawRect(QRectF(chip.left() + 2 + i * 6, chip.top() - 3, 2, 3));
        p.drawRect(QRectF(chip.left() + 2 + i * 6, chip.bottom(), 2, 3));
    }
    p.setPen(QColor(255, 255, 255));
    p.setFont(Font(10, true));
    p.drawText(QRectF(chip.right() + 6, chip.top() - 2, 60, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("CI"));
    p.setFont(Font(15, true));
    p.drawText(label.adjusted(8, 26, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, name);
    return image;
}

// ---------------------------------------------------------------- spectra

const QColor kTrace(255, 230, 0);

// The trace's height over the noise floor at x: 1 on a channel's flat top,
// 0 off it, with flanks `flank` pixels wide, straight or raised-cosine.
qreal ChannelShape(qreal x, qreal left, qreal right, qreal flank, bool curved) {
    qreal t;
    if (x <= left - flank || x >= right + flank) return 0;
    if (x >= left && x <= right) return 1;
    t = x < left ? (x - (left - flank)) / flank : ((right + flank) - x) / flank;
    return curved ? 0.5 - 0.5 * std::cos(t * M_PI) : t;
}

QImage Spectrum(bool two, bool curved) {
    const int w = 300, h = 159;
    QImage image = Canvas(w, h, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Graticule.
    p.setPen(QPen(QColor(40, 60, 40), 1));
    for (int x = 20; x < w; x += 26) p.drawLine(x, 8, x, h - 28);
    for (int y = 8; y < h - 26; y += 20) p.drawLine(10, y, w - 10, y);
    const qreal floor = h - 38, top = 36;
    const qreal flank = curved ? 22 : 5;
    struct Band {
        qreal left, right;
    };
    const QVector<Band> bands = two ? QVector<Band>{{50, 140}, {160, 250}} : QVector<Band>{{58, 242}};
    QPainterPath trace;
    for (qreal x = 10; x <= w - 10; x += 0.5) {
        qreal level = 0;
        for (const Band& band : bands) level = std::max(level, ChannelShape(x, band.left, band.right, flank, curved));
        // A little noise on the floor and ripple on the tops, always the same.
        const qreal ripple = 1.6 * std::sin(x * 0.9) + 1.1 * std::sin(x * 2.3 + 1.0);
        const qreal y = floor - level * (floor - top) + ripple;
        if (x == 10)
            trace.moveTo(x, y);
        else
            trace.lineTo(x, y);
    }
    p.setPen(QPen(kTrace, 1.6));
    p.drawPath(trace);
    p.setPen(kTrace);
    p.setFont(Font(13, true));
    if (two) {
        p.drawText(QRectF(bands[0].left - 10, h - 24, bands[0].right - bands[0].left + 20, 18), Qt::AlignCenter,
                   QStringLiteral("RF OUT A"));
        p.drawText(QRectF(bands[1].left - 10, h - 24, bands[1].right - bands[1].left + 20, 18), Qt::AlignCenter,
                   QStringLiteral("RF OUT B"));
    } else {
        p.drawText(QRectF(0, h - 24, w, 18), Qt::AlignCenter, QStringLiteral("RF Out"));
    }
    return image;
}

// ---------------------------------------------------------------- dish

QImage Dish() {
    QImage image = Canvas(70, 75);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Mast and foot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 94, 102));
    p.drawRect(QRectF(31, 44, 6, 26));
    p.drawRoundedRect(QRectF(18, 68, 32, 6), 2, 2);
    // The reflector, seen a little from the side.
    QLinearGradient face(QPointF(8, 6), QPointF(46, 50));
    face.setColorAt(0, QColor(250, 250, 252));
    face.setColorAt(1, QColor(168, 174, 186));
    p.setBrush(face);
    p.setPen(QPen(QColor(70, 74, 84), 1.5));
    p.save();
    p.translate(28, 28);
    p.rotate(-30);
    p.drawEllipse(QRectF(-14, -25, 28, 50));
    p.restore();
    // Feed arm and LNB.
    p.setPen(QPen(QColor(70, 74, 84), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 40), QPointF(58, 22));
    p.setPen(QPen(QColor(40, 44, 52), 1));
    p.setBrush(QColor(60, 110, 200));
    p.drawRoundedRect(QRectF(54, 14, 11, 11), 2, 2);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString folder = args.isEmpty() ? QStringLiteral(PICTURES_DIR) : args.first();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    int written = 0;
    const auto save = [&](const QImage& image, const QString& file) {
        const QString path = QDir(folder).filePath(file + QStringLiteral(".png"));
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        ++written;
    };
    for (int i = 0; i < cam::kModuleCount; ++i)
        save(ModuleCard(i + 1, QString::fromUtf8(cam::kModuleCatalogue[i].displayName)),
             QStringLiteral("cam-%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    save(Spectrum(false, false), QStringLiteral("spectrum-one"));
    save(Spectrum(true, false), QStringLiteral("spectrum-two"));
    save(Spectrum(false, true), QStringLiteral("spectrum-one-curved"));
    save(Spectrum(true, true), QStringLiteral("spectrum-two-curved"));
    save(Dish(), QStringLiteral("dish"));
    std::printf("%d pictures written to %s\n", written, qPrintable(folder));
    return 0;
}
