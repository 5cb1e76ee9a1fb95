// The main window laid out for each kind of device, in each language: tabs,
// tab captions, row captions, menu texts, the texts that stay as designed,
// the Language menu and the two tab sets following each other.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/LanguageTexts.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/TabSet.h"

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The order is tied to the window: LanguageMenuRewritesEveryCaptionAtOnce triggers
// cmdLanguage[index] and expects Languages[index] as the new code, so reordering this list alone
// breaks that test.
const char* const Languages[3] = {"eng", "ita", "fra"};

// Expected texts are looked up in the string table at run time, so a reworded entry changes the
// expectation with it. The wording itself is pinned only where a test compares with a literal.
QString T(const char* language, int number) { return app::GetLanguageString(language, number); }
// Number 0 stands for a row without a caption and yields a null QString, which compares equal to
// an empty label text. Without that case an empty row would be expected to read something ending
// in " :". In English, number 16 gives "Frequency :".
QString Caption(const char* language, int number) {
    return number == 0 ? QString() : T(language, number) + " :";
}

// The type words of both inputs and outputs plus the mode word, as the model holds them. "NONE"
// marks a side the device does not have, and five empty words stand for a device that has not
// answered yet.
struct Device {
    const char* input0;
    const char* input1;
    const char* output0;
    const char* output1;
    const char* mode;
};

// Writes only the model's globals. The window is not told, so a change of device shows after
// RefreshLanguage, which is why the tests go through Lay.
void SetDevice(const Device& d) {
    model::InputType[0] = d.input0;
    model::InputType[1] = d.input1;
    model::OutputType[0] = d.output0;
    model::OutputType[1] = d.output1;
    model::DeviceModeWord = d.mode;
}

// How a tab caption is made: a text number, whether "DVB-S/S2" becomes
// "DVB-S" (one satellite input) and the letter behind it.
struct TabCaption {
    int number;
    bool shortSatellite;
    // Carries its own leading space, as in " A", or is empty where the caption has no letter; In
    // appends it unchanged.
    const char* letter;
    // {72, true, ""} turns the English "DVB-S/S2 - Input" into "DVB-S - Input", while {72, false,
    // " A"} gives "DVB-S/S2 - Input A". The replacement works on the looked-up text, so it relies
    // on every language spelling "DVB-S/S2" the same way.
    QString In(const char* language) const {
        QString text = T(language, number);
        if (shortSatellite) text.replace("DVB-S/S2", "DVB-S");
        return text + letter;
    }
};

// One device with everything its layout must show. Initialisation is positional, so a new field
// has to be added to every entry of Cases at the same place.
struct LayoutCase {
    const char* name;
    Device device;
    bool inputTabB;
    // Separate from inputTabB because two inputs can share one output panel: the MULTIPLEXER case
    // has two input tabs but a single output tab.
    bool outputTabB;
    TabCaption inputA;
    // Compared only when inputTabB is true; in the cases with one input it merely fills the
    // position.
    TabCaption inputB;
    TabCaption outputA;
    const char* inputAEnglish;  // the caption as the operator reads it in English
    const char* outputAEnglish;
    std::array<int, 8> tuner;      // caption text numbers of rows 1 to 8 of input A, 0 = empty
    std::array<int, 8> modulator;  // the same for output A
    // Covers the level caption, the quality caption and the tune button of side A together; false
    // only for the ASI input.
    bool levelShown;
};

