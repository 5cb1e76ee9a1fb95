// The Common Interface menu, kept in step with the device once a second: it
// is offered only on a device with a CAM slot, shows the CAM mode submenu
// (short form of the CAM working mode) or the CAM settings item (long form)
// by the device's versions and the form its hardware takes on the line,
// carries the device's CAM mode as its check mark, and asks for the module's
// CA system list again after a module change.
#include <QAction>
#include <QMenu>

#include "main/frmMain.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"

namespace {

void Offer(QAction* item, bool offered) {
    item->setVisible(offered);
    item->setEnabled(offered);
}

}  // namespace

void frmMain::CamMenuUpkeep() {
    QAction* ci = menuCI->menuAction();
    if (model::CiType.isEmpty() || model::CiType == "FREE") {
        Offer(ci, false);
        return;
    }
    // An unknown type word leaves the menu as it is.
    if (!model::HasCam()) return;
    Offer(ci, true);

    // Before the first version reply, after the port was lost, and for a
    // version that is no number, the entries keep their last state.
    if (const std::optional<model::CamMenuEntry> entry = model::CamMenuEntryOf()) {
        using model::CamMenuEntry;
        cmdCamMode->menuAction()->setVisible(*entry == CamMenuEntry::Mode);
        cmdCamConfig->setVisible(*entry == CamMenuEntry::Config);
        if (*entry == CamMenuEntry::Mode) {
            cmdCamModeNormal->setChecked(model::CamMode == 0);
            cmdCamModeReset->setChecked(model::CamMode != 0);
        }
    }

    model::ForgetCaSystemsUnlessModuleReady();
}
