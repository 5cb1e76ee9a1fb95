// The terrestrial input dialog and the DVB-T output dialog driven through
// their real widgets: the region and channel grids of a small catalogue, the
// frequency box with its clamp and locale separator, the band list, the DVB-T
// modulation controls with their enable rules, and the Tune / Cancel hand-off
// into the side's record.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "common/SatDialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaTV.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Grid.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {
// In DialogFrameTest.cpp.
void RunModal(DialogFrame& dialog, const std::function<void()>& whileShown, QWidget* owner = nullptr);
bool OperatorClose(QWidget& window);
}  // namespace dialogtest

namespace {

using testsupport::ClickGridCell;

// Three regions, the default one second; in it an empty entry, a band with a
// blank before its digit, a 6 MHz channel and an entry of two fields.
const char* const kCatalogue =
    "[List]\r\n"
    "0200=North\r\n"
    "0146=Europe\r\n"
    "0300=Small\r\n"
    "[0200]\r\n"
    "0=2\r\n"
    "1=N5,177.5,DVBT,QAM/AUTO,1\r\n"
    "2=N6,184.5,DVBT,QAM/AUTO,1\r\n"
    "[0146]\r\n"
    "0=6\r\n"
    "1=E21,474,DVBT,QAM/AUTO,2\r\n"
    "2=\r\n"
    "3=E23,490,DVBT,QAM/AUTO,2\r\n"
    "4=E24,498,DVBT,QAM/AUTO, 2\r\n"
    "5=C6,527,DVBT,QAM/AUTO,0\r\n"
    "6=Short,530\r\n"
    "[0300]\r\n"
    "0=0\r\n";

// Grid rows.
constexpr int kNorth = 1, kEurope = 2, kSmall = 3;
// Both sets count from 1 because grid row 0 holds the headings. The model's records count from 0,
// so the tests write and expect "k... - 1": kC6 is grid row 5 and is stored as DttChannelRow 4.
constexpr int kE21 = 1, kEmpty = 2, kE23 = 3, kE24 = 4, kC6 = 5, kShort = 6;

// Gives a test a reset model and its own catalogue file on disk. The dialogs fill their grids
// while they are constructed, so a test that needs another separator or stored row at load sets it
// before it declares the dialog.
class TerrestrialDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
        // The tests compare against English texts and a full stop in the numbers, so both are
        // fixed here instead of being left to the reset state.
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::AppTitle = "Configurator";
        ASSERT_TRUE(folder.isValid());
        model::TerrestrialIniPath = folder.filePath("terrestrial.ini");
        QFile file(model::TerrestrialIniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is opened without text translation, so the line ends reach the disk as written
        // above. It is closed when SetUp returns, which puts the whole text on disk before a test
        // body constructs a dialog.
        file.write(kCatalogue);
    }

    // Runs one modal session for side A (0) or side B (1). The side has to be set before the
    // dialog is shown, because opening loads that side's record. The bodies passed in end with
    // Tune or Cancel, and what was committed is checked after this returns.
    static void Open(TerrestrialDialog& dialog, int side, const std::function<void()>& whileShown) {
        dialog.ChannelSelect = static_cast<std::int16_t>(side);
        dialogtest::RunModal(dialog, [&] {
            dialog.activateWindow();
            // Focus changes take effect in the active window, and the boxes are entered and left
            // by focus. Without this wait the Tab that ends an entry might not trigger the box's
            // rounding and clamp.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, widgettest::kDeadlineMs));
            whileShown();
        });
    }