using Rows = std::array<int, 8>;
// Element i is the caption of row i + 1, so the order is that of the rows on the panel and not of
// the text numbers. Satellite rows 1 and 3 are 16 and 71, "Frequency :" and "Polarization :" in
// English; the zeros demand that rows 6 to 8 are empty.
constexpr Rows Sat = {16, 17, 71, 19, 62, 0, 0, 0};
constexpr Rows Dtt = {16, 26, 27, 34, 177, 28, 35, 29};
// An ASI input captions its eighth row alone, "Type :" in English, so the seven zeros check that
// another kind's captions are cleared.
constexpr Rows Asi = {0, 0, 0, 0, 0, 0, 0, 209};
constexpr Rows Dvbt = {16, 26, 27, 28, 29, 34, 35, 36};
// Reads Frequency, Mapping, Rolloff, Symbol Rate, Band in English. Dvbs below differs only in its
// second row, 27 instead of 34.
constexpr Rows Dvbc = {16, 34, 183, 17, 26, 0, 0, 0};
constexpr Rows Dvbs = {16, 27, 183, 17, 26, 0, 0, 0};

// clang-format off
const LayoutCase Cases[] = {
    {"NotYetAnswered", {"", "", "", "", ""}, true, false,
     {72, false, " A"}, {72, false, " B"}, {73, false, ""}, "DVB-S/S2 - Input A", "DVB-T - Output", Sat, Dvbt, true},
    {"OneSatelliteInputDvbt", {"SAT", "NONE", "DVB-T", "NONE", ""}, false, false,
     {72, true, ""}, {72, false, " B"}, {73, false, ""}, "DVB-S - Input", "DVB-T - Output", Sat, Dvbt, true},
    {"TwoInputsRemultiplexer", {"DVB-SAT", "DVB-SAT", "DVB-T", "DVB-T", "REMULTIPLEXER"}, true, true,
     {72, false, " A"}, {72, false, " B"}, {73, false, " A"}, "DVB-S/S2 - Input A", "DVB-T - Output A", Sat, Dvbt, true},
    {"TwoInputsOtherMode", {"SAT", "DTT", "DVB-T", "DVB-T", "MULTIPLEXER"}, true, false,
     {72, false, " A"}, {176, false, " B"}, {73, false, ""}, "DVB-S/S2 - Input A", "DVB-T - Output", Sat, Dvbt, true},
    {"TerrestrialInputDvbc", {"DVB-DTT", "NONE", "DVB-C", "NONE", ""}, false, false,
     {176, false, ""}, {72, false, " B"}, {182, false, ""}, "DVB-T - Input", "DVB-C - Output", Dtt, Dvbc, true},
    {"AsiInputDvbs", {"ASI", "NONE", "DVB-S", "NONE", ""}, false, false,
     {208, false, ""}, {72, false, " B"}, {212, false, ""}, "DVB-ASI - Input", "DVB-S - Output", Asi, Dvbs, false},
};
// clang-format on

class MainWindowLayoutTest : public ::testing::Test {
protected:
    // The model is global and outlives each test, so it is reset first. Language and device title
    // are set before the window is built because the window already writes its captions while it
    // is constructed; OutputModesReadModulAfterTheFirstRefresh reads them without any further
    // call.
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::DeviceTitle = "Transmodulator";
        window = std::make_unique<frmMain>();
    }
    void TearDown() override { window.reset(); }

    // Lays the existing window out anew in the language model::LanguageCode holds at that moment.
    // Calling it twice in a test is intended: the second layout starts from what the first left
    // behind, which is how the tests find captions or controls that are not updated.
    void Lay(const Device& device) {
        SetDevice(device);
        window->RefreshLanguage();
    }

    // Sends a real mouse click to the middle of the tab, so the tab set's own event handling and
    // the handlers behind it run. The assertion leaves only this helper, not the calling test,
    // which goes on and then usually fails at its next check of the selected tab.
    void ClickTab(platform::TabSet* tabs, int tab) {
        const QRect r = tabs->TabRect(tab);
        ASSERT_FALSE(r.isEmpty()) << "tab " << tab << " is not drawn";
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, r.center());
    }

    std::unique_ptr<frmMain> window;
};

