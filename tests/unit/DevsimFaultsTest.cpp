// The simulated transmodulator's faults and command line, and the real devsim
// binary on a pty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "devsim/CommandLine.h"
#include "devsim/Device.h"
#include "devsim/Faults.h"
#include "devsim/Services.h"
#include "devsim/Simulator.h"
#include "devsim/Wire.h"
#include "unit/DevsimTestSupport.h"

using namespace devsim;
using namespace devsimtest;

// ---- faults ---------------------------------------------------------------------------------

TEST(DevsimFaults, EachFaultHitsEveryNthCommandSinceItWasSet) {
    FaultPlan plan;
    // Two faults with different periods run side by side, to show that each keeps its own count:
    // over six commands a period of 3 hits the 3rd and 6th, a period of 2 hits the 2nd, 4th and
    // 6th, and the 6th gets both.
    ASSERT_TRUE(plan.Set("error-every", 3));
    ASSERT_TRUE(plan.Set("no-eol-every", 2));
    std::string errors, noEol;
    for (int i = 0; i < 6; ++i) {
        // One call to Next stands for one received command and moves the counts on, so it is
        // called once per command and its decision is kept for the checks below.
        const auto d = plan.Next();
        errors += d.error ? 'x' : '.';
        noEol += d.noEol ? 'x' : '.';
        // An error reply takes the place of the command, so the box must not carry it out. A
        // missing line end, in contrast, only spoils the reply and leaves the command done.
        EXPECT_EQ(d.execute, !d.error);
    }
    EXPECT_EQ(errors, "..x..x");
    EXPECT_EQ(noEol, ".x.x.x");
    ASSERT_TRUE(plan.Set("error-every", 2));  // counted afresh
    EXPECT_FALSE(plan.Next().error);
    EXPECT_TRUE(plan.Next().error);
    // Zero switches a periodic fault off, and five commands in a row then pass without an error.
    ASSERT_TRUE(plan.Set("error-every", 0));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(plan.Next().error);
}

TEST(DevsimFaults, IgnoredCommandsAreNeitherDoneNorAnswered) {
    FaultPlan plan;
    ASSERT_TRUE(plan.Set("no-reply-every", 2));
    ASSERT_TRUE(plan.Set("error-every", 2));
    // The first command is below both periods of 2, so it is answered as usual.
    EXPECT_TRUE(plan.Next().answer);
    const auto second = plan.Next();  // both faults: ignoring wins
    EXPECT_FALSE(second.answer);
    EXPECT_FALSE(second.execute);
    // Unlike the periodic faults, silent is a switch: 1 holds for each command until it is set to
    // 0 or AllOff clears it.
    ASSERT_TRUE(plan.Set("silent", 1));
    for (int i = 0; i < 3; ++i) {
        const auto d = plan.Next();
        EXPECT_FALSE(d.answer || d.execute);
    }
    plan.AllOff();
    const auto d = plan.Next();
    // After AllOff the decision is the plain one: carry the command out, answer it, and leave the
    // reply as it is.
    EXPECT_TRUE(d.answer && d.execute && !d.error && !d.garbage && !d.junk && !d.noEol);
}

namespace {

// What the box sends back for one command of `word` under the plan's faults,
// "none" when nothing goes back; the real reply is "OK".
std::string ReplyOfWord(FaultPlan& plan, std::mt19937& random, std::string_view word) {
    // The order matters: Next first counts the command and settles the line faults, then
    // ForCommand adds the faults of this word to that decision. A command already ignored by then
    // must not use up a word's count.
    const FaultDecision d = plan.ForCommand(word, plan.Next());
    // This return comes before the check below, because an ignored command is not executed and has
    // no replacement reply either, so the check would fail on it.
    if (!d.answer) return "none";
    // Among the word faults this helper is used for, a replacement reply means a refusal, and a
    // refused command must not be carried out. With no replacement the command is done and its
    // real reply goes back.
    EXPECT_EQ(d.execute, d.replyInstead.empty()) << word;
    // The clock is 0 and the tests that use this helper set no split, so the whole reply is in the
    // first piece. The generator is handed in by the caller, so one seed serves a whole test.
    const std::vector<Piece> pieces = ShapeReply("OK\r\n", d, plan.Settings(), 0, random);
    return pieces.empty() ? std::string() : pieces[0].bytes;
}

}  // namespace

TEST(DevsimFaults, CommandFaultsTakeTheNextCommandsOfTheirWordOnly) {
    FaultPlan plan;
    // The "next N" faults count commands of their own word. SERVICEADD has one ignore and two
    // refusals armed, so its four calls give none, ERROR 64, ERROR 64 and OK: the ignored one
    // leaves both refusals in place.
    ASSERT_TRUE(plan.Set("add-refuse", 2));
    ASSERT_TRUE(plan.Set("add-no-reply", 1));
    ASSERT_TRUE(plan.Set("list-not-ready", 1));
    ASSERT_TRUE(plan.Set("list-downloading", 1));
    ASSERT_TRUE(plan.Set("remove-no-reply", 1));
    ASSERT_TRUE(plan.Set("tuner-refuse", 1));
    std::mt19937 random(1);
    const auto reply = [&](std::string_view word) { return ReplyOfWord(plan, random, word); };
    // STATUS has no fault of its own, so it is answered normally and takes nothing from the counts
    // armed above.
    EXPECT_EQ(reply("STATUS"), "OK\r\n");
    EXPECT_EQ(reply("SERVICEADD"), "none");  // ignoring comes first
    EXPECT_EQ(reply("SERVICEADD"), "ERROR 64\r\n");
    // Both list faults stand at once and each takes one GETLISTTUNER. The first call gets 16 and
    // the next 41, with a SERVICEADD in between to show that the counts of different words do not
    // disturb each other.
    EXPECT_EQ(reply("GETLISTTUNER"), "ERROR 16\r\n");
    EXPECT_EQ(reply("GETLISTTUNER"), "ERROR 41\r\n");
    EXPECT_EQ(reply("SERVICEADD"), "ERROR 64\r\n");
    EXPECT_EQ(reply("SERVICEADD"), "OK\r\n");
    EXPECT_EQ(reply("GETLISTTUNER"), "OK\r\n");
    EXPECT_EQ(reply("SERVICEREMOVE"), "none");
    EXPECT_EQ(reply("SERVICEREMOVE"), "OK\r\n");
    EXPECT_EQ(reply("TUNER"), "ERROR 2\r\n");
    EXPECT_EQ(reply("TUNER"), "OK\r\n");
    // A command a line fault swallowed is not one of the counted.
    ASSERT_TRUE(plan.Set("add-refuse", 1));
    ASSERT_TRUE(plan.Set("silent", 1));
    EXPECT_EQ(reply("SERVICEADD"), "none");
    ASSERT_TRUE(plan.Set("silent", 0));
    // The refusal armed before the silence is still there: had the swallowed SERVICEADD been
    // counted, this one would be answered OK.
    EXPECT_EQ(reply("SERVICEADD"), "ERROR 64\r\n");
}

