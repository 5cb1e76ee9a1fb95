// Tune Out on an output panel: the operator edits the output channel in the
// dialog of its kind, and an accepted dialog becomes the channel-write
// request, which the scheduler sends as "CHANNEL" on a later tick. The write
// always carries output A's values; only output A's button is ever enabled.
#include <QPushButton>

#include "app/Forms.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmSintoniaTV.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

namespace {
constexpr int kSetupTerrestrialOutputText = 111;  // "Setup Channel for Terrestrial Output"
constexpr int kSetupCableText = 184;              // "Setup Channel for Cable Output"
constexpr int kSetupSatelliteText = 211;          // "Setup Channel for Satellite Output"
}  // namespace

void frmMain::ConnectTuneOut() {
    for (int side = 0; side < 2; ++side)
        connect(cmdTuneOut[side], &QPushButton::clicked, this, [this, side] { cmdTuneOut_Click(side); });
}

void frmMain::cmdTuneOut_Click(int Index) {
    if (Index != 0 && Index != 1) return;
    // "" counts as DVB-T, the most common kind.
    if (model::IsDvbtOutput(Index))
        TuneOutDvbt(Index);
    else if (model::IsDvbcOutput(Index))
        TuneOutCable(Index);
    else if (model::IsDvbsOutput(Index))
        TuneOutSatellite(Index);
    // Any other output kind does nothing at all.
}

// Each branch: Tune raises the channel write, Cancel withdraws one that is
// still waiting for the scheduler. The status text comes after Tune and
// Cancel alike.
// A dialog that waits for the box's channel opens through the same command.
void frmMain::TuneOutDvbt(int Index) {
    RunTuningDialog(app::DvbtForm(), Index, kSetupTerrestrialOutputText, model::StateWriteChannel,
                    [this, Index] { cmdTuneOut_Click(Index); });
}

void frmMain::TuneOutCable(int Index) {
    RunTuningDialog(app::CableForm(), Index, kSetupCableText, model::StateWriteChannel,
                    [this, Index] { cmdTuneOut_Click(Index); });
}

void frmMain::TuneOutSatellite(int Index) {
    RunTuningDialog(app::SatOutForm(), Index, kSetupSatelliteText, model::StateWriteChannel,
                    [this, Index] { cmdTuneOut_Click(Index); });
}
