/*
 * Moves a side's DVB-T output channel between its OutputRecord and the dialog's controls. The
 * constructor builds the controls and gives them starting values, Activate overwrites these from
 * the record, and Deactivate copies the controls back unless the operator cancelled. Activate also
 * settles which controls may be changed, and keeps in modeShown_ whether mode and in-depth
 * interleaver are on display; Deactivate relies on that flag, so it must follow an Activate for
 * the same side.
 */
#include "dialogs/frmSintoniaTV.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "app/ValueTexts.h"
#include "dialogs/NumericBox.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"

namespace {

// Five digits are enough for the highest cell id, 65535.
constexpr int kCellIdLength = 5;

// Made without a parent; the settings grid's layout gives the list one when it is added there.
QComboBox* List(const QStringList& items) {
    auto* list = new QComboBox;
    list->addItems(items);
    list->setFixedWidth(90);
    return list;
}

QLabel* RightLabel(const QString& text = QString()) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

std::uint8_t Position(const QComboBox* list) { return static_cast<std::uint8_t>(list->currentIndex()); }

}  // namespace

frmSintoniaTV::frmSintoniaTV(QWidget* parent)
    : TerrestrialDialog(app::TerrestrialCatalogueUser::DvbtOutput, parent) {
    setObjectName("frmSintoniaTV");
    // Has to run before Load, which sets positions in the lists created here.
    BuildOwnControls();
    Load();
}

void frmSintoniaTV::BuildOwnControls() {
    QGridLayout* settings = Settings();
    lblFEC = RightLabel();
    cmbFEC = List({"1/2", "2/3", "3/4", "5/6", "7/8"});
    lblMapping = RightLabel();
    cmbMapping = List({"QPSK", "16QAM", "64QAM"});
    lblMode = RightLabel();
    cmbMode = List({"2K", "8K", "4K"});
    lblGuard = RightLabel();
    cmbGuard = List({"1/32", "1/16", "1/8", "1/4"});
    // The boxes stand right of their captions.
    chkInDepth = new QCheckBox("In-depth Interleaver");
    chkInDepth->setLayoutDirection(Qt::RightToLeft);
    chkCellID = new QCheckBox;
    chkCellID->setLayoutDirection(Qt::RightToLeft);
    lblCellID = RightLabel("Cell ID");
    txtCellID = new NumericBox(NumericBox::Kind::Digits, kCellIdLength);
    txtCellID->SetLimits(0, HighestCellId);
    txtCellID->setText("0");
    txtCellID->setFixedWidth(90);

    settings->addWidget(lblFEC, 0, 3);
    settings->addWidget(cmbFEC, 0, 4);
    settings->addWidget(lblMapping, 0, 5);
    settings->addWidget(cmbMapping, 0, 6);
    settings->addWidget(lblMode, 1, 3);
    settings->addWidget(cmbMode, 1, 4);
    settings->addWidget(lblGuard, 1, 5);
    settings->addWidget(cmbGuard, 1, 6);
    settings->addWidget(chkInDepth, 2, 0, 1, 2);
    settings->addWidget(chkCellID, 2, 3, 1, 2);
    settings->addWidget(lblCellID, 2, 5);
    settings->addWidget(txtCellID, 2, 6);

    // Disabled until an opening: Activate decides from the advanced mode and the hardware which of
    // these the operator may change.
    for (QWidget* control : std::initializer_list<QWidget*>{cmbFEC, cmbMapping, cmbMode, cmbGuard, chkInDepth,
                                                            chkCellID, txtCellID})
        control->setEnabled(false);

    // A change of the tick, by the operator or by an opening, runs the
    // handler.
    connect(chkCellID, &QCheckBox::toggled, this, &frmSintoniaTV::chkCellID_Click);
}

void frmSintoniaTV::Load() {
    LoadCatalogue();
    // These positions only fill the lists until the first opening replaces them with the record's
    // values. In the lists built above, mode 2 is 4K and guard 3 is 1/4.
    cmbFEC->setCurrentIndex(0);
    cmbMapping->setCurrentIndex(0);
    cmbBand->setCurrentIndex(3);
    cmbMode->setCurrentIndex(2);
    cmbGuard->setCurrentIndex(3);
    txtCellID->setEnabled(false);
    AppendAppTitle();
    PressCancel = model::False;
    LoadCaptions();
    DialogActive = model::False;
}

void frmSintoniaTV::LoadCaptions() {
    TerrestrialDialog::LoadCaptions();
    lblFEC->setText(Text(27));
    lblMapping->setText(Text(34));
    lblMode->setText(Text(28));
    lblGuard->setText(Text(35));
    chkCellID->setText(Text(56));
}

