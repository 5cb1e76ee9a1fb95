// The simulated box's own values changed by other means ("set" on stdin):
// what the line reads back afterwards, and the lines it refuses.
#include <gtest/gtest.h>

#include <string>

#include "devsim/CommandLine.h"
#include "devsim/Device.h"
#include "unit/DevsimTestSupport.h"

using namespace devsim;
using namespace devsimtest;

// Each case gets a fresh device, and the whole reply is compared, so fields the set does not name
// must keep their starting values: after "set output-rate 5000" the DVB-C reply still begins
// 346000, 2, 1.
TEST(DevsimOwnValues, TheLineReadsBackWhatWasSet) {
    struct Case {
        const char* output;
        const char* set;  // control lines
        const char* read;
        const char* reply;
    };
    // The two nit1 cases differ in spacing, as blanks after the commas are optional. The closing
    // 318, 5400 is not part of nit1 and stays the same in both.
    const Case cases[] = {
        {"DVB-S", "set output-frequency 700000|set output-rate 12000", "GETCHANNEL",
         "OK 700000, 2, 2, 12000\r\n"},
        // Beyond what "CHANNEL" may set, as a box set up by other means holds it.
        {"DVB-S", "set output-frequency 1150000|set output-rate 27500", "GETCHANNEL",
         "OK 1150000, 2, 2, 27500\r\n"},
        {"DVB-C", "set output-rate 5000", "GETCHANNEL", "OK 346000, 2, 1, 5000\r\n"},
        {"DVB-T", "set output-frequency 610000", "GETCHANNEL", "OK 610000, 2, 2, 0, 0, 0, 0\r\n"},
        {"DVB-T", "set nit1 1, 4321, 0, 99", "GETNIT", "OK 1, 4321, 0, 99, 318, 5400\r\n"},
        {"DVB-T", "set nit1 1,7,1,8", "GETNIT", "OK 1, 7, 1, 8, 318, 5400\r\n"},
        {"DVB-T", "set cam-timers 4000, 2000, 300, 50", "GETCAMWORKINGMODE",
         "OK 0, 1, 4000, 2000, 300, 50\r\n"},
        {"DVB-T", "set tuning1 1200000, 22000, 999, 1, 0, 1", "GETTUNER",
         "OK 1200000, 22000, 999, 1, 0, 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        DeviceSettings settings = Settings();
        settings.output = c.output;
        Device device(settings);
        std::string lines = c.set;
        std::size_t at = 0;
        while (at <= lines.size()) {
            // The last piece has no '|' after it, so find gives npos and min cuts that to the
            // length. For the 16 characters of "set nit1 1,7,1,8", bar is 16 and at becomes 17,
            // which ends the loop.
            const std::size_t bar = std::min(lines.find('|', at), lines.size());
            const ControlLine control = ParseControl(lines.substr(at, bar - at));
            ASSERT_EQ(control.kind, ControlLine::Kind::Set) << control.error;
            // An empty string means the value was taken; a refusal returns text.
            EXPECT_EQ(device.SetOwnValue(control.name, control.values, 0), "");
            at = bar + 1;
        }
        EXPECT_EQ(device.Answer(c.read, 0), c.reply);
    }
}

TEST(DevsimOwnValues, ALineItCannotTakeChangesNothing) {
    // Refused as a control line.
    for (const char* line : {"set", "set output-rate", "set channel 700000"})
        EXPECT_EQ(ParseControl(line).kind, ControlLine::Kind::Invalid) << line;
    // Refused when set: values of the wrong count, form or range, or a value
    // the box does not have.
    Device one(Settings());
    // Taken before the refused lines, so the check needs no fixed starting values.
    const std::string channel = one.Answer("GETCHANNEL", 0);
    const std::string nit = one.Answer("GETNIT", 0);
    const std::string tuning = one.Answer("GETTUNER", 0);
    for (const char* line :
         {"set output-frequency 10000001", "set output-frequency 7e5", "set output-rate -1",
          "set nit1 2, 1, 0, 1", "set nit1 1, 65536, 0, 1", "set nit1 1, 1, 0", "set nit2 1, 1, 1, 1",
          "set tuning1 1200000, 22000", "set tuning2 474000, 0"}) {
        SCOPED_TRACE(line);
        const ControlLine control = ParseControl(line);
        // These lines must parse, which shows that the refusal comes from SetOwnValue and not from
        // ParseControl.
        ASSERT_EQ(control.kind, ControlLine::Kind::Set);
        EXPECT_NE(one.SetOwnValue(control.name, control.values, 0), "");
    }
    // Compared once after all the lines, so a partly applied value shows here, but not which line
    // caused it.
    EXPECT_EQ(one.Answer("GETCHANNEL", 0), channel);
    EXPECT_EQ(one.Answer("GETNIT", 0), nit);
    EXPECT_EQ(one.Answer("GETTUNER", 0), tuning);
}

TEST(DevsimOwnValues, ARetunedInputDownloadsItsListAgain) {
    Device device(Dual("SAT", "DTT"));
    ASSERT_EQ(device.PhaseOf(1, 10'000), Device::ListPhase::Ready);
    // The control names count inputs from one, while PhaseOf and GETTUNER count from zero: tuning2
    // is input 1.
    EXPECT_EQ(device.SetOwnValue("tuning2", "498000, 1", 10'000), "");
    EXPECT_EQ(device.Answer("GETTUNER 1", 10'000).substr(0, 13), "OK 498000, 1,");
    // The time is the same as in the first check, so only the retune can have ended Ready.
    EXPECT_NE(device.PhaseOf(1, 10'000), Device::ListPhase::Ready);
    EXPECT_EQ(device.PhaseOf(1, 20'000), Device::ListPhase::Ready);
    // Asked for an earlier time than the line above, so PhaseOf must go by the time it is given.
    // The retune must leave input 0 alone.
    EXPECT_EQ(device.PhaseOf(0, 10'000), Device::ListPhase::Ready);
}
