// A file saved from a box applies on that same box, end to end: the whole
// program against the simulated transmodulator, File > Save Config and
// File > Load Config answered through the file-dialog seam, the apply
// dialog run by its own buttons. The output symbol rate the box holds beyond
// the dialogs' limits goes back as the box reported it; the CAM settings go
// in the form the box takes on the line, and a box without a CAM slot says
// why it was sent none.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/ConfigFileDriving.h"
#include "common/Devsim.h"
#include "common/ProgramHome.h"
#include "common/SaveNotes.h"
#include "configfiles/ConfigFormat.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/KeyedTree.h"
#include "unit/FileHelpers.h"

using namespace model;
using testsupport::ApplyWrites;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// The extension of the box's file of a channel, which Load Config takes.
QString FileKind(int side) {
    return configfiles::ConfigKind(InputType[side], OutputType[configfiles::OutputIndexOf(side)]);
}

// Each box runs with a program of its own: a home, a folder for the box
// and its command log.
class OwnBoxApplyE2ETest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        Stop();
    }
    void Stop() {
        if (!box) return;
        app::SaveSettingsAndQuit();
        box.reset();
        home.reset();
    }

    // The program started on a box of this identity, its first reads of
    // every input and of the output channel through, and the polls after.
    void StartBox(const QStringList& identity) {
        Stop();
        home.emplace();
        ASSERT_TRUE(home->Ready());
        boxDir.emplace();
        ASSERT_TRUE(boxDir->isValid());
        box = std::make_unique<Devsim>(*boxDir, 1, identity + QStringList{"--download-ms", "0"});
        ASSERT_TRUE(box->Started());
        ASSERT_TRUE(app::StartProgram());
        ASSERT_EQ(ComPort, 1);
        ASSERT_TRUE(WaitFor([&] {
            for (int s = 0; s < (DualInput == True ? 2 : 1); ++s)
                if (InputData[s].SatLocked != 1 && InputData[s].DttLocked != 1) return false;
            const QStringList log = box->Log();
            const qsizetype channel = log.lastIndexOf("GETCHANNEL");
            return (DvbcSymbolRateRead || DvbsSymbolRateRead || OutputType[0] == "DVB-T") && channel >= 0 &&
                   log.mid(channel).filter(QRegularExpression("^STATUS")).size() >= 4;
        })) << Joined(box->Log());
    }

    // Save Config of every channel of the box into files named after `name`.
    QStringList SaveAll(const QString& name) {
        QStringList paths;
        for (int s = 0; s < (DualInput == True ? 2 : 1); ++s)
            paths << files.filePath(QString("%1-%2.%3").arg(name).arg(s).arg(FileKind(s)));
        const QString status = testsupport::SaveConfig(paths);
        EXPECT_TRUE(testsupport::SavedIn(status, paths.last())) << status.toStdString();
        return paths;
    }

    std::optional<testsupport::ProgramHome> home;
    std::optional<QTemporaryDir> boxDir;
    std::unique_ptr<Devsim> box;
    QTemporaryDir files;
};

}  // namespace

