#pragma once
// The CAM settings dialog: the long form of the device's CAM working mode,
// that is the command mode in which the device hands CA PMTs to the module
// (ONLY - ADD, FIRST - MORE - LAST, UPDATE), whether its CAM monitor is on,
// and four timings in milliseconds.
//
// The main window's CI > Config item sets the six values from CamSettings,
// calls ShowModal and, when PressCancel is 0, copies them back and raises the
// CAM working-mode write ("SETCAMWORKINGMODE"). The mode and the monitor
// change as the operator clicks; the four timers are taken from their boxes
// by Change (or set by Default). The mode and timer frames are offered only
// in advanced mode.
#include <QColor>
#include <cstdint>

#include "dialogs/DialogFrame.h"

class NumericBox;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmCamConfig : public DialogFrame {
    Q_OBJECT
public:
    explicit frmCamConfig(QWidget* parent = nullptr);

    // What the defaults and Load give.
    static constexpr std::uint8_t DefaultMode = 0;
    static constexpr std::uint8_t DefaultMonitor = 1;
    static constexpr std::int32_t DefaultTimeoutTimer = 2000;
    static constexpr std::int32_t DefaultPollingTimer = 100;
    static constexpr std::int32_t DefaultPmtToCaPmtDelay = 1000;
    static constexpr std::int32_t DefaultCaPmtToCaPmtDelay = 1000;

    // Set by the caller before showing, read back after Change.
    std::uint8_t Mode = DefaultMode;        // 0 ONLY - ADD, 1 FIRST - MORE - LAST, 2 UPDATE
    std::uint8_t Monitor = DefaultMonitor;  // 1 on, 0 off; anything but 0 shows as on
    // The timers in ms. Their boxes take 10..10000 (time-out, polling) and
    // 0..10000 (the delays) from the operator; a value handed in goes back
    // as it was unless the operator edits its box.
    std::int32_t TimeoutTimer = DefaultTimeoutTimer;
    std::int32_t PollingTimer = DefaultPollingTimer;
    std::int32_t PmtToCaPmtDelay = DefaultPmtToCaPmtDelay;
    std::int32_t CaPmtToCaPmtDelay = DefaultCaPmtToCaPmtDelay;

    QGroupBox* frmCamMode = nullptr;
    QRadioButton* optCamMode[3] = {};
    QGroupBox* frmCamMonitor = nullptr;
    QPushButton* cmdCamMonitorOff = nullptr;
    QPushButton* cmdCamMonitorOn = nullptr;
    QGroupBox* frmCamConfigTimer = nullptr;
    QLabel* lblTimeoutTimer = nullptr;
    NumericBox* txtTimeoutTimer = nullptr;
    QLabel* lblTimeoutTimerms = nullptr;
    QLabel* lblPollingTimer = nullptr;
    NumericBox* txtPollingTimer = nullptr;
    QLabel* lblPollingTimerms = nullptr;
    QLabel* lblPmtToCaPmtDelay = nullptr;
    NumericBox* txtPmtToCaPmtDelay = nullptr;
    QLabel* lblPmtToCaPmtDelayms = nullptr;
    QLabel* lblCaPmtToCaPmtDelay = nullptr;
    NumericBox* txtCaPmtToCaPmtDelay = nullptr;
    QLabel* lblCaPmtToCaPmtDelayms = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCamDefault = nullptr;

    void optCamMode_Click(int Index);
    void cmdCamMonitorOn_Click();
    void cmdCamMonitorOff_Click();
    void cmdCamDefault_Click();
    void cmdChange_Click();
    void cmdCancel_Click();
    void LoadCaptions();

    static QColor MonitorOnColour() { return QColor(0, 255, 0); }
    static QColor MonitorOffColour() { return QColor(255, 0, 0); }

protected:
    // Opens on the CAM settings this box reported: in basic mode too, since
    // Change sends all six, the hidden ones as the box reported them.
    std::optional<BoxRead> ValuesNotReported() const override;
    void Activate() override;

private:
    // One row of the timer frame: its box and its variable.
    struct TimerRow {
        NumericBox* txt = nullptr;
        std::int32_t* value = nullptr;
    };

    void BuildControls();
    void Load();
    void SelectMode();
    void ShowMonitor();
    void ShowTimers();

    QButtonGroup* modeGroup_ = nullptr;
    TimerRow timers_[4];
};
