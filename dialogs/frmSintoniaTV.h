#pragma once
// The DVB-T output channel dialog: the operator sets the frequency and the
// bandwidth of a DVB-T output, typed or picked from a channel of
// "terrestrial.ini", and in advanced mode its code rate, constellation,
// transmission mode, guard interval, in-depth interleaver and cell id.
//
// The main window's Tune Out sets ChannelSelect to the side, calls ShowModal
// and, once the dialog has hidden itself, raises CommandWriteChannel as the
// complement of PressCancel. After Tune the channel values of OutputData(side)
// already hold the operator's choice: the dialog commits them, the disabled
// controls with the values the opening put into them, while it is being
// hidden. Every opening shows the channel the device last reported.
//
// Mode and in-depth interleaver exist only below hardware 3.0: from 3.0 on
// (and while the hardware version is no number) they are shown but cannot be
// changed.
#include "dialogs/TerrestrialDialog.h"

class QCheckBox;

class frmSintoniaTV : public TerrestrialDialog {
    Q_OBJECT
public:
    explicit frmSintoniaTV(QWidget* parent = nullptr);

    static constexpr int HighestCellId = 65535;

    QLabel* lblFEC = nullptr;
    QComboBox* cmbFEC = nullptr;  // 1/2, 2/3, 3/4, 5/6, 7/8
    QLabel* lblMapping = nullptr;
    QComboBox* cmbMapping = nullptr;  // QPSK, 16QAM, 64QAM
    QLabel* lblMode = nullptr;
    QComboBox* cmbMode = nullptr;  // 2K, 8K, 4K
    QLabel* lblGuard = nullptr;
    QComboBox* cmbGuard = nullptr;  // 1/32, 1/16, 1/8, 1/4
    QCheckBox* chkInDepth = nullptr;
    QCheckBox* chkCellID = nullptr;
    QLabel* lblCellID = nullptr;
    NumericBox* txtCellID = nullptr;  // 0 to 65535, digits only

    void chkCellID_Click();
    void LoadCaptions() override;

protected:
    // Opens on the channel this box reported (the transmission mode and the
    // in-depth interleaver, which a box from hardware 3.0 on does not report,
    // stay the operator's choice).
    std::optional<BoxRead> ValuesNotReported() const override { return ChannelNotReported(Side()); }
    void Activate() override;
    void Deactivate() override;

private:
    void BuildOwnControls();
    void Load();
    std::int32_t CommittedCellId();

    // Whether this opening shows the transmission mode and the in-depth
    // interleaver: only when the box reports them.
    bool modeShown_ = true;
};
