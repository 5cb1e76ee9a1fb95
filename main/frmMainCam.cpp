// The Common Interface menu, kept in step with the device once a second: it
// is offered only on a device with a CAM slot, shows the CAM mode submenu
// (short form of the CAM working mode) or the CAM settings item (long form)
// by the device's versions and the form its hardware takes on the line,
// carries the device's CAM mode as its check mark, and asks for the module's
// CA system list again after a module change.
#include <QAction>
#include <QMenu>

#include "main/frmMain.h"
#include "model/DeviceModel.h"

namespace {

enum class CamEntry { None, Mode, Config };

// Which settings entry the versions call for; the first rule that holds wins.
CamEntry GatedEntry(float hard, float soft) {
    if (hard >= 2.2f && soft < 2.33f) return CamEntry::None;
    if (hard >= 2.33f && soft < 2.5f) return CamEntry::Mode;
    if (hard >= 3.0f && soft >= 3.0f && soft < 3.1f) return CamEntry::Mode;
    return CamEntry::Config;
}

// The entry offered: the one of the form the box takes on the line, which
// its hardware version alone decides (the long form is the settings dialog,
// the short form the Normal / Reset submenu). Where the gate above calls for
// the other one, the operator's choice would go out in a form that carries
// nothing of it; where the gate offers no entry, none is offered.
CamEntry CamEntryFor(float hard, float soft) {
    const CamEntry gated = GatedEntry(hard, soft);
    if (gated == CamEntry::None) return gated;
    return model::CamWorkingModeLongForm().value_or(gated == CamEntry::Config) ? CamEntry::Config
                                                                               : CamEntry::Mode;
}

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
    const std::optional<float> hard = model::VersionValue(model::HardVersion);
    const std::optional<float> soft = model::VersionValue(model::SoftVersion);
    if (hard && soft) {
        const CamEntry entry = CamEntryFor(*hard, *soft);
        cmdCamMode->menuAction()->setVisible(entry == CamEntry::Mode);
        cmdCamConfig->setVisible(entry == CamEntry::Config);
        if (entry == CamEntry::Mode) {
            cmdCamModeNormal->setChecked(model::CamMode == 0);
            cmdCamModeReset->setChecked(model::CamMode != 0);
        }
    }

    // The CA list stays read only while the same module stays ready; a
    // pulled or restarting module has it read again once it is back.
    if (!(model::CamPresent == 1 && model::CamState == 2 && model::CamSupportRead == model::True))
        model::CamSupportRead = model::False;
}
