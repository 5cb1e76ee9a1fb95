// Tuning a terrestrial input and the DVB-T output end to end: the whole
// program against the simulated transmodulator, with the shipped catalogue.
// The operator presses Tune In (or Tune Out), picks region "0146" and a
// channel, and presses Tune; the box receives the write and the program
// reads the new tuning back into its panels.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/ProgramHome.h"
#include "common/SatDialogDriving.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaTV.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/Grid.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class TerrestrialTuneE2ETest : public testsupport::BoxProgramTest {
protected:
    void Start(const QStringList& identity) {
        ASSERT_NO_FATAL_FAILURE(
            testsupport::StartProgramOnBox(box, dir, QStringList{"--ci", "FREE", "--download-ms", "600"} + identity));
    }

    static int RowShowing(const platform::Grid* grid, int col, const QString& text) {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, col) == text) return r;
        return 0;
    }
    // Picks region "0146" by its name cell (so that even the row that is
    // current loads for the side) and a channel by its name.
    static void Pick(TerrestrialDialog& dialog, const QString& channel) {
        const int region = RowShowing(dialog.gridRegions, 0, "0146");
        ASSERT_GT(region, 0);
        testsupport::ClickGridCell(dialog.gridRegions, region, 1);
        const int row = RowShowing(dialog.gridChannels, 0, channel);
        ASSERT_GT(row, 0) << channel.toStdString();
        testsupport::ClickGridCell(dialog.gridChannels, row, 0);
    }

    bool TuneIn(int side, const std::function<void(frmSintoniaDTT&)>& pick) {
        QPushButton* button = app::MainForm().cmdTuneIn[side];
        if (!WaitFor([&] { return button->isEnabled(); })) return false;
        return testsupport::PressOpening(button, &app::DttForm(), pick, testsupport::kDeadlineMs * 2);
    }
    bool TuneOut(const std::function<void(frmSintoniaTV&)>& pick) {
        QPushButton* button = app::MainForm().cmdTuneOut[0];
        if (!WaitFor([&] { return button->isEnabled(); })) return false;
        return testsupport::PressOpening(button, &app::DvbtForm(), pick, testsupport::kDeadlineMs * 2);
    }

    // The first line at or after `from` that is `command`, with or without
    // a side digit; -1 when there is none (or from is -1).
    static qsizetype IndexOf(const QStringList& log, const QString& command, qsizetype from) {
        if (from < 0) return -1;
        return log.indexOf(QRegularExpression("^" + QRegularExpression::escape(command) + "( [01])?$"), from);
    }
    static QStringList Writes(const QStringList& log, const char* word) {
        return log.filter(QRegularExpression(QStringLiteral("^%1( |$)").arg(word)));
    }

    void TuneInAndReadBack(const QStringList& identity, int side, float startMhz, const QString& channel,
                           float channelMhz);
    void TuneOutAndReadBack(const char* hard, const QString& channel);
};

// Tune In on a terrestrial input of the box started with `identity`, which
// starts tuned to startMhz; the operator picks a channel of 8 MHz.
void TerrestrialTuneE2ETest::TuneInAndReadBack(const QStringList& identity, int side, float startMhz,
                                               const QString& channel, float channelMhz) {
    const QString khz = QString::number(static_cast<int>(channelMhz * 1000));
    Start(identity);
    frmMain& window = app::MainForm();
    // Start-up loaded region "0146" for side A, so input A's tree names the
    // channel from the first reply on.
    ASSERT_TRUE(WaitFor([&] { return InputData[side].DttFrequency == startMhz; }));
    if (side == 0) {
        EXPECT_TRUE(WaitFor([&] {
            const platform::KeyedTreeNode* root = window.TreeViewInput[0]->Item("Root");
            return root && root->Text() == "DVB-T - [E21 - 474.000 MHz]";
        }));
    }
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneIn(side, [&](frmSintoniaDTT& dialog) {
        EXPECT_EQ(dialog.txtFrequencyTV->text(), QString::number(startMhz, 'f', 3));
        Pick(dialog, channel);
        EXPECT_EQ(dialog.txtFrequencyTV->text(), QString::number(channelMhz, 'f', 3));
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
    }));
    EXPECT_EQ(window.StatusBar->PanelText("Msg"), "Setup Tune for Terrestrial Input ...");

    // The frequency in kHz and band position 0 (8 MHz), no side digit.
    const QString tuner = "TUNER " + khz + ", 0";
    ASSERT_TRUE(WaitFor([&] {
        const QStringList log = box->LogFrom(before);
        return IndexOf(log, "GETTUNER", log.indexOf(tuner)) >= 0;
    })) << Joined(box->LogFrom(before));
    const QStringList log = box->LogFrom(before);
    EXPECT_EQ(Writes(log, "TUNER"), QStringList{tuner}) << Joined(log);
    // What the write raised, in order: the two lists, then the tuner read.
    const qsizetype sent = log.indexOf(tuner);
    const qsizetype channels = IndexOf(log, "GETLISTCHANNEL", sent);
    const qsizetype services = IndexOf(log, "GETLISTTUNER", channels);
    EXPECT_GT(channels, sent) << Joined(log);
    EXPECT_GT(services, channels) << Joined(log);
    EXPECT_GT(IndexOf(log, "GETTUNER", services), services) << Joined(log);

    ASSERT_TRUE(WaitFor([&] { return InputData[side].DttFrequency == channelMhz; }));
    EXPECT_EQ(InputData[side].DttBand, 0);
    EXPECT_EQ(CommandWriteTuner[side], False);
    QLabel* frequency = window.InputPanel[side].lblTuner[0];
    const QString shown = "[" + channel + "] " + QString::number(channelMhz, 'f', 3) + " MHz";
    EXPECT_TRUE(WaitFor([&] { return frequency->text() == shown; }))
        << frequency->text().toStdString();
}

