// Tuning satellite input A end to end: the whole program against the
// simulated transmodulator. The operator presses Tune In on input A, picks
// 13.0° E and a transponder from the catalogue and presses Tune; the box
// receives the tuner write and the program reads the input back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/ProgramHome.h"
#include "common/SatDialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaSAT.h"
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

// A log for failure messages.
class SatelliteTuneE2ETest : public testsupport::BoxProgramTest {
protected:
    // A one-input satellite box on COM1; the program starts, connects and
    // reads the input, which enables Tune In.
    void StartConnected() {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
            box, dir,
            QStringList{"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--output", "DVB-T", "--hard",
                        "3.10", "--download-ms", "600"}));
        // The box starts tuned to 11766 MHz.
        ASSERT_TRUE(WaitFor([] { return InputData[0].SatFrequency == 11766; }));
        ASSERT_TRUE(WaitFor([] { return app::MainForm().cmdTuneIn[0]->isEnabled(); }));
    }

    // Presses Tune In of input A; once the dialog is up, pick() chooses in it
    // and presses a button. Returns whether the dialog was shown.
    bool TuneIn(const std::function<void(frmSintoniaSAT&)>& pick) {
        return testsupport::PressOpeningSatDialog(app::MainForm().cmdTuneIn[0], &app::SatForm(), pick,
                                                  testsupport::kDeadlineMs * 2);
    }

    static int RowShowing(const platform::Grid* grid, int col, const QString& text) {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, col) == text) return r;
        return 0;
    }
    // Picks a satellite by its orbit and a transponder by its frequency.
    static void Pick(frmSintoniaSAT& dialog, const QString& orbit, const QString& frequency) {
        const int satellite = RowShowing(dialog.gridSatellites, 0, orbit);
        ASSERT_GT(satellite, 0) << orbit.toStdString();
        testsupport::ClickGridCell(dialog.gridSatellites, satellite, 1);
        const int transponder = RowShowing(dialog.gridMuxes, 0, frequency);
        ASSERT_GT(transponder, 0) << frequency.toStdString();
        testsupport::ClickGridCell(dialog.gridMuxes, transponder, 0);
    }

    // The first position at or after `from` where `command` was received.
    static qsizetype IndexOf(const QStringList& log, const QString& command, qsizetype from) {
        return from < 0 ? -1 : log.indexOf(command, from);
    }
};

}  // namespace

