// Tuning output A of a DVB-C box and of a DVB-S box end to end: the whole
// program against the simulated transmodulator. The operator presses Tune
// Out, changes the channel in the dialog of the output kind and presses
// Tune; the box receives the channel write and the program shows the channel
// read back. Cancel sends nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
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
#include "dialogs/DialogFrame.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaSATout.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/Grid.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::ChannelWrite;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class OutputTuneE2ETest : public testsupport::BoxProgramTest {
protected:
    // A one-input box with the given output on COM1; the program starts,
    // connects and reads the channel, which enables Tune Out.
    // `channel` sets the box's output up as other means may have.
    void StartConnected(const char* output, const std::function<bool()>& channelRead,
                        const QStringList& channel = {}) {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
            box, dir,
            QStringList{"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--output", output, "--hard",
                        "3.10", "--download-ms", "600"} +
                channel));
        ASSERT_TRUE(WaitFor(channelRead));
        ASSERT_TRUE(WaitFor([] { return app::MainForm().cmdTuneOut[0]->isEnabled(); }));
        // Mapping, code rate, roll-off and symbol rate are edited in advanced mode.
        AdvancedMode = 1;
    }

    // Presses Tune Out of output A; the DVB-S dialog is created by the press.
    template <class Dialog>
    static bool TuneOut(Dialog* (*dialog)(), const std::function<void(Dialog&)>& whileShown) {
        return testsupport::PressOpeningDialog<Dialog>(app::MainForm().cmdTuneOut[0], dialog, whileShown,
                                                       testsupport::kDeadlineMs * 2);
    }

    static int RowShowing(const platform::Grid* grid, int col, const QString& text) {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, col) == text) return r;
        return 0;
    }

    // After a Tune: the box gets the write once, then the channel is read again.
    void ExpectOneChannelWriteAfter(qsizetype before, const QString& write) {
        ASSERT_TRUE(WaitFor([&] {
            const QStringList log = box->LogFrom(before);
            const qsizetype sent = log.indexOf(write);
            return sent >= 0 && log.indexOf("GETCHANNEL", sent) > sent;
        })) << Joined(box->LogFrom(before));
        EXPECT_EQ(box->LogFrom(before).filter(ChannelWrite), QStringList({write}));
    }

    // After a Cancel: the activation's reads come and go, no channel write.
    void ExpectNoChannelWriteAfter(qsizetype before) {
        EXPECT_EQ(CommandWriteChannel, False);
        ASSERT_TRUE(WaitFor([&] { return box->LogFrom(before).count("STATUS") >= 6; }));
        EXPECT_TRUE(box->LogFrom(before).filter(ChannelWrite).isEmpty()) << Joined(box->LogFrom(before));
    }
};

frmSintoniaCable* CableDialog() { return &app::CableForm(); }
frmSintoniaSATout* SatOutDialog() { return app::SatOutFormIfCreated(); }

}  // namespace

