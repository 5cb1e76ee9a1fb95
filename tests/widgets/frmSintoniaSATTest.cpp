// The satellite input tuning dialog driven through its real widgets: the
// catalogue grids, the boxes with their clamps, the band rule, the LNB power
// and oscillator options, the blink, and the Tune / Cancel hand-off into the
// side's requested tuning.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "app/Catalogues.h"
#include "common/SatDialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaSAT.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Grid.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {
// In DialogFrameTest.cpp: a modal showing driven from inside.
void RunModal(DialogFrame& dialog, const std::function<void()>& whileShown, QWidget* owner = nullptr);
}  // namespace dialogtest

namespace {

using dialogtest::RunModal;

// Five satellites: two with transponders, one with a missing entry, one
// without transponders and one without a name.
const char* const kCatalogue =
    "[List]\r\n"
    "0090=Eurobird 9\r\n"
    "0130=Hot Bird\r\n"
    "0192=Astra 1\r\n"
    "3300=Hispasat\r\n"
    "3550=\r\n"
    "[0090]\r\n"
    "0=2\r\n"
    "1=11727,V,27500\r\n"
    "2=11747,H,22000\r\n"
    "[0130]\r\n"
    "0=7\r\n"
    "1=10719,V,27500,DVBS,5/6\r\n"
    "2=11700,H,27500\r\n"
    "3=11701,V,29900\r\n"
    "4=12111,v,27500\r\n"
    "5=11700,V,22000\r\n"
    "6=4200,H,30000\r\n"
    "7=4201,V,2000\r\n"
    "[0192]\r\n"
    "0=3\r\n"
    "1=12188,H,27500\r\n"
    "3=11954,H,27500\r\n"
    "[3300]\r\n"
    "0=0\r\n";

// Grid rows of the satellites above.
constexpr int kEurobird = 1;
// Row 0 of the grid holds the headings, so these rows are one higher than the zero-based
// SatelliteRow kept in the model. Hot Bird is grid row 2 and is stored as kHotBird - 1 = 1.
constexpr int kHotBird = 2;
constexpr int kAstra = 3;
constexpr int kHispasat = 4;
constexpr int kNameless = 5;

// The resting colour that the blink test expects between two red phases. It is read from the
// application palette, so the test does not depend on the style in use.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }
// Asks for the role the widget itself uses as its background. This is the palette's answer only;
// whether the colour is painted depends on autoFillBackground, which the blink test checks
// separately.
QColor BackColour(const QWidget* widget) { return widget->palette().color(widget->backgroundRole()); }

// Shared fixture. The model is global state, so SetUp puts it back to a known start before each
// test. The dialog is not created there: a test first stores rows in the model and then calls
// Make, because construction already reads the sides' stored rows.
class frmSintoniaSATTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs without its
    // temporary folder.
    void SetUp() override {
        model::ResetToStart();
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
        // The expected captions are English, the orbit texts carry a decimal point and the window
        // title ends in the application title, so these three are pinned here. A test that needs
        // another language changes LanguageCode after Make.
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::AppTitle = "Configurator";
        ASSERT_TRUE(folder.isValid());
    }

