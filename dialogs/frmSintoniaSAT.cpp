#include "dialogs/frmSintoniaSAT.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <limits>

#include "app/SatelliteCatalogue.h"
#include "app/ValueLimits.h"
#include "dialogs/CatalogueDialogParts.h"
#include "dialogs/NumericBox.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Grid.h"

namespace {

constexpr int kBlinkMs = 500;
constexpr int kBoxLength = 10;
// Downlinks above this are in the high band (22 kHz tone, 10600 MHz); up to
// the C-band limit they are C band (5150 MHz); between, the low band.
constexpr double kHighBandAbove = 11700;
constexpr double kCBandUpTo = 4200;

const QColor BlinkRed(255, 0, 0);

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// The option's background: red is painted over the frame, while the button
// face, the frame's own colour, lets the frame show through.
void SetBackColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(colour != ButtonFace());
}

// A box's number as the device model stores it: rounded to the nearest whole
// number (a half to the even one) and kept within 32 bits; 0 when the box
// holds no number.
std::int32_t BoxNumber(const NumericBox* box) { return box->WholeValue(0); }

// The header texts of the two grids.
const QList<int> SatelliteHeaders = {69, 70};    // "Orbit", "Name"
const QList<int> MuxHeaders = {16, 71, 17, 70};  // "Frequency", "Polarization", "Symbol Rate", "Name"

QLabel* UnitLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setMinimumWidth(50);
    return label;
}

}  // namespace

frmSintoniaSAT::frmSintoniaSAT(QWidget* parent) : DialogFrame(parent) {
    BuildControls();
    Load();
}

std::uint8_t frmSintoniaSAT::OscillatorCode(int Index) {
    switch (Index) {
        case 0:
            return 2;  // 5150 MHz
        case 1:
            return 0;  // 9750 MHz
        default:
            return 1;  // 10600 MHz
    }
}

int frmSintoniaSAT::OscillatorIndex(int Code) {
    switch (Code) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 0;
        default:
            return -1;
    }
}

// List item 0 is the 5150 MHz oscillator of the C band.
int frmSintoniaSAT::LowestFrequency(int OscillatorIndex) {
    return static_cast<int>(OscillatorIndex == 0 ? app::limits::SatFrequencyCBand.Low
                                                 : app::limits::SatFrequencyKuBand.Low);
}
int frmSintoniaSAT::HighestFrequency(int OscillatorIndex) {
    return static_cast<int>(OscillatorIndex == 0 ? app::limits::SatFrequencyCBand.High
                                                 : app::limits::SatFrequencyKuBand.High);
}

