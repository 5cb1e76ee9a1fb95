#pragma once
// Driving the tuning dialogs as the operator does, for the widget and the
// end-to-end tests: clicks on their grids, and a Tune In or Tune Out press
// that opens one modally.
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
inline bool PressOpeningDialog(QAbstractButton* button, DialogFrame* dialog, const std::function<void()>& whileShown,
                               int deadlineMs) {
    bool shown = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shown || !dialog->isVisible()) return;
        shown = true;
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, deadlineMs));
        whileShown();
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

template <class Dialog>
bool PressOpening(QAbstractButton* button, Dialog* dialog, const std::function<void(Dialog&)>& whileShown,
                  int deadlineMs) {
    return PressOpeningDialog(button, dialog, [&] { whileShown(*dialog); }, deadlineMs);
}

inline bool PressOpeningSatDialog(QAbstractButton* button, frmSintoniaSAT* dialog,
                                  const std::function<void(frmSintoniaSAT&)>& whileShown, int deadlineMs) {
    return PressOpening(button, dialog, whileShown, deadlineMs);
}

}  // namespace testsupport