    // Installs a catalogue and creates the dialog on it, as start-up does.
    void Make(const QByteArray& catalogue = kCatalogue) {
        // The path has to be in the model before the dialog is constructed, since the constructor
        // is what loads the catalogue.
        model::TransponderIniPath = folder.filePath("transponder.ini");
        QFile file(model::TransponderIniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(catalogue);
        // Closing writes out whatever QFile still buffers. The dialog opens the same path on its
        // own next, and would otherwise find the file short or empty.
        file.close();
        dialog = std::make_unique<frmSintoniaSAT>();
    }
    // The named file is not created in the temporary folder, so the dialog loads without any
    // catalogue.
    void MakeWithoutCatalogue() {
        model::TransponderIniPath = folder.filePath("missing.ini");
        dialog = std::make_unique<frmSintoniaSAT>();
    }

    // Shows the dialog modally for side 0 or 1 and runs the callback inside that showing. The
    // callback has to end by pressing Tune or Cancel, which closes the dialog; checks of committed
    // values come after Open has returned. An ASSERT inside the callback leaves only the callback,
    // not the test.
    void Open(int side, const std::function<void()>& whileShown) {
        // The side is set before the showing because the opening itself fills the grids, boxes and
        // options from that side's record.
        dialog->ChannelSelect = static_cast<std::int16_t>(side);
        RunModal(*dialog, [&] {
            // The operator works in the active window: the boxes get and
            // lose the focus only there.
            dialog->activateWindow();
            // Without an active window the boxes would get no focus events, and the clamping that
            // happens on leaving a box would not run.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), widgettest::kDeadlineMs));
            whileShown();
        });
    }

    // The overload is picked at compile time from the pointer's static type, so an option has to
    // be passed as QRadioButton*. Passed as QAbstractButton* it would be clicked in the middle of
    // the widget, which can lie beyond the caption of a wide option.
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // An option button takes a click on its circle and caption only.
    static void Click(QRadioButton* option) { testsupport::ClickMark(option); }

    // The operator enters a box, types and leaves it with Tab.
    static void Type(NumericBox* box, const QString& text) { testsupport::TypeAndLeave(box, text); }

    // The index equals the polarization code of the model: 0 vertical, 1 horizontal, 2 no power.
    // The result is -1 when no option is checked.
    int SelectedLnbPower() const {
        for (int i = 0; i < 3; ++i)
            if (dialog->optLNBPower[i]->isChecked()) return i;
        return -1;
    }
    // This index is the display position (0 for 5150, 1 for 9750, 2 for 10600 MHz) and not the
    // device's oscillator code. OscillatorCode and OscillatorIndex convert between the two.
    int SelectedOscillator() const {
        for (int i = 0; i < 3; ++i)
            if (dialog->optOscillator[i]->isChecked()) return i;
        return -1;
    }

    // What the boxes and options show, as one line for readable failures.
    std::string Shown() const {
        return QString("freq %1 sr %2 lnb %3 tone %4 osc %5")
            .arg(dialog->txtFrequecySat->text(), dialog->txtSymbolRate->text())
            .arg(SelectedLnbPower())
            .arg(dialog->chk22KHzTone->isChecked() ? 1 : 0)
            .arg(SelectedOscillator())
            .toStdString();
    }

    // Side A as last read back from the device: Hot Bird, 11700 MHz
    // horizontal, low band.
    static void SideAReadBack() {
        // TransponderRow 3 and the frequency disagree on purpose. 11700 first stands in grid row
        // 2, while stored row 3 would be grid row 4, so a test can tell which of the two the
        // opening followed. Oscillator code 0 is 9750 MHz, shown as option 1.
        model::InputRecord& a = model::InputData[0];
        a.SatelliteRow = kHotBird - 1;
        a.TransponderRow = 3;
        a.SatFrequency = 11700;
        a.SatSymbolRate = 27500;
        a.SatPolarization = 1;
        a.SatTone = 0;
        a.SatOscillator = 0;
    }

    // Declared before the dialog, so it is destroyed after it and the catalogue file exists for as
    // long as the dialog does.
    QTemporaryDir folder;
    std::unique_ptr<frmSintoniaSAT> dialog;
};

// Covers what construction alone does: both grids, the two sides' satellite names and the captions
// are filled, while the boxes stay empty because no side has been opened yet.
TEST_F(frmSintoniaSATTest, LoadFillsTheSatelliteGridAndTheDefaultSatellitesTransponders) {
    // Neither side stores Hot Bird. The grid selection checked below can therefore only come from
    // the default key 0130, and the names checked at the end only from these stored rows.
    model::InputData[0].SatelliteRow = kAstra - 1;
    model::InputData[1].SatelliteRow = kEurobird - 1;
    Make();
    platform::Grid* sats = dialog->gridSatellites;
    // One heading row and the five keys of [List]; the entry without a name counts too.
    ASSERT_EQ(sats->Rows(), 6);
    EXPECT_EQ(sats->FixedRows(), 1);
    EXPECT_EQ(sats->Cols(), 2);
    EXPECT_EQ(sats->FixedCols(), 0);
    EXPECT_EQ(sats->TextMatrix(0, 0), "Orbit");
    EXPECT_EQ(sats->TextMatrix(0, 1), "Name");
    // Keys are tenths of a degree counted eastwards. 0192 gives 19.2° E; 3300 is 330.0, past 180,
    // and shows as 360 - 330 = 30.0° W. The nameless key 3550 gets "-" and "None" in place of a
    // position and a name.
    const QStringList orbits{"9.0° E", "13.0° E", "19.2° E", "30.0° W", "-"};
    const QStringList names{"Eurobird 9", "Hot Bird", "Astra 1", "Hispasat", "None"};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(sats->TextMatrix(r, 0), orbits[r - 1]) << r;
        EXPECT_EQ(sats->TextMatrix(r, 1), names[r - 1]) << r;
    }
    EXPECT_EQ(sats->ColAlignment(0), Qt::AlignCenter);
    EXPECT_EQ(sats->ColAlignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    // One third and two thirds of what the scroll bar leaves.
    EXPECT_NEAR(sats->ColWidth(1), 2 * sats->ColWidth(0), 1);
    EXPECT_LT(sats->ColWidth(0) + sats->ColWidth(1), sats->width());

    // Key "0130" is current and its transponders are in the list.
    EXPECT_EQ(sats->Row(), kHotBird);
    platform::Grid* muxes = dialog->gridMuxes;
    // The heading and the seven entries announced by "0=7". This is an ASSERT because the cells
    // are read by row number below.
    ASSERT_EQ(muxes->Rows(), 8);
    EXPECT_EQ(muxes->Cols(), 4);
    EXPECT_EQ(QStringList({muxes->TextMatrix(0, 0), muxes->TextMatrix(0, 1), muxes->TextMatrix(0, 2),
                           muxes->TextMatrix(0, 3)}),
              QStringList({"Frequency", "Polarization", "Symbol Rate", "Name"}));
    EXPECT_EQ(muxes->TextMatrix(1, 0), "10719");
    EXPECT_EQ(muxes->TextMatrix(1, 1), "V");
    EXPECT_EQ(muxes->TextMatrix(1, 2), "27500");
    // Entry 1 of Hot Bird carries further fields, DVBS and 5/6. They must not turn up in the Name
    // column, which stays blank for every row.
    for (int r = 1; r < muxes->Rows(); ++r)
        EXPECT_EQ(muxes->TextMatrix(r, 3), "") << "Name column, row " << r;
    for (int c = 0; c < 4; ++c) EXPECT_EQ(muxes->ColAlignment(c), Qt::AlignCenter);
    EXPECT_EQ(muxes->Row(), 1);
    EXPECT_TRUE(dialog->TransponderListLoaded());
    EXPECT_EQ(model::InputData[0].TransponderEntries.size(), 7);
    EXPECT_EQ(dialog->lblMuxes->text(), "Muxes on Hot Bird");

    // Loading touches no box: the dialog is not open.
    EXPECT_EQ(dialog->txtFrequecySat->text(), "");
    EXPECT_EQ(dialog->txtSymbolRate->text(), "");
    EXPECT_FALSE(dialog->IsDialogActive());
    EXPECT_FALSE(dialog->TimerBlink.isActive());
    EXPECT_EQ(dialog->TimerBlink.interval(), 500);

    // Stored rows 2 and 0 are looked up in the list at load, giving each side its own name
    // whatever satellite the grid shows.
    EXPECT_EQ(model::InputData[0].SatelliteName, "Astra 1");
    EXPECT_EQ(model::InputData[1].SatelliteName, "Eurobird 9");
    // Both sides hold the same key list, so a stored row means the same satellite on either side.
    EXPECT_EQ(model::InputData[1].SatelliteKeys, model::InputData[0].SatelliteKeys);
    EXPECT_EQ(dialog->windowTitle(), "Tune DVB-S Configurator");
    EXPECT_EQ(dialog->PressCancel, model::False);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->cmdTuneSAT->text(), "Tune");
    EXPECT_EQ(dialog->cmdCancelSAT->text(), "Cancel");
}

// The array index of a power option is its polarization code, not its position on screen: option 1
// stands above option 0. Code that walks the array must not take it for the visual order.
TEST_F(frmSintoniaSATTest, OptionsStandInTheirDisplayOrder) {
    Make();
    // LNB power: horizontal, vertical, no power from top to bottom.
    EXPECT_EQ(dialog->optLNBPower[1]->text(), "Horizontal / +18V");
    EXPECT_EQ(dialog->optLNBPower[0]->text(), "Vertical / +13V");
    EXPECT_EQ(dialog->optLNBPower[2]->text(), "No LNB Power");
    // The positions are compared on the shown dialog, since a Qt layout may not have placed its
    // widgets before the first showing.
    ASSERT_TRUE(widgettest::Show(*dialog));
    EXPECT_LT(dialog->optLNBPower[1]->y(), dialog->optLNBPower[0]->y());
    EXPECT_LT(dialog->optLNBPower[0]->y(), dialog->optLNBPower[2]->y());
    // Oscillators: 5150, 9750, 10600 MHz from top to bottom.
    EXPECT_EQ(dialog->optOscillator[0]->text(), "  5150 MHz");
    EXPECT_EQ(dialog->optOscillator[1]->text(), "  9750 MHz");
    EXPECT_EQ(dialog->optOscillator[2]->text(), "10600 MHz");
    EXPECT_LT(dialog->optOscillator[0]->y(), dialog->optOscillator[1]->y());
    EXPECT_LT(dialog->optOscillator[1]->y(), dialog->optOscillator[2]->y());
    dialog->Unload();
}

// The two conversions are inverse for codes 0 to 2: code 2 becomes index 0 (5150 MHz), which
// becomes code 2 again.
TEST_F(frmSintoniaSATTest, OscillatorCodesFollowTheDeviceModel) {
    EXPECT_EQ(frmSintoniaSAT::OscillatorCode(0), 2);  // 5150
    EXPECT_EQ(frmSintoniaSAT::OscillatorCode(1), 0);  // 9750
    EXPECT_EQ(frmSintoniaSAT::OscillatorCode(2), 1);  // 10600
    // An index of -1, which OscillatorIndex returns for an unknown code, falls back to code 1, the
    // same as 10600 MHz.
    EXPECT_EQ(frmSintoniaSAT::OscillatorCode(-1), 1);
    for (int code = 0; code < 3; ++code)
        EXPECT_EQ(frmSintoniaSAT::OscillatorCode(frmSintoniaSAT::OscillatorIndex(code)), code);
    // Codes past the table give -1 and not some option. 255 is the largest value a uint8_t can
    // carry, the type these tests use for the code.
    EXPECT_EQ(frmSintoniaSAT::OscillatorIndex(3), -1);
    EXPECT_EQ(frmSintoniaSAT::OscillatorIndex(255), -1);
}

