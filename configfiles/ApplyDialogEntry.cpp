/*
 * Sets the side and box generation on the configuration form before showing it modally.
 */
#include "configfiles/ApplyDialogEntry.h"

#include "app/Forms.h"
#include "configfiles/frmConfig.h"

namespace configfiles {

void ShowApplyDialog(int side, QWidget* owner, std::uint32_t loadedUnder) {
    frmConfig& dialog = app::ConfigForm();
    // Any side but 1 falls back to 0 (A), so 2 gives 0.
    dialog.ChannelSelect = static_cast<std::int16_t>(side == 1 ? 1 : 0);
    dialog.LoadedUnder = loadedUnder;
    dialog.ShowModal(owner);
}

}  // namespace configfiles