// Looks at the tick alone, not at the advanced mode, so Activate has to set the box's enabled
// state again afterwards. Ticking leaves the number as it is; removing the tick resets it to 0.
void frmSintoniaTV::chkCellID_Click() {
    txtCellID->setEnabled(chkCellID->isChecked());
    if (!chkCellID->isChecked()) txtCellID->setText("0");
}

void frmSintoniaTV::Activate() {
    DialogActive = model::True;
    // Comes before the record's values are shown, so that these have the last word over whatever
    // selecting the rows leaves in the controls.
    SelectStoredRows();
    // The channel last read back from the device, whatever row was picked.
    const model::OutputRecord& output = model::OutputData[Side()];
    txtFrequencyTV->setText(app::FrequencyText(output.DvbtFrequency));
    SelectPosition(cmbFEC, output.DvbtFec);
    SelectPosition(cmbMapping, output.DvbtMapping);
    SelectPosition(cmbBand, output.DvbtBand);
    SelectPosition(cmbGuard, output.DvbtGuard);
    // A box from hardware 3.0 on reports no transmission mode and no in-depth
    // interleaver: the dialog shows neither (no item, no tick), as the main
    // window does, and Tune hands back the stored values unchanged.
    modeShown_ = model::DvbtModeAndInDepthReported();
    if (modeShown_)
        SelectPosition(cmbMode, output.DvbtMode);
    else
        cmbMode->setCurrentIndex(-1);
    chkInDepth->setChecked(modeShown_ && output.DvbtInDepth != 0);
    // The tick goes first because a change of it runs chkCellID_Click, which may write 0 into the
    // box. With a tick left from the last opening and a record of status 0 and id 7, the handler
    // writes 0 and the next line then puts 7 back.
    chkCellID->setChecked(output.DvbtCellIdStatus != 0);
    txtCellID->setText(QString::number(output.DvbtCellIdValue));

    const bool advanced = model::AdvancedMode != 0;
    // Whether the box takes these two settings is asked apart from whether it reports them, which
    // modeShown_ holds. An empty answer counts as no, so both controls stay locked.
    const bool below3 = model::DvbtTakesModeAndInDepth().value_or(false);
    for (QWidget* control : std::initializer_list<QWidget*>{cmbFEC, cmbMapping, cmbGuard, chkCellID})
        control->setEnabled(advanced);
    cmbMode->setEnabled(advanced && below3);
    chkInDepth->setEnabled(advanced && below3);
    // Replaces the state the tick's handler may have set: without advanced mode the box stays
    // disabled even when ticked.
    txtCellID->setEnabled(advanced && chkCellID->isChecked());
    LoadCaptions();
}

// Turns the text of the cell id box into a number that fits the record: no number gives 0 and
// 70000 gives 65535. Both range checks come before the cast, so the conversion to a 32-bit integer
// cannot overflow.
std::int32_t frmSintoniaTV::CommittedCellId() {
    // What the box holds after its own loss of focus: a whole number of 0
    // to 65535; an opening may have put a stored value outside it there.
    const std::optional<double> value = txtCellID->Value();
    if (!value) return 0;
    const double whole = app::RoundHalfEven(*value);
    if (whole < 0) return 0;
    if (whole > HighestCellId) return HighestCellId;
    return static_cast<std::int32_t>(whole);
}

void frmSintoniaTV::Deactivate() {
    DialogActive = model::False;
    model::OutputRecord& output = model::OutputData[Side()];
    if (PressCancel == model::False) {
        output.DvbtFrequency = CommittedFrequency();
        output.DvbtFec = Position(cmbFEC);
        output.DvbtMapping = Position(cmbMapping);
        output.DvbtBand = Position(cmbBand);
        // When the mode is not shown the list stands at -1, which Position would turn into 255;
        // skipping the line keeps the stored mode.
        if (modeShown_) output.DvbtMode = Position(cmbMode);
        output.DvbtGuard = Position(cmbGuard);
        if (modeShown_) output.DvbtInDepth = chkInDepth->isChecked() ? 1 : 0;
        output.DvbtCellIdStatus = chkCellID->isChecked() ? 1 : 0;
        // Stored whether or not the box is ticked; the status above tells if the id is in use.
        output.DvbtCellIdValue = CommittedCellId();
        output.DvbtRegionRow = SelectedRegionRow();
        output.DvbtChannelRow = SelectedChannelRow();
    }
    // Runs after Cancel too, and after the commit above: the name follows the new frequency after
    // Tune and the unchanged one after Cancel.
    output.DvbtChannelName = NameOfFrequency(output.DvbtFrequency);
}