// One opening: what the model holds for a side, and what the dialog must then show. satelliteRow
// and transponderRow are zero-based as in the model; gridSatellite and gridMux count the heading
// row and so start at 1.
struct OpeningCase {
    const char* name;
    int side;
    int satelliteRow, transponderRow;
    std::int32_t frequency, symbolRate;
    std::uint8_t polarization, tone, oscillator;
    // what the dialog shows
    int gridSatellite, gridMux;
    const char* frequencyText;
    const char* symbolRateText;
    int lnb, osc;
    bool toneChecked, blinking;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const OpeningCase& row, std::ostream* out) { *out << row.name; }

// WithParamInterface adds GetParam to the ordinary fixture, so the parameterized tests share Make,
// Open and the other helpers.
class frmSintoniaSATOpening : public frmSintoniaSATTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(frmSintoniaSATOpening, ShowsTheSidesRowsAndReadBackTuning) {
    const OpeningCase& c = GetParam();
    Make();
    // The other side holds values that must not show.
    model::InputRecord& other = model::InputData[1 - c.side];
    // If the opening read the wrong record, 12188, 30000 or the 5150 MHz option would show up in
    // the checks.
    other.SatelliteRow = kAstra - 1;
    other.SatFrequency = 12188;
    other.SatSymbolRate = 30000;
    other.SatOscillator = 2;
    model::InputRecord& input = model::InputData[c.side];
    input.SatelliteRow = static_cast<std::int16_t>(c.satelliteRow);
    input.TransponderRow = static_cast<std::int16_t>(c.transponderRow);
    input.SatFrequency = c.frequency;
    input.SatSymbolRate = c.symbolRate;
    input.SatPolarization = c.polarization;
    input.SatTone = c.tone;
    input.SatOscillator = c.oscillator;
    Open(c.side, [&] {
        EXPECT_TRUE(dialog->IsDialogActive());
        EXPECT_EQ(dialog->gridSatellites->Row(), c.gridSatellite);
        // The row whose frequency equals the read-back one wins; only when no entry matches does
        // the stored transponder row plus one count.
        EXPECT_EQ(dialog->gridMuxes->Row(), c.gridMux);
        EXPECT_EQ(dialog->txtFrequecySat->text(), c.frequencyText) << Shown();
        EXPECT_EQ(dialog->txtSymbolRate->text(), c.symbolRateText) << Shown();
        EXPECT_EQ(SelectedLnbPower(), c.lnb) << Shown();
        EXPECT_EQ(SelectedOscillator(), c.osc) << Shown();
        EXPECT_EQ(dialog->chk22KHzTone->isChecked(), c.toneChecked) << Shown();
        // The timer runs exactly in the cases that open with no LNB power selected, so the opening
        // itself has to start or stop the blink and not only a click.
        EXPECT_EQ(dialog->TimerBlink.isActive(), c.blinking);
        Click(dialog->cmdCancelSAT);
    });
    EXPECT_FALSE(dialog->IsDialogActive());
}

