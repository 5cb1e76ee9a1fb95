// What a configuration file carries to the box, end to end: the whole
// program against the simulated transmodulator, File > Save Config and
// File > Load Config answered through the file-dialog seam, the apply
// dialog driven by its own buttons. A save leaves out what the box was never
// asked for, and applying such a file sends none of it; a file holding
// another kind's values sends only values within the ranges the dialogs
// allow, and names the ones it refused; the dialog shows what it sends.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/ApplyPace.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/Devsim.h"
#include "common/ProgramHome.h"
#include "common/SaveNotes.h"
#include "configfiles/frmConfig.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/TabSet.h"
#include "unit/FileHelpers.h"

using namespace model;
using testsupport::ApplyWrites;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// A one-input satellite box with a CAM and firmware that takes the NIT and
// the long CAM form; its input locks and lists at once after a tune.
const QStringList kOneInputBox{"--input1", "SAT",  "--output", "DVB-T", "--ci",          "CAM",
                               "--hard",   "3.10", "--soft",   "4.00",  "--download-ms", "0"};

using Shown = testsupport::ShownApply;

class ApplyFileValuesE2ETest : public testsupport::BoxProgramTest {
protected:
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        BoxProgramTest::TearDown();
    }

    // The program started and connected to the box already on COM1, its
    // first reads through.
    void StartProgram(const std::function<bool()>& ready) {
        const qsizetype before = box->Log().size();
        ASSERT_TRUE(app::StartProgram());
        ASSERT_EQ(ComPort, 1);
        ASSERT_TRUE(WaitFor(ready));
        ASSERT_TRUE(WaitFor([&] { return Polls(box->LogFrom(before)) >= 4; }));
    }
    static qsizetype Polls(const QStringList& log) {
        return log.filter(QRegularExpression("^STATUS( \\d)?$")).size();
    }
    void StartBox(const QStringList& identity, const std::function<bool()>& ready) {
        box = std::make_unique<Devsim>(dir, 1, identity);
        ASSERT_TRUE(box->Started());
        ASSERT_NO_FATAL_FAILURE(StartProgram(ready));
    }
    static bool Locked() { return InputData[0].SatLocked == 1 && OutputData[0].DvbtLocked == 1; }

    // File > Save Config into path; the status text it leaves.
    QString Save(const QString& path) { return testsupport::SaveConfig({path}); }

    // File > Load Config of path with input tab `side` on view; the apply
    // dialog is read as it comes up, then Apply runs it through (when
    // `apply`) and Exit closes it.
    Shown Load(const QString& path, int side, bool apply) {
        const Shown shown = testsupport::LoadConfig(path, side, apply ? box.get() : nullptr);
        applyFrom = shown.applyFrom;
        return shown;
    }

    // Reads the box's NIT of side A again and waits for the answer.
    void ReadNit() {
        const qsizetype before = box->Log().size();
        CommandReadNit[0] = True;
        ASSERT_TRUE(WaitFor([&] {
            const QStringList log = box->LogFrom(before);
            const qsizetype at = log.indexOf("GETNIT");
            return at >= 0 && log.indexOf("STATUS", at) > at;
        }));
    }

    // A file of one service and the version-group sections `groups`,
    // applied on a satellite box of the versions given.
    struct PartNotSent {
        const char* hard;
        const char* soft;
        QByteArray groups;
        QString notSent;     // the log line of the group not sent
        QStringList unsent;  // commands that must not go out
        QString sentLast;    // the last write of the run
    };
    void ApplyWithAPartNotSent(const PartNotSent& c);

    QTemporaryDir files;
    qsizetype applyFrom = 0;
};

}  // namespace