// One window passes through all cases and languages, 6 x 3 = 18 layouts in a row, so each layout
// must also overwrite what the previous one wrote.
TEST_F(MainWindowLayoutTest, EachDeviceGetsItsTabsAndCaptionsInEveryLanguage) {
    for (const LayoutCase& c : Cases) {
        for (const char* language : Languages) {
            SCOPED_TRACE(std::string(c.name) + " " + language);
            model::LanguageCode = language;
            Lay(c.device);
            frmMain& w = *window;

            EXPECT_TRUE(w.TableInput->TabVisible(0));
            EXPECT_TRUE(w.TableInput->TabEnabled(0));
            EXPECT_TRUE(w.TableOutput->TabVisible(0));
            EXPECT_TRUE(w.TableOutput->TabEnabled(0));
            // Side B must be hidden and disabled together, and the tabs per row must match the
            // number of visible tabs: 2 with side B, 1 without.
            EXPECT_EQ(w.TableInput->TabVisible(1), c.inputTabB);
            EXPECT_EQ(w.TableInput->TabEnabled(1), c.inputTabB);
            EXPECT_EQ(w.TableInput->TabsPerRow(), c.inputTabB ? 2 : 1);
            EXPECT_EQ(w.TableOutput->TabVisible(1), c.outputTabB);
            EXPECT_EQ(w.TableOutput->TabEnabled(1), c.outputTabB);
            EXPECT_EQ(w.TableOutput->TabsPerRow(), c.outputTabB ? 2 : 1);

            EXPECT_EQ(w.TableInput->TabCaption(0), c.inputA.In(language));
            if (c.inputTabB) {
                EXPECT_EQ(w.TableInput->TabCaption(1), c.inputB.In(language));
            }
            EXPECT_EQ(w.TableOutput->TabCaption(0), c.outputA.In(language));
            // The comparisons above build their expectation from the same string table, so a wrong
            // entry there could go unnoticed. The English literals pin the final wording.
            if (std::string(language) == "eng") {
                EXPECT_EQ(w.TableInput->TabCaption(0), c.inputAEnglish);
                EXPECT_EQ(w.TableOutput->TabCaption(0), c.outputAEnglish);
            }

            for (int row = 0; row < 8; ++row) {
                EXPECT_EQ(w.InputPanel[0].lblTunerIndex[row]->text(), Caption(language, c.tuner[row]))
                    << "input row " << row + 1;
                EXPECT_EQ(w.OutputPanel[0].lblModulatorIndex[row]->text(),
                          Caption(language, c.modulator[row]))
                    << "output row " << row + 1;
            }
            // This fixture never shows the window, so isVisible would be false for every control.
            // isVisibleTo asks whether the control would appear if the window did, and is false if
            // the control or a parent between them is hidden.
            EXPECT_EQ(w.lblLevel_A->isVisibleTo(&w), c.levelShown);
            EXPECT_EQ(w.lblQuality_A->isVisibleTo(&w), c.levelShown);
            EXPECT_EQ(w.cmdTuneIn[0]->isVisibleTo(&w), c.levelShown);
            if (c.levelShown) {
                EXPECT_EQ(w.lblLevel_A->text(), Caption(language, 20));
                EXPECT_EQ(w.lblQuality_A->text(), Caption(language, 21));
            }

            // Captions that do not depend on the kind of input or output.
            EXPECT_EQ(w.lblInputBitrateInput_A_index->text(), Caption(language, 22));
            EXPECT_EQ(w.lblLockSat_A->text(), T(language, 23));
            EXPECT_EQ(w.cmdAddService[0]->text(), T(language, 88));
            EXPECT_EQ(w.frmServiceFilter_A->title(), T(language, 96));
            EXPECT_EQ(w.lblFIFOLevel_A->text(), Caption(language, 30));
            EXPECT_EQ(w.lblFIFOMax_A->text(), Caption(language, 31));
            EXPECT_EQ(w.lblInputBitrateRemux_A_index->text(), Caption(language, 32));
            EXPECT_EQ(w.lblLockChannel_A->text(), T(language, 23));
            EXPECT_EQ(w.lblOverflowChannel_A->text(), T(language, 33));
            EXPECT_EQ(w.lblInputBitrateOutput_A_index->text(), Caption(language, 37));
            EXPECT_EQ(w.cmdRemoveService[0]->text(), T(language, 98));
            EXPECT_EQ(w.cmdRemoveAllService[0]->text(), T(language, 99));
            EXPECT_EQ(w.frmOverflow_A->title(), T(language, 100));
        }
    }
}

