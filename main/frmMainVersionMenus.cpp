// What the connected firmware supports, from its hardware and software
// versions and the advanced-mode setting: the NIT and Mode menus, the Working
// Mode item and, per side, the network and transport identifier labels with
// their values. The scheduler only asks for NIT and mode while these menus
// are enabled, so the gates also decide what the device is asked.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "main/frmMain.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace {

// Returns whether the item has just been turned on.
bool SetOn(QAction* item, bool on) {
    const bool turnedOn = on && !item->isEnabled();
    item->setEnabled(on);
    item->setVisible(on);
    return turnedOn;
}

// The identifier value as the operator reads it: the device passes the
// input's identifier through ("Bypass") unless it replaces it.
QString OutputIdText(std::uint8_t state, std::int32_t id) {
    return state != 0 ? QString::number(id) : QStringLiteral("Bypass");
}

}  // namespace

void frmMain::RefreshVersionMenus(int side) {
    // Until both versions are known (and after a reset of the device data,
    // which empties the software version) everything stays as it is.
    if (model::HardVersion.isEmpty() || model::SoftVersion.isEmpty()) return;
    // A version text that is not a number tells nothing about the firmware:
    // it falls in no range and nothing version-gated is offered.
    const model::BoxVersions box = model::ConnectedBox();
    const bool modeFirmware = model::TakesOutputMode(box);
    const bool advanced = model::AdvancedMode == 1;

    auto showLabels = [this, side](bool shown) {
        const InputPanelControls& in = InputPanel[side];
        const OutputPanelControls& out = OutputPanel[side];
        for (QLabel* label :
             {in.lblNetworkIdInput_index, in.lblTransportIdInput_index, out.lblNetworkIdOutput_index,
              out.lblTransportIdOutput_index, in.lblNetworkIdInput, in.lblTransportIdInput,
              out.lblNetworkIdOutput, out.lblTransportIdOutput})
            if (label->isHidden() == shown) label->setVisible(shown);
        if (!shown || !model::IsRaised(model::RedrawNit[side])) return;
        model::RedrawNit[side] = model::False;
        // Identifiers this box has not reported are left blank.
        if (!model::OwnValues[side].Nit) {
            for (QLabel* label : {in.lblNetworkIdInput, in.lblTransportIdInput, out.lblNetworkIdOutput,
                                  out.lblTransportIdOutput})
                label->clear();
            return;
        }
        const model::NitRecord& nit = model::NitData[side];
        in.lblNetworkIdInput->setText(QString::number(nit.InputNetworkId));
        in.lblTransportIdInput->setText(QString::number(nit.InputTransportId));
        out.lblNetworkIdOutput->setText(OutputIdText(nit.NetworkIdState, nit.NetworkId));
        out.lblTransportIdOutput->setText(OutputIdText(nit.TransportIdState, nit.TransportId));
    };

    if (side == 0) {
        if (modeFirmware) {
            cmdWorkingMode->setVisible(false);
            if (!advanced) {
                showLabels(false);
            } else if (model::IsRaised(model::RedrawModeMenu)) {
                model::RedrawModeMenu = model::False;
                showLabels(false);
                for (int i = 0; i <= 6; ++i) cmdMode[i]->setChecked(i == model::OutputMode);
            }
        } else if (model::ShowsSideANitLabels(box)) {
            // The working mode concerns how two inputs share the output.
            cmdWorkingMode->setVisible(model::OffersWorkingModeItem(box) &&
                                       model::IsRaised(model::DualInput));
            showLabels(advanced);
        } else {
            showLabels(false);
        }
        return;
    }

    // The menus follow side B's gate, also on one-input devices. The full
    // refresh of a connect runs before this display has set them from the
    // first version reply, so a menu that comes on asks the box for what it
    // shows.
    if (modeFirmware) {
        SetOn(cmdNIT, false);
        if (SetOn(menuMode->menuAction(), advanced)) model::CommandReadMode = model::True;
        if (!advanced || modeMenuRedrawAtTick_) showLabels(false);
    } else if (model::TakesNit(box)) {
        if (SetOn(cmdNIT, advanced)) {
            model::CommandReadNit[0] = model::True;
            if (model::HasInputB()) model::CommandReadNit[1] = model::True;
        }
        SetOn(menuMode->menuAction(), false);
        showLabels(advanced);
    } else {
        SetOn(cmdNIT, false);
        SetOn(menuMode->menuAction(), false);
        showLabels(false);
    }
}