void frmSintoniaSAT::BuildControls() {
    setObjectName("frmSintoniaSAT");
    setWindowTitle("Tune DVB-S");
    auto* layout = new QGridLayout(this);

    frameTransponder = new QGroupBox("Transponder Setup");
    auto* setup = new QGridLayout(frameTransponder);
    lblFrequency = new QLabel;
    txtFrequecySat = new NumericBox(NumericBox::Kind::Digits, kBoxLength);
    lblFrequencyUnit = UnitLabel("MHz");
    lblSymbolRate = new QLabel;
    txtSymbolRate = new NumericBox(NumericBox::Kind::Digits, kBoxLength);
    lblSymbolRateUnit = UnitLabel("Ksym/s");
    for (NumericBox* box : {txtFrequecySat, txtSymbolRate}) box->setFixedWidth(100);
    txtSymbolRate->SetLimits(app::limits::SatSymbolRate.Low, app::limits::SatSymbolRate.High);
    setup->addWidget(lblFrequency, 0, 0);
    setup->addWidget(txtFrequecySat, 0, 1);
    setup->addWidget(lblFrequencyUnit, 0, 2);
    setup->addWidget(lblSymbolRate, 1, 0);
    setup->addWidget(txtSymbolRate, 1, 1);
    setup->addWidget(lblSymbolRateUnit, 1, 2);
    layout->addWidget(frameTransponder, 0, 0);

    // Horizontal on top, then vertical, then no power.
    frameLNBPower = new QGroupBox;
    auto* power = new QVBoxLayout(frameLNBPower);
    for (int i = 0; i < 3; ++i) optLNBPower[i] = new QRadioButton;
    for (int i : {1, 0, 2}) power->addWidget(optLNBPower[i]);
    layout->addWidget(frameLNBPower, 0, 1);

    frmLNBBand = new QGroupBox;
    auto* band = new QGridLayout(frmLNBBand);
    lbl22KHzTone = new QLabel;
    chk22KHzTone = new QCheckBox;
    lblBandHint = new QLabel("Checked = High Band / Unchecked = Low Band");
    band->addWidget(lbl22KHzTone, 0, 0);
    band->addWidget(chk22KHzTone, 0, 1);
    band->addWidget(lblBandHint, 1, 0, 1, 2);
    layout->addWidget(frmLNBBand, 1, 0);

    frameOscillator = new QGroupBox;
    auto* oscillator = new QVBoxLayout(frameOscillator);
    const char* shown[3] = {"  5150 MHz", "  9750 MHz", "10600 MHz"};
    for (int i = 0; i < 3; ++i) {
        optOscillator[i] = new QRadioButton(shown[i]);
        oscillator->addWidget(optOscillator[i]);
    }
    layout->addWidget(frameOscillator, 1, 1);

    layout->addLayout(dialogs::TuneButtons(cmdTuneSAT, cmdCancelSAT), 0, 2, 2, 1);
    layout->addWidget(dialogs::SeparatorLine(), 2, 0, 1, 3);

    layout->addLayout(dialogs::LabelledGrid(lblSatellites, gridSatellites, 300, 260), 3, 0);
    layout->addLayout(dialogs::LabelledGrid(lblMuxes, gridMuxes, 440, 260), 3, 1, 1, 2);

    TimerBlink.setInterval(kBlinkMs);

    connect(cmdTuneSAT, &QPushButton::clicked, this, &frmSintoniaSAT::cmdTuneSAT_Click);
    connect(cmdCancelSAT, &QPushButton::clicked, this, &frmSintoniaSAT::cmdCancelSAT_Click);
    connect(gridSatellites, &platform::Grid::RowColChange, this,
            &frmSintoniaSAT::gridSatellites_RowColChange);
    connect(gridMuxes, &platform::Grid::RowColChange, this, &frmSintoniaSAT::gridMuxes_RowColChange);
    connect(gridMuxes, &platform::Grid::Click, this, &frmSintoniaSAT::gridMuxes_Click);
    // clicked comes from the mouse, the keyboard and the arrow keys within a
    // frame alike, also on the option already selected.
    for (int i = 0; i < 3; ++i) {
        connect(optLNBPower[i], &QRadioButton::clicked, this, [this, i] { optLNBPower_Click(i); });
        connect(optOscillator[i], &QRadioButton::clicked, this, [this, i] { optOscillator_Click(i); });
        // Leaving the frequency box clamps it by the oscillator selected then.
        connect(optOscillator[i], &QRadioButton::toggled, this, [this] {
            const int selected = SelectedOscillator();
            txtFrequecySat->SetLimits(LowestFrequency(selected), HighestFrequency(selected));
        });
    }
    connect(&TimerBlink, &QTimer::timeout, this, &frmSintoniaSAT::TimerBlink_Timer);
}

void frmSintoniaSAT::Load() {
    txtFrequecySat->SetLimits(LowestFrequency(-1), HighestFrequency(-1));
    dialogs::LayOutCatalogueGrid(gridSatellites, SatelliteHeaders);
    dialogs::LayOutCatalogueGrid(gridMuxes, MuxHeaders);
    const int third = dialogs::UsableGridWidth(gridSatellites) / 3;
    gridSatellites->SetColWidth(0, third);
    gridSatellites->SetColWidth(1, 2 * third);
    gridSatellites->SetColAlignment(0, Qt::AlignCenter);
    gridSatellites->SetColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    const int quarter = dialogs::UsableGridWidth(gridMuxes) / 4;
    for (int c = 0; c < 4; ++c) {
        gridMuxes->SetColWidth(c, quarter);
        gridMuxes->SetColAlignment(c, Qt::AlignCenter);
    }
    // "Velocità di simbolo" is wider than a quarter: headers take two lines.
    gridMuxes->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter |
                                                       static_cast<Qt::Alignment>(Qt::TextWordWrap));
    gridMuxes->horizontalHeader()->setFixedHeight(2 * gridMuxes->fontMetrics().height() + 6);

    FillSatelliteGrid();

    PressCancel = model::False;
    AppendAppTitle();
    LoadCaptions();
    DialogActive = model::False;
}

