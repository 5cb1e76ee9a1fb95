// Every box whose version reply the program reads is connected at once: the
// whole program against the simulated transmodulator, boxes that leave a
// type word empty, name their software version as text, report one input,
// two, a working-mode word or more fields still, or carry a module whose
// name holds a comma. The probe finds the box, the connect reads it once,
// and from the second pass on the box hears nothing but its polls; no
// failure is shown meanwhile.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <ostream>

#include "app/Forms.h"
#include "common/BoxProgramTest.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

struct Identity {
    const char* name;
    QStringList box;  // devsim's options
    // What the program reads the box as.
    const char* soft;
    const char* input[2];
    const char* output;
    const char* ci;
    bool twoInputs;
    int refreshed;  // the inputs the connect reads in full, a pass each
};
void PrintTo(const Identity& identity, std::ostream* os) { *os << identity.name; }

class BoxIdentityE2ETest : public testsupport::BoxProgramTest,
                           public ::testing::WithParamInterface<Identity> {};

}  // namespace

TEST_P(BoxIdentityE2ETest, TheBoxIsConnectedAtOnceAndThenOnlyPolled) {
    const Identity& id = GetParam();
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(box, dir, id.box));
    frmMain& window = app::MainForm();
    QStringList shown;
    ASSERT_TRUE(WaitFor(
        [&] {
            shown << window.StatusBar->PanelText("Msg");
            return StatusReplies[0] + StatusReplies[1] >= 8;
        },
        40000))
        << Joined(box->Log());

    // The probe's version read, the connect's and one of the full refresh of
    // each input, a pass each; after that no failure has the box read again.
    const QStringList log = box->Log();
    const QRegularExpression poll("STATUS( [01])?");
    qsizetype refreshed = -1;
    for (int pass = 0; pass <= id.refreshed; ++pass) refreshed = log.indexOf(poll, refreshed + 1);
    ASSERT_GE(refreshed, 0) << Joined(log);
    EXPECT_EQ(log.count("VERSION"), 2 + id.refreshed) << Joined(log);
    EXPECT_FALSE(log.mid(refreshed).contains("VERSION")) << Joined(log);
    shown.removeDuplicates();
    for (const QString& text : shown) EXPECT_FALSE(text.endsWith("!!!")) << text.toStdString();

    EXPECT_EQ(SoftVersion.toStdString(), id.soft);
    EXPECT_EQ(InputType[0].toStdString(), id.input[0]);
    EXPECT_EQ(InputType[1].toStdString(), id.input[1]);
    EXPECT_EQ(OutputType[0].toStdString(), id.output);
    EXPECT_EQ(CiType.toStdString(), id.ci);
    EXPECT_EQ(DualInput == True, id.twoInputs);
}

INSTANTIATE_TEST_SUITE_P(
    Identities, BoxIdentityE2ETest,
    ::testing::Values(
        Identity{"EmptyCommonInterfaceWord", {"--ci", ""}, "4.00", {"SAT", "NONE"}, "DVB-T", "", false, 1},
        Identity{"EmptyInputWord", {"--input1", ""}, "4.00", {"", "NONE"}, "DVB-T", "CAM", false, 1},
        Identity{"EmptyOutputWord", {"--output", ""}, "4.00", {"SAT", "NONE"}, "", "CAM", false, 1},
        Identity{"SoftwareOfThreeParts",
                 {"--soft", "3.2.1", "--ci", "FREE"},
                 "3.2.1",
                 {"SAT", "NONE"},
                 "DVB-T",
                 "FREE",
                 false,
                 1},
        Identity{"SoftwareWithALetter",
                 {"--soft", "2.5b", "--ci", "FREE"},
                 "2.5b",
                 {"SAT", "NONE"},
                 "DVB-T",
                 "FREE",
                 false,
                 1},
        Identity{
            "TwoInputsTheSecondWordEmpty", {"--input2", ""}, "4.00", {"SAT", ""}, "DVB-T", "CAM", true, 2},
        Identity{"ModeWord",
                 {"--input2", "DTT", "--mode", "MULTIPLEXER", "--ci", "FREE"},
                 "4.00",
                 {"SAT", "DTT"},
                 "DVB-T",
                 "FREE",
                 true,
                 2},
        // Nine fields: read as a satellite, DVB-T, free-to-air box, its
        // second input as it stood (none read yet) and a one-input box.
        Identity{"NineFields",
                 {"--mode", "TWIN, MUX", "--ci", "FREE"},
                 "4.00",
                 {"SAT", ""},
                 "DVB-T",
                 "FREE",
                 false,
                 2},
        Identity{"ModuleNameWithACommaWithoutResetCounter",
                 {"--hard", "2.10", "--cam-module", "Power, Cam"},
                 "4.00",
                 {"SAT", "NONE"},
                 "DVB-T",
                 "CAM",
                 false,
                 1}),
    [](const ::testing::TestParamInfo<Identity>& info) { return info.param.name; });