// In the first case stored row 5 would be grid row 6, yet 11700 is found in row 2. For side B
// 12345 is in no entry, so stored row 1 gives grid row 2. Oscillator codes arrive as options: 0 as
// option 1, 1 as option 2, 2 as option 0. The frequency 0 is raised to 10700 on opening, but a
// symbol rate of 0 is shown as it is.
INSTANTIATE_TEST_SUITE_P(Sides, frmSintoniaSATOpening,
                         ::testing::Values(
                             // 11700 MHz is in the list twice: the first entry is chosen, not the
                             // stored transponder row.
                             OpeningCase{"SideAFrequencyInTheList", 0, kHotBird - 1, 5, 11700, 27500, 1, 0, 0,
                                         kHotBird, 2, "11700", "27500", 1, 1, false, false},
                             // Not in the list: the side's stored transponder row.
                             OpeningCase{"SideBFrequencyNotInTheList", 1, kEurobird - 1, 1, 12345, 22000, 2,
                                         1, 1, kEurobird, 2, "12345", "22000", 2, 2, true, true},
                             OpeningCase{"CBandVertical", 0, kHotBird - 1, 0, 4200, 30000, 0, 0, 2, kHotBird,
                                         6, "4200", "30000", 0, 0, false, false},
                             // Nothing read back yet: the oscillator's range puts 0 at its floor.
                             OpeningCase{"NothingReadBack", 0, kHotBird - 1, 0, 0, 0, 0, 0, 0, kHotBird, 1,
                                         "10700", "0", 0, 1, false, false},
                             // A power the device reports outside 0..2 shows as no LNB power.
                             OpeningCase{"UnknownPower", 1, kEurobird - 1, 0, 11727, 27500, 7, 0, 0,
                                         kEurobird, 1, "11727", "27500", 2, 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first opening selects 5150 MHz, and the second brings a code that maps to no option. The
// selection carried over from the first must stay, and with it the frequency range.
TEST_F(frmSintoniaSATTest, AnOscillatorCodeOutsideTheTableLeavesTheOptionsAsTheyWere) {
    Make();
    SideAReadBack();
    // 3800 fits only the 5150 MHz range. Had the unknown code switched to another oscillator, the
    // box would show 10700 at the second opening.
    model::InputData[0].SatFrequency = 3800;
    model::InputData[0].SatOscillator = 2;  // 5150
    Open(0, [&] {
        EXPECT_EQ(SelectedOscillator(), 0);
        Click(dialog->cmdCancelSAT);
    });
    model::InputData[0].SatOscillator = 9;
    Open(0, [&] {
        EXPECT_EQ(SelectedOscillator(), 0);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "3800");
        Click(dialog->cmdCancelSAT);
    });
}

// row is the grid row in Hot Bird's list that is clicked; the remaining fields are what the boxes
// and options must show afterwards. lnb and osc are option indices, not device codes.
struct ApplyCase {
    const char* name;
    int row;
    const char* frequency;
    const char* symbolRate;
    int lnb, osc;
    bool tone;
};

void PrintTo(const ApplyCase& row, std::ostream* out) { *out << row.name; }

class frmSintoniaSATApply : public frmSintoniaSATTest, public ::testing::WithParamInterface<ApplyCase> {};

// The opening shows 12500, a value no entry has, so whatever the boxes hold after the click was
// put there by the click, even in the case that clicks the already selected row 1.
TEST_P(frmSintoniaSATApply, PickingATransponderFillsTheBoxesByTheBandRule) {
    const ApplyCase& c = GetParam();
    Make();
    SideAReadBack();
    model::InputData[0].TransponderRow = 0;
    model::InputData[0].SatFrequency = 12500;  // in no entry: opens on row 1
    Open(0, [&] {
        ASSERT_EQ(dialog->gridMuxes->Row(), 1);
        testsupport::ClickGridCell(dialog->gridMuxes, c.row, 2);
        EXPECT_EQ(dialog->gridMuxes->Row(), c.row);
        EXPECT_EQ(dialog->txtFrequecySat->text(), c.frequency) << Shown();
        EXPECT_EQ(dialog->txtSymbolRate->text(), c.symbolRate) << Shown();
        EXPECT_EQ(SelectedLnbPower(), c.lnb) << Shown();
        EXPECT_EQ(SelectedOscillator(), c.osc) << Shown();
        EXPECT_EQ(dialog->chk22KHzTone->isChecked(), c.tone) << Shown();
        Click(dialog->cmdCancelSAT);
    });
}

// The rule by frequency: up to and including 4200 the 5150 MHz oscillator without tone, up to and
// including 11700 the 9750 MHz one without tone, above that 10600 MHz with tone. 4201 therefore
// selects 9750 MHz, whose range starts at 10700, and is raised to that. An upper-case V gives
// option 0 and H option 1; any other text means no power.
INSTANTIATE_TEST_SUITE_P(
    HotBird, frmSintoniaSATApply,
    ::testing::Values(ApplyCase{"LowBandVertical", 1, "10719", "27500", 0, 1, false},
                      ApplyCase{"Exactly11700IsLowBand", 2, "11700", "27500", 1, 1, false},
                      ApplyCase{"JustAbove11700IsHighBand", 3, "11701", "29900", 0, 2, true},
                      ApplyCase{"LowerCaseVMeansNoPower", 4, "12111", "27500", 2, 2, true},
                      ApplyCase{"Exactly4200IsCBand", 6, "4200", "30000", 1, 0, false},
                      // Above 4200 the low band's oscillator puts the frequency at its floor.
                      ApplyCase{"JustAbove4200GoesToTheLowBandFloor", 7, "10700", "2000", 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The second click lands in the same row but another column. It has to apply the entry again,
// because this is how an operator undoes manual edits.
TEST_F(frmSintoniaSATTest, ClickingTheCurrentTransponderAgainReappliesIt) {
    Make();
    SideAReadBack();
    Open(0, [&] {
        testsupport::ClickGridCell(dialog->gridMuxes, 3, 0);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "11701");
        // 12000 and 5000 lie inside the limits, so leaving the boxes does not alter them and only
        // the later click can bring back 11701 and 29900.
        Type(dialog->txtFrequecySat, "12000");
        Type(dialog->txtSymbolRate, "5000");
        dialog->chk22KHzTone->setChecked(false);
        testsupport::ClickGridCell(dialog->gridMuxes, 3, 1);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "11701");
        EXPECT_EQ(dialog->txtSymbolRate->text(), "29900");
        EXPECT_TRUE(dialog->chk22KHzTone->isChecked());
        Click(dialog->cmdCancelSAT);
    });
}

// A new satellite replaces the transponder list, its label and the stored entries, and puts the
// selection on row 1.
TEST_F(frmSintoniaSATTest, PickingASatelliteReloadsItsTransponders) {
    Make();
    SideAReadBack();
    Open(0, [&] {
        testsupport::ClickGridCell(dialog->gridSatellites, kEurobird, 1);
        EXPECT_EQ(dialog->gridSatellites->Row(), kEurobird);
        EXPECT_EQ(dialog->lblMuxes->text(), "Muxes on Eurobird 9");
        platform::Grid* muxes = dialog->gridMuxes;
        // The heading and two entries, down from eight rows for Hot Bird. No row of the earlier
        // list may remain.
        ASSERT_EQ(muxes->Rows(), 3);
        EXPECT_EQ(muxes->TextMatrix(2, 0), "11747");
        EXPECT_EQ(muxes->TextMatrix(2, 1), "H");
        EXPECT_EQ(muxes->TextMatrix(2, 2), "22000");
        EXPECT_EQ(muxes->TextMatrix(0, 0), "Frequency");
        EXPECT_EQ(muxes->Row(), 1);
        EXPECT_EQ(model::InputData[0].TransponderEntries, QStringList({"11727,V,27500", "11747,H,22000"}));
        // Open, so row 1 is applied.
        EXPECT_EQ(dialog->txtFrequecySat->text(), "11727") << Shown();
        EXPECT_EQ(SelectedLnbPower(), 0);
        // 11727 is above 11700, so applying row 1 also moves the oscillator from 9750 to 10600
        // MHz.
        EXPECT_EQ(SelectedOscillator(), 2);
        Click(dialog->cmdCancelSAT);
    });
}

// The satellite stays the same here and only the column changes, yet the list is reloaded and row
// 1 is applied just as for a new satellite.
TEST_F(frmSintoniaSATTest, ClickingTheOtherColumnOfTheCurrentSatelliteReloadsAndAppliesRowOne) {
    Make();
    SideAReadBack();
    Open(0, [&] {
        ASSERT_EQ(dialog->gridSatellites->Row(), kHotBird);
        // The current column has to be 0 for the later click in column 1 to change the cell
        // without changing the row.
        ASSERT_EQ(dialog->gridSatellites->Col(), 0);
        // Moves away from row 1 first, to the 5150 MHz band, so that the return to 10719 and to
        // 9750 MHz can be seen.
        testsupport::ClickGridCell(dialog->gridMuxes, 6, 0);
        ASSERT_EQ(dialog->txtFrequecySat->text(), "4200");
        testsupport::ClickGridCell(dialog->gridSatellites, kHotBird, 1);
        EXPECT_EQ(dialog->gridSatellites->Col(), 1);
        EXPECT_EQ(dialog->gridMuxes->Row(), 1);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "10719") << Shown();
        EXPECT_EQ(SelectedOscillator(), 1);
        Click(dialog->cmdCancelSAT);
    });
}

// Three kinds of rows without tuning data are clicked: a gap in the numbering, the placeholder of
// an empty list and the placeholder of a nameless satellite. None may change the boxes, and Tune
// must still commit what they hold.
TEST_F(frmSintoniaSATTest, RowsWithoutAnEntryApplyNothing) {
    Make();
    SideAReadBack();
    Open(0, [&] {
        const std::string before = Shown();
        // Astra 1: its entry 2 is missing and shows as a blank row.
        testsupport::ClickGridCell(dialog->gridSatellites, kAstra, 0);
        // The count "0=3" decides the number of rows, not the entries found. The missing entry 2
        // keeps its place, so entry 3 stays in row 3.
        ASSERT_EQ(dialog->gridMuxes->Rows(), 4);
        EXPECT_EQ(model::InputData[0].TransponderEntries.value(1), ", , , ");
        EXPECT_EQ(dialog->gridMuxes->TextMatrix(2, 0), "");
        EXPECT_EQ(dialog->txtFrequecySat->text(), "12188");
        // 11000 is in no entry and inside the range of the oscillator now selected, so it survives
        // leaving the box and marks it as untouched by the clicks that follow.
        Type(dialog->txtFrequecySat, "11000");
        testsupport::ClickGridCell(dialog->gridMuxes, 2, 0);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "11000") << Shown();

        // Hispasat has no transponders: one "-" row.
        testsupport::ClickGridCell(dialog->gridSatellites, kHispasat, 0);
        ASSERT_EQ(dialog->gridMuxes->Rows(), 2);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(dialog->gridMuxes->TextMatrix(1, c), "-");
        // An empty list still counts as loaded: the catalogue was read and the satellite simply
        // has nothing. Without a catalogue the same call gives false.
        EXPECT_TRUE(dialog->TransponderListLoaded());
        EXPECT_TRUE(model::InputData[0].TransponderEntries.isEmpty());
        testsupport::ClickGridCell(dialog->gridMuxes, 1, 0);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "11000") << Shown();
        EXPECT_EQ(dialog->lblMuxes->text(), "Muxes on Hispasat");

        // A key without a name has no section either.
        testsupport::ClickGridCell(dialog->gridSatellites, kNameless, 0);
        EXPECT_EQ(dialog->gridMuxes->Rows(), 2);
        EXPECT_EQ(dialog->lblMuxes->text(), "Muxes on ");
        Click(dialog->cmdTuneSAT);
    });
    EXPECT_EQ(model::InputData[0].SatelliteRow, kNameless - 1);
    // The placeholder in grid row 1 is committed as transponder row 0, like an ordinary first
    // entry.
    EXPECT_EQ(model::InputData[0].TransponderRow, 0);
    EXPECT_EQ(model::InputData[0].SatelliteName, "");
    EXPECT_EQ(model::InputData[0].RequestedSatFrequency, 11000);
}

