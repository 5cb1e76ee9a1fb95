// Tune In on an input panel: the operator edits the input's tuning in the
// dialog of its kind, and an accepted dialog becomes the side's tuner-write
// request, raised under the box generation the dialog showed its values
// under, which the scheduler sends as "TUNER" on a later tick.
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

void frmMain::RunTuningDialog(DialogFrame& dialog, int Index, int StatusText, int WriteState,
                              const std::function<void()>& open) {
    dialog.ChannelSelect = static_cast<std::int16_t>(Index);
    dialog.ShowModal(this);
    // Not shown at all: a write of this side still waiting stays as it was.
    if (SaysValuesNotRead(dialog, open)) return;
    const auto write = static_cast<model::SchedulerState>(WriteState);
    const bool anotherBox = SaysNothingWentToAnotherBox(dialog.LeftForAnotherBox());
    if (!anotherBox) ShowStatus(app::GetLanguageString(model::LanguageCode, StatusText) + " ...");
    // Cancel also withdraws a write of this side still waiting for the scheduler.
    if (anotherBox || dialog.PressCancel != model::False)
        model::WithdrawWrite(write, Index);
    else
        model::RaiseWrite(write, Index, dialog.ShownUnder());
}

bool frmMain::SaysNothingWentToAnotherBox(bool anotherBoxAnswered) {
    if (!anotherBoxAnswered) return false;
    ShowCommandNote([] { return LanguageText(kNothingToAnotherBoxText) + " !!!"; });
    return true;
}

void frmMain::cmdTuneIn_Click(int Index) {
    if (Index != 0 && Index != 1) return;
    const auto again = [this, Index] { cmdTuneIn_Click(Index); };
    if (model::IsSatelliteInput(Index))
        RunTuningDialog(app::SatForm(), Index, kSetupSatelliteText, model::StateWriteTuner, again);
    else if (model::IsTerrestrialInput(Index))
        RunTuningDialog(app::DttForm(), Index, kSetupTerrestrialText, model::StateWriteTuner, again);
    // An ASI input, and any other input kind, has nothing to tune: Tune In
    // then does nothing at all.
}
