#pragma once
// The panels' action buttons: a picture above a caption that wraps onto a
// second line when it is longer than the button is wide ("Remove All
// Services" on a 71-pixel button), drawn smaller when even two lines are not
// enough.
#include <QPushButton>

class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(const QString& caption, QWidget* parent = nullptr);

    // Where the caption goes, below the picture, and the font it is drawn
    // with there: the button's own, or smaller (to four fifths) when the
    // caption would not fit in that place otherwise.
    QRect CaptionArea() const;
    QFont CaptionFont() const;

    static constexpr int CaptionFlags =
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

protected:
    void paintEvent(QPaintEvent* event) override;
};
