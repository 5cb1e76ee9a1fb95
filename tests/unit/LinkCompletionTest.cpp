// What each command's completion does with the reply: status text, picture,
// result codes, information nodes and follow-up requests.
#include <gtest/gtest.h>

#include <functional>

#include "common/LinkHostFake.h"
#include "link/Commands.h"
#include "link/LinkTexts.h"
#include "link/Parsers.h"
#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"

using namespace model;
using namespace devlink;
using testsupport::LinkHostFake;

namespace {

// One reply and what it must leave behind. The reply is the whole answer including its line end,
// setup prepares the model and host before the completion, and check looks at the rest afterwards;
// either function may be null.
struct CompletionCase {
    const char* name;
    int state;
    int side;
    const char* reply;
    const char* msg;  // nullptr: the "Msg" panel is not written
    // The expected LinkPhase after the completion: 5 where the exchange counts as done, including
    // answers that refuse only the request itself, and 1 where it counts as failed.
    int linkPhase;
    std::function<void(LinkHostFake&)> setup;
    std::function<void(LinkHostFake&)> check;
};

// The model's state is global, so it outlives a test and a case. The fixture therefore puts it
// back before each test and again before each case, and what a case changes in its setup cannot
// reach the next one.
class LinkCompletionTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    static void Reset() {
        // Has to come first: the assignments below then replace whatever it leaves in these
        // variables.
        ResetToStart();
        DecimalSeparator = ".";
        LanguageCode = "eng";
        LastLockState = 0;
        HardVersion = "3.1";
        SoftVersion = "3.1";
        InputType[0] = "SAT";
        InputType[1] = "NONE";
        CiType = "FREE";
        DeviceModeWord = "REMULTIPLEXER";
        // Neither 5 nor 1, the two values the cases expect, so a completion that forgets to set
        // the phase is noticed.
        LinkPhase = 4;
        // Any value but 0 would do. ExpectRefresh wants 0 and ExpectNoRefresh wants 15, so both a
        // change and the absence of one can be seen.
        Selezione = 15;
        ComPort = 0;
    }
    void Run(const std::vector<CompletionCase>& cases) {
        for (const auto& c : cases) {
            // The order matters: reset the globals, build a new host and scheduler, let the case
            // adjust them, then set the side and complete. Nothing is sent to a device; follow-up
            // requests show up as raised flags.
            Reset();
            LinkHostFake host;
            Scheduler sched(host);
            if (c.setup) c.setup(host);
            // Set after setup, so the side given in the table counts even if a setup touches
            // CommandSide.
            CommandSide = static_cast<std::int16_t>(c.side);
            sched.Complete(c.state, QString::fromLatin1(c.reply));
            // A null msg demands that the panel was not written at all, which is stricter than an
            // empty text.
            if (c.msg)
                EXPECT_EQ(host.panels.value("Msg").toStdString(), c.msg) << c.name;
            else
                EXPECT_FALSE(host.panels.contains("Msg"))
                    << c.name << ": " << host.panels.value("Msg").toStdString();
            EXPECT_EQ(LinkPhase, c.linkPhase) << c.name;
            if (c.check) {
                // The helpers' expectations carry no case name, so the trace adds it to their
                // failures.
                SCOPED_TRACE(c.name);
                c.check(host);
            }
        }
    }
};

// What follows when the link starts over: the version and the whole of the given side are asked
// for again and Selezione returns to 0. The other side is not looked at, so cases that care about
// it check it themselves.
void ExpectRefresh(int side) {
    EXPECT_TRUE(IsRaised(CommandReadVersion));
    EXPECT_TRUE(IsRaised(CommandReadAll[side]));
    EXPECT_EQ(Selezione, 0);
}
// The counterpart for failures that must not start things over. It relies on the 15 set by Reset
// and rules out a full read of either side.
void ExpectNoRefresh() {
    EXPECT_FALSE(IsRaised(CommandReadVersion));
    EXPECT_FALSE(IsRaised(CommandReadAll[0]) || IsRaised(CommandReadAll[1]));
    EXPECT_EQ(Selezione, 15);
}
// Tuner list and channel list are raised together because a service edit or a new tuning can
// change both.
void ExpectListReads(int side) {
    EXPECT_TRUE(IsRaised(CommandReadListTuner[side]));
    EXPECT_TRUE(IsRaised(CommandReadListChannel[side]));
}
// Has the signature of a setup function, so tables can name it directly. Input type and DualInput
// are set together to give a consistent two-input device.
void TwoInputs(LinkHostFake&) {
    InputType[1] = "SAT";
    DualInput = True;
}

}  // namespace