TEST(DevsimFaults, TuningAndSettingsWritesCanBeRefusedOrLeftUnanswered) {
    FaultPlan plan;
    std::mt19937 random(1);
    const auto reply = [&](std::string_view word) { return ReplyOfWord(plan, random, word); };
    // Each row pairs a write command with the two faults that belong to it, so one loop can check
    // the same order of outcomes for all four.
    const struct {
        std::string_view word, refuse, noReply;
    } writes[] = {{"SETNIT", "nit-refuse", "nit-no-reply"},
                  {"SETCAMWORKINGMODE", "cam-config-refuse", "cam-config-no-reply"},
                  {"MODE", "mode-refuse", "mode-no-reply"},
                  {"SETMODE", "setmode-refuse", "setmode-no-reply"}};
    for (const auto& write : writes) {
        // Both faults are armed for one command each, so three writes of the word go through
        // ignored, refused and accepted. The STATUS and GETNIT before them must leave both counts
        // untouched.
        ASSERT_TRUE(plan.Set(write.refuse, 1)) << write.refuse;
        ASSERT_TRUE(plan.Set(write.noReply, 1)) << write.noReply;
        EXPECT_EQ(reply("STATUS"), "OK\r\n");
        EXPECT_EQ(reply("GETNIT"), "OK\r\n");                // reads are left alone
        EXPECT_EQ(reply(write.word), "none") << write.word;  // ignoring comes first
        EXPECT_EQ(reply(write.word), "ERROR 99\r\n") << write.word;
        EXPECT_EQ(reply(write.word), "OK\r\n") << write.word;
    }
    // TUNER is checked apart from the table because its refusal carries code 2, not 99, and
    // CHANNEL because only its no-reply fault is used here. The calls are mixed to show that the
    // two words count separately.
    ASSERT_TRUE(plan.Set("tuner-no-reply", 1));
    ASSERT_TRUE(plan.Set("tuner-refuse", 1));
    ASSERT_TRUE(plan.Set("channel-no-reply", 1));
    EXPECT_EQ(reply("TUNER"), "none");
    EXPECT_EQ(reply("TUNER"), "ERROR 2\r\n");
    EXPECT_EQ(reply("CHANNEL"), "none");
    EXPECT_EQ(reply("CHANNEL"), "OK\r\n");
    EXPECT_EQ(reply("TUNER"), "OK\r\n");
}

// A read comes cut or refused for as many reads of its word as the fault
// says; a write of the same settings is still taken.
TEST(DevsimFaults, AChannelReadCanComeCutAndAVersionCamModeOrNitReadRefused) {
    FaultPlan plan;
    std::mt19937 random(1);
    ASSERT_TRUE(plan.Set("channel-unreadable", 1));
    ASSERT_TRUE(plan.Set("version-refuse", 1));
    ASSERT_TRUE(plan.Set("cam-mode-read-refuse", 2));
    ASSERT_TRUE(plan.Set("nit-read-refuse", 1));
    // The real reply is a parameter here, as a cut works on the text of the reply and needs fields
    // to drop. ReplyOfWord, with its fixed OK, could not show that.
    const auto reply = [&](std::string_view word, std::string real) {
        const FaultDecision d = plan.ForCommand(word, plan.Next());
        const std::vector<Piece> pieces = ShapeReply(std::move(real), d, plan.Settings(), 0, random);
        return pieces.empty() ? std::string() : pieces[0].bytes;
    };
    const std::string channel = "OK 346000, 2, 1, 6900\r\n";
    const std::string version = "OK 3.10, 4.00, 000123, SAT, DVB-C, FREE\r\n";
    EXPECT_EQ(reply("GETTUNER", "OK 1, 2\r\n"), "OK 1, 2\r\n");
    // The cut keeps the status and the first field: "OK 346000, 2, 1, 6900" becomes "OK 346000",
    // still with its line end. It is a well-formed line with too few values, and the count of 1 is
    // then used up.
    EXPECT_EQ(reply("GETCHANNEL", channel), "OK 346000\r\n");
    EXPECT_EQ(reply("GETCHANNEL", channel), channel);
    // STATUS is given the very text of a version reply and still gets through, because the fault
    // goes by the command word and not by what the reply holds.
    EXPECT_EQ(reply("STATUS", version), version);
    EXPECT_EQ(reply("VERSION", version), "ERROR 99\r\n");
    EXPECT_EQ(reply("VERSION", version), version);
    const std::string mode = "OK 0, 1, 3000, 1000, 500, 100\r\n";
    EXPECT_EQ(reply("GETCAMWORKINGMODE", mode), "ERROR 99\r\n");
    // The write falls between the two refused reads. Since the read after it is still refused, it
    // has not used up one of the two.
    EXPECT_EQ(reply("SETCAMWORKINGMODE", "OK\r\n"), "OK\r\n");
    EXPECT_EQ(reply("GETCAMWORKINGMODE", mode), "ERROR 99\r\n");
    EXPECT_EQ(reply("GETCAMWORKINGMODE", mode), mode);
    const std::string nit = "OK 1, 4660, 0, 0, 0, 0\r\n";
    EXPECT_EQ(reply("SETNIT", "OK\r\n"), "OK\r\n");
    EXPECT_EQ(reply("GETNIT", nit), "ERROR 99\r\n");
    EXPECT_EQ(reply("GETNIT", nit), nit);
}

// A tuner read goes unanswered, and an output list comes with its first
// service line cut to its id, for as many reads as the fault says; a list
// that has no service line stays as it is.
TEST(DevsimFaults, ATunerReadCanGoUnansweredAndAnOutputListLoseALine) {
    FaultPlan plan;
    std::mt19937 random(1);
    ASSERT_TRUE(plan.Set("tuner-read-no-reply", 1));
    ASSERT_TRUE(plan.Set("output-list-line-cut", 2));
    const auto reply = [&](std::string_view word, std::string real) {
        // Next runs first here too, so a line fault would settle the command before the word's own
        // faults are looked at.
        const FaultDecision d = plan.ForCommand(word, plan.Next());
        const std::vector<Piece> pieces = ShapeReply(std::move(real), d, plan.Settings(), 0, random);
        // No piece at all means no reply, and is told apart from an empty one by the word "none".
        return pieces.empty() ? std::string("none") : pieces[0].bytes;
    };
    const std::string tuner = "OK 2016000, 27500, 999, 0, 1, 0\r\n";
    EXPECT_EQ(reply("TUNER", "OK\r\n"), "OK\r\n");
    EXPECT_EQ(reply("GETTUNER", tuner), "none");
    EXPECT_EQ(reply("GETTUNER", tuner), tuner);
    const std::string list = "OK 2\r\n1007, R, Radio Classic, 1, 0\r\n1013, T, Kids Planet, 3, 0\r\n";
    // GETLISTTUNER returns the same list text untouched: the cut belongs to GETLISTCHANNEL alone.
    EXPECT_EQ(reply("GETLISTTUNER", list), list);
    // The head line stays whole and so does the second service; only the first service line
    // shrinks, from "1007, R, Radio Classic, 1, 0" to "1007". The head still says 2, so the number
    // of lines agrees with it.
    EXPECT_EQ(reply("GETLISTCHANNEL", list), "OK 2\r\n1007\r\n1013, T, Kids Planet, 3, 0\r\n");
    // The error reply has no service line to cut and passes unchanged, yet it uses up the second
    // of the two counted reads. That is why the list in the next call comes whole.
    EXPECT_EQ(reply("GETLISTCHANNEL", "ERROR 16\r\n"), "ERROR 16\r\n");
    EXPECT_EQ(reply("GETLISTCHANNEL", list), list);
}

