// The working-mode dialog's live diagram: both input panels (tuning rows,
// level and quality meters, lock lamp, bit rate), the routing pipes of the
// chosen mode, and the output channels with their spectrum picture. Every run
// sets every control from the device model and Matrix; values outside their
// tables keep what the previous run wrote.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "app/ValueTexts.h"
#include "dialogs/frmWorkingMode.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/LedBar.h"
#include "platform/LedRound.h"
#include "platform/Pipe.h"

namespace {

// Numbers on screen carry the system's decimal separator.
QString Decimals(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (!model::DecimalSeparator.isEmpty()) text.replace('.', model::DecimalSeparator);
    return text;
}

QString Megahertz(float MHz) { return Decimals(MHz, 3) + " MHz"; }

// A code's text from its table, text 89 ("None") outside it.
template <std::size_t N>
QString Choice(const char* const (&table)[N], int code) {
    return code >= 0 && static_cast<std::size_t>(code) < N ? QString::fromLatin1(table[code])
                                                           : DialogFrame::Text(89);
}

struct Scale {
    double min, max, end1, end2;
};

void SetScale(platform::LedBar* bar, const Scale& s) {
    bar->SetPositionMax(s.max);
    bar->SetPositionMin(s.min);
    bar->SetSectionEnd1(s.end1);
    bar->SetSectionEnd2(s.end2);
}

// A level of 0 is no reading: the meter rests at its minimum.
double LevelPosition(const platform::LedBar* bar, std::int32_t level) {
    return level == 0 ? bar->PositionMin() : static_cast<double>(level);
}

}  // namespace

void frmWorkingMode::RefreshDiagram() {
    RefreshInputPanel(0);
    RefreshInputPanel(1);
    RefreshPipes();
    RefreshOutputs();
}

void frmWorkingMode::RefreshInputPanel(int side) {
    using namespace model;
    WorkingModeInputPanel& p = InputPanel[side];
    const InputRecord& in = InputData[side];
    std::int32_t bitrate = 0;

    // A tuning the box has not reported (reset, or never read) is left blank.
    const bool tuningOwn = OwnValues[side].Tuner;
    if (!tuningOwn && (IsSatelliteInput(side) || IsTerrestrialInput(side)))
        for (QLabel* label : p.lblTuner) label->clear();

    if (IsSatelliteInput(side)) {
        if (tuningOwn) {
            p.lblTuner[0]->setText(QString::number(in.SatFrequency) + " MHz");
            p.lblTuner[1]->setText(QString::number(in.SatSymbolRate) + " Ksym/s");
            p.lblTuner[2]->setText(Text(in.SatPolarization == 0 ? 64 : in.SatPolarization == 1 ? 63 : 65));
            p.lblTuner[3]->setText(Text(in.SatTone != 0 ? 61 : 77));
            const char* const oscillators[3] = {"9750 MHz", "10600 MHz", "5150 MHz"};
            if (in.SatOscillator <= 2) p.lblTuner[4]->setText(oscillators[in.SatOscillator]);
        }

        p.ledLevel->setVisible(true);
        p.ledQuality->setVisible(true);
        // The device reports wider readings from hardware 3.0 on. A version
        // that reads as no number counts as an old one, as "0.00" after a
        // reset does.
        const bool wide = WideSatelliteReadings();
        SetScale(p.ledLevel, wide ? Scale{0, 65535, 13107, 19660} : Scale{25, 230, 45, 70});
        SetScale(p.ledQuality, wide ? Scale{0, 65535, 13107, 19660} : Scale{1000, 9300, 1800, 2800});
        p.ledLevel->SetPosition(LevelPosition(p.ledLevel, in.SatLevel));
        p.ledQuality->SetPosition(in.SatQuality);
        p.ledTunerLocked->SetActive(in.SatLocked != 0);
        bitrate = in.SatBitrate;
    } else if (IsTerrestrialInput(side)) {
        if (tuningOwn) {
            const QString frequency = Megahertz(in.DttFrequency);
            p.lblTuner[0]->setText(in.DttChannelName.isEmpty() ? frequency
                                                               : "[" + in.DttChannelName + "] " + frequency);
            const char* const bands[] = {"8 MHz", "7 MHz", "6 MHz", "5 MHz"};
            const char* const rates[] = {"1/2", "2/3", "3/4", "5/6", "7/8"};
            const char* const mappings[] = {"QPSK", "16QAM", "64QAM"};
            p.lblTuner[1]->setText(Choice(bands, in.DttBand));
            p.lblTuner[2]->setText(Choice(rates, in.DttFec));
            p.lblTuner[3]->setText(Choice(mappings, in.DttMapping));
            p.lblTuner[4]->setText(app::OffsetText(in.DttOffset));
        }

        p.ledLevel->setVisible(true);
        p.ledQuality->setVisible(true);
        SetScale(p.ledLevel, {0, 100, 22, 34});
        SetScale(p.ledQuality, {0, 100, 22, 34});
        p.ledLevel->SetPosition(LevelPosition(p.ledLevel, in.DttLevel));
        p.ledQuality->SetPosition(in.DttQuality);
        p.ledTunerLocked->SetActive(in.DttLocked != 0);
        bitrate = in.DttBitrate;
    } else if (IsAsiInput(side)) {
        for (int row = 0; row < 4; ++row) p.lblTuner[row]->clear();
        if (!tuningOwn && !OwnValues[side].Status)
            p.lblTuner[4]->clear();
        else
            p.lblTuner[4]->setText(in.AsiPacketSize != 0 ? QString::number(in.AsiPacketSize) + " bytes"
                                                         : "N.D.");
        p.ledLevel->setVisible(false);
        p.ledQuality->setVisible(false);
        p.ledTunerLocked->SetActive(in.AsiLocked != 0);
        bitrate = in.AsiBitrate;
    } else {
        return;  // no input on this side: the panel keeps what it showed
    }

    // A bit rate is written only after an exchange that succeeded; otherwise
    // the last one stays.
    if (LinkPhase == 5)
        p.lblInputBitrateInput->setText(OwnValues[side].Status ? Decimals(bitrate / 1000000.0, 3) + " Mbps"
                                                               : QString());
}