void frmSintoniaSAT::WriteGridHeaders() {
    dialogs::WriteGridHeader(gridSatellites, SatelliteHeaders);
    dialogs::WriteGridHeader(gridMuxes, MuxHeaders);
}

void frmSintoniaSAT::FillSatelliteGrid() {
    const app::SatelliteList list = app::LoadSatelliteList(model::TransponderIniPath);
    dialogs::WriteGridRows(gridSatellites, list.Rows,
                           {&app::SatelliteGridRow::Orbit, &app::SatelliteGridRow::Name});
    if (list.Keys.isEmpty()) {
        for (int c = 0; c < 3; ++c) gridMuxes->SetTextMatrix(1, c, "-");
        return;
    }
    // The transponder grid always shows the list of the satellite row that is
    // current: the default satellite's, or the first row's when the
    // catalogue has no default satellite. A row that is current already
    // raises no change of its own, so its list is read here.
    const int before = satelliteRowChanges_;
    gridSatellites->MakeRowCurrent(list.DefaultRow > 0 ? list.DefaultRow : 1);
    if (satelliteRowChanges_ == before) gridSatellites_RowColChange();
}

void frmSintoniaSAT::LoadCaptions() {
    lblFrequency->setText(Text(16));
    lblSymbolRate->setText(Text(17));
    frameLNBPower->setTitle(Text(71));
    optLNBPower[1]->setText(Text(63));
    optLNBPower[0]->setText(Text(64));
    optLNBPower[2]->setText(Text(65));
    frmLNBBand->setTitle(Text(68));
    lbl22KHzTone->setText(Text(19));
    chk22KHzTone->setText(Text(61));
    frameOscillator->setTitle(Text(62));
    lblSatellites->setText(Text(66));
    cmdCancelSAT->setText(Text(4));
    WriteGridHeaders();
    lblMuxes->setText(MuxesCaption());
}

QString frmSintoniaSAT::MuxesCaption() const {
    const QString none = QStringLiteral("None");
    const QString name =
        model::InputData[0].SatelliteKeys.isEmpty()
            ? none
            : app::LookUpSatelliteName(model::TransponderIniPath, gridSatellites->Row(), none);
    return Text(67) + " " + name;
}

void frmSintoniaSAT::gridSatellites_RowColChange() {
    ++satelliteRowChanges_;
    lblMuxes->setText(MuxesCaption());

    // Refilling the transponder grid moves its current cell; the row is
    // applied once, below, and only while the dialog is open.
    ++reloadingMuxes_;
    const app::TransponderList list =
        app::LoadSatelliteTransponders(model::TransponderIniPath, gridSatellites->Row());
    transpondersLoaded_ = list.Loaded;
    muxEntries_ = list.Entries;
    dialogs::RefillGrid(gridMuxes, list.Rows,
                        {&app::TransponderGridRow::Frequency, &app::TransponderGridRow::Polarization,
                         &app::TransponderGridRow::SymbolRate});
    --reloadingMuxes_;

    LoadCaptions();
    if (model::IsRaised(DialogActive)) ApplyTransponderRow();
}

void frmSintoniaSAT::gridMuxes_RowColChange() {
    if (reloadingMuxes_ > 0) return;
    ApplyTransponderRow();
}

void frmSintoniaSAT::gridMuxes_Click() { ApplyTransponderRow(); }

void frmSintoniaSAT::ApplyTransponderRow() {
    const int row = gridMuxes->Row();
    if (!transpondersLoaded_ || row < 1 || row > muxEntries_.size()) return;
    const QString& entry = muxEntries_[row - 1];
    // Only an entry with a frequency is a transponder. The "-" row of a
    // satellite without transponders, the blank row of a missing entry and
    // an entry whose frequency is no number carry nothing to apply: the
    // boxes and options keep what they hold.
    const std::optional<std::int32_t> frequency = app::TransponderFrequency(entry);
    if (!frequency) return;

    txtFrequecySat->setText(QString::number(*frequency));
    SelectLNBPower(app::TransponderLnbPower(entry));
    ApplyBand(*frequency);
    // A symbol rate that is no number leaves the one shown.
    if (const auto symbolRate = app::TransponderSymbolRate(entry))
        txtSymbolRate->setText(QString::number(*symbolRate));
}

