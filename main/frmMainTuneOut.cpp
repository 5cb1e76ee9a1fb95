// Tune Out on an output panel: the operator edits the output's channel in the
// dialog of its kind, and an accepted dialog becomes the channel-write
// request, which the scheduler sends as "CHANNEL" (always with output A's
// values) on a later tick.
#include <QPushButton>

#include "app/Forms.h"
#include "dialogs/frmSintoniaTV.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

namespace {
constexpr int kSetupTerrestrialOutputText = 111;  // "Setup Channel for Terrestrial Output"
}  // namespace

void frmMain::ConnectTuneOut() {
    for (int side = 0; side < 2; ++side)
        connect(cmdTuneOut[side], &QPushButton::clicked, this, [this, side] { cmdTuneOut_Click(side); });
}

void frmMain::cmdTuneOut_Click(int Index) {
    if (Index != 0 && Index != 1) return;
    // "" counts as DVB-T, the most common kind.
    if (model::IsDvbtOutput(Index)) TuneOutDvbt(Index);
    // Any other output kind does nothing at all.
}

void frmMain::TuneOutDvbt(int Index) {
    // -1 after Tune; 0 after Cancel, which also withdraws a channel write
    // that is still waiting for the scheduler.
    model::CommandWriteChannel = RunTuningDialog(app::DvbtForm(), Index, kSetupTerrestrialOutputText);
}
