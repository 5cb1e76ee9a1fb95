// A configuration carried from one box to another, end to end: the program
// sets a box up (tuning, output channel, services, NIT, CAM), File > Save
// Config writes it to a file; the program then starts afresh on a second,
// freshly started box, File > Load Config of that file opens the apply
// dialog, and Apply brings the second box to the first one's setup. Both
// boxes are read back the same way and must report the same.
#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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
#include "main/OutputServiceData.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/FileDialog.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// Both boxes: one satellite input, DVB-T out, a CAM, firmware that takes the
// NIT and the long CAM form; lists ready soon after a tune.
const QStringList Identity{"--input1", "SAT",    "--input2", "NONE",   "--output", "DVB-T",         "--ci",
                           "CAM",      "--hard", "3.10",     "--soft", "4.00",     "--download-ms", "300"};

// The writes that set a box up, as the box receives them.
QStringList Writes(const QStringList& log) {
    static const QRegularExpression write("^(TUNER|CHANNEL|SERVICEADD|SETNIT|SETCAMWORKINGMODE)\\b");
    QStringList writes;
    for (const QString& line : log)
        if (write.match(line).hasMatch() && !writes.contains(line)) writes << line;
    return writes;
}

// What the program shows of the box after reading everything back: one line
// per setting group, the services of the output tree last.
QStringList Reported(frmMain& window) {
    const InputRecord& in = InputData[0];
    const OutputRecord& out = OutputData[0];
    const NitRecord& nit = NitData[0];
    QStringList lines{QString("tuner %1 %2 %3 %4 %5")
                          .arg(in.SatFrequency)
                          .arg(in.SatSymbolRate)
                          .arg(in.SatPolarization)
                          .arg(in.SatTone)
                          .arg(in.SatOscillator),
                      QString("channel %1 %2 %3 %4 %5 %6 %7")
                          .arg(out.DvbtFrequency)
                          .arg(out.DvbtFec)
                          .arg(out.DvbtMapping)
                          .arg(out.DvbtBand)
                          .arg(out.DvbtGuard)
                          .arg(out.DvbtCellIdStatus)
                          .arg(out.DvbtCellIdValue),
                      QString("nit %1 %2 %3 %4")
                          .arg(nit.NetworkIdState)
                          .arg(nit.NetworkId)
                          .arg(nit.TransportIdState)
                          .arg(nit.TransportId),
                      QString("cam %1 %2 %3 %4 %5 %6")
                          .arg(CamCommandMode)
                          .arg(CamMonitor)
                          .arg(CamTimeoutTimer)
                          .arg(CamPollingTimer)
                          .arg(CamPmtToCaPmtDelay)
                          .arg(CamCaPmtToCaPmtDelay)};
    QStringList services;
    const platform::KeyedTree& tree = *window.TreeViewOutput[0];
    for (int i = 1; i <= tree.Count(); ++i) {
        const platform::KeyedTreeNode* node = tree.Item(i);
        if (!node) continue;
        if (const auto data = OutputServiceDataOf(*node))
            services << QString("service %1 %2 %3%4")
                            .arg(data->Id)
                            .arg(data->Lcn)
                            .arg(data->Decrypt)
                            .arg(data->Name);
    }
    services.sort();
    return lines + services;
}

class ConfigRoundTripE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(dir1.isValid());
        ASSERT_TRUE(dir2.isValid());
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        app::SaveSettingsAndQuit();
        box.reset();
        secondHome.reset();
    }

    // The program started on `box`, connected, its first reads through.
    void StartOn(const QTemporaryDir& dir, const QStringList& identity = Identity) {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(box, dir, identity));
    }

    // Asks the box for everything a configuration holds and waits until the
    // answers are in: a poll after the last read means it was answered.
    QStringList ReadBack() {
        const qsizetype before = box->Log().size();
        CommandReadTuner[0] = True;
        CommandReadChannel = True;
        CommandReadNit[0] = True;
        CommandReadCamMode = True;
        CommandReadListChannel[0] = True;
        const QStringList reads{"GETTUNER", "GETCHANNEL", "GETNIT", "GETCAMWORKINGMODE", "GETLISTCHANNEL"};
        const bool answered = WaitFor([&] {
            const QStringList log = box->LogFrom(before);
            qsizetype last = -1;
            for (const QString& read : reads) {
                const qsizetype at = log.lastIndexOf(read);
                if (at < 0) return false;
                last = std::max(last, at);
            }
            return log.indexOf(QRegularExpression("STATUS.*"), last + 1) > last;
        });
        EXPECT_TRUE(answered) << Joined(box->LogFrom(before));
        return Reported(app::MainForm());
    }

    // One service on the output through the add slot, as the service tree's
    // add does, asked again while the box is busy with the list of a new
    // tuning; done once the output tree shows it.
    void AddService(int id, int lcn, int decrypt) {
        QDeadlineTimer deadline(testsupport::kDeadlineMs);
        bool added = false;
        while (!added && !deadline.hasExpired()) {
            ServiceAddResult = 0;
            ServiceAddId[0] = QString::number(id);
            ServiceAddLcn[0] = static_cast<std::int16_t>(lcn);
            ServiceAddWithLcn[0] = lcn != 0 ? True : False;
            ServiceAddDecrypt[0] = static_cast<std::uint8_t>(decrypt);
            RaiseWrite(StateServiceAdd, 0, BoxChanges);
            ASSERT_TRUE(WaitFor([] { return ServiceAddResult != 0; }));
            added = ServiceAddResult == 1;
        }
        ASSERT_TRUE(added) << id << " " << Joined(box->Log());
        const QString key = "S0" + QString::number(id);
        ASSERT_TRUE(WaitFor([&] { return app::MainForm().TreeViewOutput[0]->FindNode(key) != 0; }))
            << key.toStdString() << " " << Joined(box->Log());
    }

    testsupport::ProgramHome home;
    std::optional<testsupport::ProgramHome> secondHome;
    QTemporaryDir dir1, dir2, files;
    std::unique_ptr<Devsim> box;
};

}  // namespace

