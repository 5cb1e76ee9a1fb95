// Reads that fail again and again, end to end: the whole program against the
// simulated transmodulator. Each pace is the count of STATUS replies in a
// while, against the same box without the fault counted over as long a
// while just before, in the same test.
//
// A service list the box refuses, never answers, or answers so that it
// cannot be read: the failure is said on the status bar and stands there,
// the box is still polled at most of its pace, and once the box answers the
// list again it is read by itself, with no command of the operator's. A CAM
// whose module information can never be read (its name holds a comma) and a
// line that garbles every 5th, 6th or 7th reply leave the poll going too.
// A box whose tuning, channel and NIT reads were refused for a while shows
// them a few seconds after it reports them again.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <ostream>

#include "app/Forms.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/DialogDriving.h"
#include "common/PollPace.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

constexpr int kLongMs = testsupport::kDeadlineMs * 3;

QString Msg() { return app::MainForm().StatusBar->PanelText("Msg"); }

// The kind of box: hardware 3.10, software 3.20, one satellite
// input, a DVB-T output; lists at once after a tune.
const QStringList kBox{"--hard", "3.10", "--soft", "3.20", "--download-ms", "0"};

struct ListFaultCase {
    const char* name;
    const char* word;     // the list's command word
    SchedulerState read;  // its read
    const char* fault;    // devsim's fault of one word
    const char* code;     // ":99" for a refusal, "" for the faults that are only on or off
    const char* said;     // the status bar's text
    int windowMs;         // the while the polls are counted
};

void PrintTo(const ListFaultCase& row, std::ostream* out) { *out << row.name; }

class FailingListE2ETest : public testsupport::BoxProgramTest,
                           public ::testing::WithParamInterface<ListFaultCase> {};

class FailingReadsE2ETest : public testsupport::BoxProgramTest {};

struct NoiseCase {
    const char* name;
    int every;  // every Nth reply comes after a line of noise
};

void PrintTo(const NoiseCase& row, std::ostream* out) { *out << row.name; }

class NoisyLineE2ETest : public testsupport::BoxProgramTest, public ::testing::WithParamInterface<NoiseCase> {};

}  // namespace

TEST_P(FailingListE2ETest, IsSaidStandsLeavesThePollItsPaceAndIsReadAgainOnceAnswered) {
    const ListFaultCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(box, dir, kBox + QStringList{"--ci", "FREE"}));
    frmMain& window = app::MainForm();
    for (const char* id : {"1007", "1013"}) {
        ASSERT_TRUE(testsupport::PutOnOutput(*box, id)) << id << " " << Joined(box->Log());
    }
    ASSERT_TRUE(WaitFor([&] {
        return window.TreeViewOutput[0]->Count() == 3 && window.TreeViewInput[0]->Count() > 3;
    })) << Joined(box->Log());

    const std::uint32_t clean = testsupport::StatusRepliesIn(row.windowMs);

    // The box fails the list from now on; the operator's Refresh reads it.
    const QString word = row.word;
    box->Control(QByteArray("fault ") + row.fault + " " + row.word + row.code);
    testsupport::ChooseItem(window.cmdRefresh);
    const qsizetype faulty = box->Log().size();
    EXPECT_TRUE(WaitFor([&] { return Msg() == row.said; }, kLongMs))
        << Msg().toStdString() << " / " << Joined(box->LogFrom(faulty));
    // Failed again: set aside.
    ASSERT_TRUE(WaitFor([&] { return LastReadOutcome(row.read, 0).TimesSetAside >= 1; }, kLongMs))
        << Joined(box->LogFrom(faulty));

    const std::uint32_t failing = testsupport::StatusRepliesIn(row.windowMs);
    EXPECT_GE(testsupport::PaceRatio(clean, failing), 0.5) << clean << " STATUS replies, then " << failing;
    // The failure stands over the routine reports.
    EXPECT_EQ(Msg().toStdString(), row.said);
    EXPECT_NE(LastReadOutcome(row.read, 0).Failure, ReadFailure::None);

    // The box answers the list again: it is read by itself.
    box->Control(QByteArray("fault ") + row.fault + " " + row.word + ":0");
    const qsizetype mended = box->Log().size();
    EXPECT_TRUE(WaitFor(
        [&] {
            return LastReadOutcome(row.read, 0).Failure == ReadFailure::None &&
                   box->LogFrom(mended).contains(word) && window.TreeViewOutput[0]->Count() == 3 &&
                   window.TreeViewInput[0]->Count() > 3;
        },
        kLongMs))
        << Joined(box->LogFrom(mended));
    EXPECT_NE(Msg().toStdString(), row.said);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FailingListE2ETest,
    ::testing::Values(
        ListFaultCase{"InputListRefused", "GETLISTTUNER", StateReadListTuner, "refuse-word", ":99",
                      "Tuner Service Request refused by the box (ERROR 99) !!!", 8000},
        ListFaultCase{"InputListNotAnswered", "GETLISTTUNER", StateReadListTuner, "no-reply-word", "",
                      "Tuner Service Request not answered by the box !!!", 16000},
        ListFaultCase{"InputListUnreadable", "GETLISTTUNER", StateReadListTuner, "unreadable-word", "",
                      "ERROR send Tuner Service Request !!!", 8000},
        ListFaultCase{"OutputListRefused", "GETLISTCHANNEL", StateReadListChannel, "refuse-word", ":99",
                      "Channel Service Request refused by the box (ERROR 99) !!!", 8000},
        ListFaultCase{"OutputListNotAnswered", "GETLISTCHANNEL", StateReadListChannel, "no-reply-word", "",
                      "Channel Service Request not answered by the box !!!", 16000},
        ListFaultCase{"OutputListUnreadable", "GETLISTCHANNEL", StateReadListChannel, "unreadable-word", "",
                      "Channel Service list: 2 lines could not be read and are not shown !!!", 8000}),
    [](const ::testing::TestParamInfo<ListFaultCase>& info) { return std::string(info.param.name); });

