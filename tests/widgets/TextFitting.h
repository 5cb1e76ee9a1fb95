#pragma once
// Whether the operator can read every text of a window whole: each shown
// label, button, check box, option button, frame title, drop-down list entry
// and grid header holds its text in the room its widget gives it (icon and
// the style's margins included), is not drawn below four fifths of the
// window's font, and does not run into a neighbouring button or text.
#include <QString>
#include <QStringList>

class QWidget;

namespace textfit {

// The smallest size a text may be drawn at, as a share of the window's font.
constexpr double kReadableShare = 0.8;

// What is wrong with the texts shown inside `root` (the window itself when
// null), one line a text; empty when all can be read.
QStringList Problems(QWidget* window, QWidget* root = nullptr);

// A test failure for each of those problems.
void ExpectTextsFit(QWidget* window, QWidget* root = nullptr);

}  // namespace textfit
