// The window's life: what its load puts in place, what every activation
// refreshes, closing, the two tab sets that follow each other, and the timer
// handlers that the link and the display fill in.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "app/StartUp.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/TabSet.h"

void frmMain::Form_Load() {
    for (int side = 0; side < 2; ++side) {
        cmdTuneIn[side]->setIcon(IconList.Icon(platform::IconSatellite));
        cmdTuneOut[side]->setIcon(IconList.Icon(platform::IconTelevision));
        cmdAddService[side]->setIcon(IconList.Icon(platform::IconAdd));
        cmdRemoveService[side]->setIcon(IconList.Icon(platform::IconRemove));
        cmdRemoveAllService[side]->setIcon(IconList.Icon(platform::IconRemoveAll));
    }
    DisableActionButtons();

    // The input-list parser filters by these positions, so their order is fixed.
    for (int side = 0; side < 2; ++side) {
        cmbServiceCA[side]->clear();
        cmbServiceCA[side]->addItems({"All", "Free to Air", "Scrambled  "});
        cmbServiceCA[side]->setCurrentIndex(0);
        cmbServiceType[side]->clear();
        cmbServiceType[side]->addItems({"All", "Video", "Radio", "Data "});
        cmbServiceType[side]->setCurrentIndex(0);
    }

    // No port yet: the scheduler idles until the Serial menu opens one.
    model::LinkPhase = 1;
    model::SerialState = model::SerialNoPort;
    LinkAdapter->SetLinkPicture(model::LinkPhase);
    TimerRefresh.stop();
    TimerCam.stop();

    // The decrypt choice of the add-service slots is kept.
    model::Selezione = 0;
    for (int side = 0; side < 2; ++side) {
        model::ServiceAddId[side].clear();
        model::ServiceAddLcn[side] = 0;
        model::ServiceAddWithLcn[side] = model::False;
    }

    // The instruments' scales and colours, so they look right before the
    // first display tick.
    SetInstrumentDesign();

    RefreshLanguage();
    // Withdraws the reads that RefreshLanguage raised; its redraw flags stay.
    model::ClearAllRequests();
}

// Connecting, the scheduler and the trees enable them when they apply.
void frmMain::DisableActionButtons() {
    for (int side = 0; side < 2; ++side)
        for (QPushButton* button : {cmdTuneIn[side], cmdTuneOut[side], cmdAddService[side],
                                    cmdRemoveService[side], cmdRemoveAllService[side]})
            button->setEnabled(false);
}

void frmMain::Form_Activate() {
    if (!FirstActivationDone) {
        // The ports that the start-up probe could open are offered, the others
        // exist but are hidden.
        for (int n = menuSerial->actions().size(); n <= 16; n = menuSerial->actions().size()) {
            QAction* item = menuSerial->addAction(QString("COM%1").arg(n));
            item->setCheckable(true);
            const bool available = model::PortAvailable[n - 1] != model::False;
            item->setEnabled(available);
            item->setVisible(available);
            connect(item, &QAction::triggered, this, [this, n] { cmdCOM_Click(n); });
            cmdCOM[n] = item;
        }
        cmdCOM_Click(model::ComPort);
        FirstActivationDone = true;
    }

    cmdLanguageSelect->setChecked(model::ShowLanguageWizard != 0);
    cmdSplash->setChecked(model::ShowSplash != 0);
    cmdAdvanced->setChecked(model::AdvancedMode != 0);
    TimerRefresh.start();
    TimerCam.start();

    CheckCurrentLanguage();
    // Runs again each time one of the program's dialogs closes, so the tuner
    // and list reads are asked for again after every dialog.
    RefreshLanguage();
}

namespace {

// The program's own windows are its frm classes (the main window, its
// dialogs, the wizard); a message box or a file dialog is none of them.
bool IsProgramWindow(const QWindow* window) {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return QByteArray(widget->metaObject()->className()).startsWith("frm");
    return false;
}

}  // namespace

// Activation as the operator sees it: the window comes to the front for the
// first time, or again after another window of this program had the focus.
// Coming back from another application (the focus was nowhere in the
// program meanwhile) or from a message box is not an activation of the window.
void frmMain::WatchActivation() {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (now == nullptr || now->type() == Qt::Popup || now->type() == Qt::ToolTip) return;
        if (!IsProgramWindow(now)) return;
        QWindow* before = lastFocusWindow_;
        lastFocusWindow_ = now;
        if (now != windowHandle()) return;
        if (!FirstActivationDone || before != now) Form_Activate();
    });
}

// Closing the main window always ends the program: the shutdown writes the
// settings and unloads the windows.
void frmMain::Form_Unload() { app::SaveSettingsAndQuit(); }

// Shown for the first time: centred on its screen and activated. The first
// activation (Serial menu, connect) runs here and now: a window manager that
// does not focus new windows must not leave the program without its ports
// until the operator clicks the window. The focus that follows, if any, is
// then no new activation.
void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    activateWindow();
    if (!FirstActivationDone) {
        lastFocusWindow_ = windowHandle();
        Form_Activate();
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// An output tab always brings its input along; an input tab brings its
// output along only on a remultiplexer, where each input has its own output.
// Selecting the tab already shown changes nothing, so this ends after one step.
void frmMain::TableOutput_Click(int /*PreviousTab*/) { TableInput->SetTab(TableOutput->Tab()); }

void frmMain::TableInput_Click(int /*PreviousTab*/) {
    if (model::IsRemultiplexer()) TableOutput->SetTab(TableInput->Tab());
}

void frmMain::TimerSerial_Timer() { Link->TimerSerial_Timer(); }
void frmMain::TimerReset_Timer() { Link->TimerReset_Timer(); }
// The status display: the caption, both input panels, then each output
// panel followed by the version gates of its side. It never stops early, so
// the window is repainted with every control of the tick in step.
void frmMain::TimerRefresh_Timer() {
    if (!instrumentDesignDone_) SetInstrumentDesign();
    // The side-B gate acts on the Mode menu redraw as it was before side A took it.
    modeMenuRedrawAtTick_ = model::IsRaised(model::RedrawModeMenu);
    RefreshCaption();
    RefreshInputPanel(0);
    RefreshInputPanel(1);
    RefreshOutputPanel(0);
    RefreshVersionMenus(0);
    RefreshOutputPanel(1);
    RefreshVersionMenus(1);
    WaitingWindowTick();
}
void frmMain::TimerCam_Timer() { CamMenuUpkeep(); }