// The short form has to be made from the translated text, not from a fixed English caption. The
// second half changes only the language and keeps the device, so the refresh must apply the
// shortening again.
TEST_F(MainWindowLayoutTest, OneSatelliteInputReadsShortCaptionInItalian) {
    model::LanguageCode = "ita";
    Lay({"SAT", "NONE", "DVB-T", "NONE", ""});
    EXPECT_EQ(window->TableInput->TabCaption(0), "DVB-S - Ingresso");
    model::LanguageCode = "fra";
    window->RefreshLanguage();
    EXPECT_EQ(window->TableInput->TabCaption(0), "DVB-S - Entrée");
}

TEST_F(MainWindowLayoutTest, SideBCaptionsAlwaysCarryTheirLetter) {
    // Four different kinds, so a caption taken from the wrong side or the wrong tab set cannot
    // match by accident.
    Lay({"DTT", "ASI", "DVB-C", "DVB-S", "REMULTIPLEXER"});
    EXPECT_EQ(window->TableInput->TabCaption(0), "DVB-T - Input A");
    EXPECT_EQ(window->TableInput->TabCaption(1), "DVB-ASI - Input B");
    EXPECT_EQ(window->TableOutput->TabCaption(0), "DVB-C - Output A");
    EXPECT_EQ(window->TableOutput->TabCaption(1), "DVB-S - Output B");
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(window->InputPanel[1].lblTunerIndex[row]->text(), Caption("eng", Asi[row]));
        EXPECT_EQ(window->OutputPanel[1].lblModulatorIndex[row]->text(), Caption("eng", Dvbs[row]));
    }
    EXPECT_FALSE(window->lblLevel_B->isVisibleTo(window.get()));
    EXPECT_FALSE(window->cmdTuneIn[1]->isVisibleTo(window.get()));
    EXPECT_TRUE(window->cmdTuneIn[0]->isVisibleTo(window.get()));
    // QIcon has no comparison of its own, so both icons are rendered at 16 pixels and compared as
    // images. A terrestrial input carries the television icon, a satellite input the satellite
    // icon.
    EXPECT_EQ(window->cmdTuneIn[0]->icon().pixmap(16).toImage(),
              window->IconList.Icon(platform::IconTelevision).pixmap(16).toImage());
}

// Goes from the kind with the fewest captions and controls to one with more, on the same window.
// Everything ASI hides must come back.
TEST_F(MainWindowLayoutTest, AsiInputTurningSatelliteShowsItsControlsAgain) {
    Lay({"ASI", "NONE", "DVB-T", "NONE", ""});
    EXPECT_EQ(window->lblTuner8_A_Index->text(), "Type :");
    for (QLabel* l : {window->lblTuner1_A_Index, window->lblTuner2_A_Index, window->lblTuner3_A_Index,
                      window->lblTuner4_A_Index, window->lblTuner5_A_Index, window->lblTuner6_A_Index,
                      window->lblTuner7_A_Index})
        EXPECT_EQ(l->text(), "");
    EXPECT_FALSE(window->lblLevel_A->isVisibleTo(window.get()));
    EXPECT_FALSE(window->lblQuality_A->isVisibleTo(window.get()));
    EXPECT_FALSE(window->cmdTuneIn[0]->isVisibleTo(window.get()));

    Lay({"SAT", "NONE", "DVB-T", "NONE", ""});
    EXPECT_EQ(window->lblTuner1_A_Index->text(), "Frequency :");
    EXPECT_EQ(window->lblTuner3_A_Index->text(), "Polarization :");
    // The satellite layout has 0 in row 8, so "Type :" must be cleared rather than left over from
    // the ASI layout.
    EXPECT_EQ(window->lblTuner8_A_Index->text(), "");
    EXPECT_TRUE(window->lblLevel_A->isVisibleTo(window.get()));
    EXPECT_TRUE(window->lblQuality_A->isVisibleTo(window.get()));
    EXPECT_TRUE(window->cmdTuneIn[0]->isVisibleTo(window.get()));
    EXPECT_EQ(window->cmdTuneIn[0]->icon().pixmap(16).toImage(),
              window->IconList.Icon(platform::IconSatellite).pixmap(16).toImage());
}

