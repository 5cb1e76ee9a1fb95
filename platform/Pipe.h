#pragma once
// The routing pipes of the working-mode diagram: a tube, horizontal or
// vertical, with triangular flow marks moving along it (left to right, or
// top to bottom) one step every 50 ms while the pipe is shown. The window
// only shows or hides a pipe; the animation stops while it is hidden.
#include <QColor>
#include <QTimer>
#include <QWidget>

namespace platform {

class Pipe : public QWidget {
    Q_OBJECT
public:
    explicit Pipe(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    Qt::Orientation Orientation() const { return orientation_; }
    void SetOrientation(Qt::Orientation orientation);
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    QColor FlowColor() const { return flowColor_; }
    void SetFlowColor(const QColor& color);

    // Flow marks: length along the pipe and gap between them, in pixels.
    static constexpr int kMarkLength = 8;
    static constexpr int kMarkGap = 8;
    static constexpr int kStepMs = 50;
    // Where the marks stand now (0 .. kMarkLength + kMarkGap - 1), and whether
    // they are moving.
    int FlowOffset() const { return offset_; }
    bool Flowing() const { return timer_.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Step();

    Qt::Orientation orientation_;
    QColor color_ = QColor(0, 0, 0);
    QColor flowColor_ = QColor(255, 255, 0);
    int offset_ = 0;
    QTimer timer_;
};

}  // namespace platform
