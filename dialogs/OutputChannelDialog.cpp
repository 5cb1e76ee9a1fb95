#include "dialogs/OutputChannelDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Catalogues.h"
#include "app/ValueLimits.h"
#include "app/ValueTexts.h"
#include "dialogs/NumericBox.h"
#include "model/Settings.h"

namespace {

constexpr int kBandLength = 5;
constexpr int kSymbolRateLength = 10;

QLabel* RightAligned() {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* UnitLabel(const char* text) {
    auto* label = new QLabel(text);
    label->setMinimumWidth(50);
    return label;
}

}  // namespace

// The lower DVB-C band limits are the symbol rate's limit widened by the
// roll-off (0.9744, 1.0005, 1.0266) held with three decimals; the others are
// exact.
const OutputChannelDialog::Coupling OutputChannelDialog::CableCoupling = {app::limits::CableSymbolRate.Low,
                                                                          app::limits::CableSymbolRate.High,
                                                                          {"0.12", "0.15", "0.18"},
                                                                          {0.974, 1, 1.027},
                                                                          {8.064, 8.28, 8.496}};
const OutputChannelDialog::Coupling OutputChannelDialog::SatelliteCoupling = {
    app::limits::SatOutSymbolRate.Low,
    app::limits::SatOutSymbolRate.High,
    {"0.20", "0.25", "0.35"},
    {1.2, 1.25, 1.35},
    {19.2, 20, 21.6}};

OutputChannelDialog::OutputChannelDialog(const Coupling& coupling, QWidget* parent)
    : DialogFrame(parent), coupling_(coupling) {
    layout_ = new QGridLayout(this);

    lblFrequency = RightAligned();
    txtFrequencyTV = new FrequencyBox;
    lblFrequencyKHz = UnitLabel("MHz");
    lblBand = RightAligned();
    txtBand = new NumericBox(NumericBox::Kind::Decimal, kBandLength);
    txtBand->setText("0.000");
    // The band keeps its decimals; its limits depend on the roll-off and are
    // applied by the dialog. An emptied band box gets back the band it showed.
    txtBand->SetRounding(NumericBox::Rounding::KeepDecimals);
    bandShown_ = app::BandText(0);
    txtBand->SetFallback([this] { return bandShown_; });
    Label3 = UnitLabel("MHz");
    lblSymbolRate = RightAligned();
    // Its limits are applied by the dialog, to a rate the operator edited.
    txtSymbolRate = new NumericBox(NumericBox::Kind::Digits, kSymbolRateLength);
    Label1 = UnitLabel("Ksym/s");
    lblRolloff = RightAligned();
    cmbRolloff = new QComboBox;
    for (QWidget* box : std::initializer_list<QWidget*>{txtFrequencyTV, txtBand, txtSymbolRate, cmbRolloff})
        box->setFixedWidth(100);

    layout_->addWidget(lblFrequency, 0, 0);
    layout_->addWidget(txtFrequencyTV, 0, 1);
    layout_->addWidget(lblFrequencyKHz, 0, 2);
    layout_->addWidget(lblSymbolRate, 0, 3);
    layout_->addWidget(txtSymbolRate, 0, 4);
    layout_->addWidget(Label1, 0, 5);
    layout_->addWidget(lblBand, 1, 0);
    layout_->addWidget(txtBand, 1, 1);
    layout_->addWidget(Label3, 1, 2);
    layout_->addWidget(lblRolloff, 1, 3);
    layout_->addWidget(cmbRolloff, 1, 4);

    auto* buttons = new QVBoxLayout;
    cmdTuneTV = new QPushButton("Tune");
    cmdTuneTV->setIcon(AcceptPicture());
    cmdCancelTV = new QPushButton;
    cmdCancelTV->setIcon(CancelPicture());
    for (QPushButton* button : {cmdTuneTV, cmdCancelTV}) {
        button->setIconSize(QSize(32, 32));
        button->setMinimumSize(110, 50);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout_->addLayout(buttons, 0, 6, 3, 1);

    connect(cmdTuneTV, &QPushButton::clicked, this, &OutputChannelDialog::cmdTuneTV_Click);
    connect(cmdCancelTV, &QPushButton::clicked, this, &OutputChannelDialog::cmdCancelTV_Click);
    connect(cmbRolloff, &QComboBox::currentIndexChanged, this, &OutputChannelDialog::cmbRolloff_Click);
    connect(txtSymbolRate, &NumericBox::LostFocus, this, &OutputChannelDialog::txtSymbolRate_LostFocus);
    connect(txtBand, &NumericBox::LostFocus, this, &OutputChannelDialog::txtBand_LostFocus);
}

void OutputChannelDialog::AddSecondList(QLabel* label, QComboBox* list) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list->setFixedWidth(100);
    layout_->addWidget(label, 2, 3);
    layout_->addWidget(list, 2, 4);
    // Down the left column, then down the right one, then the buttons.
    QWidget* const order[] = {txtFrequencyTV, txtBand,   txtSymbolRate, cmbRolloff,
                              list,           cmdTuneTV, cmdCancelTV};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

QString OutputChannelDialog::WholeText(double value) {
    return QString::number(static_cast<qint64>(std::round(value)));
}

bool OutputChannelDialog::SelectedRolloff(double& rolloff) const {
    if (cmbRolloff->currentIndex() < 0) return false;
    const std::optional<double> value =
        NumericBox::ReadNumber(app::WithDecimalSeparator(cmbRolloff->currentText()));
    if (!value) return false;
    rolloff = static_cast<float>(*value);
    return true;
}

void OutputChannelDialog::FillRolloffList(int position) {
    {
        const QSignalBlocker quiet(cmbRolloff);
        cmbRolloff->clear();
        for (const char* item : coupling_.RolloffItems)
            cmbRolloff->addItem(app::WithDecimalSeparator(QString::fromLatin1(item)));
        cmbRolloff->setCurrentIndex(position);
    }
    cmbRolloff_Click();
}

// The roll-off changes: the band is held and the symbol rate follows it,
// unless that leaves the symbol rate's limits; then the band follows the
// limited symbol rate.
void OutputChannelDialog::cmbRolloff_Click() {
    double rolloff = 0;
    if (!SelectedRolloff(rolloff)) return;
    txtSymbolRate->setText(WholeText(static_cast<double>(CurrentBand) * 1000 / (1 + rolloff)));
    LimitSymbolRate();
    BandFromSymbolRate();
}

// Only what the operator edited is limited and coupled: passing through a box
// leaves the rate the device reported as it is, beyond the limits too (an
// emptied box has got its text back and counts as not edited).
void OutputChannelDialog::txtSymbolRate_LostFocus() {
    if (!txtSymbolRate->isModified()) return;
    LimitSymbolRate();
    BandFromSymbolRate();
}

void OutputChannelDialog::txtBand_LostFocus() {
    if (!txtBand->isModified()) return;
    LimitBand();
    const std::optional<double> band = txtBand->Value();
    if (!band) return;
    CurrentBand = static_cast<float>(*band);
    ShowBand(app::BandText(CurrentBand));
    // Left by a click on Tune (or by its shortcut), the band gives a rate
    // the operator has not seen yet: that press sends nothing.
    SymbolRateFromBand(true);
}

void OutputChannelDialog::SymbolRateFromBand(bool byOperator) {
    double rolloff = 0;
    if (!SelectedRolloff(rolloff)) return;
    CurrentSymbolRate = static_cast<float>(static_cast<double>(CurrentBand) * 1000 / (1 + rolloff));
    if (byOperator)
        txtSymbolRate->SetCorrected(WholeText(CurrentSymbolRate));
    else
        txtSymbolRate->setText(WholeText(CurrentSymbolRate));
}

void OutputChannelDialog::BandFromSymbolRate() {
    double rolloff = 0;
    const std::optional<double> symbolRate = txtSymbolRate->Value();
    if (!symbolRate || !SelectedRolloff(rolloff)) return;
    // The box shows the band as computed, before it is kept in single
    // precision, so it reads as the main window and the apply dialog show it.
    const double band = app::OccupiedBand(static_cast<float>(rolloff), static_cast<float>(*symbolRate));
    CurrentBand = static_cast<float>(band);
    ShowBand(app::BandText(band));
    SymbolRateFromBand();
}

void OutputChannelDialog::ShowBand(const QString& text) {
    bandShown_ = text;
    txtBand->setText(text);
}

void OutputChannelDialog::LimitSymbolRate() {
    txtSymbolRate->ClampTo(coupling_.LowestSymbolRate, coupling_.HighestSymbolRate);
}

// The limits of the roll-off item whose text the selected one has, compared
// as single-precision numbers.
void OutputChannelDialog::LimitBand() {
    const QString selected = cmbRolloff->currentText();
    for (int i = 0; i < 3; ++i) {
        if (selected != app::WithDecimalSeparator(QString::fromLatin1(coupling_.RolloffItems[i]))) continue;
        const auto band = [this]() -> std::optional<float> {
            const std::optional<double> value = txtBand->Value();
            return value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
        };
        if (const auto b = band(); b && *b < static_cast<float>(coupling_.LowestBand[i]))
            txtBand->SetCorrected(NumericBox::LimitText(coupling_.LowestBand[i]));
        if (const auto b = band(); b && *b > static_cast<float>(coupling_.HighestBand[i]))
            txtBand->SetCorrected(NumericBox::LimitText(coupling_.HighestBand[i]));
        return;
    }
}

void OutputChannelDialog::ShowStoredChannel(float frequency, int rolloff, std::int16_t symbolRate,
                                            QComboBox* secondList, int secondPosition) {
    txtFrequencyTV->setText(app::FrequencyText(frequency));
    SelectPosition(secondList, secondPosition);
    SelectPosition(cmbRolloff, rolloff);

    CurrentSymbolRate = symbolRate;
    txtSymbolRate->setText(WholeText(CurrentSymbolRate));
    double r = 0;
    if (SelectedRolloff(r)) {
        const double band = app::OccupiedBand(static_cast<float>(r), CurrentSymbolRate);
        CurrentBand = static_cast<float>(band);
        ShowBand(app::BandText(band));
    }

    const bool advanced = model::AdvancedMode != 0;
    secondList->setEnabled(advanced);
    cmbRolloff->setEnabled(advanced);
    txtSymbolRate->setEnabled(advanced);
}

void OutputChannelDialog::SetBandFromOutside(float band) {
    CurrentBand = band;
    ShowBand(app::FixedText(CurrentBand, 2));
    SymbolRateFromBand();
}

void OutputChannelDialog::LoadChannelCaptions() {
    lblFrequency->setText(Text(16));
    lblBand->setText(Text(26));
    lblSymbolRate->setText(Text(17));
    lblRolloff->setText(Text(183));
    cmdCancelTV->setText(Text(4));
}

// A rate nobody touched goes back as the device reported it, also outside
// the limits, as a box set up by other means may hold it (in basic mode the
// box cannot even be edited). Any other rate is held within the limits, as
// leaving the box holds it: one derived from a catalogue channel's band,
// which nothing limits on the way, a box left without a number, and a stored
// rate the device did not report (reset when the link failed, never read, or
// another box's).
std::int16_t OutputChannelDialog::SymbolRateToCommit() const {
    const StoredRate stored = StoredSymbolRate();
    const std::optional<double> value = txtSymbolRate->Value();
    const double whole = value ? app::RoundHalfEven(*value) : static_cast<double>(stored.rate);
    if (stored.reported && value && whole == stored.rate) return stored.rate;
    return static_cast<std::int16_t>(
        std::clamp(whole, coupling_.LowestSymbolRate, coupling_.HighestSymbolRate));
}

// The symbol-rate box may be disabled (basic mode) and never have had the
// focus, so no box rule settles it: the dialog shows here what it commits.
bool OutputChannelDialog::ShowsOwnCorrections() {
    const std::int16_t rate = SymbolRateToCommit();
    if (txtSymbolRate->Value() == static_cast<double>(rate)) return true;
    txtSymbolRate->setText(WholeText(rate));
    BandFromSymbolRate();
    return false;
}

std::uint8_t OutputChannelDialog::PositionToCommit(const QComboBox* list, std::uint8_t stored) {
    return list->currentIndex() < 0 ? stored : static_cast<std::uint8_t>(list->currentIndex());
}

void OutputChannelDialog::SelectPosition(QComboBox* list, int position) {
    if (position >= 0 && position < list->count()) list->setCurrentIndex(position);
}

void OutputChannelDialog::cmdTuneTV_Click() {
    // A box the operator is still in is left first, so its limits (and
    // coupling) apply to what is committed; a value corrected on the way, a
    // rate the band gives or one held within the limits, is shown, and sent
    // by the next Tune.
    if (!ShowsWhatGoesOut()) return;
    Accept();
}

void OutputChannelDialog::cmdCancelTV_Click() { Cancel(); }
