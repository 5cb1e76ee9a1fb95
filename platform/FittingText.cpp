#include "platform/FittingText.h"

#include <QPainter>

namespace platform {

QFont FittedFont(const QFont& font, const std::function<bool(const QFontMetrics&)>& fits) {
    QFont fitted = font;
    const qreal full = font.pointSizeF();
    if (full <= 0) return fitted;
    for (qreal size = full; size >= full * 0.75; size -= 0.25) {
        fitted.setPointSizeF(size);
        if (fits(QFontMetrics(fitted))) return fitted;
    }
    fitted.setPointSizeF(full * 0.75);
    return fitted;
}

QFont FittedFont(const QFont& font, const QString& text, int width) {
    return FittedFont(font, [&](const QFontMetrics& m) { return m.horizontalAdvance(text) <= width; });
}

void FitTitle(QGroupBox* frame, const QString& title) {
    frame->setTitle(title);
    // Room on the top edge: the frame's width less the margins the styles draw beside the title.
    const QWidget* window = frame->window();
    frame->setFont(FittedFont(window->font(), title, frame->width() - 14));
}

FittingLabel::FittingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QFont FittingLabel::DrawnFont() const { return FittedFont(font(), text(), contentsRect().width()); }

void FittingLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(DrawnFont());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

}  // namespace platform
