// CI > Info: the module information window, shown modally; it edits nothing,
// so closing it raises no request, only the status text.
#include <QAction>

#include "app/Forms.h"
#include "dialogs/frmCommonInterface.h"
#include "main/frmMain.h"

void frmMain::cmdCamInfo_Click() {
    app::CamInfoForm().ShowModal(this);
    ShowStatus(LanguageText(187) + " ...");
}