TEST_F(MainWindowLayoutTest, OutputTurningDvbcRewritesItsCaptions) {
    Lay({"SAT", "NONE", "DVB-T", "NONE", ""});
    // Row 8 is filled for DVB-T and empty for DVB-C, so this confirms there is a caption for the
    // second layout to remove.
    EXPECT_EQ(window->lblModulator8_A_Index->text(), "In-Depth :");
    Lay({"SAT", "NONE", "DVB-C", "NONE", ""});
    const char* const expected[8] = {
        "Frequency :", "Mapping :", "Rolloff :", "Symbol Rate :", "Band :", "", "", ""};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(window->OutputPanel[0].lblModulatorIndex[row]->text(), expected[row]);
    EXPECT_EQ(window->TableOutput->TabCaption(0), "DVB-C - Output");
}

TEST_F(MainWindowLayoutTest, UnknownTypeWordsKeepWhatWasShown) {
    Lay({"DTT", "NONE", "DVB-C", "NONE", ""});
    // A word that matches no known kind must neither blank the captions nor fall back to a
    // default: tabs and rows stay as the DTT and DVB-C layout wrote them.
    Lay({"QPSK-X", "NONE", "DVB-X", "NONE", ""});
    EXPECT_EQ(window->TableInput->TabCaption(0), "DVB-T - Input");
    // "Band :" in row 2 tells the terrestrial layout from the satellite one, whose second row is
    // text 17, "Symbol Rate :".
    EXPECT_EQ(window->lblTuner2_A_Index->text(), "Band :");
    EXPECT_EQ(window->TableOutput->TabCaption(0), "DVB-C - Output");
    EXPECT_EQ(window->lblModulator2_A_Index->text(), "Mapping :");
    // Type words are compared exactly: lower case is no known kind either.
    Lay({"sat", "NONE", "dvb-t", "NONE", ""});
    // Had case been ignored, these words would have given "DVB-S - Input" and "DVB-T - Output".
    EXPECT_EQ(window->TableInput->TabCaption(0), "DVB-T - Input");
    EXPECT_EQ(window->TableOutput->TabCaption(0), "DVB-C - Output");
    // The captions that do not depend on the kind are still written.
    model::LanguageCode = "ita";
    window->RefreshLanguage();
    EXPECT_EQ(window->lblLockSat_A->text(), T("ita", 23));
    // Still English after the switch to Italian: row captions are written only for a known kind,
    // so an unknown one keeps the old language too, while the lock caption above has changed.
    EXPECT_EQ(window->lblTuner2_A_Index->text(), "Band :");
}