TEST_F(LinkCompletionTest, ResetVersionTunerAndChannel) {
    // The cases run in order but share nothing. A write has three outcomes here: done, refused and
    // unanswered. Refused means the device kept its old state, while unanswered leaves open
    // whether it acted.
    Run({
        {"reset OK", StateReset, 0, "OK\r\n", "Reset send OK.", 5, nullptr,
         [](LinkHostFake&) {
             // Only input A exists after Reset, so a refresh must not ask for side B.
             ExpectRefresh(0);
             EXPECT_FALSE(IsRaised(CommandReadAll[1]));  // no input B
         }},
        // The box had the command and may have reset all the same: what it
        // reported is read again.
        {"reset refused", StateReset, 0, "ERROR 99\r\n", "ERROR send Reset !!!", 1, nullptr,
         [](LinkHostFake&) {
             // Both reads are wanted even though the answer was an error; Selezione is left out of
             // this check.
             EXPECT_TRUE(IsRaised(CommandReadVersion));
             EXPECT_TRUE(IsRaised(CommandReadAll[0]));
         }},
        {"version same device", StateReadVersion, 0, "OK 3.1, 3.1, 42, SAT, DVB-T, FREE\r\n", nullptr, 5,
         [](LinkHostFake&) { SerialNumber = "42"; },
         [](LinkHostFake& h) {
             // The serial number 42 in the reply equals the one from setup and the other fields
             // match Reset, so the device counts as the same and its input tree is kept. The
             // language is refreshed all the same.
             EXPECT_EQ(h.refreshLanguageCalls, 1);
             EXPECT_FALSE(IsRaised(ClearInputTree[0]));
         }},
        {"version new device", StateReadVersion, 0, "OK 3.1, 3.1, 43, SAT, SAT, DVB-T, FREE\r\n", nullptr, 5,
         [](LinkHostFake& h) { h.nitMenu = true; },
         [](LinkHostFake& h) {
             EXPECT_EQ(h.refreshLanguageCalls, 1);
             // The reply brings serial number 43 and a second SAT input, so both sides are cleared
             // and read anew, including the NIT because setup turned on its menu.
             for (int s = 0; s < 2; ++s) {
                 ExpectListReads(s);
                 EXPECT_TRUE(IsRaised(CommandReadNit[s]));
                 EXPECT_TRUE(IsRaised(ClearInputTree[s]));
             }
         }},
        {"version time-out", StateReadVersion, 0, "TIMEOUT\r\n", "ERROR send Version Request !!!", 1, nullptr,
         [](LinkHostFake& h) {
             // A version failure resets the host once but must not refresh the language, since no
             // valid version arrived.
             EXPECT_EQ(h.resetCalls, 1);
             EXPECT_EQ(h.refreshLanguageCalls, 0);
             ExpectRefresh(0);
         }},
        {"version hardware out of range", StateReadVersion, 0, "OK 11, 3.1, 1, SAT, DVB-T, FREE\r\n",
         "ERROR send Version Request !!!", 1, nullptr,
         [](LinkHostFake& h) { EXPECT_EQ(h.refreshLanguageCalls, 0); }},
        {"get tuner OK", StateReadTuner, 0, "OK 964000, 22000, 999, 0, 0, 0\r\n", "Tuner info Request OK.", 5,
         nullptr,
         [](LinkHostFake& h) {
             EXPECT_TRUE(h.Enabled(Button::TuneIn, 0));
             EXPECT_TRUE(IsRaised(RedrawInput[0]));
             // The stored frequency is not the raw number from the reply: 964000 becomes 10714,
             // which is 964 plus 9750.
             EXPECT_EQ(InputData[0].SatFrequency, 10714);
         }},
        {"get tuner time-out", StateReadTuner, 1, "TIMEOUT\r\n", "Timeout send Tuner info Request !!!", 1,
         TwoInputs,
         [](LinkHostFake& h) {
             // The button comes back even after a time-out, so the operator can still try to tune.
             // Only the side that failed is read again.
             EXPECT_TRUE(h.Enabled(Button::TuneIn, 1));
             ExpectRefresh(1);
             EXPECT_FALSE(IsRaised(CommandReadAll[0]));
         }},
        {"get tuner error", StateReadTuner, 0, "ERROR 3\r\n", "ERROR send Tuner info Request !!!", 1, nullptr,
         [](LinkHostFake&) { ExpectRefresh(0); }},
        {"tuner write answered", StateWriteTuner, 0, "OK\r\n", "Tuner write OK.", 5,
         [](LinkHostFake& h) {
             // The old tree and a result of 3 are put in first, so that clearing the one and
             // replacing the other can be seen.
             h.Nodes(Tree::Input, 0) = QStringList{"Root", "S01"};
             h.nitMenu = true;
             CommandResult = 3;
         },
         [](LinkHostFake& h) {
             // After new tuning the old services no longer apply. The tree is emptied at once, and
             // tuning, both lists and the NIT are read again.
             EXPECT_TRUE(h.Nodes(Tree::Input, 0).isEmpty());
             EXPECT_TRUE(IsRaised(CommandReadTuner[0]));
             ExpectListReads(0);
             EXPECT_TRUE(IsRaised(CommandReadNit[0]));
             EXPECT_TRUE(IsRaised(RedrawInput[0]));
             // 1 stands for a write that was carried out; the refused write below gives 2.
             EXPECT_EQ(CommandResult, 1);
         }},
        // A refusal keeps the box's tuning: the tree stays, only the tuning is read back.
        {"tuner write refused", StateWriteTuner, 0, "ERROR 5\r\n",
         "Tuner write refused by the box (ERROR 5) !!!", 5,
         [](LinkHostFake& h) {
             h.Nodes(Tree::Input, 0) = QStringList{"Root", "S01"};
             h.nitMenu = true;
         },
         [](LinkHostFake& h) {
             // Unlike the accepted write, nothing that depends on the tuning is thrown away or
             // listed again.
             EXPECT_EQ(h.Nodes(Tree::Input, 0), QStringList({"Root", "S01"}));
             EXPECT_TRUE(IsRaised(CommandReadTuner[0]));
             EXPECT_FALSE(IsRaised(CommandReadListTuner[0]));
             EXPECT_EQ(CommandResult, 2);
         }},
        // The box may have tuned: the result and the reads are those of a
        // write; the operator is told that it did not answer.
        {"tuner write after a time-out", StateWriteTuner, 0, "TIMEOUT\r\n",
         "Tuner write not answered by the box !!!", 5, [](LinkHostFake&) { CommandResult = 3; },
         [](LinkHostFake&) {
             // The 3 from setup is replaced by 1 here. Compare the time-out of the service reset,
             // which keeps its 3.
             EXPECT_EQ(CommandResult, 1);
             ExpectListReads(0);
         }},
        {"get channel side A", StateReadChannel, 0, "OK 474000, 2, 1, 0, 3, 1, 4321\r\n",
         "Channel info Request OK.", 5, TwoInputs,
         [](LinkHostFake& h) {
             EXPECT_TRUE(h.Enabled(Button::TuneOut, 0));
             // With two inputs a single channel reply concerns both output trees, so both are
             // redrawn.
             EXPECT_TRUE(IsRaised(RedrawOutput[0]) && IsRaised(RedrawOutput[1]));
         }},
        {"get channel after a side-B command", StateReadChannel, 1, "ERROR 1\r\n",
         "ERROR send Channel info Request !!!", 1,
         [](LinkHostFake& h) {
             // The button is switched on beforehand; without that the check that it ends up
             // disabled would prove nothing.
             TwoInputs(h);
             h.SetButtonEnabled(Button::TuneOut, 1, true);
         },
         [](LinkHostFake& h) {
             EXPECT_FALSE(h.Enabled(Button::TuneOut, 1));
             // The channel read belongs to no side, so its failure has both sides read again
             // although the last command was for side B.
             ExpectRefresh(0);
             EXPECT_TRUE(IsRaised(CommandReadAll[1]));
         }},
        {"get channel unparsable", StateReadChannel, 0, "OK 474000, 2\r\n",
         "Timeout send Channel info Request !!!", 1, nullptr, [](LinkHostFake&) { ExpectRefresh(0); }},
        {"channel write after a time-out", StateWriteChannel, 0, "TIMEOUT\r\n",
         "Channel write not answered by the box !!!", 5,
         [](LinkHostFake& h) {
             TwoInputs(h);
             h.Nodes(Tree::Output, 0) = QStringList{"Root"};
             h.Nodes(Tree::Output, 1) = QStringList{"Root"};
         },
         [](LinkHostFake& h) {
             // A channel write that may have happened makes both output lists doubtful. Both trees
             // are emptied and both lists are read.
             EXPECT_TRUE(h.Nodes(Tree::Output, 0).isEmpty() && h.Nodes(Tree::Output, 1).isEmpty());
             EXPECT_TRUE(IsRaised(CommandReadChannel));
             EXPECT_TRUE(IsRaised(CommandReadListChannel[0]) && IsRaised(CommandReadListChannel[1]));
             EXPECT_EQ(CommandResult, 1);
         }},
        {"channel write refused", StateWriteChannel, 0, "ERROR 2\r\n",
         "Channel write refused by the box (ERROR 2) !!!", 5,
         [](LinkHostFake& h) {
             h.Nodes(Tree::Output, 0) = QStringList{"Root", "S01"};
         },
         [](LinkHostFake& h) {
             // The refused write leaves the services in place and has only the channel settings
             // read back, with 2 as the result.
             EXPECT_EQ(h.Nodes(Tree::Output, 0), QStringList({"Root", "S01"}));
             EXPECT_TRUE(IsRaised(CommandReadChannel));
             EXPECT_FALSE(IsRaised(CommandReadListChannel[0]));
             EXPECT_EQ(CommandResult, 2);
         }},
    });
}

