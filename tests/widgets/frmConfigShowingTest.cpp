// The apply dialog after a load that refused values: its log line names
// them (or their number, with the whole list as tooltip), Apply stays off
// while a key has no value to send, and a showing leaves nothing of an
// earlier one under captions its types do not use.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>

#include "configfiles/ConfigFormat.h"
#include "configfiles/PendingConfig.h"
#include "configfiles/frmConfig.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Grid.h"
#include "platform/Ini.h"
#include "unit/FileHelpers.h"
#include "widgets/DialogTestSupport.h"

using configfiles::PendingConfig;
using namespace model;

namespace {

class frmConfigShowingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ResetToStart();
        platform::IniClearCache();
        LanguageCode = "eng";
        DecimalSeparator = ".";
        HardVersion = "3.10";
        SoftVersion = "4.00";
        InputType[0] = "SAT";
        InputType[1] = "NONE";
        OutputType[0] = "DVB-T";
        InputData[0].SatFrequency = 11766;
        InputData[0].SatSymbolRate = 27500;
        OutputData[0].DvbtFrequency = 482;
        PendingConfig = configfiles::PendingConfigRecord{};
    }
    void TearDown() override { ResetToStart(); }

    void Load(const QByteArray& file) {
        const QString path = dir.filePath("shown.cfg");
        ASSERT_TRUE(filehelpers::WriteBytes(path, file));
        platform::IniClearCache();
        ASSERT_TRUE(configfiles::LoadConfigFile(path, 0, 0));
    }
    void Open(const std::function<void()>& whileShown) {
        dialog.ChannelSelect = 0;
        dialogtest::RunModal(dialog, [&] {
            whileShown();
            dialog.cmdExit->click();
        });
    }

    QTemporaryDir dir;
    frmConfig dialog;
};

}  // namespace

TEST_F(frmConfigShowingTest, TheLogLineNamesTheRefusedValuesBeforeApply) {
    ASSERT_NO_FATAL_FAILURE(Load("[output]\r\nfec=9\r\n"));
    Open([&] {
        EXPECT_EQ(dialog.lblStatus->text().toStdString(), "Refused: [output] fec = 9");
        EXPECT_TRUE(dialog.lblStatus->toolTip().contains("[output] fec = 9"));
        EXPECT_TRUE(dialog.cmdApply->isEnabled());
    });
    // Too many to read in the line: their number, the list in the tooltip.
    ASSERT_NO_FATAL_FAILURE(
        Load("[input]\r\nfrequency=522\r\nsymbolrate=1\r\npolarization=7\r\n"
             "[output]\r\nfec=9\r\nmapping=9\r\nguard=9\r\ncellidvalue=70000\r\n"));
    Open([&] {
        EXPECT_EQ(dialog.lblStatus->text().toStdString(), "Refused: 7 values");
        for (const char* entry : {"[input] frequency = 522", "[input] symbolrate = 1", "[output] guard = 9",
                                  "[output] cellidvalue = 70000"})
            EXPECT_TRUE(dialog.lblStatus->toolTip().contains(entry)) << entry;
        EXPECT_TRUE(dialog.lblStatus->wordWrap());
    });
    // A load that takes every value says nothing.
    ASSERT_NO_FATAL_FAILURE(Load("[output]\r\nfec=1\r\n"));
    Open([&] {
        EXPECT_EQ(dialog.lblStatus->text(), "");
        EXPECT_EQ(dialog.lblStatus->toolTip(), "");
    });
}

