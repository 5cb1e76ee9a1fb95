// What an apply does and says for the box it runs on, end to end: the whole
// program against the simulated transmodulator, File > Load Config answered
// through the file-dialog seam, the apply dialog run by its own buttons. A
// file without services still carries its NIT and CAM settings; a file of
// another kind, or one that holds nothing for the box, is refused before
// anything is loaded; a failed run names the steps that failed; a run whose
// box is swapped for another sends that box nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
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
#include "common/PortLoss.h"
#include "common/TestSupport.h"
#include "configfiles/PendingConfig.h"
#include "configfiles/frmConfig.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/KeyedTree.h"
#include "platform/MsgBox.h"
#include "unit/FileHelpers.h"

using namespace model;
using configfiles::PendingConfig;
using testsupport::ApplyWrites;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// A one-input satellite box with a CAM, hardware 3.10 and software 3.20, in
// firmware that refuses what its versions do not offer; its input locks and
// lists at once after a tune.
QStringList CamBox(const QStringList& more = {}) {
    return QStringList{"--input1", "SAT",    "--output", "DVB-T",         "--ci", "CAM",           "--hard",
                       "3.10",     "--soft", "3.20",     "--download-ms", "0",    "--strict-gates"} +
           more;
}

// 11766 MHz on the 9750 MHz oscillator, DVB-T 506 MHz, the network id
// replaced, the long CAM form; `services` between the output and the NIT.
QByteArray FileText(const QByteArray& services = {}) {
    return "[input]\r\nfrequency=11766\r\nsymbolrate=27500\r\npolarization=1\r\ntone=0\r\noscillator=0\r\n"
           "[output]\r\nfrequency=506.000\r\nfec=2\r\nmapping=2\r\nband=0\r\nmode=0\r\nguard=0\r\nindepth="
           "0\r\n"
           "cellidstatus=0\r\ncellidvalue=0\r\n" +
           services +
           "[networkid]\r\nstate=1\r\nvalue=1234\r\n[transportid]\r\nstate=0\r\nvalue=56\r\n"
           "[camconfig]\r\nmode=1\r\nmonitor=1\r\ntimeouttimer=4000\r\npollingtimer=2000\r\n"
           "pmttocapmtdelay=300\r\ncapmttocapmtdelay=50\r\n";
}

const QString Tuner = "TUNER 2016000, 27500, 999, 0, 1, 0";
const QString Channel = "CHANNEL 506000, 2, 2, 0, 0, 0, 0";
const QString Nit = "SETNIT 1, 1234, 0, 56";
const QString Cam = "SETCAMWORKINGMODE 1, 1, 4000, 2000, 300, 50";

class ApplyOutcomeE2ETest : public testsupport::BoxProgramTest {
protected:
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        platform::SetMsgBoxAnswerer(nullptr);
        LanguageCode = "eng";
        BoxProgramTest::TearDown();
    }

    void StartBox(const QStringList& identity) {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(box, dir, identity));
    }

    QString Write(const QString& name, const QByteArray& text) {
        const QString path = files.filePath(name);
        EXPECT_TRUE(filehelpers::WriteBytes(path, text));
        return path;
    }

    // What Load Config of `path` did: the message boxes it showed, whether
    // the apply dialog came up (it is closed at once), and what the box was
    // sent while it polled on a while.
    struct LoadAttempt {
        QList<platform::MsgBoxRequest> boxes;
        bool opened = false;
        QStringList writes;
    };
    LoadAttempt TryLoad(const QString& path) {
        LoadAttempt attempt;
        frmConfig& dialog = app::ConfigForm();
        platform::SetMsgBoxAnswerer([&](const platform::MsgBoxRequest& request) {
            attempt.boxes << request;
            return QMessageBox::Ok;
        });
        platform::SetFileDialogAnswerer(
            [path](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            if (!dialog.isVisible()) return;
            attempt.opened = true;
            QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
        });
        const qsizetype before = box->Log().size();
        app::MainForm().cmdLoad->trigger();
        EXPECT_TRUE(WaitFor([&] { return box->LogFrom(before).count("STATUS") >= 4; }));
        attempt.writes = ApplyWrites(box->LogFrom(before));
        testsupport::InstallRecordingAnswerer();
        return attempt;
    }
    // Nothing was sent either way. With no message: no box, the apply
    // dialog came up and the box's input frequency (or the file's) is
    // pending. Else the warning was `message`, no dialog came up and the
    // pending configuration kept the 4242 MHz the test put there.
    static void ExpectLoad(const LoadAttempt& load, const QString& message) {
        EXPECT_TRUE(load.writes.isEmpty()) << Joined(load.writes);
        if (message.isEmpty()) {
            EXPECT_TRUE(load.boxes.isEmpty());
            EXPECT_TRUE(load.opened);
            EXPECT_EQ(PendingConfig.InFrequency, 11766);
            return;
        }
        ASSERT_EQ(load.boxes.size(), 1);
        EXPECT_EQ(load.boxes[0].text.toStdString(), message.toStdString());
        EXPECT_EQ(load.boxes[0].icon, QMessageBox::Warning);
        EXPECT_FALSE(load.opened);
        EXPECT_EQ(PendingConfig.InFrequency, 4242);
    }

    QTemporaryDir files;
};

}  // namespace

