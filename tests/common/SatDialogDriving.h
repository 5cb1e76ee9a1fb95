#pragma once
// Driving the satellite tuning dialog as the operator does, for the widget
// and the end-to-end tests: clicks on its grids, and a Tune In press that
// opens it modally.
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

// Presses `button`, whose handler shows the satellite dialog modally (see
// PressOpeningDialog).
inline bool PressOpeningSatDialog(QAbstractButton* button, frmSintoniaSAT* dialog,
                                  const std::function<void(frmSintoniaSAT&)>& whileShown, int deadlineMs) {
    return PressOpeningDialog<frmSintoniaSAT>(
        button, [dialog] { return dialog; }, whileShown, deadlineMs);
}

}  // namespace testsupport