// The box's NIT replaces its ids; a program in plain mode never reads them.
// Its save leaves the NIT out and says so, and applying that file keeps the
// box's ids: no SETNIT goes out, and the run still succeeds.
TEST_F(ApplyFileValuesE2ETest, APlainModeSaveHoldsNoNitAndItsApplySendsNone) {
    ASSERT_TRUE(files.isValid());
    box = std::make_unique<Devsim>(dir, 1, kOneInputBox);
    ASSERT_TRUE(box->Started());
    // Set up earlier by another program, straight on the line.
    {
        QSerialPort line(dir.filePath("com1"));
        line.setBaudRate(57600);
        ASSERT_TRUE(line.open(QIODevice::ReadWrite)) << line.errorString().toStdString();
        line.write("SETNIT 1, 4660, 1, 77\r\n");
        QByteArray reply;
        ASSERT_TRUE(WaitFor([&] {
            line.waitForReadyRead(20);
            reply += line.readAll();
            return reply.endsWith("\r\n");
        }));
        ASSERT_EQ(reply, "OK\r\n");
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram(Locked));
    ASSERT_EQ(AdvancedMode, 0);
    ASSERT_FALSE(box->Log().contains("GETNIT"));
    // A service on the output, so that the apply runs through to the NIT.
    ServiceAddId[0] = "1001";
    ServiceAddLcn[0] = 5;
    ServiceAddWithLcn[0] = True;
    ServiceAddDecrypt[0] = 0;
    RaiseWrite(StateServiceAdd, 0, BoxChanges);
    ASSERT_TRUE(WaitFor([] { return app::MainForm().TreeViewOutput[0]->FindNode("S01001") != 0; }));

    const QString path = files.filePath("plain.s2t");
    EXPECT_EQ(Save(path).toStdString(),
              ("Config file saved without NIT (not asked of the box) in " + path + ".")
                  .toStdString());
    const QByteArray file = filehelpers::ReadBytes(path);
    EXPECT_FALSE(file.contains("[networkid]")) << file.toStdString();
    EXPECT_FALSE(file.contains("[transportid]")) << file.toStdString();
    EXPECT_TRUE(file.contains("[camconfig]\r\n")) << file.toStdString();

    const Shown shown = Load(path, 0, true);
    ASSERT_TRUE(shown.opened);
    ASSERT_TRUE(shown.finished) << Joined(shown.log);
    const QStringList writes = ApplyWrites(box->LogFrom(applyFrom));
    EXPECT_TRUE(writes.filter(QRegularExpression("^SETNIT")).isEmpty()) << Joined(writes);
    EXPECT_TRUE(writes.contains("TUNER 2016000, 27500, 999, 0, 1, 0")) << Joined(writes);
    EXPECT_TRUE(shown.log.contains("Send NIT ... not in the file, not sent.")) << Joined(shown.log);
    EXPECT_EQ(shown.log.last(), "Configuration Successfull.") << Joined(shown.log);

    ASSERT_NO_FATAL_FAILURE(ReadNit());
    EXPECT_EQ(NitData[0].NetworkIdState, 1);
    EXPECT_EQ(NitData[0].NetworkId, 4660);
    EXPECT_EQ(NitData[0].TransportId, 77);
}

// What the program read from a box belongs to that connection: once the
// port has closed, a save leaves the NIT out until the box is asked again.
TEST_F(ApplyFileValuesE2ETest, AReconnectForgetsTheNitReadBefore) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartBox(kOneInputBox, Locked));
    frmMain& window = app::MainForm();
    ASSERT_NO_FATAL_FAILURE(ReadNit());
    const QString read = files.filePath("read.s2t");
    EXPECT_EQ(Save(read).toStdString(), ("Config file saved in " + read + ".").toStdString());
    EXPECT_TRUE(filehelpers::ReadBytes(read).contains("[networkid]\r\nstate=0\r\nvalue=0\r\n"));

    box->Control("unplug");
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen() && LinkPhase == 1; }));
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(box->Replug());
    window.cmdCOM_Click(1);
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(before).contains("VERSION") && Locked(); }));
    ASSERT_TRUE(WaitFor([&] { return Polls(box->LogFrom(before)) >= 4; }));

    const QString after = files.filePath("after.s2t");
    EXPECT_EQ(Save(after).toStdString(),
              ("Config file saved without NIT (not asked of the box) in " + after + ".")
                  .toStdString());
    EXPECT_FALSE(filehelpers::ReadBytes(after).contains("[networkid]"));
}