// The box's own file when it carries no service: the tuner and channel go
// out, the box's services stay as they are (no reset, no add), and the NIT
// and CAM settings of the file are sent before the run says it succeeded.
TEST_F(ApplyOutcomeE2ETest, AFileWithoutServicesSendsItsNitAndCamSettings) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartBox(CamBox()));
    const testsupport::ShownApply shown = testsupport::LoadConfig(Write("own.s2t", FileText()), 0, box.get());
    ASSERT_TRUE(shown.opened);
    ASSERT_TRUE(shown.finished) << Joined(shown.log);
    EXPECT_EQ(Joined(ApplyWrites(box->LogFrom(shown.applyFrom))), Joined({Tuner, Channel, Nit, Cam}));
    EXPECT_EQ(Joined(shown.log.mid(2)),
              Joined({"Send NIT ... OK", "Send CAM Reset Mode ... OK", "Configuration Successfull."}));
    // A run that succeeds reads as it always did, also after the run.
    EXPECT_EQ(shown.statusAfter, "Configuration Successfull.");
}

// A box that refuses to report its CAM settings for good has that read set
// aside and asked again later; meanwhile the read holds up no write of the
// group: the file's CAM settings go out and the box takes them.
TEST_F(ApplyOutcomeE2ETest, ACamReadTheBoxRefusesForGoodHoldsUpNoCamWrite) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartBox(CamBox({"--refuse-word", "GETCAMWORKINGMODE:99"})));
    ASSERT_TRUE(WaitFor([] { return ReadSetAside(StateReadCamMode, 0); }, testsupport::kDeadlineMs * 3));
    const testsupport::ShownApply shown = testsupport::LoadConfig(Write("own.s2t", FileText()), 0, box.get());
    ASSERT_TRUE(shown.opened);
    ASSERT_TRUE(shown.finished) << Joined(shown.log);
    EXPECT_EQ(Joined(ApplyWrites(box->LogFrom(shown.applyFrom))), Joined({Tuner, Channel, Nit, Cam}));
    EXPECT_EQ(Joined(shown.log.mid(2)),
              Joined({"Send NIT ... OK", "Send CAM Reset Mode ... OK", "Configuration Successfull."}));
}

