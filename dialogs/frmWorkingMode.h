#pragma once
// The working-mode dialog: how a device with two inputs routes them to its
// output. "Single Remultiplexer" (Matrix 0) puts each input on an output
// channel of its own, A and B side by side; "Twin Multiplexer" (Matrix 1)
// joins both inputs onto one output channel.
//
// The main window hands it the device's mode in Matrix, shows it modally and,
// when PressCancel is 0 afterwards, stores Matrix as the first working-mode
// byte and raises the working-mode write. Only Apply accepts: Exit, the
// window losing its activation and any other way out leave it cancelled, so
// nothing reaches the device unless the operator pressed Apply.
//
// While shown it keeps a live diagram of both inputs (tuning, meters, lock,
// bit rate), the routing pipes of the chosen mode and the output channels,
// redrawn every 200 ms from the device model (frmWorkingModeDiagram.cpp).
#include <QTimer>
#include <cstdint>

#include "dialogs/DialogFrame.h"
#include "platform/ImageList.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class LedBar;
class LedRound;
class Pipe;
}  // namespace platform

// The controls of one input panel, which the design names with _A and _B.
struct WorkingModeInputPanel {
    QGroupBox* frame = nullptr;  // frmInputA / frmInputB
    QLabel* imgInput = nullptr;
    QLabel* lblTunerIndex[5] = {};  // captions of rows 1 to 5
    QLabel* lblTuner[5] = {};       // values of rows 1 to 5
    QLabel* lblInputBitrateInput_index = nullptr;
    QLabel* lblInputBitrateInput = nullptr;
    platform::LedRound* ledTunerLocked = nullptr;
    QLabel* lblLockSat = nullptr;
    QLabel* lblLevel = nullptr;
    platform::LedBar* ledLevel = nullptr;
    QLabel* lblQuality = nullptr;
    platform::LedBar* ledQuality = nullptr;
};

class frmWorkingMode : public DialogFrame {
    Q_OBJECT
public:
    explicit frmWorkingMode(QWidget* parent = nullptr);

    // 0 "Single Remultiplexer", 1 "Twin Multiplexer"; the device may report
    // any byte, which the diagram draws as Single Remultiplexer.
    std::uint8_t Matrix = 0;

    WorkingModeInputPanel InputPanel[2];  // 0 input A, 1 input B
    QGroupBox* frmOutput = nullptr;
    QLabel* imgOutput = nullptr;
    QGroupBox* frmTwin[2] = {};
    QLabel* lblTwinChannelA = nullptr;
    QLabel* lblTwinFrequencyA = nullptr;
    QLabel* lblTwinChannelB = nullptr;
    QLabel* lblTwinFrequencyB = nullptr;
    QGroupBox* frmSingle = nullptr;
    QLabel* lblSingleChannel = nullptr;
    QLabel* lblSingleFrequency = nullptr;
    platform::Pipe* pipeSingle[2] = {};
    platform::Pipe* pipeTwin[4] = {};
    QFrame* shapeTwin[2] = {};
    QGroupBox* frmSelectMode = nullptr;
    QComboBox* cmbWorkingMode = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdExit = nullptr;
    QTimer TimerRefresh;  // 200 ms while shown
    // 1 and 4: one output channel (steep and curved flanks), 2 and 5: two
    // channels, 3: the input dish.
    platform::ImageList imageList;

    // The designed names of the panels' main controls.
    QGroupBox*& frmInputA = InputPanel[0].frame;
    QGroupBox*& frmInputB = InputPanel[1].frame;
    platform::LedBar*& ledLevel_A = InputPanel[0].ledLevel;
    platform::LedBar*& ledQuality_A = InputPanel[0].ledQuality;
    platform::LedBar*& ledLevel_B = InputPanel[1].ledLevel;
    platform::LedBar*& ledQuality_B = InputPanel[1].ledQuality;
    platform::LedRound*& ledTunerLocked_A = InputPanel[0].ledTunerLocked;
    platform::LedRound*& ledTunerLocked_B = InputPanel[1].ledTunerLocked;
    QLabel*& lblInputBitrateInput_A = InputPanel[0].lblInputBitrateInput;
    QLabel*& lblInputBitrateInput_B = InputPanel[1].lblInputBitrateInput;

    void cmbWorkingMode_Click(int index);
    void cmdApply_Click();
    void cmdExit_Click();
    void TimerRefresh_Timer();
    void LoadCaptions();

    // The diagram: both input panels, the pipes of Matrix, the outputs.
    void RefreshDiagram();
    void RefreshInputPanel(int side);
    void RefreshPipes();
    void RefreshOutputs();

protected:
    // Opens on the working mode this box reported: Apply sends its second
    // byte back as the box reported it.
    std::optional<BoxRead> ValuesNotReported() const override;
    void Activate() override;
    void Deactivate() override;
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void BuildInputPanel(int side);
    void BuildOutput();
    void BuildRouting();
    void Load();
    void InputCaptions(int side);
    void OutputCaptions();

    bool activated_ = false;  // the window has had the focus since it was shown
    bool leaving_ = false;    // a way out has set the outcome and hides the window
    int shownSpectrum_ = 0;   // imageList index imgOutput shows
};