TEST_F(ConfigRoundTripE2ETest, ApplyBringsASecondBoxToTheSavedSetup) {
    // Box 1, set up away from the defaults of a fresh box.
    ASSERT_NO_FATAL_FAILURE(StartOn(dir1));
    frmMain& window = app::MainForm();
    const QStringList fresh = ReadBack();
    const qsizetype setupFrom = box->Log().size();
    InputRecord& in = InputData[0];
    in.RequestedSatFrequency = 12188;  // 10600 MHz oscillator: IF 1588 MHz
    in.RequestedSatSymbolRate = 22000;
    in.RequestedSatPolarization = 1;
    in.RequestedSatTone = 1;
    in.RequestedSatOscillator = 1;
    RaiseWrite(StateWriteTuner, 0, BoxChanges);
    OutputRecord& out = OutputData[0];
    out.DvbtFrequency = 618;
    out.DvbtFec = 3;
    out.DvbtMapping = 1;
    out.DvbtBand = 1;
    out.DvbtGuard = 2;
    out.DvbtCellIdStatus = 1;
    out.DvbtCellIdValue = 4321;
    RaiseWrite(StateWriteChannel, 0, BoxChanges);
    NitRecord& nit = NitData[0];
    nit.RequestedNetworkIdState = 1;
    nit.RequestedNetworkId = 4660;
    nit.RequestedTransportIdState = 1;
    nit.RequestedTransportId = 77;
    RaiseWrite(StateWriteNit, 0, BoxChanges);
    CamCommandMode = 1;
    CamMonitor = 0;
    CamTimeoutTimer = 4000;
    CamPollingTimer = 2500;
    CamPmtToCaPmtDelay = 300;
    CamCaPmtToCaPmtDelay = 50;
    RaiseWrite(StateWriteCamMode, 0, BoxChanges);
    ASSERT_TRUE(WaitFor([] {
        return !IsRaised(CommandWriteTuner[0]) && !IsRaised(CommandWriteChannel) &&
               !IsRaised(CommandWriteNit[0]) && !IsRaised(CommandWriteCamMode);
    }));
    // Channel number and decrypt flag, no channel number, no decrypt flag.
    ASSERT_NO_FATAL_FAILURE(AddService(1001, 5, 1));
    ASSERT_NO_FATAL_FAILURE(AddService(40005, 0, 1));
    ASSERT_NO_FATAL_FAILURE(AddService(1004, 12, 0));
    const QStringList setupWrites = Writes(box->LogFrom(setupFrom));
    ASSERT_EQ(setupWrites.size(), 7) << Joined(setupWrites);
    const QStringList saved = ReadBack();
    ASSERT_EQ(saved.size(), 7) << Joined(saved);
    // Every setting group differs from a fresh box, so the second box's
    // match below is the apply's work.
    for (int i = 0; i < 4; ++i) EXPECT_NE(saved[i], fresh[i]) << saved[i].toStdString();

    // File > Save Config into the test's folder.
    const QString path = files.filePath("roundtrip.s2t");
    platform::SetFileDialogAnswerer(
        [&](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
    window.cmdSave->trigger();
    ASSERT_EQ(window.StatusBar->PanelText("Msg"), "Config file saved in " + path + ".");

    // The program ends; a second box starts fresh and the program starts
    // again (a home of its own) and connects to it.
    app::SaveSettingsAndQuit();
    box.reset();
    secondHome.emplace();
    ASSERT_TRUE(secondHome->Ready());
    ASSERT_NO_FATAL_FAILURE(StartOn(dir2));
    frmMain& second = app::MainForm();
    EXPECT_EQ(ReadBack(), fresh) << "the second box starts with the defaults and no service";

    // File > Load Config of that file opens the apply dialog; Apply.
    frmConfig& dialog = app::ConfigForm();
    dialog.Sequence.RunPace = testsupport::FastApplyPace();
    // The dialog's log label after every log entry of the run.
    QStringList shown;
    QObject::connect(&dialog.Sequence, &configfiles::ApplySequence::Log, &dialog,
                     [&](const QString&, bool append) {
                         if (append && !shown.isEmpty())
                             shown.last() = dialog.lblStatus->text();
                         else
                             shown << dialog.lblStatus->text();
                     });
    bool opened = false, finished = false;
    qsizetype applyFrom = 0;
    QTimer::singleShot(0, &dialog, [&] {
        opened = dialog.isVisible();
        applyFrom = box->Log().size();
        QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
        finished = WaitFor([&] { return dialog.cmdApply->isEnabled(); }, testsupport::kDeadlineMs * 3);
        EXPECT_EQ(dialog.StepPicture(0), 20);
        EXPECT_EQ(dialog.StepPicture(1), 20);
        QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
    });
    second.cmdLoad->trigger();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(finished) << Joined(shown);
    EXPECT_EQ(shown.join("\n").toStdString(),
              QStringList({"Send Tuner Parameter ... OK.", "Send Channel Parameter ... OK.",
                           "Reset Output List.", "Waiting Service List ... OK.", "Add Service : 1001 ... OK.",
                           "Add Service : 40005 ... OK.", "Add Service : 1004 ... OK.", "Send NIT ... OK",
                           "Send CAM Reset Mode ... OK", "Configuration Successfull."})
                  .join("\n")
                  .toStdString());

    // The second box received the first one's setup, write for write (the
    // apply orders them by its steps), and now reports what the first one
    // reported.
    const QStringList applied = box->LogFrom(applyFrom);
    // The output list is emptied before the first service goes on.
    EXPECT_LT(applied.indexOf("SERVICERESET"), applied.indexOf(QRegularExpression("SERVICEADD .*")))
        << Joined(applied);
    EXPECT_GE(applied.indexOf("SERVICERESET"), 0) << Joined(applied);
    QStringList appliedWrites = Writes(applied), expectedWrites = setupWrites;
    appliedWrites.sort();
    expectedWrites.sort();
    EXPECT_EQ(appliedWrites.join("\n").toStdString(), expectedWrites.join("\n").toStdString())
        << Joined(applied);
    EXPECT_EQ(ReadBack().join("\n").toStdString(), saved.join("\n").toStdString());
}

// A box of hardware 3.0 and above reports no DVB-T transmission mode and no
// in-depth interleaver. Its window and its apply dialog show none, its file
// holds none, and applied on an older box, which has both, the file leaves
// them as that box has them.
TEST_F(ConfigRoundTripE2ETest, ModeAndInDepthThatTheBoxNeverReportedStayAsTheTargetBoxHasThem) {
    ASSERT_NO_FATAL_FAILURE(StartOn(dir1));
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return window.lblModulator1_A->text().endsWith(" MHz"); }));
    EXPECT_EQ(window.lblModulator4_A->text(), "");
    EXPECT_EQ(window.lblModulator8_A->text(), "");
    EXPECT_FALSE(window.lblModulator7_A->text().isEmpty()) << "the guard interval beside them is shown";
    const QString path = files.filePath("hard310.s2t");
    ASSERT_TRUE(testsupport::SavedIn(testsupport::SaveConfig({path}), path));
    const testsupport::ShownApply own = testsupport::LoadConfig(path, 0);
    ASSERT_TRUE(own.opened);
    EXPECT_EQ(own.modulator.value(3), "");
    EXPECT_EQ(own.modulator.value(6), "");

    // A 2.20 / 2.21 box at 8K with the in-depth interleaver on.
    app::SaveSettingsAndQuit();
    box.reset();
    secondHome.emplace();
    ASSERT_TRUE(secondHome->Ready());
    QStringList older = Identity;
    older.replace(older.indexOf("3.10"), "2.20");
    older.replace(older.indexOf("4.00"), "2.21");
    ASSERT_NO_FATAL_FAILURE(StartOn(dir2, older));
    OutputRecord& out = OutputData[0];
    out.DvbtMode = 1;
    out.DvbtInDepth = 1;
    RaiseWrite(StateWriteChannel, 0, BoxChanges);
    ASSERT_TRUE(WaitFor([&] { return !IsRaised(CommandWriteChannel) && !Writes(box->Log()).isEmpty(); }));
    const QStringList setup = Writes(box->Log());
    ASSERT_EQ(setup.size(), 1) << Joined(setup);
    // Read back: the box itself reports them.
    out.DvbtMode = out.DvbtInDepth = 0;
    CommandReadChannel = True;
    ASSERT_TRUE(WaitFor([&] { return out.DvbtMode == 1 && out.DvbtInDepth == 1; })) << Joined(box->Log());

    const testsupport::ShownApply applied = testsupport::LoadConfig(path, 0, box.get());
    ASSERT_TRUE(applied.finished) << Joined(applied.log);
    EXPECT_EQ(applied.modulator.value(3), "8K");
    EXPECT_EQ(applied.modulator.value(6), "Enabled");
    EXPECT_EQ(applied.log.value(applied.log.size() - 1), "Configuration Successfull.") << Joined(applied.log);
    const QStringList channel =
        Writes(box->LogFrom(applied.applyFrom)).filter(QRegularExpression("^CHANNEL"));
    EXPECT_EQ(Joined(channel), Joined(setup.filter(QRegularExpression("^CHANNEL"))));
}
