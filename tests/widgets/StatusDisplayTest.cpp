// The main window's 200 ms status display, driven through its real tick on a
// real window: the caption, the input panels of satellite, terrestrial and
// ASI inputs, the DVB-T, DVB-C and DVB-S output panels, the version-gated
// menus with the identifier labels, and the reset of the device data.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <memory>

#include "app/Utilities.h"
#include "common/TestSupport.h"
#include "link/Parsers.h"
#include "main/frmMain.h"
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
#include "widgets/OffsetTexts.h"
#include "widgets/WidgetTestSupport.h"

using platform::TreeRelationship;

namespace {

// Colour numbers as ColorFromBgr takes them, with red in the lowest byte: 255 is 0x0000FF, 65280
// is 0x00FF00, and 65535 is 0x00FFFF, red and green together.
constexpr std::uint32_t Red = 255, Yellow = 65535, Green = 65280;

// Holds a main window built afresh for every test on top of the global model. A test writes model
// fields, raises a redraw flag where the labels are concerned, runs a tick and reads the widgets
// back. Ticks are called directly, so results do not hang on timing; the last test alone goes
// through the running timer.
class StatusDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The model is global and outlives the fixture. It is put back to its start, and given the
        // language and the decimal separator that the expected texts assume, before the window is
        // built on it.
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::AppTitle = "Configurator";
        model::Author1.clear();
        model::Author2.clear();
        model::AdvancedMode = 0;
        window = std::make_unique<frmMain>();
        // The load leaves every redraw raised; each test raises what it needs.
        LowerRedraws();
        // The panels hold back values that the box did not report. Marking everything as reported
        // lets the tests below write model fields directly and still see them;
        // AnOutputTheBoxNeverReportsShowsNoValues takes the marks away again.
        testsupport::ModelValuesReported();
    }
    void TearDown() override { window.reset(); }

    // Lowers the label, NIT and mode redraws of both sides. With one left up, a test could pass
    // because of the window's load and not because of the flag it raised itself.
    static void LowerRedraws() {
        for (int s = 0; s < 2; ++s) model::RedrawInput[s] = model::RedrawOutput[s] = model::RedrawNit[s] = 0;
        model::RedrawModeMenu = 0;
    }

    // Calls the timer's handler on the spot, which runs one complete refresh of both sides before
    // it returns.
    void Tick() { window->TimerRefresh_Timer(); }

    // One tick with the side's input labels redrawn.
    void RedrawInput(int side) {
        // The tick lowers the flag again once it has served it, so a later plain Tick leaves these
        // labels alone.
        model::RedrawInput[side] = model::True;
        Tick();
    }
    void RedrawOutput(int side) {
        model::RedrawOutput[side] = model::True;
        Tick();
    }

    // The texts from top to bottom, so index 0 is row 1 and index 7 is row 8. Comparing the whole
    // list also catches a value that was written into the wrong row.
    QStringList InputLabels(int side) const {
        QStringList texts;
        for (QLabel* label : window->InputPanel[side].lblTuner) texts << label->text();
        return texts;
    }
    QStringList OutputLabels(int side) const {
        QStringList texts;
        for (QLabel* label : window->OutputPanel[side].lblModulator) texts << label->text();
        return texts;
    }

    // A tree as the list parsers leave it: the root and `services` services.
    void FillInputTree(int side, int services, const QString& infoKey = QString()) {
        // Service keys are an S, the side and a number from 100, so the second service of side B
        // is S1101. The tree then counts one root, one information node if a key was given, and
        // the services; the list request tests depend on that count.
        platform::KeyedTree* tree = window->TreeViewInput[side];
        tree->Clear();
        tree->Add(nullptr, TreeRelationship::Last, "Root", "root", 8);
        // The information node goes in directly after the root and ahead of the services, under
        // the key that the display looks for.
        if (!infoKey.isEmpty()) tree->Add("Root", TreeRelationship::Child, infoKey, "info", 7);
        for (int i = 0; i < services; ++i)
            tree->Add("Root", TreeRelationship::Child, QString("S%1%2").arg(side).arg(100 + i), "service",
                      12);
    }

    std::unique_ptr<frmMain> window;
};

// ---------------------------------------------------------------- caption

