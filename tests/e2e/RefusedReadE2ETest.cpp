// A box that refuses one read for good, or never answers it, end to end: the
// whole program against the simulated transmodulator. Once the read has
// failed twice (the second time in the refresh its first failure caused),
// the box is still polled: STATUS keeps coming, its panels follow the box
// (the lock goes when the input loses its signal), the read is asked again
// later, and a write the operator raises through its control reaches the
// box.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <ostream>

#include "app/Forms.h"
#include "common/BoxProgramTest.h"
#include "common/DialogDriving.h"
#include "common/SatDialogDriving.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmSintoniaSAT.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/LedRound.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

constexpr int kLongMs = testsupport::kDeadlineMs * 3;

// The operator's write, through its control, once the values its window
// shows are read; the beginning of what the box then receives.
struct Write {
    const char* name;
    std::function<bool()> ready;
    std::function<bool(frmMain&)> raise;
    const char* sent;
};

const Write kCamConfigChange{"CI > Config Change",
                             [] { return CamSettingsRead && app::MainForm().cmdCamConfig->isVisible(); },
                             [](frmMain& window) {
                                 return testsupport::TriggerOpening<frmCamConfig>(
                                     window.cmdCamConfig, app::CamConfigForm(),
                                     [](frmCamConfig& dialog) {
                                         testsupport::TypeAndLeave(dialog.txtPollingTimer, "250");
                                         QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
                                     },
                                     testsupport::kDeadlineMs * 2);
                             },
                             "SETCAMWORKINGMODE 0, 1, 3000, 250, 500, 100"};

const Write kTuneIn{"Tune In's Tune",
                    [] { return OwnValues[0].Tuner && app::MainForm().cmdTuneIn[0]->isEnabled(); },
                    [](frmMain& window) {
                        return testsupport::PressOpeningSatDialog(
                            window.cmdTuneIn[0], &app::SatForm(),
                            [](frmSintoniaSAT& dialog) {
                                testsupport::TypeInto(dialog.txtFrequecySat, "11900");
                                QTest::mouseClick(dialog.cmdTuneSAT, Qt::LeftButton);
                            },
                            testsupport::kDeadlineMs * 2);
                    },
                    "TUNER "};

const Write kModeItem{"Mode > Module 1", [] { return app::MainForm().menuMode->menuAction()->isEnabled(); },
                      [](frmMain& window) {
                          testsupport::ChooseItem(window.cmdMode[1]);
                          return true;
                      },
                      "MODE 1"};

// A box of the default kind (hardware 3.10, software 4.00, one satellite
// input, DVB-T out, a CAM) in advanced mode, and one of the output-mode
// firmware, which knows no NIT and no CAM working mode.
const QStringList kCamBox{"--ci", "CAM"};
const QStringList kModeBox{"--strict-gates", "--hard", "3.10", "--soft", "2.23", "--ci", "FREE"};

struct ReadFaultCase {
    const char* name;
    QStringList box;      // the box, without its fault
    const char* word;     // the read's command word
    SchedulerState read;  // its state
    bool answered;        // refused with ERROR 99, or never answered
    Write write;
};

void PrintTo(const ReadFaultCase& row, std::ostream* out) { *out << row.name; }

class RefusedReadE2ETest : public testsupport::BoxProgramTest,
                           public ::testing::WithParamInterface<ReadFaultCase> {};

}  // namespace

TEST_P(RefusedReadE2ETest, TheBoxIsStillPolledFollowedAndWrittenTo) {
    const ReadFaultCase& row = GetParam();
    const QString word = row.word;
    const QStringList fault =
        row.answered ? QStringList{"--refuse-word", word + ":99"} : QStringList{"--no-reply-word", word};
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
        box, dir, row.box + fault + QStringList{"--download-ms", "300", "--serial", "31415"}));
    frmMain& window = app::MainForm();
    testsupport::ChooseItem(window.cmdAdvanced);
    ASSERT_EQ(AdvancedMode, 1);

    // Asked, and failed, twice: the second time in the refresh the first
    // failure caused.
    const QRegularExpression asked("^" + word + "( |$)");
    ASSERT_TRUE(WaitFor([&] { return box->Log().filter(asked).size() >= 2; }, kLongMs)) << Joined(box->Log());
    const auto outcome = LastReadOutcome(row.read, 0);
    EXPECT_EQ(outcome.Failure, row.answered ? ReadFailure::Refused : ReadFailure::NotAnswered);
    if (row.answered) {
        EXPECT_EQ(outcome.Code, 99);
    }

    // The box is still polled, and the read asked again meanwhile.
    const qsizetype failedAt = box->Log().size();
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(failedAt).count("STATUS") >= 20; }, kLongMs))
        << Joined(box->LogFrom(failedAt));
    EXPECT_TRUE(WaitFor([&] { return !box->LogFrom(failedAt).filter(asked).isEmpty(); }, kLongMs))
        << Joined(box->LogFrom(failedAt));

    // Its panels follow the box: the input loses its lock.
    ASSERT_TRUE(WaitFor([&] { return window.ledTunerLocked_A->Active(); }, kLongMs));
    box->Control("fault no-lock 1");
    EXPECT_TRUE(WaitFor([&] { return !window.ledTunerLocked_A->Active(); }, kLongMs));
    box->Control("fault no-lock 0");

    // The operator's write reaches the box.
    ASSERT_TRUE(WaitFor(row.write.ready, kLongMs)) << row.write.name;
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(row.write.raise(window)) << row.write.name;
    const QString sent = row.write.sent;
    EXPECT_TRUE(WaitFor([&] {
        const QStringList log = box->LogFrom(before);
        return std::any_of(log.begin(), log.end(),
                           [&](const QString& line) { return line.startsWith(sent); });
    })) << Joined(box->LogFrom(before));
}

INSTANTIATE_TEST_SUITE_P(
    Reads, RefusedReadE2ETest,
    ::testing::Values(
        ReadFaultCase{"NitRefused", kCamBox, "GETNIT", StateReadNit, true, kCamConfigChange},
        ReadFaultCase{"NitNotAnswered", kCamBox, "GETNIT", StateReadNit, false, kCamConfigChange},
        ReadFaultCase{"CamModeRefused", kCamBox, "GETCAMWORKINGMODE", StateReadCamMode, true, kTuneIn},
        ReadFaultCase{"CamModeNotAnswered", kCamBox, "GETCAMWORKINGMODE", StateReadCamMode, false, kTuneIn},
        ReadFaultCase{"OutputModeRefused", kModeBox, "GETMODE", StateReadMode, true, kModeItem},
        ReadFaultCase{"OutputModeNotAnswered", kModeBox, "GETMODE", StateReadMode, false, kModeItem},
        ReadFaultCase{"TunerRefused", kCamBox, "GETTUNER", StateReadTuner, true, kCamConfigChange},
        ReadFaultCase{"TunerNotAnswered", kCamBox, "GETTUNER", StateReadTuner, false, kCamConfigChange},
        ReadFaultCase{"ChannelRefused", kCamBox, "GETCHANNEL", StateReadChannel, true, kTuneIn},
        ReadFaultCase{"ChannelNotAnswered", kCamBox, "GETCHANNEL", StateReadChannel, false, kTuneIn}),
    [](const ::testing::TestParamInfo<ReadFaultCase>& info) { return std::string(info.param.name); });