TEST_F(OutputTuneE2ETest, CableOutputTunedFromTheCableChannelListIsWrittenAndReadBack) {
    // The box starts on 346 MHz, 64QAM, roll-off 0.15, 6900 Ksym/s.
    StartConnected("DVB-C", [] { return OutputData[0].DvbcFrequency == 346; });
    frmMain& window = app::MainForm();
    qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneOut<frmSintoniaCable>(CableDialog, [](frmSintoniaCable& dialog) {
        EXPECT_EQ(dialog.txtSymbolRate->text(), "6900");
        const int region = RowShowing(dialog.gridRegions, 0, "0149");
        ASSERT_GT(region, 0);
        testsupport::ClickGridCell(dialog.gridRegions, region, 1);
        const int channel = RowShowing(dialog.gridChannels, 0, "S24");
        ASSERT_GT(channel, 0);
        testsupport::ClickGridCell(dialog.gridChannels, channel, 0);
        // An 8 MHz channel: 6957 Ksym/s at 0.15, 7143 at 0.12 with the band held.
        EXPECT_EQ(dialog.txtSymbolRate->text(), "6957");
        testsupport::PickWithKeys(dialog.cmbRolloff, 0);
        testsupport::PickWithKeys(dialog.cmbMapping, 4);
        EXPECT_EQ(dialog.txtSymbolRate->text(), "7143");
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
    }));
    EXPECT_EQ(window.StatusBar->PanelText("Msg"), "Setup Channel for Cable Output ...");

    // Frequency in kHz, mapping, roll-off, symbol rate.
    ExpectOneChannelWriteAfter(before, "CHANNEL 330000, 4, 0, 7143");

    ASSERT_TRUE(WaitFor([&] { return window.lblModulator4_A->text() == "7143 Ksym/s"; }))
        << window.lblModulator4_A->text().toStdString();
    EXPECT_EQ(OutputData[0].DvbcFrequency, 330);
    EXPECT_EQ(OutputData[0].DvbcMapping, 4);
    EXPECT_EQ(OutputData[0].DvbcRolloff, 0);
    // The read-back frequency is named from the channels the dialog loaded.
    EXPECT_EQ(window.lblModulator1_A->text(), "[S24] 330.000 MHz");
    EXPECT_EQ(window.lblModulator2_A->text(), "256QAM");

    before = box->Log().size();
    ASSERT_TRUE(TuneOut<frmSintoniaCable>(CableDialog, [](frmSintoniaCable& dialog) {
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "330.000");
        testsupport::TypeInto(dialog.txtFrequencyTV, "700");
        QTest::mouseClick(dialog.cmdCancelTV, Qt::LeftButton);
    }));
    ExpectNoChannelWriteAfter(before);
    EXPECT_EQ(OutputData[0].DvbcFrequency, 330);
}

TEST_F(OutputTuneE2ETest, SatelliteOutputTunedByHandIsWrittenAndReadBack) {
    // The box starts on 770 MHz, 3/4, roll-off 0.35, 10000 Ksym/s.
    StartConnected("DVB-S", [] { return OutputData[0].DvbsFrequency == 770; });
    ASSERT_EQ(app::SatOutFormIfCreated(), nullptr);
    frmMain& window = app::MainForm();
    qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneOut<frmSintoniaSATout>(SatOutDialog, [](frmSintoniaSATout& dialog) {
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "770.000");
        EXPECT_EQ(dialog.txtSymbolRate->text(), "10000");
        EXPECT_EQ(dialog.txtBand->text(), "13.50");
        testsupport::TypeInto(dialog.txtFrequencyTV, "700");
        testsupport::PickWithKeys(dialog.cmbFEC, 0);
        testsupport::TypeInto(dialog.txtSymbolRate, "12000");
        EXPECT_EQ(dialog.txtBand->text(), "16.20");
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
    }));
    EXPECT_EQ(window.StatusBar->PanelText("Msg"), "Setup Channel for Satellite Output ...");

    ExpectOneChannelWriteAfter(before, "CHANNEL 700000, 0, 2, 12000");

    ASSERT_TRUE(WaitFor([&] { return window.lblModulator4_A->text() == "12000 Ksym/s"; }))
        << window.lblModulator4_A->text().toStdString();
    EXPECT_EQ(OutputData[0].DvbsFrequency, 700);
    EXPECT_EQ(OutputData[0].DvbsFec, 0);
    EXPECT_EQ(window.lblModulator1_A->text(), "700.000 MHz");
    EXPECT_EQ(window.lblModulator2_A->text(), "1/2");

    before = box->Log().size();
    ASSERT_TRUE(TuneOut<frmSintoniaSATout>(SatOutDialog, [](frmSintoniaSATout& dialog) {
        testsupport::TypeInto(dialog.txtSymbolRate, "2000");
        QTest::mouseClick(dialog.cmdCancelTV, Qt::LeftButton);
    }));
    ExpectNoChannelWriteAfter(before);
    EXPECT_EQ(OutputData[0].DvbsSymbolRate, 12000);
}