// One text typed into one of the two boxes, with the oscillator that sets the frequency limits.
// The symbol rate has the same limits in every case.
struct ClampCase {
    const char* name;
    int oscillator;  // option selected before typing
    bool frequencyBox;
    const char* typed;
    const char* left;  // the text once the box has lost the focus
};

void PrintTo(const ClampCase& row, std::ostream* out) { *out << row.name; }

class frmSintoniaSATClamp : public frmSintoniaSATTest, public ::testing::WithParamInterface<ClampCase> {};

// The dialog opens at 3800 with 5150 MHz. Clicking one of the other two oscillators has already
// raised the box to 10700 before the text is typed, so the result comes from the typed text and
// not from the opening value.
TEST_P(frmSintoniaSATClamp, LeavingABoxClampsIt) {
    const ClampCase& c = GetParam();
    Make();
    SideAReadBack();
    model::InputData[0].SatFrequency = 3800;
    model::InputData[0].SatOscillator = 2;  // opens with 5150 selected
    Open(0, [&] {
        Click(dialog->optOscillator[c.oscillator]);
        NumericBox* box = c.frequencyBox ? dialog->txtFrequecySat : dialog->txtSymbolRate;
        Type(box, c.typed);
        // The clamp belongs to losing the focus, so the test first makes sure that Tab has really
        // moved on.
        EXPECT_NE(dialog->focusWidget(), box);
        EXPECT_EQ(box->text(), c.left) << Shown();
        Click(dialog->cmdCancelSAT);
    });
}

// Limits are 3400 to 4200 for 5150 MHz, 10700 to 12750 for the other two oscillators, and 2000 to
// 45000 for the symbol rate. A comma works as the decimal mark although the model's separator is a
// point: 11722,5 ends as 11722. The long row of nines is beyond a 32-bit integer and must still
// end at 12750 and not wrap round.
INSTANTIATE_TEST_SUITE_P(
    Boxes, frmSintoniaSATClamp,
    ::testing::Values(ClampCase{"CBandBelow", 0, true, "2500", "3400"},
                      ClampCase{"CBandAbove", 0, true, "4500", "4200"},
                      ClampCase{"CBandInside", 0, true, "3999", "3999"},
                      ClampCase{"LowBandBelow", 1, true, "3700", "10700"},
                      ClampCase{"LowBandAbove", 1, true, "13000", "12750"},
                      ClampCase{"HighBandBelow", 2, true, "10000", "10700"},
                      ClampCase{"HighBandInside", 2, true, "12750", "12750"},
                      // One mark is taken: 11.804 is no 11804 but 12, below the band.
                      ClampCase{"LettersAndSignsAreNotTyped", 2, true, "1-1a.8,0x4", "10700"},
                      ClampCase{"AFractionIsDropped", 2, true, "11722,5", "11722"},
                      ClampCase{"TenDigitsFitAndAreClamped", 1, true, "99999999999", "12750"},
                      ClampCase{"SymbolRateBelow", 1, false, "1000", "2000"},
                      ClampCase{"SymbolRateAbove", 1, false, "50000", "45000"},
                      ClampCase{"SymbolRateInside", 1, false, "27500", "27500"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty box has no number to clamp. It returns to its last value, 27500, and not to the lower
// limit of 2000.
TEST_F(frmSintoniaSATTest, AnEmptiedBoxGetsBackItsValue) {
    Make();
    SideAReadBack();
    Open(0, [&] {
        // Focus gained by Tab selects the whole text, so the single Backspace that follows empties
        // the box.
        dialog->txtSymbolRate->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->txtSymbolRate, Qt::Key_Backspace);
        ASSERT_EQ(dialog->txtSymbolRate->text(), "");
        QTest::keyClick(dialog->txtSymbolRate, Qt::Key_Return);  // Enter moves on
        EXPECT_EQ(dialog->txtSymbolRate->text(), "27500");
        Click(dialog->cmdCancelSAT);
    });
}

// The limits are applied when the option is clicked, without entering the frequency box, so the
// box does not show a value the selected oscillator cannot take.
TEST_F(frmSintoniaSATTest, SelectingAnOscillatorClampsTheFrequencyAtOnce) {
    Make();
    SideAReadBack();
    model::InputData[0].SatelliteRow = kEurobird - 1;
    Open(0, [&] {
        testsupport::ClickGridCell(dialog->gridMuxes, 2, 0);
        ASSERT_EQ(dialog->txtFrequecySat->text(), "11747");
        // 11747 is cut to the top of the 5150 MHz range, 4200. The next click raises that to
        // 10700: the original 11747 is not remembered.
        Click(dialog->optOscillator[0]);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "4200");
        Click(dialog->optOscillator[2]);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "10700");
        // And the box keeps the range of the oscillator now selected.
        Type(dialog->txtFrequecySat, "3500");
        EXPECT_EQ(dialog->txtFrequecySat->text(), "10700");
        Click(dialog->cmdCancelSAT);
    });
}

// Runs through the states of the warning: off at the opening with horizontal power, on once no
// power is chosen, and off again with either of the other options.
TEST_F(frmSintoniaSATTest, NoLnbPowerBlinksRedUntilAnotherPowerIsChosen) {
    Make();
    SideAReadBack();
    Open(0, [&] {
        QRadioButton* none = dialog->optLNBPower[2];
        EXPECT_FALSE(dialog->TimerBlink.isActive());
        Click(none);
        EXPECT_TRUE(dialog->TimerBlink.isActive());
        // The first red comes with a timer tick and not with the click, so the colour is still the
        // resting one at this point.
        EXPECT_EQ(BackColour(none), ButtonFace());
        EXPECT_TRUE(widgettest::WaitFor([&] { return BackColour(none) == QColor(255, 0, 0); }));
        EXPECT_TRUE(none->autoFillBackground());  // the red is painted
        EXPECT_TRUE(widgettest::WaitFor([&] { return BackColour(none) == ButtonFace(); }));
        // Red is awaited a second time to prove that the colour alternates and does not change
        // just once.
        EXPECT_TRUE(widgettest::WaitFor([&] { return BackColour(none) == QColor(255, 0, 0); }));
        // Clicked just after red has been seen. Stopping the timer alone would leave the option
        // red, so the resting colour has to be put back as well.
        Click(dialog->optLNBPower[0]);
        EXPECT_FALSE(dialog->TimerBlink.isActive());
        EXPECT_EQ(BackColour(none), ButtonFace());
        Click(none);
        EXPECT_TRUE(widgettest::WaitFor([&] { return BackColour(none) == QColor(255, 0, 0); }));
        // Horizontal power has to stop the blink too, so the same sequence is run with the other
        // option.
        Click(dialog->optLNBPower[1]);
        EXPECT_FALSE(dialog->TimerBlink.isActive());
        EXPECT_EQ(BackColour(none), ButtonFace());
        Click(dialog->cmdCancelSAT);
    });
}

