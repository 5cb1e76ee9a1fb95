// The simulated box refuses a tuning, a channel or a service value outside
// the range the configurator's dialogs allow, and keeps what it had: a value
// the program should never send shows in a test as a refusal.
#include <gtest/gtest.h>

#include <string>

#include "devsim/Device.h"

using namespace devsim;

namespace {

struct RangeCase {
    const char* input;
    const char* output;
    const char* command;
    const char* read;    // what must read back the same before and after
    const char* answer;  // the refusal
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.command; }

constexpr const char* kBad = "ERROR 2\r\n";
constexpr const char* kBadEdit = "ERROR 99\r\n";

const RangeCase kRefused[] = {
    // Satellite input: 10700 to 12750 MHz on the 9750 and 10600 MHz
    // oscillators, 3400 to 4200 MHz on the 5150 MHz one; 2000 to 45000 Ksym/s.
    {"SAT", "DVB-T", "TUNER -10078000, 27500, 999, 1, 1, 1", "GETTUNER", kBad},
    {"SAT", "DVB-T", "TUNER 949000, 27500, 999, 0, 1, 0", "GETTUNER", kBad},
    {"SAT", "DVB-T", "TUNER 3001000, 27500, 999, 0, 1, 0", "GETTUNER", kBad},
    {"SAT", "DVB-T", "TUNER 99000, 27500, 999, 0, 1, 1", "GETTUNER", kBad},
    {"SAT", "DVB-T", "TUNER 2151000, 27500, 999, 0, 1, 1", "GETTUNER", kBad},
    {"SAT", "DVB-T", "TUNER 949000, 27500, 999, 0, 1, 2", "GETTUNER", kBad},
    {"SAT", "DVB-T", "TUNER 1751000, 27500, 999, 0, 1, 2", "GETTUNER", kBad},
    {"SAT", "DVB-T", "TUNER 2016000, 1999, 999, 0, 1, 0", "GETTUNER", kBad},
    {"SAT", "DVB-T", "TUNER 2016000, 45001, 999, 0, 1, 0", "GETTUNER", kBad},
    // Terrestrial input and every output: 48 to 858 MHz on the rounded value.
    {"DTT", "DVB-T", "TUNER 47499, 0", "GETTUNER", kBad},
    {"DTT", "DVB-T", "TUNER 858501, 0", "GETTUNER", kBad},
    {"SAT", "DVB-T", "CHANNEL 858501, 2, 2, 0, 0, 0, 0", "GETCHANNEL", kBad},
    {"SAT", "DVB-T", "CHANNEL 47499, 2, 2, 0, 0, 0, 0", "GETCHANNEL", kBad},
    {"SAT", "DVB-C", "CHANNEL -474000, 2, 1, 6900", "GETCHANNEL", kBad},
    {"SAT", "DVB-S", "CHANNEL 1250000, 2, 2, 12000", "GETCHANNEL", kBad},
    // Symbol rates of the cable (870 to 7200) and satellite (1000 to 16000) outputs.
    {"SAT", "DVB-C", "CHANNEL 346000, 2, 1, 7201", "GETCHANNEL", kBad},
    {"SAT", "DVB-C", "CHANNEL 346000, 2, 1, 869", "GETCHANNEL", kBad},
    {"SAT", "DVB-S", "CHANNEL 700000, 2, 2, 16001", "GETCHANNEL", kBad},
    {"SAT", "DVB-S", "CHANNEL 700000, 2, 2, 999", "GETCHANNEL", kBad},
    // Channel numbers 0 to 999, the descrambling flag 0 or 1.
    {"SAT", "DVB-T", "SERVICEADD 1001, 1000, 0", "GETLISTCHANNEL", kBadEdit},
    {"SAT", "DVB-T", "SERVICEADD 1001, 5, 2", "GETLISTCHANNEL", kBadEdit},
    {"SAT", "DVB-T", "SERVICEADD 1001, 5, 256", "GETLISTCHANNEL", kBadEdit},
};

// The limits themselves are taken.
const RangeCase kTaken[] = {
    {"SAT", "DVB-T", "TUNER 950000, 2000, 999, 0, 1, 0", "", "OK\r\n"},
    {"SAT", "DVB-T", "TUNER 3000000, 45000, 999, 1, 1, 0", "", "OK\r\n"},
    {"SAT", "DVB-T", "TUNER 100000, 27500, 999, 0, 1, 1", "", "OK\r\n"},
    {"SAT", "DVB-T", "TUNER 2150000, 27500, 999, 1, 1, 1", "", "OK\r\n"},
    {"SAT", "DVB-T", "TUNER 950000, 27500, 999, 0, 1, 2", "", "OK\r\n"},
    {"SAT", "DVB-T", "TUNER 1750000, 27500, 999, 0, 1, 2", "", "OK\r\n"},
    {"DTT", "DVB-T", "TUNER 47500, 0", "", "OK\r\n"},
    {"DTT", "DVB-T", "TUNER 858500, 3", "", "OK\r\n"},
    {"SAT", "DVB-C", "CHANNEL 858500, 4, 2, 870", "", "OK\r\n"},
    {"SAT", "DVB-C", "CHANNEL 47500, 0, 0, 7200", "", "OK\r\n"},
    {"SAT", "DVB-S", "CHANNEL 858000, 4, 2, 16000", "", "OK\r\n"},
    {"SAT", "DVB-S", "CHANNEL 48000, 0, 0, 1000", "", "OK\r\n"},
    {"SAT", "DVB-T", "SERVICEADD 1001, 999, 1", "", "OK\r\n"},
};

Device Box(const RangeCase& c) {
    DeviceSettings settings;
    settings.input[0] = c.input;
    settings.output = c.output;
    settings.downloadMs = 0;
    return Device(settings);
}

class DevsimRange : public ::testing::TestWithParam<RangeCase> {};
class DevsimRangeLimits : public ::testing::TestWithParam<RangeCase> {};

}  // namespace

