// A configuration file loaded for one box is never applied to another, end
// to end: the whole program against the simulated transmodulator, File >
// Load Config answered through the file-dialog seam, the apply dialog run by
// its own buttons. While the apply dialog is open another box answers in
// the first one's place (its adapter pulled and another box plugged in on
// the same path, one of another output kind among them, or the cable moved
// to another box on a port that stays open); the Apply pressed then sends
// that box nothing, neither the file's values nor the tuning and channel of
// the box the file was loaded for, and the dialog's log line says why.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/Forms.h"
#include "common/ApplyPace.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/Devsim.h"
#include "common/SaveNotes.h"
#include "configfiles/frmConfig.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "platform/FileDialog.h"
#include "platform/KeyedTree.h"

using namespace model;
using testsupport::ApplyWrites;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

const QStringList kBoxA{"--serial", "11111", "--input1", "SAT", "--output", "DVB-T", "--ci", "CAM"};

// How box B takes box A's place, and what the file holds.
struct Swap {
    const char* name;
    bool portStays;     // the cable moved on a port that stays open: `serial` on devsim's stdin
    QStringList boxB;   // else the box plugged in after A's adapter was pulled
    bool servicesOnly;  // a file of services only: the tuning and channel are box A's
};

void PrintTo(const Swap& swap, std::ostream* out) { *out << swap.name; }

class ApplyAcrossSwapE2ETest : public testsupport::BoxProgramTest,
                               public ::testing::WithParamInterface<Swap> {
protected:
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        BoxProgramTest::TearDown();
    }

    // Box B answers in box A's place; returns the line of the box's log at
    // which what B received begins.
    qsizetype BoxBAnswers(const Swap& swap) {
        qsizetype first = 0;
        if (swap.portStays) {
            box->Control("serial 22222");
            first = box->Log().size();
            // The box is read again from its version, as the operator's
            // Refresh has it.
            app::MainForm().cmdRefresh->trigger();
        } else {
            first = PlugInAnotherBox(swap.boxB);
        }
        EXPECT_TRUE(WaitFor([&] {
            return SerialNumber == "22222" && box->LogFrom(static_cast<int>(first)).count("STATUS") >= 2;
        })) << Joined(box->LogFrom(static_cast<int>(first)));
        return first;
    }
    QTemporaryDir files;
};

}  // namespace

TEST_P(ApplyAcrossSwapE2ETest, TheApplyPressedAfterAnotherBoxAnsweredSendsItNothing) {
    const Swap& swap = GetParam();
    ASSERT_TRUE(files.isValid());
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(box, dir, kBoxA));
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([] { return OwnValues[0].Tuner && OwnValues[0].Channel; }));

    const QString path = files.filePath("a.s2t");
    if (swap.servicesOnly) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[service]\r\nSID1=1001, 5, 0, Service\r\n");
    } else {
        // Box A's own setup, a service on its output.
        ServiceAddId[0] = "1001";
        ServiceAddLcn[0] = 5;
        ServiceAddWithLcn[0] = True;
        ServiceAddDecrypt[0] = 0;
        RaiseWrite(StateServiceAdd, 0, BoxChanges);
        ASSERT_TRUE(WaitFor([&] { return window.TreeViewOutput[0]->FindNode("S01001") != 0; }));
        const QString saved = testsupport::SaveConfig({path});
        ASSERT_TRUE(testsupport::SavedIn(saved, path)) << saved.toStdString();
    }

    frmConfig& dialog = app::ConfigForm();
    dialog.Sequence.RunPace = testsupport::FastApplyPace();
    platform::SetFileDialogAnswerer(
        [path](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
    bool opened = false, applyOffered = false, pressed = false;
    qsizetype first = 0;
    QString said;
    QTimer::singleShot(0, &dialog, [&] {
        opened = dialog.isVisible();
        applyOffered = dialog.cmdApply->isEnabled();
        first = BoxBAnswers(swap);
        EXPECT_TRUE(dialog.isVisible());
        if (applyOffered) {
            QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
            pressed = true;
            // Whatever a run would send has had time to go out.
            const qsizetype polls = box->Log().count("STATUS");
            WaitFor([&] { return dialog.cmdApply->isEnabled() && box->Log().count("STATUS") >= polls + 6; },
                    testsupport::kDeadlineMs * 3);
            said = dialog.lblStatus->text();
        }
        QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
    });
    window.cmdLoad->trigger();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(applyOffered) << "the file applies on the box it was loaded for";
    ASSERT_TRUE(pressed);

    const QStringList received = box->LogFrom(static_cast<int>(first));
    EXPECT_TRUE(ApplyWrites(received).isEmpty()) << Joined(ApplyWrites(received));
    EXPECT_EQ(said.toStdString(),
              "Another box (serial 22222) answered after the file was loaded: nothing was sent to it !!!");
}

INSTANTIATE_TEST_SUITE_P(Swaps, ApplyAcrossSwapE2ETest,
                         ::testing::Values(Swap{"AnotherBoxPluggedIn",
                                                false,
                                                {"--serial", "22222", "--input1", "SAT", "--output", "DVB-T"},
                                                false},
                                           Swap{"AnotherBoxPluggedInServicesOnly",
                                                false,
                                                {"--serial", "22222", "--input1", "SAT", "--output", "DVB-T"},
                                                true},
                                           Swap{"AnotherDvbsBoxPluggedIn",
                                                false,
                                                {"--serial", "22222", "--input1", "SAT", "--output", "DVB-S"},
                                                false},
                                           Swap{"CableMovedOnAnOpenPort", true, {}, false}),
                         [](const ::testing::TestParamInfo<Swap>& info) {
                             return std::string(info.param.name);
                         });
