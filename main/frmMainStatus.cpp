// The status display's shared texts (number formats, choice tables), the
// window caption, the instruments' design look, and the input panels: tuning
// values when the side's redraw flag is raised; level, quality, lock,
// download progress and bit rate on every tick.
#include <QComboBox>
#include <QLabel>

#include "app/LanguageTexts.h"
#include "app/Utilities.h"
#include "app/ValueTexts.h"
#include "main/frmMain.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/BgrColor.h"
#include "platform/KeyedTree.h"
#include "platform/LedBar.h"
#include "platform/LedRound.h"
#include "platform/SevenSegment.h"
#include "platform/TabSet.h"

namespace {

QString Text(int number) { return app::GetLanguageString(model::LanguageCode, number); }

// Colours of the instruments, 32-bit with red in the low byte.
constexpr std::uint32_t Red = 255, Yellow = 65535, Green = 65280, DarkGreen = 17408, Maroon = 128;

enum class InputKind { None, Satellite, Terrestrial, Asi };

InputKind KindOfInput(int side) {
    if (model::IsSatelliteInput(side)) return InputKind::Satellite;
    if (model::IsTerrestrialInput(side)) return InputKind::Terrestrial;
    if (model::IsAsiInput(side)) return InputKind::Asi;
    return InputKind::None;
}

// What "STATUS" reports for the input, taken from the part of the record
// that the input's kind fills.
struct InputStatus {
    int locked;
    int listState;
    int listPercent;
    std::int32_t bitrate;
};

InputStatus StatusOf(const model::InputRecord& in, InputKind kind) {
    switch (kind) {
        case InputKind::Terrestrial:
            return {in.DttLocked, in.DttListState, in.DttListPercent, in.DttBitrate};
        case InputKind::Asi:
            return {in.AsiLocked, in.AsiListState, in.AsiListPercent, in.AsiBitrate};
        default:
            return {in.SatLocked, in.SatListState, in.SatListPercent, in.SatBitrate};
    }
}

// Label 8 of an ASI input: the transport packet size the device detected,
// by "GETTUNER" or "STATUS"; blank while it reported neither.
QString PacketSizeText(int side) {
    const std::int16_t size = model::InputData[side].AsiPacketSize;
    if (!model::OwnValues[side].Tuner && !model::OwnValues[side].Status) return QString();
    return size != 0 ? QString::number(size) + " bytes" : "N.D.";
}

void WriteInputLabels(InputPanelControls& panel, const QString (&texts)[8]) {
    for (int row = 0; row < 8; ++row) panel.lblTuner[row]->setText(texts[row]);
}

// The labels of a tuning the box has not reported (reset, or never read)
// are left blank.
void RedrawInputLabels(InputPanelControls& panel, platform::KeyedTree* tree, int side, InputKind kind,
                       const QString& rootText) {
    const model::InputRecord& in = model::InputData[side];

    if (platform::KeyedTreeNode* root = tree->Item("Root")) root->SetText(rootText);

    if (!model::OwnValues[side].Tuner) {
        for (QLabel* label : panel.lblTuner) label->clear();
        return;
    }
    switch (kind) {
        case InputKind::Satellite: {
            const int polarization = in.SatPolarization == 0 ? 64 : in.SatPolarization == 1 ? 63 : 65;
            panel.lblTuner[0]->setText(QString::number(in.SatFrequency) + " MHz");
            panel.lblTuner[1]->setText(QString::number(in.SatSymbolRate) + " Ksym/s");
            panel.lblTuner[2]->setText(Text(polarization));
            panel.lblTuner[3]->setText(app::OnOffText(in.SatTone));
            // An oscillator code the device should not send leaves the last band shown.
            const char* const bands[3] = {"9750 MHz", "10600 MHz", "5150 MHz"};
            if (in.SatOscillator <= 2) panel.lblTuner[4]->setText(bands[in.SatOscillator]);
            for (int row = 5; row < 8; ++row) panel.lblTuner[row]->setText(QString());
            break;
        }
        case InputKind::Terrestrial: {
            const QString texts[8] = {
                app::ChannelText(in.DttChannelName, in.DttFrequency),
                app::ChoiceText(app::Choice::Bandwidth, in.DttBand),
                app::ChoiceText(app::Choice::CodeRate, in.DttFec),
                app::ChoiceText(app::Choice::TerrestrialConstellation, in.DttMapping),
                app::OffsetText(in.DttOffset),
                app::ChoiceText(app::Choice::TransmissionMode, in.DttMode),
                app::ChoiceText(app::Choice::GuardInterval, in.DttGuard),
                in.DttCellId != 0 ? Text(61) + " - " + QString::number(in.DttCellId) : Text(77)};
            WriteInputLabels(panel, texts);
            break;
        }
        case InputKind::Asi: {
            const QString texts[8] = {{}, {}, {}, {}, {}, {}, {}, PacketSizeText(side)};
            WriteInputLabels(panel, texts);
            break;
        }
        case InputKind::None:
            break;
    }
}

// The display asks for the scale on every tick; it changes only with the
// input's kind or the hardware generation.
void SetScale(platform::LedBar* bar, double min, double max, double end1, double end2) {
    if (bar->PositionMin() == min && bar->PositionMax() == max && bar->SectionEnd1() == end1 &&
        bar->SectionEnd2() == end2)
        return;
    bar->SetPositionMax(max);
    bar->SetPositionMin(min);
    bar->SetSectionEnd1(end1);
    bar->SetSectionEnd2(end2);
}

void Show(QWidget* widget, bool shown) {
    if (widget->isHidden() == shown) widget->setVisible(shown);
}

// Level and quality: the scales follow the input's kind and, for a satellite
// tuner, the hardware generation. Newer satellite hardware reports raw 16-bit
// readings; a hardware version that is no number keeps the design scale.
void RefreshInputMeters(InputPanelControls& panel, int side, InputKind kind) {
    const model::InputRecord& in = model::InputData[side];
    const bool asi = kind == InputKind::Asi;
    Show(panel.ledLevel, !asi);
    Show(panel.ledQuality, !asi);
    if (asi) {
        panel.lblTuner[7]->setText(PacketSizeText(side));
        return;
    }
    double level = 0, quality = 0;
    if (kind == InputKind::Terrestrial) {
        SetScale(panel.ledLevel, 0, 100, 22, 34);
        SetScale(panel.ledQuality, 0, 100, 22, 34);
        level = in.DttLevel;
        quality = in.DttQuality;
    } else {
        if (model::WideSatelliteReadings()) {
            SetScale(panel.ledLevel, 0, 65535, 13107, 19660);
            SetScale(panel.ledQuality, 0, 65535, 13107, 19660);
        } else {
            SetScale(panel.ledLevel, 25, 230, 45, 70);
            SetScale(panel.ledQuality, 1000, 9300, 1800, 2800);
        }
        level = in.SatLevel;
        quality = in.SatQuality;
    }
    // No signal at all rests the level bar on the bottom of its scale.
    panel.ledLevel->SetPosition(level == 0 ? panel.ledLevel->PositionMin() : level);
    panel.ledQuality->SetPosition(quality);
}

}  // namespace