    // The operator enters a box, types and leaves it with Tab.
    static void Type(NumericBox* box, const QString& text) {
        // The typed text must replace what the box shows, not add to it: the frequency cases run
        // one after another in the same box, and "47.5" is expected as 47.500 straight after
        // 48.000.
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, text);
        // Leaving the box is what finishes the value. Until then it keeps the raw text, as the
        // comma test shows with "474,5" before Tab and "474,500" after it.
        QTest::keyClick(box, Qt::Key_Tab);
    }
    static void Choose(QComboBox* list, int position) {
        list->setFocus(Qt::TabFocusReason);
        // Home makes the number of Down presses an absolute position, whatever entry was current
        // before.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < position; ++i) QTest::keyClick(list, Qt::Key_Down);
        // A failed ASSERT here returns from this helper only. The test body goes on with the wrong
        // entry selected, so later failures may follow from this one.
        ASSERT_EQ(list->currentIndex(), position);
    }
    static void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    static QStringList Items(const QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items;
    }

    // A member of the fixture, so the folder outlives the dialogs in the test bodies and is
    // deleted with the catalogue when the test ends.
    QTemporaryDir folder;
};

// The dialog is never shown here: the checks describe what construction alone leaves in the grids,
// the boxes and the model.
TEST_F(TerrestrialDialogsTest, LoadShowsTheRegionsAndLoadsTheDefaultRegionForSideA) {
    // The region has six channels, stored as rows 0 to 5, so 8 matches none and loading has to
    // fall back to row 0.
    model::InputData[0].DttChannelRow = 8;  // config.ini's default: no row of this region
    frmSintoniaDTT dialog;
    platform::Grid* regions = dialog.gridRegions;
    // Rows() counts the heading too: three regions give 4, and the six channels below give 7.
    ASSERT_EQ(regions->Rows(), 4);
    EXPECT_EQ(regions->TextMatrix(0, 0), "Status");
    EXPECT_EQ(regions->TextMatrix(0, 1), "Region");
    EXPECT_EQ(regions->TextMatrix(2, 0), "0146");
    EXPECT_EQ(regions->TextMatrix(3, 1), "Small");
    EXPECT_EQ(regions->Row(), kEurope);
    platform::Grid* channels = dialog.gridChannels;
    ASSERT_EQ(channels->Rows(), 7);
    EXPECT_EQ(QStringList({channels->TextMatrix(0, 0), channels->TextMatrix(0, 1), channels->TextMatrix(0, 2)}),
              QStringList({"Channel", "Frequency", "Band"}));
    // The catalogue's band code runs against the order of the band list: code 2 is 8 MHz at list
    // index 0, and code 0 is 6 MHz at index 2. The code " 2" with its blank is not recognised and
    // shows "N.D.". An empty or too short entry keeps a blank row, so the rows after it still
    // match their catalogue keys.
    const QStringList shown[] = {{"E21", "474.000", "8 MHz"}, {"", "", ""},          {"E23", "490.000", "8 MHz"},
                                 {"E24", "498.000", "N.D."},  {"C6", "527.000", "6 MHz"}, {"", "", ""}};
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(QStringList({channels->TextMatrix(r, 0), channels->TextMatrix(r, 1), channels->TextMatrix(r, 2)}),
                  shown[r - 1])
            << "row " << r;
    EXPECT_EQ(dialog.lblChannel->text(), "Channel on Europe");
    EXPECT_EQ(Items(dialog.cmbBand), QStringList({"8 MHz", "7 MHz", "6 MHz", "5 MHz"}));
    EXPECT_EQ(dialog.cmbBand->currentIndex(), 0);
    EXPECT_EQ(dialog.txtFrequencyTV->text(), "000.000") << "loading touches no box";
    EXPECT_EQ(dialog.windowTitle(), "Tune DVB-T Configurator");
    EXPECT_EQ(dialog.PressCancel, model::False);
    EXPECT_FALSE(dialog.IsDialogActive());

    // The list starts at 0 and is one longer than the region: index 1 is the entry with key 2, and
    // six channels give seven entries. A region without channels therefore leaves one empty entry,
    // as the next test checks.
    EXPECT_EQ(model::InputData[0].DttChannelEntries.size(), 7);
    EXPECT_EQ(model::InputData[0].DttChannelEntries[1], ", , , ");
    EXPECT_EQ(model::InputData[0].DttChannelRow, 0) << "a stored row the region lacks";
    EXPECT_EQ(model::InputData[0].DttChannelName, "E21");
    // Construction loads channels for side A alone, while the region keys go to both sides.
    EXPECT_TRUE(model::InputData[1].DttChannelEntries.isEmpty());
    EXPECT_EQ(model::InputData[1].DttRegionKeys, model::InputData[0].DttRegionKeys);
    EXPECT_TRUE(model::OutputData[0].DvbtChannelEntries.isEmpty()) << "the DVB-T dialog's own fields";
    EXPECT_FALSE(dialogtest::OperatorClose(dialog)) << "the operator cannot close it from its frame";
}