// The choices made in the dialog and the codes Tune must write for them. osc is the option index
// while oscillatorCode is the device's code; lnb and polarization carry the same number.
struct TuneCase {
    const char* name;
    int lnb, osc;
    bool tone;
    const char* frequency;
    // committed
    std::uint8_t polarization, oscillatorCode, toneCode;
    std::int32_t committedFrequency;
};

void PrintTo(const TuneCase& row, std::ostream* out) { *out << row.name; }

class frmSintoniaSATTune : public frmSintoniaSATTest, public ::testing::WithParamInterface<TuneCase> {};

// Everything is changed on side B and committed there. The selected rows and the name are written
// together with the tuning, while side A must keep what it had.
TEST_P(frmSintoniaSATTune, TuneCommitsTheChoiceIntoTheSidesRequestedTuning) {
    const TuneCase& c = GetParam();
    Make();
    SideAReadBack();
    model::InputData[1] = model::InputData[0];
    model::InputData[1].SatelliteRow = kEurobird - 1;
    // A copy, not a reference, so the checks at the end compare side A with its state before the
    // dialog was opened.
    const model::InputRecord sideAStart = model::InputData[0];
    Open(1, [&] {
        testsupport::ClickGridCell(dialog->gridSatellites, kAstra, 0);
        testsupport::ClickGridCell(dialog->gridMuxes, 3, 0);
        Click(dialog->optLNBPower[c.lnb]);
        // The oscillator comes before the typing because it sets the limits. Picking Astra 1's row
        // 3 (11954) left 10600 MHz selected, and 3800 typed under that would become 10700.
        Click(dialog->optOscillator[c.osc]);
        // A click toggles the box, and the transponder picked above has already set it by the band
        // rule, so it is clicked only when it differs from the wanted state.
        if (dialog->chk22KHzTone->isChecked() != c.tone) Click(dialog->chk22KHzTone);
        Type(dialog->txtFrequecySat, c.frequency);
        Type(dialog->txtSymbolRate, "27500");
        Click(dialog->cmdTuneSAT);
    });
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->PressCancel, model::False);
    const model::InputRecord& b = model::InputData[1];
    EXPECT_EQ(b.RequestedSatPolarization, c.polarization);
    EXPECT_EQ(b.RequestedSatOscillator, c.oscillatorCode);
    EXPECT_EQ(b.RequestedSatTone, c.toneCode);
    EXPECT_EQ(b.RequestedSatFrequency, c.committedFrequency);
    EXPECT_EQ(b.RequestedSatSymbolRate, 27500);
    EXPECT_EQ(b.SatelliteRow, kAstra - 1);
    EXPECT_EQ(b.TransponderRow, 2);
    EXPECT_EQ(b.SatelliteName, "Astra 1");
    // The read-back values and the other side stay as they were.
    EXPECT_EQ(b.SatFrequency, 11700);
    // Side B started from the same tuning values, so writing to the wrong record would show here.
    EXPECT_EQ(model::InputData[0].RequestedSatFrequency, sideAStart.RequestedSatFrequency);
    EXPECT_EQ(model::InputData[0].SatelliteRow, sideAStart.SatelliteRow);
    EXPECT_EQ(model::InputData[0].SatelliteName, sideAStart.SatelliteName);
}

// Options 0, 1 and 2 are committed as codes 2, 0 and 1. The second case sends the tone together
// with 9750 MHz, which the band rule would not choose: Tune takes the check box as it stands. In
// the last case 9000 exceeds the 5150 MHz range and is committed as 4200.
INSTANTIATE_TEST_SUITE_P(
    Codes, frmSintoniaSATTune,
    ::testing::Values(TuneCase{"VerticalCBandNoTone", 0, 0, false, "3800", 0, 2, 0, 3800},
                      TuneCase{"HorizontalLowBandTone", 1, 1, true, "11000", 1, 0, 1, 11000},
                      TuneCase{"NoPowerHighBand", 2, 2, true, "12500", 2, 1, 1, 12500},
                      // Typed out of range: the box clamps it as it is left for Tune.
                      TuneCase{"TypedOutOfRangeIsClamped", 0, 0, false, "9000", 0, 2, 0, 4200}),
    [](const auto& info) { return std::string(info.param.name); });

// Pressing Tune without leaving the box skips the clamp that runs when the focus is lost, so Tune
// has to check the box itself.
TEST_F(frmSintoniaSATTest, TuneByShortcutStillClampsTheBoxBeingEdited) {
    Make();
    SideAReadBack();
    Open(0, [&] {
        dialog->txtSymbolRate->setFocus(Qt::TabFocusReason);
        // The text is still selected from gaining the focus, so the digits replace 27500 and are
        // not appended to it.
        QTest::keyClicks(dialog->txtSymbolRate, "99000");
        ASSERT_EQ(dialog->focusWidget(), dialog->txtSymbolRate);
        dialog->cmdTuneSAT->click();  // as a keyboard shortcut presses it, the focus staying put
        // That press shows the rate held within the limits and commits nothing.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->txtSymbolRate->text(), "45000");
        // The box now holds 45000, which is within the limits, so this second press commits and
        // closes the dialog.
        dialog->cmdTuneSAT->click();
    });
    EXPECT_EQ(dialog->PressCancel, model::False);
    EXPECT_EQ(model::InputData[0].RequestedSatSymbolRate, 45000);
}

// The first opening changes the satellite, the power, the oscillator and the rate and is
// cancelled; the second must show none of that, since each opening fills the dialog from the
// side's read-back values.
TEST_F(frmSintoniaSATTest, CancelCommitsNothingAndTheNextOpeningStartsFromTheModel) {
    Make();
    SideAReadBack();
    model::InputRecord& a = model::InputData[0];
    // The requested values differ both from the read-back ones and from what is entered below, so
    // an unwanted commit from either source would be noticed.
    a.RequestedSatFrequency = 11111;
    a.RequestedSatSymbolRate = 22222;
    a.RequestedSatPolarization = 1;
    a.RequestedSatTone = 0;
    a.RequestedSatOscillator = 0;
    a.SatelliteName = "as before";
    Open(0, [&] {
        testsupport::ClickGridCell(dialog->gridSatellites, kEurobird, 0);
        Click(dialog->optLNBPower[2]);
        Click(dialog->optOscillator[0]);
        Type(dialog->txtSymbolRate, "3000");
        Click(dialog->cmdCancelSAT);
    });
    EXPECT_EQ(dialog->PressCancel, model::True);
    EXPECT_EQ(a.RequestedSatFrequency, 11111);
    EXPECT_EQ(a.RequestedSatSymbolRate, 22222);
    EXPECT_EQ(a.RequestedSatPolarization, 1);
    EXPECT_EQ(a.RequestedSatOscillator, 0);
    EXPECT_EQ(a.SatelliteRow, kHotBird - 1);
    // The stored row stays 3 although the opening itself selected grid row 2. Only Tune writes the
    // selection back.
    EXPECT_EQ(a.TransponderRow, 3);
    EXPECT_EQ(a.SatelliteName, "as before");

    Open(0, [&] {
        EXPECT_EQ(dialog->gridSatellites->Row(), kHotBird);
        EXPECT_EQ(dialog->gridMuxes->Row(), 2);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "11700");
        EXPECT_EQ(dialog->txtSymbolRate->text(), "27500");
        EXPECT_EQ(SelectedLnbPower(), 1);
        EXPECT_EQ(SelectedOscillator(), 1);
        // The cancelled showing ended with no power selected and the blink running. Neither may
        // carry over.
        EXPECT_FALSE(dialog->TimerBlink.isActive());
        Click(dialog->cmdTuneSAT);
    });
    // Tune after an earlier Cancel commits what the opening showed.
    EXPECT_EQ(a.RequestedSatFrequency, 11700);
    EXPECT_EQ(a.RequestedSatSymbolRate, 27500);
    EXPECT_EQ(a.RequestedSatPolarization, 1);
    EXPECT_EQ(a.RequestedSatOscillator, 0);
    // Grid row 2, found by the frequency 11700, is committed as row 1 and replaces the stored 3.
    EXPECT_EQ(a.TransponderRow, 1);
    EXPECT_EQ(a.SatelliteName, "Hot Bird");
}

