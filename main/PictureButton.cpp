/*
 * Paints a push button by hand: the style draws the bevel, then the icon goes on top and the
 * caption below it, both placed from CaptionArea, which CaptionFont also measures against.
 */
#include "main/PictureButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/FittingText.h"

PictureButton::PictureButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setIconSize(QSize(16, 16));
}

// The picture's place is kept even while there is none, so a caption does
// not move when its picture is set.
QRect PictureButton::CaptionArea() const {
    const QRect inner = rect().adjusted(3, 4, -3, -2);
    const int top = inner.top() + iconSize().height() + 2;
    // QRect::bottom() is top + height - 1, hence the + 1. A 71 by 50 button gives left 3, top 4 +
    // 16 + 2 = 22, width 65 and height 47 - 22 + 1 = 26.
    return QRect(inner.left(), top, inner.width(), inner.bottom() - top + 1);
}

QFont PictureButton::CaptionFont() const {
    const QRect area = CaptionArea();
    return platform::FittedFont(font(), [&](const QFontMetrics& metrics) {
        // Measured with the flags paintEvent draws with, so the lines wrap alike. Width is tested
        // too, because word wrap cannot break a single long word.
        const QRect used = metrics.boundingRect(area, CaptionFlags, text());
        return used.width() <= area.width() && used.height() <= area.height();
    });
}

void PictureButton::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The frame alone; picture and caption are placed by hand.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect area = CaptionArea();
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatioF(), mode);
    if (!picture.isNull()) {
        const QSize size = picture.deviceIndependentSize().toSize();
        // Centred by its real size, as a pixmap may be smaller than iconSize; the subtraction
        // undoes CaptionArea's offset, back to y = 4.
        painter.drawPixmap((width() - size.width()) / 2, area.top() - 2 - iconSize().height(), picture);
    }
    painter.setFont(CaptionFont());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, CaptionFlags, text());
}
