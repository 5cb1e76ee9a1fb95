// Config > Working Mode: the operator picks how the two inputs reach the
// output; an applied dialog stores the mode as the first working-mode byte and
// raises the write, which sends both bytes ("SETMODE microchip"), the second
// one back as the device reported it. The dialog opens once the box has
// reported both.
#include <QAction>

#include "app/Forms.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

void frmMain::cmdWorkingMode_Click() {
    EndHeldTexts();
    frmWorkingMode& dialog = app::WorkingModeForm();
    dialog.Matrix = model::WorkingMode[0];
    dialog.ShowModal(this);
    if (SaysValuesNotRead(dialog, [this] { cmdWorkingMode_Click(); }) ||
        SaysNothingWentToAnotherBox(dialog.LeftForAnotherBox()) || dialog.PressCancel != model::False)
        return;
    model::WorkingMode[0] = dialog.Matrix;
    model::RaiseWrite(model::StateWriteWorkingMode, 0, dialog.ShownUnder());
}

void frmMain::ConnectCamInfoAndWorkingMode() {
    connect(cmdCamInfo, &QAction::triggered, this, &frmMain::cmdCamInfo_Click);
    connect(cmdWorkingMode, &QAction::triggered, this, &frmMain::cmdWorkingMode_Click);
}