// The replies of one command word come late, on top of every reply's
// delay; the other words' on time, in the order of their commands.
TEST(DevsimFaults, TheRepliesOfOneWordCanComeLate) {
    FaultPlan plan;
    std::mt19937 random(1);
    ASSERT_TRUE(plan.Set("delay-ms", 100));
    ASSERT_TRUE(plan.SetWordDelay("GETNIT", 2400));
    // Gives the time at which the first piece of the reply is to be sent, for a command that
    // arrives at 1000 ms. Taking piece 0 needs a decision that answers, which holds for the faults
    // set here.
    const auto due = [&](std::string_view word) {
        const FaultDecision d = plan.ForCommand(word, plan.Next());
        return ShapeReply("OK 0, 1, 0, 2, 318, 5400\r\n", d, plan.Settings(), 1000, random).at(0).dueMs;
    };
    // The delays add up: 1000 for the arrival, 100 for the general delay and 2400 for the word
    // make 3500. SETNIT below gets 1100 only, so the word is matched whole.
    EXPECT_EQ(due("GETNIT"), 3500);
    EXPECT_EQ(due("STATUS"), 1100);
    EXPECT_EQ(due("SETNIT"), 1100);
    // An empty word and a negative delay are refused, while 0 is valid and lifts the word's delay,
    // leaving only the general 100 ms.
    EXPECT_FALSE(plan.SetWordDelay("", 5));
    EXPECT_FALSE(plan.SetWordDelay("GETNIT", -1));
    ASSERT_TRUE(plan.SetWordDelay("GETNIT", 0));
    EXPECT_EQ(due("GETNIT"), 1100);
    ASSERT_TRUE(plan.SetWordDelay("VERSION", 50));
    plan.AllOff();
    // AllOff has to clear both kinds of delay: with the general one left this would be 1100, with
    // the word's left 1050.
    EXPECT_EQ(due("VERSION"), 1000);
}

// A box whose firmware refuses, or never answers, one command: every
// command of that word, for as long as the fault stands, before the "next N"
// faults of the word, which keep their counts; the other words are answered.
TEST(DevsimFaults, OneWordCanBeRefusedOrLeftUnansweredForGood) {
    FaultPlan plan;
    std::mt19937 random(1);
    const auto reply = [&](std::string_view word) { return ReplyOfWord(plan, random, word); };
    // The value means different things by fault name: for refuse-word it is the error code to
    // send, for no-reply-word it is a switch. Several words can hold the same fault at once, each
    // with its own code.
    ASSERT_TRUE(plan.SetWordFault("refuse-word", "GETNIT", 99));
    ASSERT_TRUE(plan.SetWordFault("refuse-word", "CAMMODULEINFO", 98));
    ASSERT_TRUE(plan.SetWordFault("no-reply-word", "GETTUNER", 1));
    // These count-limited faults sit beneath the standing ones on the same words. They are armed
    // for one read each, so if a standing fault let a command through to them they would be spent
    // in the first round.
    ASSERT_TRUE(plan.Set("nit-read-refuse", 1));
    ASSERT_TRUE(plan.Set("tuner-read-no-reply", 1));
    // Three rounds go beyond the count of 1 in the faults beneath, which shows that the refusals
    // and silences come from the standing faults.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reply("GETNIT"), "ERROR 99\r\n");
        EXPECT_EQ(reply("CAMMODULEINFO"), "ERROR 98\r\n");
        EXPECT_EQ(reply("GETTUNER"), "none");
        EXPECT_EQ(reply("SETNIT"), "OK\r\n");
        EXPECT_EQ(reply("STATUS"), "OK\r\n");
    }
    // Zero lifts the fault for the named word only; CAMMODULEINFO, under the same fault name, goes
    // on being refused with 98 until AllOff.
    ASSERT_TRUE(plan.SetWordFault("refuse-word", "GETNIT", 0));
    ASSERT_TRUE(plan.SetWordFault("no-reply-word", "GETTUNER", 0));
    EXPECT_EQ(reply("GETNIT"), "ERROR 99\r\n");  // the next-N fault, still counted from one
    EXPECT_EQ(reply("GETNIT"), "OK\r\n");
    // The counted tuner fault was kept as well: one more read goes unanswered and the next one is
    // answered.
    EXPECT_EQ(reply("GETTUNER"), "none");
    EXPECT_EQ(reply("GETTUNER"), "OK\r\n");
    EXPECT_EQ(reply("CAMMODULEINFO"), "ERROR 98\r\n");
    // Refused are an empty word, a negative value and a fault name that is not known.
    EXPECT_FALSE(plan.SetWordFault("refuse-word", "", 99));
    EXPECT_FALSE(plan.SetWordFault("no-reply-word", "GETNIT", -1));
    EXPECT_FALSE(plan.SetWordFault("loud-word", "GETNIT", 1));
    plan.AllOff();
    EXPECT_EQ(reply("CAMMODULEINFO"), "OK\r\n");
}

// A box whose replies to one command can never be read: every line of the
// reply keeps only its first field, the head of a list stays whole; the
// command is done all the same, and the other words come whole.
TEST(DevsimFaults, OneWordCanBeAnsweredUnreadablyForGood) {
    FaultPlan plan;
    std::mt19937 random(1);
    ASSERT_TRUE(plan.SetWordFault("unreadable-word", "GETLISTTUNER", 1));
    ASSERT_TRUE(plan.SetWordFault("unreadable-word", "CAMMODULEINFO", 1));
    const auto reply = [&](std::string_view word, std::string real) {
        const FaultDecision d = plan.ForCommand(word, plan.Next());
        // Unlike a refusal or a silence, an unreadable reply does not stop the command: the box
        // carries it out and only the text that goes back is spoiled.
        EXPECT_TRUE(d.execute) << word;
        const std::vector<Piece> pieces = ShapeReply(std::move(real), d, plan.Settings(), 0, random);
        return pieces.empty() ? std::string("none") : pieces[0].bytes;
    };
    const std::string list = "OK 2\r\n1001, T, Channel One\r\n1002, t, Two, Three\r\n";
    const std::string info = "OK 2, 1, 0ABC, 0123, 0456, 1024, 1, PowerCam V2.2\r\n";
    for (int i = 0; i < 2; ++i) {
        // Each line is cut at its first comma. "OK 2" has none and stays, while "1001, T, Channel
        // One" becomes "1001", so the list keeps its line count but loses the types and names.
        EXPECT_EQ(reply("GETLISTTUNER", list), "OK 2\r\n1001\r\n1002\r\n");
        // In a one-line reply the status shares the line with the first field, so "OK 2" is what
        // remains of the eight values.
        EXPECT_EQ(reply("CAMMODULEINFO", info), "OK 2\r\n");
        EXPECT_EQ(reply("GETLISTCHANNEL", list), list);
        // An error reply has a single field and therefore comes through whole, so a refusal can
        // still be read under this fault.
        EXPECT_EQ(reply("GETLISTTUNER", "ERROR 16\r\n"), "ERROR 16\r\n");
    }
    // Lifting the fault for one word leaves the other word's in place, as the next two checks
    // show.
    ASSERT_TRUE(plan.SetWordFault("unreadable-word", "GETLISTTUNER", 0));
    EXPECT_EQ(reply("GETLISTTUNER", list), list);
    EXPECT_EQ(reply("CAMMODULEINFO", info), "OK 2\r\n");
    plan.AllOff();
    EXPECT_EQ(reply("CAMMODULEINFO", info), info);
}

TEST(DevsimFaults, NoLockLeavesEveryInputWithoutSignalUntilItIsLifted) {
    DeviceSettings settings;
    settings.downloadMs = 1000;
    // Time is passed in as milliseconds and never read from a clock, so the test can step through
    // the download without waiting.
    Device box(settings, 0);
    // A new box has its list ready at time 0, although the download time is 1000 ms: the download
    // is waited for after the signal comes back, not at the start.
    EXPECT_EQ(box.Answer("GETLISTTUNER", 0).substr(0, 3), "OK ");
    box.SetNoLock(true, 10);
    // The loss of lock shows in two ways: the list read is refused with 12 and adding a service
    // from that input with 63.
    EXPECT_EQ(box.Answer("GETLISTTUNER", 20), "ERROR 12\r\n");
    EXPECT_EQ(box.Answer("SERVICEADD 1001, 0, 0", 20), "ERROR 63\r\n");
    box.SetNoLock(false, 30);
    // The input locks again as after a tune, then downloads its list.
    EXPECT_EQ(box.Answer("GETLISTTUNER", 40), "ERROR 16\r\n");
    // The lock was given back at 30. The read at 40 is 10 ms later and well inside the 1000 ms
    // download; at 1100 it is 1070 ms later and the list is ready again.
    EXPECT_EQ(box.Answer("GETLISTTUNER", 1100).substr(0, 3), "OK ");
}

