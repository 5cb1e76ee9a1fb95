// Tune In on an input panel: the operator edits the input's tuning in the
// dialog of its kind, and an accepted dialog becomes the side's tuner-write
// request, which the scheduler sends as "TUNER" on a later tick.
#include <QPushButton>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "dialogs/frmSintoniaSAT.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

namespace {
constexpr int kSetupSatelliteText = 110;  // "Setup Tune for Satellite Input"
}

void frmMain::ConnectTuneIn() {
    for (int side = 0; side < 2; ++side)
        connect(cmdTuneIn[side], &QPushButton::clicked, this, [this, side] { cmdTuneIn_Click(side); });
}

void frmMain::cmdTuneIn_Click(int Index) {
    if (Index != 0 && Index != 1) return;
    if (model::IsSatelliteInput(Index)) {
        frmSintoniaSAT& dialog = app::SatForm();
        dialog.ChannelSelect = static_cast<std::int16_t>(Index);
        dialog.ShowModal(this);
        // -1 after Tune; 0 after Cancel, which also withdraws a tuner write of
        // this side that is still waiting for the scheduler.
        model::CommandWriteTuner[Index] = static_cast<model::Bool16>(~dialog.PressCancel);
        StatusBar->SetPanelText("Msg",
                                app::GetLanguageString(model::LanguageCode, kSetupSatelliteText) + " ...");
        return;
    }
    // A terrestrial input is tuned in its own dialog, which this program does
    // not have yet: Tune In then does nothing, as it does for an ASI input
    // and for any other input kind.
}