// A module named "Module, One" on firmware that reports the reset counter:
// its information can never be read. Once that read has failed twice it is
// set aside and tried again now and then; the box is polled at its pace and
// not read over again and again, lists included.
TEST_F(FailingReadsE2ETest, AModuleWhoseInformationCannotBeReadLeavesThePollItsPace) {
    const QStringList camBox = kBox + QStringList{"--ci", "CAM", "--serial", "004242"};
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(box, dir, camBox));
    ASSERT_TRUE(WaitFor([] { return CamPresent == 1 && CamState == 2; })) << Joined(box->Log());
    const std::uint32_t clean = testsupport::StatusRepliesIn(8000);

    // The same box with the module of the unreadable name in its slot.
    PlugInAnotherBox(camBox + QStringList{"--cam-module", "Module, One"});
    ASSERT_TRUE(WaitFor([] { return LastReadOutcome(StateReadCamInfo, 0).TimesSetAside >= 1; }, kLongMs))
        << Joined(box->Log());
    const qsizetype from = box->Log().size();
    const std::uint32_t unreadable = testsupport::StatusRepliesIn(8000);
    const QStringList during = box->LogFrom(from);
    EXPECT_GE(testsupport::PaceRatio(clean, unreadable), 0.6) << clean << " STATUS replies, then " << unreadable;
    EXPECT_GE(during.count("CAMMODULEINFO"), 2) << Joined(during);
    EXPECT_LT(during.count("GETLISTTUNER"), 4) << Joined(during);
    EXPECT_LT(during.count("VERSION"), 4) << Joined(during);
}

// Every Nth reply of a CAM box comes after a line of noise, ahead of the
// reply sent in pieces, which the link takes for the reply: the first time
// each read fails so it starts the scan over, and the refresh that follows
// is itself garbled in turn. The box is still polled at a good part of its
// pace, against the same box sending its replies in the same pieces.
TEST_P(NoisyLineE2ETest, TheBoxIsStillPolled) {
    const NoiseCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(
        box, dir, kBox + QStringList{"--ci", "CAM", "--split", "16"}));
    ASSERT_TRUE(WaitFor([] { return CamPresent == 1 && CamState == 2; })) << Joined(box->Log());
    const std::uint32_t clean = testsupport::StatusRepliesIn(12000);

    box->Control("fault garbage-every " + QByteArray::number(row.every));
    const qsizetype noisy = box->Log().size();
    ASSERT_TRUE(WaitFor([&] { return box->Log().size() >= noisy + 60; }, kLongMs)) << Joined(box->LogFrom(noisy));
    const std::uint32_t polled = testsupport::StatusRepliesIn(12000);
    EXPECT_GE(testsupport::PaceRatio(clean, polled), 0.15) << clean << " STATUS replies, then " << polled;
}

INSTANTIATE_TEST_SUITE_P(Noise, NoisyLineE2ETest,
                         ::testing::Values(NoiseCase{"Every5th", 5}, NoiseCase{"Every6th", 6},
                                           NoiseCase{"Every7th", 7}),
                         [](const ::testing::TestParamInfo<NoiseCase>& info) {
                             return std::string(info.param.name);
                         });

// The box refuses its tuning, channel and NIT reads for a while, each of
// them tried again and again meanwhile, then reports them again: the
// values are shown and the refusals leave the status bar a few seconds
// later, long before the half minute a read set aside could once wait.
TEST_F(FailingReadsE2ETest, ReadsRefusedForAWhileAreShownSoonAfterTheBoxReportsThemAgain) {
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
        box, dir,
        kBox + QStringList{"--ci", "FREE", "--refuse-word", "GETTUNER:99", "--refuse-word", "GETCHANNEL:99",
                           "--refuse-word", "GETNIT:99"}));
    frmMain& window = app::MainForm();
    testsupport::ChooseItem(window.cmdAdvanced);
    ASSERT_EQ(AdvancedMode, 1);
    const auto asked = [&](const char* word) { return box->Log().count(word); };
    ASSERT_TRUE(WaitFor([&] { return asked("GETTUNER") >= 6 && asked("GETCHANNEL") >= 6 && asked("GETNIT") >= 6; },
                        testsupport::kDeadlineMs * 5))
        << Joined(box->Log());
    EXPECT_TRUE(window.InputPanel[0].lblTuner[0]->text().isEmpty());
    EXPECT_FALSE(OwnValues[0].Channel);
    EXPECT_FALSE(NitRead[0]);

    for (const char* word : {"GETTUNER", "GETCHANNEL", "GETNIT"}) box->Control(QByteArray("fault refuse-word ") + word + ":0");
    const qsizetype mended = box->Log().size();
    // A third of the half minute.
    EXPECT_TRUE(WaitFor(
        [&] {
            return window.InputPanel[0].lblTuner[0]->text() == "11766 MHz" && OwnValues[0].Channel && NitRead[0] &&
                   !Msg().contains("ERROR send");
        },
        10000))
        << Msg().toStdString() << " / " << Joined(box->LogFrom(mended));
}
