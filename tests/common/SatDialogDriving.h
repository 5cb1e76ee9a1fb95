#pragma once
// Driving the tuning dialogs as the operator does, for the widget and the
// end-to-end tests: clicks on their grids, and a Tune In or Tune Out press
// that opens one modally.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/DialogDriving.h"
#include "dialogs/frmSintoniaSAT.h"
#include "platform/Grid.h"

namespace testsupport {

// A left click on a grid cell, scrolled into view first.
inline void ClickGridCell(platform::Grid* grid, int row, int col) {
    if (grid->CellRect(row, col).isEmpty()) grid->SetTopRow(row);
    const QRect cell = grid->CellRect(row, col);
    ASSERT_FALSE(cell.isEmpty()) << "row " << row << " col " << col;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Clicks `button`, whose handler shows `dialog` modally; see OpenDialogAndRun.
template <class Dialog>
bool PressOpening(QAbstractButton* button, Dialog* dialog, const std::function<void(Dialog&)>& whileShown,
                  int deadlineMs) {
    return OpenDialogAndRun<Dialog>([button] { PressButton(button); }, dialog, whileShown, deadlineMs);
}

inline bool PressOpeningSatDialog(QAbstractButton* button, frmSintoniaSAT* dialog,
                                  const std::function<void(frmSintoniaSAT&)>& whileShown, int deadlineMs) {
    return PressOpening(button, dialog, whileShown, deadlineMs);
}

}  // namespace testsupport
