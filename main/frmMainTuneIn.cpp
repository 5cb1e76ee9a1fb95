// Tune In on an input panel: the operator edits the input's tuning in the
// dialog of its kind, and an accepted dialog becomes the side's tuner-write
// request, which the scheduler sends as "TUNER" on a later tick.
#include <QPushButton>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "link/Scheduler.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

namespace {
constexpr int kSetupSatelliteText = 110;    // "Setup Tune for Satellite Input"
constexpr int kSetupTerrestrialText = 178;  // "Setup Tune for Terrestrial Input"
// "Another box answered while the window was open: nothing was sent to it"
constexpr int kNothingToAnotherBoxText = 260;
}  // namespace

void frmMain::ConnectTuneIn() {
    for (int side = 0; side < 2; ++side)
        connect(cmdTuneIn[side], &QPushButton::clicked, this, [this, side] { cmdTuneIn_Click(side); });
}

model::Bool16 frmMain::RunTuningDialog(DialogFrame& dialog, int Index, int StatusText) {
    dialog.ChannelSelect = static_cast<std::int16_t>(Index);
    dialog.ShowModal(this);
    if (!SaysNothingWentToAnotherBox(dialog.LeftForAnotherBox()))
        StatusBar->SetPanelText("Msg", app::GetLanguageString(model::LanguageCode, StatusText) + " ...");
    return static_cast<model::Bool16>(~dialog.PressCancel);
}

bool frmMain::SaysNothingWentToAnotherBox(bool anotherBoxAnswered) {
    if (!anotherBoxAnswered) return false;
    Link->ShowNote([] { return LanguageText(kNothingToAnotherBoxText) + " !!!"; });
    return true;
}

void frmMain::cmdTuneIn_Click(int Index) {
    if (Index != 0 && Index != 1) return;
    // -1 after Tune; 0 after Cancel, which also withdraws a tuner write of
    // this side that is still waiting for the scheduler.
    if (model::IsSatelliteInput(Index))
        model::CommandWriteTuner[Index] = RunTuningDialog(app::SatForm(), Index, kSetupSatelliteText);
    else if (model::IsTerrestrialInput(Index))
        model::CommandWriteTuner[Index] = RunTuningDialog(app::DttForm(), Index, kSetupTerrestrialText);
    // An ASI input, and any other input kind, has nothing to tune: Tune In
    // then does nothing at all.
}