TEST_F(LinkCompletionTest, ServiceLists) {
    // Builds a setup that fixes the code the fake host returns for a tuner list. The number is
    // captured by value because the returned function runs long after this call has ended.
    auto code = [](int c) {
        return [c](LinkHostFake& h) { h.listTunerResult = [c](QString&, int) { return c; }; };
    };
    // As above, but with a root node in the tree and the NIT menu on, so a case can show which
    // information node is added below the root and whether the NIT is read.
    auto rooted = [](int c) {
        return [c](LinkHostFake& h) {
            h.Nodes(Tree::Input, 0) = QStringList{"Root"};
            h.nitMenu = true;
            h.listTunerResult = [c](QString&, int) { return c; };
        };
    };
    // ListTunerResult tells the outcomes apart: 1 for a list, 2 for a failure, 3 for no
    // transponder, 4 for a list not ready and 5 for a download under way. Only the failures take
    // LinkPhase to 1; the other answers are valid replies and leave it at 5.
    Run({
        {"list OK", StateReadListTuner, 0, "OK 1\r\n1, T, One\r\n", "Tuner Service Request OK.", 5,
         [](LinkHostFake& h) { h.nitMenu = true; },
         [](LinkHostFake& h) {
             EXPECT_EQ(ListTunerResult, 1);
             EXPECT_TRUE(IsRaised(CommandReadNit[0]));
             // No code is set in this case, so the fake's own handling fills the tree.
             EXPECT_EQ(h.Nodes(Tree::Input, 0), QStringList({"Root", "S01"}));
         }},
        // A list read that failed is said as the other reads' failures are,
        // starts nothing over, and is asked again.
        {"list not answered", StateReadListTuner, 0, "TIMEOUT\r\n",
         "Tuner Service Request not answered by the box !!!", 1, code(1),
         [](LinkHostFake&) {
             EXPECT_EQ(ListTunerResult, 2);
             // The phase does go to 1, but Selezione and the other reads stay as they are; just
             // the failed list is raised again.
             ExpectNoRefresh();
             EXPECT_TRUE(IsRaised(CommandReadListTuner[0]));
         }},
        {"list unreadable", StateReadListTuner, 0, "OK 1\r\n1001\r\n", "ERROR send Tuner Service Request !!!", 1,
         code(1),
         [](LinkHostFake&) {
             EXPECT_EQ(ListTunerResult, 2);
             ExpectNoRefresh();
             EXPECT_TRUE(IsRaised(CommandReadListTuner[0]));
             // The reply began with OK, yet its contents could not be used. The recorded outcome
             // keeps that apart from a refusal or a missing answer.
             EXPECT_EQ(LastReadOutcome(StateReadListTuner, 0).Failure, ReadFailure::Unreadable);
         }},
        {"no transponder", StateReadListTuner, 0, "ERROR 12\r\n", "Tuner Service not found.", 5, rooted(12),
         [](LinkHostFake& h) {
             EXPECT_EQ(ListTunerResult, 3);
             EXPECT_EQ(InputData[0].SatListState, 2);
             EXPECT_EQ(h.Nodes(Tree::Input, 0), QStringList({"Root", "NOTRANSPONDER"}));
             // Code 12 means there is nothing to receive, so the NIT is not asked for, even though
             // its menu is on. Code 16 below does ask for it.
             EXPECT_FALSE(IsRaised(CommandReadNit[0]));
         }},
        {"list not ready", StateReadListTuner, 0, "ERROR 16\r\n", "Tuner Service not found.", 5, rooted(16),
         [](LinkHostFake& h) {
             EXPECT_EQ(ListTunerResult, 4);
             // The node tells the operator to wait, where code 12 shows NOTRANSPONDER in the same
             // place.
             EXPECT_EQ(h.Nodes(Tree::Input, 0), QStringList({"Root", "WAITINGSERVICE"}));
             EXPECT_TRUE(IsRaised(CommandReadNit[0]));
         }},
        {"list not ready twice adds one node", StateReadListTuner, 0, "ERROR 16\r\n",
         "Tuner Service not found.", 5,
         [](LinkHostFake& h) {
             // The waiting node is already in the tree, as it is when the list is polled
             // repeatedly. A second completion must not append another.
             h.Nodes(Tree::Input, 0) = QStringList{"Root", "WAITINGSERVICE"};
             h.listTunerResult = [](QString&, int) { return 16; };
         },
         [](LinkHostFake& h) {
             EXPECT_EQ(h.Nodes(Tree::Input, 0), QStringList({"Root", "WAITINGSERVICE"}));
         }},
        {"downloading terrestrial", StateReadListTuner, 0, "ERROR 41\r\n",
         "Tuner Service waiting download ...", 5,
         [](LinkHostFake& h) {
             InputType[0] = "DTT";
             h.Nodes(Tree::Input, 0) = QStringList{"Root"};
             h.listTunerResult = [](QString&, int) { return 41; };
         },
         [](LinkHostFake& h) {
             EXPECT_EQ(ListTunerResult, 5);
             // A DTT input keeps its list state in DttListState, where the satellite cases above
             // use SatListState.
             EXPECT_EQ(InputData[0].DttListState, 2);
             EXPECT_EQ(h.Nodes(Tree::Input, 0), QStringList({"Root", "WAITINGSERVICE"}));
         }},
        {"another code is a refusal", StateReadListTuner, 1, "ERROR 77\r\n",
         "Tuner Service Request refused by the box (ERROR 77) !!!", 1,
         [code](LinkHostFake& h) {
             // The local helper has to be captured explicitly, and by copy, because this setup
             // needs both the second input and the code.
             TwoInputs(h);
             code(77)(h);
         },
         [](LinkHostFake&) {
             EXPECT_EQ(ListTunerResult, 2);
             ExpectNoRefresh();
             // The repeat must go to the side that was refused; raising side A would leave B's
             // list unread.
             EXPECT_TRUE(IsRaised(CommandReadListTuner[1]));
             EXPECT_FALSE(IsRaised(CommandReadListTuner[0]));
             // The number from the reply is kept with the outcome, so it can be shown to the
             // operator.
             EXPECT_EQ(LastReadOutcome(StateReadListTuner, 1).Code, 77);
         }},
        {"output list OK", StateReadListChannel, 0, "OK 1\r\n5, T, Five, 0\r\n",
         "Channel Service Request OK.", 5, nullptr,
         [](LinkHostFake& h) { EXPECT_TRUE(h.Enabled(Button::RemoveAllService, 0)); }},
        {"output list empty", StateReadListChannel, 0, "ERROR 16\r\n", "Channel Service not found.", 5,
         nullptr,
         [](LinkHostFake& h) {
             EXPECT_EQ(h.Nodes(Tree::Output, 0), QStringList({"Root", "NOSERVICE"}));
             // With no service on the output there is nothing to remove, so the button stays off.
             EXPECT_FALSE(h.Enabled(Button::RemoveAllService, 0));
         }},
        {"shared output list of side B goes to tree 0", StateReadListChannel, 1, "ERROR 16\r\n",
         "Channel Service not found.", 5,
         [](LinkHostFake& h) {
             TwoInputs(h);
             // In this mode word the two sides share one output list; under the REMULTIPLEXER set
             // by Reset they do not.
             DeviceModeWord = "MULTIPLEXER";
         },
         [](LinkHostFake& h) {
             // The reply to a command for side B lands in tree 0, tree 1 stays empty, and
             // CommandSide itself is brought to 0.
             EXPECT_EQ(h.Nodes(Tree::Output, 0), QStringList({"Root", "NOSERVICE"}));
             EXPECT_TRUE(h.Nodes(Tree::Output, 1).isEmpty());
             EXPECT_EQ(CommandSide, 0);
         }},
        {"output list not answered", StateReadListChannel, 0, "TIMEOUT\r\n",
         "Channel Service Request not answered by the box !!!", 1, nullptr,
         [](LinkHostFake&) {
             ExpectNoRefresh();
             // As with the tuner list, a failed output list is asked for again without starting
             // the whole link over.
             EXPECT_TRUE(IsRaised(CommandReadListChannel[0]));
         }},
        {"output list refused", StateReadListChannel, 0, "ERROR 99\r\n",
         "Channel Service Request refused by the box (ERROR 99) !!!", 1, nullptr,
         [](LinkHostFake&) {
             ExpectNoRefresh();
             EXPECT_TRUE(IsRaised(CommandReadListChannel[0]));
             EXPECT_EQ(LastReadOutcome(StateReadListChannel, 0).Failure, ReadFailure::Refused);
         }},
    });
}