// Menu items the string table covers, with their text numbers.
std::vector<std::pair<std::function<QString(frmMain&)>, QString>> MenuTexts(const char* language) {
    // Each entry pairs a function that reads one text from the window with the text expected
    // there. Actions offer text() and menus title(); the functions hide that difference, so a
    // single loop can compare them all. The expected strings are fixed for the language passed in.
    std::vector<std::pair<std::function<QString(frmMain&)>, QString>> items = {
        {[](frmMain& w) { return w.cmdLoad->text(); }, T(language, 154)},
        {[](frmMain& w) { return w.cmdSave->text(); }, T(language, 155)},
        {[](frmMain& w) { return w.cmdExit->text(); }, T(language, 76)},
        {[](frmMain& w) { return w.menuSerial->title(); }, T(language, 156)},
        {[](frmMain& w) { return w.menuConfig->title(); }, T(language, 157)},
        {[](frmMain& w) { return w.cmdLanguageSelect->text(); }, T(language, 1)},
        {[](frmMain& w) { return w.cmdAdvanced->text(); }, T(language, 164)},
        {[](frmMain& w) { return w.menuMode->title(); }, T(language, 213)},
        {[](frmMain& w) { return w.cmdMode[0]->text(); }, T(language, 214)},
        {[](frmMain& w) { return w.cmdCamInfo->text(); }, T(language, 229)},
        {[](frmMain& w) { return w.cmdCamMode->title(); }, T(language, 230)},
        {[](frmMain& w) { return w.cmdCamConfig->text(); }, T(language, 236)},
        {[](frmMain& w) { return w.cmdCamModeNormal->text(); }, T(language, 231)},
        {[](frmMain& w) { return w.cmdCamModeReset->text(); }, T(language, 232)},
        {[](frmMain& w) { return w.menuLanguage->title(); }, T(language, 158)},
        {[](frmMain& w) { return w.cmdLanguage[0]->text(); }, T(language, 159)},
        {[](frmMain& w) { return w.cmdLanguage[1]->text(); }, T(language, 160)},
        {[](frmMain& w) { return w.cmdLanguage[2]->text(); }, T(language, 161)},
        {[](frmMain& w) { return w.cmdHelp->text(); }, T(language, 162)},
        {[](frmMain& w) { return w.cmdAbout->text(); }, T(language, 163)},
    };
    // Items 1 to 6 share text 215 and add their number, "Modul 1" in English and "Modulo 1" in
    // Italian; item 0 has a text of its own above. i is captured by value because the functions
    // are called after the loop has ended.
    for (int i = 1; i <= 6; ++i)
        items.push_back(
            {[i](frmMain& w) { return w.cmdMode[i]->text(); }, T(language, 215) + QString(" %1").arg(i)});
    return items;
}

// Texts that no language rewrites.
void ExpectDesignTexts(frmMain& w) {
    // Called after each language switch as well as on a fresh window, so a text that a refresh
    // starts to translate fails here. Ampersands are part of the comparison, since Qt returns the
    // mnemonic marks with the text.
    EXPECT_EQ(w.menuFile->title(), "&File");
    EXPECT_EQ(w.cmdCOM[0]->text(), "None");
    EXPECT_EQ(w.cmdRefresh->text(), "&Refresh");
    EXPECT_EQ(w.cmdSplash->text(), "Splash");
    EXPECT_EQ(w.cmdReset->text(), "Reset");
    EXPECT_EQ(w.cmdWorkingMode->text(), "Working Mode");
    EXPECT_EQ(w.cmdNIT->text(), "&NIT");
    EXPECT_EQ(w.menuCI->title(), "&CI");
    EXPECT_EQ(w.menuHelp->title(), "?");
    EXPECT_EQ(w.cmdTuneIn[0]->text(), "Tune In");
    EXPECT_EQ(w.cmdTuneIn[1]->text(), "Tune In");
    EXPECT_EQ(w.cmdTuneOut[0]->text(), "Tune Out");
    EXPECT_EQ(w.cmdTuneOut[1]->text(), "Tune Out");
    EXPECT_EQ(w.lblDownload_A_index->text(), "Download :");
    EXPECT_EQ(w.lblDownload_A->text(), "Download");
    EXPECT_EQ(w.lblDownload_B_index->text(), "Download :");
    EXPECT_EQ(w.lblNetworkIdInput_A_index->text(), "Network Id :");
    EXPECT_EQ(w.lblTransportIdInput_A_index->text(), "Transport Id :");
    EXPECT_EQ(w.lblNetworkIdOutput_B_index->text(), "Network Id :");
    EXPECT_EQ(w.lblTransportIdOutput_B_index->text(), "Transport Id :");
    EXPECT_EQ(w.StatusBar->PanelText("Caption"), "Command:");
}