TEST(DevsimFaults, UnplugComesOnceAfterTheCount) {
    FaultPlan plan;
    ASSERT_TRUE(plan.Set("unplug-after", 3));
    std::string due;
    for (int i = 0; i < 8; ++i) {
        // The decision is not needed here; the call is made to count a command. UnplugDue is then
        // asked once for each command, as it reports the pull only once.
        plan.Next();
        due += plan.UnplugDue() ? 'x' : '.';
    }
    EXPECT_EQ(due, "..x.....");
    // Reporting the pull also clears the setting, so the eight commands bring one pull at the
    // third and not another at the sixth.
    EXPECT_EQ(plan.Settings().unplugAfter, 0);
}

// The pull on a word comes with the first command of that word, once; other
// words never bring it.
TEST(DevsimFaults, UnplugOnAWordComesOnceWithItsCommand) {
    FaultPlan plan;
    ASSERT_TRUE(plan.SetUnplugOn("SERVICERESET"));
    EXPECT_FALSE(plan.UnplugOn("STATUS"));
    EXPECT_FALSE(plan.UnplugOn("SERVICEADD"));
    // The answer true uses the setting up: the same word asked again gives false and the stored
    // word is empty. Asking is therefore not free of effect and must be done once per command.
    EXPECT_TRUE(plan.UnplugOn("SERVICERESET"));
    EXPECT_FALSE(plan.UnplugOn("SERVICERESET"));
    EXPECT_EQ(plan.Settings().unplugOnWord, "");
    // A command word has no space in it, so a value with one is refused.
    EXPECT_FALSE(plan.SetUnplugOn("SERVICE RESET"));
    ASSERT_TRUE(plan.SetUnplugOn("TUNER"));
    plan.AllOff();
    EXPECT_FALSE(plan.UnplugOn("TUNER"));
}

TEST(DevsimFaults, UnknownFaultsAndNegativeValuesAreRefused) {
    FaultPlan plan;
    EXPECT_FALSE(plan.Set("loud", 1));
    // The name is known, so it is the negative value that is refused.
    EXPECT_FALSE(plan.Set("split", -1));
    EXPECT_TRUE(plan.Set("delay-ms", 500));
    EXPECT_EQ(plan.Settings().delayMs, 500);
}

TEST(DevsimFaults, ShapesRepliesOnTheLine) {
    std::mt19937 random(7);
    const std::string reply = "OK 20\r\n1001, T, Channel One\r\n";
    FaultSettings settings;
    // A default decision means execute and answer with nothing spoiled. The cases below each
    // change one flag of it, so one effect is seen at a time.
    FaultDecision plain;

    // Without split or delay the reply is one piece, due at the very moment handed in.
    auto pieces = ShapeReply(reply, plain, settings, 100, random);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].bytes, reply);
    EXPECT_EQ(pieces[0].dueMs, 100);

    FaultDecision noEol;
    noEol.noEol = true;
    // Only the line end at the very end is dropped; the one between the head and the service line
    // stays.
    EXPECT_EQ(ShapeReply(reply, noEol, settings, 0, random)[0].bytes, "OK 20\r\n1001, T, Channel One");

    FaultDecision error;
    error.error = true;
    // The error flag throws the real reply away and sends the fixed unknown-command text in its
    // place.
    EXPECT_EQ(ShapeReply(reply, error, settings, 0, random)[0].bytes, kUnknownCommand);

    FaultDecision silent;
    silent.answer = false;
    EXPECT_TRUE(ShapeReply(reply, silent, settings, 0, random).empty());

    // The same settings object now gets a split and a delay, while the decision stays plain: these
    // two are properties of the line and not of one command.
    settings.split = 4;
    settings.delayMs = 250;
    pieces = ShapeReply(reply, plain, settings, 1000, random);
    // Rounded up: the 29 bytes of the reply make (29 + 3) / 4 = 8 pieces, seven of four bytes and
    // a last one of a single byte.
    ASSERT_EQ(pieces.size(), (reply.size() + 3) / 4);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_LE(pieces[i].bytes.size(), 4u);
        // The delay is applied once, to the first piece, at 1000 + 250 = 1250. Each later piece
        // follows one pause after the one before it, so the order of the bytes is kept.
        EXPECT_EQ(pieces[i].dueMs, 1250 + static_cast<std::int64_t>(i) * kSplitPauseMs);
        joined += pieces[i].bytes;
    }
    EXPECT_EQ(joined, reply);
}

