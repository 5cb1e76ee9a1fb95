#pragma once
// The frame of the program's dialog windows, and the rule that keeps them in
// view.
//
// A dialog window (every modal dialog, the about box, the language wizard,
// the message boxes and the file dialog) has a title bar and neither a
// minimise nor a maximise button; a close button only where it is asked for.
// Window managers learn this in two ways. Most read the Motif hints that Qt
// writes from the window flags. Openbox draws its iconify and maximise
// buttons on every normal, dialog and utility window whatever those hints
// say, and leaves them off only the windows typed as torn-off toolbars or
// menus: under openbox a dialog window is typed as a toolbar each time it is
// shown (it keeps openbox's close button, which the window's close guard
// answers as any other close from the frame).
//
// A dialog window that is minimised all the same (a window manager's key or
// menu, another program) is shown again at once: a modal window out of sight
// would leave the main window taking no click with nothing to say why. While
// every other window of the program is minimised too (the operator minimised
// the main window and the window manager took its dialog with it), the dialog
// waits and comes back as soon as one of them does.
#include <Qt>

class QWidget;

namespace platform {

enum class CloseButton { None, Shown };

// The window flags of a dialog window: a dialog with a title bar, no
// minimise or maximise button, the close button as asked.
Qt::WindowFlags DialogWindowFlags(CloseButton close);

// Makes the window one of the program's dialog windows: gives it the flags
// above and keeps it in view as above. Call it before the window is first
// shown.
void MakeDialogWindow(QWidget* window, CloseButton close);

// Whether MakeDialogWindow was called for the window.
bool IsDialogWindow(const QWidget* window);

}  // namespace platform
