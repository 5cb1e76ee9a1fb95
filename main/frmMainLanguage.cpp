// RefreshLanguage: fits the tab sets to the device's inputs, outputs and mode
// word, writes every caption and menu text the string table covers in the
// operator's language, and asks for the reads and redraws that bring the
// panels up to date in that language. Also the Language menu.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/LanguageTexts.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FittingText.h"
#include "platform/QtTranslations.h"
#include "platform/TabSet.h"

namespace {

QString Text(int number) { return app::GetLanguageString(model::LanguageCode, number); }

// A caption label: the text followed by " :"; number 0 leaves the caption empty.
QString Caption(int number) { return number == 0 ? QString() : Text(number) + " :"; }

// Text numbers of the caption labels of rows 1 to 8, by the side's kind.
constexpr int SatelliteCaptions[8] = {16, 17, 71, 19, 62, 0, 0, 0};
constexpr int TerrestrialCaptions[8] = {16, 26, 27, 34, 177, 28, 35, 29};
constexpr int AsiCaptions[8] = {0, 0, 0, 0, 0, 0, 0, 209};
constexpr int DvbtCaptions[8] = {16, 26, 27, 28, 29, 34, 35, 36};
constexpr int DvbcCaptions[8] = {16, 34, 183, 17, 26, 0, 0, 0};
constexpr int DvbsCaptions[8] = {16, 27, 183, 17, 26, 0, 0, 0};

void WriteCaptions(QLabel* const (&labels)[8], const int (&numbers)[8]) {
    for (int row = 0; row < 8; ++row) labels[row]->setText(Caption(numbers[row]));
}

void ShowTab(platform::TabSet* tabs, int tab, bool shown) {
    tabs->SetTabEnabled(tab, shown);
    tabs->SetTabVisible(tab, shown);
}

const char* const LanguageCodes[3] = {"eng", "ita", "fra"};

}  // namespace

void frmMain::RefreshLanguage() {
    // An empty InputType(1), before the device has answered, counts as a second input.
    const bool twoInputs = model::HasInputB();
    const bool remux = model::IsRemultiplexer();

    ShowTab(TableInput, 0, true);
    ShowTab(TableOutput, 0, true);
    ShowTab(TableInput, 1, twoInputs);
    TableInput->SetTabsPerRow(twoInputs ? 2 : 1);
    // Only a remultiplexer gives each input an output panel of its own.
    ShowTab(TableOutput, 1, twoInputs && remux);
    TableOutput->SetTabsPerRow(twoInputs && remux ? 2 : 1);

    RefreshInputLayout(0, twoInputs);
    RefreshInputLayout(1, twoInputs);
    RefreshOutputLayout(0, twoInputs && remux);
    RefreshOutputLayout(1, true);
    RefreshMenuTexts();

    for (int side = 0; side < (twoInputs ? 2 : 1); ++side) {
        model::CommandReadTuner[side] = model::True;
        model::CommandReadListTuner[side] = model::True;
        model::CommandReadListChannel[side] = model::True;
        model::RedrawInput[side] = model::True;
        model::RedrawOutput[side] = model::True;
        model::RedrawNit[side] = model::True;
    }
    model::RedrawModeMenu = model::True;
}

// One input panel. A type word of no known kind leaves the tab caption, the
// row captions, the level and quality captions and the Tune In button as
// they were; the captions that do not depend on the kind are always written.
void frmMain::RefreshInputLayout(int side, bool twoInputs) {
    InputPanelControls& panel = InputPanel[side];
    // Side A carries no letter when it is the device's only input.
    const QString letter = side == 1 ? " B" : (twoInputs ? " A" : "");

    const bool satellite = model::IsSatelliteInput(side);
    const bool terrestrial = model::IsTerrestrialInput(side);
    if (satellite) {
        QString caption = Text(72);
        if (side == 0 && !twoInputs) caption.replace("DVB-S/S2", "DVB-S");
        TableInput->SetTabCaption(side, caption + letter);
        WriteCaptions(panel.lblTunerIndex, SatelliteCaptions);
    } else if (terrestrial) {
        TableInput->SetTabCaption(side, Text(176) + letter);
        WriteCaptions(panel.lblTunerIndex, TerrestrialCaptions);
    } else if (model::IsAsiInput(side)) {
        TableInput->SetTabCaption(side, Text(208) + letter);
        WriteCaptions(panel.lblTunerIndex, AsiCaptions);
        panel.lblLevel->setVisible(false);
        panel.lblQuality->setVisible(false);
        cmdTuneIn[side]->setVisible(false);
    }
    if (satellite || terrestrial) {
        panel.lblLevel->setText(Caption(20));
        panel.lblLevel->setVisible(true);
        panel.lblQuality->setText(Caption(21));
        panel.lblQuality->setVisible(true);
        cmdTuneIn[side]->setIcon(
            IconList.Icon(satellite ? platform::IconSatellite : platform::IconTelevision));
        cmdTuneIn[side]->setVisible(true);
    }

    panel.lblInputBitrateInput_index->setText(Caption(22));
    panel.lblLockSat->setText(Text(23));
    cmdAddService[side]->setText(Text(88));
    platform::FitTitle(panel.frmServiceFilter, Text(96));
}