// A file named for the satellite-input, DVB-T box but holding the values of
// a terrestrial-input, cable-output one, beyond what the dialogs allow: each refused value keeps the
// box's current one (the CAM timings too), the dialog names them before
// Apply and the run's log at its start, and the box receives only values
// within range.
TEST_F(ApplyFileValuesE2ETest, AFileOfAnotherKindSendsOnlyValuesInRange) {
    ASSERT_TRUE(files.isValid());
    // The box's CAM timings, other than the fixed ones a file's missing key takes.
    ASSERT_NO_FATAL_FAILURE(
        StartBox(kOneInputBox + QStringList{"--cam-timers", "3500,1000,500,150"}, Locked));
    ASSERT_TRUE(CamSettingsRead);
    ASSERT_NO_FATAL_FAILURE(ReadNit());
    const QString path = files.filePath("other.s2t");
    ASSERT_TRUE(
        filehelpers::WriteBytes(path,
                                "[input]\r\nfrequency=522.000\r\nband=2\r\n"
                                "[output]\r\nfrequency=306.250\r\nmapping=4\r\nrolloff=1\r\n"
                                "symbolrate=32000\r\n"
                                "[service]\r\nSID1=1001, -5, 256, Minus\r\nSID2=1004, 1000, 1, Thousand\r\n"
                                "SID3=1007, 12, 1, Fine\r\n"
                                "[networkid]\r\nstate=7\r\nvalue=70000\r\n"
                                "[transportid]\r\nstate=1\r\nvalue=77\r\n"
                                "[camconfig]\r\nmode=9\r\nmonitor=1\r\ntimeouttimer=5\r\n"
                                "pollingtimer=200\r\npmttocapmtdelay=300\r\ncapmttocapmtdelay=20000\r\n"));

    const Shown shown = Load(path, 0, true);
    ASSERT_TRUE(shown.opened);
    ASSERT_TRUE(shown.finished) << Joined(shown.log);
    EXPECT_EQ(
        ApplyWrites(box->LogFrom(applyFrom)).join("\n").toStdString(),
        QStringList({"TUNER 2016000, 27500, 999, 0, 1, 0", "CHANNEL 306250, 2, 2, 0, 0, 0, 0", "SERVICERESET",
                     "SERVICEADD 1001, 0, 0", "SERVICEADD 1004, 0, 1", "SERVICEADD 1007, 12, 1",
                     "SETNIT 0, 0, 1, 77", "SETCAMWORKINGMODE 0, 1, 3500, 200, 300, 150"})
            .join("\n")
            .toStdString());
    const QStringList refused{"[input] frequency = 522.000",       "[output] mapping = 4",
                              "[service] SID1 LCN Channel = -5",   "[service] SID1 Decrypt = 256",
                              "[service] SID2 LCN Channel = 1000", "[networkid] state = 7",
                              "[networkid] value = 70000",         "[camconfig] mode = 9",
                              "[camconfig] timeouttimer = 5",      "[camconfig] capmttocapmtdelay = 20000"};
    EXPECT_EQ(shown.status.toStdString(), "Refused: 10 values");
    for (const QString& entry : refused) {
        EXPECT_TRUE(shown.statusTip.contains(entry))
            << entry.toStdString() << " / " << shown.statusTip.toStdString();
        EXPECT_TRUE(shown.log.value(0).contains(entry)) << entry.toStdString() << " / " << Joined(shown.log);
    }
    EXPECT_EQ(shown.log.last(), "Configuration Successfull.") << Joined(shown.log);
}

// Two inputs on one output: input B's file shows the output channel that
// the CHANNEL command carries, and a showing for input A leaves nothing of
// input B's satellite layout behind.
TEST_F(ApplyFileValuesE2ETest, TheDialogShowsWhatItSendsOnASharedOutput) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(
        StartBox({"--input1", "DTT", "--input2", "SAT", "--mode", "MULTIPLEXER", "--output", "DVB-T", "--ci",
                  "CAM", "--hard", "3.10", "--soft", "4.00", "--download-ms", "0"},
                 [] {
                     return InputData[0].DttLocked == 1 && InputData[1].SatLocked == 1 &&
                            OutputData[0].DvbtLocked == 1 && OutputData[1].DvbtLocked == 1;
                 }));
    ASSERT_EQ(DualInput, True);
    ASSERT_EQ(DeviceModeWord, "MULTIPLEXER");
    const QString output =
        "[output]\r\nfrequency=610.000\r\nfec=1\r\nmapping=2\r\nband=0\r\nmode=1\r\nguard=1\r\nindepth=0\r\n"
        "cellidstatus=1\r\ncellidvalue=321\r\n";
    const QString b = files.filePath("b.s2t"), a = files.filePath("a.t2t");
    ASSERT_TRUE(filehelpers::WriteBytes(
        b, ("[input]\r\nfrequency=11766\r\nsymbolrate=27500\r\npolarization=1\r\ntone=0\r\noscillator=0\r\n" +
            output)
               .toLatin1()));
    ASSERT_TRUE(
        filehelpers::WriteBytes(a, ("[input]\r\nfrequency=474.000\r\nband=0\r\n" + output).toLatin1()));

    const Shown shownB = Load(b, 1, true);
    ASSERT_TRUE(shownB.opened);
    ASSERT_TRUE(shownB.finished) << Joined(shownB.log);
    EXPECT_TRUE(shownB.modulator.value(0).endsWith("610.000 MHz")) << shownB.modulator.value(0).toStdString();
    // Hardware 3.10 takes no transmission mode: none is shown.
    EXPECT_EQ(Joined(shownB.modulator.mid(1, 3)), Joined({"8 MHz", "2/3", ""}));
    EXPECT_EQ(shownB.modulator.value(7), "Enabled - 321");
    const QStringList writes = ApplyWrites(box->LogFrom(applyFrom));
    EXPECT_EQ(Joined(writes.filter(QRegularExpression("^CHANNEL"))), "CHANNEL 610000, 1, 2, 0, 1, 1, 321")
        << Joined(writes);

    const Shown shownA = Load(a, 0, false);
    ASSERT_TRUE(shownA.opened);
    EXPECT_EQ(Joined(shownA.tunerCaptions), Joined({"Frequency :", "Band :", "", "", ""}));
    EXPECT_EQ(Joined(shownA.tuner.mid(1)), Joined({"8 MHz", "", "", ""}));
    EXPECT_TRUE(shownA.tuner.value(0).endsWith("474.000 MHz")) << shownA.tuner.value(0).toStdString();
    EXPECT_TRUE(shownA.modulator.value(0).endsWith("610.000 MHz")) << shownA.modulator.value(0).toStdString();
}