TEST_F(SatelliteTuneE2ETest, TuneInOnInputAPicksATransponderAndTheBoxIsTunedAndReadBack) {
    StartConnected();
    frmMain& window = app::MainForm();
    platform::KeyedTree& tree = *window.TreeViewInput[0];
    ASSERT_TRUE(WaitFor([&] { return tree.FindNode("S01001") != 0; }));
    // A node of the old list that the write must clear away.
    ASSERT_NE(tree.Add("Root", platform::TreeRelationship::Child, "S0OLD", "[0] old transponder"), nullptr);
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneIn([](frmSintoniaSAT& dialog) {
        // Hot Bird, 11823 MHz horizontal, 27500 Ksym/s: high band.
        Pick(dialog, "13.0° E", "11823");
        EXPECT_EQ(dialog.lblMuxes->text(), "Muxes on Hot Bird");
        EXPECT_EQ(dialog.txtFrequecySat->text(), "11823");
        EXPECT_EQ(dialog.txtSymbolRate->text(), "27500");
        EXPECT_TRUE(dialog.chk22KHzTone->isChecked());
        QTest::mouseClick(dialog.cmdTuneSAT, Qt::LeftButton);
    }));
    EXPECT_EQ(app::MainForm().StatusBar->PanelText("Msg"), "Setup Tune for Satellite Input ...");
    EXPECT_EQ(InputData[0].RequestedSatFrequency, 11823);
    EXPECT_EQ(InputData[0].SatelliteName, "Hot Bird");

    // Intermediate frequency 11823 - 10600 MHz in kHz, symbol rate, 999,
    // tone on, horizontal (18 V), oscillator 10600 MHz.
    const QString tuner = "TUNER 1223000, 27500, 999, 1, 1, 1";
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(before).contains(tuner); }))
        << Joined(box->LogFrom(before));
    ASSERT_TRUE(WaitFor([&] {
        const QStringList log = box->LogFrom(before);
        return IndexOf(log, "GETTUNER",
                       IndexOf(log, "GETLISTTUNER", IndexOf(log, "GETLISTCHANNEL", log.indexOf(tuner)))) >= 0;
    })) << Joined(box->LogFrom(before));
    const QStringList log = box->LogFrom(before);
    EXPECT_EQ(log.filter(QRegularExpression("^TUNER")).size(), 1) << Joined(log);
    // What the write raised, in order: the two lists, then the tuner read;
    // the reads that the main window's activation asks for come between.
    const qsizetype sent = log.indexOf(tuner);
    const qsizetype channels = IndexOf(log, "GETLISTCHANNEL", sent);
    const qsizetype services = IndexOf(log, "GETLISTTUNER", channels);
    EXPECT_GT(channels, sent) << Joined(log);
    EXPECT_GT(services, channels) << Joined(log);
    EXPECT_GT(IndexOf(log, "GETTUNER", services), services) << Joined(log);

    // The box reports the new tuning and the program keeps it.
    ASSERT_TRUE(WaitFor([] { return InputData[0].SatFrequency == 11823; }));
    EXPECT_EQ(InputData[0].SatSymbolRate, 27500);
    EXPECT_EQ(InputData[0].SatPolarization, 1);
    EXPECT_EQ(InputData[0].SatOscillator, 1);
    EXPECT_EQ(CommandWriteTuner[0], False);
    // Panel A shows it, and the input tree fills again with the new list.
    EXPECT_TRUE(WaitFor([&] { return window.lblTuner1_A->text() == "11823 MHz"; }))
        << window.lblTuner1_A->text().toStdString();
    EXPECT_EQ(window.lblTuner2_A->text(), "27500 Ksym/s");
    EXPECT_TRUE(WaitFor([&] { return tree.FindNode("S0OLD") == 0 && tree.FindNode("S01001") != 0; }))
        << tree.Count();
    EXPECT_EQ(tree.Item("S01001")->Text(), "[1001] Channel One");
}

// A tuning the box refuses is not reported as written: the status bar says
// that the box refused it, and keeps saying so while the input is read back.
TEST_F(SatelliteTuneE2ETest, ATuningTheBoxRefusesIsReportedAsRefused) {
    StartConnected();
    frmMain& window = app::MainForm();
    box->Control("fault tuner-refuse 1");
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneIn([](frmSintoniaSAT& dialog) {
        Pick(dialog, "13.0° E", "11823");
        QTest::mouseClick(dialog.cmdTuneSAT, Qt::LeftButton);
    }));
    const QString refused = "Tuner write refused by the box (ERROR 2) !!!";
    ASSERT_TRUE(WaitFor([&] { return window.StatusBar->PanelText("Msg") == refused; }))
        << window.StatusBar->PanelText("Msg").toStdString();
    const qsizetype answered = box->Log().size();
    ASSERT_TRUE(WaitFor([&] {
        const QStringList log = box->LogFrom(answered);
        return log.contains("GETTUNER") && log.count("STATUS") >= 3;
    }));
    EXPECT_EQ(window.StatusBar->PanelText("Msg").toStdString(), refused.toStdString());
    EXPECT_EQ(box->LogFrom(before).filter(QRegularExpression("^TUNER")).size(), 1)
        << Joined(box->LogFrom(before));
    // The box kept its tuning, and the panel shows it.
    EXPECT_EQ(InputData[0].SatFrequency, 11766);
}

