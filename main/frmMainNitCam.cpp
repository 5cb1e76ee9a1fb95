// The NIT menu and CI > Config: the operator edits an output's NIT
// identifiers or the CAM settings in their dialogs, which open once the box
// has reported them, and an accepted dialog becomes the request that the
// scheduler sends as "SETNIT" or "SETCAMWORKINGMODE" on a later tick.
#include <QAction>

#include "app/Forms.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmNIT.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/TabSet.h"

namespace {
constexpr int kSetupNitText = 221;     // "Setup NIT for output channel"
constexpr int kCamSettingsText = 237;  // "Configuration Common Interface"
}  // namespace

void frmMain::ConnectNitCam() {
    connect(cmdNIT, &QAction::triggered, this, &frmMain::cmdNIT_Click);
    connect(cmdCamConfig, &QAction::triggered, this, &frmMain::cmdCamConfig_Click);
}

void frmMain::cmdNIT_Click() {
    // Outside a remultiplexer both inputs feed one output, whose NIT is side A's.
    const int side = model::IsRemultiplexer() && TableInput->Tab() == 1 ? 1 : 0;
    frmNIT& dialog = app::NitForm();
    dialog.ChannelSelect = static_cast<std::int16_t>(side);
    dialog.ShowModal(this);
    // Not shown until the box has reported its NIT, whose read goes on; nor
    // is another box's NIT withdrawn as it is read for it.
    if (SaysValuesNotRead(dialog, [this] { cmdNIT_Click(); }) ||
        SaysNothingWentToAnotherBox(dialog.LeftForAnotherBox()))
        return;
    // A read still waiting would show the old identifiers over the new ones.
    model::CommandReadNit[side] = model::False;
    // Cancel also withdraws a NIT write of this side still waiting for the
    // scheduler.
    if (dialog.PressCancel != model::False) {
        model::WithdrawWrite(model::StateWriteNit, side);
        return;
    }
    model::RaiseWrite(model::StateWriteNit, side, dialog.ShownUnder());
    ShowStatus(LanguageText(kSetupNitText) + " ...");
}

void frmMain::cmdCamConfig_Click() {
    frmCamConfig& dialog = app::CamConfigForm();
    dialog.Mode = model::CamCommandMode;
    dialog.Monitor = model::CamMonitor;
    dialog.TimeoutTimer = model::CamTimeoutTimer;
    dialog.PollingTimer = model::CamPollingTimer;
    dialog.PmtToCaPmtDelay = model::CamPmtToCaPmtDelay;
    dialog.CaPmtToCaPmtDelay = model::CamCaPmtToCaPmtDelay;
    dialog.ShowModal(this);
    if (SaysValuesNotRead(dialog, [this] { cmdCamConfig_Click(); }) ||
        SaysNothingWentToAnotherBox(dialog.LeftForAnotherBox()))
        return;
    if (dialog.PressCancel == model::False) {
        model::CamCommandMode = dialog.Mode;
        model::CamMonitor = dialog.Monitor;
        model::CamTimeoutTimer = dialog.TimeoutTimer;
        model::CamPollingTimer = dialog.PollingTimer;
        model::CamPmtToCaPmtDelay = dialog.PmtToCaPmtDelay;
        model::CamCaPmtToCaPmtDelay = dialog.CaPmtToCaPmtDelay;
        model::RaiseWrite(model::StateWriteCamMode, 0, dialog.ShownUnder());
    }
    ShowStatus(LanguageText(kCamSettingsText) + " ...");
}
