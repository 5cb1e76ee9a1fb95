// Tune Out on an output panel: the operator edits the output channel in the
// dialog of its kind, and an accepted dialog becomes the channel-write
// request, which the scheduler sends as "CHANNEL" on a later tick. The write
// always carries output A's values; only output A's button is ever enabled.
#include <QPushButton>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaSATout.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

namespace {

constexpr int kSetupCableText = 184;      // "Setup Channel for Cable Output"
constexpr int kSetupSatelliteText = 211;  // "Setup Channel for Satellite Output"

// Shows the dialog for the side and, once it has hidden itself, sets the
// channel write: -1 after Tune; 0 after Cancel, which also withdraws a
// channel write still waiting for the scheduler. The status text comes after
// Tune and Cancel alike.
void RunChannelDialog(frmMain& window, DialogFrame& dialog, int side, int statusText) {
    dialog.ChannelSelect = static_cast<std::int16_t>(side);
    dialog.ShowModal(&window);
    model::CommandWriteChannel = static_cast<model::Bool16>(~dialog.PressCancel);
    window.StatusBar->SetPanelText("Msg", app::GetLanguageString(model::LanguageCode, statusText) + " ...");
}

}  // namespace

void frmMain::ConnectTuneOut() {
    for (int side = 0; side < 2; ++side)
        connect(cmdTuneOut[side], &QPushButton::clicked, this, [this, side] { cmdTuneOut_Click(side); });
}

void frmMain::cmdTuneOut_Click(int Index) {
    if (Index != 0 && Index != 1) return;
    if (model::IsDvbcOutput(Index))
        TuneOutCable(Index);
    else if (model::IsDvbsOutput(Index))
        TuneOutSatellite(Index);
    // A DVB-T output is tuned in its own dialog, which this program does not
    // have yet; any other output kind does nothing at all.
}

void frmMain::TuneOutCable(int Index) { RunChannelDialog(*this, app::CableForm(), Index, kSetupCableText); }

void frmMain::TuneOutSatellite(int Index) {
    RunChannelDialog(*this, app::SatOutForm(), Index, kSetupSatelliteText);
}
