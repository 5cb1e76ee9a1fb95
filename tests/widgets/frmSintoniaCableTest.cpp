// The DVB-C output channel dialog driven through its real widgets: the
// terrestrial catalogue as the cable channel list, the channel pick that sets
// the band and through it the symbol rate, advanced mode, and the Tune /
// Cancel hand-off into output A's DVB-C fields and catalogue rows.
#include <gtest/gtest.h>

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
#include "dialogs/frmSintoniaCable.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Grid.h"
#include "widgets/DialogTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

using testsupport::ClickGridCell;

// Four regions, the default one second; the first holds one channel of each
// band, a missing entry, a band that is not defined and a frequency that is no number.
const char* const kCatalogue =
    "[List]\r\n"
    "0100=North\r\n"
    "0146=Centre\r\n"
    "0200=South\r\n"
    "0300=\r\n"
    "[0100]\r\n"
    "0=6\r\n"
    "1=K6,474,x,x,0\r\n"
    "2=K7,482.5,x,x,1\r\n"
    "4=K8,498,x,x,2\r\n"
    "5=KN,506,x,x, 2\r\n"
    "6=KB,none,x,x,2\r\n"
    "[0146]\r\n"
    "0=2\r\n"
    "1=C1,602,x,x,2\r\n"
    "2=C2,610,x,x,2\r\n"
    "[0200]\r\n"
    "0=0\r\n";

constexpr int kNorth = 1, kCentre = 2, kSouth = 3;

class frmSintoniaCableTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::AppTitle = "Configurator";
        model::AdvancedMode = 1;
        ASSERT_TRUE(folder.isValid());
        model::TerrestrialIniPath = folder.filePath("terrestrial.ini");
        QFile file(model::TerrestrialIniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCatalogue);
        file.close();
        // Output A as the device last reported it.
        model::OutputRecord& a = model::OutputData[0];
        a.DvbcFrequency = 498;
        a.DvbcMapping = 2;
        a.DvbcRolloff = 1;
        a.DvbcSymbolRate = 6900;
        dialog = std::make_unique<frmSintoniaCable>();
    }

    void Open(int side, const std::function<void()>& whileShown) {
        dialogtest::OpenForSide(*dialog, side, whileShown);
    }

    std::string Shown() const {
        return QString("freq %1 map %2 roll %3 sr %4 band %5")
            .arg(dialog->txtFrequencyTV->text(), dialog->cmbMapping->currentText(),
                 dialog->cmbRolloff->currentText(), dialog->txtSymbolRate->text(), dialog->txtBand->text())
            .toStdString();
    }

    QTemporaryDir folder;
    std::unique_ptr<frmSintoniaCable> dialog;
};

TEST_F(frmSintoniaCableTest, LoadReadsTheRegionsAndTheDefaultRegionsChannelsForSideA) {
    EXPECT_EQ(dialog->windowTitle(), "Tune DVB-C Configurator");
    platform::Grid* regions = dialog->gridRegions;
    ASSERT_EQ(regions->Rows(), 5);
    EXPECT_EQ(QStringList({regions->TextMatrix(0, 0), regions->TextMatrix(0, 1)}),
              QStringList({"Status", "Region"}));
    const QStringList keys{"0100", "0146", "0200", "-"}, names{"North", "Centre", "South", "None"};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(regions->TextMatrix(r, 0), keys[r - 1]) << r;
        EXPECT_EQ(regions->TextMatrix(r, 1), names[r - 1]) << r;
    }
    EXPECT_EQ(regions->Row(), kCentre);
    platform::Grid* channels = dialog->gridChannels;
    EXPECT_EQ(
        QStringList({channels->TextMatrix(0, 0), channels->TextMatrix(0, 1), channels->TextMatrix(0, 2)}),
        QStringList({"Channel", "Frequency", "Band"}));
    ASSERT_EQ(channels->Rows(), 3);
    EXPECT_EQ(channels->TextMatrix(1, 1), "602.000");
    EXPECT_EQ(model::OutputData[0].DvbcChannelEntries, QStringList({"C1,602,x,x,2", "C2,610,x,x,2", ""}));
    EXPECT_TRUE(model::OutputData[1].DvbcChannelEntries.isEmpty());
    EXPECT_EQ(model::OutputData[0].DvbcRegionKeys, model::OutputData[1].DvbcRegionKeys);
    EXPECT_EQ(dialog->lblChannel->text(), "Channel on Centre");
    EXPECT_EQ(dialog->lblRegions->text(), "Regions");
    EXPECT_EQ(dialog->cmbMapping->currentText(), "64QAM");
    EXPECT_EQ(dialog->cmbRolloff->currentText(), "0.15");
}

