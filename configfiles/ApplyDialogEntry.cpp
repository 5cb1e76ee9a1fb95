#include "configfiles/ApplyDialogEntry.h"

namespace configfiles {

// The apply dialog is not built yet: a loaded configuration waits in
// PendingConfig.
void ShowApplyDialog(int) {}

}  // namespace configfiles
