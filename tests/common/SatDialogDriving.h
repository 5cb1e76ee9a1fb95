#pragma once
// Driving the satellite tuning dialog as the operator does, for the widget
// and the end-to-end tests: clicks on its grids, and a Tune In press that
// opens it modally.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <functional>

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

// Clicks `button`, whose handler shows `dialog` modally. Once the dialog is up
// and active, whileShown runs once; it ends the dialog through its buttons. A
// dialog still up at the deadline is unloaded. True when the dialog was shown.
inline bool PressOpeningSatDialog(QAbstractButton* button, frmSintoniaSAT* dialog,
                                  const std::function<void(frmSintoniaSAT&)>& whileShown, int deadlineMs) {
    bool shown = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shown || !dialog->isVisible()) return;
        shown = true;
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, deadlineMs));
        whileShown(*dialog);
    });
    watch.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, dialog, [dialog] { dialog->Unload(); });
    deadline.start(deadlineMs);
    if (button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
    else
        button->click();
    EXPECT_TRUE(deadline.isActive()) << "the dialog had to be unloaded";
    return shown;
}

}  // namespace testsupport