QString frmMain::WindowCaption() {
    using namespace model;
    QString caption = AppTitle + " " + app::GetVersionString() + " - " + Author1;
    if (!Author2.isEmpty()) caption += " and " + Author2;
    caption += " - Hard: " + HardVersion + " / Soft: " + SoftVersion;
    caption += CiType == "FREE" || CiType.isEmpty() ? " / Model: FTA" : " / Model: CI";
    if (!SerialNumber.isEmpty()) caption += " / Serial : " + SerialNumber;
    return caption;
}

void frmMain::RefreshCaption() {
    const QString caption = WindowCaption();
    if (windowTitle() != caption) setWindowTitle(caption);
}

void frmMain::SetInstrumentDesign() {
    using platform::ColorFromBgr;
    for (int side = 0; side < 2; ++side) {
        InputPanelControls& in = InputPanel[side];
        for (platform::LedBar* bar : {in.ledLevel, in.ledQuality, OutputPanel[side].ledFifoLevelMed,
                                      OutputPanel[side].ledFifoLevelMax})
            bar->SetSectionCount(3);
        // Level and quality: red while too weak, yellow while marginal, green when good.
        for (platform::LedBar* bar : {in.ledLevel, in.ledQuality}) {
            bar->SetSectionColor1(ColorFromBgr(Red));
            bar->SetSectionColor2(ColorFromBgr(Yellow));
            bar->SetSectionColor3(ColorFromBgr(Green));
        }
        SetScale(in.ledLevel, 25, 230, 45, 70);
        SetScale(in.ledQuality, 1000, 9300, 1800, 2800);
        // Download: one section whose colour the display sets by progress.
        in.ledDownload->SetSectionCount(1);
        SetScale(in.ledDownload, 0, 100, 100, 100);
        in.ledDownload->SetSectionColor1(ColorFromBgr(Red));
        in.ledTunerLocked->SetActiveColor(ColorFromBgr(Green));
        in.ledTunerLocked->SetInactiveColor(ColorFromBgr(DarkGreen));
        in.ledTunerDownload->SetActiveColor(ColorFromBgr(Yellow));
        in.ledTunerDownload->SetInactiveColor(ColorFromBgr(DarkGreen));

        OutputPanelControls& out = OutputPanel[side];
        // FIFO fill: green in normal use, yellow near full, red when about to overflow.
        for (platform::LedBar* bar : {out.ledFifoLevelMed, out.ledFifoLevelMax}) {
            SetScale(bar, 0, 100, 90, 95);
            bar->SetSectionColor1(ColorFromBgr(Green));
            bar->SetSectionColor2(ColorFromBgr(Yellow));
            bar->SetSectionColor3(ColorFromBgr(Red));
        }
        out.ledChannelLocked->SetActiveColor(ColorFromBgr(Green));
        out.ledChannelLocked->SetInactiveColor(ColorFromBgr(DarkGreen));
        out.ledChannelOverflow->SetActiveColor(ColorFromBgr(Red));
        out.ledChannelOverflow->SetInactiveColor(ColorFromBgr(Maroon));
        out.counterChannelOverflow->SetDigitCount(5);
        out.counterChannelOverflow->SetSegmentColor(ColorFromBgr(Red));
        out.counterChannelOverflow->SetShowOffSegments(false);

        // What the display rewrites on every tick paints the tab's face under
        // itself, so a meter, lamp or bit rate that moves repaints alone and
        // the tab set beneath it stays as it is. The overflow counter sits in
        // its frame, whose face is not the tab's.
        for (QWidget* control :
             std::initializer_list<QWidget*>{in.ledLevel, in.ledQuality, in.ledDownload, in.ledTunerLocked,
                                             in.ledTunerDownload, in.lblInputBitrateInput, in.lblTuner[7]})
            TableInput->PaintFaceUnder(control);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 out.ledFifoLevelMed, out.ledFifoLevelMax, out.ledChannelLocked, out.ledChannelOverflow,
                 out.lblInputBitrateRemux, out.lblInputBitrateOutput})
            TableOutput->PaintFaceUnder(control);
    }
    instrumentDesignDone_ = true;
}