// Frequencies outside 48 to 858 MHz that reach the dialog without the box
// getting the focus are sent held within the limits: a row of the cable
// channel list, and the box's own frequency at an opening after a Cancel.
// The first Tune shows the frequency held in the box and sends nothing; the
// next one sends it.
TEST_F(OutputTuneE2ETest, CableChannelListRowOutsideTheLimitsIsSentWithinThem) {
    QFile catalogue(home.ConfigFolder() + "terrestrial.ini");
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate));
    catalogue.write("[List]\r\n0146=Wide\r\n[0146]\r\n0=1\r\n1=W1,1000,DVBT,QAM/AUTO,2\r\n");
    catalogue.close();
    StartConnected("DVB-C", [] { return OutputData[0].DvbcFrequency == 346; });
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneOut<frmSintoniaCable>(CableDialog, [](frmSintoniaCable& dialog) {
        testsupport::ClickGridCell(dialog.gridChannels, 1, 0);
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "1000.000");
        EXPECT_EQ(dialog.txtSymbolRate->text(), "6957");
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "858.000");
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
    }));
    ExpectOneChannelWriteAfter(before, "CHANNEL 858000, 2, 1, 6957");
    EXPECT_TRUE(WaitFor([] { return OutputData[0].DvbcFrequency == 858; })) << OutputData[0].DvbcFrequency;
}

TEST_F(OutputTuneE2ETest, SatelliteFrequencyReportedOutsideTheLimitsIsSentWithinThem) {
    StartConnected("DVB-S", [] { return OutputData[0].DvbsFrequency == 1250; },
                   {"--output-frequency", "1250000", "--output-rate", "27500"});
    qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneOut<frmSintoniaSATout>(SatOutDialog, [](frmSintoniaSATout& dialog) {
        QTest::mouseClick(dialog.cmdCancelTV, Qt::LeftButton);
    }));
    ExpectNoChannelWriteAfter(before);
    // Where the focus comes back at the next opening depends on how the
    // window system saw the last one close; here on Cancel, as it may.
    SatOutDialog()->cmdCancelTV->setFocus();
    before = box->Log().size();
    ASSERT_TRUE(TuneOut<frmSintoniaSATout>(SatOutDialog, [](frmSintoniaSATout& dialog) {
        EXPECT_FALSE(dialog.txtFrequencyTV->hasFocus());
        // What the box reports is shown as it is, beyond the limits too.
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "1250.000");
        EXPECT_EQ(dialog.txtSymbolRate->text(), "27500");
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "858.000");
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
    }));
    // The frequency held within 48 to 858 MHz, code rate 3/4, roll-off 0.35
    // and the symbol rate nobody touched as the box reported it.
    ExpectOneChannelWriteAfter(before, "CHANNEL 858000, 2, 2, 27500");
    EXPECT_TRUE(WaitFor([] { return OutputData[0].DvbsFrequency == 858; })) << OutputData[0].DvbsFrequency;
    EXPECT_EQ(OutputData[0].DvbsSymbolRate, 27500);
}

// In basic mode the symbol rate cannot be edited: a box that reports a rate
// beyond what the dialog offers gets it back when only the frequency changes.
TEST_F(OutputTuneE2ETest, SatelliteRateNobodyTouchedIsSentAsTheBoxReportedIt) {
    StartConnected("DVB-S", [] { return OutputData[0].DvbsSymbolRate == 27500; }, {"--output-rate", "27500"});
    AdvancedMode = 0;
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneOut<frmSintoniaSATout>(SatOutDialog, [](frmSintoniaSATout& dialog) {
        EXPECT_FALSE(dialog.txtSymbolRate->isEnabled());
        EXPECT_EQ(dialog.txtSymbolRate->text(), "27500");
        testsupport::TypeInto(dialog.txtFrequencyTV, "700");
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
    }));
    ExpectOneChannelWriteAfter(before, "CHANNEL 700000, 2, 2, 27500");
    // The box took it: the read-back shows the new frequency with the same rate.
    EXPECT_TRUE(WaitFor([] { return OutputData[0].DvbsFrequency == 700; })) << OutputData[0].DvbsFrequency;
    EXPECT_EQ(OutputData[0].DvbsSymbolRate, 27500);
}

namespace {

// Tune Out on the DVB-C output whose channel the box has not reported: the
// dialog does not open on the 0 of a rate nobody read, nor on start values;
// the status bar says why, the channel is asked for again, and no channel
// write goes out.
void ExpectTuneOutWaitsForTheChannel(const Devsim& box) {
    AdvancedMode = 0;
    const qsizetype before = box.Log().size();
    app::MainForm().StatusBar->SetPanelText("Msg", "before");
    EXPECT_FALSE(testsupport::PressOpeningDialog<frmSintoniaCable>(
        app::MainForm().cmdTuneOut[0], CableDialog,
        [](frmSintoniaCable& dialog) { QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton); },
        testsupport::kDeadlineMs));
    EXPECT_EQ(app::MainForm().StatusBar->PanelText("Msg"),
              DialogFrame::ValuesNotReadText({model::StateReadChannel, 0}));
    EXPECT_TRUE(WaitFor([&] { return box.LogFrom(before).contains("GETCHANNEL"); }))
        << Joined(box.LogFrom(before));
    EXPECT_TRUE(box.LogFrom(before).filter(ChannelWrite).isEmpty()) << Joined(box.LogFrom(before));
}

}  // namespace

