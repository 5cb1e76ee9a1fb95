// The Serial menu: "None" disconnects, COMn connects. The device link opens
// and closes the port and writes the check marks, the "Serial" and "Msg"
// panels and the buttons that need a connected device.
#include "main/frmMain.h"

void frmMain::cmdCOM_Click(int Index) {
    OperatorCommand();
    Link->cmdCOM_Click(Index);
}