TEST_F(TerrestrialDialogsTest, OpeningShowsTheReportedTuningAndPicksTakeTheChannels) {
    frmSintoniaDTT dialog;
    model::InputRecord& a = model::InputData[0];
    // E21 is stored here but 490 MHz is reported, so the selected row tells which of the two the
    // dialog follows.
    a.DttRegionRow = kEurope - 1;
    a.DttChannelRow = kE21 - 1;
    a.DttFrequency = 490;  // the reported frequency wins over the stored row
    // The channel E23 has 8 MHz, index 0 in the list. Index 1 differs from it, so the band shown
    // reveals whether it came from the report or from the row.
    a.DttBand = 1;
    Open(dialog, 0, [&] {
        EXPECT_TRUE(dialog.IsDialogActive());
        EXPECT_EQ(dialog.gridChannels->Row(), kE23);
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "490.000");
        EXPECT_EQ(dialog.cmbBand->currentIndex(), 1) << "the reported band, not the row's";

        struct Pick {
            int row;
            const char* frequency;
            int band;
        };
        // The blank rows of an empty and of a short entry take nothing.
        for (const Pick p : {Pick{kC6, "527.000", 2}, Pick{kEmpty, "527.000", 2}, Pick{kE24, "498.000", 0},
                             Pick{kShort, "498.000", 0}, Pick{kE23, "490.000", 0}}) {
            // No channel of this region selects index 3, so it works as a marker: it survives a
            // click on a blank row and is overwritten by a real channel. E24, with its
            // unrecognised band, selects index 0.
            dialog.cmbBand->setCurrentIndex(3);
            ClickGridCell(dialog.gridChannels, p.row, 1);
            EXPECT_EQ(dialog.txtFrequencyTV->text(), p.frequency) << p.row;
            EXPECT_EQ(dialog.cmbBand->currentIndex(), p.row == kEmpty || p.row == kShort ? 3 : p.band) << p.row;
        }
        // A click on the current row applies it again after an edit.
        Type(dialog.txtFrequencyTV, "600");
        // E23 is already the current row, so no row change takes place. The click itself has to
        // apply the channel, or the typed 600 would stay.
        ClickGridCell(dialog.gridChannels, kE23, 1);
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "490.000");

        // Another region: its first channel is applied.
        ClickGridCell(dialog.gridRegions, kNorth, 1);
        // Two channels and the heading row.
        EXPECT_EQ(dialog.gridChannels->Rows(), 3);
        EXPECT_EQ(dialog.gridChannels->Row(), 1);
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "177.500");
        // N5 has band code 1, which is 7 MHz at index 1.
        EXPECT_EQ(dialog.cmbBand->currentIndex(), 1);
        EXPECT_EQ(dialog.lblChannel->text(), "Channel on North");
        // The other cell of the current region row reloads it the same way.
        ClickGridCell(dialog.gridChannels, 2, 0);
        // The second channel is picked first so that the reload below has something to undo: back
        // to row 1 and 177.500.
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "184.500");
        ClickGridCell(dialog.gridRegions, kNorth, 0);
        EXPECT_EQ(dialog.gridChannels->Row(), 1);
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "177.500");
        // A region without channels: the placeholder row, the box kept.
        ClickGridCell(dialog.gridRegions, kSmall, 1);
        EXPECT_EQ(dialog.gridChannels->TextMatrix(1, 0), "-");
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "177.500");
        // The placeholder "-" exists in the grid only; the model holds a single empty string.
        EXPECT_EQ(a.DttChannelEntries, QStringList{QString()});

        // Tune takes the region and channel from the grids, so the empty region is left before a
        // channel is picked. C6 has band code 0, which is stored as list index 2.
        ClickGridCell(dialog.gridRegions, kEurope, 1);
        ClickGridCell(dialog.gridChannels, kC6, 0);
        Press(dialog.cmdTuneTV);
    });
    EXPECT_EQ(dialog.PressCancel, model::False);
    // Tune writes the requested frequency and band, the two rows and the channel name. The
    // frequency the device reported stays at 490 until the device itself reports another.
    EXPECT_FLOAT_EQ(a.RequestedDttFrequency, 527.0f);
    EXPECT_EQ(a.RequestedDttBand, 2);
    EXPECT_EQ(a.DttRegionRow, kEurope - 1);
    EXPECT_EQ(a.DttChannelRow, kC6 - 1);
    EXPECT_EQ(a.DttChannelName, "C6");
    EXPECT_FLOAT_EQ(a.DttFrequency, 490.0f) << "the reported tuning is only read";
}

