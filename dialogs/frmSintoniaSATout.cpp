/*
 * Shows a side's DVB-S output settings in the dialog and writes them back to the same OutputRecord
 * when the dialog hides after Tune. Activate and Deactivate each look the record up through
 * Side(), so the side has to stay the same while the dialog is open. The base class handles
 * frequency, roll-off and symbol rate; the code rate list is added here.
 */
#include "dialogs/frmSintoniaSATout.h"

#include <QComboBox>
#include <QLabel>

#include "model/DeviceModel.h"

namespace {
constexpr int kFecAfterLoad = 4;      // 7/8
constexpr int kRolloffAfterLoad = 2;  // 0.35
}  // namespace

frmSintoniaSATout::frmSintoniaSATout(QWidget* parent) : OutputChannelDialog(SatelliteCoupling, parent) {
    setObjectName("frmSintoniaSATout");
    setWindowTitle("Tune DVB-S");
    lblFEC = new QLabel;
    cmbFEC = new QComboBox;
    AddSecondList(lblFEC, cmbFEC);
    Load();
}

void frmSintoniaSATout::Load() {
    cmbFEC->addItems({"1/2", "2/3", "3/4", "5/6", "7/8"});
    // A starting choice only: each Activate passes the list to the base with the record's DvbsFec.
    cmbFEC->setCurrentIndex(kFecAfterLoad);
    FillRolloffList(kRolloffAfterLoad);
    AppendAppTitle();
    PressCancel = model::False;
    LoadCaptions();
}

void frmSintoniaSATout::LoadCaptions() {
    LoadChannelCaptions();
    lblFEC->setText(Text(27));
}

void frmSintoniaSATout::Activate() {
    const model::OutputRecord& out = model::OutputData[Side()];
    ShowStoredChannel(out.DvbsFrequency, out.DvbsRolloff, out.DvbsSymbolRate, cmbFEC, out.DvbsFec);
    LoadCaptions();
}

void frmSintoniaSATout::Deactivate() {
    model::OutputRecord& out = model::OutputData[Side()];
    if (PressCancel == model::False) {
        out.DvbsFrequency = FrequencyToCommit();
        out.DvbsFec = PositionToCommit(cmbFEC, out.DvbsFec);
        out.DvbsRolloff = PositionToCommit(cmbRolloff, out.DvbsRolloff);
        out.DvbsSymbolRate = SymbolRateToCommit();
    }
    // Outside the PressCancel test, so leaving with Cancel clears the name as well.
    out.DvbsChannelName.clear();
}

OutputChannelDialog::StoredRate frmSintoniaSATout::StoredSymbolRate() const {
    const model::OutputRecord& out = model::OutputData[Side()];
    return {out.DvbsSymbolRate, model::DvbsSymbolRateRead && model::OutputChannelReported(Side())};
}