TEST_F(MainWindowLayoutTest, LanguageMenuRewritesEveryCaptionAtOnce) {
    Lay({"SAT", "DTT", "DVB-T", "DVB-C", "REMULTIPLEXER"});
    // The window starts in English, so the first choice is already a change. Going back to 0 shows
    // that English is restored, and French is reached once from Italian and once from English.
    for (int index : {1, 2, 0, 2}) {
        const char* language = Languages[index];
        SCOPED_TRACE(language);
        // Runs the action's handler as a choice in the menu would. The test does not call
        // RefreshLanguage itself, so the handler must both store the language code and rewrite the
        // window.
        window->cmdLanguage[index]->trigger();
        EXPECT_EQ(model::LanguageCode, language);
        // Exactly one language may be checked, so the mark has to leave the previous item too.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(window->cmdLanguage[i]->isChecked(), i == index) << i;

        for (const auto& [read, expected] : MenuTexts(language)) EXPECT_EQ(read(*window), expected);
        EXPECT_EQ(window->TableInput->TabCaption(0), T(language, 72) + " A");
        EXPECT_EQ(window->TableInput->TabCaption(1), T(language, 176) + " B");
        EXPECT_EQ(window->TableOutput->TabCaption(0), T(language, 73) + " A");
        EXPECT_EQ(window->TableOutput->TabCaption(1), T(language, 182) + " B");
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(window->InputPanel[0].lblTunerIndex[row]->text(), Caption(language, Sat[row]));
            EXPECT_EQ(window->InputPanel[1].lblTunerIndex[row]->text(), Caption(language, Dtt[row]));
            EXPECT_EQ(window->OutputPanel[0].lblModulatorIndex[row]->text(), Caption(language, Dvbt[row]));
            EXPECT_EQ(window->OutputPanel[1].lblModulatorIndex[row]->text(), Caption(language, Dvbc[row]));
        }
        // These texts do not depend on the kind of input or output, so both sides must show the
        // same ones although their devices differ.
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(window->InputPanel[side].lblLevel->text(), Caption(language, 20));
            EXPECT_EQ(window->InputPanel[side].frmServiceFilter->title(), T(language, 96));
            EXPECT_EQ(window->cmdAddService[side]->text(), T(language, 88));
            EXPECT_EQ(window->OutputPanel[side].frmOverflow->title(), T(language, 100));
            EXPECT_EQ(window->cmdRemoveAllService[side]->text(), T(language, 99));
        }
        ExpectDesignTexts(*window);
    }
}

// Picks the language before any device has been laid out, and uses literals so that the Italian
// wording itself is checked and not just the lookup.
TEST_F(MainWindowLayoutTest, ItalianFromTheMenu) {
    window->cmdLanguage[1]->trigger();
    EXPECT_EQ(model::LanguageCode, "ita");
    EXPECT_FALSE(window->cmdLanguage[0]->isChecked());
    EXPECT_TRUE(window->cmdLanguage[1]->isChecked());
    EXPECT_FALSE(window->cmdLanguage[2]->isChecked());
    EXPECT_EQ(window->cmdLoad->text(), "Carica Configurazione");
    EXPECT_EQ(window->cmdAbout->text(), "Info");
    EXPECT_EQ(window->cmdMode[1]->text(), "Modulo 1");
    EXPECT_EQ(window->menuFile->title(), "&File");
    EXPECT_EQ(window->cmdRefresh->text(), "&Refresh");
}