TEST_F(TerrestrialDialogsTest, FrequencyBoxClampsTheRoundedValueAndShowsThreeDecimals) {
    frmSintoniaDTT dialog;
    struct Case {
        const char* typed;
        const char* shown;
    };
    Open(dialog, 0, [&] {
        // The value is rounded to whole MHz only for the comparison with 48 and 858, and a value
        // within the limits keeps its decimals. 47.4 rounds to 47 and becomes 48, while 47.5
        // rounds to 48 and stays 47.500. 858.5 counts as 858, half going to the even number, and
        // stays; 858.6 rounds to 859 and is cut to 858. Letters, the minus and a second separator
        // are dropped, so "474.1.2" gives 474.12.
        for (const Case c :
             {Case{"47.4", "48.000"}, Case{"47.5", "47.500"}, Case{"858.5", "858.500"},
              Case{"858.6", "858.000"}, Case{"0", "48.000"}, Case{"12345", "858.000"},
              Case{"5a-b,4", "48.000"}, Case{"474.1.2", "474.120"}, Case{"474,5", "474.500"}}) {
            Type(dialog.txtFrequencyTV, c.typed);
            EXPECT_EQ(dialog.txtFrequencyTV->text(), c.shown) << c.typed;
        }
        Type(dialog.txtFrequencyTV, "700");
        // The band is set by hand after the frequency, and its list position is what Tune stores.
        Choose(dialog.cmbBand, 3);
        Press(dialog.cmdTuneTV);
    });
    const model::InputRecord& a = model::InputData[0];
    EXPECT_FLOAT_EQ(a.RequestedDttFrequency, 700.0f);
    EXPECT_EQ(a.RequestedDttBand, 3);
    EXPECT_EQ(a.DttChannelName, "") << "no channel of the region has 700 MHz";

    // A box that reports a frequency below the box's limits (0 MHz): the box
    // opens with it and Tune commits a frequency the box takes.
    model::ResetToStart();
    // The reset takes side B's frequency back to 0, and the same dialog is then opened for that
    // side.
    testsupport::ModelValuesReported();
    // The first Tune shows that frequency and commits nothing.
    Open(dialog, 1, [&] {
        // Opening shows the reported value as it is. The clamp acts when the box is left or Tune
        // is pressed, not on load.
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "0.000");
        Press(dialog.cmdTuneTV);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "48.000");
        EXPECT_FLOAT_EQ(model::InputData[1].RequestedDttFrequency, 0.0f);
        // The box now shows a value within its limits, so this second press commits it and closes
        // the dialog.
        Press(dialog.cmdTuneTV);
    });
    EXPECT_FLOAT_EQ(model::InputData[1].RequestedDttFrequency, 48.0f);
}

