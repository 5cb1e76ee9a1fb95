#pragma once
// The DVB-S output channel dialog: the operator types the frequency and sets
// the code rate (FEC), the roll-off and the symbol rate, with the occupied
// band beside the symbol rate and coupled to it (OutputChannelDialog). There
// is no catalogue: the output's channel name is always "".
//
// Created the first time it is shown (the first Tune Out on a DVB-S output)
// and hidden, not destroyed, between uses. The main window's Tune Out sets
// ChannelSelect to the side, calls ShowModal and, once the dialog has hidden
// itself, sets CommandWriteChannel to the complement of PressCancel. After
// Tune the side's DvbsFrequency, DvbsFec, DvbsRolloff and DvbsSymbolRate
// already hold the operator's values: the dialog commits them while it is
// being hidden. Every opening starts again from the side's record.
#include "dialogs/OutputChannelDialog.h"

class frmSintoniaSATout : public OutputChannelDialog {
    Q_OBJECT
public:
    explicit frmSintoniaSATout(QWidget* parent = nullptr);

    QLabel* lblFEC = nullptr;
    QComboBox* cmbFEC = nullptr;  // 0 = 1/2, 1 = 2/3, 2 = 3/4, 3 = 5/6, 4 = 7/8

    void LoadCaptions();

protected:
    // Opens on the channel this box reported; output B of a two-input box,
    // which no box reports, is the operator's to choose.
    std::optional<BoxRead> ValuesNotReported() const override { return ChannelNotReported(Side()); }
    void Activate() override;
    void Deactivate() override;
    StoredRate StoredSymbolRate() const override;

private:
    void Load();
};
