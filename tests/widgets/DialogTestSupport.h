#pragma once
// Opening a dialog of the frame in a widget test, as the main window does.
#include <QTest>
#include <functional>

#include "dialogs/DialogFrame.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {

// In DialogFrameTest.cpp: a modal showing driven from inside.
void RunModal(DialogFrame& dialog, const std::function<void()>& whileShown, QWidget* owner = nullptr);
// In DialogFrameTest.cpp: the operator's close from the title bar or Alt+F4;
// true when the window accepted it.
bool OperatorClose(QWidget& window);

// Shows the dialog modally for a side; once it is the active window (the
// boxes get and lose the focus only there), whileShown runs and ends it
// through its buttons.
inline void OpenForSide(DialogFrame& dialog, int side, const std::function<void()>& whileShown) {
    dialog.ChannelSelect = static_cast<std::int16_t>(side);
    RunModal(dialog, [&] {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, widgettest::kDeadlineMs));
        whileShown();
    });
}

}  // namespace dialogtest
