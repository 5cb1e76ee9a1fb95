#pragma once
// Text that shrinks to fit a fixed place: where the font at hand or a
// language's wording is wider than the place was measured for, the text is
// drawn smaller, down to a floor that stays readable, rather than cut.
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <functional>

namespace platform {

// The smallest share of its own size a fitted text is drawn at.
constexpr double ReadableShare = 0.8;

// The width a text takes on one line, rounded up to whole pixels as it is
// drawn.
int TextWidth(const QFontMetrics& metrics, const QString& text);

// The largest size of `font`, from its own size down to four fifths of it,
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

    // Two texts on one row, this label's left-aligned and `right`'s
    // right-aligned after it, share the row from this label's left edge to
    // the right one's right edge, `gap` pixels apart: each takes the room its
    // text needs, and when both do not fit, each is given room in proportion
    // to its text, so that neither runs into the other. Both labels cover the
    // whole row, so a new text in one repaints the other too.
    void ShareRowWith(FittingLabel* right, int gap);

    // The width the text may take on this label, and the font it is drawn
    // with there.
    int Room() const;
    QFont DrawnFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int NaturalWidth() const;

    FittingLabel* rowLeft_ = nullptr;   // the left label of a shared row
    FittingLabel* rowRight_ = nullptr;  // the right label of a shared row
    int rowGap_ = 0;
};

}  // namespace platform
