#pragma once
// Driving a dialog as the operator does, for the widget and the end-to-end
// tests: a press on a button or a menu item whose handler shows the dialog
// modally, and what the operator does while it is up (clicks, typing into a
// box, choosing a list item with the keyboard).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <type_traits>

namespace testsupport {

namespace detail {

// Every 10 ms `watch` looks for the dialog; once it is up, it is made
// active and whileShown runs, once (`shown` tells).
template <class Dialog>
void RunOnceShown(QTimer& watch, const std::function<Dialog*()>& find,
                  const std::function<void(Dialog&)>& whileShown, bool& shown, int deadlineMs) {
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [find, whileShown, &shown, deadlineMs] {
        Dialog* dialog = find();
        if (shown || !dialog || !dialog->isVisible()) return;
        shown = true;
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, deadlineMs));
        whileShown(*dialog);
    });
    watch.start();
}

}  // namespace detail

// Runs open(), whose handler shows a dialog modally; `find` names the
// dialog, null while it does not exist (a dialog created by its first
// showing). Once the dialog is up and active, whileShown runs once; it ends
// the dialog through its buttons. A dialog still up at the deadline is
// unloaded. True when the dialog was shown.
template <class Dialog>
bool OpenDialogAndRun(const std::function<void()>& open, const std::function<Dialog*()>& find,
                      const std::function<void(std::type_identity_t<Dialog>&)>& whileShown, int deadlineMs) {
    bool shown = false;
    QTimer watch;
    detail::RunOnceShown<Dialog>(watch, find, whileShown, shown, deadlineMs);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        if (Dialog* dialog = find()) dialog->Unload();
    });
    deadline.start(deadlineMs);
    open();
    EXPECT_TRUE(deadline.isActive()) << "the dialog had to be unloaded";
    return shown;
}

// The same for a dialog that exists already.
template <class Dialog>
bool OpenDialogAndRun(const std::function<void()>& open, Dialog* dialog,
                      const std::function<void(std::type_identity_t<Dialog>&)>& whileShown, int deadlineMs) {
    return OpenDialogAndRun<Dialog>(open, std::function<Dialog*()>([dialog] { return dialog; }), whileShown,
                                    deadlineMs);
}

// Waits, with the event loop running, for a dialog that comes up by itself
// (a command whose window waited for the box's values opens it once they are
// read); once it is up and active, whileShown runs once and ends it through
// its buttons. A dialog still up at the deadline is unloaded. True when the
// dialog was shown.
template <class Dialog>
bool AwaitDialogAndRun(const std::function<Dialog*()>& find,
                       const std::function<void(std::type_identity_t<Dialog>&)>& whileShown, int deadlineMs) {
    bool shown = false, done = false;
    QTimer watch;
    detail::RunOnceShown<Dialog>(
        watch, find,
        [&](Dialog& dialog) {
            whileShown(dialog);
            done = true;
        },
        shown, deadlineMs);
    // A dialog left up (inside its own modal loop) is unloaded at the deadline.
    bool unloaded = false;
    QTimer unload;
    unload.setSingleShot(true);
    QObject::connect(&unload, &QTimer::timeout, [&] {
        if (Dialog* dialog = find(); dialog && dialog->isVisible()) {
            unloaded = true;
            dialog->Unload();
        }
    });
    unload.start(deadlineMs);
    QDeadlineTimer deadline(deadlineMs);
    while (!done && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_FALSE(unloaded) << "the dialog had to be unloaded";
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

// Presses `button`, whose handler shows a dialog modally (see OpenDialogAndRun).
template <class Dialog>
bool PressOpeningDialog(QAbstractButton* button, const std::function<Dialog*()>& find,
                        const std::function<void(std::type_identity_t<Dialog>&)>& whileShown,
                        int deadlineMs) {
    return OpenDialogAndRun<Dialog>([button] { PressButton(button); }, find, whileShown, deadlineMs);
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

// The operator enters a box, types and leaves it with Tab.
inline void TypeAndLeave(QLineEdit* box, const QString& text) { TypeInto(box, text); }

// Moves the list's selection to `position` with the arrow keys.
inline void PickWithKeys(QComboBox* list, int position) {
    list->setFocus(Qt::TabFocusReason);
    for (int guard = 0; guard < list->count() && list->currentIndex() != position; ++guard)
        QTest::keyClick(list, list->currentIndex() < position ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(list->currentIndex(), position);
}

}  // namespace testsupport
