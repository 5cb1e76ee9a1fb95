/*
 * Shrinks text in quarter-point steps until it fits a given width, for frame titles and labels.
 * FittedFont does the search; FitTitle runs it once and sets the result on the frame, while
 * FittingLabel repeats it at each paint for the width Room finds. Two labels tied by ShareRowWith
 * read each other's text and geometry, so both must exist while either is painted.
 */
#include "platform/FittingText.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace platform {

namespace {

// The room a frame's top edge gives its title: the frame's width less the
// space the style leaves before the title, on both sides.
int TitleRoom(const QGroupBox* frame) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.lineWidth = 1;
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    // The style's title place is its text and a pixel on each side.
    return frame->width() - 2 * std::max(title.left(), 1) - 2;
}

}  // namespace

int TextWidth(const QFontMetrics& metrics, const QString& text) { return metrics.size(0, text).width(); }

QFont FittedFont(const QFont& font, const std::function<bool(const QFontMetrics&)>& fits) {
    QFont fitted = font;
    const qreal full = font.pointSizeF();
    // A font sized in pixels reports -1 points and is returned unchanged, without a call to fits.
    if (full <= 0) return fitted;
    const qreal floor = full * ReadableShare;
    // At 9 points the floor is 7.2: the loop tries 9, 8.75 and so on to 7.25, then 7.2 is used
    // without asking fits.
    for (qreal size = full; size >= floor; size -= 0.25) {
        fitted.setPointSizeF(size);
        if (fits(QFontMetrics(fitted))) return fitted;
    }
    fitted.setPointSizeF(floor);
    return fitted;
}

QFont FittedFont(const QFont& font, const QString& text, int width) {
    return FittedFont(font, [&](const QFontMetrics& m) { return TextWidth(m, text) <= width; });
}

void FitTitle(QGroupBox* frame, const QString& title) {
    // TitleRoom reads the title back from the frame, so it is set first. Starting from the
    // window's font lets a title shrunk earlier grow again.
    frame->setTitle(title);
    frame->setFont(FittedFont(frame->window()->font(), title, TitleRoom(frame)));
}

FittingLabel::FittingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void FittingLabel::ShareRowWith(FittingLabel* right, int gap) {
    rowRight_ = right;
    rowGap_ = gap;
    right->rowLeft_ = this;
    right->rowGap_ = gap;
}

int FittingLabel::NaturalWidth() const {
    return text().isEmpty() ? 0 : TextWidth(QFontMetrics(font()), text());
}

int FittingLabel::Room() const {
    const int own = contentsRect().width();
    const FittingLabel* left = rowRight_ != nullptr ? this : rowLeft_;
    const FittingLabel* right = rowRight_ != nullptr ? rowRight_ : rowLeft_ != nullptr ? this : nullptr;
    if (left == nullptr || right == nullptr) return own;
    const int span = right->geometry().right() - left->geometry().left() + 1 - rowGap_;
    const int leftNeeds = left->NaturalWidth();
    const int rightNeeds = right->NaturalWidth();
    const int mine = this == left ? leftNeeds : rightNeeds;
    int room;
    // With a span of 200, needs of 150 and 100 give 200 * 150 / 250 = 120 and 80. Needs of 50 and
    // 100 fit, and the left may use 200 - 100 = 100.
    if (leftNeeds + rightNeeds <= span)
        room = span - (this == left ? rightNeeds : leftNeeds);
    else
        room = static_cast<int>(static_cast<qint64>(span) * mine / (leftNeeds + rightNeeds));
    return std::clamp(room, 0, own);
}

QFont FittingLabel::DrawnFont() const { return FittedFont(font(), text(), Room()); }

void FittingLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Only the painter gets the smaller font; font() keeps the full size that NaturalWidth
    // measures with.
    painter.setFont(DrawnFont());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

}  // namespace platform