TEST_F(LinkCompletionTest, ServiceEdits) {
    // The same error number can mean different things by command: 62 is "already there" for an add
    // but "no service" for a remove, 60 is unknown to add but an empty list for remove, and 61 is
    // a full list for add but unknown to remove. An ERROR that stands later in the reply, as in
    // "OK ERROR", still makes the edit a failure. LinkPhase stays at 5 throughout, since a failed
    // edit does not break the link.
    Run({
        {"add OK", StateServiceAdd, 0, "OK\r\n", "Service Add on output channel.", 5, nullptr,
         [](LinkHostFake&) {
             // ServiceAddResult is 1 when added and 3 when the service was already there; the
             // other failures checked here give 2.
             EXPECT_EQ(ServiceAddResult, 1);
             ExpectListReads(0);
         }},
        {"add already there", StateServiceAdd, 0, "ERROR 62\r\n", "Service already on channel output.", 5,
         nullptr, [](LinkHostFake&) { EXPECT_EQ(ServiceAddResult, 3); }},
        {"add full list", StateServiceAdd, 1, "ERROR 61\r\n", "Full list on Service channel output.", 5,
         TwoInputs,
         [](LinkHostFake&) {
             EXPECT_EQ(ServiceAddResult, 2);
             // The lists are read again after a failed add as well, so the trees show what the
             // device really holds. Here that is side B.
             ExpectListReads(1);
         }},
        {"add out of range", StateServiceAdd, 0, "ERROR 17\r\n", "Service output of range.", 5, nullptr,
         nullptr},
        {"add no service", StateServiceAdd, 0, "ERROR 63\r\n", "No Service on output channel.", 5, nullptr,
         nullptr},
        {"add busy", StateServiceAdd, 0, "ERROR 64\r\n", "Waiting add Service on channel output.", 5, nullptr,
         nullptr},
        {"add command error", StateServiceAdd, 0, "ERROR 99\r\n", "ERROR !!! Service Add command.", 5,
         nullptr, nullptr},
        {"add code 60", StateServiceAdd, 0, "ERROR 60\r\n", "ERROR !!! Unknow command.", 5, nullptr, nullptr},
        {"add error without a code", StateServiceAdd, 0, "ERROR\r\n", "ERROR !!! Unknow command.", 5, nullptr,
         [](LinkHostFake&) { EXPECT_EQ(ServiceAddResult, 2); }},
        {"add error later in the reply", StateServiceAdd, 0, "OK ERROR\r\n",
         "Impossible Add Service on channel output.", 5, nullptr,
         [](LinkHostFake&) { EXPECT_EQ(ServiceAddResult, 2); }},
        {"add time-out is a failure", StateServiceAdd, 0, "TIMEOUT\r\n",
         "Impossible Add Service on channel output.", 5, nullptr,
         [](LinkHostFake&) {
             // No answer counts as a failed add, yet the service may have been added, and the list
             // reads settle which it was.
             EXPECT_EQ(ServiceAddResult, 2);
             ExpectListReads(0);
         }},
        {"add empty reply", StateServiceAdd, 0, "", "Impossible Add Service on channel output.", 5, nullptr,
         [](LinkHostFake&) { EXPECT_EQ(ServiceAddResult, 2); }},
        {"remove OK", StateServiceRemove, 0, "OK\r\n", "Service removed on output channel.", 5, nullptr,
         [](LinkHostFake&) {
             ExpectListReads(0);
             // A remove must leave the result of adding alone.
             EXPECT_EQ(ServiceAddResult, 0);
         }},
        {"remove code 62", StateServiceRemove, 0, "ERROR 62\r\n", "No Service on output channel.", 5, nullptr,
         nullptr},
        {"remove code 60", StateServiceRemove, 0, "ERROR 60\r\n", "Empty list on Service channel output.", 5,
         nullptr, nullptr},
        {"remove code 64", StateServiceRemove, 0, "ERROR 64\r\n", "Waiting remove Service on channel output.",
         5, nullptr, nullptr},
        {"remove code 99", StateServiceRemove, 0, "ERROR 99\r\n", "ERROR !!! Service Remove command.", 5,
         nullptr, nullptr},
        {"remove code 61", StateServiceRemove, 0, "ERROR 61\r\n", "ERROR !!! Unknow command.", 5, nullptr,
         nullptr},
        {"remove time-out is a failure", StateServiceRemove, 0, "TIMEOUT\r\n",
         "Impossible Remove Service on channel output.", 5, nullptr,
         [](LinkHostFake&) { ExpectListReads(0); }},
        {"reset all OK", StateServiceReset, 0, "OK\r\n", "All Service removed on output channel.", 5, nullptr,
         [](LinkHostFake&) {
             // Removing everything reports through CommandResult, not ServiceAddResult: 1 done, 2
             // failed, 4 busy.
             EXPECT_EQ(CommandResult, 1);
             ExpectListReads(0);
         }},
        {"reset all busy", StateServiceReset, 0, "ERROR 64\r\n",
         "Waiting remove all Service on channel output.", 5, nullptr,
         [](LinkHostFake&) { EXPECT_EQ(CommandResult, 4); }},
        {"reset all other code", StateServiceReset, 0, "ERROR 17\r\n", "ERROR !!! Unknow command.", 5,
         nullptr, [](LinkHostFake&) { EXPECT_EQ(CommandResult, 2); }},
        {"reset all error later", StateServiceReset, 0, "OK ERROR\r\n",
         "Impossible remove all Service on channel output.", 5, nullptr,
         [](LinkHostFake&) { EXPECT_EQ(CommandResult, 2); }},
        {"reset all time-out keeps the time-out result", StateServiceReset, 0, "TIMEOUT\r\n",
         "Impossible remove all Service on channel output.", 5, [](LinkHostFake&) { CommandResult = 3; },
         [](LinkHostFake&) {
             // The completion must not overwrite a recorded time-out with the general failure
             // value 2.
             EXPECT_EQ(CommandResult, 3);
             ExpectListReads(0);
         }},
    });
}