TEST_F(frmSintoniaCableTest, FirstOpeningShowsTheFirstRegionWithTheStoredChannelAndTheStoredValues) {
    Open(0, [&] {
        EXPECT_EQ(dialog->gridRegions->Row(), kNorth);
        EXPECT_EQ(dialog->lblChannel->text(), "Channel on North");
        // 498 MHz is the channel of row 4; the boxes keep the stored values.
        EXPECT_EQ(dialog->gridChannels->Row(), 4);
        EXPECT_EQ(Shown(), "freq 498.000 map 64QAM roll 0.15 sr 6900 band 7.94");
        EXPECT_TRUE(dialog->IsDialogActive());
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
    EXPECT_FALSE(dialog->IsDialogActive());
    // Cancel stores nothing but names the stored frequency from the region
    // now loaded.
    EXPECT_EQ(model::OutputData[0].DvbcChannelName, "K8");
    EXPECT_EQ(model::OutputData[0].DvbcSymbolRate, 6900);
    EXPECT_EQ(model::OutputData[0].DvbcRegionRow, 0);
}

// Picking a channel sets the frequency and the band, and the band the symbol
// rate through the selected roll-off; an undefined band counts as 8 MHz.
TEST_F(frmSintoniaCableTest, PickingAChannelSetsTheBandAndTheSymbolRateByRolloff) {
    struct Row {
        int row;
        const char* frequency;
        const char* band;
        const char* symbolRate[3];  // at 0.12, 0.15, 0.18
    };
    const Row rows[] = {
        {1, "474.000", "6.00", {"5357", "5217", "5085"}},
        {2, "482.500", "7.00", {"6250", "6087", "5932"}},
        {4, "498.000", "8.00", {"7143", "6957", "6780"}},
        {5, "506.000", "8.00", {"7143", "6957", "6780"}},
    };
    Open(0, [&] {
        for (int rolloff = 0; rolloff < 3; ++rolloff) {
            testsupport::PickWithKeys(dialog->cmbRolloff, rolloff);
            for (const Row& r : rows) {
                SCOPED_TRACE(testing::Message() << "row " << r.row << " roll-off " << rolloff);
                ClickGridCell(dialog->gridChannels, r.row, 1);
                EXPECT_EQ(dialog->txtFrequencyTV->text(), r.frequency);
                EXPECT_EQ(dialog->txtBand->text(), r.band);
                EXPECT_EQ(dialog->txtSymbolRate->text(), r.symbolRate[rolloff]);
            }
        }
        // The roll-off changed after the pick holds the band.
        testsupport::PickWithKeys(dialog->cmbRolloff, 1);
        EXPECT_EQ(dialog->txtSymbolRate->text(), "6957");
        testsupport::PickWithKeys(dialog->cmbRolloff, 2);
        EXPECT_EQ(dialog->txtSymbolRate->text(), "6780");
        EXPECT_EQ(dialog->txtBand->text(), "8.00");
        // The rows of the missing entry and of the one without a frequency
        // change nothing.
        ClickGridCell(dialog->gridChannels, 3, 1);
        ClickGridCell(dialog->gridChannels, 6, 1);
        EXPECT_EQ(Shown(), "freq 506.000 map 64QAM roll 0.18 sr 6780 band 8.00");
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    EXPECT_EQ(model::OutputData[0].DvbcFrequency, 506);
    EXPECT_EQ(model::OutputData[0].DvbcSymbolRate, 6780);
    EXPECT_EQ(model::OutputData[0].DvbcRolloff, 2);
    EXPECT_EQ(model::OutputData[0].DvbcChannelRow, 5);
    EXPECT_EQ(model::OutputData[0].DvbcChannelName, "KN");
}

TEST_F(frmSintoniaCableTest, TuneCommitsTheValuesAndRowsAndTheNextOpeningSelectsThem) {
    Open(0, [&] {
        ClickGridCell(dialog->gridRegions, kCentre, 1);
        // Another region picks its first channel at once.
        EXPECT_EQ(dialog->txtFrequencyTV->text(), "602.000");
        ClickGridCell(dialog->gridChannels, 2, 0);
        testsupport::PickWithKeys(dialog->cmbMapping, 4);
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    const model::OutputRecord& a = model::OutputData[0];
    EXPECT_EQ(a.DvbcFrequency, 610);
    EXPECT_EQ(a.DvbcMapping, 4);
    EXPECT_EQ(a.DvbcRolloff, 1);
    EXPECT_EQ(a.DvbcSymbolRate, 6957);
    EXPECT_EQ(a.DvbcRegionRow, kCentre - 1);
    EXPECT_EQ(a.DvbcChannelRow, 1);
    EXPECT_EQ(a.DvbcChannelName, "C2");

    // A frequency that no channel of the region has names nothing.
    Open(0, [&] {
        EXPECT_EQ(dialog->gridRegions->Row(), kCentre);
        EXPECT_EQ(dialog->gridChannels->Row(), 2);
        EXPECT_EQ(Shown(), "freq 610.000 map 256QAM roll 0.15 sr 6957 band 8.00");
        testsupport::TypeInto(dialog->txtFrequencyTV, "650");
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    EXPECT_EQ(a.DvbcFrequency, 650);
    EXPECT_EQ(a.DvbcChannelName, "");
}

TEST_F(frmSintoniaCableTest, CancelAfterPickingAnotherRegionWritesNoValueButNamesFromTheNewChannels) {
    model::OutputData[0].DvbcFrequency = 610;
    Open(0, [&] {
        ClickGridCell(dialog->gridRegions, kCentre, 0);
        ClickGridCell(dialog->gridChannels, 1, 0);
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
    const model::OutputRecord& a = model::OutputData[0];
    EXPECT_EQ(a.DvbcFrequency, 610);
    EXPECT_EQ(a.DvbcSymbolRate, 6900);
    EXPECT_EQ(a.DvbcRegionRow, 0);
    EXPECT_EQ(a.DvbcChannelRow, 0);
    EXPECT_EQ(a.DvbcChannelName, "C2");
    // The next opening shows the stored region again.
    Open(0, [&] {
        EXPECT_EQ(dialog->gridRegions->Row(), kNorth);
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
}

TEST_F(frmSintoniaCableTest, WithoutAdvancedModeTheBandAndTheChannelStillSetTheSymbolRateThatTuneStores) {
    model::AdvancedMode = 0;
    Open(0, [&] {
        EXPECT_FALSE(dialog->cmbMapping->isEnabled());
        EXPECT_FALSE(dialog->cmbRolloff->isEnabled());
        EXPECT_FALSE(dialog->txtSymbolRate->isEnabled());
        EXPECT_TRUE(dialog->txtFrequencyTV->isEnabled());
        EXPECT_TRUE(dialog->txtBand->isEnabled());
        EXPECT_TRUE(dialog->gridChannels->isEnabled());
        ClickGridCell(dialog->gridChannels, 2, 0);
        EXPECT_EQ(dialog->txtSymbolRate->text(), "6087");
        testsupport::TypeInto(dialog->txtBand, "5.75");
        EXPECT_EQ(dialog->txtSymbolRate->text(), "5000");
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    EXPECT_EQ(model::OutputData[0].DvbcSymbolRate, 5000);
    EXPECT_EQ(model::OutputData[0].DvbcFrequency, 482.5f);
}

// The grids are shared by both sides: side B opened on the region row that
// is current already loads nothing for side B.
TEST_F(frmSintoniaCableTest, SideBOnTheRegionRowAlreadyCurrentLoadsNothing) {
    Open(0, [&] { QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton); });
    ASSERT_EQ(dialog->gridRegions->Row(), kNorth);
    model::OutputData[1].DvbcFrequency = 498;
    Open(1, [&] {
        EXPECT_EQ(dialog->gridChannels->Row(), 1);
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
        // Side B's rate was never reported: the first Tune shows it held
        // within the limits, the next one commits it.
        EXPECT_EQ(dialog->txtSymbolRate->text(), "870");
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    const model::OutputRecord& b = model::OutputData[1];
    EXPECT_TRUE(b.DvbcChannelEntries.isEmpty());
    EXPECT_EQ(b.DvbcChannelName, "");
    // Picking a region loads it for side B.
    Open(1, [&] {
        ClickGridCell(dialog->gridRegions, kSouth, 1);
        // A region without channels: the placeholder row changes nothing.
        EXPECT_EQ(dialog->gridChannels->TextMatrix(1, 0), "-");
        EXPECT_EQ(dialog->txtFrequencyTV->text(), "498.000");
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    EXPECT_EQ(b.DvbcChannelEntries, QStringList({""}));
    EXPECT_EQ(b.DvbcRegionRow, kSouth - 1);
    EXPECT_EQ(b.DvbcFrequency, 498);
}

TEST_F(frmSintoniaCableTest, CaptionsFollowTheLanguageAtTheNextOpening) {
    model::LanguageCode = "ita";
    Open(0, [&] {
        EXPECT_EQ(dialog->lblMapping->text(), "Costellazione");
        EXPECT_EQ(dialog->lblChannel->text(), "Canale su North");
        EXPECT_EQ(dialog->gridRegions->TextMatrix(0, 0), "Stato");
        EXPECT_EQ(dialog->gridChannels->TextMatrix(0, 0), "Canale");
        EXPECT_EQ(dialog->lblRegions->text(), "Regions");
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
}

TEST_F(frmSintoniaCableTest, WithoutACatalogueTheGridsShowPlaceholdersAndTuneStillWorks) {
    model::TerrestrialIniPath = folder.filePath("missing.ini");
    dialog = std::make_unique<frmSintoniaCable>();
    EXPECT_EQ(dialog->gridRegions->TextMatrix(1, 0), "-");
    EXPECT_EQ(dialog->gridChannels->TextMatrix(1, 2), "-");
    Open(0, [&] {
        EXPECT_EQ(dialog->lblChannel->text(), "Channel on None");
        ClickGridCell(dialog->gridChannels, 1, 0);
        testsupport::TypeInto(dialog->txtFrequencyTV, "330");
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    EXPECT_EQ(model::OutputData[0].DvbcFrequency, 330);
    // Tab led from the frequency into the band box; leaving it untouched
    // keeps the symbol rate the box reported.
    EXPECT_EQ(model::OutputData[0].DvbcSymbolRate, 6900);
    EXPECT_EQ(model::OutputData[0].DvbcChannelName, "");
}

// A catalogue row outside 48 to 858 MHz fills the box as it stands; Tune
// commits the frequency held within the limits, as leaving the box would.
TEST_F(frmSintoniaCableTest, ACatalogueRowOutsideTheLimitsCommitsAFrequencyWithinThem) {
    QFile file(model::TerrestrialIniPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[List]\r\n0146=Wide\r\n[0146]\r\n0=2\r\n1=W1,1000,x,x,2\r\n2=W2,20,x,x,1\r\n");
    file.close();
    dialog = std::make_unique<frmSintoniaCable>();
    struct Row {
        int row;
        const char* shown;
        const char* held;  // shown by the first Tune, which commits nothing
        float committed;
    };
    for (const Row r : {Row{1, "1000.000", "858.000", 858}, Row{2, "20.000", "48.000", 48}}) {
        SCOPED_TRACE(r.row);
        model::OutputData[0].DvbcFrequency = 500;
        Open(0, [&] {
            ClickGridCell(dialog->gridChannels, r.row, 0);
            EXPECT_EQ(dialog->txtFrequencyTV->text(), r.shown);
            QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->txtFrequencyTV->text(), r.held);
            EXPECT_EQ(model::OutputData[0].DvbcFrequency, 500);
            QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
        });
        EXPECT_EQ(model::OutputData[0].DvbcFrequency, r.committed);
        EXPECT_EQ(model::OutputData[0].DvbcChannelRow, r.row - 1);
        EXPECT_EQ(model::OutputData[0].DvbcChannelName, "");
    }
}

TEST_F(frmSintoniaCableTest, TheOperatorsCloseIsRefusedAndTheProgramsGoesThrough) {
    Open(0, [&] {
        EXPECT_FALSE(dialogtest::OperatorClose(*dialog));
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
    EXPECT_TRUE(dialog->Unload());
}

}  // namespace