TEST_F(TerrestrialDialogsTest, CommaLocaleTakesAFullStopAsTheSeparatorOnce) {
    // Separator and language are set before the dialog exists, because the grid's frequencies are
    // formatted during construction, as the check right after it shows.
    model::DecimalSeparator = ",";
    model::LanguageCode = "ita";
    model::InputData[0].DttRegionRow = kEurope - 1;
    frmSintoniaDTT dialog;
    EXPECT_EQ(dialog.gridChannels->TextMatrix(kE21, 1), "474,000");
    Open(dialog, 0, [&] {
        // The expected captions come from the same text table the dialogs use, so the test holds
        // without repeating the Italian words.
        EXPECT_EQ(dialog.lblFrequency->text(), DialogFrame::Text(16));
        EXPECT_EQ(dialog.cmdCancelTV->text(), DialogFrame::Text(4));
        dialog.txtFrequencyTV->setFocus(Qt::TabFocusReason);
        // Type() would leave the box at once. The keys are sent directly here to see the text
        // while it is still being edited.
        QTest::keyClicks(dialog.txtFrequencyTV, "474.");
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "474,");
        // A separator is already present, so both the full stop and the comma are refused and just
        // the 5 is added.
        QTest::keyClicks(dialog.txtFrequencyTV, ".,5");
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "474,5");
        QTest::keyClick(dialog.txtFrequencyTV, Qt::Key_Tab);
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "474,500");
        ClickGridCell(dialog.gridChannels, kE23, 1);
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "490,000");
        Press(dialog.cmdTuneTV);
    });
    // The comma must be read back as the decimal separator: "490,000" is 490 MHz, not 490000.
    EXPECT_FLOAT_EQ(model::InputData[0].RequestedDttFrequency, 490.0f);
    EXPECT_EQ(model::InputData[0].DttChannelName, "E23");
}

TEST_F(TerrestrialDialogsTest, CancelCommitsNothingAndStoredRowsOutOfRangeSelectNothing) {
    frmSintoniaDTT dialog;
    model::InputRecord& a = model::InputData[0];
    // config.ini's defaults, beyond this catalogue's ends.
    a.DttRegionRow = 146;
    a.DttChannelRow = 8;
    // Three frequencies are kept apart: 490 was requested, 600 is reported and 700 is typed below.
    // The results then show which one a step used.
    a.RequestedDttFrequency = 490;
    a.RequestedDttBand = 1;
    a.DttFrequency = 600;
    Open(dialog, 0, [&] {
        EXPECT_EQ(dialog.gridRegions->Row(), kEurope) << "the selection stays";
        EXPECT_EQ(dialog.gridChannels->Row(), kE21);
        ClickGridCell(dialog.gridChannels, kC6, 0);
        // Both the channel click and this entry have to be forgotten by Cancel.
        Type(dialog.txtFrequencyTV, "700");
        Press(dialog.cmdCancelTV);
    });
    EXPECT_EQ(dialog.PressCancel, model::True);
    EXPECT_FLOAT_EQ(a.RequestedDttFrequency, 490.0f);
    EXPECT_EQ(a.RequestedDttBand, 1);
    EXPECT_EQ(a.DttRegionRow, 146);
    EXPECT_EQ(a.DttChannelRow, 8) << "kept";
    EXPECT_EQ(a.DttChannelName, "E23") << "the name of the last requested frequency";

    // The next opening starts again from the device model.
    Open(dialog, 0, [&] {
        // The box is filled from the reported 600, neither from the cancelled 700 nor from the
        // requested 490.
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "600.000");
        Press(dialog.cmdTuneTV);
    });
    EXPECT_FLOAT_EQ(a.RequestedDttFrequency, 600.0f);
    // Tune stores the region selected in the grid, so the out-of-range 146 is replaced by 1.
    EXPECT_EQ(a.DttRegionRow, kEurope - 1);
}

