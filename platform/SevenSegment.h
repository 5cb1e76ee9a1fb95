#pragma once
// The overflow counters: a whole number drawn in seven-segment digits on a
// dark face, right-aligned, without sign. A value too large for the digits
// shows all nines; a negative value shows 0. Value reads back as written.
#include <QColor>
#include <QString>
#include <QWidget>

namespace platform {

class SevenSegment : public QWidget {
    Q_OBJECT
public:
    explicit SevenSegment(QWidget* parent = nullptr);

    qint64 Value() const { return value_; }
    void SetValue(qint64 value);
    // 1 to 9 digits (5 until set).
    int DigitCount() const { return digits_; }
    void SetDigitCount(int count);
    QColor SegmentColor() const { return color_; }
    void SetSegmentColor(const QColor& color);
    // Whether unlit segments are drawn, dimly (off until set).
    bool ShowOffSegments() const { return showOff_; }
    void SetShowOffSegments(bool show);
    // Whether unused leading digits show 0 rather than nothing.
    bool ShowLeadingZeros() const { return leadingZeros_; }
    void SetShowLeadingZeros(bool show);

    // What the digits read: DigitCount characters, blanks for dark digits.
    QString DisplayText() const;

    QSize sizeHint() const override { return QSize(115, 33); }
    QSize minimumSizeHint() const override { return QSize(20, 10); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 value_ = 0;
    int digits_ = 5;
    QColor color_ = QColor(255, 0, 0);
    bool showOff_ = false;
    bool leadingZeros_ = false;
};

}  // namespace platform
