#pragma once
// Opening a modal dialog as the operator does, for the widget and the
// end-to-end tests: a press on a button or a menu item whose handler shows the
// dialog modally, and what the operator does while it is up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace testsupport {

// Runs open(), whose handler shows `dialog` modally. Once the dialog is up and
// active, whileShown runs once; it ends the dialog through its buttons. A
// dialog still up at the deadline is unloaded. True when the dialog was shown.
template <class Dialog>
bool OpenDialogAndRun(const std::function<void()>& open, Dialog* dialog,
                      const std::function<void(Dialog&)>& whileShown, int deadlineMs) {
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
    open();
    EXPECT_TRUE(deadline.isActive()) << "the dialog had to be unloaded";
    return shown;
}

// The same for a window that a menu item opens.
template <class Window>
bool TriggerOpening(QAction* item, Window& window, const std::function<void(Window&)>& whileShown,
                    int deadlineMs) {
    return OpenDialogAndRun<Window>([item] { item->trigger(); }, &window, whileShown, deadlineMs);
}

// Clicks the button as the operator does (a hidden one is clicked from code).
inline void PressButton(QAbstractButton* button) {
    if (button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
    else
        button->click();
}

// Chooses the menu item, when it is enabled, as a click on it does.
inline void ChooseItem(QAction* item) { item->trigger(); }

// A check box or an option button takes a click on its mark and caption only.
inline void ClickMark(QAbstractButton* button, QStyle::SubElement clickRect) {
    QStyleOptionButton look;
    look.initFrom(button);
    look.text = button->text();
    const QRect hit = button->style()->subElementRect(clickRect, &look, button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, hit.center());
}
inline void ClickMark(QRadioButton* option) { ClickMark(option, QStyle::SE_RadioButtonClickRect); }
inline void ClickMark(QCheckBox* box) { ClickMark(box, QStyle::SE_CheckBoxClickRect); }

// The operator enters a box, types and leaves it with Tab.
inline void TypeAndLeave(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

}  // namespace testsupport