TEST_P(DevsimRange, RefusesAValueBeyondTheDialogsAndKeepsItsState) {
    const RangeCase& c = GetParam();
    Device device = Box(c);
    const std::string before = device.Answer(c.read, 0);
    EXPECT_EQ(device.Answer(c.command, 0), c.answer);
    EXPECT_EQ(device.Answer(c.read, 0), before);
}

TEST_P(DevsimRangeLimits, TakesTheLimitsThemselves) {
    const RangeCase& c = GetParam();
    Device device = Box(c);
    EXPECT_EQ(device.Answer(c.command, 0), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Values, DevsimRange, ::testing::ValuesIn(kRefused));
INSTANTIATE_TEST_SUITE_P(Values, DevsimRangeLimits, ::testing::ValuesIn(kTaken));

// A box set up by other means may hold a symbol rate beyond what "CHANNEL"
// may set: it takes that rate back, as the configurator sends it when only
// the frequency changes, and still refuses any other rate beyond the limits.
TEST(DevsimHeldRate, TakesBackTheRateItHoldsAndNoOtherBeyondTheLimits) {
    struct {
        const char* output;
        std::int64_t held;
        const char* takenBack;
        const char* refused;
    } const rows[] = {
        {"DVB-S", 27500, "CHANNEL 700000, 2, 2, 27500", "CHANNEL 700000, 2, 2, 27501"},
        {"DVB-C", 7500, "CHANNEL 500000, 2, 1, 7500", "CHANNEL 500000, 2, 1, 7501"},
    };
    for (const auto& row : rows) {
        DeviceSettings settings;
        settings.output = row.output;
        settings.outputRate = row.held;
        Device device(settings);
        EXPECT_EQ(device.Answer(row.refused, 0), kBad) << row.refused;
        EXPECT_EQ(device.Answer(row.takenBack, 0), "OK\r\n") << row.takenBack;
        EXPECT_EQ(device.Answer("GETCHANNEL", 0), std::string("OK ") + (row.takenBack + 8) + "\r\n");
    }
}