TEST(DevsimFaults, NoiseNeverLooksLikeAReply) {
    std::mt19937 random(1);
    // The noise is random, so the rules are checked over many draws; the fixed seed makes a
    // failure repeat.
    for (int i = 0; i < 500; ++i) {
        const std::string line = GarbageLine(random);
        // This must stop the test when it fails, since the next line takes two characters off the
        // end on the strength of it.
        ASSERT_TRUE(line.ends_with("\r\n"));
        const std::string body = line.substr(0, line.size() - 2);
        // Real replies start with OK or ERROR, so noise without capital letters cannot be taken
        // for one. Without a CR or LF inside, it also stays a single line.
        EXPECT_EQ(body.find_first_of("\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << body;
        const std::string junk = JunkBytes(random);
        EXPECT_GE(junk.size(), 1u);
        EXPECT_LE(junk.size(), 8u);
        // Junk is put in front of a reply on the same line. A line end in it would split it off
        // and leave the reply untouched.
        EXPECT_EQ(junk.find_first_of("\r\n"), std::string::npos);
    }
    FaultDecision both;
    both.garbage = both.junk = true;
    const auto pieces = ShapeReply("OK 0\r\n", both, FaultSettings{}, 0, random);
    ASSERT_EQ(pieces.size(), 1u);
    const auto lines = SplitLines(pieces[0].bytes);
    ASSERT_EQ(lines.size(), 2u);  // the noise line, then junk and the reply on one line
    EXPECT_TRUE(lines[1].ends_with("OK 0"));
    // The bare reply "OK 0" is four characters, so more than four proves that at least one byte of
    // junk stands before it.
    EXPECT_GT(lines[1].size(), 4u);
}

// ---- command line ------------------------------------------------------------------------------

TEST(DevsimCommandLine, ReadsIdentityFaultsAndFiles) {
    // The arguments mix the "--name value" and "--name=value" forms, and --silent stands alone
    // without a value. The --output2 DVB-C is accepted here beside --output DVB-C; given on its
    // own it is among the refused command lines further down.
    const auto parsed = ParseArguments({"--hard",
                                        "2.43",
                                        "--soft=2.50",
                                        "--serial",
                                        "xxxxx",
                                        "--input1",
                                        "DVB-DTT",
                                        "--input2",
                                        "ASI",
                                        "--output",
                                        "DVB-C",
                                        "--output2",
                                        "DVB-C",
                                        "--ci",
                                        "FREE",
                                        "--mode",
                                        "REMULTIPLEXER",
                                        "--services",
                                        "5",
                                        "--download-ms",
                                        "0",
                                        "--link",
                                        "/tmp/x",
                                        "--log",
                                        "-",
                                        "--cam-module",
                                        "Tiv\xC3\xB9Sat",
                                        "--silent",
                                        "--error-every",
                                        "4",
                                        "--split",
                                        "3",
                                        "--delay-ms",
                                        "20",
                                        "--unplug-after",
                                        "9",
                                        "--unplug-on",
                                        "SETNIT",
                                        "--working-mode2",
                                        "7"});
    // The result holds either a configuration or an error text. The test must stop here when there
    // is no configuration, because the next line dereferences it.
    ASSERT_TRUE(parsed.config) << parsed.error;
    const Config& c = *parsed.config;
    EXPECT_EQ(c.device.hard, "2.43");
    EXPECT_EQ(c.device.soft, "2.50");
    EXPECT_EQ(c.device.serial, "xxxxx");
    EXPECT_EQ(c.device.input[0], "DVB-DTT");
    EXPECT_EQ(c.device.input[1], "ASI");
    EXPECT_EQ(c.device.output, "DVB-C");
    EXPECT_EQ(c.device.ci, "FREE");
    EXPECT_EQ(c.device.mode, "REMULTIPLEXER");
    EXPECT_EQ(c.device.services, 5);
    EXPECT_EQ(c.device.downloadMs, 0);
    // The name is given in UTF-8, where the accented letter is the two bytes C3 B9, and is kept in
    // Latin-1 as the single byte F9, one byte per character.
    EXPECT_EQ(c.device.camModule, "Tiv\xF9Sat");
    EXPECT_EQ(c.link, "/tmp/x");
    EXPECT_EQ(c.log, "-");
    EXPECT_TRUE(c.faults.silent);
    EXPECT_EQ(c.faults.errorEvery, 4);
    EXPECT_EQ(c.faults.split, 3);
    EXPECT_EQ(c.faults.delayMs, 20);
    EXPECT_EQ(c.faults.unplugAfter, 9);
    EXPECT_EQ(c.faults.unplugOnWord, "SETNIT");
    EXPECT_EQ(c.device.workingMode2, 7);
    // The box reports the second working-mode byte it was started with.
    EXPECT_EQ(Device(c.device).Answer("GETMODE microchip", 0), "OK 0, 7\r\n");
}

// The type words a box may leave empty (read as a satellite input, a DVB-T
// output and no Common Interface), names that hold commas, and a late word.
TEST(DevsimCommandLine, ReadsEmptyTypeWordsNamesWithCommasAndALateWord) {
    // An empty string is a value in its own right here, unlike an option with its value left off,
    // which is refused. Commas pass in the module name and the mode but not, for example, in
    // --hard.
    const auto parsed = ParseArguments({"--input1", "", "--output", "", "--ci", "", "--cam-module",
                                        "Power, Cam", "--mode", "TWIN, MUX", "--delay-word", "GETNIT:2400"});
    ASSERT_TRUE(parsed.config) << parsed.error;
    const Config& c = *parsed.config;
    EXPECT_EQ(c.device.input[0], "");
    EXPECT_EQ(c.device.output, "");
    EXPECT_EQ(c.device.ci, "");
    EXPECT_EQ(c.device.camModule, "Power, Cam");
    EXPECT_EQ(c.device.mode, "TWIN, MUX");
    // The argument is split at the colon into the word and its delay in milliseconds.
    EXPECT_EQ(c.faults.wordDelayMs.at("GETNIT"), 2400);
    const auto two = ParseArguments({"--input2", ""});
    ASSERT_TRUE(two.config) << two.error;
    EXPECT_EQ(two.config->device.input[1], "");
}

// Faults of one command word, several words each.
TEST(DevsimCommandLine, ReadsTheFaultsOfOneWord) {
    // For no-reply-word and unreadable-word the number may be left out and then counts as 1.
    // GETMODE:0 is valid too but means off, so GETMODE must not show up in the set below.
    const auto parsed =
        ParseArguments({"--refuse-word", "GETNIT:99", "--refuse-word=CAMMODULEINFO:98", "--no-reply-word",
                        "GETTUNER", "--no-reply-word", "GETCHANNEL:1", "--no-reply-word", "GETMODE:0",
                        "--unreadable-word", "GETLISTTUNER", "--unreadable-word=CAMMODULEINFO:1"});
    ASSERT_TRUE(parsed.config) << parsed.error;
    const FaultSettings& f = parsed.config->faults;
    // Whole containers are compared, so a word too many fails the test just as a missing one does.
    EXPECT_EQ(f.wordRefuseCode,
              (std::map<std::string, int, std::less<>>{{"CAMMODULEINFO", 98}, {"GETNIT", 99}}));
    EXPECT_EQ(f.wordNoReply, (std::set<std::string, std::less<>>{"GETCHANNEL", "GETTUNER"}));
    EXPECT_EQ(f.wordUnreadable, (std::set<std::string, std::less<>>{"CAMMODULEINFO", "GETLISTTUNER"}));
}

TEST(DevsimCommandLine, DefaultsAreAModernSatelliteBoxWithACam) {
    const auto parsed = ParseArguments({});
    ASSERT_TRUE(parsed.config);
    Device device(parsed.config->device);
    // The defaults are checked through the reply they lead to: versions, serial number, input,
    // output and Common Interface all have to land in the right field.
    EXPECT_EQ(device.Answer("VERSION", 0), "OK 3.10, 4.00, 000123, SAT, DVB-T, CAM\r\n");
    EXPECT_EQ(parsed.config->device.services, 20);
    EXPECT_EQ(parsed.config->device.downloadMs, 3000);
    EXPECT_FALSE(parsed.config->faults.silent);
}

TEST(DevsimCommandLine, RefusesWhatWouldBreakTheReplies) {
    // Each row is one command line to be refused. Commas separate the fields of a reply and CR LF
    // ends it, so such characters in a version, serial number or module name would shift what a
    // reader sees. Others break a range: 256 does not fit a byte, 2147483648 is one above the
    // largest 32-bit int, and --cam-timers wants exactly four non-negative numbers without spaces.
    const std::vector<std::vector<std::string>> bad = {
        {"--input1", "NONE"},
        {"--input2", "CABLE"},
        {"--output", "DVB-T2"},
        {"--ci", "YES"},
        {"--hard", "3,10"},
        {"--serial", "12\r"},
        {"--services", "-1"},
        {"--services", "many"},
        {"--download-ms"},
        {"--output2", "DVB-C"},
        {"--frobnicate", "1"},
        {"stray"},
        {"--silent=1"},
        {"--split", "-2"},
        {"--cam-inserted", "0"},
        {"--working-mode2", "256"},
        {"--cam-timers", "1,2,3"},
        {"--cam-timers", "1,2,3,4,5"},
        {"--cam-timers", "1,2,-3,4"},
        {"--cam-timers", "1,2,,4"},
        {"--cam-timers", "1, 2, 3, 4"},
        {"--cam-timers", "1,2,3,2147483648"},
        {"--cam-module", "Power\r\nCam"},
        {"--delay-word", "GETNIT"},
        {"--delay-word", ":2400"},
        {"--delay-word", "GETNIT:-1"},
        {"--delay-word", "GET NIT:10"},
        {"--unplug-on", ""},
        {"--unplug-on", "SERVICE RESET"},
        {"--refuse-word", "GETNIT"},
        {"--refuse-word", ":99"},
        {"--refuse-word", "GETNIT:x"},
        {"--no-reply-word", ""},
        {"--no-reply-word", "GET NIT"},
        {"--no-reply-word", "GETNIT:-1"},
    };
    for (const auto& args : bad) {
        const auto parsed = ParseArguments(args);
        EXPECT_FALSE(parsed.config) << args[0];
        // A refusal has to say why, so an empty error text counts as a failure as well.
        EXPECT_FALSE(parsed.error.empty()) << args[0];
    }
}

TEST(DevsimCommandLine, ReadsControlLines) {
    using K = ControlLine::Kind;
    struct Case {
        const char* line;
        K kind;
        const char* name;
        std::int64_t value;
    };
    // Spaces in front and a CR at the end are ignored, so a line typed or sent with CR LF works.
    // An empty line has its own kind and is no error. Each invalid row expects an empty name and
    // value 0: nothing of a half-read line may be left in the result.
    const Case cases[] = {
        {"fault no-reply-every 3", K::Fault, "no-reply-every", 3},
        {"  fault silent 1\r", K::Fault, "silent", 1},
        {"fault cam-inserted 0", K::Fault, "cam-inserted", 0},
        {"fault delay-ms 500", K::Fault, "delay-ms", 500},
        {"faults off", K::FaultsOff, "", 0},
        {"unplug", K::Unplug, "", 0},
        {"replug", K::Replug, "", 0},
        {"quit", K::Quit, "", 0},
        {"", K::Empty, "", 0},
        {"fault loud 1", K::Invalid, "", 0},
        {"fault silent", K::Invalid, "", 0},
        {"fault split -1", K::Invalid, "", 0},
        {"reboot", K::Invalid, "", 0},
    };
    for (const auto& c : cases) {
        const auto control = ParseControl(c.line);
        // The word is filled for the faults that name a command; these rows have none, so it must
        // stay empty.
        EXPECT_TRUE(control.word.empty()) << c.line;
        EXPECT_EQ(control.kind, c.kind) << c.line;
        EXPECT_EQ(control.name, c.name) << c.line;
        EXPECT_EQ(control.value, c.value) << c.line;
        if (c.kind == K::Invalid) {
            EXPECT_FALSE(control.error.empty());
        }
    }
    const auto late = ParseControl("fault delay-word GETNIT:2400");
    EXPECT_EQ(late.kind, K::Fault);
    EXPECT_EQ(late.name, "delay-word");
    EXPECT_EQ(late.word, "GETNIT");
    EXPECT_EQ(late.value, 2400);
    // A delay needs both a word and a number, and a refusal needs its code. The number of
    // no-reply-word may be left out, but one that is there must be readable.
    for (const char* bad : {"fault delay-word GETNIT", "fault delay-word 2400", "fault delay-word GETNIT:x",
                            "fault refuse-word GETNIT", "fault no-reply-word GETNIT:x"})
        EXPECT_EQ(ParseControl(bad).kind, K::Invalid) << bad;
    const auto pull = ParseControl("fault unplug-on SERVICERESET");
    EXPECT_EQ(pull.kind, K::Fault);
    EXPECT_EQ(pull.name, "unplug-on");
    EXPECT_EQ(pull.word, "SERVICERESET");
    // On stdin a lone "-" stands for no word and so takes the pull back, while leaving the
    // argument out altogether is an error.
    EXPECT_EQ(ParseControl("fault unplug-on -").word, "");
    EXPECT_EQ(ParseControl("fault unplug-on").kind, K::Invalid);
    // These rows show the default of the number: no-reply-word and unreadable-word without one
    // give 1, and an explicit 0, which lifts the fault, is passed on as 0.
    const struct {
        const char* line;
        const char* name;
        const char* word;
        std::int64_t value;
    } wordFaults[] = {
        {"fault refuse-word GETNIT:99", "refuse-word", "GETNIT", 99},
        {"fault refuse-word GETNIT:0", "refuse-word", "GETNIT", 0},
        {"fault no-reply-word GETTUNER", "no-reply-word", "GETTUNER", 1},
        {"fault no-reply-word GETTUNER:0", "no-reply-word", "GETTUNER", 0},
        {"fault unreadable-word GETLISTTUNER", "unreadable-word", "GETLISTTUNER", 1},
        {"fault unreadable-word GETLISTTUNER:0", "unreadable-word", "GETLISTTUNER", 0},
    };
    for (const auto& c : wordFaults) {
        const auto control = ParseControl(c.line);
        EXPECT_EQ(control.kind, K::Fault) << c.line;
        EXPECT_EQ(control.name, c.name) << c.line;
        EXPECT_EQ(control.word, c.word) << c.line;
        EXPECT_EQ(control.value, c.value) << c.line;
    }
}

// ---- the real binary on a pty ----------------------------------------------------------------

namespace {

// The upper limit for each single wait, in milliseconds. The waits end as soon as their condition
// holds, so the long limit costs time only when something has gone wrong.
constexpr int kDeadlineMs = 20'000;

// devsim started as a test starts it: path on the first line of stdout,
// control lines on stdin.
class DevsimProcess {
public:
    explicit DevsimProcess(QStringList args) {
        process_.setProgram(DEVSIM_PATH);
        process_.setArguments(args);
        // Stdout is kept apart from stderr, because NextLine takes the next line of stdout as a
        // device path and a message mixed in would be read as one.
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        // The outcome is stored and not asserted, since a constructor cannot stop the test; each
        // test checks Started before it goes on.
        started_ = process_.waitForStarted(kDeadlineMs);
    }
    ~DevsimProcess() {
        if (process_.state() != QProcess::NotRunning) {
            // A test that fails half way leaves devsim running, so it is ended here: first
            // politely with SIGTERM, and by force if it has not gone by the deadline. The wait
            // after that collects the killed process before the QProcess is destroyed.
            process_.terminate();
            if (!process_.waitForFinished(kDeadlineMs)) process_.kill();
            process_.waitForFinished(kDeadlineMs);
        }
    }
    bool Started() const { return started_; }

    // The next line devsim prints on stdout.
    std::string NextLine() {
        // Waits in steps of 200 ms so the deadline is looked at in between. If no line comes, the
        // result is an empty string, which the callers' checks on the path or the opened port then
        // catch. Trimming takes off the line end.
        QElapsedTimer timer;
        timer.start();
        while (!process_.canReadLine() && timer.elapsed() < kDeadlineMs) process_.waitForReadyRead(200);
        return process_.readLine().trimmed().toStdString();
    }
    void Control(const char* line) {
        process_.write(QByteArray(line) + "\n");
        // The wait makes sure the line is handed to the pipe, as no event loop runs in these tests
        // to send it later.
        process_.waitForBytesWritten(kDeadlineMs);
    }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
    bool started_ = false;
};

// The device side opened as the configurator opens a serial port.
int OpenRaw(const std::string& path) {
    // O_NOCTTY keeps the pty from becoming the controlling terminal of the test. O_NONBLOCK makes
    // a read with nothing waiting return at once, which Drain depends on to end. The caller owns
    // the descriptor and closes it; a negative value means the open failed.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Done before anything is sent: a terminal's usual line handling echoes input and translates
    // CR and LF, which would upset replies compared byte by byte.
    if (fd >= 0) SetRawLine(fd);
    return fd;
}

// Reads until `lines` CR LF pairs have arrived (or the deadline has passed).
std::string ReadLines(int fd, int lines) {
    std::string received;
    QElapsedTimer timer;
    timer.start();
    // Counts over the whole text each time and not just the newest bytes, because a CR and its LF
    // can arrive in two separate reads, above all when the replies are split into small pieces.
    const auto count = [&] {
        int n = 0;
        for (std::size_t at = received.find("\r\n"); at != std::string::npos;
             at = received.find("\r\n", at + 2))
            ++n;
        return n;
    };
    while (count() < lines && timer.elapsed() < kDeadlineMs) {
        // Polls for at most 200 ms at a time so that the deadline is noticed on a quiet line. When
        // time runs out the text so far is returned, and the caller's comparison then shows what
        // did arrive.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 200) > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // All that was read is kept, so the result can hold more than the lines asked for when
            // further bytes were already waiting.
            if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
        }
    }
    return received;
}

// What has arrived so far, without waiting.
std::string Drain(int fd) {
    // This works only on a non-blocking descriptor: once the line is empty, read returns -1 and
    // the loop ends.
    std::string received;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
    return received;
}

std::string Ask(int fd, const std::string& command, int lines = 1) {
    const std::string line = command + "\r\n";
    // A failed or short write returns a text that matches no expected reply, so the test fails
    // with its cause instead of waiting out the deadline.
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "write failed";
    return ReadLines(fd, lines);
}

// True once the far end of the port is gone, as after a pulled adapter.
bool WaitForHangUp(int fd) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kDeadlineMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 200) > 0) {
            char byte;
            // Two signs count as gone: the hang-up or error flag from poll, or a read that gives
            // nothing. Bytes still waiting from before are read one at a time and thrown away, so
            // they do not hide the end.
            if ((p.revents & (POLLHUP | POLLERR)) || ::read(fd, &byte, 1) <= 0) return true;
        }
    }
    return false;
}