// A box whose output runs beyond what Tune Out offers (a DVB-S output at
// 27500 Ksym/s, a DVB-C one at 7500), set up by other means: its own file
// loads with Apply enabled, applies with "Configuration Successfull." and
// sends the rate back as the box holds it. On a two-input remultiplexer
// channel B's file follows output A, which the channel command carries.
TEST_F(OwnBoxApplyE2ETest, TheBoxsOwnSymbolRateBeyondTheLimitsAppliesBack) {
    ASSERT_TRUE(files.isValid());
    const struct {
        const char* name;
        QStringList identity;
        int side;  // the channel whose file is applied
        const char* rate;
    } cases[] = {
        {"dvbs", {"--input1", "SAT", "--output", "DVB-S", "--output-rate", "27500"}, 0, "27500"},
        {"dvbc", {"--input1", "DTT", "--output", "DVB-C", "--output-rate", "7500"}, 0, "7500"},
        {"dvbc-low", {"--input1", "SAT", "--output", "DVB-C", "--output-rate", "800"}, 0, "800"},
        {"remux-s",
         {"--input1", "SAT", "--input2", "SAT", "--mode", "REMULTIPLEXER", "--output", "DVB-S",
          "--output-rate", "27500"},
         1,
         "27500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartBox(c.identity));
        const QStringList paths = SaveAll(c.name);
        if (c.side == 0) {
            EXPECT_TRUE(
                filehelpers::ReadBytes(paths[0]).contains(QByteArray("symbolrate=") + c.rate + "\r\n"))
                << filehelpers::ReadBytes(paths[0]).toStdString();
        }
        const testsupport::ShownApply shown = testsupport::LoadConfig(paths[c.side], c.side, box.get());
        ASSERT_TRUE(shown.opened);
        EXPECT_TRUE(shown.applyEnabled) << shown.status.toStdString();
        EXPECT_TRUE(shown.finished) << Joined(shown.log);
        EXPECT_EQ(shown.log.value(shown.log.size() - 1), "Configuration Successfull.") << Joined(shown.log);
        const QStringList channel = box->LogFrom(shown.applyFrom).filter(QRegularExpression("^CHANNEL "));
        ASSERT_FALSE(channel.isEmpty()) << Joined(box->LogFrom(shown.applyFrom));
        EXPECT_TRUE(channel[0].endsWith(QString(", ") + c.rate)) << Joined(channel);
    }
}

namespace {

// A one-input satellite box of these versions and Common Interface, its
// firmware refusing what its versions do not offer.
QStringList SatelliteBox(const char* hard, const char* soft, const char* ci) {
    return {"--input1", "SAT", "--output", "DVB-T", "--ci",          ci,
            "--hard",   hard,  "--soft",   soft,    "--strict-gates"};
}

// Puts service 1001 on output A, so that an apply runs through to the NIT
// and CAM steps.
bool AddService() {
    ServiceAddId[0] = "1001";
    ServiceAddLcn[0] = 5;
    ServiceAddWithLcn[0] = True;
    ServiceAddDecrypt[0] = 0;
    RaiseWrite(StateServiceAdd, 0, BoxChanges);
    return WaitFor([] { return app::MainForm().TreeViewOutput[0]->FindNode("S01001") != 0; });
}

}  // namespace

// The CAM settings of a box with a CAM are saved in the form the box takes
// on the line, which its hardware version decides, and applied back in it:
// also where the software version falls in the other form's group
// (hardware 3.20 with software 3.05 takes the long form, 3.00 with 3.20 the
// short one). The box's CAM is set otherwise between the save and the apply.
TEST_F(OwnBoxApplyE2ETest, TheCamSettingsSaveAndApplyInTheFormTheBoxTakes) {
    ASSERT_TRUE(files.isValid());
    const QByteArray longForm =
        "[camconfig]\r\nmode=0\r\nmonitor=1\r\ntimeouttimer=3000\r\npollingtimer=1000\r\npmttocapmtdelay="
        "500\r\n"
        "capmttocapmtdelay=100\r\n";
    const struct {
        const char* hard;
        const char* soft;
        bool longForm;
    } cases[] = {
        {"3.20", "3.05", true},
        {"3.00", "3.20", false},
        // The ordinary groups: the same form by either version.
        {"3.10", "4.00", true},
        {"2.40", "2.40", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + " / " + c.soft);
        ASSERT_NO_FATAL_FAILURE(StartBox(SatelliteBox(c.hard, c.soft, "CAM")));
        ASSERT_TRUE(WaitFor([&] { return c.longForm ? CamSettingsRead : CamModeRead; }));
        ASSERT_TRUE(AddService());
        const QStringList paths = SaveAll(QString("cam-%1-%2").arg(c.hard, c.soft));
        const QByteArray file = filehelpers::ReadBytes(paths[0]);
        EXPECT_TRUE(file.contains(c.longForm ? longForm : QByteArray("[cammode]\r\nvalue=0\r\n")))
            << file.toStdString();
        EXPECT_FALSE(file.contains(c.longForm ? "[cammode]" : "[camconfig]")) << file.toStdString();

        // Set otherwise on the box meanwhile.
        if (c.longForm)
            CamTimeoutTimer = 4000;
        else
            CamMode = 1;
        const QString changed =
            c.longForm ? "SETCAMWORKINGMODE 0, 1, 4000, 1000, 500, 100" : "SETCAMWORKINGMODE 1";
        RaiseWrite(StateWriteCamMode, 0, BoxChanges);
        ASSERT_TRUE(WaitFor([&] { return box->Log().contains(changed) && !IsRaised(CommandReadCamMode); }))
            << Joined(box->Log());

        const testsupport::ShownApply shown = testsupport::LoadConfig(paths[0], 0, box.get());
        ASSERT_TRUE(shown.opened);
        EXPECT_TRUE(shown.finished) << Joined(shown.log);
        const QStringList writes = ApplyWrites(box->LogFrom(shown.applyFrom));
        const QString applied =
            c.longForm ? "SETCAMWORKINGMODE 0, 1, 3000, 1000, 500, 100" : "SETCAMWORKINGMODE 0";
        EXPECT_EQ(writes.value(writes.size() - 1), applied) << Joined(writes);
        EXPECT_TRUE(shown.log.contains("Send CAM Reset Mode ... OK")) << Joined(shown.log);
        EXPECT_EQ(shown.log.value(shown.log.size() - 1), "Configuration Successfull.") << Joined(shown.log);
        EXPECT_TRUE(WaitFor([&] { return c.longForm ? CamTimeoutTimer == 3000 : CamMode == 0; }));
    }
}

// CAM settings of a file applied on a box without a CAM slot: nothing goes
// out for them, the log says why, and the run succeeds.
TEST_F(OwnBoxApplyE2ETest, CamSettingsOnABoxWithoutACamSlotSayWhyTheyWereNotSent) {
    ASSERT_TRUE(files.isValid());
    const struct {
        const char* hard;
        const char* soft;
        QByteArray section;
    } cases[] = {
        {"3.10", "4.00",
         "[camconfig]\r\nmode=1\r\nmonitor=1\r\ntimeouttimer=4000\r\npollingtimer=200\r\npmttocapmtdelay="
         "300\r\n"
         "capmttocapmtdelay=50\r\n"},
        {"2.40", "2.40", "[cammode]\r\nvalue=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + " / " + c.soft);
        ASSERT_NO_FATAL_FAILURE(StartBox(SatelliteBox(c.hard, c.soft, "FREE")));
        const QString path = files.filePath(QString("free-%1.s2t").arg(c.soft));
        ASSERT_TRUE(filehelpers::WriteBytes(path, "[service]\r\nSID1=1001, 5, 0, One\r\n" + c.section));
        const testsupport::ShownApply shown = testsupport::LoadConfig(path, 0, box.get());
        ASSERT_TRUE(shown.opened);
        EXPECT_TRUE(shown.finished) << Joined(shown.log);
        const QStringList writes = ApplyWrites(box->LogFrom(shown.applyFrom));
        EXPECT_EQ(writes.value(writes.size() - 1), "SERVICEADD 1001, 5") << Joined(writes);
        EXPECT_TRUE(shown.log.contains("Send CAM Reset Mode ... not sent: the box has no CAM slot."))
            << Joined(shown.log);
        EXPECT_EQ(shown.log.value(shown.log.size() - 1), "Configuration Successfull.") << Joined(shown.log);
    }
}