// A failed "VERSION" resets the channel values, Tune Out staying enabled;
// the box's channel is not read again afterwards: Tune Out waits for it
// rather than offer the 0 of the reset.
TEST_F(OutputTuneE2ETest, AfterAFailedVersionTuneOutWaitsForTheChannel) {
    StartConnected("DVB-C", [] { return OutputData[0].DvbcSymbolRate == 6900; });
    box->Control("fault channel-unreadable 100000000");
    box->Control("fault version-refuse 1");
    app::MainForm().cmdRefresh->trigger();
    ASSERT_TRUE(WaitFor([] { return OutputData[0].DvbcSymbolRate == 0; }));
    ASSERT_TRUE(WaitFor([] { return app::MainForm().cmdTuneOut[0]->isEnabled(); }));
    ExpectTuneOutWaitsForTheChannel(*box);
}

// A channel reply that cannot be read (cut after its frequency) stores
// nothing and enables Tune Out as well, with the rate never read: Tune Out
// waits for the channel.
TEST_F(OutputTuneE2ETest, AfterAnUnreadableChannelReplyTuneOutWaitsForTheChannel) {
    // The reply has been handled once the box is sent the command after it.
    StartConnected("DVB-C",
                   [this] {
                       const QStringList log = box->Log();
                       const qsizetype read = log.indexOf("GETCHANNEL");
                       return read >= 0 && log.size() > read + 1;
                   },
                   {"--channel-unreadable", "100000000"});
    ASSERT_EQ(OutputData[0].DvbcFrequency, 0);
    ASSERT_EQ(OutputData[0].DvbcSymbolRate, 0);
    ExpectTuneOutWaitsForTheChannel(*box);
}

// Between Tune and the channel write the output record holds the operator's
// values, which the write sends. A device data reset (after a failed
// exchange) or a channel read that the scan takes first leaves them alone
// while the write waits, so the box gets the channel chosen, not zeros or the
// channel it had. The ticks are the test's while the write waits.
TEST_F(OutputTuneE2ETest, AChannelWriteWaitingToGoOutKeepsTheValuesChosen) {
    StartConnected("DVB-C", [] { return OutputData[0].DvbcSymbolRate == 6900; });
    frmMain& window = app::MainForm();
    const std::function<void()> meanwhile[] = {
        [&] { window.ResetDeviceData(); },
        [] {
            CommandReadChannel = True;
            Selezione = 0;  // the read's slot comes before the write's
        },
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "a device data reset" : "a channel read taken first");
        ASSERT_TRUE(WaitFor([] { return SerialState == SerialScanning; }));
        window.TimerSerial.stop();
        const qsizetype before = box->Log().size();
        ASSERT_TRUE(TuneOut<frmSintoniaCable>(CableDialog, [i](frmSintoniaCable& dialog) {
            dialog.txtFrequencyTV->end(false);
            testsupport::TypeInto(dialog.txtFrequencyTV, QString(10, u'\b') + (i == 0 ? "500" : "522"));
            QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
        }));
        ASSERT_TRUE(IsRaised(CommandWriteChannel));
        meanwhile[i]();
        window.TimerSerial.start();
        ASSERT_TRUE(WaitFor([&] { return !box->LogFrom(before).filter(ChannelWrite).isEmpty(); }))
            << Joined(box->LogFrom(before));
        EXPECT_EQ(box->LogFrom(before).filter(ChannelWrite).value(0).toStdString(),
                  (i == 0 ? "CHANNEL 500000, 2, 1, 6900" : "CHANNEL 522000, 2, 1, 6900"));
        ASSERT_TRUE(WaitFor(
            [&] { return box->LogFrom(before).count("GETCHANNEL") >= 1 && !IsRaised(CommandReadChannel); }));
    }
}