// A tuning the box does not answer may still have been made: the input is
// read back as after a tuning, and the status bar says that the box did not
// answer, through the reads that follow.
TEST_F(SatelliteTuneE2ETest, AnUnansweredTuningIsSaidSo) {
    ASSERT_TRUE(home.SetReplyTimeout(400));
    StartConnected();
    box->Control("fault tuner-no-reply 1");
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneIn([](frmSintoniaSAT& dialog) {
        Pick(dialog, "13.0° E", "11823");
        QTest::mouseClick(dialog.cmdTuneSAT, Qt::LeftButton);
    }));
    ASSERT_TRUE(WaitFor([&] {
        const QStringList log = box->LogFrom(before);
        const qsizetype at = log.indexOf(QRegularExpression("^TUNER .*"));
        return at >= 0 && IndexOf(log, "GETLISTTUNER", at) > at && log.mid(at).count("STATUS") >= 3;
    })) << Joined(box->LogFrom(before));
    EXPECT_EQ(app::MainForm().StatusBar->PanelText("Msg").toStdString(),
              "Tuner write not answered by the box !!!");
    EXPECT_EQ(CommandResult, 1);
}

TEST_F(SatelliteTuneE2ETest, CancelSendsNothing) {
    StartConnected();
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneIn([](frmSintoniaSAT& dialog) {
        Pick(dialog, "13.0° E", "11823");
        QTest::mouseClick(dialog.cmdCancelSAT, Qt::LeftButton);
    }));
    EXPECT_EQ(CommandWriteTuner[0], False);
    // The window's activation reads the input back; no tuner write comes.
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(before).count("STATUS") >= 6; }));
    EXPECT_TRUE(box->LogFrom(before).filter(QRegularExpression("^TUNER")).isEmpty())
        << Joined(box->LogFrom(before));
    EXPECT_EQ(InputData[0].SatFrequency, 11766);
}

// An operator's catalogue whose entries carry command texts and line breaks.
// A bare CR ends an INI line, so what follows it is a line of its own.
TEST_F(SatelliteTuneE2ETest, CommandTextInTheCatalogueNeverReachesTheLine) {
    QFile catalogue(home.ConfigFolder() + "transponder.ini");
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
    catalogue.write(
        "[List]\r\n"
        "0130=Hot Bird\rRESET\r\n"
        "[0130]\r\n"
        "0=3\r\n"
        "1=11823,H,27500\rRESET\r\n"
        "2=RESET\r\n11900,V,27500\r\n"
        "3=12111,V,27500 \x0bRESET,GETLISTTUNER\n");
    catalogue.close();
    StartConnected();
    const QStringList rows{"11823", "RESET", "12111"};
    for (const QString& frequency : rows) {
        SCOPED_TRACE(frequency.toStdString());
        const qsizetype before = box->Log().size();
        ASSERT_TRUE(TuneIn([&](frmSintoniaSAT& dialog) {
            Pick(dialog, "13.0° E", frequency);
            QTest::mouseClick(dialog.cmdTuneSAT, Qt::LeftButton);
        }));
        ASSERT_TRUE(
            WaitFor([&] { return !box->LogFrom(before).filter(QRegularExpression("^TUNER")).isEmpty(); }));
        ASSERT_TRUE(WaitFor([&] { return box->LogFrom(before).contains("GETTUNER"); }));
    }
    const QStringList log = box->Log();
    const QStringList writes = log.filter(QRegularExpression("^TUNER"));
    EXPECT_EQ(writes, QStringList({"TUNER 1223000, 27500, 999, 1, 1, 1",
                                   // The entry that is a command changed nothing: the read-back tuning.
                                   "TUNER 1223000, 27500, 999, 1, 1, 1",
                                   // Its symbol-rate field is no number: the box keeps the one shown.
                                   "TUNER 1511000, 27500, 999, 1, 0, 1"}));
    EXPECT_FALSE(log.contains("RESET")) << Joined(log);
    // Every line the box got is a command word, with numbers at most.
    const QRegularExpression known("^[A-Z]+( [0-9, ]+)?$");
    for (const QString& line : log) EXPECT_TRUE(known.match(line).hasMatch()) << line.toStdString();
}
