#pragma once
// Text that shrinks to fit a fixed place: where the font at hand or a
// language's wording is wider than the place was measured for, the text is
// drawn smaller, down to a floor, rather than cut.
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <functional>

namespace platform {

// The largest size of `font`, from its own size down to three quarters of it,
// at which `fits` holds (the smallest when it never does).
QFont FittedFont(const QFont& font, const std::function<bool(const QFontMetrics&)>& fits);
// The same for a text on one line of `width` pixels.
QFont FittedFont(const QFont& font, const QString& text, int width);

// A frame's title drawn in a font that fits it on the frame's top edge. The
// controls inside the frame keep the window's font.
void FitTitle(QGroupBox* frame, const QString& title);

class FittingLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittingLabel(const QString& text, QWidget* parent = nullptr);
    // The font the text is drawn with at the label's present width.
    QFont DrawnFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