// A name typed past the Load dialog's filter that names a file of another
// kind than the box's channel (or of none): a message in the operator's
// language names both kinds, the pending configuration keeps what it held,
// no apply dialog comes up and nothing is sent. The box's own kind loads,
// whatever the case of its extension.
TEST_F(ApplyOutcomeE2ETest, AFileOfAnotherKindIsRefusedAndNothingIsSent) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartBox(CamBox()));
    const struct {
        const char* name;
        const char* language;
        QString message;  // empty: the file loads
    } cases[] = {
        {"other.t2t", "eng",
         "The file other.t2t is for the kind terrestrial / DVB-T (.t2t), this channel of the box is of the "
         "kind satellite / DVB-T (.s2t): the file is not loaded."},
        {"other.s2s", "ita",
         "Il file other.s2s è per il tipo satellitare / DVB-S (.s2s), questo canale dell'apparato è del tipo "
         "satellitare / DVB-T (.s2t): il file non viene caricato."},
        {"other.A2C", "fra",
         "Le fichier other.A2C est pour le type ASI / DVB-C (.A2C), ce canal de l'appareil est du type "
         "satellite / DVB-T (.s2t) : le fichier n'est pas chargé."},
        {"notes.txt", "eng",
         "The file notes.txt is for the kind unknown (.txt), this channel of the box is of the kind "
         "satellite / DVB-T (.s2t): the file is not loaded."},
        {"plain", "eng",
         "The file plain is for the kind unknown (no extension), this channel of the box is of the kind "
         "satellite / DVB-T (.s2t): the file is not loaded."},
        {"OWN.S2T", "eng", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageCode = c.language;
        const QString path = Write(c.name, FileText("[service]\r\nSID1=1001, 1, 0, One\r\n"));
        PendingConfig = configfiles::PendingConfigRecord{};
        PendingConfig.InFrequency = 4242;
        ExpectLoad(TryLoad(path), c.message);
        EXPECT_EQ(PendingConfig.Services.size(), c.message.isEmpty() ? 1 : 0);
    }
}

// A file of the box's kind that holds no key the box's channel reads: an
// empty file, random bytes, other sections and other keys only, keys whose
// values are no numbers. Load Config says so in the operator's language, the
// pending configuration keeps what it held, no apply dialog comes up and the
// box is sent nothing (not its own tuning and channel again, as if the file
// had applied). One key read with a number is enough for the file to load,
// also when the number is refused as out of range (the apply dialog names it).
TEST_F(ApplyOutcomeE2ETest, AFileThatHoldsNothingForTheBoxIsRefusedAndNothingIsSent) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartBox(CamBox()));
    QByteArray random(4096, 0);
    QRandomGenerator noise(20240613);
    for (char& byte : random) byte = static_cast<char>(noise.bounded(256));
    const QString sections = "[input], [output], [service], [networkid], [transportid], [camconfig]";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* language;
        QString message;  // empty: the file loads
    } cases[] = {
        {"empty.s2t", "", "eng",
         "The file empty.s2t holds nothing this channel of the box can take: none of the sections " +
             sections + " holds a key that can be read. The file is not loaded and nothing is sent."},
        {"random.s2t", random, "ita",
         "Il file random.s2t non contiene nulla che questo canale dell'apparato possa usare: nessuna delle "
         "sezioni " +
             sections + " ha una chiave leggibile. Il file non viene caricato e non si invia nulla."},
        {"notes.s2t", "[notes]\r\nfrequency=11766\r\n[input]\r\nband=1\r\n", "fra",
         "Le fichier notes.s2t ne contient rien que ce canal de l'appareil puisse prendre : aucune des "
         "sections " +
             sections + " n'a de clé lisible. Le fichier n'est pas chargé et rien n'est envoyé."},
        {"one.s2t", "[networkid]\r\nstate=1\r\n", "eng", ""},
        {"unreadable.s2t", "[input]\r\nfrequency=abc\r\n[output]\r\nfrequency=xyz\r\n", "eng",
         "The file unreadable.s2t holds nothing this channel of the box can take: none of the sections " +
             sections + " holds a key that can be read. The file is not loaded and nothing is sent."},
        {"refused.s2t", "[input]\r\nfrequency=99999\r\n", "eng", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageCode = c.language;
        PendingConfig = configfiles::PendingConfigRecord{};
        PendingConfig.InFrequency = 4242;
        ExpectLoad(TryLoad(Write(c.name, c.bytes)), c.message);
    }
}

