// Config > Working Mode: the operator picks how the two inputs reach the
// output; an applied dialog stores the mode as the first working-mode byte and
// raises the write, which sends both bytes ("SETMODE microchip"), the second
// one back as the device reported it.
#include <QAction>

#include "app/Forms.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

void frmMain::cmdWorkingMode_Click() {
    Link->EndHeld();
    frmWorkingMode& dialog = app::WorkingModeForm();
    dialog.Matrix = model::WorkingMode[0];
    dialog.ShowModal(this);
    if (SaysNothingWentToAnotherBox(dialog.LeftForAnotherBox()) || dialog.PressCancel != model::False) return;
    model::WorkingMode[0] = dialog.Matrix;
    model::CommandWriteWorkingMode = model::True;
}

void frmMain::ConnectCamInfoAndWorkingMode() {
    connect(cmdCamInfo, &QAction::triggered, this, &frmMain::cmdCamInfo_Click);
    connect(cmdWorkingMode, &QAction::triggered, this, &frmMain::cmdWorkingMode_Click);
}