// The own file of a DVB-S box whose channel was set by other means beyond
// what the dialog allows, loaded on the same box retuned (by other means
// again): the dialog shows the file's frequency and symbol rate as the file
// holds them, each marked as refused, not the box's present ones, and names
// both refused keys; nothing can be applied, as the box's present frequency
// is out of range too, and nothing is sent.
TEST_F(ApplyFileValuesE2ETest, TheDialogShowsRefusedValuesAsTheFileHoldsThem) {
    ASSERT_TRUE(files.isValid());
    const QStringList satOut{"--input1", "SAT",  "--output", "DVB-S", "--ci",          "CAM",
                             "--hard",   "3.10", "--soft",   "4.00",  "--download-ms", "0"};
    const auto tunedTo = [](float mhz, int rate) {
        return [mhz, rate] {
            return InputData[0].SatLocked == 1 && DvbsSymbolRateRead && OutputData[0].DvbsFrequency == mhz &&
                   OutputData[0].DvbsSymbolRate == rate;
        };
    };
    ASSERT_NO_FATAL_FAILURE(
        StartBox(satOut + QStringList{"--output-frequency", "1050000", "--output-rate", "22000"},
                 tunedTo(1050, 22000)));
    const QString path = files.filePath("own.s2s");
    EXPECT_TRUE(testsupport::SavedIn(Save(path), path));
    const QByteArray file = filehelpers::ReadBytes(path);
    ASSERT_TRUE(file.contains("frequency=1050.000\r\n") && file.contains("symbolrate=22000\r\n"))
        << file.toStdString();

    PlugInAnotherBox(satOut + QStringList{"--output-frequency", "1150000", "--output-rate", "27500"});
    ASSERT_TRUE(WaitFor(tunedTo(1150, 27500)));
    ASSERT_TRUE(WaitFor([&] { return Polls(box->Log()) >= 4; }));
    const qsizetype before = box->Log().size();
    const Shown shown = Load(path, 0, false);
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.modulator.value(0).toStdString(), "1050.000 MHz (refused)");
    EXPECT_EQ(shown.modulator.value(3).toStdString(), "22000 Ksym/s (refused)");
    // The band of the file's rate at its roll-off (0.35).
    EXPECT_EQ(shown.modulator.value(7).toStdString(), "29.70 MHz (refused)");
    EXPECT_EQ(shown.status.toStdString(),
              "Cannot apply: [output] frequency. Refused: [output] symbolrate = 22000");
    EXPECT_FALSE(shown.applyEnabled);
    EXPECT_TRUE(ApplyWrites(box->LogFrom(before)).isEmpty()) << Joined(box->LogFrom(before));
}