void frmMain::RefreshInputPanel(int side) {
    const InputKind kind = KindOfInput(side);
    const bool redraw = model::IsRaised(model::RedrawInput[side]);
    if (redraw) model::RedrawInput[side] = model::False;
    if (kind == InputKind::None) return;

    InputPanelControls& panel = InputPanel[side];
    platform::KeyedTree* tree = TreeViewInput[side];
    if (redraw) {
        // The labels show the box's tuning exactly when it reported one, and
        // the tree's root names it from now on as they do.
        inputTuningShown_[side] = model::OwnValues[side].Tuner;
        RedrawInputLabels(panel, tree, side, kind, InputRootText(side));
    }
    RefreshInputMeters(panel, side, kind);

    const InputStatus status = StatusOf(model::InputData[side], kind);
    panel.ledTunerLocked->SetActive(status.locked != 0);

    // Only the input the operator looks at blinks its download lamp and
    // keeps asking for its service list while the list is not complete.
    if (TableInput->Tab() == side) {
        const bool locked = status.locked != 0;
        bool askForList = false;
        if (locked && (status.listState == 1 || status.listState == 2)) {
            panel.ledTunerDownload->SetActive(!panel.ledTunerDownload->Active());
            askForList = tree->FindNode("WAITINGSERVICE") != 0 || tree->FindNode("NOTRANSPONDER") != 0;
        } else {
            // A locked, unfiltered input whose tree holds no more than the root
            // and one node has not been listed yet.
            askForList = locked && cmbServiceCA[side]->currentIndex() == 0 &&
                         cmbServiceType[side]->currentIndex() == 0 && tree->Count() < 3;
            panel.ledTunerDownload->SetActive(false);
        }
        if (askForList) model::AskForServiceLists(side);
    }

    const int percent = status.listPercent;
    const QColor colour = platform::ColorFromBgr(percent <= 5 ? Red : percent <= 95 ? Yellow : Green);
    if (panel.ledDownload->SectionColor1() != colour) panel.ledDownload->SetSectionColor1(colour);
    panel.ledDownload->SetPosition(percent);

    // Bit rates are only trusted from a good exchange; otherwise the last one
    // stays. One the box has not reported since a reset is blank.
    if (model::LinkPhase == 5)
        panel.lblInputBitrateInput->setText(model::OwnValues[side].Status ? app::BitrateText(status.bitrate)
                                                                          : QString());
}
