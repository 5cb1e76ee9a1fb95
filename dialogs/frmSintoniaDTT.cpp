/*
 * Connects the catalogue handling inherited from TerrestrialDialog to one input's record. Activate
 * shows the reported tuning, while Deactivate writes the operator's choice to the separate
 * requested fields, so the reported values stay untouched.
 */
#include "dialogs/frmSintoniaDTT.h"

#include <QComboBox>

#include "app/ValueTexts.h"
#include "dialogs/NumericBox.h"
#include "model/DeviceModel.h"

frmSintoniaDTT::frmSintoniaDTT(QWidget* parent)
    : TerrestrialDialog(app::TerrestrialCatalogueUser::Input, parent) {
    setObjectName("frmSintoniaDTT");
    Load();
}

void frmSintoniaDTT::Load() {
    LoadCatalogue();
    AppendAppTitle();
    PressCancel = model::False;
    LoadCaptions();
    DialogActive = model::False;
}

void frmSintoniaDTT::Activate() {
    DialogActive = model::True;
    // Comes before the boxes are filled, so the reported tuning has the last word.
    SelectStoredRows();
    // The tuning last read back from the device, whatever row was picked.
    const model::InputRecord& input = model::InputData[Side()];
    txtFrequencyTV->setText(app::FrequencyText(input.DttFrequency));
    SelectPosition(cmbBand, input.DttBand);
    LoadCaptions();
}

void frmSintoniaDTT::Deactivate() {
    DialogActive = model::False;
    model::InputRecord& input = model::InputData[Side()];
    if (PressCancel == model::False) {
        input.RequestedDttFrequency = CommittedFrequency();
        input.RequestedDttBand = static_cast<std::uint8_t>(cmbBand->currentIndex());
        input.DttRegionRow = SelectedRegionRow();
        input.DttChannelRow = SelectedChannelRow();
    }
    // Also runs after a cancel, when the requested frequency is still the earlier one and the name
    // follows that.
    input.DttChannelName = NameOfFrequency(input.RequestedDttFrequency);
}
