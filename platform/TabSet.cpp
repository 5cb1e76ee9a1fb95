/*
 * Keeps a list of tabs with one child page per tab, and draws the tab strip and the raised body
 * beneath the pages. Selection changes from code, mouse and arrow keys meet in Select, which swaps
 * the visible page, repaints and then reports the tab left behind; a change of tab count adjusts
 * the selection without that signal. Painting and hit testing both take their geometry from
 * TabRect, so a press lands on the tab drawn there. Rows and columns count visible tabs, while the
 * public calls take indexes that include hidden ones.
 */
#include "platform/TabSet.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace platform {

TabSet::TabSet(int tabs, QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    SetTabs(tabs);
}

void TabSet::SetTabs(int count) {
    count = std::max(0, count);
    if (count == Tabs()) return;
    while (Tabs() > count) {
        // Deleting the page also deletes the controls parented to it. Those registered in
        // facedControls_ become null there, because the list holds QPointers.
        delete tabs_.back().page;
        tabs_.pop_back();
    }
    while (Tabs() < count) {
        TabInfo info;
        // Tabs() is read before the push, so the default captions count from zero: the first tab
        // is "Tab 0".
        info.caption = QStringLiteral("Tab %1").arg(Tabs());
        info.page = new QWidget(this);
        info.page->setGeometry(rect());
        info.page->hide();
        tabs_.push_back(info);
    }
    if (count == 0) {
        selected_ = -1;
    } else if (!Valid(selected_)) {
        // The first tab of a new set, or the last one left after a shrink,
        // becomes the selection without a Click: nothing was selected before.
        selected_ = std::min(std::max(selected_, 0), count - 1);
        // Searches back from the clamped index first, then forward. Shrinking from 5 tabs to 3
        // with tab 4 selected gives 2; if 2 is hidden and 1 visible, the selection becomes 1. With
        // no visible tab it stays on the hidden one.
        const int visible = FirstVisibleFrom(selected_, -1) >= 0 ? FirstVisibleFrom(selected_, -1)
                                                                 : FirstVisibleFrom(selected_, 1);
        if (visible >= 0) selected_ = visible;
    }
    LayOutPages();
    update();
}

bool TabSet::SetTab(int index) {
    if (!Valid(index)) return false;
    if (index == selected_) return true;
    if (!tabs_[index].visible && !VisibleTabs().isEmpty()) return false;
    Select(index);
    return true;
}

QString TabSet::TabCaption(int index) const { return Valid(index) ? tabs_[index].caption : QString(); }

void TabSet::SetTabCaption(int index, const QString& caption) {
    if (!Valid(index) || tabs_[index].caption == caption) return;
    tabs_[index].caption = caption;
    update();
}

bool TabSet::TabVisible(int index) const { return Valid(index) && tabs_[index].visible; }

void TabSet::SetTabVisible(int index, bool visible) {
    if (!Valid(index) || tabs_[index].visible == visible) return;
    tabs_[index].visible = visible;
    // Matters when showing a tab too: with three hidden tabs and 0 selected, showing 2 moves the
    // selection there and raises Click(0).
    EnsureSelectionVisible();
    // Still needed after the call above, which returns early when the selected tab itself has just
    // been shown and its page must reappear.
    LayOutPages();
    update();
}

bool TabSet::TabEnabled(int index) const { return Valid(index) && tabs_[index].enabled; }

// Disabling the selected tab leaves it selected with its page up; just the caption changes its
// look.
void TabSet::SetTabEnabled(int index, bool enabled) {
    if (!Valid(index) || tabs_[index].enabled == enabled) return;
    tabs_[index].enabled = enabled;
    update();
}

void TabSet::SetTabsPerRow(int count) {
    // The count is a divisor in TabRows and TabRect, so it must not reach zero.
    count = std::max(1, count);
    if (count == tabsPerRow_) return;
    tabsPerRow_ = count;
    update();
}

void TabSet::SetTabHeight(int pixels) {
    pixels = std::max(1, pixels);
    if (pixels == tabHeight_) return;
    tabHeight_ = pixels;
    update();
}

QWidget* TabSet::Page(int index) const { return Valid(index) ? tabs_[index].page : nullptr; }