TEST_F(LinkCompletionTest, StatusAndTheCommonInterfaceNitAndModes) {
    // One valid status reply, kept apart from the table for readability.
    const char* status = "OK 1, 2, 3, 0, 4, 5, 0, 0, 0, 1, 6, 7, 8, 9, 1\r\n";
    // Replies are judged by how they begin where free text may follow: the module name "ERROR Cam"
    // in a good CAM reply must not turn it into a failure. The first number of a CAM reply decides
    // about the stored CA systems: 0 and 1 forget them, 2 keeps them.
    Run({
        {"status OK", StateStatus, 0, status, nullptr, 5, nullptr,
         [](LinkHostFake& h) {
             // A good status must not reset the host, and a newly locked tuner has its settings
             // read; LastLockState was set to 0 by Reset.
             EXPECT_EQ(h.resetCalls, 0);
             EXPECT_TRUE(IsRaised(CommandReadTuner[0]));  // the shown side locked
         }},
        {"status failure", StateStatus, 0, "TIMEOUT\r\n", "ERROR send Status Request !!!", 1,
         [](LinkHostFake& h) {
             // Both buttons are switched on so that the failure can be seen to switch them off.
             for (int s = 0; s < 2; ++s) h.SetButtonEnabled(Button::AddService, s, true);
         },
         [](LinkHostFake& h) {
             // A failed status is treated as a lost link: the host is reset once, side A is read
             // anew and adding services is blocked on both sides.
             EXPECT_EQ(h.resetCalls, 1);
             ExpectRefresh(0);
             EXPECT_FALSE(h.Enabled(Button::AddService, 0) || h.Enabled(Button::AddService, 1));
         }},
        {"cam info OK", StateReadCamInfo, 0, "OK 2, 1, 1024, 1, 2, 0, 1, 3, ERROR Cam, 0\r\n", nullptr, 5,
         nullptr, [](LinkHostFake&) { EXPECT_EQ(CamModuleName, "ERROR Cam"); }},
        // A module pulled, or restarting, between two CI menu upkeeps has its
        // CA systems read again once it is ready: the list of the module
        // before is not kept for the one put in its place.
        {"cam info of no module forgets the CA systems", StateReadCamInfo, 0,
         "OK 0, 0, 0, 0, 0, 0, 0, 0, , 0\r\n", nullptr, 5, [](LinkHostFake&) { CamSupportRead = True; },
         [](LinkHostFake&) { EXPECT_EQ(CamSupportRead, False); }},
        {"cam info of a restarting module forgets the CA systems", StateReadCamInfo, 0,
         "OK 1, 1, 1024, 1, 2, 0, 1, 3, Cam, 0\r\n", nullptr, 5, [](LinkHostFake&) { CamSupportRead = True; },
         [](LinkHostFake&) { EXPECT_EQ(CamSupportRead, False); }},
        {"cam info of the ready module keeps the CA systems", StateReadCamInfo, 0,
         "OK 2, 1, 1024, 1, 2, 0, 1, 3, Cam, 0\r\n", nullptr, 5, [](LinkHostFake&) { CamSupportRead = True; },
         [](LinkHostFake&) { EXPECT_EQ(CamSupportRead, True); }},
        {"cam info failure refreshes side A", StateReadCamInfo, 1, "OK 2\r\n",
         "ERROR send CAM status Request !!!", 1, TwoInputs,
         [](LinkHostFake&) {
             // The CAM is not tied to an input, so the refresh goes to side A although the command
             // carried side B.
             ExpectRefresh(0);
             EXPECT_FALSE(IsRaised(CommandReadAll[1]));
         }},
        {"cam support OK", StateReadCamSupport, 0, "OK 1\r\n0500\r\n", nullptr, 5, nullptr,
         [](LinkHostFake&) { EXPECT_EQ(CamSupportRead, True); }},
        {"cam support error asks again later", StateReadCamSupport, 0, "ERROR 5\r\n", nullptr, 5,
         [](LinkHostFake&) { CamSupportRead = True; },
         [](LinkHostFake&) {
             // An error answer is not a link failure here: the phase stays at 5 and nothing is
             // refreshed. Clearing the flag is what makes the request come round again.
             EXPECT_EQ(CamSupportRead, False);
             ExpectNoRefresh();
         }},
        {"cam support time-out", StateReadCamSupport, 0, "TIMEOUT\r\n", "ERROR send CAID module support !!!",
         1, nullptr, [](LinkHostFake&) { ExpectRefresh(0); }},
        {"get mode", StateReadMode, 0, "OK 2\r\n", nullptr, 5, nullptr,
         [](LinkHostFake&) {
             EXPECT_EQ(OutputMode, 2);
             // The menu is redrawn from the value just stored, so both are checked together.
             EXPECT_TRUE(IsRaised(RedrawModeMenu));
         }},
        {"get mode failure", StateReadMode, 0, "ERROR\r\n", "ERROR send Mode status Request !!!", 1, nullptr,
         [](LinkHostFake&) { ExpectRefresh(0); }},
        {"mode OK", StateWriteMode, 0, "OK\r\n", "Mode write OK.", 5, nullptr,
         [](LinkHostFake&) {
             // The written mode is read back, so the model takes the value from the device and
             // does not assume it.
             EXPECT_TRUE(IsRaised(CommandReadMode));
             EXPECT_EQ(CommandResult, 1);
         }},
        {"mode refused keeps the result", StateWriteMode, 0, "ERROR 3\r\n",
         "ERROR send Mode status Request !!!", 1, nullptr,
         [](LinkHostFake&) {
             // Unlike a refused tuner write, a refused mode write does not set 2; the result stays
             // as it was and the side is read again.
             EXPECT_EQ(CommandResult, 0);
             ExpectRefresh(0);
         }},
        {"get nit side B", StateReadNit, 1, "OK 1, 2, 1, 4, 5, 6\r\n", nullptr, 5, TwoInputs,
         [](LinkHostFake&) {
             EXPECT_TRUE(IsRaised(RedrawNit[1]));
             // The fourth number of the reply, 4, is stored as TransportId, and on side B only
             // because CommandSide was 1.
             EXPECT_EQ(NitData[1].TransportId, 4);
         }},
        {"get nit failure", StateReadNit, 1, "OK 1\r\n", "ERROR send NIT status Request !!!", 1, TwoInputs,
         [](LinkHostFake&) { ExpectRefresh(1); }},
        {"set nit OK", StateWriteNit, 0, "OK\r\n", "NIT write OK.", 5, nullptr,
         [](LinkHostFake&) {
             // Read back on the side it was written to.
             EXPECT_TRUE(IsRaised(CommandReadNit[0]));
             EXPECT_EQ(CommandResult, 1);
         }},
        {"set nit time-out", StateWriteNit, 0, "TIMEOUT\r\n", "ERROR send NIT status Request !!!", 1,
         [](LinkHostFake&) { CommandResult = 3; }, [](LinkHostFake&) { EXPECT_EQ(CommandResult, 3); }},
        {"get cam mode", StateReadCamMode, 0, "OK 1, 1, 2, 3, 4, 5\r\n", nullptr, 5, nullptr,
         [](LinkHostFake&) { EXPECT_EQ(CamPollingTimer, 3); }},
        {"get cam mode failure", StateReadCamMode, 0, "OK 1\r\n", "ERROR send CAM reset mode Request !!!", 1,
         nullptr, [](LinkHostFake&) { ExpectRefresh(0); }},
        {"set cam mode OK", StateWriteCamMode, 0, "OK\r\n", "CAM Reset Mode write OK.", 5, nullptr,
         [](LinkHostFake&) {
             EXPECT_TRUE(IsRaised(CommandReadCamMode));
             // The result is set in addition to the read-back, so a waiting caller learns that the
             // write itself succeeded.
             EXPECT_EQ(CommandResult, 1);
         }},
        {"set cam mode refused", StateWriteCamMode, 0, "ERROR\r\n", "ERROR send CAM reset mode Request !!!",
         1, nullptr, [](LinkHostFake&) { ExpectRefresh(0); }},
        {"set working mode OK", StateWriteWorkingMode, 0, "OK\r\n", nullptr, 5, nullptr,
         [](LinkHostFake&) { EXPECT_TRUE(IsRaised(CommandReadWorkingMode)); }},
        {"set working mode refused: version only", StateWriteWorkingMode, 0, "ERROR 99\r\n",
         "Working mode write refused by the box (ERROR 99) !!!", 1, nullptr,
         [](LinkHostFake&) {
             // A working mode failure asks for the version but not for a full read of the side, so
             // ExpectRefresh does not fit here.
             EXPECT_TRUE(IsRaised(CommandReadVersion));
             EXPECT_FALSE(IsRaised(CommandReadAll[0]));
             EXPECT_EQ(Selezione, 0);
         }},
        {"set working mode time-out", StateWriteWorkingMode, 0, "TIMEOUT\r\n",
         "Working mode write not answered by the box !!!", 1, nullptr,
         [](LinkHostFake&) { EXPECT_FALSE(IsRaised(CommandReadWorkingMode)); }},
        {"get working mode", StateReadWorkingMode, 0, "OK 1, 0\r\n", nullptr, 5, nullptr,
         [](LinkHostFake&) { EXPECT_EQ(WorkingMode[0], 1); }},
        {"get working mode failure", StateReadWorkingMode, 0, "TIMEOUT\r\n",
         "ERROR send CAM reset mode Request !!!", 1, nullptr,
         [](LinkHostFake&) {
             EXPECT_TRUE(IsRaised(CommandReadVersion));
             // A failed read of the working mode follows the same narrow path as a failed write.
             EXPECT_FALSE(IsRaised(CommandReadAll[0]));
         }},
    });
}

