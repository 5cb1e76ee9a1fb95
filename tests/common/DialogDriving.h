#pragma once
// Driving a dialog as the operator does, for the widget and the end-to-end
// tests: a press of the main window's button that opens it modally, typing
// into a numeric box, and choosing a list item with the keyboard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <type_traits>

namespace testsupport {

// Clicks `button`, whose handler shows a dialog modally; `find` names the
// dialog, null while it does not exist (a dialog created by its first
// showing). Once the dialog is up and active, whileShown runs once; it ends
// the dialog through its buttons. A dialog still up at the deadline is
// unloaded. True when the dialog was shown.
template <class Dialog>
bool PressOpeningDialog(QAbstractButton* button, const std::function<Dialog*()>& find,
                        const std::function<void(std::type_identity_t<Dialog>&)>& whileShown,
                        int deadlineMs) {
    bool shown = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        Dialog* dialog = find();
        if (shown || !dialog || !dialog->isVisible()) return;
        shown = true;
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, deadlineMs));
        whileShown(*dialog);
    });
    watch.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        if (Dialog* dialog = find()) dialog->Unload();
    });
    deadline.start(deadlineMs);
    if (button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
    else
        button->click();
    EXPECT_TRUE(deadline.isActive()) << "the dialog had to be unloaded";
    return shown;
}

// Enters the box, types the text ("\b" is Backspace) and leaves with Tab.
inline void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    for (const QChar c : text) {
        if (c == u'\b')
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, QString(c));
    }
    QTest::keyClick(box, Qt::Key_Tab);
}

// Moves the list's selection to `position` with the arrow keys.
inline void PickWithKeys(QComboBox* list, int position) {
    list->setFocus(Qt::TabFocusReason);
    for (int guard = 0; guard < list->count() && list->currentIndex() != position; ++guard)
        QTest::keyClick(list, list->currentIndex() < position ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(list->currentIndex(), position);
}

}  // namespace testsupport