QStringList LogLines(const QString& path) {
    QFile file(path);
    // A log that does not exist yet counts as empty, which lets WaitForLogLines start looking
    // before devsim has created the file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool WaitForLogLines(const QString& path, int count) {
    QElapsedTimer timer;
    timer.start();
    while (LogLines(path).size() < count && timer.elapsed() < kDeadlineMs) {
        // With no descriptors to watch, poll is simply a sleep of 20 ms between two looks at the
        // file.
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 20);
    }
    // The file is read once more because the loop may have ended on the deadline. More lines than
    // asked for are fine here; tests that care compare the whole log afterwards.
    return LogLines(path).size() >= count;
}

}  // namespace

TEST(DevsimProgram, AnswersVersionOnItsPtyAndLogsTheCommand) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath("device.log");
    // The reply goes out five bytes at a time after a delay, so the checks below also cover
    // putting a reply together from many reads.
    DevsimProcess devsim({"--log", log, "--split", "5", "--delay-ms", "30"});
    ASSERT_TRUE(devsim.Started());
    const std::string path = devsim.NextLine();
    ASSERT_TRUE(path.starts_with("/dev/pts/")) << path;
    const int fd = OpenRaw(path);
    ASSERT_GE(fd, 0);
    const std::string reply = Ask(fd, "VERSION");
    EXPECT_EQ(reply, "OK 3.10, 4.00, 000123, SAT, DVB-T, CAM\r\n");
    // 21 lines are the head "OK 20" and the 20 services of the default box.
    const std::string list = Ask(fd, "GETLISTTUNER", 21);
    EXPECT_TRUE(list.starts_with("OK 20\r\n1001, T, Channel One\r\n")) << list;
    // The log is written by another process, so a received reply alone does not prove that its
    // line can be read yet.
    ASSERT_TRUE(WaitForLogLines(log, 2));
    EXPECT_EQ(LogLines(log), (QStringList{"VERSION", "GETLISTTUNER"}));
    ::close(fd);
}