// A box that refuses the NIT and the CAM settings: the run ends in error,
// and the dialog's line names both steps with the box's code, after the run
// too; the log of the steps is as before.
TEST_F(ApplyOutcomeE2ETest, AFailedRunNamesTheStepsThatFailed) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartBox(CamBox()));
    box->Control("fault nit-refuse 1000");
    box->Control("fault cam-config-refuse 1000");
    const testsupport::ShownApply shown = testsupport::LoadConfig(Write("own.s2t", FileText()), 0, box.get());
    ASSERT_TRUE(shown.finished) << Joined(shown.log);
    EXPECT_EQ(Joined(shown.log.mid(2)),
              Joined({"Send NIT ... Error.", "Send CAM Reset Mode ... Error.", "Configuration Error !!!"}));
    const QString named =
        "Configuration Error !!! Failed: Send NIT (ERROR 99); Send CAM Reset Mode (ERROR 99)";
    EXPECT_EQ(shown.statusAfter.toStdString(), named.toStdString());
    EXPECT_TRUE(shown.statusTipAfter.startsWith(named)) << shown.statusTipAfter.toStdString();
    const QStringList writes = ApplyWrites(box->LogFrom(shown.applyFrom));
    EXPECT_TRUE(writes.contains(Nit) && writes.contains(Cam)) << Joined(writes);
}

// A box that never answers its output list, or refuses it, while it takes
// every write of its own file and its tuning and channel lock: each step is
// judged by the answer to its own write and its own lock, not by the list
// reads that fail meanwhile (a time-out of one is no answer to the tuning),
// and the verdict names the list the box did not give.
TEST_F(ApplyOutcomeE2ETest, AnOutputListTheBoxDoesNotGiveFailsNoStep) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartBox(CamBox()));
    const QString path = Write(
        "own.s2t", FileText("[service]\r\nSID1=1001, 0, 0, One\r\nSID2=1004, 0, 0, Two\r\nSID3=1007, 0, 0, "
                            "Three\r\n"));
    const struct {
        const char* name;
        const char* fault;
        const char* lifted;
        QString verdict;
    } cases[] = {
        {"never answered", "fault no-reply-word GETLISTCHANNEL", "fault no-reply-word GETLISTCHANNEL:0",
         "Configuration Successfull. The box did not answer its output list."},
        {"refused", "fault refuse-word GETLISTCHANNEL:99", "fault refuse-word GETLISTCHANNEL:0",
         "Configuration Successfull. The box refused its output list (ERROR 99)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box->Control(c.fault);
        const testsupport::ShownApply shown = testsupport::LoadConfig(path, 0, box.get());
        box->Control(c.lifted);
        ASSERT_TRUE(shown.opened);
        ASSERT_TRUE(shown.finished) << Joined(shown.log);
        EXPECT_EQ(Joined(ApplyWrites(box->LogFrom(shown.applyFrom))),
                  Joined({Tuner, Channel, "SERVICERESET", "SERVICEADD 1001, 0, 0", "SERVICEADD 1004, 0, 0",
                          "SERVICEADD 1007, 0, 0", Nit, Cam}));
        EXPECT_EQ(Joined(shown.log),
                  Joined({"Send Tuner Parameter ... OK.", "Send Channel Parameter ... OK.", "Reset Output List.",
                          "Waiting Service List ... OK.", "Add Service : 1001 ... OK.",
                          "Add Service : 1004 ... OK.", "Add Service : 1007 ... OK.", "Send NIT ... OK",
                          "Send CAM Reset Mode ... OK", c.verdict}));
        EXPECT_EQ(shown.statusAfter.toStdString(), c.verdict.toStdString());
    }
}

