/*
 * Checks how incoming characters are cut into replies by feeding a ReplyFraming one event at a
 * time and reading back its state after each. Receive joins the characters to the receive buffer,
 * takes everything through the last CR LF and, depending on the state passed in, puts it in the
 * mailbox or drops it. The table runs sequences of events; the tests after it cover a time-out, a
 * state change in mid-line and a restart.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "link/Framing.h"
#include "link/ReplyFields.h"

using devlink::ReplyFraming;

namespace {

// One receive event: the characters of the event and what the mailbox and
// the receive buffer hold afterwards.
struct Event {
    const char* arrived;
    // Chooses the framing. In the table 2, 4 and 11 finish a reply at its CR LF, 6, 7 and 13
    // collect a list until the announced lines are in, and 0, 50 and 99 take the text without
    // storing it.
    int state;
    const char* taken;  // what the event takes through its last CR LF
    const char* replyText;
    // -1 for a finished reply, 0 for an empty mailbox or a list not counted as complete.
    int replyReady;
    const char* receiveBuffer;
};

struct FramingCase {
    const char* name;
    std::vector<Event> events;
};

QString Q(const char* s) { return QString::fromLatin1(s); }

}  // namespace

TEST(FramingTest, ReceiveEventsCutRepliesAsTheSchedulerExpects) {
    // A list is finished when the mailbox holds its header plus exactly the number of lines
    // announced: OK 2 needs three lines, so it is still 0 after the second and -1 after the third.
    // Three lines under OK 1 overshoot the expected two and stay at 0.
    const FramingCase cases[] = {
        {"one line in two pieces",
         {{"OK 1,", 11, "", "", 0, "OK 1,"}, {"2\r\n", 11, "OK 1,2\r\n", "OK 1,2\r\n", -1, ""}}},
        {"two lines in one event make one reply",
         {{"OK 1\r\nOK 2\r\n", 2, "OK 1\r\nOK 2\r\n", "OK 1\r\nOK 2\r\n", -1, ""}}},
        {"a later reply replaces one not yet taken",
         {{"OK 1\r\n", 2, "OK 1\r\n", "OK 1\r\n", -1, ""}, {"OK 2\r\n", 2, "OK 2\r\n", "OK 2\r\n", -1, ""}}},
        {"the start of a third line waits in the buffer",
         {{"OK 1\r\nOK 2\r\nOK", 2, "OK 1\r\nOK 2\r\n", "OK 1\r\nOK 2\r\n", -1, "OK"},
          {" 3\r\n", 2, "OK 3\r\n", "OK 3\r\n", -1, ""}}},
        {"text while scanning is dropped", {{"OK 1\r\n", 0, "OK 1\r\n", "", 0, ""}}},
        {"text with no port is dropped", {{"OK 1\r\n", 99, "OK 1\r\n", "", 0, ""}}},
        {"CR and LF split across events",
         {{"OK 5\r", 4, "", "", 0, "OK 5\r"}, {"\n", 4, "OK 5\r\n", "OK 5\r\n", -1, ""}}},
        {"leading blank lines of a one-line reply are removed",
         {{"\r\n\r\nOK 7\r\n", 11, "\r\n\r\nOK 7\r\n", "OK 7\r\n", -1, ""}}},
        {"a blank line alone is an empty reply", {{"\r\n", 11, "\r\n", "", -1, ""}}},
        {"list: header and two lines, each in its own event",
         {{"OK 2\r\n", 6, "OK 2\r\n", "OK 2\r\n", 0, ""},
          {"1, T, One\r\n", 6, "1, T, One\r\n", "OK 2\r\n1, T, One\r\n", 0, ""},
          {"2, R, Two\r\n", 6, "2, R, Two\r\n", "OK 2\r\n1, T, One\r\n2, R, Two\r\n", -1, ""}}},
        {"list arriving a few characters at a time",
         {{"OK", 7, "", "", 0, "OK"},
          {" 1\r", 7, "", "", 0, "OK 1\r"},
          {"\n5, T,", 7, "OK 1\r\n", "OK 1\r\n", 0, "5, T,"},
          {" Five\r\n", 7, "5, T, Five\r\n", "OK 1\r\n5, T, Five\r\n", -1, ""}}},
        {"list announcing no line is complete at once", {{"OK 0\r\n", 7, "OK 0\r\n", "OK 0\r\n", -1, ""}}},
        {"list error reply is complete at once",
         {{"ERROR 16\r\n", 6, "ERROR 16\r\n", "ERROR 16\r\n", -1, ""}}},
        {"CA system list is collected the same way",
         {{"OK 2\r\n0B00\r\n", 13, "OK 2\r\n0B00\r\n", "OK 2\r\n0B00\r\n", 0, ""},
          {"0100\r\n", 13, "0100\r\n", "OK 2\r\n0B00\r\n0100\r\n", -1, ""}}},
        {"a service named ERROR does not cut the list short",
         {{"OK 2\r\n1, T, ERROR News\r\n", 6, "OK 2\r\n1, T, ERROR News\r\n", "OK 2\r\n1, T, ERROR News\r\n",
           0, ""},
          {"2, T, TIMEOUT TV\r\n", 6, "2, T, TIMEOUT TV\r\n",
           "OK 2\r\n1, T, ERROR News\r\n2, T, TIMEOUT TV\r\n", -1, ""}}},
        {"list preceded by a blank line never completes (the time-out ends it)",
         {{"\r\nOK 1\r\n", 6, "\r\nOK 1\r\n", "\r\nOK 1\r\n", 0, ""},
          {"1, T, One\r\n", 6, "1, T, One\r\n", "\r\nOK 1\r\n1, T, One\r\n", 0, ""}}},
        {"a count that is no number never completes", {{"OK x\r\n", 6, "OK x\r\n", "OK x\r\n", 0, ""}}},
        {"a header without a blank never completes", {{"OK\r\n", 7, "OK\r\n", "OK\r\n", 0, ""}}},
        {"more lines than announced never complete",
         {{"OK 1\r\n1, T, A\r\n2, T, B\r\n", 6, "OK 1\r\n1, T, A\r\n2, T, B\r\n",
           "OK 1\r\n1, T, A\r\n2, T, B\r\n", 0, ""}}},
        {"an unknown state takes the text and changes nothing", {{"OK 1\r\n", 50, "OK 1\r\n", "", 0, ""}}},
    };
    for (const auto& c : cases) {
        // A new object for each case, but one for all its events: buffer and mailbox carry over,
        // so each expectation builds on the events before it.
        ReplyFraming framing;
        int i = 0;
        for (const auto& e : c.events) {
            const QString taken = framing.Receive(Q(e.arrived), e.state);
            EXPECT_EQ(taken, Q(e.taken)) << c.name << " event " << i;
            EXPECT_EQ(framing.ReplyText(), Q(e.replyText)) << c.name << " event " << i;
            EXPECT_EQ(framing.ReplyReady, e.replyReady) << c.name << " event " << i;
            EXPECT_EQ(framing.ReceiveBuffer(), Q(e.receiveBuffer)) << c.name << " event " << i;
            ++i;
        }
    }
}

TEST(FramingTest, TimeOutFillsTheMailboxAndLateListLinesDoNotCompleteIt) {
    ReplyFraming framing;
    // Two of the four lines a finished OK 3 list has, so the time-out meets a list still open.
    framing.Receive(Q("OK 3\r\n1, T, A\r\n"), 6);
    EXPECT_EQ(framing.ReplyReady, 0);
    framing.TimeOut();
    EXPECT_EQ(framing.ReplyReady, -1);
    EXPECT_EQ(framing.ReplyText(), devlink::TimeoutReply);
    // The rest of the list arriving before the scheduler takes the mailbox
    // stays behind the time-out mark, which still decides.
    framing.Receive(Q("2, T, B\r\n"), 6);
    EXPECT_TRUE(framing.ReplyText().startsWith(devlink::TimeoutReply));
    EXPECT_EQ(devlink::ClassifyReply(framing.ReplyText()), devlink::ReplyKind::TimedOut);
    // Text and flag are reset separately. List lines are added to what the mailbox holds, so text
    // left here would stand in front of OK 0, and a flag left at -1 would let the last check pass
    // without a new reply.
    framing.ClearReply();
    framing.ReplyReady = 0;
    // The next list starts from an empty mailbox.
    framing.Receive(Q("OK 0\r\n"), 7);
    EXPECT_EQ(framing.ReplyText(), Q("OK 0\r\n"));
    EXPECT_EQ(framing.ReplyReady, -1);
}

TEST(FramingTest, PartialLineSurvivesAStateChange) {
    ReplyFraming framing;
    // State 0 drops finished lines, yet this text has no CR LF and waits in the buffer. The state
    // in force when the line ends decides, so state 2 delivers it whole.
    framing.Receive(Q("OK 12"), 0);
    EXPECT_EQ(framing.ReceiveBuffer(), Q("OK 12"));
    framing.Receive(Q("34\r\n"), 2);
    EXPECT_EQ(framing.ReplyText(), Q("OK 1234\r\n"));
}

// A box pulled in the middle of a reply leaves its start in the buffer; the
// connect that follows starts with nothing received.
TEST(FramingTest, ARestartDropsAPartialLineAndTheMailbox) {
    ReplyFraming framing;
    framing.Receive(Q("OK 1\r\nOK 1, 2, 3"), 11);
    ASSERT_EQ(framing.ReceiveBuffer(), Q("OK 1, 2, 3"));
    ASSERT_EQ(framing.ReplyReady, -1);
    framing.Restart();
    EXPECT_EQ(framing.ReceiveBuffer(), Q(""));
    EXPECT_EQ(framing.ReplyText(), Q(""));
    EXPECT_EQ(framing.ReplyReady, 0);
    // Without the restart the old start would be joined on, giving OK 1, 2, 3OK 2.5 and so on as
    // one line.
    framing.Receive(Q("OK 2.5, 2.5, 0815, SAT, DVB-T, FREE\r\n"), 22);
    EXPECT_EQ(framing.ReplyText(), Q("OK 2.5, 2.5, 0815, SAT, DVB-T, FREE\r\n"));
}