// A value the load refused shows as the file holds it, marked in the
// operator's language, while the box's value stands in for it in what Apply
// sends; a key the file lacks and the box gave no value for shows as
// missing.
TEST_F(frmConfigShowingTest, EachRefusedValueShowsAsTheFileHoldsIt) {
    InputData[0].SatSymbolRate = 0;  // not read from the box yet
    OutputData[0].DvbtFec = 2;
    ASSERT_NO_FATAL_FAILURE(
        Load("[input]\r\nfrequency=522\r\npolarization=7\r\ntone=1\r\n"
             "[output]\r\nfec=9\r\nguard=x\r\ncellidstatus=1\r\ncellidvalue=70000\r\n"
             "[service]\r\nSID1=1001, 1000, 7, One\r\nSID2=-3, 4, 0, Two\r\n"));
    ASSERT_EQ(PendingConfig.OutFec, 2);  // the box's, for what Apply would send
    struct Case {
        const char* language;
        QStringList tuner, modulator, rows;
    };
    const Case cases[] = {
        {"eng",
         {"522 MHz (refused)", "(missing)", "7 (refused)", "Enabled", "9750 MHz"},
         {"9 (refused)", "x (refused)", "Enabled - 70000 (refused)"},
         {"[1001]  One - Decrypt 7 (refused)", "1000 (refused)", "[-3 (refused)]  Two", "4"}},
        {"ita",
         {"522 MHz (rifiutato)", "(mancante)", "7 (rifiutato)", "Abilitato", "9750 MHz"},
         {"9 (rifiutato)", "x (rifiutato)", "Abilitato - 70000 (rifiutato)"},
         {"[1001]  One - Decodifica 7 (rifiutato)", "1000 (rifiutato)", "[-3 (rifiutato)]  Two", "4"}},
        {"fra",
         {"522 MHz (refusée)", "(absente)", "7 (refusée)", "Activé", "9750 MHz"},
         {"9 (refusée)", "x (refusée)", "Activé - 70000 (refusée)"},
         {"[1001]  One - Décrypter 7 (refusée)", "1000 (refusée)", "[-3 (refusée)]  Two", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageCode = c.language;
        Open([&] {
            QStringList tuner, modulator, rows;
            for (QLabel* label : dialog.lblTuner) tuner << label->text();
            modulator << dialog.lblModulator[2]->text() << dialog.lblModulator[5]->text()
                      << dialog.lblModulator[7]->text();
            for (int row = 1; row <= 2; ++row)
                rows << dialog.gridService->TextMatrix(row, 0) << dialog.gridService->TextMatrix(row, 1);
            EXPECT_EQ(tuner.join(" / ").toStdString(), c.tuner.join(" / ").toStdString());
            EXPECT_EQ(modulator.join(" / ").toStdString(), c.modulator.join(" / ").toStdString());
            EXPECT_EQ(rows.join(" / ").toStdString(), c.rows.join(" / ").toStdString());
        });
    }
}

// A refused value that the label could write in another form ("1e9" as a
// frequency) shows as the file writes it, and one longer than its column
// was made for (a five-digit channel number) shows whole: the LCN column
// widens for it, the names' column gives the room, in every language.
TEST_F(frmConfigShowingTest, ARefusedValueShowsWholeAsTheFileWritesIt) {
    ASSERT_NO_FATAL_FAILURE(
        Load("[output]\r\nfrequency=1e9\r\n"
             "[service]\r\nSID1=1001, 99999, 0, One\r\nSID2=1004, 2, 0, Two\r\n"));
    const struct {
        const char* language;
        const char* mark;
    } cases[] = {{"eng", "(refused)"}, {"ita", "(rifiutato)"}, {"fra", "(refusée)"}};
    int designWidth = 0, designTotal = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageCode = c.language;
        Open([&] {
            const platform::Grid& grid = *dialog.gridService;
            EXPECT_EQ(dialog.lblModulator[0]->text().toStdString(), std::string("1e9 MHz ") + c.mark);
            const QString lcn = grid.TextMatrix(1, 1);
            EXPECT_EQ(lcn.toStdString(), std::string("99999 ") + c.mark);
            EXPECT_EQ(grid.TextMatrix(2, 1), "2");
            // The margins a cell's text is drawn within.
            const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
            EXPECT_LE(grid.fontMetrics().horizontalAdvance(lcn) + 2 * margin, grid.ColWidth(1));
            const int total = grid.ColWidth(0) + grid.ColWidth(1) + grid.ColWidth(2);
            if (designTotal == 0) designTotal = total;
            EXPECT_EQ(total, designTotal);
        });
    }
    // A list whose channel numbers fit has the columns as designed again.
    ASSERT_NO_FATAL_FAILURE(Load("[service]\r\nSID1=1001, 5, 0, One\r\n"));
    Open([&] { designWidth = dialog.gridService->ColWidth(1); });
    EXPECT_LT(designWidth * 6, designTotal);
}

TEST_F(frmConfigShowingTest, ApplyStaysOffWhileAKeyHasNoValueToSend) {
    InputData[0].SatSymbolRate = 0;  // not read from the box yet
    ASSERT_NO_FATAL_FAILURE(Load("[input]\r\nfrequency=11000\r\n"));
    Open([&] {
        EXPECT_FALSE(dialog.cmdApply->isEnabled());
        EXPECT_EQ(dialog.lblStatus->text().toStdString(), "Cannot apply: [input] symbolrate");
    });
    ASSERT_NO_FATAL_FAILURE(Load("[input]\r\nsymbolrate=22000\r\n"));
    Open([&] { EXPECT_TRUE(dialog.cmdApply->isEnabled()); });
}

// A box whose output changed kind between two showings (another box
// answered): the captions and values of the earlier kind go.
TEST_F(frmConfigShowingTest, AShowingClearsWhatItsOutputKindDoesNotUse) {
    OutputType[0] = "DVB-T";
    PendingConfig.OutInDepth = 1;
    Open([&] {});
    OutputType[0] = "DVB-C";
    Open([&] {
        EXPECT_EQ(dialog.lblModulator_Index[7]->text(), "Band :");
        for (int i = 4; i < 7; ++i) {
            EXPECT_EQ(dialog.lblModulator_Index[i]->text(), "") << i;
            EXPECT_EQ(dialog.lblModulator[i]->text(), "") << i;
        }
    });
    OutputType[0] = "DVB-T";
    Open([&] { EXPECT_EQ(dialog.lblModulator_Index[7]->text(), "Cell ID :"); });
    OutputType[0] = "DVB-X";
    InputType[0] = "XYZ";
    Open([&] {
        for (QLabel* label : dialog.lblModulator_Index) EXPECT_EQ(label->text(), "");
        for (QLabel* label : dialog.lblModulator) EXPECT_EQ(label->text(), "");
        for (QLabel* label : dialog.lblTuner_Index) EXPECT_EQ(label->text(), "");
        for (QLabel* label : dialog.lblTuner) EXPECT_EQ(label->text(), "");
        EXPECT_EQ(dialog.frameOutput->title(), "");
    });
}
