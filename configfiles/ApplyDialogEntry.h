#pragma once
// How Load Config hands a filled pending configuration to the apply dialog.
#include <cstdint>

class QWidget;

namespace configfiles {

// Shows the apply dialog modally for a side (0 = A, 1 = B), centred on its
// owner (the main window), and returns when it has closed. `loadedUnder`:
// the box generation (model::BoxChanges) under which the pending
// configuration was loaded; its Apply sends nothing to another box.
void ShowApplyDialog(int side, QWidget* owner, std::uint32_t loadedUnder);

}  // namespace configfiles