TEST_F(StatusDisplayTest, CaptionNamesProgramCreditsVersionsModelAndSerial) {
    // The version part comes from the program itself, so the test need not be edited when the
    // version changes.
    const QString head = "Configurator " + app::GetVersionString();
    // The credits sit between two dashes and leave an empty gap when there are none; " and "
    // appears when both authors are set. The serial number is added only when it is not empty.
    // "FREE" and an empty word give FTA, and "cam" in small letters is still CI.
    struct Case {
        const char *author1, *author2, *hard, *soft, *ci, *serial, *caption;
    } cases[] = {
        {"", "", "2.33", "2.50", "CAM", "", " -  - Hard: 2.33 / Soft: 2.50 / Model: CI"},
        {"", "", "2.33", "2.50", "", "12345", " -  - Hard: 2.33 / Soft: 2.50 / Model: FTA / Serial : 12345"},
        {"X", "Y", "3.10", "3.20", "FREE", "", " - X and Y - Hard: 3.10 / Soft: 3.20 / Model: FTA"},
        {"X", "", "4.00", "4.10", "CAM", "7", " - X - Hard: 4.00 / Soft: 4.10 / Model: CI / Serial : 7"},
        // After a reset of the device data.
        {"X", "", "0.00", "", "", "", " - X - Hard: 0.00 / Soft:  / Model: FTA"},
        // Any Common Interface word but "FREE" and "" is a CI model; versions are shown as stored.
        {"", "", "2.2", "abc", "cam", "", " -  - Hard: 2.2 / Soft: abc / Model: CI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        model::Author1 = c.author1;
        model::Author2 = c.author2;
        model::HardVersion = c.hard;
        model::SoftVersion = c.soft;
        model::CiType = c.ci;
        model::SerialNumber = c.serial;
        // No redraw flag is raised: the caption follows the model on a plain tick.
        Tick();
        EXPECT_EQ(window->windowTitle(), head + c.caption);
    }
}

// ---------------------------------------------------------------- number and choice texts

TEST_F(StatusDisplayTest, NumbersUseTheSystemDecimalSeparatorWithoutGrouping) {
    // Both formats keep three decimals and round. 123456789 bit/s is 123.456789 Mbps and reads
    // 123,457; 999 bit/s is 0.000999 Mbps and reads 0,001. 10714,250 shows that no grouping sign
    // is put between the thousands.
    struct Case {
        const char* separator;
        float frequency;
        std::int32_t bitrate;
        const char *frequencyText, *bitrateText;
    } cases[] = {
        {".", 474.0f, 38015000, "474.000", "38.015 Mbps"},
        {".", 8.5f, 0, "8.500", "0.000 Mbps"},
        {",", 10714.25f, 123456789, "10714,250", "123,457 Mbps"},
        {",", 0.0f, 999, "0,000", "0,001 Mbps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequencyText);
        model::DecimalSeparator = c.separator;
        EXPECT_EQ(app::FrequencyText(c.frequency), c.frequencyText);
        EXPECT_EQ(app::BitrateText(c.bitrate), c.bitrateText);
    }
}

TEST_F(StatusDisplayTest, ChoiceCodesOutsideTheirTablesReadNoneInEachLanguage) {
    using C = app::Choice;
    // An empty text stands for the word "none" of the current language. The codes count from 0,
    // and the rows sit on the edges of the tables: bandwidth 3 is still "5 MHz" while 4 is
    // outside. -1 and 255 check that a code far off, or below zero, is caught as well.
    struct Case {
        C table;
        int code;
        const char* text;
    } cases[] = {
        {C::Bandwidth, 0, "8 MHz"},
        {C::Bandwidth, 3, "5 MHz"},
        {C::Bandwidth, 4, ""},
        {C::CodeRate, 0, "1/2"},
        {C::CodeRate, 4, "7/8"},
        {C::CodeRate, 5, ""},
        {C::TerrestrialConstellation, 2, "64QAM"},
        {C::TerrestrialConstellation, 3, ""},
        {C::TransmissionMode, 1, "8K"},
        {C::TransmissionMode, 2, "4K"},
        {C::TransmissionMode, 3, ""},
        {C::GuardInterval, 0, "1/32"},
        {C::GuardInterval, 3, "1/4"},
        {C::GuardInterval, 255, ""},
        {C::CableConstellation, 4, "256QAM"},
        {C::CableConstellation, 5, ""},
        {C::CableRolloff, 0, "0.12"},
        {C::CableRolloff, 2, "0.18"},
        {C::CableRolloff, 3, ""},
        {C::SatelliteRolloff, 0, "0.20"},
        {C::SatelliteRolloff, 2, "0.35"},
        {C::SatelliteRolloff, -1, ""},
    };
    const struct {
        const char *code, *none;
    } languages[] = {{"eng", "None"}, {"ita", "Nessuno"}, {"fra", "Aucun"}};
    // The same rows run in all three languages: the technical texts must stay as they are, and
    // only the word for "none" changes.
    for (const auto& language : languages) {
        model::LanguageCode = language.code;
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 table %2 code %3").arg(language.code).arg(int(c.table)).arg(c.code));
            // Looks at the first character of the text: an empty string selects the language's own
            // word, any other is compared as it stands.
            EXPECT_EQ(app::ChoiceText(c.table, c.code), *c.text ? QString(c.text) : QString(language.none));
        }
    }
    model::LanguageCode = "fra";
    EXPECT_EQ(app::OnOffText(1), "Activé");
    EXPECT_EQ(app::OnOffText(0), "Désactivé");
}

// ---------------------------------------------------------------- satellite input

TEST_F(StatusDisplayTest, SatelliteInputLabelsByLanguage) {
    // Rows 1 to 5 are frequency, symbol rate, polarization, tone and oscillator; 6 to 8 stay empty
    // for satellite. Oscillator 0, 1 and 2 read 9750, 10600 and 5150 MHz. Polarizations 2 and 7
    // both mean that the LNB gets no power, tone 3 counts as on like 1, and a frequency of -1 is
    // printed as it is.
    struct Case {
        const char* language;
        std::int32_t frequency, symbolRate;
        std::uint8_t polarization, tone, oscillator;
        QStringList labels;
    } cases[] = {
        {"eng",
         11766,
         27500,
         0,
         1,
         0,
         {"11766 MHz", "27500 Ksym/s", "Vertical / +13V", "Enabled", "9750 MHz", "", "", ""}},
        {"eng",
         10714,
         22000,
         1,
         0,
         1,
         {"10714 MHz", "22000 Ksym/s", "Horizontal / +18V", "Disabled", "10600 MHz", "", "", ""}},
        {"eng",
         3900,
         6000,
         2,
         0,
         2,
         {"3900 MHz", "6000 Ksym/s", "No LNB Power", "Disabled", "5150 MHz", "", "", ""}},
        {"ita",
         -1,
         0,
         7,
         3,
         2,
         {"-1 MHz", "0 Ksym/s", "LNB non alimentato", "Abilitato", "5150 MHz", "", "", ""}},
        {"fra",
         12000,
         30000,
         1,
         1,
         0,
         {"12000 MHz", "30000 Ksym/s", "Horizontale / +18V", "Activé", "9750 MHz", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.join('|'));
        // Setting the code is enough for the values: their words are looked up when the labels are
        // redrawn, without a call to RefreshLanguage.
        model::LanguageCode = c.language;
        model::InputRecord& in = model::InputData[0];
        in.SatFrequency = c.frequency;
        in.SatSymbolRate = c.symbolRate;
        in.SatPolarization = c.polarization;
        in.SatTone = c.tone;
        in.SatOscillator = c.oscillator;
        RedrawInput(0);
        EXPECT_EQ(InputLabels(0), c.labels);
        // The flag is lowered by the tick that served it; left up, the labels would be written
        // again on every tick.
        EXPECT_EQ(model::RedrawInput[0], model::False);
    }
}

TEST_F(StatusDisplayTest, UnknownOscillatorKeepsTheBandShownBefore) {
    model::InputData[1].SatOscillator = 1;
    RedrawInput(1);
    ASSERT_EQ(window->lblTuner5_B->text(), "10600 MHz");
    // Code 3 has no band. Row 5 must then be skipped and not blanked, while the same redraw still
    // brings the new frequency into row 1.
    model::InputData[1].SatOscillator = 3;
    model::InputData[1].SatFrequency = 12111;
    RedrawInput(1);
    EXPECT_EQ(window->lblTuner5_B->text(), "10600 MHz");
    EXPECT_EQ(window->lblTuner1_B->text(), "12111 MHz");
}

TEST_F(StatusDisplayTest, LabelsChangeOnlyWhenTheRedrawFlagIsRaised) {
    model::InputData[0].SatFrequency = 11000;
    RedrawInput(0);
    ASSERT_EQ(window->lblTuner1_A->text(), "11000 MHz");
    // The model moves on but no flag is raised, so the label must keep the old frequency.
    model::InputData[0].SatFrequency = 12000;
    Tick();
    EXPECT_EQ(window->lblTuner1_A->text(), "11000 MHz");
    // Only exactly -1 counts as raised.
    model::RedrawInput[0] = 1;
    Tick();
    EXPECT_EQ(window->lblTuner1_A->text(), "11000 MHz");
    // A flag that the display did not serve is not lowered either; the 1 stays where it was put.
    EXPECT_EQ(model::RedrawInput[0], 1);
    RedrawInput(0);
    EXPECT_EQ(window->lblTuner1_A->text(), "12000 MHz");
}

TEST_F(StatusDisplayTest, InputRootTextNamesTheInput) {
    // An empty type and "DVB-SAT" both count as satellite. "/S2" is added when DualInput is
    // exactly model::True; the third row sets it to 1 and gets plain DVB-S. A terrestrial channel
    // name goes in front of the frequency, as in "C21 - 474.000 MHz", and is dropped with its dash
    // when empty. ASI has no brackets at all.
    struct Case {
        const char* type;
        model::Bool16 dual;
        const char* channel;
        float frequency;
        const char* root;
    } cases[] = {
        {"SAT", model::True, "", 0, "DVB-S/S2 - [Hot Bird 13E]"},
        {"", model::False, "", 0, "DVB-S - [Hot Bird 13E]"},
        {"DVB-SAT", 1, "", 0, "DVB-S - [Hot Bird 13E]"},
        {"DTT", model::False, "C21", 474.0f, "DVB-T - [C21 - 474.000 MHz]"},
        {"DVB-DTT", model::False, "", 858.25f, "DVB-T - [858.250 MHz]"},
        {"ASI", model::False, "", 0, "DVB-ASI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        model::InputType[0] = c.type;
        model::DualInput = c.dual;
        model::InputData[0].SatelliteName = "Hot Bird 13E";
        model::InputData[0].DttChannelName = c.channel;
        model::InputData[0].DttFrequency = c.frequency;
        FillInputTree(0, 2);
        RedrawInput(0);
        EXPECT_EQ(window->TreeViewInput[0]->Item("Root")->Text(), c.root);
        // Items count from 1 with the root first, so this is the first service; renaming the root
        // must not touch it.
        EXPECT_EQ(window->TreeViewInput[0]->Item(2)->Text(), "service");
    }
}

TEST_F(StatusDisplayTest, TreeWithoutRootIsLeftAlone) {
    platform::KeyedTree* tree = window->TreeViewInput[0];
    // The information node is the only item here and there is no "Root". The redraw must neither
    // add a root nor rename this node, and it still has to write the labels.
    tree->Add(nullptr, TreeRelationship::Last, "NOTRANSPONDER", "No transponder", 7);
    model::InputData[0].SatFrequency = 11000;
    RedrawInput(0);
    EXPECT_EQ(tree->Count(), 1);
    EXPECT_EQ(tree->Item(1)->Text(), "No transponder");
    EXPECT_EQ(window->lblTuner1_A->text(), "11000 MHz");
}

// ---------------------------------------------------------------- terrestrial input

TEST_F(StatusDisplayTest, TerrestrialInputLabels) {
    // Rows run frequency, bandwidth, code rate, constellation, offset, mode, guard interval, cell
    // identifier. The third case puts each code one past the end of its table, such as band 4 and
    // guard 4, and gets "None" five times. The cell identifier is on whenever it is not 0, so -7
    // reads "Enabled - -7". The offset drops needless decimals: -125 but 12.5.
    struct Case {
        const char* separator;
        const char* channel;
        float frequency;
        std::uint8_t band, fec, mapping, mode, guard;
        float offset;
        std::int32_t cellId;
        QStringList labels;
    } cases[] = {
        {".",
         "C21",
         474.0f,
         0,
         1,
         2,
         1,
         3,
         -125.0f,
         0,
         {"[C21] 474.000 MHz", "8 MHz", "2/3", "64QAM", "-125 KHz", "8K", "1/4", "Disabled"}},
        {".",
         "",
         858.25f,
         3,
         4,
         0,
         2,
         0,
         12.5f,
         1234,
         {"858.250 MHz", "5 MHz", "7/8", "QPSK", "12.5 KHz", "4K", "1/32", "Enabled - 1234"}},
        {",",
         "E69",
         858.0f,
         4,
         5,
         3,
         3,
         4,
         12.5f,
         -7,
         {"[E69] 858,000 MHz", "None", "None", "None", "12,5 KHz", "None", "None", "Enabled - -7"}},
        {".",
         "",
         0.0f,
         1,
         0,
         1,
         0,
         1,
         0.0f,
         0,
         {"0.000 MHz", "7 MHz", "1/2", "16QAM", "0 KHz", "2K", "1/16", "Disabled"}},
    };
    // Side B is used here, while the satellite labels above were checked on side A, so both panels
    // get exercised.
    model::InputType[1] = "DVB-DTT";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.join('|'));
        model::DecimalSeparator = c.separator;
        model::InputRecord& in = model::InputData[1];
        in.DttChannelName = c.channel;
        in.DttFrequency = c.frequency;
        in.DttBand = c.band;
        in.DttFec = c.fec;
        in.DttMapping = c.mapping;
        in.DttMode = c.mode;
        in.DttGuard = c.guard;
        in.DttOffset = c.offset;
        in.DttCellId = c.cellId;
        RedrawInput(1);
        EXPECT_EQ(InputLabels(1), c.labels);
    }
}

TEST_F(StatusDisplayTest, TerrestrialOffsetIsAPlainDecimalNumber) {
    model::InputType[0] = "DTT";
    // The cases come from a table shared with other widget tests; the offset is row 5, index 4.
    for (const widgettest::OffsetCase& c : widgettest::kOffsetCases) {
        SCOPED_TRACE(c.text);
        model::DecimalSeparator = c.separator;
        model::InputData[0].DttOffset = c.kHz;
        RedrawInput(0);
        EXPECT_EQ(window->InputPanel[0].lblTuner[4]->text(), c.text);
    }
}

// ---------------------------------------------------------------- ASI input

TEST_F(StatusDisplayTest, AsiInputEmptiesRowsOneToSevenAndShowsThePacketSize) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        model::InputType[side] = "ASI";
        model::InputData[side].AsiPacketSize = 188;
        RedrawInput(side);
        // The satellite and terrestrial rows have no meaning for ASI and must be emptied, so that
        // nothing from an earlier kind of input is left standing beside the packet size.
        EXPECT_EQ(InputLabels(side), QStringList({"", "", "", "", "", "", "", "188 bytes"}));
        // ASI has no level or quality to measure, so both bars are taken away and not merely set
        // to zero.
        EXPECT_TRUE(window->InputPanel[side].ledLevel->isHidden());
        EXPECT_TRUE(window->InputPanel[side].ledQuality->isHidden());
        // Row 8 follows the packet size on every tick, not only on a redraw.
        model::InputData[side].AsiPacketSize = 0;
        Tick();
        // A packet size of 0 means that none is known yet, and reads "N.D." in place of "0 bytes".
        EXPECT_EQ(window->InputPanel[side].lblTuner[7]->text(), "N.D.");
        model::InputData[side].AsiPacketSize = 204;
        Tick();
        EXPECT_EQ(window->InputPanel[side].lblTuner[7]->text(), "204 bytes");
    }
    // A satellite input brings the bars back.
    model::InputType[0] = "SAT";
    // No redraw is raised for this: the bars follow the kind of input on a plain tick.
    Tick();
    EXPECT_FALSE(window->ledLevel_A->isHidden());
    EXPECT_FALSE(window->ledQuality_A->isHidden());
}

// ---------------------------------------------------------------- inputs of no kind

