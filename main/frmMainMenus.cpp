// The main window's menu bar with its designed captions, shortcuts and states.
// RefreshLanguage later rewrites the captions that the string table covers;
// the others keep these texts in every language.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "main/frmMain.h"

namespace {

QAction* AddCheckable(QMenu* menu, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setCheckable(true);
    return action;
}

// A menu that the device's type and versions offer later: not there at start.
void Withdraw(QAction* action) {
    action->setVisible(false);
    action->setEnabled(false);
}

}  // namespace

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();

    menuFile = bar->addMenu("&File");
    cmdLoad = menuFile->addAction("&Load Config");
    cmdLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    cmdSave = menuFile->addAction("&Save Config");
    cmdSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    cmdExit = menuFile->addAction("&Exit");
    cmdExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    // Items COM1 to COM16 follow "None" once the window is first activated.
    menuSerial = bar->addMenu("&Serial");
    cmdCOM[0] = AddCheckable(menuSerial, "None");
    connect(cmdCOM[0], &QAction::triggered, this, [this] { cmdCOM_Click(0); });

    cmdRefresh = bar->addAction("&Refresh");

    menuConfig = bar->addMenu("&Config");
    cmdLanguageSelect = AddCheckable(menuConfig, "Language");
    cmdSplash = AddCheckable(menuConfig, "Splash");
    cmdReset = menuConfig->addAction("Reset");
    cmdWorkingMode = menuConfig->addAction("Working Mode");
    cmdAdvanced = AddCheckable(menuConfig, "Advanced");

    menuMode = bar->addMenu("&Mode");
    cmdMode[0] = AddCheckable(menuMode, "Normal");
    for (int i = 1; i <= 6; ++i) cmdMode[i] = AddCheckable(menuMode, QString("Module %1").arg(i));
    Withdraw(menuMode->menuAction());

    cmdNIT = bar->addAction("&NIT");
    Withdraw(cmdNIT);

    menuCI = bar->addMenu("&CI");
    cmdCamInfo = menuCI->addAction("Info");
    cmdCamMode = menuCI->addMenu("Mode");
    cmdCamModeNormal = AddCheckable(cmdCamMode, "Normal");
    cmdCamModeReset = AddCheckable(cmdCamMode, "Reset");
    cmdCamConfig = menuCI->addAction("Config");
    Withdraw(menuCI->menuAction());

    menuLanguage = bar->addMenu("&Language");
    cmdLanguage[0] = AddCheckable(menuLanguage, "English");
    cmdLanguage[1] = AddCheckable(menuLanguage, "Italian");
    cmdLanguage[2] = AddCheckable(menuLanguage, "French");
    for (int i = 0; i < 3; ++i)
        connect(cmdLanguage[i], &QAction::triggered, this, [this, i] { cmdLanguage_Click(i); });

    menuHelp = bar->addMenu("?");
    cmdHelp = menuHelp->addAction("Help");
    cmdAbout = menuHelp->addAction("About");
}