// What stands on the panel after a failure and the exchanges that follow it:
// a failure stays while routine reads report their success, a later success
// of the same request (an apply trying the step again) ends it, and a
// service already on the output is no failure while the apply runs.
TEST_F(LinkCompletionTest, AHeldFailureStandsUntilItsRequestSucceeds) {
    // One exchange: the command that was sent, the side it was sent for and the answer.
    struct Step {
        int state;
        int side;
        const char* reply;
    };
    // Only the text left on the panel after the last step is checked, not the texts in between.
    struct HoldCase {
        const char* name;
        // Passed to the host. With an apply running, "already on the output" (62) is the wanted
        // end state and later reads may replace its text; otherwise it holds like other failures.
        bool applyRunning;
        std::vector<Step> steps;
        const char* msg;
    };
    // These two stand for the routine polling that goes on after a failure. Both succeed, so
    // either would overwrite the panel if the failure were not held.
    const Step tunerRead{StateReadTuner, 0, "OK 964000, 22000, 999, 0, 0, 0\r\n"};
    const Step listRead{StateReadListTuner, 0, "OK 0\r\n"};
    // Take "nit refused, then written": the refusal is shown and held, the list read stays silent,
    // the OK for the same request ends the hold, and the last list read may then write "Tuner
    // Service Request OK.". For requests that have a side, the side is part of what makes them the
    // same, so an add on B does not end a failure on A.
    const HoldCase cases[] = {
        {"nit refused",
         false,
         {{StateWriteNit, 0, "ERROR 99\r\n"}, tunerRead, listRead},
         "ERROR send NIT status Request !!!"},
        {"cam settings unanswered",
         false,
         {{StateWriteCamMode, 0, "TIMEOUT\r\n"}, tunerRead, listRead},
         "ERROR send CAM reset mode Request !!!"},
        {"mode refused",
         false,
         {{StateWriteMode, 0, "ERROR 99\r\n"}, listRead},
         "ERROR send Mode status Request !!!"},
        {"working mode refused",
         false,
         {{StateWriteWorkingMode, 0, "ERROR 99\r\n"}, tunerRead, listRead},
         "Working mode write refused by the box (ERROR 99) !!!"},
        {"tuner unanswered",
         false,
         {{StateWriteTuner, 0, "TIMEOUT\r\n"}, tunerRead, listRead},
         "Tuner write not answered by the box !!!"},
        {"nit refused, then written",
         false,
         {{StateWriteNit, 0, "ERROR 99\r\n"}, listRead, {StateWriteNit, 0, "OK\r\n"}, listRead},
         "Tuner Service Request OK."},
        {"add refused, then added on the retry",
         true,
         {{StateServiceAdd, 0, "ERROR 64\r\n"}, listRead, {StateServiceAdd, 0, "OK\r\n"}},
         "Service Add on output channel."},
        {"reset unanswered, then done",
         true,
         {{StateServiceReset, 0, "TIMEOUT\r\n"}, listRead, {StateServiceReset, 0, "OK\r\n"}},
         "All Service removed on output channel."},
        {"another side's success leaves the failure",
         false,
         {{StateServiceAdd, 0, "ERROR 61\r\n"}, {StateServiceAdd, 1, "OK\r\n"}, listRead},
         "Full list on Service channel output."},
        {"already on the output, during an apply",
         true,
         {{StateServiceAdd, 0, "ERROR 62\r\n"}, listRead},
         "Tuner Service Request OK."},
        {"already on the output, outside an apply",
         false,
         {{StateServiceAdd, 0, "ERROR 62\r\n"}, listRead},
         "Service already on channel output."},
        // A request without a side is the same request whatever side the
        // polls of a two-input box left in CommandSide.
        {"channel refused, then written after a poll of the other side",
         true,
         {{StateWriteChannel, 1, "ERROR 2\r\n"}, listRead, {StateWriteChannel, 0, "OK\r\n"}},
         "Channel write OK."},
        {"mode refused, then written after a poll of the other side",
         true,
         {{StateWriteMode, 0, "ERROR 99\r\n"}, listRead, {StateWriteMode, 1, "OK\r\n"}},
         "Mode write OK."},
        {"cam settings refused, then written after a poll of the other side",
         true,
         {{StateWriteCamMode, 1, "ERROR 99\r\n"}, listRead, {StateWriteCamMode, 0, "OK\r\n"}},
         "CAM Reset Mode write OK."},
        // Its success writes no text: the refusal leaves the panel.
        {"working mode refused, then written",
         false,
         {{StateWriteWorkingMode, 0, "ERROR 99\r\n"}, listRead, {StateWriteWorkingMode, 1, "OK\r\n"}},
         ""},
        {"working mode refused, then written, then a read",
         false,
         {{StateWriteWorkingMode, 1, "ERROR 99\r\n"}, {StateWriteWorkingMode, 0, "OK\r\n"}, listRead},
         "Tuner Service Request OK."},
        {"a nit of the other side written leaves the failure",
         false,
         {{StateWriteNit, 0, "ERROR 99\r\n"}, {StateWriteNit, 1, "OK\r\n"}, listRead},
         "ERROR send NIT status Request !!!"},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        LinkHostFake host;
        // Steps use side 1 as well, so each case needs a device with two inputs.
        TwoInputs(host);
        host.applyRunning = c.applyRunning;
        // Code 0 matches the "OK 0" reply of listRead, so the list read counts as a success.
        host.listTunerResult = [](QString&, int) { return 0; };
        // One scheduler and one host serve the whole case. What a failure leaves behind has to
        // survive from one step to the next, so they must not be created inside the loop.
        Scheduler sched(host);
        for (const Step& step : c.steps) {
            // Set before each completion, as a poll of the other side would leave it.
            CommandSide = static_cast<std::int16_t>(step.side);
            sched.Complete(step.state, QString::fromLatin1(step.reply));
        }
        // A panel that was never written also reads as empty here, so the case expecting an empty
        // text does not tell it from a cleared one.
        EXPECT_EQ(host.panels.value("Msg").toStdString(), c.msg);
    }
}