QVector<int> TabSet::VisibleTabs() const {
    QVector<int> visible;
    for (int i = 0; i < Tabs(); ++i) {
        if (tabs_[i].visible) visible.push_back(i);
    }
    return visible;
}

int TabSet::TabRows() const {
    const int visible = static_cast<int>(VisibleTabs().size());
    // Division rounded up: 7 visible tabs at 3 per row give (7 + 2) / 3 = 3 rows. With no visible
    // tab one empty row remains.
    return std::max(1, (visible + tabsPerRow_ - 1) / tabsPerRow_);
}

QRect TabSet::TabRect(int index) const {
    if (!TabVisible(index)) return QRect();
    const QVector<int> visible = VisibleTabs();
    // The place among the visible tabs, not the index: with tab 1 of four hidden, tab 3 has
    // position 2 and closes up into the first row of three.
    const int position = static_cast<int>(visible.indexOf(index));
    const int rows = TabRows();
    const int row = position / tabsPerRow_;
    const int column = position % tabsPerRow_;
    // The row holding the selected tab sits next to the pages, as on a
    // paper file; the other rows keep their order above it.
    int selectedRow = rows - 1;
    const int selectedPosition = static_cast<int>(visible.indexOf(selected_));
    if (selectedPosition >= 0) selectedRow = selectedPosition / tabsPerRow_;
    // Rotates the rows until the selected one is at the bottom. With 3 rows and row 0 selected,
    // row 0 is drawn at (0 + 3 - 0 - 1) % 3 = 2, row 1 at 0 and row 2 at 1.
    const int drawnRow = (row + rows - selectedRow - 1) % rows;
    // Whole pixels per column: a width of 320 with 3 per row gives 106, and the 2 pixels left over
    // at the right belong to no tab.
    const int width = this->width() / tabsPerRow_;
    return QRect(column * width, drawnRow * tabHeight_, width, tabHeight_);
}

int TabSet::TabAt(const QPoint& pos) const {
    for (int i = 0; i < Tabs(); ++i) {
        if (TabRect(i).contains(pos)) return i;
    }
    return -1;
}

QSize TabSet::sizeHint() const { return QSize(320, 240); }

void TabSet::PaintFaceUnder(QWidget* control) {
    if (!control) return;
    // Registered once however often it is called, so that changeEvent can refill the control
    // later.
    if (!facedControls_.contains(control)) facedControls_.push_back(control);
    FillWithFace(control);
}

void TabSet::FillWithFace(QWidget* control) const {
    // The body's face in every colour group, so that the fill matches the
    // body in an inactive window and in a disabled tab set as well. A widget
    // that fills its background with an opaque colour counts as opaque: a
    // repaint of it no longer paints what lies beneath.
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, control->backgroundRole(), this->palette().color(group, QPalette::Button));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void TabSet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    // The face was copied into the controls' own palettes, so a new palette here has to be copied
    // again. Controls deleted meanwhile read as null and are skipped.
    for (const QPointer<QWidget>& control : facedControls_)
        if (control) FillWithFace(control);
}

// Tests index itself first, and a start outside the range gives -1, so callers may pass a
// neighbour of the first or last tab unchecked. The step must not be 0, or a hidden tab would loop
// forever.
int TabSet::FirstVisibleFrom(int index, int step) const {
    for (int i = index; i >= 0 && i < Tabs(); i += step) {
        if (tabs_[i].visible) return i;
    }
    return -1;
}

void TabSet::EnsureSelectionVisible() {
    if (!Valid(selected_) || tabs_[selected_].visible) return;
    int replacement = FirstVisibleFrom(selected_ + 1, 1);
    if (replacement < 0) replacement = FirstVisibleFrom(selected_ - 1, -1);
    // Disabled tabs count as replacements as well. With no visible tab the selection stays, and
    // LayOutPages shows no page.
    if (replacement >= 0) Select(replacement);
}

void TabSet::Select(int index) {
    const int previous = selected_;
    selected_ = index;
    LayOutPages();
    update();
    // Emitted last, so a handler already finds the new tab in Tab() and its page laid out. The
    // index must be valid; callers check it.
    if (previous != index) emit Click(previous);
}

