#include "platform/KeyedStatusBar.h"

#include <QPainter>
#include <algorithm>

namespace platform {

StatusPanel::StatusPanel(const QString& key, QWidget* parent) : QFrame(parent), key_(key) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setObjectName(key);
    // The panel paints its whole face, so the link picture, which changes
    // with every exchange, repaints the panel alone and not the bar and the
    // window beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatusPanel::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setToolTip(text);
    update();
}

void StatusPanel::SetPicture(const QPixmap& picture) {
    // Copies of one picture share its key: the same picture again draws nothing.
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    update();
}

QSize StatusPanel::sizeHint() const {
    return QSize(width(), std::max(fontMetrics().height(), picture_.isNull() ? 0 : 16) + 6);
}

QSize StatusPanel::minimumSizeHint() const { return QSize(minimumWidth(), sizeHint().height()); }

void StatusPanel::paintEvent(QPaintEvent*) {
    // One painter for the face, the frame and the contents: the link picture
    // repaints the panel with every exchange.
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    drawFrame(&painter);
    QRect area = contentsRect().adjusted(2, 0, -2, 0);
    if (!picture_.isNull()) {
        const QSize size = picture_.deviceIndependentSize().toSize();
        // A picture alone is centred (the link picture); with a text it leads.
        const int x = text_.isEmpty() ? area.left() + (area.width() - size.width()) / 2 : area.left();
        const QPoint at(x, area.top() + (area.height() - size.height()) / 2);
        painter.drawPixmap(at, picture_);
        area.setLeft(x + size.width() + 3);
    }
    if (!text_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text_, Qt::ElideRight, area.width()));
    }
}

KeyedStatusBar::KeyedStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

StatusPanel* KeyedStatusBar::AddPanel(const QString& key, int width, const QString& text, bool spring) {
    if (key.isEmpty() || Panel(key)) return nullptr;
    auto* panel = new StatusPanel(key, this);
    if (spring) {
        panel->setMinimumWidth(width);
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    } else {
        panel->setFixedWidth(width);
    }
    panel->SetText(text);
    addWidget(panel, spring ? 1 : 0);
    panels_.push_back(panel);
    return panel;
}

StatusPanel* KeyedStatusBar::Panel(const QString& key) const {
    for (StatusPanel* panel : panels_) {
        if (panel->Key() == key) return panel;
    }
    return nullptr;
}

StatusPanel* KeyedStatusBar::Panel(int index) const {
    return index >= 1 && index <= PanelCount() ? panels_[index - 1] : nullptr;
}

bool KeyedStatusBar::SetPanelText(const QString& key, const QString& text) {
    StatusPanel* panel = Panel(key);
    if (panel) panel->SetText(text);
    return panel != nullptr;
}

QString KeyedStatusBar::PanelText(const QString& key) const {
    StatusPanel* panel = Panel(key);
    return panel ? panel->Text() : QString();
}

bool KeyedStatusBar::SetPanelPicture(const QString& key, const QPixmap& picture) {
    StatusPanel* panel = Panel(key);
    if (panel) panel->SetPicture(picture);
    return panel != nullptr;
}

}  // namespace platform