// The language changes after construction, so the Italian texts can only come from the opening.
// The window title is the same before and after.
TEST_F(frmSintoniaSATTest, CaptionsFollowTheLanguageAtEachOpening) {
    Make();
    SideAReadBack();
    model::LanguageCode = "ita";
    Open(0, [&] {
        EXPECT_EQ(dialog->lblSatellites->text(), "Satelliti");
        EXPECT_EQ(dialog->lblMuxes->text(), "Multiplex su Hot Bird");
        EXPECT_EQ(dialog->gridMuxes->TextMatrix(0, 0), "Frequenza");
        EXPECT_EQ(dialog->frameLNBPower->title(), "Polarizzazione");
        EXPECT_EQ(dialog->gridMuxes->TextMatrix(0, 1), "Polarizzazione");
        // Not from the string table: the same in every language.
        EXPECT_EQ(dialog->cmdTuneSAT->text(), "Tune");
        EXPECT_EQ(dialog->optOscillator[2]->text(), "10600 MHz");
        Click(dialog->cmdCancelSAT);
    });
    EXPECT_EQ(dialog->windowTitle(), "Tune DVB-S Configurator");
}

// Stored rows as a settings file might hold them, and the selection that must result. The model's
// rows are zero-based, the grid's start at 1.
struct StoredRowCase {
    const char* name;
    int satelliteRow, transponderRow;
    // selected on opening, and committed by Tune
    int gridSatellite, gridMux;
    const char* committedName;
};

void PrintTo(const StoredRowCase& row, std::ostream* out) { *out << row.name; }

class frmSintoniaSATStoredRows : public frmSintoniaSATTest,
                                 public ::testing::WithParamInterface<StoredRowCase> {};

// A stored row can lie outside the current catalogue. The opening then falls back to Hot Bird or
// to the first transponder, and Tune replaces the unusable rows with those selected.
TEST_P(frmSintoniaSATStoredRows, RowsOutsideTheCatalogueLeaveAValidSelection) {
    const StoredRowCase& c = GetParam();
    for (auto& side : model::InputData) {
        side.SatelliteRow = static_cast<std::int16_t>(c.satelliteRow);
        side.TransponderRow = static_cast<std::int16_t>(c.transponderRow);
        side.SatelliteName = "kept";
    }
    Make();
    // A row that names no satellite gives no name at start-up.
    EXPECT_EQ(model::InputData[0].SatelliteName,
              c.satelliteRow >= 0 && c.satelliteRow < 5 ? "Hot Bird" : "kept");
    // With a matching frequency the list search would decide the transponder row and the stored
    // row would not be tried at all.
    model::InputData[0].SatFrequency = 12345;  // in no entry
    Open(0, [&] {
        EXPECT_EQ(dialog->gridSatellites->Row(), c.gridSatellite);
        EXPECT_EQ(dialog->gridMuxes->Row(), c.gridMux);
        Click(dialog->cmdTuneSAT);
    });
    // Checks that the repaired row is what gets stored: 74 in the first case becomes 2 - 1 = 1.
    EXPECT_EQ(model::InputData[0].SatelliteRow, c.gridSatellite - 1);
    EXPECT_EQ(model::InputData[0].TransponderRow, c.gridMux - 1);
    EXPECT_EQ(model::InputData[0].SatelliteName, c.committedName);
}

