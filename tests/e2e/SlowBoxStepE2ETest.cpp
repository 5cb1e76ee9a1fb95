// Each reply stays with its command: the whole program against a simulated
// box that answers 600 ms late. The box is pulled and plugged back; while the
// program reconnects by itself, the operator also picks its port in the
// Serial menu, with the answer to the reconnect's first command still on its
// way or just in, at once or half a reply's delay later (the late answer then
// lands between two commands of the connect, the worst case: each reply is
// taken as the next command's for as long as nothing is dropped), on a
// one-input satellite box or a two-input terrestrial and ASI one. The late
// answers that cross the connect are not taken as the answers of the commands
// after it: within a few exchanges the box is polled in step again, and stays
// so.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/DialogDriving.h"
#include "common/LinkHostFake.h"
#include "common/PortLoss.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// The status polls the box received, of either input.
qsizetype StatusPolls(const QStringList& log) {
    return log.filter(QRegularExpression(QStringLiteral("^STATUS( [12])?$"))).size();
}

// When the operator picks the port: the reconnect's version read written and
// its answer still on its way, or that answer just received; then at once or
// laterMs after that. The box's inputs are input1 and input2.
struct ConnectMoment {
    const char* name;
    bool afterTheAnswer;
    int laterMs;
    const char* input1;
    const char* input2;
};
void PrintTo(const ConnectMoment& moment, std::ostream* os) { *os << moment.name; }

class SlowBoxStepE2ETest : public testsupport::BoxProgramTest,
                           public ::testing::WithParamInterface<ConnectMoment> {};

}  // namespace

TEST_P(SlowBoxStepE2ETest, ASlowBoxIsPolledInStepAgainAfterAReconnectTheOperatorAlsoChose) {
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    const ConnectMoment& moment = GetParam();
    box = std::make_unique<Devsim>(dir, 3,
                                   QStringList{"--ci", "FREE", "--serial", "004711", "--input1",
                                               moment.input1, "--input2", moment.input2});
    ASSERT_TRUE(box->Started());
    testsupport::TraceCapture trace;
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return StatusPolls(box->Log()) >= 2; }));
    box->Control("fault delay-ms 600");

    testsupport::Unplug(*box, dir.filePath("com3"));
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen(); }));
    const qsizetype pulled = trace.lines.size();
    ASSERT_TRUE(box->Replug());
    // The program finds the box again by itself and asks for its version.
    ASSERT_TRUE(WaitFor([&] { return trace.lines.mid(pulled).contains(">>>> TX : VERSION"); }, 40000))
        << Joined(trace.lines.mid(pulled));
    if (moment.afterTheAnswer) {
        const qsizetype asked = trace.lines.lastIndexOf(">>>> TX : VERSION");
        ASSERT_TRUE(WaitFor([&] { return !trace.lines.mid(asked).filter("<<<< RX : ").isEmpty(); }))
            << Joined(trace.lines.mid(asked));
    }
    QElapsedTimer sinceTheMoment;
    sinceTheMoment.start();
    ASSERT_TRUE(WaitFor([&] { return sinceTheMoment.elapsed() >= moment.laterMs; }));
    if (!moment.afterTheAnswer) {
        ASSERT_TRUE(trace.lines.mid(pulled).filter("<<<< RX : ").isEmpty())
            << "the box answered before its delay";
    }
    testsupport::ChooseItem(window.cmdCOM[3]);
    const std::uint32_t polled = StatusReplies[0];

    // Back in step: status polls are read as status replies, the version
    // read named the box.
    ASSERT_TRUE(WaitFor([&] { return StatusReplies[0] >= polled + 3; }, 60000))
        << Joined(box->Log().mid(box->Log().size() - 30));
    EXPECT_EQ(SerialNumber.toStdString(), "004711");
    EXPECT_EQ(InputType[0].toStdString(), moment.input1);
    EXPECT_EQ(InputType[1].toStdString(), moment.input2);

    // And it stays so: the next polls are all answered as theirs, and no
    // failure has the box read again from its version.
    const qsizetype inStep = trace.lines.size();
    const std::uint32_t steady = StatusReplies[0];
    QStringList shown;
    ASSERT_TRUE(WaitFor(
        [&] {
            shown << window.StatusBar->PanelText("Msg");
            return StatusReplies[0] >= steady + 4;
        },
        60000))
        << Joined(trace.lines.mid(inStep));
    const QStringList sent = trace.lines.mid(inStep).filter(">>>> TX : ");
    EXPECT_FALSE(sent.contains(">>>> TX : VERSION")) << Joined(sent);
    shown.removeDuplicates();
    for (const QString& text : shown) EXPECT_FALSE(text.endsWith("!!!")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SlowBoxStepE2ETest,
    ::testing::Values(ConnectMoment{"WhileTheAnswerIsOnItsWay", false, 0, "SAT", "NONE"},
                      ConnectMoment{"JustAfterTheAnswerCame", true, 0, "SAT", "NONE"},
                      ConnectMoment{"HalfwayToTheAnswer", false, 250, "SAT", "NONE"},
                      ConnectMoment{"HalfwayToTheNextAnswer", true, 300, "SAT", "NONE"},
                      ConnectMoment{"TwoInputsHalfwayToTheAnswer", false, 250, "DTT", "ASI"},
                      ConnectMoment{"TwoInputsHalfwayToTheNextAnswer", true, 300, "DTT", "ASI"}),
    [](const ::testing::TestParamInfo<ConnectMoment>& info) { return info.param.name; });