void frmSintoniaSAT::ApplyBand(std::int32_t frequency) {
    const double f = frequency;
    if (f > kHighBandAbove) {
        chk22KHzTone->setChecked(true);
        SelectOscillator(2);
    } else if (f <= kCBandUpTo) {
        chk22KHzTone->setChecked(false);
        SelectOscillator(0);
    } else {
        chk22KHzTone->setChecked(false);
        SelectOscillator(1);
    }
}

void frmSintoniaSAT::SelectLNBPower(int Index) {
    optLNBPower[Index]->setChecked(true);
    optLNBPower_Click(Index);
}

void frmSintoniaSAT::optLNBPower_Click(int Index) {
    if (Index == 2)
        TimerBlink.start();
    else
        TimerBlink.stop();
    blinkRed_ = false;
    SetBackColour(optLNBPower[2], ButtonFace());
}

void frmSintoniaSAT::TimerBlink_Timer() {
    blinkRed_ = !blinkRed_;
    SetBackColour(optLNBPower[2], blinkRed_ ? BlinkRed : ButtonFace());
}

void frmSintoniaSAT::SelectOscillator(int Index) {
    optOscillator[Index]->setChecked(true);
    optOscillator_Click(Index);
}

// Also when the option was selected already: the frequency box then always
// holds a frequency that the selected oscillator can receive.
void frmSintoniaSAT::optOscillator_Click(int Index) {
    txtFrequecySat->ClampTo(LowestFrequency(Index), HighestFrequency(Index));
}

int frmSintoniaSAT::SelectedOscillator() const {
    for (int i = 0; i < 3; ++i)
        if (optOscillator[i]->isChecked()) return i;
    return -1;
}

void frmSintoniaSAT::Activate() {
    DialogActive = model::True;
    const int side = Side();
    const model::InputRecord& input = model::InputData[side];

    if (const int row = app::StoredSatelliteGridRow(side, gridSatellites->Rows()); row > 0)
        gridSatellites->MakeRowCurrent(row);
    if (const int row = app::StoredTransponderGridRow(side, transpondersLoaded_, gridMuxes->Rows()); row > 0)
        gridMuxes->MakeRowCurrent(row);

    // The tuning last read back from the device, not the requested one.
    txtFrequecySat->setText(QString::number(input.SatFrequency));
    txtSymbolRate->setText(QString::number(input.SatSymbolRate));
    // A power the device reports outside the three choices is shown as "no
    // LNB power", the choice the catalogue's rule gives any unknown
    // polarization.
    SelectLNBPower(input.SatPolarization <= 2 ? input.SatPolarization : 2);
    if (const int oscillator = OscillatorIndex(input.SatOscillator); oscillator >= 0)
        SelectOscillator(oscillator);
    chk22KHzTone->setChecked(input.SatTone != 0);
    LoadCaptions();
}

void frmSintoniaSAT::Deactivate() {
    DialogActive = model::False;
    if (PressCancel != model::False) return;
    model::InputRecord& input = model::InputData[Side()];
    input.RequestedSatSymbolRate = BoxNumber(txtSymbolRate);
    input.RequestedSatPolarization = optLNBPower[0]->isChecked() ? 0 : optLNBPower[1]->isChecked() ? 1 : 2;
    input.RequestedSatTone = chk22KHzTone->isChecked() ? 1 : 0;
    input.RequestedSatOscillator = OscillatorCode(SelectedOscillator());
    input.RequestedSatFrequency = BoxNumber(txtFrequecySat);
    input.SatelliteRow = static_cast<std::int16_t>(gridSatellites->Row() - 1);
    input.TransponderRow = static_cast<std::int16_t>(gridMuxes->Row() - 1);
    input.SatelliteName = transpondersLoaded_ ? app::LookUpSatelliteName(model::TransponderIniPath,
                                                                         input.SatelliteRow + 1, QString())
                                              : QString();
}

void frmSintoniaSAT::cmdTuneSAT_Click() {
    // A box the operator is still in is left first, so its limits (and
    // coupling) apply to what is committed; a value corrected on the way is
    // shown, and sent by the next Tune.
    if (!ShowsWhatGoesOut()) return;
    Accept();
}

void frmSintoniaSAT::cmdCancelSAT_Click() { Cancel(); }