// Box A (serial 55555) is pulled while the run waits for its service list
// after the reset; box B (serial 99999, a DVB-S output) comes up on the same
// port. B's version reply ends the run at once: B gets none of the file (no
// add, no NIT, no CAM settings, nor anything else the run would write), the
// verdict is an error and the dialog says that another box answered and
// which step was cut off.
TEST_F(ApplyOutcomeE2ETest, AnApplyWhoseBoxIsSwappedSendsTheOtherBoxNothing) {
    ASSERT_TRUE(files.isValid());
    // The list keeps downloading on A, so the run is still waiting for it
    // when A goes.
    ASSERT_NO_FATAL_FAILURE(StartBox(CamBox({"--serial", "55555"})));
    box->Control("fault list-downloading 100000");
    const QString path = Write(
        "own.s2t", FileText("[service]\r\nSID1=1001, 0, 0, One\r\nSID2=1004, 0, 0, Two\r\nSID3=1007, 0, 0, "
                            "Three\r\n"));
    const QString link = dir.filePath("com1");
    QTemporaryDir otherDir;
    ASSERT_TRUE(otherDir.isValid());
    std::unique_ptr<Devsim> other;

    frmConfig& dialog = app::ConfigForm();
    frmMain& window = app::MainForm();
    QStringList lines;
    const QMetaObject::Connection logged = testsupport::CollectApplyLog(dialog, lines);
    platform::SetFileDialogAnswerer(
        [path](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
    bool finished = false;
    QString status;
    qsizetype applyFrom = 0;
    // The run and the swap; whatever happens, Exit closes the dialog after.
    const auto run = [&] {
        // A list wait long enough to last through the swap.
        configfiles::Pace pace = testsupport::FastApplyPace();
        pace.ListCapCycles = 1000;
        dialog.Sequence.RunPace = pace;
        applyFrom = box->Log().size();
        QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
        ASSERT_TRUE(WaitFor(
            [&] {
                const QStringList log = box->LogFrom(applyFrom);
                const qsizetype reset = log.indexOf("SERVICERESET");
                return reset >= 0 && log.indexOf("GETLISTTUNER", reset) > reset &&
                       lines.value(lines.size() - 1).startsWith("Waiting Service List");
            },
            60000))
            << Joined(lines);
        testsupport::Unplug(*box, link);
        ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen(); }));
        // While no box is there, the run raises nothing that would wait for
        // the next one.
        ASSERT_TRUE(WaitFor([] { return !IsRaised(CommandReadListTuner[0]); }));
        other = std::make_unique<Devsim>(
            otherDir, 1,
            QStringList{"--link", link, "--serial", "99999", "--output", "DVB-S", "--ci", "CAM", "--hard",
                        "3.10", "--soft", "3.20", "--download-ms", "0"});
        qputenv("CONFIGURATOR_COM1", link.toLatin1());
        ASSERT_TRUE(other->Started());
        finished = WaitFor([&] { return dialog.cmdApply->isEnabled(); }, 60000);
        // The box keeps being polled; the line stays.
        const qsizetype polls = other->Log().count("STATUS");
        WaitFor([&] { return other->Log().count("STATUS") >= polls + 3; });
        status = dialog.lblStatus->text();
    };
    QTimer::singleShot(0, &dialog, [&] {
        run();
        QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
    });
    window.cmdLoad->trigger();
    QObject::disconnect(logged);
    platform::SetFileDialogAnswerer(nullptr);

    ASSERT_TRUE(finished) << Joined(lines);
    ASSERT_TRUE(other);
    EXPECT_EQ(SerialNumber.toStdString(), "99999");
    EXPECT_TRUE(ApplyWrites(other->Log()).isEmpty()) << Joined(other->Log());
    EXPECT_EQ(lines.value(lines.size() - 1).toStdString(), "Configuration Error !!!") << Joined(lines);
    // The run ended with the lost port, before the other box answered; A
    // had answered the reset, so its output list was left empty.
    EXPECT_EQ(status.toStdString(),
              "Configuration Error !!! The link to the box was lost: nothing more is sent. "
              "Failed: Waiting Service List (link lost). The box's output list was emptied.");
    // A got the run up to the list, and nothing after it.
    const QStringList writes = ApplyWrites(box->LogFrom(applyFrom));
    EXPECT_EQ(Joined(writes), Joined({Tuner, Channel, "SERVICERESET"}));
    other.reset();
    qputenv("CONFIGURATOR_COM1", link.toLatin1());
}