// 32767 is the largest int16_t, where adding one for the grid row no longer fits that type. In the
// last case 7 is just past the end: seven entries have rows 0 to 6.
INSTANTIATE_TEST_SUITE_P(Rows, frmSintoniaSATStoredRows,
                         ::testing::Values(StoredRowCase{"SettingsDefaults", 74, 51, kHotBird, 1, "Hot Bird"},
                                           StoredRowCase{"Negative", -1, -3, kHotBird, 1, "Hot Bird"},
                                           StoredRowCase{"Largest", 32767, 32767, kHotBird, 1, "Hot Bird"},
                                           StoredRowCase{"SatelliteInsideTransponderOutside", 1, 7, kHotBird,
                                                         1, "Hot Bird"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same rows, 74 and 51, that fall outside the small test catalogue are used here with the
// shipped one, where row 74 exists and must be selected.
TEST_F(frmSintoniaSATTest, TheShippedCatalogueWithTheSettingsDefaultsOpensOnTheStoredRows) {
    for (auto& side : model::InputData) {
        side.SatelliteRow = 74;
        side.TransponderRow = 51;
    }
    Make(app::ShippedCatalogue("transponder.ini"));
    // indexOf returns -1 for a missing key, which plus one gives 0, the heading row. The ASSERT
    // that follows catches that case.
    const int hotBird = static_cast<int>(model::InputData[0].SatelliteKeys.indexOf("0130")) + 1;
    ASSERT_GT(hotBird, 0);
    // Load shows the default satellite; the settings' default row names a
    // satellite of the shipped list, which the first opening selects.
    EXPECT_EQ(dialog->gridSatellites->Row(), hotBird);
    ASSERT_GT(model::InputData[0].SatelliteKeys.size(), 75);
    // The name is read from the grid at row 74 + 1 and not written into the test, so the test does
    // not depend on which satellite stands there.
    const QString stored = dialog->gridSatellites->TextMatrix(75, 1);
    model::InputData[1].SatFrequency = 11034;
    Open(1, [&] {
        EXPECT_EQ(dialog->gridSatellites->Row(), 75);
        EXPECT_EQ(dialog->lblMuxes->text(), "Muxes on " + stored);
        // Only a valid row is required, since whether 11034 is found depends on the contents of
        // the shipped list.
        EXPECT_GE(dialog->gridMuxes->Row(), 1);
        Click(dialog->cmdTuneSAT);
    });
    EXPECT_EQ(model::InputData[1].SatelliteRow, 74);
    EXPECT_EQ(model::InputData[1].SatelliteName, stored);
}

// Without a catalogue the dialog remains usable as plain entry boxes: placeholders fill the grids,
// clicks on them change nothing, and Tune commits the read-back tuning.
TEST_F(frmSintoniaSATTest, WithoutACatalogueTheGridsShowPlaceholdersAndTuneStillWorks) {
    model::InputData[0].SatelliteName = "kept";
    model::InputData[0].SatelliteRow = 3;
    MakeWithoutCatalogue();
    EXPECT_TRUE(model::InputData[0].SatelliteKeys.isEmpty());
    // With no key to look up, loading leaves the side's name alone. Tune later does replace it,
    // with an empty one.
    EXPECT_EQ(model::InputData[0].SatelliteName, "kept");
    ASSERT_EQ(dialog->gridSatellites->Rows(), 2);
    EXPECT_EQ(dialog->gridSatellites->TextMatrix(1, 0), "-");
    EXPECT_EQ(dialog->gridSatellites->TextMatrix(1, 1), "-");
    ASSERT_EQ(dialog->gridMuxes->Rows(), 2);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(dialog->gridMuxes->TextMatrix(1, c), "-");
    EXPECT_EQ(dialog->lblMuxes->text(), "Muxes on None");
    // Nothing was read, so this is false, unlike for a satellite that has a section with no
    // entries.
    EXPECT_FALSE(dialog->TransponderListLoaded());

    SideAReadBack();
    model::InputData[0].SatelliteRow = 3;
    Open(0, [&] {
        testsupport::ClickGridCell(dialog->gridSatellites, 1, 1);
        testsupport::ClickGridCell(dialog->gridMuxes, 1, 0);
        EXPECT_EQ(dialog->txtFrequecySat->text(), "11700");
        EXPECT_EQ(dialog->lblMuxes->text(), "Muxes on None");
        Click(dialog->cmdTuneSAT);
    });
    EXPECT_EQ(model::InputData[0].RequestedSatFrequency, 11700);
    // The stored row 3 has no counterpart in a grid with a single placeholder row, so the selected
    // row 1 is committed as 0.
    EXPECT_EQ(model::InputData[0].SatelliteRow, 0);
    EXPECT_EQ(model::InputData[0].TransponderRow, 0);
    EXPECT_EQ(model::InputData[0].SatelliteName, "");
}

// The default key 0130 is absent, so the first satellite becomes current, and its transponders
// have to be loaded as well and not just its row selected.
TEST_F(frmSintoniaSATTest, ACatalogueWithoutTheDefaultSatelliteStillShowsTheFirstOnesTransponders) {
    Make("[List]\r\n0192=Astra 1\r\n0235=Astra 3\r\n[0192]\r\n0=1\r\n1=12188,H,27500\r\n");
    EXPECT_EQ(dialog->gridSatellites->Row(), 1);
    EXPECT_TRUE(dialog->TransponderListLoaded());
    EXPECT_EQ(dialog->gridMuxes->TextMatrix(1, 0), "12188");
    EXPECT_EQ(dialog->lblMuxes->text(), "Muxes on Astra 1");
}

// Catalogue entries that carry command texts and control characters. A bare
// CR ends a line of an INI file, so what follows it never joins the value.
const char* const kHostileCatalogue =
    "[List]\r\n"
    "0130=Hot Bird\x07TUNER 1, 2, 3\r\n"
    "[0130]\r\n"
    "0=7\r\n"
    "1=RESET,V,27500\r\n"
    "2=11766 RESET,H,27500\r\n"
    "3=11766,V,27500 GETTUNER\r\n"
    "4=11766;GETLISTTUNER,H,2750O\r\n"
    "5=12345,H,27500,\x1bRESET\r\n"
    "6=11804\rRESET,V,27500\r\n"
    "7=\xd9\xa1\xd9\xa2\xd9\xa3,H,\xef\xbc\x92\xef\xbc\x97\r\n";

// One clicked row and what must be in the boxes afterwards. lnb is the option index and doubles as
// the expected polarization code.
struct HostileCase {
    int row;
    const char* frequency;  // what the boxes hold after the row is applied
    const char* symbolRate;
    int lnb;
};

// Catalogue text may reach the boxes only as a plain number. Each entry is applied and tuned, and
// both the boxes and the requested values are checked, because the requested values are what the
// dialog hands on.
TEST_F(frmSintoniaSATTest, CatalogueTextNeverReachesTheBoxesOrTheRequestedTuning) {
    Make(kHostileCatalogue);
    ASSERT_EQ(model::InputData[0].TransponderEntries.size(), 7);
    // Index 5 is entry 6. It ends at the bare CR, so neither a polarization nor a symbol rate is
    // left in it.
    EXPECT_EQ(model::InputData[0].TransponderEntries[5], "11804");
    const QRegularExpression digits("^[0-9]+$");
    SideAReadBack();
    // This catalogue has one satellite, so the row set by SideAReadBack, 1, would lie outside it.
    model::InputData[0].SatelliteRow = 0;
    model::InputData[0].SatFrequency = 11000;
    model::InputData[0].SatSymbolRate = 22000;
    // Each row starts from the read-back values: 11000 MHz, 22000 Ksym/s.
    const HostileCase cases[] = {
        {1, "11000", "22000", 1},  // frequency is a command: nothing applies
        {2, "11000", "22000", 1},  // a command after the frequency
        {3, "11766", "22000", 0},  // a command after the symbol rate
        {4, "11000", "22000", 1},  // a separator that is no comma
        {5, "12345", "27500", 1},  // an escape in an ignored field
        {6, "11804", "22000", 2},  // what followed the CR is gone, and the power with it
        {7, "11000", "22000", 1},  // digits of other scripts are no number
    };
    // Entry 1 has no valid frequency, so its V and 27500 are ignored as well. Entry 3 has a valid
    // frequency and only a bad symbol rate, so 11766 and vertical power apply and the rate stays
    // 22000. Entry 6 has no polarization, which means no power. The openings do not affect one
    // another, because they start from the read-back fields while Tune writes the requested ones.
    for (const HostileCase& c : cases) {
        // Adds the row to every failure message inside the loop, since the checks themselves are
        // the same for all cases.
        SCOPED_TRACE("row " + std::to_string(c.row));
        Open(0, [&] {
            testsupport::ClickGridCell(dialog->gridMuxes, c.row, 0);
            EXPECT_EQ(dialog->txtFrequecySat->text(), c.frequency) << Shown();
            EXPECT_EQ(dialog->txtSymbolRate->text(), c.symbolRate) << Shown();
            EXPECT_EQ(SelectedLnbPower(), c.lnb) << Shown();
            EXPECT_TRUE(digits.match(dialog->txtFrequecySat->text()).hasMatch());
            EXPECT_TRUE(digits.match(dialog->txtSymbolRate->text()).hasMatch());
            Click(dialog->cmdTuneSAT);
        });
        const model::InputRecord& a = model::InputData[0];
        EXPECT_EQ(QString::number(a.RequestedSatFrequency), c.frequency);
        EXPECT_EQ(QString::number(a.RequestedSatSymbolRate), c.symbolRate);
        EXPECT_EQ(a.RequestedSatPolarization, c.lnb);
        EXPECT_EQ(a.TransponderRow, c.row - 1);
        // The name is only shown and kept, never sent.
        EXPECT_EQ(a.SatelliteName, "Hot Bird\x07TUNER 1, 2, 3");
        // Tune has stored the clicked row. 11000 is in no entry, so the next opening would start
        // from that row; resetting it gives each case the same start.
        model::InputData[0].TransponderRow = 0;
    }
}

}  // namespace
