#pragma once
// Driving a modal window that a menu item opens, for the widget and the
// end-to-end tests: the item is triggered, and once the window is up and
// active, whileShown runs once and leaves it through its controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialogs/DialogFrame.h"

namespace testsupport {

// True when the window was shown. A window still up at the deadline is unloaded.
template <class Window>
bool TriggerOpening(QAction* item, Window& window, const std::function<void(Window&)>& whileShown,
                    int deadlineMs) {
    bool shown = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shown || !window.isVisible()) return;
        shown = true;
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, deadlineMs));
        whileShown(window);
    });
    watch.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &window, [&window] { window.Unload(); });
    deadline.start(deadlineMs);
    item->trigger();
    EXPECT_TRUE(deadline.isActive()) << "the window had to be unloaded";
    return shown;
}

}  // namespace testsupport