TEST_F(TerrestrialTuneE2ETest, TuneInOnATerrestrialInputSendsTheTuningWithoutASideDigit) {
    TuneInAndReadBack({"--input1", "DTT", "--input2", "NONE"}, 0, 474, "E23", 490);
}

TEST_F(TerrestrialTuneE2ETest, TuneInOnTerrestrialInputBOfATwoInputBoxAlsoWithoutASideDigit) {
    TuneInAndReadBack({"--input1", "SAT", "--input2", "DVB-DTT"}, 1, 490, "E24", 498);
}

// Tune Out on the DVB-T output of a box of the given hardware version: the
// box starts at 482 MHz, FEC 3/4, 64QAM, 8 MHz, 8K, guard 1/32, no in-depth
// interleaver, no cell id; the operator picks E23.
void TerrestrialTuneE2ETest::TuneOutAndReadBack(const char* hard, const QString& channel) {
    Start({"--input1", "DTT", "--input2", "NONE", "--output", "DVB-T", "--hard", hard});
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([] { return OutputData[0].DvbtFrequency == 482.0f; }));
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneOut([](frmSintoniaTV& dialog) {
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "482.000");
        EXPECT_EQ(dialog.cmbFEC->currentText(), "3/4");
        Pick(dialog, "E23");
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
    }));
    EXPECT_EQ(window.StatusBar->PanelText("Msg"), "Setup Channel for Terrestrial Output ...");
    ASSERT_TRUE(WaitFor([&] {
        const QStringList log = box->LogFrom(before);
        return IndexOf(log, "GETCHANNEL", log.indexOf(channel)) >= 0;
    })) << Joined(box->LogFrom(before));
    EXPECT_EQ(Writes(box->LogFrom(before), "CHANNEL"), QStringList{channel}) << Joined(box->LogFrom(before));
    EXPECT_EQ(CommandWriteChannel, False);
    QLabel* frequency = window.OutputPanel[0].lblModulator[0];
    EXPECT_TRUE(WaitFor([&] { return frequency->text() == "[E23] 490.000 MHz"; }))
        << frequency->text().toStdString();
    EXPECT_EQ(window.OutputPanel[0].lblModulator[1]->text(), "8 MHz");
    EXPECT_EQ(window.OutputPanel[0].lblModulator[2]->text(), "3/4");
}

TEST_F(TerrestrialTuneE2ETest, TuneOutBelowHardware3SendsNineValues) {
    TuneOutAndReadBack("2.9", "CHANNEL 490000, 2, 2, 0, 1, 0, 0, 0, 0");
}

TEST_F(TerrestrialTuneE2ETest, TuneOutFromHardware3SendsSevenValues) {
    TuneOutAndReadBack("3.10", "CHANNEL 490000, 2, 2, 0, 0, 0, 0");
}

TEST_F(TerrestrialTuneE2ETest, CancelSendsNothing) {
    Start({"--input1", "DTT", "--input2", "NONE", "--output", "DVB-T"});
    ASSERT_TRUE(WaitFor([] { return InputData[0].DttFrequency == 474.0f && OutputData[0].DvbtFrequency == 482.0f; }));
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneIn(0, [](frmSintoniaDTT& dialog) {
        Pick(dialog, "E23");
        QTest::mouseClick(dialog.cmdCancelTV, Qt::LeftButton);
    }));
    ASSERT_TRUE(TuneOut([](frmSintoniaTV& dialog) {
        Pick(dialog, "E23");
        QTest::mouseClick(dialog.cmdCancelTV, Qt::LeftButton);
    }));
    EXPECT_EQ(CommandWriteTuner[0], False);
    EXPECT_EQ(CommandWriteChannel, False);
    // The window's activations read the box back; no write comes.
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(before).count("STATUS") >= 6; }));
    const QStringList log = box->LogFrom(before);
    EXPECT_TRUE(Writes(log, "TUNER").isEmpty()) << Joined(log);
    EXPECT_TRUE(Writes(log, "CHANNEL").isEmpty()) << Joined(log);
    EXPECT_FLOAT_EQ(InputData[0].DttFrequency, 474.0f);
    EXPECT_FLOAT_EQ(OutputData[0].DvbtFrequency, 482.0f);
}

}  // namespace
