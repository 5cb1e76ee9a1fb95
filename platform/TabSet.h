#pragma once
// The tab sets of the main window: a row (or rows) of tabs of equal width
// above one page per tab. Tabs can be hidden (they leave the row and the
// other tabs close up) or disabled (shown grey, not selectable by the
// operator). The selected tab is never a hidden one while any tab is visible.
//
// Each page covers the whole tab set, tab strip included, so controls are
// placed on a page in the tab set's own coordinates; the strip takes the top
// TabHeight() pixels per row of tabs.
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

namespace platform {

class TabSet : public QWidget {
    Q_OBJECT
public:
    explicit TabSet(int tabs = 0, QWidget* parent = nullptr);

    int Tabs() const { return static_cast<int>(tabs_.size()); }
    // Adds or removes tabs at the end; a removed tab's page goes with its controls.
    void SetTabs(int count);

    // The selected tab (0-based); -1 only while there is no tab.
    int Tab() const { return selected_; }
    // Selects a tab, raising Click with the previous one when the selection
    // moves. Selecting the tab already shown changes nothing. A hidden tab
    // cannot be selected while another is visible, nor an index out of
    // range: false, and nothing changes. A disabled tab can be selected from
    // code (only the operator's clicks skip it).
    bool SetTab(int index);

    QString TabCaption(int index) const;
    void SetTabCaption(int index, const QString& caption);
    bool TabVisible(int index) const;
    // Hiding the selected tab moves the selection to the next visible tab (or
    // the previous one when it was the last), raising Click.
    void SetTabVisible(int index, bool visible);
    bool TabEnabled(int index) const;
    void SetTabEnabled(int index, bool enabled);

    int TabsPerRow() const { return tabsPerRow_; }
    void SetTabsPerRow(int count);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int pixels);

    // The container for the controls of a tab; nullptr when out of range.
    QWidget* Page(int index) const;
    // Where a tab is drawn; an empty rectangle for a hidden tab.
    QRect TabRect(int index) const;
    // The tab drawn at a point, or -1.
    int TabAt(const QPoint& pos) const;
    // Rows of tabs in the strip (at least 1).
    int TabRows() const;

    // For a control on a page that repaints often (a meter, a lamp, a value
    // the box keeps changing): it fills its place with the body's face before
    // it draws itself, as the tab set would beneath it, so that its repaint
    // leaves the tab set and the window under it alone. Only for a control
    // that lies on the body itself, not in a frame.
    void PaintFaceUnder(QWidget* control);

    QSize sizeHint() const override;

signals:
    // The selection moved, by the operator or from code; the argument is the
    // tab selected before.
    void Click(int previousTab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TabInfo {
        QString caption;
        bool visible = true;
        bool enabled = true;
        QWidget* page = nullptr;
    };
    bool Valid(int index) const { return index >= 0 && index < Tabs(); }
    QVector<int> VisibleTabs() const;
    int FirstVisibleFrom(int index, int step) const;
    void Select(int index);
    void EnsureSelectionVisible();
    void LayOutPages();
    int StripHeight() const { return TabRows() * tabHeight_; }
    void FillWithFace(QWidget* control) const;

    QVector<TabInfo> tabs_;
    QVector<QPointer<QWidget>> facedControls_;
    int selected_ = -1;
    int tabsPerRow_ = 3;
    int tabHeight_ = 25;
};

}  // namespace platform