TEST_F(TerrestrialDialogsTest, SideBOnTheRowThatIsCurrentLoadsNothing) {
    frmSintoniaDTT dialog;
    // Both sides point at the region that construction has already selected, so opening either
    // side moves no region row.
    model::InputData[0].DttRegionRow = model::InputData[1].DttRegionRow = kEurope - 1;
    model::InputData[1].DttFrequency = 474;
    Open(dialog, 0, [&] { Press(dialog.cmdCancelTV); });
    Open(dialog, 1, [&] {
        EXPECT_EQ(dialog.gridChannels->Row(), 1);
        Press(dialog.cmdCancelTV);
    });
    // Channels are loaded into a side's record when a region is loaded for it. The region row did
    // not move, so side B got neither entries nor a name, although its channel row was found by
    // frequency.
    EXPECT_TRUE(model::InputData[1].DttChannelEntries.isEmpty());
    EXPECT_EQ(model::InputData[1].DttChannelName, "");
    // Picking a region while editing side B loads side B's entries.
    Open(dialog, 1, [&] {
        // The click loads the region again even though its row is current, and this time into the
        // side being edited.
        ClickGridCell(dialog.gridRegions, kEurope, 1);
        Press(dialog.cmdTuneTV);
    });
    EXPECT_EQ(model::InputData[1].DttChannelEntries.size(), 7);
    EXPECT_FLOAT_EQ(model::InputData[1].RequestedDttFrequency, 474.0f);
    EXPECT_EQ(model::InputData[1].DttChannelName, "E21");
}

// --- The DVB-T output dialog ------------------------------------------------

class frmSintoniaTVTest : public TerrestrialDialogsTest {
protected:
    // Output A as the device last reported it.
    static void ReportedChannel() {
        // The settings below differ from what the dialog selects on construction (for example
        // guard 2 against index 3, mode 1 against 2). A control that opening failed to load would
        // therefore be noticed.
        model::OutputRecord& o = model::OutputData[0];
        o.DvbtRegionRow = kEurope - 1;
        o.DvbtFrequency = 474;
        o.DvbtFec = 2;
        o.DvbtMapping = 1;
        o.DvbtBand = 1;
        o.DvbtMode = 1;
        o.DvbtGuard = 2;
        o.DvbtInDepth = 1;
        o.DvbtCellIdStatus = 0;
        o.DvbtCellIdValue = 1234;
    }
    // Packs the settings in a fixed order: FEC, mapping, band, mode, guard, in-depth, cell id
    // status, cell id value. The expected vectors in the tests below follow that order.
    static std::vector<int> Channel() {
        const model::OutputRecord& o = model::OutputData[0];
        return {o.DvbtFec, o.DvbtMapping, o.DvbtBand, o.DvbtMode, o.DvbtGuard, o.DvbtInDepth, o.DvbtCellIdStatus,
                o.DvbtCellIdValue};
    }
};

TEST_F(frmSintoniaTVTest, LoadSelectsTheDefaultsAndDisablesTheModulation) {
    frmSintoniaTV dialog;
    EXPECT_EQ(Items(dialog.cmbFEC), QStringList({"1/2", "2/3", "3/4", "5/6", "7/8"}));
    EXPECT_EQ(Items(dialog.cmbMapping), QStringList({"QPSK", "16QAM", "64QAM"}));
    EXPECT_EQ(Items(dialog.cmbMode), QStringList({"2K", "8K", "4K"}));
    EXPECT_EQ(Items(dialog.cmbGuard), QStringList({"1/32", "1/16", "1/8", "1/4"}));
    EXPECT_EQ(QStringList({dialog.cmbFEC->currentText(), dialog.cmbMapping->currentText(),
                           dialog.cmbBand->currentText(), dialog.cmbMode->currentText(),
                           dialog.cmbGuard->currentText()}),
              QStringList({"1/2", "QPSK", "5 MHz", "4K", "1/4"}));
    // Before it is opened the dialog has read neither the operator mode nor the hardware version,
    // and the modulation controls start out locked.
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.cmbFEC, dialog.cmbMapping, dialog.cmbMode,
                                                            dialog.cmbGuard, dialog.chkInDepth, dialog.chkCellID,
                                                            dialog.txtCellID})
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    EXPECT_EQ(dialog.txtCellID->text(), "0");
    EXPECT_EQ(dialog.chkCellID->text(), "Cell ID Enable");
    EXPECT_EQ(dialog.lblFEC->text(), "FEC");
    EXPECT_EQ(dialog.windowTitle(), "Tune DVB-T Configurator");
    // This dialog fills the output record and leaves the input record alone, the reverse of the
    // input dialog.
    EXPECT_EQ(model::OutputData[0].DvbtChannelEntries.size(), 7);
    EXPECT_TRUE(model::InputData[0].DttChannelEntries.isEmpty());
}