TEST_F(MainWindowLayoutTest, OutputModesReadModulAfterTheFirstRefresh) {
    // No Lay or RefreshLanguage comes first: this is the state the window has right after
    // construction.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(window->cmdMode[i]->text(), QString("Modul %1").arg(i));
    EXPECT_EQ(window->cmdMode[0]->text(), "Normal");
    EXPECT_EQ(window->cmdLoad->text(), "Load Config");
    // Writing the menu texts must leave the key shortcuts in place; they are set apart from the
    // text, which is why the caption above reads just "Load Config".
    EXPECT_EQ(window->cmdLoad->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(window->cmdSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(window->cmdExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    ExpectDesignTexts(*window);
}

TEST_F(MainWindowLayoutTest, TabSetsFollowEachOtherOnlyWhereTheDeviceSaysSo) {
    // Two inputs sharing one output panel: input B leaves the output alone,
    // and the output's only tab, already selected, changes nothing.
    Lay({"SAT", "SAT", "DVB-T", "DVB-T", "MULTIPLEXER"});
    ClickTab(window->TableInput, 1);
    EXPECT_EQ(window->TableInput->Tab(), 1);
    EXPECT_EQ(window->TableOutput->Tab(), 0);
    ClickTab(window->TableOutput, 0);
    EXPECT_EQ(window->TableInput->Tab(), 1);
    ClickTab(window->TableInput, 0);
    EXPECT_EQ(window->TableInput->Tab(), 0);
    EXPECT_EQ(window->TableOutput->Tab(), 0);
}

TEST_F(MainWindowLayoutTest, RemultiplexerTabSetsFollowEachOtherBothWays) {
    Lay({"SAT", "SAT", "DVB-T", "DVB-T", "REMULTIPLEXER"});
    // The set that was clicked must also keep its own tab: following in both directions must not
    // bounce the selection back.
    ClickTab(window->TableInput, 1);
    EXPECT_EQ(window->TableInput->Tab(), 1);
    EXPECT_EQ(window->TableOutput->Tab(), 1);
    ClickTab(window->TableOutput, 0);
    EXPECT_EQ(window->TableOutput->Tab(), 0);
    EXPECT_EQ(window->TableInput->Tab(), 0);
    ClickTab(window->TableOutput, 1);
    EXPECT_EQ(window->TableInput->Tab(), 1);
    EXPECT_EQ(window->TableOutput->Tab(), 1);
}

// Once a single output serves both inputs, an output tab still brings the
// input back to side A.
TEST_F(MainWindowLayoutTest, OutputTabBringsTheInputAlongOnAnyDevice) {
    Lay({"SAT", "SAT", "DVB-T", "DVB-T", "REMULTIPLEXER"});
    // Selecting output B is what brings input B to the front. It is asserted because the final
    // checks would prove nothing if side A were still selected.
    ClickTab(window->TableOutput, 1);
    ASSERT_EQ(window->TableInput->Tab(), 1);
    Lay({"SAT", "SAT", "DVB-T", "DVB-T", "MULTIPLEXER"});
    // Hiding output tab B moved the output to tab A, which brought input A along.
    EXPECT_EQ(window->TableOutput->Tab(), 0);
    // The two directions differ here. In MULTIPLEXER mode a change of input tab leaves the output
    // alone, but a change of output tab moves the input in this mode too.
    EXPECT_EQ(window->TableInput->Tab(), 0);
}

TEST_F(MainWindowLayoutTest, OneInputDeviceHidesSideBEvenWhenItShowedIt) {
    Lay({"SAT", "SAT", "DVB-T", "DVB-T", "REMULTIPLEXER"});
    ClickTab(window->TableInput, 1);
    // Confirms that side B is in front on the output as well before it is taken away.
    ASSERT_EQ(window->TableOutput->Tab(), 1);
    Lay({"SAT", "NONE", "DVB-T", "NONE", ""});
    EXPECT_FALSE(window->TableInput->TabVisible(1));
    EXPECT_FALSE(window->TableOutput->TabVisible(1));
    // A hidden tab must not stay selected, or the operator would be left on a panel the device
    // does not have; both sets return to side A.
    EXPECT_EQ(window->TableInput->Tab(), 0);
    EXPECT_EQ(window->TableOutput->Tab(), 0);
}

}  // namespace