TEST(DevsimProgram, UnplugAndReplugThroughStdin) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath("ttyTransmodulator");
    DevsimProcess devsim({"--link", link});
    ASSERT_TRUE(devsim.Started());
    const std::string first = devsim.NextLine();
    ASSERT_FALSE(first.empty());
    // The link is a fixed name for a pty whose number is not known beforehand; it has to lead to
    // the path printed on stdout.
    EXPECT_EQ(QFile::symLinkTarget(link).toStdString(), first);
    const int fd = OpenRaw(link.toStdString());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(Ask(fd, "VERSION").starts_with("OK "));

    // A pulled adapter: the open port hangs up and its device path goes.
    devsim.Control("unplug");
    EXPECT_TRUE(WaitForHangUp(fd));
    ::close(fd);
    // The link itself is tested, not its target: a check for existence follows the link and would
    // also be false for one left pointing at a vanished pty.
    EXPECT_FALSE(QFileInfo(link).isSymLink());  // gone before the pty closed

    devsim.Control("replug");
    // After a replug devsim prints a path again, and waiting for that line is how the test knows
    // the new port can be opened. The number need not differ from the first, so only its form is
    // checked.
    const std::string second = devsim.NextLine();
    ASSERT_TRUE(second.starts_with("/dev/pts/")) << second;
    EXPECT_EQ(QFile::symLinkTarget(link).toStdString(), second);
    const int again = OpenRaw(link.toStdString());
    ASSERT_GE(again, 0);
    EXPECT_TRUE(Ask(again, "GETMODE").starts_with("OK 0\r\n"));
    ::close(again);

    // SIGTERM ends it cleanly and takes the link away.
    devsim.Process().terminate();
    ASSERT_TRUE(devsim.Process().waitForFinished(kDeadlineMs));
    // A normal exit with code 0 shows that the signal was handled; a process that SIGTERM kills
    // outright is reported as crashed.
    EXPECT_EQ(devsim.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(devsim.Process().exitCode(), 0);
    // Both questions are needed: exists is false for a link whose target has gone, and isSymLink
    // finds just such a leftover.
    EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink());
}

TEST(DevsimProgram, FaultsChangeWhileItRunsAndStdinMayClose) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath("device.log");
    DevsimProcess devsim({"--log", log});
    ASSERT_TRUE(devsim.Started());
    const int fd = OpenRaw(devsim.NextLine());
    ASSERT_GE(fd, 0);

    devsim.Control("fault silent 1");
    // Noise is asked for with each reply, but silence wins: VERSION must bring neither a reply nor
    // a noise line.
    devsim.Control("fault garbage-every 1");
    const std::string version = "VERSION\r\n";
    ASSERT_EQ(::write(fd, version.data(), version.size()), static_cast<ssize_t>(version.size()));
    // The silence may be lifted only after VERSION has been taken in. Without this wait it could
    // still be on its way and be answered after all, and the two lines read below would not be
    // those of GETMODE.
    ASSERT_TRUE(WaitForLogLines(log, 1));  // received, and not answered
    devsim.Control("fault silent 0");
    // The next reply is that of GETMODE, after one line of noise.
    const std::string reply = Ask(fd, "GETMODE", 2);
    const auto lines = SplitLines(reply);
    ASSERT_EQ(lines.size(), 2u) << reply;
    EXPECT_EQ(lines[0].find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_EQ(lines[1], "OK 0");

    devsim.Control("faults off");
    devsim.Process().closeWriteChannel();  // EOF on stdin does not end devsim
    // With the faults off and stdin closed, the mode is written and read back, which shows that
    // the port is still served and that the box keeps state between commands.
    EXPECT_EQ(Ask(fd, "MODE 2"), "OK\r\n");
    EXPECT_EQ(Ask(fd, "GETMODE"), "OK 2\r\n");
    ASSERT_TRUE(WaitForLogLines(log, 4));
    EXPECT_EQ(LogLines(log), (QStringList{"VERSION", "GETMODE", "MODE 2", "GETMODE"}));
    ::close(fd);
}

// A word the box never answers, or refuses, from its command line and from
// stdin while it runs.
TEST(DevsimProgram, OneWordGoesUnansweredOrRefusedUntilTheFaultIsLifted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath("device.log");
    DevsimProcess devsim({"--log", log, "--no-reply-word", "GETTUNER"});
    ASSERT_TRUE(devsim.Started());
    const int fd = OpenRaw(devsim.NextLine());
    ASSERT_GE(fd, 0);
    const std::string read = "GETTUNER\r\n";
    // Written directly and not through Ask, which would wait the full deadline for a reply that is
    // not meant to come.
    ASSERT_EQ(::write(fd, read.data(), read.size()), static_cast<ssize_t>(read.size()));
    ASSERT_TRUE(WaitForLogLines(log, 1));  // received, and not answered
    // Had GETTUNER been answered late, its reply would come first here and the check would fail.
    EXPECT_TRUE(Ask(fd, "GETMODE").starts_with("OK 0\r\n"));
    devsim.Control("fault no-reply-word GETTUNER:0");
    devsim.Control("fault refuse-word GETTUNER:99");
    EXPECT_EQ(Ask(fd, "GETTUNER"), "ERROR 99\r\n");
    devsim.Control("fault refuse-word GETTUNER:0");
    EXPECT_TRUE(Ask(fd, "GETTUNER").starts_with("OK ")) << "answered again";
    ::close(fd);
}

