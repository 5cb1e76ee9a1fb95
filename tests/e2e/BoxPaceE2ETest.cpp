// The link takes each answer at the box's own pace: the whole program against
// the simulated transmodulator. A box that answers every command 1.9 s late,
// just inside the 2 s reply time-out, is read in step and takes a
// configuration file; a noisy box (a line of noise before every seventh
// reply, which is not read) is polled at its own pace again soon after a
// slow spell; and a fast box that follows a slow one on the line is at once.
// The noise comes alone, ahead of the reply sent in pieces, and is taken for
// the reply.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/LinkHostFake.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/FileDialog.h"
#include "platform/KeyedStatusBar.h"
#include "unit/FileHelpers.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// The program and devsim each count whole milliseconds on a clock of their
// own: an answer devsim sends N ms after it took the command can be seen
// N - 1 ms after the write. A pace is the box's slow one from this close to
// its delay on; below that it is no longer the slow spell's.
constexpr int kClockSlackMs = 5;

class BoxPaceE2ETest : public testsupport::BoxProgramTest {
protected:
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        BoxProgramTest::TearDown();
    }
    // The link of the running program.
    static devlink::Scheduler& Link() { return *app::MainForm().Link; }
};

}  // namespace

// Every exchange is read as its own, none times out, the box is never read
// again from its version, and a file loaded with File > Load Config is
// applied step by step to the end.
TEST_F(BoxPaceE2ETest, ABoxAnsweringJustInsideTheTimeOutIsReadInStepAndTakesAFile) {
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(
        box, dir,
        {"--input1", "SAT", "--output", "DVB-T", "--ci", "CAM", "--hard", "3.10", "--soft", "3.20",
         "--download-ms", "0", "--strict-gates"}));
    testsupport::TraceCapture trace;
    box->Control("fault delay-ms 1900");
    const qsizetype slow = box->Log().size();
    const std::uint32_t read = StatusReplies[0];
    ASSERT_TRUE(WaitFor([&] { return StatusReplies[0] >= read + 4; }, 60000)) << Joined(trace.lines);

    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString path = files.filePath("own.s2t");
    ASSERT_TRUE(filehelpers::WriteBytes(
        path,
        "[input]\r\nfrequency=11766\r\nsymbolrate=27500\r\npolarization=1\r\ntone=0\r\noscillator=0\r\n"
        "[output]\r\nfrequency=506.000\r\nfec=2\r\nmapping=2\r\nband=0\r\nmode=0\r\nguard=0\r\n"
        "indepth=0\r\ncellidstatus=0\r\ncellidvalue=0\r\n"
        "[networkid]\r\nstate=1\r\nvalue=1234\r\n[transportid]\r\nstate=0\r\nvalue=56\r\n"
        "[camconfig]\r\nmode=1\r\nmonitor=1\r\ntimeouttimer=4000\r\npollingtimer=2000\r\n"
        "pmttocapmtdelay=300\r\ncapmttocapmtdelay=50\r\n"));
    const testsupport::ShownApply shown = testsupport::LoadConfig(path, 0, box.get());
    ASSERT_TRUE(shown.opened);
    ASSERT_TRUE(shown.finished) << Joined(shown.log);
    EXPECT_EQ(Joined(shown.log),
              Joined({"Send Tuner Parameter ... OK.", "Send Channel Parameter ... OK.", "Send NIT ... OK",
                      "Send CAM Reset Mode ... OK", "Configuration Successfull."}));
    EXPECT_EQ(Joined(testsupport::ApplyWrites(box->LogFrom(shown.applyFrom))),
              Joined({"TUNER 2016000, 27500, 999, 0, 1, 0", "CHANNEL 506000, 2, 2, 0, 0, 0, 0",
                      "SETNIT 1, 1234, 0, 56", "SETCAMWORKINGMODE 1, 1, 4000, 2000, 300, 50"}));

    EXPECT_FALSE(trace.lines.contains("---- Timeout !!!")) << Joined(trace.lines);
    EXPECT_FALSE(box->LogFrom(slow).contains("VERSION")) << Joined(box->LogFrom(slow));
}

// After 5 s of answers 1.9 s late the box answers at once again: within a
// few of its answers the pause after a reply that cannot be read is no
// longer the slow spell's, and the polls go on, every seventh reply refused.
TEST_F(BoxPaceE2ETest, ANoisyBoxIsPolledAtItsOwnPaceAgainSoonAfterASlowSpell) {
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(box, dir, {"--ci", "FREE"}));
    box->Control("fault garbage-every 7");
    box->Control("fault split 16");
    box->Control("fault delay-ms 1900");
    const std::uint32_t fast = StatusReplies[0];
    ASSERT_TRUE(WaitFor([&] { return StatusReplies[0] >= fast + 2; }, 60000));
    // The link has taken the box's slow pace.
    EXPECT_GE(Link().QuietWindowMs(), 1900 - kClockSlackMs);
    box->Control("fault delay-ms 0");

    const std::uint32_t slow = StatusReplies[0];
    ASSERT_TRUE(WaitFor([&] {
        return StatusReplies[0] >= slow + 2 && Link().QuietWindowMs() < 1900 - kClockSlackMs;
    })) << Link().QuietWindowMs();
    const std::uint32_t again = StatusReplies[0];
    ASSERT_TRUE(WaitFor([&] { return StatusReplies[0] >= again + 20; }));
    EXPECT_LT(Link().QuietWindowMs(), 1900 - kClockSlackMs);
}

// A box that answered 1.5 s late is pulled, and a fast one of another serial
// number is plugged in its place: the pause after a reply that cannot be
// read starts afresh with the new box, as soon as its version names it.
TEST_F(BoxPaceE2ETest, AFastBoxAfterASlowOneIsPolledAtItsPaceAtOnce) {
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgramOnLockedBox(box, dir, {"--ci", "FREE", "--serial", "004711"}));
    box->Control("fault delay-ms 1500");
    const std::uint32_t fast = StatusReplies[0];
    ASSERT_TRUE(WaitFor([&] { return StatusReplies[0] >= fast + 2; }, 60000));
    EXPECT_GE(Link().QuietWindowMs(), 1500 - kClockSlackMs);

    const std::uint32_t boxes = BoxChanges;
    PlugInAnotherBox({"--ci", "FREE", "--serial", "004712", "--garbage-every", "7", "--split", "16"});
    int window = -1;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (BoxChanges == boxes) return false;
            window = Link().QuietWindowMs();
            return true;
        },
        40000));
    EXPECT_LT(window, 1500 - kClockSlackMs);
    const std::uint32_t polled = StatusReplies[0];
    ASSERT_TRUE(WaitFor([&] { return StatusReplies[0] >= polled + 20; }));
    EXPECT_EQ(SerialNumber.toStdString(), "004712");
    EXPECT_LT(Link().QuietWindowMs(), 1500 - kClockSlackMs);
}
