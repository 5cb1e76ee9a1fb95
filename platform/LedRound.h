#pragma once
// The lock, download and overflow lamps: a round LED in a small bezel that
// glows in ActiveColor when Active and shows InactiveColor (by default a dark
// shade of the active colour) when not.
#include <QColor>
#include <QWidget>

namespace platform {

class LedRound : public QWidget {
    Q_OBJECT
public:
    explicit LedRound(QWidget* parent = nullptr);

    bool Active() const { return active_; }
    void SetActive(bool active);
    QColor ActiveColor() const { return activeColor_; }
    void SetActiveColor(const QColor& color);
    QColor InactiveColor() const;
    void SetInactiveColor(const QColor& color);

    QSize sizeHint() const override { return QSize(15, 15); }
    QSize minimumSizeHint() const override { return QSize(6, 6); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool active_ = false;
    QColor activeColor_ = QColor(0, 255, 0);
    QColor inactiveColor_;  // invalid: derived from the active colour
};

}  // namespace platform