// A two-input remultiplexer: the file of channel B shows output B's channel
// in the apply dialog, as its Output B panel does.
TEST_F(ApplyFileValuesE2ETest, TheFileOfChannelBShowsOutputBsChannel) {
    ASSERT_TRUE(files.isValid());
    // Output A on E38 (610 MHz), output B on the channel above it, E39.
    ASSERT_NO_FATAL_FAILURE(StartBox(
        {"--hard", "4.10", "--soft", "4.20", "--input1", "SAT", "--input2", "DTT", "--output", "DVB-T",
         "--mode", "REMULTIPLEXER", "--ci", "CAM", "--download-ms", "0", "--output-frequency", "610000"},
        [] {
            return InputData[0].SatLocked == 1 && InputData[1].DttLocked == 1 &&
                   OutputData[0].DvbtLocked == 1 && OutputData[1].DvbtLocked == 1;
        }));
    const QString a = files.filePath("a.s2t"), b = files.filePath("b.t2t");
    testsupport::SaveConfig({a, b});
    const QByteArray fileB = filehelpers::ReadBytes(b);
    ASSERT_TRUE(fileB.contains("[output]\r\nfrequency=618.000\r\n")) << fileB.toStdString();
    const QString panelB = app::MainForm().lblModulator1_B->text();
    ASSERT_EQ(panelB.toStdString(), "[E39] 618.000 MHz");

    const Shown shown = Load(b, 1, false);
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.modulator.value(0).toStdString(), panelB.toStdString());
}

// Part of a file that the apply cannot send fails the run, and its log line
// says why; the rest of the file still goes out. The box is in plain mode,
// so the program never read its NIT.
void ApplyFileValuesE2ETest::ApplyWithAPartNotSent(const PartNotSent& c) {
    ASSERT_TRUE(files.isValid());
    const QStringList identity{"--input1", "SAT",  "--output", "DVB-T", "--ci",          "CAM",
                               "--hard",   c.hard, "--soft",   c.soft,  "--download-ms", "0"};
    ASSERT_NO_FATAL_FAILURE(StartBox(identity, Locked));
    ASSERT_EQ(AdvancedMode, 0);
    const QString path = files.filePath("part.s2t");
    ASSERT_TRUE(filehelpers::WriteBytes(path, "[service]\r\nSID1=1001, 5, 0, One\r\n" + c.groups));

    const Shown shown = Load(path, 0, true);
    ASSERT_TRUE(shown.opened);
    ASSERT_TRUE(shown.finished) << Joined(shown.log);
    const QStringList writes = ApplyWrites(box->LogFrom(applyFrom));
    for (const QString& unsent : c.unsent)
        EXPECT_TRUE(writes.filter(QRegularExpression("^" + unsent + "\\b")).isEmpty()) << Joined(writes);
    EXPECT_EQ(writes.value(writes.size() - 1).toStdString(), c.sentLast.toStdString()) << Joined(writes);
    EXPECT_TRUE(shown.log.contains(c.notSent)) << Joined(shown.log);
    EXPECT_EQ(shown.log.last().toStdString(), "Configuration Error !!!") << Joined(shown.log);
}

const QByteArray kCamSettings =
    "[camconfig]\r\nmode=1\r\nmonitor=1\r\ntimeouttimer=4000\r\npollingtimer=200\r\n"
    "pmttocapmtdelay=300\r\ncapmttocapmtdelay=50\r\n";

// Half a NIT, with none read from the box to complete it: no SETNIT; the CAM
// settings are still sent.
TEST_F(ApplyFileValuesE2ETest, AnIncompleteGroupIsNotSentAndFailsTheRun) {
    ApplyWithAPartNotSent(
        {"3.10",
         "4.00",
         "[networkid]\r\nstate=1\r\nvalue=9\r\n" + kCamSettings,
         "Send NIT ... not sent: a value is missing or out of range, and the box gave none.",
         {"SETNIT"},
         "SETCAMWORKINGMODE 1, 1, 4000, 200, 300, 50"});
}

// Software 3.20 has the file hold the long CAM form, while hardware 3.00
// takes the short one on the line: the settings are not sent.
TEST_F(ApplyFileValuesE2ETest, CamSettingsInTheFormTheBoxDoesNotTakeFailTheRun) {
    ApplyWithAPartNotSent(
        {"3.00",
         "3.20",
         kCamSettings,
         "Send CAM Reset Mode ... not sent: the file holds the other CAM form (CAM settings), "
         "which the box does not take.",
         {"SETNIT", "SETCAMWORKINGMODE"},
         "SERVICEADD 1001, 5, 0"});
}

// Hardware 3.20 takes the long CAM form on the line, whatever group its
// software 3.05 falls in: a file holding only the short one is not sent.
TEST_F(ApplyFileValuesE2ETest, CamModeOnABoxThatTakesTheLongFormFailsTheRun) {
    ApplyWithAPartNotSent({"3.20",
                           "3.05",
                           "[cammode]\r\nvalue=1\r\n",
                           "Send CAM Reset Mode ... not sent: the file holds the other CAM form (CAM mode), "
                           "which the box does not take.",
                           {"SETNIT", "SETCAMWORKINGMODE"},
                           "SERVICEADD 1001, 5, 0"});
}