void TabSet::LayOutPages() {
    for (int i = 0; i < Tabs(); ++i) {
        QWidget* page = tabs_[i].page;
        page->setGeometry(rect());
        page->setVisible(i == selected_ && tabs_[i].visible);
    }
}

void TabSet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutPages();
}

void TabSet::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Pages cover the strip too, but a plain QWidget ignores mouse presses, so they pass on to
    // this widget.
    const int index = TabAt(event->position().toPoint());
    if (index < 0) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // A press on a disabled tab still takes the focus and is consumed, without selecting.
    if (tabs_[index].enabled && index != selected_) Select(index);
    event->accept();
}

void TabSet::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    if (event->key() == Qt::Key_Left) step = -1;
    if (event->key() == Qt::Key_Right) step = 1;
    if (step == 0 || !Valid(selected_)) return QWidget::keyPressEvent(event);
    // Steps over hidden and disabled tabs and does not wrap round. At the end the key is still
    // accepted, so it does not travel on to the parent.
    for (int i = selected_ + step; i >= 0 && i < Tabs(); i += step) {
        if (tabs_[i].visible && tabs_[i].enabled) {
            Select(i);
            break;
        }
    }
    event->accept();
}

void TabSet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor darkShadow = pal.color(QPalette::Shadow);
    const int strip = StripHeight();

    // The body: a raised panel under the tabs.
    const QRect body(0, strip - 1, width(), height() - strip + 1);
    painter.fillRect(body, face);
    painter.setPen(light);
    painter.drawLine(body.topLeft(), body.topRight());
    painter.drawLine(body.topLeft(), body.bottomLeft());
    painter.setPen(darkShadow);
    painter.drawLine(body.bottomLeft(), body.bottomRight());
    painter.drawLine(body.topRight(), body.bottomRight());
    painter.setPen(shadow);
    painter.drawLine(body.bottomLeft() + QPoint(1, -1), body.bottomRight() + QPoint(-1, -1));
    painter.drawLine(body.topRight() + QPoint(-1, 1), body.bottomRight() + QPoint(-1, -1));

    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < Tabs(); ++i) {
        QRect tab = TabRect(i);
        if (tab.isEmpty()) continue;
        const bool selected = i == selected_;
        // The selected tab stands a little proud and opens into the body.
        if (selected)
            tab.adjust(-1, -2, 1, 1);
        else
            tab.adjust(1, 1, -1, 0);
        // For the selected tab, grown one pixel downwards, this fill covers the body's light top
        // edge and joins tab and body.
        painter.fillRect(tab.adjusted(1, 1, -1, 0), face);
        painter.setPen(light);
        painter.drawLine(tab.left(), tab.bottom(), tab.left(), tab.top() + 2);
        painter.drawLine(tab.left() + 2, tab.top(), tab.right() - 2, tab.top());
        painter.drawPoint(tab.left() + 1, tab.top() + 1);
        painter.setPen(darkShadow);
        painter.drawLine(tab.right(), tab.top() + 2, tab.right(), tab.bottom());
        painter.drawPoint(tab.right() - 1, tab.top() + 1);
        painter.setPen(shadow);
        painter.drawLine(tab.right() - 1, tab.top() + 2, tab.right() - 1, tab.bottom());
        if (!selected) {
            painter.setPen(light);
            painter.drawLine(tab.left(), tab.bottom(), tab.right(), tab.bottom());
        }

        const QColor textColor = pal.color(
            tabs_[i].enabled && isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        const QRect textRect = tab.adjusted(4, 1, -4, 0);
        if (!tabs_[i].enabled) {
            // Disabled captions are engraved, as on the original controls.
            painter.setPen(light);
            painter.drawText(textRect.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine,
                             tabs_[i].caption);
        }
        painter.setPen(textColor);
        const QString caption = fontMetrics().elidedText(tabs_[i].caption, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, caption);
        if (selected && hasFocus()) {
            QRect focus =
                fontMetrics().boundingRect(textRect, Qt::AlignCenter, caption).adjusted(-3, -1, 3, 1);
            QStyleOptionFocusRect option;
            option.initFrom(this);
            // Set after initFrom, which puts the whole widget's rectangle there. The intersection
            // keeps the frame inside the caption area.
            option.rect = focus & textRect;
            option.backgroundColor = face;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
}

}  // namespace platform
