#pragma once
// How Load Config hands a filled pending configuration to the apply dialog.
namespace configfiles {

// Shows the apply dialog modally for a side (0 = A, 1 = B) and returns when
// it has closed.
void ShowApplyDialog(int side);

}  // namespace configfiles