// One output panel; `letter` tells whether side A's tab names its side.
void frmMain::RefreshOutputLayout(int side, bool letter) {
    OutputPanelControls& panel = OutputPanel[side];
    const QString suffix = side == 1 ? " B" : (letter ? " A" : "");

    if (model::IsDvbtOutput(side)) {
        TableOutput->SetTabCaption(side, Text(73) + suffix);
        WriteCaptions(panel.lblModulatorIndex, DvbtCaptions);
    } else if (model::IsDvbcOutput(side)) {
        TableOutput->SetTabCaption(side, Text(182) + suffix);
        WriteCaptions(panel.lblModulatorIndex, DvbcCaptions);
    } else if (model::IsDvbsOutput(side)) {
        TableOutput->SetTabCaption(side, Text(212) + suffix);
        WriteCaptions(panel.lblModulatorIndex, DvbsCaptions);
    }

    panel.lblFIFOLevel->setText(Caption(30));
    panel.lblFIFOMax->setText(Caption(31));
    panel.lblInputBitrateRemux_index->setText(Caption(32));
    panel.lblLockChannel->setText(Text(23));
    panel.lblOverflowChannel->setText(Text(33));
    panel.lblInputBitrateOutput_index->setText(Caption(37));
    cmdRemoveService[side]->setText(Text(98));
    cmdRemoveAllService[side]->setText(Text(99));
    platform::FitTitle(panel.frmOverflow, Text(100));
}

// The string-table texts carry no access-key marks, so these menus lose their
// access keys here; File, Serial items, Refresh, NIT, CI and "?" keep theirs.
void frmMain::RefreshMenuTexts() {
    cmdLoad->setText(Text(154));
    cmdSave->setText(Text(155));
    cmdExit->setText(Text(76));
    menuSerial->setTitle(Text(156));
    menuConfig->setTitle(Text(157));
    cmdLanguageSelect->setText(Text(1));
    cmdAdvanced->setText(Text(164));
    menuMode->setTitle(Text(213));
    cmdMode[0]->setText(Text(214));
    for (int i = 1; i <= 6; ++i) cmdMode[i]->setText(Text(215) + QString(" %1").arg(i));
    cmdCamInfo->setText(Text(229));
    cmdCamMode->setTitle(Text(230));
    cmdCamConfig->setText(Text(236));
    cmdCamModeNormal->setText(Text(231));
    cmdCamModeReset->setText(Text(232));
    menuLanguage->setTitle(Text(158));
    cmdLanguage[0]->setText(Text(159));
    cmdLanguage[1]->setText(Text(160));
    cmdLanguage[2]->setText(Text(161));
    cmdHelp->setText(Text(162));
    cmdAbout->setText(Text(163));
}

void frmMain::CheckLanguageItem(int Index) {
    for (int i = 0; i < 3; ++i) cmdLanguage[i]->setChecked(i == Index);
}

// The check mark that LanguageCode names; any other code leaves the marks alone.
void frmMain::CheckCurrentLanguage() {
    for (int i = 0; i < 3; ++i)
        if (model::LanguageCode == LanguageCodes[i]) CheckLanguageItem(i);
}

void frmMain::cmdLanguage_Click(int Index) {
    if (Index < 0 || Index > 2) return;
    model::LanguageCode = LanguageCodes[Index];
    platform::UseQtTranslations(model::LanguageCode);
    CheckLanguageItem(Index);
    RefreshLanguage();
    // A failure or note held on the status bar is said in the new language.
    Link->RetranslateHeld();
}
