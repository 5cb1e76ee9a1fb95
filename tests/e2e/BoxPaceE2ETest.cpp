// The link takes each answer at the box's own pace: the whole program against
// the simulated transmodulator. A box that answers every command 1.9 s late,
// just inside the 2 s reply time-out, is read in step and takes a
// configuration file; a noisy box (a line of noise before every seventh
// reply, which is not read) is polled at its own pace again soon after a
// slow spell; and a fast box that follows a slow one on the line is at once.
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

class BoxPaceE2ETest : public testsupport::BoxProgramTest {
protected:
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        BoxProgramTest::TearDown();
    }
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