TEST(DevsimProgram, SurvivesEveryFaultAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath("device.log");
    // The periods are chosen to overlap: the 12th command, for instance, is due both for no reply
    // and for an error, and the 6th for silence, noise and junk.
    DevsimProcess devsim({"--log", log, "--no-reply-every", "3", "--error-every", "4", "--garbage-every", "2",
                          "--junk-every", "3", "--no-eol-every", "5", "--split", "3", "--delay-ms", "5"});
    ASSERT_TRUE(devsim.Started());
    const int fd = OpenRaw(devsim.NextLine());
    ASSERT_GE(fd, 0);
    const char* commands[] = {"VERSION",          "STATUS", "GETLISTTUNER", "GETTUNER",
                              "CAMMODULESUPPORT", "GETNIT", "BOGUS"};
    std::string received;
    // Seventy commands are ten rounds of the seven words, sent without waiting for replies, so
    // they pile up while devsim still answers with delays and in pieces.
    const int flood = 70;
    for (int i = 0; i < flood; ++i) {
        const std::string line = std::string(commands[i % 7]) + "\r\n";
        ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // Picks up what has come so far, so that unread replies do not fill the pty while more
        // commands are written.
        received += Drain(fd);
    }
    // The log holds ignored and refused commands too, so all 70 must appear. The faults are
    // switched off only after that, so that each of them has met its faults.
    ASSERT_TRUE(WaitForLogLines(log, flood));
    devsim.Control("faults off");
    // Whatever is still on its way comes first; the marker reply comes last.
    received += Ask(fd, "MODE 5");
    // The late replies of the flood cannot be counted, as some are missing or have lost their line
    // end. MODE 5 makes the answer to this GETMODE, "OK 5", a recognisable end of the stream.
    const std::string marker = "GETMODE\r\n";
    ASSERT_EQ(::write(fd, marker.data(), marker.size()), static_cast<ssize_t>(marker.size()));
    QElapsedTimer timer;
    timer.start();
    while (!received.ends_with("OK 5\r\n") && timer.elapsed() < kDeadlineMs) received += ReadLines(fd, 1);
    EXPECT_TRUE(received.ends_with("OK 5\r\n"));
    // Looked for without a line end and not as a whole line, since junk may stand before it and
    // its CR LF may have been dropped. At least one of the ten version replies has to come through
    // otherwise intact.
    EXPECT_NE(received.find("OK 3.10, 4.00, 000123, SAT, DVB-T, CAM"), std::string::npos);
    EXPECT_NE(received.find("ERROR 1"), std::string::npos);
    // With the backlog read and the faults off, one command brings exactly one clean reply again.
    EXPECT_EQ(Ask(fd, "VERSION"), "OK 3.10, 4.00, 000123, SAT, DVB-T, CAM\r\n");
    EXPECT_EQ(devsim.Process().state(), QProcess::Running);
    ::close(fd);
}

TEST(DevsimProgram, TalksToTheSerialPortTheConfiguratorUses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath("ttyTransmodulator");
    DevsimProcess devsim({"--link", link});
    ASSERT_TRUE(devsim.Started());
    ASSERT_FALSE(devsim.NextLine().empty());
    // The counterpart of Ask for a QSerialPort. With no event loop running, the waiting calls do
    // the actual sending and receiving, in steps of 200 ms up to the deadline.
    const auto ask = [](QSerialPort& port, const QByteArray& command) {
        port.write(command + "\r\n");
        port.waitForBytesWritten(kDeadlineMs);
        QByteArray reply;
        QElapsedTimer timer;
        timer.start();
        while (!reply.endsWith("\r\n") && timer.elapsed() < kDeadlineMs) {
            port.waitForReadyRead(200);
            reply += port.readAll();
        }
        return reply;
    };
    // The port is opened through the link, by its path and not by a name from a list of ports.
    QSerialPort port(link);
    port.setBaudRate(57600);
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    EXPECT_EQ(ask(port, "VERSION"), "OK 3.10, 4.00, 000123, SAT, DVB-T, CAM\r\n");
    // Closed and opened again, as after a reply time-out.
    port.close();
    // Closing the port must not look like a pull to devsim: it has to keep the pty and serve it to
    // the next one who opens it.
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    EXPECT_EQ(ask(port, "GETMODE"), "OK 0\r\n");

    // A pulled adapter shows as a read or resource error on the open port.
    devsim.Control("unplug");
    QElapsedTimer timer;
    timer.start();
    while (port.error() == QSerialPort::NoError && timer.elapsed() < kDeadlineMs) port.waitForReadyRead(200);
    // How the lost line shows depends on which call of the port meets it first, so either error is
    // accepted; a time-out or no error at all is not.
    EXPECT_TRUE(port.error() == QSerialPort::ReadError || port.error() == QSerialPort::ResourceError)
        << port.errorString().toStdString();
    port.close();
}

// Pulled as the word's command arrives: the box has done it (the log holds
// it), and no reply comes before the line goes.
TEST(DevsimProgram, UnplugsItselfOnAWordBeforeItsReply) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath("device.log");
    DevsimProcess devsim({"--log", log, "--unplug-on", "SERVICERESET"});
    ASSERT_TRUE(devsim.Started());
    const int fd = OpenRaw(devsim.NextLine());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(Ask(fd, "STATUS").starts_with("OK "));
    const std::string reset = "SERVICERESET\r\n";
    ASSERT_EQ(::write(fd, reset.data(), reset.size()), static_cast<ssize_t>(reset.size()));
    // Everything that comes until the line hangs up: nothing.
    std::string received;
    bool hungUp = false;
    QElapsedTimer timer;
    timer.start();
    while (!hungUp && timer.elapsed() < kDeadlineMs) {
        pollfd p{fd, POLLIN, 0};
        // Nothing has happened within 200 ms, so the loop looks at the deadline and polls again.
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[256];
        // If poll reports something other than data, nothing is read and n stays 0, which counts
        // as the hang-up. Data still waiting is read first, so a reply sent just before the pull
        // would be seen and fail the test.
        const ssize_t n = (p.revents & POLLIN) ? ::read(fd, buffer, sizeof buffer) : 0;
        if (n > 0)
            received.append(buffer, static_cast<std::size_t>(n));
        else
            hungUp = true;
    }
    EXPECT_TRUE(hungUp);
    EXPECT_EQ(received, "");
    ::close(fd);
    // The log is looked at after the port has gone, which shows that the command was taken in
    // although its sender never heard back.
    ASSERT_TRUE(WaitForLogLines(log, 2));
    EXPECT_EQ(LogLines(log), (QStringList{"STATUS", "SERVICERESET"}));
}

TEST(DevsimProgram, UnplugsItselfAfterTheCountAndRefusesABadCommandLine) {
    // In contrast to --unplug-on, the count lets the reply of its last command out before the line
    // goes, so both questions here are answered and the hang-up follows.
    DevsimProcess devsim({"--unplug-after", "2"});
    ASSERT_TRUE(devsim.Started());
    const int fd = OpenRaw(devsim.NextLine());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(Ask(fd, "VERSION").starts_with("OK "));
    EXPECT_TRUE(Ask(fd, "GETMODE").starts_with("OK "));  // the second command is still answered
    EXPECT_TRUE(WaitForHangUp(fd));
    ::close(fd);

    // Started as a plain QProcess, because this run is meant to end by itself: it is refused
    // before there is a port to open.
    QProcess bad;
    bad.start(DEVSIM_PATH, {"--input1", "CABLE"});
    ASSERT_TRUE(bad.waitForFinished(kDeadlineMs));
    // Exit code 2 marks a bad command line, apart from the 0 of an ordinary end, and the message
    // on stderr names the option at fault.
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(bad.readAllStandardError().contains("--input1"));
}