void frmWorkingMode::RefreshPipes() {
    const bool twin = Matrix == 1;
    pipeSingle[0]->setVisible(!twin);
    pipeSingle[1]->setVisible(!twin);
    for (platform::Pipe* pipe : pipeTwin) pipe->setVisible(twin);
    shapeTwin[0]->setVisible(twin);
    shapeTwin[1]->setVisible(twin);
}

namespace {

// The channel name and frequency text of an output record by the output
// type (both blank while the box has not reported the channel); false for a
// type without them.
bool OutputChannel(int side, QString& name, QString& frequency) {
    const model::OutputRecord& out = model::OutputData[side];
    float MHz = 0;
    if (model::IsDvbtOutput(side)) {
        name = out.DvbtChannelName, MHz = out.DvbtFrequency;
    } else if (model::IsDvbcOutput(side)) {
        name = out.DvbcChannelName, MHz = out.DvbcFrequency;
    } else if (model::IsDvbsOutput(side)) {
        name = out.DvbsChannelName, MHz = out.DvbsFrequency;
    } else {
        return false;
    }
    frequency = Megahertz(MHz);
    if (!model::OwnValues[side].Channel) {
        name.clear();
        frequency.clear();
    }
    return true;
}

}  // namespace

void frmWorkingMode::RefreshOutputs() {
    QString name, frequency;
    if (OutputChannel(0, name, frequency)) {
        lblTwinFrequencyA->setText(frequency);
        lblTwinChannelA->setText(name);
        lblSingleFrequency->setText(lblTwinFrequencyA->text());
        lblSingleChannel->setText(lblTwinChannelA->text());
    }
    if (OutputChannel(1, name, frequency)) {
        lblTwinFrequencyB->setText(frequency);
        lblTwinChannelB->setText(name);
    }

    const bool twin = Matrix == 1;
    // One channel or two; curved flanks on a cable output.
    int picture = 0;
    if (model::IsDvbtOutput(0) || model::IsDvbsOutput(0))
        picture = twin ? 1 : 2;
    else if (model::IsDvbcOutput(0))
        picture = twin ? 4 : 5;
    // The same picture again would only repaint it, five times a second.
    if (picture != 0 && picture != shownSpectrum_) {
        shownSpectrum_ = picture;
        imgOutput->setPixmap(imageList.Picture(picture));
    }

    frmTwin[0]->setVisible(!twin);
    frmTwin[1]->setVisible(!twin);
    frmSingle->setVisible(twin);
}
