#pragma once
// The CAM module information window: what the device reports about the
// module in its Common Interface slot. A picture and display name for the
// modules of the catalogue (CamModuleCatalogue.h), whether the module is
// supported, its PCMCIA information, its reset counter where the device and
// the CAM mode keep one, its name and the CA systems it supports.
//
// Opened modally by the main window's CI > Info; it takes and returns
// nothing. While shown it redraws itself every 200 ms from the device model,
// which the scheduler keeps current (CAMMODULEINFO every polling round,
// CAMMODULESUPPORT once per module), so it follows a module inserted, pulled
// or changed while it is open. It never talks to the device.
#include <QTimer>

#include "dialogs/DialogFrame.h"
#include "platform/ImageList.h"

class QLabel;
class QPushButton;

class frmCommonInterface : public DialogFrame {
    Q_OBJECT
public:
    explicit frmCommonInterface(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblTrueName = nullptr;
    QLabel* imgModule = nullptr;
    QLabel* lblSupport = nullptr;
    QLabel* lblTechnicalInformation = nullptr;
    QLabel* lblPCMCIA = nullptr;
    QLabel* lblManufacter = nullptr;
    QLabel* lblManufacterID = nullptr;
    QLabel* lblDeviceID = nullptr;
    QLabel* lblLinkBufferSize = nullptr;
    QLabel* lblApplication = nullptr;
    QLabel* lblResetCounter = nullptr;
    QLabel* lblModuleName = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblCASystemID = nullptr;
    QLabel* lblCAID = nullptr;
    QPushButton* cmdClose = nullptr;
    platform::ImageList imgCAM;  // the module catalogue, 15 entries
    QTimer TimerRefresh;         // 200 ms while shown

    // The module counts as ready when it is present, in state 2 and its CA
    // systems have been read.
    static bool ModuleReady();
    // Draws the window from the device model.
    void RefreshModuleInfo();
    void LoadCaptions();
    void cmdClose_Click();

protected:
    void Activate() override;
    void Deactivate() override;
    // The window has no Close of its own to refuse: any close only hides it.
    bool QueryUnload(UnloadMode) override { return false; }
    // Enter presses Close, the default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void Load();
    // Empties and hides everything but the title line and Close.
    void ShowNoModule();
    // imgModule shows catalogue entry n (0: no picture).
    void ShowPicture(int entry);
    int shownPicture_ = -1;
};
