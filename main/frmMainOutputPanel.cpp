// The output panels: the modulator settings of a DVB-T, DVB-C or DVB-S output
// when the side's redraw flag is raised; FIFO levels, lock and overflow
// lamps, bit rates and the overflow counter on every tick.
#include <QLabel>

#include "app/LanguageTexts.h"
#include "app/ValueTexts.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedTree.h"
#include "platform/LedBar.h"
#include "platform/LedRound.h"
#include "platform/SevenSegment.h"

namespace {

QString Text(int number) { return app::GetLanguageString(model::LanguageCode, number); }

enum class OutputKind { None, Dvbt, Dvbc, Dvbs };

OutputKind KindOfOutput(int side) {
    if (model::IsDvbtOutput(side)) return OutputKind::Dvbt;
    if (model::IsDvbcOutput(side)) return OutputKind::Dvbc;
    if (model::IsDvbsOutput(side)) return OutputKind::Dvbs;
    return OutputKind::None;
}

// What "STATUS" reports for the output, from the part of the record that
// the output's kind fills.
struct OutputStatus {
    int locked;
    int overflow;
    std::int16_t fifoAverage;
    std::int16_t fifoMax;
    std::int32_t bitrate;
};

OutputStatus StatusOf(const model::OutputRecord& out, OutputKind kind) {
    switch (kind) {
        case OutputKind::Dvbc:
            return {out.DvbcLocked, out.DvbcOverflow, out.DvbcFifoAverage, out.DvbcFifoMax, out.DvbcBitrate};
        case OutputKind::Dvbs:
            return {out.DvbsLocked, out.DvbsOverflow, out.DvbsFifoAverage, out.DvbsFifoMax, out.DvbsBitrate};
        default:
            return {out.DvbtLocked, out.DvbtOverflow, out.DvbtFifoAverage, out.DvbtFifoMax, out.DvbtBitrate};
    }
}

void RedrawDvbt(QLabel* const (&label)[8], const model::OutputRecord& out) {
    using Choice = app::Choice;
    label[0]->setText(app::ChannelText(out.DvbtChannelName, out.DvbtFrequency));
    label[1]->setText(app::ChoiceText(Choice::Bandwidth, out.DvbtBand));
    label[2]->setText(app::ChoiceText(Choice::CodeRate, out.DvbtFec));
    label[5]->setText(app::ChoiceText(Choice::TerrestrialConstellation, out.DvbtMapping));
    // A box from hardware 3.0 on reports no transmission mode and no in-depth
    // interleaver: nothing is shown for them rather than values never read.
    const bool modeReported = model::DvbtModeAndInDepthReported();
    label[3]->setText(modeReported ? app::ChoiceText(Choice::TransmissionMode, out.DvbtMode) : QString());
    label[6]->setText(app::ChoiceText(Choice::GuardInterval, out.DvbtGuard));
    label[7]->setText(modeReported ? app::OnOffText(out.DvbtInDepth) : QString());
    label[4]->setText(out.DvbtCellIdStatus != 0 ? Text(61) + " - " + QString::number(out.DvbtCellIdValue)
                                                : Text(77));
}

// DVB-C and DVB-S show five values; rows 6 to 8 are not theirs and keep
// whatever they show.
void RedrawCableOrSatellite(QLabel* const (&label)[8], const QString& name, float frequency,
                            const QString& second, app::Choice rolloffTable, int rolloffCode,
                            std::int16_t symbolRate) {
    label[0]->setText(app::ChannelText(name, frequency));
    label[1]->setText(second);
    label[2]->setText(app::ChoiceText(rolloffTable, rolloffCode));
    label[3]->setText(QString::number(symbolRate) + " Ksym/s");
    label[4]->setText(app::OccupiedBandText(rolloffTable, rolloffCode, symbolRate));
}

}  // namespace

bool frmMain::OutputValuesUnknown(int side) { return !model::OwnValues[side].Channel; }

void frmMain::RefreshOutputPanel(int side) {
    const OutputKind kind = KindOfOutput(side);
    OutputPanelControls& panel = OutputPanel[side];
    const model::OutputRecord& out = model::OutputData[side];

    const bool redraw = model::IsRaised(model::RedrawOutput[side]);
    if (redraw && OutputValuesUnknown(side)) {
        model::RedrawOutput[side] = model::False;
        outputChannelShown_[side] = false;
        for (QLabel* label : panel.lblModulator) label->clear();
    }
    if (model::IsRaised(model::RedrawOutput[side])) {
        model::RedrawOutput[side] = model::False;
        outputChannelShown_[side] = kind != OutputKind::None;
        switch (kind) {
            case OutputKind::Dvbt:
                RedrawDvbt(panel.lblModulator, out);
                break;
            case OutputKind::Dvbc:
                RedrawCableOrSatellite(panel.lblModulator, out.DvbcChannelName, out.DvbcFrequency,
                                       app::ChoiceText(Choice::CableConstellation, out.DvbcMapping),
                                       Choice::CableRolloff, out.DvbcRolloff, out.DvbcSymbolRate);
                break;
            case OutputKind::Dvbs:
                RedrawCableOrSatellite(panel.lblModulator, out.DvbsChannelName, out.DvbsFrequency,
                                       app::ChoiceText(Choice::CodeRate, out.DvbsFec),
                                       Choice::SatelliteRolloff, out.DvbsRolloff, out.DvbsSymbolRate);
                break;
            case OutputKind::None:
                break;
        }
    }
    // The tree's root names the channel as the labels now show it (an output
    // of no known kind has no root text).
    if (redraw && kind != OutputKind::None)
        if (platform::KeyedTreeNode* root = TreeViewOutput[side]->Item("Root"))
            root->SetText(OutputRootText(side));

    const OutputStatus status = StatusOf(out, kind);
    if (kind != OutputKind::None) {
        panel.ledFifoLevelMed->SetPosition(status.fifoAverage);
        panel.ledFifoLevelMax->SetPosition(status.fifoMax);
        panel.ledChannelLocked->SetActive(status.locked != 0);
        panel.ledChannelOverflow->SetActive(status.overflow != 0);
    }

    // Bit rates are only trusted from a good exchange; otherwise the last ones
    // stay. Those the box has not reported since a reset are blank.
    if (model::LinkPhase == 5) {
        const bool reported = model::OwnValues[side].Status;
        panel.lblInputBitrateRemux->setText(
            reported ? app::BitrateText(model::ServiceSelection[side].RemuxBitrate) : QString());
        if (kind != OutputKind::None)
            panel.lblInputBitrateOutput->setText(reported ? app::BitrateText(status.bitrate) : QString());
    }
    panel.counterChannelOverflow->SetValue(model::ServiceSelection[side].OverflowCount);
}
