// The Serial menu as far as the window is concerned: the check mark on the
// chosen item, the "Serial" and "Msg" panels, and the controls that need a
// connected device. Opening and closing the port belong to the device link;
// until the link is attached to the window no port can be opened, so a port
// chosen here reports the failed connection.
#include <QAction>

#include "app/LanguageTexts.h"
#include "main/frmMain.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

void frmMain::cmdCOM_Click(int Index) {
    if (Index < 0 || Index > 16) return;
    unsetCursor();
    for (int i = 0; i <= 16; ++i)
        if (cmdCOM[i] != nullptr) cmdCOM[i]->setChecked(i == Index);

    if (Index == 0) {
        model::ComPort = 0;
        StatusBar->SetPanelText("Serial", "NONE");
        TimerReset.stop();
        StatusBar->SetPanelText(
            "Msg", app::GetLanguageString(model::LanguageCode, 102) + " " + model::DeviceTitle + ".");
    } else {
        model::ComPort = static_cast<std::int16_t>(Index);
        StatusBar->SetPanelText("Serial", QString("COM%1").arg(Index));
        model::SerialState = model::SerialNoPort;
        StatusBar->SetPanelText("Msg",
                                app::GetLanguageString(model::LanguageCode, 104) + QString("%1.").arg(Index));
    }

    cmdLoad->setEnabled(false);
    cmdSave->setEnabled(false);
    DisableActionButtons();
}