TEST_F(frmSintoniaTVTest, EnableRulesByAdvancedModeAndHardwareVersion) {
    frmSintoniaTV dialog;
    struct Case {
        int advanced;
        const char* hard;
        bool modeAndInDepth;
    };
    // Mode and in-depth can be edited with advanced mode on and a version that reads as a number
    // below 3. An empty or unreadable version locks them, yet they are still shown as reported, so
    // being shown and being editable are two separate rules. One dialog serves all cases, so
    // opening has to set the locks anew.
    for (const Case c : {Case{1, "2.99", true}, Case{1, "3.0", false}, Case{1, "3.10", false}, Case{1, "", false},
                         Case{1, "x", false}, Case{1, "0.00", true}, Case{0, "2.99", false}}) {
        SCOPED_TRACE(std::string(c.hard) + " advanced " + std::to_string(c.advanced));
        model::AdvancedMode = static_cast<std::int16_t>(c.advanced);
        model::HardVersion = c.hard;
        // The Tune of the previous case changed the frequency and the band, so the record is
        // filled again.
        ReportedChannel();
        Open(dialog, 0, [&] {
            const bool advanced = c.advanced != 0;
            EXPECT_EQ(dialog.cmbFEC->isEnabled(), advanced);
            EXPECT_EQ(dialog.cmbMapping->isEnabled(), advanced);
            EXPECT_EQ(dialog.cmbGuard->isEnabled(), advanced);
            EXPECT_EQ(dialog.chkCellID->isEnabled(), advanced);
            EXPECT_EQ(dialog.cmbMode->isEnabled(), c.modeAndInDepth);
            EXPECT_EQ(dialog.chkInDepth->isEnabled(), c.modeAndInDepth);
            EXPECT_FALSE(dialog.txtCellID->isEnabled()) << "the cell id is not sent";
            EXPECT_TRUE(dialog.txtFrequencyTV->isEnabled());
            EXPECT_TRUE(dialog.cmbBand->isEnabled());
            EXPECT_EQ(dialog.txtCellID->text(), "1234");
            // Shown also when it cannot change, but only when the box reports
            // it: from hardware 3.0 on neither is shown.
            const bool reported = model::DvbtModeAndInDepthReported();
            EXPECT_EQ(reported, c.hard != std::string("3.0") && c.hard != std::string("3.10"));
            // Mode 1 is "8K". When it is not reported the list has no selection and its text is
            // empty.
            EXPECT_EQ(dialog.cmbMode->currentText(), reported ? "8K" : "");
            EXPECT_EQ(dialog.chkInDepth->isChecked(), reported);
            ClickGridCell(dialog.gridChannels, kE23, 1);
            // E23 turns the band from 1 to 0 and leaves the rest. Mode 1 and in-depth 1 have to
            // come back unchanged even for hardware 3.0, where the list shows nothing: Tune must
            // keep the record's values there and not store the empty selection.
            Press(dialog.cmdTuneTV);
        });
        // The values that cannot change are written back as they were shown.
        EXPECT_EQ(Channel(), (std::vector<int>{2, 1, 0, 1, 2, 1, 0, 1234}));
        EXPECT_FLOAT_EQ(model::OutputData[0].DvbtFrequency, 490.0f);
        EXPECT_EQ(model::OutputData[0].DvbtChannelName, "E23");
    }
}