// A file whose service lines all have ids that cannot be sent (below zero,
// beyond any id, no number at all): the box keeps the services it carries,
// as with a file that lists none (no SERVICERESET, no SERVICEADD), the rest
// of the file goes out, and the run says why. A file of which some ids can
// be sent resets the output list and adds those, the others named as before.
TEST_F(ApplyOutcomeE2ETest, AFileOfWhichNoServiceCanBeSentLeavesTheBoxsServices) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartBox(CamBox()));
    frmMain& window = app::MainForm();
    // Service 1001 on the box's output before the applies.
    ASSERT_TRUE(testsupport::PutOnOutput(*box, "1001")) << Joined(box->Log());
    ASSERT_TRUE(WaitFor([&] { return window.TreeViewOutput[0]->FindNode("S01001") != 0; }))
        << Joined(box->Log());
    const struct {
        const char* name;
        QByteArray services;
        QStringList writes;  // after the channel, before the NIT
        QString serviceLine;
        QString failed;  // the verdict after the run
        const char* onOutput;
        const char* gone;
    } cases[] = {
        {"no id can be sent",
         "[service]\r\nSID1=-120, -5, -1, Neg TV\r\nSID2=1e30, 1, 0, Big\r\nSID3=NaN, 2, 0, Nan\r\n",
         {},
         "Add Service ... none sent: no service id of the file can be sent; the box keeps its services.",
         "Configuration Error !!! Failed: Add Service (none sent: no service id of the file can be sent)",
         "S01001",
         "S01004"},
        // The ids that cannot be sent are named as the file writes them.
        {"one id can be sent",
         "[service]\r\nSID1=-120, -5, -1, Neg TV\r\nSID2=1004, 2, 0, Two\r\nSID3=abc, 3, 0, Abc\r\n",
         {"SERVICERESET", "SERVICEADD 1004, 2, 0"},
         "Add Service : abc ... Error !!!",
         "Configuration Error !!! Failed: Add Service : -120; Add Service : abc",
         "S01004",
         "S01001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::ShownApply shown =
            testsupport::LoadConfig(Write("services.s2t", FileText(c.services)), 0, box.get());
        ASSERT_TRUE(shown.opened);
        EXPECT_TRUE(shown.status.startsWith("Refused:")) << shown.status.toStdString();
        ASSERT_TRUE(shown.finished) << Joined(shown.log);
        EXPECT_EQ(Joined(ApplyWrites(box->LogFrom(shown.applyFrom))),
                  Joined(QStringList{Tuner, Channel} + c.writes + QStringList{Nit, Cam}));
        EXPECT_TRUE(shown.log.contains(c.serviceLine)) << Joined(shown.log);
        EXPECT_EQ(shown.statusAfter.toStdString(), c.failed.toStdString());
        // The output list as the box reports it after the run.
        const platform::KeyedTree& output = *window.TreeViewOutput[0];
        EXPECT_TRUE(WaitFor([&] { return output.FindNode(c.onOutput) != 0 && output.FindNode(c.gone) == 0; }))
            << Joined(box->LogFrom(shown.applyFrom));
    }
}

// A box of hardware 3.00 takes the short CAM form on the line, while the
// file holds the long one, as a box of hardware 3.10 saves it. The rest of
// the file goes out and nothing of the CAM settings; the log line says that
// the file holds the other form, and the verdict names the step as not sent,
// not as one the box refused.
TEST_F(ApplyOutcomeE2ETest, AFileOfTheOtherCamFormSaysSoAndSendsNothingOfIt) {
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartBox({"--input1", "SAT", "--output", "DVB-T", "--ci", "CAM", "--hard", "3.00",
                                      "--soft", "3.20", "--download-ms", "0", "--strict-gates"}));
    const testsupport::ShownApply shown =
        testsupport::LoadConfig(Write("long.s2t", FileText()), 0, box.get());
    ASSERT_TRUE(shown.opened);
    ASSERT_TRUE(shown.finished) << Joined(shown.log);
    EXPECT_EQ(Joined(ApplyWrites(box->LogFrom(shown.applyFrom))), Joined({Tuner, Channel, Nit}));
    EXPECT_EQ(
        Joined(shown.log.mid(2)),
        Joined({"Send NIT ... OK",
                "Send CAM Reset Mode ... not sent: the file holds the other CAM form (CAM settings), which "
                "the box does not take.",
                "Configuration Error !!!"}));
    EXPECT_EQ(
        shown.statusAfter.toStdString(),
        "Configuration Error !!! Failed: Send CAM Reset Mode (not sent: the file holds the other CAM form)");
}
