#pragma once
// How Load Config hands a filled pending configuration to the apply dialog.
class QWidget;

namespace configfiles {

// Shows the apply dialog modally for a side (0 = A, 1 = B), centred on its
// owner (the main window), and returns when it has closed.
void ShowApplyDialog(int side, QWidget* owner);

}  // namespace configfiles