TEST_F(frmSintoniaTVTest, AdvancedEditsAndTheCellIdBox) {
    frmSintoniaTV dialog;
    model::AdvancedMode = 1;
    model::HardVersion = "2.5";
    ReportedChannel();
    Open(dialog, 0, [&] {
        // The reported status is 0, so the tick starts out clear. Setting it unlocks the box
        // without a new opening.
        dialog.chkCellID->click();
        ASSERT_TRUE(dialog.chkCellID->isChecked());
        EXPECT_TRUE(dialog.txtCellID->isEnabled());
        // 65535 is the largest value that fits the 16 bits of a DVB-T cell id.
        Type(dialog.txtCellID, "70000");
        EXPECT_EQ(dialog.txtCellID->text(), "65535");
        // Without the minus and the letter this reads 1.59, which ends as the whole number 2.
        // Joining the digits would have given 159, the result of the entry after it.
        Type(dialog.txtCellID, "-1.5x9");
        EXPECT_EQ(dialog.txtCellID->text(), "2") << "the fraction 1.59 is dropped, not joined";
        Type(dialog.txtCellID, "-159");
        EXPECT_EQ(dialog.txtCellID->text(), "159");
        // The chosen positions differ from the reported ones (FEC 2 to 4, mapping 1 to 2, mode 1
        // to 0, guard 2 to 0), so a value that was not written would show.
        Choose(dialog.cmbFEC, 4);
        Choose(dialog.cmbMapping, 2);
        Choose(dialog.cmbMode, 0);
        Choose(dialog.cmbGuard, 0);
        // In-depth was reported as 1, so this click clears it.
        dialog.chkInDepth->click();
        ClickGridCell(dialog.gridChannels, kE24, 0);  // "N.D." selects 8 MHz
        EXPECT_EQ(dialog.cmbBand->currentIndex(), 0);
        Press(dialog.cmdTuneTV);
    });
    EXPECT_EQ(Channel(), (std::vector<int>{4, 2, 0, 0, 0, 0, 1, 159}));
    EXPECT_FLOAT_EQ(model::OutputData[0].DvbtFrequency, 498.0f);
    EXPECT_EQ(model::OutputData[0].DvbtChannelName, "E24");
    EXPECT_EQ(model::OutputData[0].DvbtChannelRow, kE24 - 1);

    // Clearing the tick empties and disables the box; Tune stores 0 and 0.
    Open(dialog, 0, [&] {
        // The second opening loads what the first Tune stored: the tick is set and the value is
        // 159.
        EXPECT_EQ(dialog.txtCellID->text(), "159");
        dialog.chkCellID->click();
        EXPECT_EQ(dialog.txtCellID->text(), "0");
        EXPECT_FALSE(dialog.txtCellID->isEnabled());
        Type(dialog.txtFrequencyTV, "858.6");
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "858.000");
        Press(dialog.cmdTuneTV);
    });
    EXPECT_EQ(model::OutputData[0].DvbtCellIdStatus, 0);
    EXPECT_EQ(model::OutputData[0].DvbtCellIdValue, 0);
    EXPECT_FLOAT_EQ(model::OutputData[0].DvbtFrequency, 858.0f);
    // The frequency was typed and no channel of the region has 858 MHz, so the name of E24 must
    // not remain.
    EXPECT_EQ(model::OutputData[0].DvbtChannelName, "");

    // Cancel writes nothing.
    const std::vector<int> before = Channel();
    Open(dialog, 0, [&] {
        // FEC is stored as 4, and E21 would bring 474 MHz. Both edits differ from the record, so
        // the comparison after Cancel would reveal a write.
        Choose(dialog.cmbFEC, 1);
        ClickGridCell(dialog.gridChannels, kE21, 0);
        Press(dialog.cmdCancelTV);
    });
    EXPECT_EQ(dialog.PressCancel, model::True);
    EXPECT_EQ(Channel(), before);
    EXPECT_FLOAT_EQ(model::OutputData[0].DvbtFrequency, 858.0f);
}

}  // namespace