// Each of the link's own texts has its own wording in English, Italian and
// French, and the box's answer follows it in brackets.
TEST_F(LinkCompletionTest, TheLinksOwnTextsExistInTheThreeLanguages) {
    // Relies on the texts being numbered from 0 without gaps and on ChannelListNoAnswer being the
    // last. A text added after it is not covered until this bound is moved.
    for (int n = 0; n <= static_cast<int>(LinkText::ChannelListNoAnswer); ++n) {
        SCOPED_TRACE(n);
        const auto text = static_cast<LinkText>(n);
        QStringList wordings;
        for (const char* code : {"eng", "ita", "fra"}) {
            // LinkMessage follows the global LanguageCode at the time of the call. SetUp puts
            // English back for the next test of this fixture.
            LanguageCode = code;
            wordings << LinkMessage(text);
            EXPECT_TRUE(wordings.last().endsWith(" !!!")) << wordings.last().toStdString();
            // chopped(4) takes off the closing " !!!", so the answer must stand in brackets before
            // it. The line end of the reply has to be dropped: "ERROR 99\r\n" appears as "(ERROR
            // 99)".
            EXPECT_EQ(LinkMessage(text, "ERROR 99\r\n"), wordings.last().chopped(4) + " (ERROR 99) !!!");
        }
        wordings.removeDuplicates();
        // Three wordings remain only if no two languages share one, which catches a text left
        // untranslated.
        EXPECT_EQ(wordings.size(), 3) << wordings.join(" / ").toStdString();
    }
}