TEST_F(StatusDisplayTest, InputOfNoKindIsNeverWrittenButItsRedrawIsTaken) {
    // The side is filled like a working satellite input: locked, listed to 100 percent, with a bit
    // rate, link phase 5, its tab in front and a short tree. If the display took "NONE" for
    // satellite, the lamp, the rate, the bar or the list request would give it away below.
    model::InputType[1] = "NONE";
    model::InputData[1].SatFrequency = 11000;
    model::InputData[1].SatLocked = 1;
    model::InputData[1].SatListPercent = 100;
    model::InputData[1].SatBitrate = 1000000;
    model::LinkPhase = 5;
    window->TableInput->SetTab(1);
    FillInputTree(1, 1);
    Tick();
    // Taken after a first tick, so the comparison below asks whether the display moves the scale
    // and does not depend on what the scale is.
    const double levelMax = window->ledLevel_B->PositionMax();
    RedrawInput(1);
    // The flag is lowered although nothing is drawn; otherwise the redraw would stay pending for
    // as long as the side has no input.
    EXPECT_EQ(model::RedrawInput[1], model::False);
    // "-" is the text the labels carry before the display has written to them, so finding it
    // proves that they were not touched at all.
    EXPECT_EQ(InputLabels(1), QStringList({"-", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(window->lblInputBitrateInput_B->text(), "-");
    EXPECT_FALSE(window->ledTunerLocked_B->Active());
    EXPECT_DOUBLE_EQ(window->ledDownload_B->Position(), 0);
    EXPECT_DOUBLE_EQ(window->ledLevel_B->PositionMax(), levelMax);
    EXPECT_EQ(window->TreeViewInput[1]->Item("Root")->Text(), "root");
    EXPECT_EQ(model::CommandReadListTuner[1], model::False);
    EXPECT_EQ(model::CommandReadListChannel[1], model::False);
}

// ---------------------------------------------------------------- meters

TEST_F(StatusDisplayTest, LevelAndQualityScalesFollowTheInputAndTheHardware) {
    // Hardware below 3.00 has a level scale of 25 to 230 and a quality scale of 1000 to 9300. From
    // 3.00 both run from 0 to 65535 with section ends at a fifth and three tenths, 13107 and 19660
    // (19660.5 without its fraction). Terrestrial inputs use 0 to 100 whatever the hardware. The
    // last two columns show the limits at work: level 300 is held at 230, and level 0 at 25.
    struct Case {
        const char *type, *hard;
        std::int32_t level, quality;
        double levelMin, levelMax, levelEnd1, levelEnd2;
        double qualityMin, qualityMax, qualityEnd1, qualityEnd2;
        double levelShown, qualityShown;
    } cases[] = {
        {"SAT", "2.50", 120, 5000, 25, 230, 45, 70, 1000, 9300, 1800, 2800, 120, 5000},
        {"SAT", "2.50", 0, 0, 25, 230, 45, 70, 1000, 9300, 1800, 2800, 25, 1000},
        {"SAT", "3.00", 0, 0, 0, 65535, 13107, 19660, 0, 65535, 13107, 19660, 0, 0},
        {"", "3.10", 40000, 20000, 0, 65535, 13107, 19660, 0, 65535, 13107, 19660, 40000, 20000},
        {"SAT", "2.99", 300, 9999, 25, 230, 45, 70, 1000, 9300, 1800, 2800, 230, 9300},
        // No device yet, or a version that is no number: the design scale.
        {"SAT", "", 100, 2000, 25, 230, 45, 70, 1000, 9300, 1800, 2800, 100, 2000},
        {"SAT", "v3", 100, 2000, 25, 230, 45, 70, 1000, 9300, 1800, 2800, 100, 2000},
        {"DTT", "3.10", 30, 80, 0, 100, 22, 34, 0, 100, 22, 34, 30, 80},
        {"DVB-DTT", "2.00", 0, 0, 0, 100, 22, 34, 0, 100, 22, 34, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3/%4").arg(c.type, c.hard).arg(c.level).arg(c.quality));
        model::InputType[0] = c.type;
        model::HardVersion = c.hard;
        model::InputData[0].SatLevel = c.level;
        // Both kinds get the same numbers and the input type decides which are read. 40000 does
        // not fit this 16-bit field, but it stands in a satellite row, where the terrestrial level
        // is not looked at.
        model::InputData[0].DttLevel = static_cast<std::int16_t>(c.level);
        model::InputData[0].SatQuality = c.quality;
        model::InputData[0].DttQuality = static_cast<std::int16_t>(c.quality);
        // A plain tick is enough: scales and positions are set without a redraw flag.
        Tick();
        const platform::LedBar* level = window->ledLevel_A;
        const platform::LedBar* quality = window->ledQuality_A;
        EXPECT_FALSE(level->isHidden());
        EXPECT_FALSE(quality->isHidden());
        EXPECT_DOUBLE_EQ(level->PositionMin(), c.levelMin);
        EXPECT_DOUBLE_EQ(level->PositionMax(), c.levelMax);
        EXPECT_DOUBLE_EQ(level->SectionEnd1(), c.levelEnd1);
        EXPECT_DOUBLE_EQ(level->SectionEnd2(), c.levelEnd2);
        EXPECT_DOUBLE_EQ(quality->PositionMin(), c.qualityMin);
        EXPECT_DOUBLE_EQ(quality->PositionMax(), c.qualityMax);
        EXPECT_DOUBLE_EQ(quality->SectionEnd1(), c.qualityEnd1);
        EXPECT_DOUBLE_EQ(quality->SectionEnd2(), c.qualityEnd2);
        EXPECT_DOUBLE_EQ(level->Position(), c.levelShown);
        EXPECT_DOUBLE_EQ(quality->Position(), c.qualityShown);
    }
}

TEST_F(StatusDisplayTest, InstrumentsCarryTheirDesignColours) {
    Tick();
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const InputPanelControls& in = window->InputPanel[side];
        const OutputPanelControls& out = window->OutputPanel[side];
        EXPECT_EQ(in.ledTunerLocked->ActiveColor(), platform::ColorFromBgr(Green));
        // 17408 is 0x004400, a dark green, so a lamp that is off still shows its place. The yellow
        // download lamp goes dark in the same green.
        EXPECT_EQ(in.ledTunerLocked->InactiveColor(), platform::ColorFromBgr(17408));
        EXPECT_EQ(in.ledTunerDownload->ActiveColor(), platform::ColorFromBgr(Yellow));
        EXPECT_EQ(in.ledTunerDownload->InactiveColor(), platform::ColorFromBgr(17408));
        EXPECT_EQ(out.ledChannelLocked->ActiveColor(), platform::ColorFromBgr(Green));
        EXPECT_EQ(out.ledChannelOverflow->ActiveColor(), platform::ColorFromBgr(Red));
        // 128 is 0x000080, a dark red, the unlit shade that goes with the red overflow lamp.
        EXPECT_EQ(out.ledChannelOverflow->InactiveColor(), platform::ColorFromBgr(128));
        // With a single section the whole bar takes SectionColor1, and that is the colour
        // DownloadBarColourFollowsTheProgress sees changing.
        EXPECT_EQ(in.ledDownload->SectionCount(), 1);
        EXPECT_DOUBLE_EQ(in.ledDownload->PositionMax(), 100);
        // A low level is the bad end here, so red comes first and green last.
        EXPECT_EQ(in.ledLevel->SectionColor1(), platform::ColorFromBgr(Red));
        EXPECT_EQ(in.ledLevel->SectionColor3(), platform::ColorFromBgr(Green));
        // The buffer bars run the other way round: green up to 90, yellow up to 95 and red above,
        // since a buffer that fills up is the bad case.
        for (const platform::LedBar* fifo : {out.ledFifoLevelMed, out.ledFifoLevelMax}) {
            EXPECT_DOUBLE_EQ(fifo->PositionMin(), 0);
            EXPECT_DOUBLE_EQ(fifo->PositionMax(), 100);
            EXPECT_DOUBLE_EQ(fifo->SectionEnd1(), 90);
            EXPECT_DOUBLE_EQ(fifo->SectionEnd2(), 95);
            EXPECT_EQ(fifo->SectionColor1(), platform::ColorFromBgr(Green));
            EXPECT_EQ(fifo->SectionColor2(), platform::ColorFromBgr(Yellow));
            EXPECT_EQ(fifo->SectionColor3(), platform::ColorFromBgr(Red));
        }
        // Five digits hold counts up to 99999; the 12345 used elsewhere fills every place.
        EXPECT_EQ(out.counterChannelOverflow->DigitCount(), 5);
        EXPECT_EQ(out.counterChannelOverflow->SegmentColor(), platform::ColorFromBgr(Red));
        EXPECT_FALSE(out.counterChannelOverflow->ShowOffSegments());
    }
}

TEST_F(StatusDisplayTest, LockLampFollowsTheLockOfTheInputsKind) {
    // Each kind has a lock field of its own, and the rows set the fields of the other kinds the
    // opposite way, so reading the wrong one fails. 255 shows that any value but 0 counts as
    // locked.
    struct Case {
        const char* type;
        std::uint8_t sat, dtt, asi;
        bool lit;
    } cases[] = {
        {"SAT", 1, 0, 0, true},  {"SAT", 0, 1, 1, false}, {"DTT", 0, 255, 0, true},
        {"DTT", 1, 0, 1, false}, {"ASI", 0, 0, 1, true},  {"ASI", 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2%3%4").arg(c.type).arg(c.sat).arg(c.dtt).arg(c.asi));
        model::InputType[1] = c.type;
        model::InputData[1].SatLocked = c.sat;
        model::InputData[1].DttLocked = c.dtt;
        model::InputData[1].AsiLocked = c.asi;
        Tick();
        EXPECT_EQ(window->ledTunerLocked_B->Active(), c.lit);
    }
}

TEST_F(StatusDisplayTest, DownloadBarColourFollowsTheProgress) {
    // The rows stand on both sides of each limit: red up to 5, yellow from 6 to 95, green from 96.
    struct Case {
        std::int16_t percent;
        std::uint32_t colour;
    } cases[] = {{0, Red}, {5, Red}, {6, Yellow}, {50, Yellow}, {95, Yellow}, {96, Green}, {100, Green}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        // Whatever the tab and the kind.
        model::InputType[1] = "DTT";
        model::InputData[1].DttListPercent = c.percent;
        model::InputType[0] = "ASI";
        model::InputData[0].AsiListPercent = c.percent;
        Tick();
        // One tick serves both sides, one ASI and the other terrestrial, so each bar has to take
        // the percentage from the field of its own kind.
        for (const platform::LedBar* bar : {window->ledDownload_A, window->ledDownload_B}) {
            EXPECT_EQ(bar->SectionColor1(), platform::ColorFromBgr(c.colour));
            EXPECT_DOUBLE_EQ(bar->Position(), c.percent);
        }
    }
}

// ---------------------------------------------------------------- download lamp and list requests

TEST_F(StatusDisplayTest, DownloadLampBlinksOnTheShownTabAndFreezesOnTheOther) {
    // Locked and in list state 2, the input counts as downloading, which is what makes the lamp
    // blink. Five services are more than the display takes for an unfinished list.
    model::InputData[0].SatLocked = 1;
    model::InputData[0].SatListState = 2;
    FillInputTree(0, 5);
    window->TableInput->SetTab(0);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        Tick();
        seen.push_back(window->ledTunerDownload_A->Active());
    }
    // The lamp starts dark and changes over on each tick, so one full blink takes two ticks.
    EXPECT_EQ(seen, std::vector<bool>({true, false, true, false}));
    // One more tick leaves the lamp lit. Frozen in the lit state, it can be told from a lamp that
    // was simply switched off when the tab changed.
    Tick();
    ASSERT_TRUE(window->ledTunerDownload_A->Active());
    window->TableInput->SetTab(1);
    for (int i = 0; i < 3; ++i) {
        Tick();
        EXPECT_TRUE(window->ledTunerDownload_A->Active());
    }
    // A full tree without information nodes asks for nothing while downloading.
    EXPECT_EQ(model::CommandReadListTuner[0], model::False);
    EXPECT_EQ(model::CommandReadListChannel[0], model::False);
}

TEST_F(StatusDisplayTest, ListIsAskedForWhileTheShownInputIsNotListedYet) {
    // States 1 and 2 are downloads: the list is then asked for only when the tree holds one of the
    // two information nodes. In states 0 and 3 it is asked for when the tree counts no more than
    // the root and one service and both filters stand on their first entry. An unlocked input, or
    // one whose tab is not in front, asks for nothing.
    struct Case {
        const char* name;
        int tab;
        std::uint8_t locked;
        std::int16_t listState;
        int services;
        const char* infoNode;
        int caFilter, typeFilter;
        bool asked, lampAfter;
    } cases[] = {
        {"downloading, waiting node", 0, 1, 1, 0, "WAITINGSERVICE", 0, 0, true, true},
        {"downloading, no transponder (any case)", 0, 1, 2, 3, "notransponder", 2, 1, true, true},
        {"downloading, listed", 0, 1, 2, 4, "", 0, 0, false, true},
        {"root and one service, unfiltered", 0, 1, 0, 1, "", 0, 0, true, false},
        {"root only", 0, 1, 3, 0, "", 0, 0, true, false},
        {"root and two services", 0, 1, 0, 2, "", 0, 0, false, false},
        {"filtered by access", 0, 1, 0, 1, "", 1, 0, false, false},
        {"filtered by type", 0, 1, 0, 1, "", 0, 3, false, false},
        {"unlocked", 0, 0, 2, 0, "WAITINGSERVICE", 0, 0, false, false},
        {"other tab shown", 1, 1, 0, 0, "", 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The requests are global and would carry over from the row before, so they are emptied to
        // make sure that what is seen comes from this tick.
        model::ClearAllRequests();
        model::InputData[0].SatLocked = c.locked;
        model::InputData[0].SatListState = c.listState;
        FillInputTree(0, c.services, c.infoNode);
        // With a filter set, a short tree says nothing about whether the list has been read, so it
        // must not set off a request.
        window->cmbServiceCA[0]->setCurrentIndex(c.caFilter);
        window->cmbServiceType[0]->setCurrentIndex(c.typeFilter);
        window->TableInput->SetTab(c.tab);
        // On the shown tab the lamp starts dark, so a downloading input lights it in this one tick
        // and another input leaves it dark. On the other tab it starts lit, to show that it is
        // left alone.
        window->ledTunerDownload_A->SetActive(c.tab == 1);  // lit when frozen
        Tick();
        const model::Bool16 want = c.asked ? model::True : model::False;
        EXPECT_EQ(model::CommandReadListTuner[0], want);
        EXPECT_EQ(model::CommandReadListChannel[0], want);
        EXPECT_EQ(window->ledTunerDownload_A->Active(), c.lampAfter);
        // Nothing else is asked of the device.
        EXPECT_EQ(model::CommandReadListTuner[1], model::False);
        EXPECT_EQ(model::CommandReadTuner[0], model::False);
        // Asked again on every tick while it lasts.
        if (c.asked) {
            // The request is taken away, as if it had been carried out, and the next tick has to
            // raise it again because the tree has not changed.
            model::ClearAllRequests();
            Tick();
            EXPECT_EQ(model::CommandReadListTuner[0], model::True);
        }
    }
}

// ---------------------------------------------------------------- bit rates

TEST_F(StatusDisplayTest, BitRatesAreWrittenOnlyAfterAGoodExchange) {
    model::InputType[1] = "DTT";
    model::OutputType[1] = "DVB-C";
    // The rates come from the fields that fit the kinds: satellite and DVB-T on side A,
    // terrestrial and DVB-C on side B. The two remultiplexer rates are kept with the service
    // selection and do not depend on the kind.
    model::InputData[0].SatBitrate = 38015000;
    model::InputData[1].DttBitrate = 24128000;
    model::ServiceSelection[0].RemuxBitrate = 12000000;
    model::OutputData[0].DvbtBitrate = 19905882;
    // A single bit per second is 0.000001 Mbps and rounds away to "0.000 Mbps".
    model::ServiceSelection[1].RemuxBitrate = 1;
    model::OutputData[1].DvbcBitrate = 38440000;
    model::LinkPhase = 5;
    Tick();
    EXPECT_EQ(window->lblInputBitrateInput_A->text(), "38.015 Mbps");
    EXPECT_EQ(window->lblInputBitrateInput_B->text(), "24.128 Mbps");
    EXPECT_EQ(window->lblInputBitrateRemux_A->text(), "12.000 Mbps");
    EXPECT_EQ(window->lblInputBitrateOutput_A->text(), "19.906 Mbps");
    EXPECT_EQ(window->lblInputBitrateRemux_B->text(), "0.000 Mbps");
    EXPECT_EQ(window->lblInputBitrateOutput_B->text(), "38.440 Mbps");

    // The rates in the model go to 0 while the labels must keep the last good figures. The buffer
    // average and the overflow count take new values for each phase (10, 30 and 40 for the
    // average), so every pass can see for itself that the instruments go on moving.
    for (std::int32_t phase : {1, 3, 4}) {
        SCOPED_TRACE(phase);
        model::LinkPhase = phase;
        model::InputData[0].SatBitrate = 0;
        model::ServiceSelection[0].RemuxBitrate = 0;
        model::OutputData[0].DvbtBitrate = 0;
        model::OutputData[0].DvbtFifoAverage = static_cast<std::int16_t>(10 * phase);
        model::ServiceSelection[0].OverflowCount = phase;
        Tick();
        EXPECT_EQ(window->lblInputBitrateInput_A->text(), "38.015 Mbps");
        EXPECT_EQ(window->lblInputBitrateRemux_A->text(), "12.000 Mbps");
        EXPECT_EQ(window->lblInputBitrateOutput_A->text(), "19.906 Mbps");
        // The meters and the counter still move.
        EXPECT_DOUBLE_EQ(window->ledFifoLevelMed_A->Position(), 10 * phase);
        EXPECT_EQ(window->counterChannelOverflow_A->Value(), phase);
    }
}

// ---------------------------------------------------------------- output panels

TEST_F(StatusDisplayTest, DvbtOutputLabels) {
    // The rows are frequency, bandwidth, code rate, mode, cell identifier, constellation, guard
    // interval and in-depth interleaving. Unlike on the input, a status field and not the value
    // switches the cell identifier: status 0 with 1234 reads "Disabled", status 3 with 0 reads
    // "Enabled - 0". The codes of 9 lie outside all the tables and give "None".
    struct Case {
        const char* channel;
        float frequency;
        std::uint8_t band, fec, mode, mapping, guard, inDepth, cellIdStatus;
        std::int32_t cellId;
        QStringList labels;
    } cases[] = {
        {"C21",
         474.0f,
         0,
         2,
         1,
         2,
         3,
         1,
         1,
         1234,
         {"[C21] 474.000 MHz", "8 MHz", "3/4", "8K", "Enabled - 1234", "64QAM", "1/4", "Enabled"}},
        {"",
         666.166f,
         2,
         0,
         0,
         1,
         0,
         0,
         0,
         1234,
         {"666.166 MHz", "6 MHz", "1/2", "2K", "Disabled", "16QAM", "1/32", "Disabled"}},
        {"",
         0.0f,
         9,
         9,
         9,
         9,
         9,
         2,
         3,
         0,
         {"0.000 MHz", "None", "None", "None", "Enabled - 0", "None", "None", "Enabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.join('|'));
        // The type is left as ResetToStart gave it, and the panel is drawn as DVB-T.
        model::OutputRecord& out = model::OutputData[0];
        out.DvbtChannelName = c.channel;
        out.DvbtFrequency = c.frequency;
        out.DvbtBand = c.band;
        out.DvbtFec = c.fec;
        out.DvbtMode = c.mode;
        out.DvbtMapping = c.mapping;
        out.DvbtGuard = c.guard;
        out.DvbtInDepth = c.inDepth;
        out.DvbtCellIdStatus = c.cellIdStatus;
        out.DvbtCellIdValue = c.cellId;
        RedrawOutput(0);
        EXPECT_EQ(OutputLabels(0), c.labels);
        EXPECT_EQ(model::RedrawOutput[0], model::False);
    }
}

TEST_F(StatusDisplayTest, CableAndSatelliteOutputsShowTheOccupiedBand) {
    // The occupied band in MHz is symbol rate × (1 + roll-off) / 1000: 6900 × 1.15 gives 7.935,
    // shown as 7.94, and 30000 × 1.25 gives 37.50. 3700 × 1.35 would be exactly 4.995, so the
    // slightly smaller single-precision roll-off tips it to 4.99. The field called second is the
    // constellation for DVB-C and the code rate for DVB-S.
    struct Case {
        const char *type, *separator;
        const char* channel;
        float frequency;
        std::uint8_t second, rolloff;
        std::int16_t symbolRate;
        QStringList labels;
    } cases[] = {
        {"DVB-C",
         ".",
         "S21",
         306.0f,
         2,
         1,
         6900,
         {"[S21] 306.000 MHz", "64QAM", "0.15", "6900 Ksym/s", "7.94 MHz"}},
        {"DVB-C", ",", "", 114.0f, 4, 1, 6900, {"114,000 MHz", "256QAM", "0,15", "6900 Ksym/s", "7,94 MHz"}},
        {"DVB-C", ".", "", 858.0f, 5, 0, 6875, {"858.000 MHz", "None", "0.12", "6875 Ksym/s", "7.70 MHz"}},
        {"DVB-C", ".", "", 100.0f, 0, 2, 0, {"100.000 MHz", "16QAM", "0.18", "0 Ksym/s", "0.00 MHz"}},
        // The roll-off counts as the single-precision 0.35, just below 0.35.
        {"DVB-S", ".", "", 1250.0f, 1, 2, 3700, {"1250.000 MHz", "2/3", "0.35", "3700 Ksym/s", "4.99 MHz"}},
        {"DVB-S",
         ".",
         "",
         1100.5f,
         4,
         0,
         27500,
         {"1100.500 MHz", "7/8", "0.20", "27500 Ksym/s", "33.00 MHz"}},
        {"DVB-S", ",", "", 950.0f, 7, 1, 30000, {"950,000 MHz", "None", "0,25", "30000 Ksym/s", "37,50 MHz"}},
        // A roll-off code outside its table has no band to show.
        {"DVB-C", ".", "", 306.0f, 0, 3, 6900, {"306.000 MHz", "16QAM", "None", "6900 Ksym/s", "None"}},
        {"DVB-S", ".", "", 1250.0f, 0, 255, 3700, {"1250.000 MHz", "1/2", "None", "3700 Ksym/s", "None"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.join('|'));
        model::DecimalSeparator = c.separator;
        model::OutputType[1] = c.type;
        model::OutputRecord& out = model::OutputData[1];
        // Both kinds are given the same numbers, and the output type alone decides which set of
        // fields and which tables are used.
        out.DvbcChannelName = out.DvbsChannelName = c.channel;
        out.DvbcFrequency = out.DvbsFrequency = c.frequency;
        out.DvbcMapping = out.DvbsFec = c.second;
        out.DvbcRolloff = out.DvbsRolloff = c.rolloff;
        out.DvbcSymbolRate = out.DvbsSymbolRate = c.symbolRate;
        // A text that the display itself does not write, so a row that was skipped can be told
        // from one that was emptied.
        for (QLabel* label : window->OutputPanel[1].lblModulator) label->setText("old");
        RedrawOutput(1);
        // Rows 6 to 8 are not the panel's: they keep what they show.
        EXPECT_EQ(OutputLabels(1), c.labels + QStringList({"old", "old", "old"}));
    }
}

// The channel reply of a two-input box describes output A; output B takes it
// too for DVB-T and DVB-C (8 MHz up), never for DVB-S, so that panel holds
// nothing the box said and shows no value, and its tree names no channel.
TEST_F(StatusDisplayTest, AnOutputTheBoxNeverReportsShowsNoValues) {
    // An empty shownB means that output B must show nothing. The replies carry 640000, which is
    // 640 MHz for output A, and so 648 MHz where output B takes it too.
    const struct Case {
        const char* type;
        const char* reply;
        const char* shownB;
    } cases[] = {{"DVB-S", "OK 640000, 1, 1, 6900\r\n", ""},
                 {"DVB-T", "OK 640000, 1, 1, 0, 0, 0, 0\r\n", "648.000 MHz"},
                 {"DVB-C", "OK 640000, 2, 1, 6900\r\n", "648.000 MHz"}};
    model::HardVersion = "3.10";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        model::DualInput = model::True;
        model::InputType[0] = model::InputType[1] = "DVB-SAT";
        model::OutputType[0] = model::OutputType[1] = c.type;
        model::OutputRecord& b = model::OutputData[1];
        // 650 MHz is neither 640 nor 648, so a value left over from here cannot be mistaken for
        // one that the reply brought.
        b.DvbtFrequency = b.DvbcFrequency = b.DvbsFrequency = 650.0f;
        b.DvbcSymbolRate = b.DvbsSymbolRate = 6900;
        // What the box reported is what its channel reply gave.
        model::ForgetMarksOfTheBox();
        QString reply = c.reply;
        // Has to succeed before the labels are judged; a refused reply would leave all outputs
        // unreported and make the empty panel prove nothing.
        ASSERT_EQ(devlink::ParseChannel(reply), devlink::ParseOk);
        for (QLabel* label : window->OutputPanel[1].lblModulator) label->setText("old");
        RedrawOutput(1);
        const QStringList labels = OutputLabels(1);
        EXPECT_EQ(labels.first(), c.shownB) << labels.join('|').toStdString();
        if (!*c.shownB) {
            // All eight rows have to be emptied, rows 6 to 8 included, which a reported DVB-S
            // panel leaves alone. Since they read "old" a moment ago, being empty shows that the
            // display wrote them.
            EXPECT_EQ(labels, QStringList(8, QString())) << labels.join('|').toStdString();
            EXPECT_EQ(window->OutputRootText(1), "DVB-S/S2");
        } else {
            // The root text closes with the frequency and a bracket, as in "648.000 MHz]",
            // whichever type stands in front of it.
            EXPECT_TRUE(window->OutputRootText(1).endsWith(QString(c.shownB) + "]"))
                << window->OutputRootText(1).toStdString();
        }
    }
    // Output A is what the reply describes, once its panel shows it.
    RedrawOutput(0);
    // The loop ended on DVB-C, so output A still has that type and the 640 MHz of the last reply.
    EXPECT_EQ(window->OutputRootText(0), "DVB-C - [640.000 MHz]");
}

TEST_F(StatusDisplayTest, UnknownRolloffDoesNotStopTheTick) {
    model::OutputType[0] = "DVB-C";
    // Both codes lie outside their tables, 9 for cable and 3 for satellite, so neither side has a
    // roll-off to work out a band from.
    model::OutputData[0].DvbcRolloff = 9;
    model::OutputType[1] = "DVB-S";
    model::OutputData[1].DvbsRolloff = 3;
    model::OutputData[1].DvbsFifoAverage = 42;
    // These versions together with advanced mode open the NIT menu. Its state is read below as a
    // sign that the tick got past both output panels.
    model::HardVersion = "2.5";
    model::SoftVersion = "2.26";
    model::AdvancedMode = 1;
    model::RedrawOutput[0] = model::RedrawOutput[1] = model::True;
    Tick();
    EXPECT_EQ(window->lblModulator5_A->text(), "None");
    EXPECT_EQ(window->lblModulator5_B->text(), "None");
    // Later steps of the same tick ran.
    EXPECT_DOUBLE_EQ(window->ledFifoLevelMed_B->Position(), 42);
    EXPECT_TRUE(window->cmdNIT->isEnabled());
}

TEST_F(StatusDisplayTest, OutputInstrumentsFollowTheOutputsKind) {
    // The three averages differ within a row, so the position shown tells which kind's field was
    // read. An empty type is treated as DVB-T. Lock and overflow are set in the field of the row's
    // own kind alone.
    struct Case {
        const char* type;
        std::int16_t dvbtAverage, dvbcAverage, dvbsAverage;
        std::uint8_t locked, overflow;  // of the output's own kind
        double average, max;
    } cases[] = {
        {"DVB-T", 35, 1, 2, 1, 0, 35, 70},
        {"", 96, 1, 2, 0, 1, 96, 70},
        {"DVB-C", 1, 50, 2, 1, 1, 50, 70},
        {"DVB-S", 1, 2, 91, 0, 0, 91, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        model::OutputType[0] = c.type;
        model::OutputRecord& out = model::OutputData[0];
        // Starts from an empty record, or the lock and overflow that an earlier row set for
        // another kind would still be there.
        out = model::OutputRecord{};
        out.DvbtFifoAverage = c.dvbtAverage;
        out.DvbcFifoAverage = c.dvbcAverage;
        out.DvbsFifoAverage = c.dvbsAverage;
        out.DvbtFifoMax = out.DvbcFifoMax = out.DvbsFifoMax = 70;
        // Used twice to pick the field that belongs to the row's kind; the conditional yields a
        // reference, so the assignment writes straight into the record.
        const bool dvbt = QString(c.type).isEmpty() || QString(c.type) == "DVB-T";
        (dvbt ? out.DvbtLocked : QString(c.type) == "DVB-C" ? out.DvbcLocked : out.DvbsLocked) = c.locked;
        (dvbt                         ? out.DvbtOverflow
         : QString(c.type) == "DVB-C" ? out.DvbcOverflow
                                      : out.DvbsOverflow) = c.overflow;
        model::ServiceSelection[0].OverflowCount = 12345;
        Tick();
        // Neither a redraw nor link phase 5 is asked for: the instruments are refreshed on a plain
        // tick.
        EXPECT_DOUBLE_EQ(window->ledFifoLevelMed_A->Position(), c.average);
        EXPECT_DOUBLE_EQ(window->ledFifoLevelMax_A->Position(), c.max);
        EXPECT_EQ(window->ledChannelLocked_A->Active(), c.locked != 0);
        EXPECT_EQ(window->ledChannelOverflow_A->Active(), c.overflow != 0);
        EXPECT_EQ(window->counterChannelOverflow_A->Value(), 12345);
    }
}

TEST_F(StatusDisplayTest, OutputOfNoKindKeepsItsPanelButShowsRemuxRateAndCounter) {
    // The values set for output B are those a DVB-T panel would show. They must stay out of sight,
    // so that a type of "NONE" is not taken for the empty type, which does count as DVB-T.
    model::OutputType[1] = "NONE";
    model::OutputData[1].DvbtFifoAverage = 50;
    model::OutputData[1].DvbtLocked = 1;
    model::OutputData[1].DvbtBitrate = 5000000;
    // The rate after the remultiplexer and the overflow count belong to the service selection and
    // not to a modulator, so they are shown even without an output: 2500000 reads "2.500 Mbps".
    model::ServiceSelection[1].RemuxBitrate = 2500000;
    model::ServiceSelection[1].OverflowCount = 17;
    model::LinkPhase = 5;
    RedrawOutput(1);
    // Taken although the panel stays as it was, just as for an input of no kind.
    EXPECT_EQ(model::RedrawOutput[1], model::False);
    EXPECT_EQ(OutputLabels(1), QStringList({"-", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_DOUBLE_EQ(window->ledFifoLevelMed_B->Position(), 0);
    EXPECT_FALSE(window->ledChannelLocked_B->Active());
    EXPECT_EQ(window->lblInputBitrateOutput_B->text(), "-");
    EXPECT_EQ(window->lblInputBitrateRemux_B->text(), "2.500 Mbps");
    EXPECT_EQ(window->counterChannelOverflow_B->Value(), 17);
}

// ---------------------------------------------------------------- version gates

struct GateCase {
    // One device and what its versions should open. nit and mode stand for a menu that is both
    // enabled and visible, and labelsA and labelsB for the identifier labels of the two sides,
    // which have version ranges of their own.
    const char *hard, *soft;
    std::int16_t advanced;
    model::Bool16 dual;
    bool nit, mode;
    int workingMode;  // 1 visible, 0 hidden, -1 unchanged
    bool labelsA, labelsB;
};

TEST_F(StatusDisplayTest, MenusAndIdentifierLabelsFollowTheVersionRanges) {
    // Dual input matters for the working mode item: 4.0/4.0 shows it with two inputs and hides it
    // with one. 2.50/2.10 shows the labels of side A alone, 3.0/4.1 those of side B alone. The
    // mode menu stays closed in all of these rows; the next test opens it. "4,0" with a comma is
    // not read as a number.
    const GateCase cases[] = {
        {"2.5", "2.26", 1, model::False, true, false, 0, true, true},
        {"2.50", "2.10", 1, model::False, false, false, 0, true, false},
        {"4.0", "4.0", 1, model::True, true, false, 1, true, true},
        {"4.0", "4.0", 1, model::False, true, false, 0, true, true},
        {"4.1", "3.9", 1, model::True, true, false, 0, true, true},
        {"3.0", "4.1", 1, model::True, true, false, -1, false, true},
        {"2.1", "2.26", 1, model::True, false, false, -1, false, false},
        {"2.2", "2.2", 1, model::True, false, false, 0, true, false},
        // Advanced mode off (or anything but 1) hides them all; the item follows its versions.
        {"2.5", "2.26", 0, model::False, false, false, 0, false, false},
        {"4.0", "4.0", 2, model::True, false, false, 1, false, false},
        {"4.0", "4.0", -1, model::True, false, false, 1, false, false},
        {"3.10", "4.00", 0, model::False, false, false, -1, false, false},
        // Versions that are no numbers fall in no range.
        {"abc", "4.0", 1, model::True, false, false, -1, false, false},
        {"4.0", "x", 1, model::True, false, false, -1, false, false},
        {"4,0", "2.3", 1, model::True, false, false, -1, false, false},
    };
    for (const GateCase& c : cases) {
        // Runs each row from both starting states. Where the versions lie outside the item's
        // ranges it has to stay as it was, and that could not be told from being shown or hidden
        // with a single start.
        for (bool itemBefore : {false, true}) {
            SCOPED_TRACE(QString("%1/%2 advanced %3 dual %4 item before %5")
                             .arg(c.hard, c.soft)
                             .arg(c.advanced)
                             .arg(c.dual)
                             .arg(itemBefore));
            model::HardVersion = c.hard;
            model::SoftVersion = c.soft;
            model::AdvancedMode = c.advanced;
            model::DualInput = c.dual;
            // Set by hand before the tick, so the state afterwards is either this one or the
            // display's own decision.
            window->cmdWorkingMode->setVisible(itemBefore);
            Tick();
            EXPECT_EQ(window->cmdNIT->isEnabled(), c.nit);
            // Enabled and visible are checked apart, because an entry that is hidden but still
            // enabled could be reached by its shortcut.
            EXPECT_EQ(window->cmdNIT->isVisible(), c.nit);
            EXPECT_EQ(window->menuMode->menuAction()->isEnabled(), c.mode);
            EXPECT_EQ(window->menuMode->menuAction()->isVisible(), c.mode);
            // The link asks for the mode and the NIT only through these gates.
            EXPECT_EQ(window->LinkAdapter->ModeMenuEnabled(), c.mode);
            EXPECT_EQ(window->LinkAdapter->NitMenuEnabled(), c.nit);
            // -1 in the table means that the item must still be as it was put before the tick.
            EXPECT_EQ(window->cmdWorkingMode->isVisible(),
                      c.workingMode < 0 ? itemBefore : c.workingMode == 1);
            for (int side = 0; side < 2; ++side) {
                const bool shown = side == 0 ? c.labelsA : c.labelsB;
                const InputPanelControls& in = window->InputPanel[side];
                const OutputPanelControls& out = window->OutputPanel[side];
                // Captions and values are switched together. isHidden asks for the label's own
                // setting; isVisible would also depend on the window and the tab page being on the
                // screen.
                for (QLabel* label :
                     {in.lblNetworkIdInput_index, in.lblTransportIdInput_index, out.lblNetworkIdOutput_index,
                      out.lblTransportIdOutput_index, in.lblNetworkIdInput, in.lblTransportIdInput,
                      out.lblNetworkIdOutput, out.lblTransportIdOutput})
                    EXPECT_EQ(!label->isHidden(), shown) << "side " << side;
            }
        }
    }
}

TEST_F(StatusDisplayTest, ModeRangeOffersTheModeMenuWithTheOutputModeChecked) {
    // Hardware 2.2 with software 2.25 opens the mode menu, while 2.2 with software 2.2 in the
    // table above does not.
    model::HardVersion = "2.2";
    model::SoftVersion = "2.25";
    model::AdvancedMode = 1;
    model::DualInput = model::True;
    model::OutputMode = 3;
    Tick();
    EXPECT_TRUE(window->menuMode->menuAction()->isVisible());
    EXPECT_TRUE(window->menuMode->menuAction()->isEnabled());
    EXPECT_TRUE(window->LinkAdapter->ModeMenuEnabled());
    // The NIT menu stays closed in this range, so the two menus are not offered together here.
    EXPECT_FALSE(window->cmdNIT->isEnabled());
    EXPECT_FALSE(window->cmdWorkingMode->isVisible());
    // Without a mode redraw the labels stay as they were (shown at design).
    EXPECT_FALSE(window->lblNetworkIdInput_A->isHidden());
    EXPECT_FALSE(window->lblNetworkIdOutput_B->isHidden());
    // The menu is on offer but no entry is checked yet: the output mode of 3 has not been carried
    // over, because no mode redraw was raised.
    for (int i = 0; i <= 6; ++i) EXPECT_FALSE(window->cmdMode[i]->isChecked()) << i;

    // Side A takes the redraw; side B still acts on it within the same tick.
    model::RedrawModeMenu = model::True;
    Tick();
    EXPECT_EQ(model::RedrawModeMenu, model::False);
    // Exactly one entry is checked, the one whose index equals the output mode.
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(window->cmdMode[i]->isChecked(), i == 3) << i;
    for (int side = 0; side < 2; ++side) {
        // The labels of both sides are hidden, although one flag serves them both. If side A
        // lowered it before side B had looked, side B would still show its labels.
        EXPECT_TRUE(window->InputPanel[side].lblNetworkIdInput->isHidden()) << side;
        EXPECT_TRUE(window->OutputPanel[side].lblTransportIdOutput_index->isHidden()) << side;
    }

    // The checks follow the output mode only on a mode redraw.
    model::OutputMode = 0;
    Tick();
    // The model already says 0, but the old check has to stand until the flag is raised.
    EXPECT_TRUE(window->cmdMode[3]->isChecked());
    model::RedrawModeMenu = model::True;
    Tick();
    EXPECT_TRUE(window->cmdMode[0]->isChecked());
    // The check moves over; the entry chosen before must not stay checked beside the new one.
    EXPECT_FALSE(window->cmdMode[3]->isChecked());
}

TEST_F(StatusDisplayTest, IdentifierValuesAreWrittenWhileTheirLabelsAreShown) {
    model::HardVersion = "2.5";
    model::SoftVersion = "2.26";
    model::AdvancedMode = 0;
    // The first pair is the output network identifier with its state, the second the output
    // transport identifier with its state, and then come the two input identifiers. A state of 0
    // shows "Bypass" in place of the number, so side A hides its 111 and side B its 54321. The
    // input identifiers have no state and are shown as they are, 0 included.
    model::NitData[0] = {0, 111, 1, 222, 333, 444, 0, 0, 0, 0};
    model::NitData[1] = {1, 12345, 0, 54321, 65535, 0, 0, 0, 0, 0};
    model::RedrawNit[0] = model::RedrawNit[1] = model::True;
    Tick();
    // Hidden labels keep the redraw raised until they are shown.
    EXPECT_EQ(model::RedrawNit[0], model::True);
    EXPECT_EQ(model::RedrawNit[1], model::True);
    // Still the text of the design: a hidden label is not written in the background.
    EXPECT_EQ(window->lblNetworkIdOutput_A->text(), "-");

    model::AdvancedMode = 1;
    // Nothing but advanced mode has changed. The same tick shows the labels and serves the redraw
    // that was waiting, so the values are there as soon as the labels are.
    Tick();
    EXPECT_EQ(model::RedrawNit[0], model::False);
    EXPECT_EQ(model::RedrawNit[1], model::False);
    EXPECT_EQ(window->lblNetworkIdInput_A->text(), "333");
    EXPECT_EQ(window->lblTransportIdInput_A->text(), "444");
    EXPECT_EQ(window->lblNetworkIdOutput_A->text(), "Bypass");
    EXPECT_EQ(window->lblTransportIdOutput_A->text(), "222");
    EXPECT_EQ(window->lblNetworkIdInput_B->text(), "65535");
    // 0 is an ordinary value for an input identifier and is neither blanked nor read as bypass.
    EXPECT_EQ(window->lblTransportIdInput_B->text(), "0");
    EXPECT_EQ(window->lblNetworkIdOutput_B->text(), "12345");
    EXPECT_EQ(window->lblTransportIdOutput_B->text(), "Bypass");

    // Values change on the next NIT redraw only.
    model::NitData[0].NetworkIdState = 1;
    Tick();
    // The state is on now, but without a redraw the label goes on saying "Bypass".
    EXPECT_EQ(window->lblNetworkIdOutput_A->text(), "Bypass");
    model::RedrawNit[0] = model::True;
    Tick();
    EXPECT_EQ(window->lblNetworkIdOutput_A->text(), "111");
}

TEST_F(StatusDisplayTest, UnknownVersionsLeaveMenusItemAndLabelsAsTheyAre) {
    // A known device comes first, so that menu, item and labels are all shown and there is a state
    // to be kept.
    model::HardVersion = "4.0";
    model::SoftVersion = "4.0";
    model::AdvancedMode = 1;
    model::DualInput = model::True;
    Tick();
    ASSERT_TRUE(window->cmdNIT->isEnabled());
    ASSERT_TRUE(window->cmdWorkingMode->isVisible());
    // A reset of the device data empties the software version; so does a fresh start.
    for (const char* hard : {"0.00", ""}) {
        SCOPED_TRACE(hard);
        model::HardVersion = hard;
        model::SoftVersion = "";
        // On a known device this would close the menu and hide the labels, as the rows of the
        // version table show. With an empty software version it must have no effect. That is
        // different from a version that is text but no number, which does close them.
        model::AdvancedMode = 0;
        model::RedrawNit[0] = model::True;
        Tick();
        EXPECT_TRUE(window->cmdNIT->isEnabled());
        EXPECT_TRUE(window->cmdNIT->isVisible());
        EXPECT_TRUE(window->cmdWorkingMode->isVisible());
        EXPECT_FALSE(window->lblNetworkIdInput_A->isHidden());
        EXPECT_FALSE(window->lblNetworkIdInput_B->isHidden());
        // The labels are shown, yet the redraw keeps waiting: identifiers are not written until
        // the device's versions are known.
        EXPECT_EQ(model::RedrawNit[0], model::True);
    }
}

// ---------------------------------------------------------------- reset of the device data

// Every field of the model set to a value that no reset gives.
void FillModel() {
    using namespace model;
    for (int s = 0; s < 2; ++s) {
        InputRecord& in = InputData[s];
        // The two sides get the same values, apart from the service keys further down, which carry
        // the side's number. ExpectDeviceDataForgotten compares against these very numbers, so a
        // change here has to be made there too.
        in.SatelliteKeys = {"1", "2"};
        in.SatelliteRow = 3;
        in.TransponderEntries = {"a"};
        in.TransponderRow = 4;
        in.SatelliteName = "Astra";
        in.SatFrequency = 11000;
        in.SatSymbolRate = 27500;
        in.SatPolarization = 1;
        in.SatTone = 1;
        in.SatOscillator = 2;
        // The requested values differ from those read back, 12000 against 11000, so the check can
        // tell that the first are kept while the second are cleared.
        in.RequestedSatFrequency = 12000;
        in.RequestedSatSymbolRate = 22000;
        in.RequestedSatPolarization = 2;
        in.RequestedSatTone = 1;
        in.RequestedSatOscillator = 1;
        in.SatBitrate = 1;
        in.SatLocked = 1;
        in.SatLevel = 100;
        in.SatQuality = 200;
        in.SatStatusField12 = 5;
        in.SatStatusField13 = 6;
        in.SatListState = 2;
        in.SatListPercent = 50;
        in.DttRegionKeys = {"r"};
        in.DttRegionRow = 7;
        in.DttChannelEntries = {"c"};
        in.DttChannelRow = 8;
        in.DttChannelName = "C21";
        in.DttFrequency = 474.0f;
        in.DttBand = 1;
        in.RequestedDttFrequency = 482.0f;
        in.RequestedDttBand = 2;
        in.DttOffset = -125.0f;
        in.DttFec = in.DttReplyField4 = in.DttReplyField5 = in.DttMapping = in.DttMode = in.DttGuard = 1;
        in.DttReplyField9 = in.DttReplyField10 = in.DttReplyField11 = 1;
        in.DttCellId = 9;
        in.DttBitrate = 10;
        in.DttLocked = 1;
        in.DttLevel = 11;
        in.DttQuality = 12;
        in.DttStatusField12 = 13;
        in.DttStatusField13 = 14;
        in.DttListState = 1;
        in.DttListPercent = 15;
        in.AsiBitrate = 16;
        in.AsiLocked = 1;
        in.AsiPacketSize = 188;
        in.AsiListState = 2;
        in.AsiListPercent = 17;

        OutputRecord& out = OutputData[s];
        out.DvbtRegionKeys = {"t"};
        out.DvbtRegionRow = 1;
        out.DvbtChannelEntries = {"tc"};
        out.DvbtChannelRow = 2;
        out.DvbtChannelName = "T21";
        out.DvbtFrequency = 474.0f;
        out.DvbtFec = out.DvbtMapping = out.DvbtMode = out.DvbtGuard = out.DvbtBand = out.DvbtInDepth = 1;
        out.DvbtCellIdStatus = 1;
        out.DvbtCellIdValue = 3;
        out.DvbtBitrate = 4;
        out.DvbtOverflow = 1;
        out.DvbtFifoAverage = 5;
        out.DvbtFifoMax = 6;
        out.DvbtLocked = 1;
        out.DvbcRegionKeys = {"c"};
        out.DvbcRegionRow = 7;
        out.DvbcChannelEntries = {"cc"};
        out.DvbcChannelRow = 8;
        out.DvbcChannelName = "S21";
        out.DvbcFrequency = 306.0f;
        out.DvbcMapping = 2;
        out.DvbcRolloff = 1;
        out.DvbcSymbolRate = 6900;
        out.DvbcBitrate = 9;
        out.DvbcOverflow = 1;
        out.DvbcFifoAverage = 10;
        out.DvbcFifoMax = 11;
        out.DvbcLocked = 1;
        out.DvbsChannelName = "";
        out.DvbsFrequency = 1250.0f;
        out.DvbsFec = 2;
        out.DvbsRolloff = 2;
        out.DvbsSymbolRate = 3700;
        out.DvbsBitrate = 12;
        out.DvbsOverflow = 1;
        out.DvbsFifoAverage = 13;
        out.DvbsFifoMax = 14;
        out.DvbsLocked = 1;

        // In the order of the record: key, picture and text of the chosen input service, the same
        // three for the output, then the remultiplexer rate 15 and the overflow count 16. The
        // reset clears just the rate.
        ServiceSelection[s] = {"S" + QString::number(s) + "1", "12", "in", "S02", "9", "out", 15, 16};
        NitData[s] = {1, 2, 1, 3, 4, 5, 1, 6, 0, 7};
        WorkingMode[s] = 1;
        // Raised so that the check can tell whether the reset wrongly takes back work that is
        // still waiting.
        RedrawInput[s] = RedrawOutput[s] = RedrawNit[s] = True;
        CommandReadTuner[s] = CommandReadListTuner[s] = True;
    }
    // Versions, serial number and mode word are cleared by the reset; the input, output and CI
    // types set after them are kept.
    HardVersion = "4.00";
    SoftVersion = "4.10";
    SerialNumber = "12345";
    DeviceModeWord = "REMULTIPLEXER";
    InputType[0] = "SAT";
    InputType[1] = "ASI";
    OutputType[0] = "DVB-S";
    OutputType[1] = "DVB-C";
    CiType = "CAM";
    DualInput = True;
    CamState = 1;
    CamModuleName = "Module";
    CaSystemIds = {0x100, 0x500};
    // Says that the CA systems above have been read. The reset takes this mark back but leaves the
    // list itself in place.
    CamSupportRead = True;
    CamMode = 1;
    CamTimeoutTimer = 500;
    OutputMode = 4;
    CommandReadVersion = True;
    RedrawModeMenu = True;
    CommandResult = 3;
    LinkPhase = 5;
    SerialState = 7;
}

void ExpectDeviceDataForgotten() {
    using namespace model;
    // The line drawn here runs between what the regular replies of the device bring in, which goes
    // back to zero, and what was chosen, requested or comes by other replies, which must survive.
    // The test calls it after one reset and again after a second.
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        // The fields below have different widths, so each is widened to 64 bits to fit into one
        // list and be held against zero together.
        const InputRecord& in = InputData[s];
        // Read back: forgotten.
        for (std::int64_t v : {std::int64_t{in.SatFrequency},     std::int64_t{in.SatSymbolRate},
                               std::int64_t{in.SatPolarization},  std::int64_t{in.SatTone},
                               std::int64_t{in.SatBitrate},       std::int64_t{in.SatLocked},
                               std::int64_t{in.SatLevel},         std::int64_t{in.SatQuality},
                               std::int64_t{in.SatStatusField12}, std::int64_t{in.SatStatusField13},
                               std::int64_t{in.SatListPercent},   std::int64_t{in.DttBand},
                               std::int64_t{in.DttFec},           std::int64_t{in.DttReplyField4},
                               std::int64_t{in.DttReplyField5},   std::int64_t{in.DttMapping},
                               std::int64_t{in.DttMode},          std::int64_t{in.DttGuard},
                               std::int64_t{in.DttReplyField9},   std::int64_t{in.DttReplyField10},
                               std::int64_t{in.DttReplyField11},  std::int64_t{in.DttCellId},
                               std::int64_t{in.DttBitrate},       std::int64_t{in.DttLocked},
                               std::int64_t{in.DttLevel},         std::int64_t{in.DttQuality},
                               std::int64_t{in.DttStatusField12}, std::int64_t{in.DttStatusField13},
                               std::int64_t{in.DttListPercent}})
            EXPECT_EQ(v, 0);
        // The two float fields cannot join the integer list and are compared on their own.
        EXPECT_EQ(in.DttFrequency, 0.0f);
        EXPECT_EQ(in.DttOffset, 0.0f);
        // Chosen or not read back by these commands: kept.
        EXPECT_EQ(in.SatelliteKeys, QStringList({"1", "2"}));
        EXPECT_EQ(in.SatelliteRow, 3);
        EXPECT_EQ(in.TransponderEntries, QStringList({"a"}));
        EXPECT_EQ(in.TransponderRow, 4);
        EXPECT_EQ(in.SatelliteName, "Astra");
        // The oscillator is kept although the polarization and the tone next to it are cleared.
        EXPECT_EQ(in.SatOscillator, 2);
        EXPECT_EQ(in.RequestedSatFrequency, 12000);
        EXPECT_EQ(in.RequestedSatSymbolRate, 22000);
        EXPECT_EQ(in.RequestedSatPolarization, 2);
        EXPECT_EQ(in.RequestedSatTone, 1);
        EXPECT_EQ(in.RequestedSatOscillator, 1);
        // The list state stays while its percentage has gone back to 0; the two are not cleared
        // together.
        EXPECT_EQ(in.SatListState, 2);
        EXPECT_EQ(in.DttRegionKeys, QStringList({"r"}));
        EXPECT_EQ(in.DttRegionRow, 7);
        EXPECT_EQ(in.DttChannelEntries, QStringList({"c"}));
        EXPECT_EQ(in.DttChannelRow, 8);
        EXPECT_EQ(in.DttChannelName, "C21");
        EXPECT_EQ(in.RequestedDttFrequency, 482.0f);
        EXPECT_EQ(in.RequestedDttBand, 2);
        EXPECT_EQ(in.DttListState, 1);
        // For an ASI input nothing at all is cleared, not even the bit rate and the lock.
        EXPECT_EQ(in.AsiBitrate, 16);
        EXPECT_EQ(in.AsiLocked, 1);
        EXPECT_EQ(in.AsiPacketSize, 188);
        EXPECT_EQ(in.AsiListState, 2);
        EXPECT_EQ(in.AsiListPercent, 17);

        const OutputRecord& out = OutputData[s];
        // DVB-T and DVB-C lose what was read from the device; names, regions and chosen rows of
        // both are checked as kept further down.
        for (std::int64_t v : {std::int64_t{out.DvbtFec},          std::int64_t{out.DvbtMapping},
                               std::int64_t{out.DvbtMode},         std::int64_t{out.DvbtGuard},
                               std::int64_t{out.DvbtBand},         std::int64_t{out.DvbtInDepth},
                               std::int64_t{out.DvbtCellIdStatus}, std::int64_t{out.DvbtCellIdValue},
                               std::int64_t{out.DvbtBitrate},      std::int64_t{out.DvbtOverflow},
                               std::int64_t{out.DvbtFifoAverage},  std::int64_t{out.DvbtFifoMax},
                               std::int64_t{out.DvbtLocked},       std::int64_t{out.DvbcMapping},
                               std::int64_t{out.DvbcRolloff},      std::int64_t{out.DvbcSymbolRate},
                               std::int64_t{out.DvbcBitrate},      std::int64_t{out.DvbcOverflow},
                               std::int64_t{out.DvbcFifoAverage},  std::int64_t{out.DvbcFifoMax},
                               std::int64_t{out.DvbcLocked}})
            EXPECT_EQ(v, 0);
        EXPECT_EQ(out.DvbtFrequency, 0.0f);
        EXPECT_EQ(out.DvbcFrequency, 0.0f);
        EXPECT_EQ(out.DvbtRegionKeys, QStringList({"t"}));
        EXPECT_EQ(out.DvbtRegionRow, 1);
        EXPECT_EQ(out.DvbtChannelEntries, QStringList({"tc"}));
        EXPECT_EQ(out.DvbtChannelRow, 2);
        EXPECT_EQ(out.DvbtChannelName, "T21");
        EXPECT_EQ(out.DvbcRegionKeys, QStringList({"c"}));
        EXPECT_EQ(out.DvbcRegionRow, 7);
        EXPECT_EQ(out.DvbcChannelEntries, QStringList({"cc"}));
        EXPECT_EQ(out.DvbcChannelRow, 8);
        EXPECT_EQ(out.DvbcChannelName, "S21");
        // The DVB-S record is kept as a whole, frequency, lock and meters included, unlike the two
        // other kinds.
        EXPECT_EQ(out.DvbsFrequency, 1250.0f);
        EXPECT_EQ(out.DvbsFec, 2);
        EXPECT_EQ(out.DvbsRolloff, 2);
        EXPECT_EQ(out.DvbsSymbolRate, 3700);
        EXPECT_EQ(out.DvbsBitrate, 12);
        EXPECT_EQ(out.DvbsOverflow, 1);
        EXPECT_EQ(out.DvbsFifoAverage, 13);
        EXPECT_EQ(out.DvbsFifoMax, 14);
        EXPECT_EQ(out.DvbsLocked, 1);
        // The DVB-S rate stays, but counts as the box's report again only
        // once the box has reported its channel again; the DVB-C rate goes
        // with its channel.
        EXPECT_FALSE(DvbcSymbolRateRead);
        EXPECT_FALSE(DvbsSymbolRateRead);

        const ServiceSelectionRecord& sel = ServiceSelection[s];
        EXPECT_EQ(sel.RemuxBitrate, 0);
        // The overflow count stays although the rate beside it is cleared.
        EXPECT_EQ(sel.OverflowCount, 16);
        EXPECT_EQ(sel.InputKey, "S" + QString::number(s) + "1");
        EXPECT_EQ(sel.InputImage, "12");
        EXPECT_EQ(sel.InputText, "in");
        EXPECT_EQ(sel.OutputKey, "S02");
        EXPECT_EQ(sel.OutputImage, "9");
        EXPECT_EQ(sel.OutputText, "out");

        const NitRecord& nit = NitData[s];
        // The identifiers survive in the model, while the labels that show them are emptied by the
        // same reset.
        EXPECT_EQ(nit.NetworkIdState, 1);
        EXPECT_EQ(nit.NetworkId, 2);
        EXPECT_EQ(nit.TransportId, 3);
        EXPECT_EQ(nit.InputNetworkId, 4);
        EXPECT_EQ(nit.InputTransportId, 5);
        EXPECT_EQ(nit.RequestedTransportId, 7);
        EXPECT_EQ(WorkingMode[s], 0);
        // Work still waiting is not taken back: redraws and read requests raised before the reset
        // remain raised.
        EXPECT_EQ(RedrawInput[s], True);
        EXPECT_EQ(RedrawNit[s], True);
        EXPECT_EQ(CommandReadTuner[s], True);
    }
    // The hardware version goes to the text "0.00" and not to an empty one, whereas the software
    // version becomes empty. That empty software version is what makes the display leave menus and
    // labels as they are.
    EXPECT_EQ(HardVersion, "0.00");
    EXPECT_EQ(SoftVersion, "");
    EXPECT_EQ(SerialNumber, "");
    EXPECT_EQ(DeviceModeWord, "");
    // The types are kept, so the panels go on being drawn for the same kinds after the reset, now
    // with cleared values.
    EXPECT_EQ(InputType[0], "SAT");
    EXPECT_EQ(InputType[1], "ASI");
    EXPECT_EQ(OutputType[0], "DVB-S");
    EXPECT_EQ(OutputType[1], "DVB-C");
    EXPECT_EQ(CiType, "CAM");
    EXPECT_EQ(DualInput, True);
    EXPECT_EQ(CamState, 1);
    EXPECT_EQ(CamModuleName, "Module");
    EXPECT_EQ(CaSystemIds, std::vector<std::int32_t>({0x100, 0x500}));
    EXPECT_EQ(CamSupportRead, False);  // until the box reports its CA systems again
    EXPECT_EQ(CamMode, 1);
    EXPECT_EQ(CamTimeoutTimer, 500);
    EXPECT_EQ(OutputMode, 4);
    EXPECT_EQ(CommandReadVersion, True);
    EXPECT_EQ(RedrawModeMenu, True);
    EXPECT_EQ(CommandResult, 3);
    EXPECT_EQ(LinkPhase, 5);
    EXPECT_EQ(SerialState, 7);
}

TEST_F(StatusDisplayTest, ResetForgetsWhatTheDeviceReportedAndKeepsTheRest) {
    FillModel();
    window->RefreshLanguage();
    FillModel();  // RefreshLanguage raised its reads and redraws; the same flags as before
    model::LinkPhase = 5;
    for (int side = 0; side < 2; ++side) {
        // Both trees need something in them, or finding them empty after the reset would prove
        // nothing.
        FillInputTree(side, 3);
        window->TreeViewOutput[side]->Add(nullptr, TreeRelationship::Last, "Root", "out", 9);
        window->TreeViewOutput[side]->Add("Root", TreeRelationship::Child, "NOSERVICE", "none", 7);
    }
    // Draw the device's values, then forget them.
    model::RedrawNit[0] = model::RedrawNit[1] = model::True;
    model::AdvancedMode = 1;
    Tick();
    // The tick has lowered the redraw flags and may have raised requests. Filling once more
    // restores the state that ExpectDeviceDataForgotten is written against.
    FillModel();
    // Caption, scale, lamp and label caption are noted while the device's values are on show, to
    // prove below that the reset itself does not repaint them.
    const QString caption = window->windowTitle();
    const double levelMax = window->ledLevel_A->PositionMax();
    const bool lampLit = window->ledTunerLocked_A->Active();
    const QString captionLabel = window->lblTuner1_A_Index->text();
    // Both marks are raised first, so that finding them lowered afterwards is the work of the
    // reset.
    model::DvbcSymbolRateRead = model::DvbsSymbolRateRead = true;

    window->ResetDeviceData();
    ExpectDeviceDataForgotten();
    window->ResetDeviceData();  // twice is the same as once
    ExpectDeviceDataForgotten();

    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const InputPanelControls& in = window->InputPanel[side];
        const OutputPanelControls& out = window->OutputPanel[side];
        // The value labels become empty and do not go back to the "-" of the design.
        EXPECT_EQ(InputLabels(side), QStringList({"", "", "", "", "", "", "", ""}));
        EXPECT_EQ(OutputLabels(side), QStringList({"", "", "", "", "", "", "", ""}));
        for (QLabel* label :
             {in.lblInputBitrateInput, in.lblNetworkIdInput, in.lblTransportIdInput, out.lblInputBitrateRemux,
              out.lblInputBitrateOutput, out.lblNetworkIdOutput, out.lblTransportIdOutput})
            EXPECT_EQ(label->text(), "") << label->objectName().toStdString();
        // The root goes too; a tree without one is left alone by later redraws until a list fills
        // it again.
        EXPECT_EQ(window->TreeViewInput[side]->Count(), 0);
        EXPECT_EQ(window->TreeViewOutput[side]->Count(), 0);
    }
    // Captions, meters, lamps and the window caption stay until the display redraws them.
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(window->lblTuner1_A_Index->text(), captionLabel);
    EXPECT_DOUBLE_EQ(window->ledLevel_A->PositionMax(), levelMax);
    EXPECT_EQ(window->ledTunerLocked_A->Active(), lampLit);
    // Still enabled: the reset does not touch the menus, and the ticks that follow leave them be
    // while the software version is empty.
    EXPECT_TRUE(window->cmdNIT->isEnabled());
    EXPECT_EQ(window->cmbServiceCA[0]->currentIndex(), 0);

    // The next tick shows the forgotten device.
    Tick();
    // The empty software version leaves two blanks in front of the slash, the serial part is gone
    // with its number, and the model is still CI because the CI type was kept.
    EXPECT_TRUE(window->windowTitle().endsWith(" - Hard: 0.00 / Soft:  / Model: CI"));
    // Input A is still a satellite input, but its lock was cleared, so the lamp goes dark on a
    // plain tick.
    EXPECT_FALSE(window->ledTunerLocked_A->Active());
}

// ---------------------------------------------------------------- the timer

TEST_F(StatusDisplayTest, TheRefreshTimerDrivesTheDisplay) {
    model::InputData[0].SatFrequency = 11766;
    model::InputData[0].SatLocked = 1;
    model::RedrawInput[0] = model::True;
    // The timer is started and the handler is not called by hand, which shows that the two are
    // connected.
    window->TimerRefresh.start();
    // Waits while events are processed, because a timer cannot fire unless the event loop runs;
    // the check is repeated until it holds or the deadline has passed.
    QTRY_VERIFY_WITH_TIMEOUT(window->lblTuner1_A->text() == "11766 MHz", widgettest::kDeadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT(window->ledTunerLocked_A->Active(), widgettest::kDeadlineMs);
    // Stopped again, so that no further tick arrives while the fixture takes the window down.
    window->TimerRefresh.stop();
}

}  // namespace
