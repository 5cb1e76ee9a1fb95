#include "configfiles/ApplyDialogEntry.h"

#include "app/Forms.h"
#include "configfiles/frmConfig.h"
#include "main/frmMain.h"

namespace configfiles {

void ShowApplyDialog(int side) {
    frmConfig& dialog = app::ConfigForm();
    dialog.ChannelSelect = static_cast<std::int16_t>(side == 1 ? 1 : 0);
    dialog.ShowModal(&app::MainForm());
}

}  // namespace configfiles
