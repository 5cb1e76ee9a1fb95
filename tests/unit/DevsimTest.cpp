// The simulated transmodulator: its replies must be what the configurator's
// parsers accept, in the form of the chosen versions, and its state must read
// back what was written.
#include <gtest/gtest.h>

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

// ---- text helpers --------------------------------------------------------------

TEST(DevsimWire, SplitsCommandsIntoWordAndTrimmedValues) {
    // Each row gives a raw line and what must come out of it. A line with no values must give an
    // empty list and not a list holding one empty value, since commands are told apart by how many
    // values they carry.
    struct Case {
        const char* line;
        const char* word;
        std::vector<std::string> values;
    };
    // The word ends at the first blank and the values are parted at the commas, with blanks around
    // each cut off. An empty value keeps its place: "12,,3" gives "12", "" and "3", so the third
    // value is not taken for the second.
    const Case cases[] = {
        {"VERSION", "VERSION", {}},
        {"  STATUS 1 ", "STATUS", {"1"}},
        {"TUNER 1, 2016000, 27500, 999, 0, 1, 0", "TUNER", {"1", "2016000", "27500", "999", "0", "1", "0"}},
        {"SETMODE microchip, 1 ,0", "SETMODE", {"microchip", "1", "0"}},
        {"GETMODE microchip", "GETMODE", {"microchip"}},
        {"SERVICEADD 12,,3", "SERVICEADD", {"12", "", "3"}},
    };
    for (const auto& c : cases) {
        const auto split = SplitCommand(c.line);
        EXPECT_EQ(split.word, c.word) << c.line;
        EXPECT_EQ(split.values, c.values) << c.line;
    }
}

// A failed reading gives no value at all instead of 0, so a sent 0 can be told from text that is
// no number.
TEST(DevsimWire, ReadsOnlyPlainDecimalNumbers) {
    EXPECT_EQ(ParseInteger("40005"), 40005);
    EXPECT_EQ(ParseInteger("-12"), -12);
    // The whole text has to be the number: a blank at either end, a plus sign, a fraction, a hex
    // prefix or a trailing letter is refused and not skipped. The last entry has twenty digits,
    // more than 64 bits hold, and must be refused instead of wrapping round.
    for (const char* bad : {"", " 1", "1 ", "+1", "1.5", "0x10", "12a", "99999999999999999999"})
        EXPECT_FALSE(ParseInteger(bad)) << bad;
    // The upper bound belongs to the range: with 0 to 2 allowed, 2 is taken and 3 is not.
    EXPECT_EQ(ParseInRange("2", 0, 2), 2);
    EXPECT_FALSE(ParseInRange("3", 0, 2));
}

// Both sides of a comparison must be floats. The float nearest to 3.1 is about 3.0999999, which is
// less than the double 3.1, so comparing a float version with a double limit would turn "3.10"
// away from its own gate.
TEST(DevsimWire, ComparesVersionsInSinglePrecisionLikeTheConfigurator) {
    EXPECT_TRUE(VersionNumber("2.43") >= 2.43f);
    EXPECT_TRUE(VersionNumber("3.10") >= 3.1f);
    EXPECT_FALSE(VersionNumber("2.42") >= 2.43f);
    // Text without a number counts as version 0, which lies below every gate, instead of failing.
    EXPECT_EQ(VersionNumber("abc"), 0.0f);
    EXPECT_EQ(VersionNumber(""), 0.0f);
}

// Two or three UTF-8 bytes shrink to one: C3 B9 becomes F9, and E2 82 AC becomes 80. When adding
// rows, mind that a hex escape in C++ swallows every hex digit after it; here an "S", a blank or
// the end of the text stops it.
TEST(DevsimWire, EncodesNamesInWindows1252) {
    EXPECT_EQ(Utf8ToCp1252("Tiv\xC3\xB9Sat"), "Tiv\xF9Sat");
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC 5"), "\x80 5");
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");  // no such letter in the code page
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");        // cut in the middle of a letter
    // The shortest form drops a fraction of zero, so 25.0 goes out as "25". The sign must survive
    // where the whole part is 0, as in -0.5.
    EXPECT_EQ(ShortDecimal(-37.5), "-37.5");
    EXPECT_EQ(ShortDecimal(25.0), "25");
    EXPECT_EQ(ShortDecimal(-0.5), "-0.5");
}

// ---- identity --------------------------------------------------------------------

TEST(DevsimVersion, NamesWhatTheBoxIsInTheFormOfItsKind) {
    struct Case {
        DeviceSettings settings;
        const char* reply;
    };
    DeviceSettings old = Settings("2.43", "2.50");
    old.serial = "xxxxx";
    old.ci = "FREE";
    old.output = "DVB-C";
    // The second input stands between the first input and the output only when there is something
    // to say about it, and the mode word comes last. The final row shows that a box with a mode
    // word but no second input sends "NONE" in that place, so the fields after it do not shift.
    const Case cases[] = {
        {DeviceSettings{}, "OK 3.10, 4.00, 000123, SAT, DVB-T, CAM\r\n"},
        {old, "OK 2.43, 2.50, xxxxx, SAT, DVB-C, FREE\r\n"},
        {Dual("DVB-SAT", "DTT"), "OK 3.10, 4.00, 000123, DVB-SAT, DTT, DVB-T, CAM\r\n"},
        {Dual("SAT", "ASI", "REMULTIPLEXER"),
         "OK 3.10, 4.00, 000123, SAT, ASI, DVB-T, CAM, REMULTIPLEXER\r\n"},
        {Dual("DVB-DTT", "NONE", "REMULTIPLEXER"),
         "OK 3.10, 4.00, 000123, DVB-DTT, NONE, DVB-T, CAM, REMULTIPLEXER\r\n"},
    };
    for (const auto& c : cases) {
        Device device(c.settings);
        EXPECT_EQ(device.Answer("VERSION", 0), c.reply);
    }
}

// A box that leaves a type word empty is of the kind the configurator reads
// the empty word as; names holding commas go out as they are.
TEST(DevsimVersion, EmptyWordsAndNamesWithCommasGoOutAsTheyAre) {
    // Empty words still leave their separators in the reply, so the count of fields stays at six
    // and the reader finds each word at its usual place.
    DeviceSettings empty;
    empty.input[0] = "";
    empty.output = "";
    empty.ci = "";
    Device device(empty);
    EXPECT_EQ(device.Answer("VERSION", 0), "OK 3.10, 4.00, 000123, , , \r\n");
    // The number of fields shows which kind the empty word was taken for: six is the satellite
    // form and seven the DVB-T form of a 3.10 box. The empty interface word counts as a box
    // without a CAM, so the command for the module's systems is unknown to it.
    EXPECT_EQ(OkFields(device.Answer("GETTUNER", 0)).size(), 6u);    // a satellite input
    EXPECT_EQ(OkFields(device.Answer("GETCHANNEL", 0)).size(), 7u);  // a DVB-T output
    EXPECT_EQ(device.Answer("CAMMODULESUPPORT", 0), kUnknownCommand);

    // Hardware 2.10 is below the version that adds a reset counter to the module reply. The module
    // name is therefore the last field, which the check on the end of the reply below relies on.
    DeviceSettings named = Settings("2.10", "4.00");
    named.camModule = "Power, Cam";
    named.mode = "TWIN, MUX";
    Device comma(named);
    // The mode word is the last field, so its own comma cannot push another field out of place.
    // "NONE" appears because a mode word is set on a box with one input.
    EXPECT_EQ(comma.Answer("VERSION", 0), "OK 2.10, 4.00, 000123, SAT, NONE, DVB-T, CAM, TWIN, MUX\r\n");
    EXPECT_TRUE(comma.Answer("CAMMODULEINFO", 60'000).ends_with(", Power, Cam\r\n"));
}

// Two refusals are kept apart: a word the box does not know, an empty line among them, and a known
// word with values that do not fit, such as a side digit sent to a box with one input.
TEST(DevsimVersion, RefusesWhatItDoesNotKnow) {
    Device device(DeviceSettings{});
    EXPECT_EQ(device.Answer("HELLO", 0), kUnknownCommand);
    EXPECT_EQ(device.Answer("version", 0), kUnknownCommand);  // the box knows its words in capitals only
    EXPECT_EQ(device.Answer("VERSION 1", 0), kBadValues);
    EXPECT_EQ(device.Answer("GETCHANNEL 0", 0), kBadValues);
    EXPECT_EQ(device.Answer("", 0), kUnknownCommand);
}

// The rows try versions on both sides of each gate. A command is known only when the hardware and
// the software version both fit.
TEST(DevsimVersion, StrictFirmwareRefusesCommandsOutsideItsVersionRange) {
    struct Case {
        const char *hard, *soft, *command;
        bool known;
    };
    // "GETMODE" and "MODE" are known at 2.2/2.25 and gone at 2.2/2.26, where the NIT commands
    // begin, so the two sets do not overlap. "GETMODE microchip" has a gate of its own: it needs
    // hardware 4.00 here although it shares its word with the plain "GETMODE". "STATUS" has no
    // gate, as the oldest box shows.
    const Case cases[] = {
        {"3.10", "4.00", "GETMODE", false},
        {"3.10", "4.00", "MODE 1", false},
        {"2.2", "2.21", "GETMODE", true},
        {"2.2", "2.25", "MODE 1", true},
        {"2.2", "2.26", "GETMODE", false},
        {"2.1", "2.25", "GETMODE", false},
        {"3.10", "4.00", "GETNIT", true},
        {"2.2", "2.26", "SETNIT 1, 5, 0, 0", true},
        {"2.2", "2.25", "GETNIT", false},
        {"2.5", "2.10", "GETNIT", false},
        {"2.2", "2.33", "GETCAMWORKINGMODE", true},
        {"2.2", "2.32", "GETCAMWORKINGMODE", false},
        {"3.10", "4.00", "GETMODE microchip", false},
        {"4.00", "4.00", "GETMODE microchip", true},
        {"2.1", "2.0", "STATUS", true},
    };
    for (const Case& c : cases) {
        DeviceSettings settings = Settings(c.hard, c.soft);
        settings.strictGates = true;
        Device strict(settings);
        const std::string reply = strict.Answer(c.command, 0);
        // Only the reply for an unknown command counts as a closed gate. A command that passes the
        // gate may still answer with an error about its values or its state, and that must not
        // fail the row.
        EXPECT_EQ(reply != kUnknownCommand, c.known)
            << c.hard << "/" << c.soft << " " << c.command << ": " << reply;
        // Without the switch the box answers whatever its versions.
        Device lenient(Settings(c.hard, c.soft));
        EXPECT_NE(lenient.Answer(c.command, 0), kUnknownCommand) << c.command;
    }
    // The switch is off unless named. It takes no value, so "--strict-gates=1" gives no
    // configuration at all instead of being read as "on".
    EXPECT_TRUE(ParseArguments({"--strict-gates"}).config->device.strictGates);
    EXPECT_FALSE(ParseArguments({}).config->device.strictGates);
    EXPECT_FALSE(ParseArguments({"--strict-gates=1"}).config.has_value());
}

// Parsing must fail as a whole on a value given to this switch; a configuration returned with the
// switch merely ignored would hide the mistake.
TEST(DevsimServices, FullRemultiplexerLinesAreAnOptionWithoutValue) {
    EXPECT_TRUE(ParseArguments({"--remux-full-lines"}).config->device.remuxFullLines);
    EXPECT_FALSE(ParseArguments({}).config->device.remuxFullLines);
    EXPECT_FALSE(ParseArguments({"--remux-full-lines=1"}).config.has_value());
}

// ---- inputs ----------------------------------------------------------------------

TEST(DevsimTuner, AnswersGetTunerWithTheFieldsOfEachInputKind) {
    struct Case {
        const char* input;
        std::vector<Width> widths;
    };
    using W = Width;
    // One width stands for each field, so the length of the list also fixes the form: six fields
    // for a satellite input, thirteen for a terrestrial one and three for ASI. The names with and
    // without "DVB-" must give the same form.
    const Case cases[] = {
        {"SAT", {W::Int32, W::Int32, W::Int32, W::Byte, W::Byte, W::Byte}},
        {"DVB-SAT", {W::Int32, W::Int32, W::Int32, W::Byte, W::Byte, W::Byte}},
        {"DTT",
         {W::Single, W::Byte, W::Single, W::Byte, W::Byte, W::Byte, W::Byte, W::Byte, W::Byte, W::Byte,
          W::Byte, W::Byte, W::Int32}},
        {"DVB-DTT",
         {W::Single, W::Byte, W::Single, W::Byte, W::Byte, W::Byte, W::Byte, W::Byte, W::Byte, W::Byte,
          W::Byte, W::Byte, W::Int32}},
        {"ASI", {W::Int32, W::Byte, W::Int16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        DeviceSettings settings;
        settings.input[0] = c.input;
        Device device(settings);
        ExpectWidths(OkFields(device.Answer("GETTUNER", 0)), c.widths);
    }
}

TEST(DevsimTuner, ReadsBackWhatTunerWrote) {
    {
        // The frequency sent is the one left after the oscillator, in kHz: 10714 - 9750 = 964 MHz,
        // hence 964000. The last value picks the oscillator, 0 being the 9750 MHz one.
        Device device(DeviceSettings{});
        // 10714 MHz on the 9750 MHz oscillator, 22000 Ksym/s, tone off, 13 V.
        EXPECT_EQ(device.Answer("TUNER 964000, 22000, 999, 0, 0, 0", 0), kOk);
        // The written values read back at the same moment as the tune, with no wait for the tuner
        // to lock.
        EXPECT_EQ(device.Answer("GETTUNER", 0), "OK 964000, 22000, 999, 0, 0, 0\r\n");
    }
    {
        DeviceSettings settings;
        settings.input[0] = "DTT";
        Device device(settings);
        EXPECT_EQ(device.Answer("TUNER 506166, 1", 0), kOk);
        // Read at a later time, because the cell id in the last field is reported once the tuner
        // has locked. The first two fields are the frequency and the second value just as written.
        const auto fields = OkFields(device.Answer("GETTUNER", kLater));
        ASSERT_EQ(fields.size(), 13u);
        EXPECT_EQ(fields[0], "506166");
        EXPECT_EQ(fields[1], "1");
        EXPECT_NE(fields[12], "0");  // a locked tuner reports the cell id
    }
    {
        DeviceSettings settings;
        settings.input[0] = "ASI";
        Device device(settings);
        // An ASI input takes the bare word, since there is no frequency to send. Its reply is read
        // after the tune has had time to finish.
        EXPECT_EQ(device.Answer("TUNER", 0), kOk);
        EXPECT_EQ(device.Answer("GETTUNER", kLater), "OK 38015000, 1, 188\r\n");
    }
}

// The input meant by a "TUNER" line follows from the count of values: six or seven for satellite,
// two or three for terrestrial, none for ASI. The odd value out, when there is one, is the side
// and comes first.
TEST(DevsimTuner, FindsTheSideOfATunerCommandByItsForm) {
    struct Case {
        DeviceSettings settings;
        const char* command;
        int side;  // whose GETTUNER changes; -1 = refused
    };
    // Values in the accepted rows must differ from what a new box holds, or the tune would change
    // nothing that can be seen. With two terrestrial inputs the form without a side goes to the
    // first of them. A side that names an input of another kind is refused, and the tune is not
    // passed on to the input that would fit.
    const Case cases[] = {
        {Dual("SAT", "SAT"), "TUNER 1, 1250000, 27500, 999, 1, 1, 0", 1},
        {Dual("SAT", "SAT"), "TUNER 0, 1250000, 27500, 999, 1, 1, 0", 0},
        {Dual("SAT", "DTT"), "TUNER 1250000, 27500, 999, 1, 1, 0", 0},
        // The terrestrial form carries no side: it goes to the terrestrial input.
        {Dual("SAT", "DTT"), "TUNER 522000, 2", 1},
        {Dual("DTT", "DTT"), "TUNER 522000, 2", 0},
        {Dual("SAT", "DTT"), "TUNER 1, 522000, 2", 1},
        {Dual("SAT", "DTT"), "TUNER 0, 522000, 2", -1},  // input A is not terrestrial
        {Dual("SAT", "ASI"), "TUNER", 1},
        {DeviceSettings{}, "TUNER 1, 1250000, 27500, 999, 1, 1, 0", -1},  // one input only
        {DeviceSettings{}, "TUNER 522000, 2", -1},
        {DeviceSettings{}, "TUNER 1250000, 27500, 999, 1, 1, 3", -1},  // no fourth oscillator
        {DeviceSettings{}, "TUNER 1250000, 27500, 999, 2, 1, 0", -1},  // tone is 0 or 1
        {DeviceSettings{}, "TUNER 1250000, 27500", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Device device(c.settings);
        // A box with two inputs is asked with a side digit and a box with one input without it.
        // For the latter the second text stays empty before and after, so side 1 compares as
        // unchanged.
        const bool dual = device.DualInput();
        const std::string before[2] = {device.Answer(dual ? "GETTUNER 0" : "GETTUNER", 0),
                                       dual ? device.Answer("GETTUNER 1", 0) : ""};
        const std::string reply = device.Answer(c.command, 0);
        EXPECT_EQ(reply, c.side < 0 ? kBadValues : kOk);
        const std::string after[2] = {device.Answer(dual ? "GETTUNER 0" : "GETTUNER", 0),
                                      dual ? device.Answer("GETTUNER 1", 0) : ""};
        // Both sides are checked each time: the named side must change and the other must not. For
        // a refused command the side is -1, which equals neither, so any change at all fails the
        // test.
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(before[side] != after[side], c.side == side) << "side " << side;
    }
}

// The box takes its time from the caller in milliseconds, so the test walks through a download
// without waiting. The tune comes at 5000, away from the starting time 0, which shows that the
// delays count from the tune.
TEST(DevsimTuner, DownloadsTheServiceListAfterATune) {
    DeviceSettings settings;
    settings.downloadMs = 1000;
    Device device(settings, 0);
    EXPECT_EQ(device.Answer("TUNER 2016000, 27500, 999, 0, 1, 0", 5'000), kOk);
    struct Step {
        std::int64_t at;    // ms after the tune
        const char* list;   // start of the GETLISTTUNER reply
        int state, locked;  // STATUS fields 6 and 9
    };
    // The steps sit on both sides of the limits: at 99 ms the tuner is not locked and at 100 ms it
    // is, at 999 ms the list is not ready and at 1000 ms it is. Each limit thus belongs to the
    // later state. In the status, state 1 is the search, 2 the download and 0 rest. Steps must
    // stay in rising order of time.
    const Step steps[] = {
        {0, "ERROR 16\r\n", 1, 0},  // the tuner has not locked yet: list not ready
        {99, "ERROR 16\r\n", 1, 0},  {100, "ERROR 40\r\n", 1, 1},  // locked, the list is being searched
        {500, "ERROR 40\r\n", 1, 1}, {600, "ERROR 41\r\n", 2, 1},  // and downloaded
        {999, "ERROR 41\r\n", 2, 1}, {1000, "OK 20\r\n", 0, 1},   {60'000, "OK 20\r\n", 0, 1},
    };
    // Starts below 0 so that a first reading of 0 per cent passes the check that progress does not
    // fall.
    int lastPercent = -1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        const std::int64_t now = 5'000 + step.at;
        EXPECT_TRUE(device.Answer("GETLISTTUNER", now).starts_with(step.list));
        const std::string status = device.Answer("STATUS", now);
        EXPECT_EQ(IntField(status, 6), step.state);
        EXPECT_EQ(IntField(status, 9), step.locked);
        const auto percent = IntField(status, 7);
        // Progress may stand still between two steps but must not go back, not even when the
        // search gives way to the download.
        EXPECT_GE(percent, lastPercent);
        EXPECT_LE(percent, 100);
        lastPercent = static_cast<int>(percent);
        // A box at rest must report the full 100 per cent, so that a progress display does not
        // stop short of its end.
        if (step.state == 0) {
            EXPECT_EQ(percent, 100);
        }
    }
}

// With a download of 1000 ms the lock comes after 100 ms, a tenth of it. Here a tenth would be
// 6000 ms, yet the lock comes at 500 ms: the wait for it has an upper limit.
TEST(DevsimTuner, LocksSoonAfterATuneHoweverLongTheDownload) {
    DeviceSettings settings;
    settings.downloadMs = 60'000;
    Device device(settings);
    EXPECT_EQ(device.Answer("TUNER 2016000, 27500, 999, 0, 1, 0", 0), kOk);
    EXPECT_EQ(IntField(device.Answer("STATUS", 499), 9), 0);
    const std::string locked = device.Answer("STATUS", 500);
    EXPECT_EQ(IntField(locked, 9), 1);
    EXPECT_EQ(IntField(locked, 6), 1);
    EXPECT_EQ(device.Answer("GETLISTTUNER", 30'000), "ERROR 40\r\n");
    // Progress counts from the lock and not from the tune: (30000 - 500) / (60000 - 500) is 49.6
    // per cent, cut to 49. Counting from the tune would give 50.
    EXPECT_EQ(IntField(device.Answer("STATUS", 30'000), 7), 49);
    EXPECT_EQ(device.Answer("GETLISTTUNER", 31'000), "ERROR 41\r\n");
    EXPECT_EQ(IntField(device.Answer("STATUS", 31'000), 6), 2);
}

TEST(DevsimTuner, ReportsNoTransponderWhereThereIsNoSignal) {
    struct Case {
        const char* input;
        const char* tune;
    };
    // Each value lies inside the limits of its command, so the tune itself is accepted and the
    // failure shows later, in the list and the status. The frequency on air is the oscillator plus
    // the value sent: 9750 + 2500 = 12250 MHz. In the third row the fifth value, 2, switches the
    // LNB supply off, which leaves no signal on any frequency.
    const Case cases[] = {
        {"SAT", "TUNER 2500000, 27500, 999, 0, 1, 0"},  // 12250 MHz: beyond the L band
        {"SAT", "TUNER 500000, 27500, 999, 1, 1, 1"},   // 11100 MHz on 10600: below it
        {"SAT", "TUNER 2016000, 27500, 999, 0, 2, 0"},  // LNB without power
        {"DTT", "TUNER 100000, 0"},
        {"DTT", "TUNER 300000, 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tune);
        DeviceSettings settings;
        settings.input[0] = c.input;
        Device device(settings);
        EXPECT_EQ(device.Answer(c.tune, 0), kOk);
        // Even long after the tune the list stays away with an error of its own, unlike the "not
        // ready yet" of a running download. A program that waits for the list can stop asking.
        EXPECT_EQ(device.Answer("GETLISTTUNER", kLater), "ERROR 12\r\n");
        const std::string status = device.Answer("STATUS", kLater);
        EXPECT_EQ(IntField(status, 9), 0);
        EXPECT_EQ(IntField(status, 0), 0);
        // Service 1001 is in the list of an input with a signal. Without one there is no list to
        // find it in, so adding it fails as for an unknown service.
        EXPECT_EQ(device.Answer("SERVICEADD 1001, 0, 0", kLater), "ERROR 63\r\n");
    }
}

// The tune and the request carry the same time, so neither the lock nor the search may take even a
// millisecond when the download time is 0.
TEST(DevsimTuner, WithoutDownloadTimeTheListIsThereAtOnce) {
    DeviceSettings settings;
    settings.downloadMs = 0;
    Device device(settings);
    EXPECT_EQ(device.Answer("TUNER 2054000, 27500, 999, 0, 1, 0", 100), kOk);
    EXPECT_TRUE(device.Answer("GETLISTTUNER", 100).starts_with("OK 20\r\n"));
}

TEST(DevsimTuner, ResetRestartsTheDownloads) {
    DeviceSettings settings = Dual("SAT", "DTT");
    settings.downloadMs = 1000;
    Device device(settings);
    // A new box has its lists ready before any tune. This check has to come before the reset, as
    // it proves that the errors after it come from the reset.
    EXPECT_TRUE(device.Answer("GETLISTTUNER 1", 10).starts_with("OK"));
    EXPECT_EQ(device.Answer("RESET", 10), kOk);
    EXPECT_EQ(device.Answer("GETLISTTUNER 0", 10), "ERROR 16\r\n");
    EXPECT_EQ(device.Answer("GETLISTTUNER 1", 10), "ERROR 16\r\n");
    // The reset came at 10 with a download time of 1000, so the list is back from 1010 on; 2000 is
    // well past that.
    EXPECT_TRUE(device.Answer("GETLISTTUNER 1", 2'000).starts_with("OK"));
}

// ---- service lists ------------------------------------------------------------------

TEST(DevsimServices, TheDefaultListIsARealisticMix) {
    Device device(DeviceSettings{});
    const auto lines = SplitLines(device.Answer("GETLISTTUNER", 0));
    // One head line with the count and then one line for each of the twenty services.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "OK 20");
    std::set<std::string> types, ids;
    // Each flag stands for a trap in reading the list: a comma or a blank inside a name, a name
    // holding the word "ERROR", an id that does not fit a signed 16-bit number, and a byte beyond
    // ASCII. A new default list must keep all five, as other tests rely on such names.
    bool comma = false, error = false, high = false, letter = false, blank = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Only the first two separators are looked for. All the rest is the name, which may hold
        // commas itself, as "News, Weather & Sport" does.
        const auto first = line.find(", "), second = line.find(", ", first + 2);
        ASSERT_NE(second, std::string::npos) << line;
        const std::string id = line.substr(0, first), type = line.substr(first + 2, second - first - 2);
        const std::string name = line.substr(second + 2);
        EXPECT_TRUE(ParseInRange(id, 0, 65535)) << line;
        ids.insert(id);
        types.insert(type);
        comma |= name.find(',') != std::string::npos;
        error |= name.find("ERROR") != std::string::npos;
        // 32767 is the largest signed 16-bit value. An id above it turns negative in a reader that
        // uses too small a type.
        high |= *ParseInteger(id) > 32767;
        // The cast matters where char is signed: there the byte F9 is negative and would never
        // compare as 0x80 or more.
        letter |= std::any_of(name.begin(), name.end(),
                              [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        blank |= name.find(' ') != std::string::npos;
    }
    // A set drops repeats, so twenty entries mean that no id comes twice.
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_EQ(types, (std::set<std::string>{"T", "t", "R", "r", "D"}));
    EXPECT_TRUE(comma && error && high && letter && blank);
}

TEST(DevsimServices, ListSizeFollowsTheOption) {
    // The sizes include an empty list, which still answers "OK 0" with no further line, and sizes
    // above the default of 20, where services have to be made up with ids that do not repeat.
    for (int count : {0, 1, 15, 21, 120}) {
        DeviceSettings settings;
        settings.services = count;
        Device device(settings);
        const auto lines = SplitLines(device.Answer("GETLISTTUNER", 0));
        // An assertion that ends the test, because the head line read next would not exist in an
        // empty reply.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(count) + 1);
        EXPECT_EQ(lines[0], "OK " + std::to_string(count));
        std::set<int> ids;
        for (const auto& service : MakeServiceList(0, count)) ids.insert(service.id);
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(count));
        // The first 15 leave out the name with "ERROR" inside.
        if (count <= 15) {
            for (const auto& line : lines) EXPECT_EQ(line.find("ERROR"), std::string::npos);
        }
    }
}

TEST(DevsimServices, EditsAnswerWithTheDeviceErrorCodes) {
    DeviceSettings settings;
    // The list must be longer than the output can hold, since the end of the test fills the output
    // and then needs one more service that is not on it yet.
    settings.services = 70;
    settings.downloadMs = 1000;
    Device device(settings);
    struct Step {
        const char* command;
        const char* reply;
    };
    // The steps run in order on one box and build on each other. Adding 1001 twice with the same
    // values is refused, but adding it with another channel number or descrambling flag changes
    // the entry. Removing gives error 60 from an empty output and 62 when other services are
    // there. The id -25536 is what 40000 becomes in signed 16 bits; the box does not turn it back.
    const Step steps[] = {
        {"SERVICEREMOVE 1001", "ERROR 60\r\n"},  // nothing on the output yet
        {"SERVICEADD 1001, 0, 0", "OK\r\n"},
        {"SERVICEADD 1001, 0, 0", "ERROR 62\r\n"},  // already on the output
        {"SERVICEADD 1001, 7, 1", "OK\r\n"},        // a new channel number and descrambling
        {"SERVICEADD 4711, 0, 0", "ERROR 63\r\n"},  // no such service on the input
        {"SERVICEADD 1001, 0", "ERROR 99\r\n"},     // a CAM box wants the decrypt value
        {"SERVICEADD x, 0, 0", "ERROR 99\r\n"},
        {"SERVICEADD -25536, 0, 0", "ERROR 99\r\n"},
        {"SERVICEADD 1, 1001, 0, 0", "ERROR 99\r\n"},  // a one-input box takes no side
        {"SERVICEREMOVE 1004", "ERROR 62\r\n"},        // not on the output
        {"SERVICEREMOVE", "ERROR 99\r\n"},
        {"SERVICEADD 40005, 3, 1", "OK\r\n"},
        {"SERVICEREMOVE 1001", "OK\r\n"},
        {"SERVICERESET", "OK\r\n"},
        {"SERVICERESET", "OK\r\n"},
        {"SERVICERESET 1", "ERROR 17\r\n"},
    };
    for (const auto& step : steps) EXPECT_EQ(device.Answer(step.command, 0), step.reply) << step.command;
    // An empty output is reported as an error and not as "OK 0", unlike the list of an input
    // without services.
    EXPECT_EQ(device.Answer("GETLISTCHANNEL", 0), "ERROR 16\r\n");

    // While the input downloads its list the box is busy.
    EXPECT_EQ(device.Answer("TUNER 2016000, 27500, 999, 0, 1, 0", 10'000), kOk);
    // Half of the 1000 ms download has passed. The reset and the removal are refused too, although
    // they need nothing from the list being loaded.
    for (const char* command : {"SERVICEADD 1001, 0, 0", "SERVICEREMOVE 1001", "SERVICERESET"})
        EXPECT_EQ(device.Answer(command, 10'500), "ERROR 64\r\n") << command;

    // A full output list refuses the next service.
    const auto services = MakeServiceList(0, 70);
    // At 20000 the download begun at 10000 is over. The loop uses the first services of the list,
    // each once, so no step can fail as a repeat, and it ends the test at the first failure
    // because the check after it needs a full output.
    for (int i = 0; i < kOutputCapacity; ++i)
        ASSERT_EQ(device.Answer("SERVICEADD " + std::to_string(services[i].id) + ", 0, 0", 20'000), kOk) << i;
    // This service is known to the input and not yet on the output, so the lack of room is the
    // only reason left for refusing it.
    EXPECT_EQ(device.Answer("SERVICEADD " + std::to_string(services[kOutputCapacity].id) + ", 0, 0", 20'000),
              "ERROR 61\r\n");
}

// Four values mean that the first is the side; three go to input A. A remultiplexer keeps one
// output list for each input, so both channels may use number 4 and each list shows its own
// service alone.
TEST(DevsimServices, SideDigitsOfServiceEditsOnATwoInputBox) {
    Device device(Dual("SAT", "DTT", "REMULTIPLEXER"));
    EXPECT_EQ(device.Answer("SERVICEADD 1, 2001, 4, 0", 0), kOk);
    EXPECT_EQ(device.Answer("SERVICEADD 1, 1001, 4, 0", 0), "ERROR 63\r\n");  // 1001 is on input A
    EXPECT_EQ(device.Answer("SERVICEADD 2, 2001, 4, 0", 0), "ERROR 17\r\n");
    EXPECT_EQ(device.Answer("SERVICEADD 1001, 4, 0", 0), kOk);  // no side: input A
    EXPECT_EQ(device.Answer("GETLISTCHANNEL 1", 0), "OK 1\r\n2001, T, Channel One, 4, 0\r\n");
    EXPECT_EQ(device.Answer("GETLISTCHANNEL 0", 0), "OK 1\r\n1001, T, Channel One, 4, 0\r\n");
    // Input A still has 1001 on its output, so the answer is "not on the output" and not the error
    // for an empty one. That 2001 is on the other list does not help.
    EXPECT_EQ(device.Answer("SERVICEREMOVE 0, 2001", 0), "ERROR 62\r\n");
    EXPECT_EQ(device.Answer("SERVICEREMOVE 1, 2001", 0), kOk);
    EXPECT_EQ(device.Answer("GETLISTCHANNEL 1", 0), "ERROR 16\r\n");
    // Emptying the list by a reset leaves it in the same state as removing the last service did
    // for input B: both answer with error 16.
    EXPECT_EQ(device.Answer("SERVICERESET 0", 0), kOk);
    EXPECT_EQ(device.Answer("GETLISTCHANNEL 0", 0), "ERROR 16\r\n");
}

TEST(DevsimServices, OutputListLinesHaveTheFieldsOfTheBoxKind) {
    // The services are added in the order given and the whole reply is then compared, so a row
    // also fixes the order of the lines: that in which the services were added.
    struct Case {
        DeviceSettings settings;
        std::vector<const char*> adds;
        const char* list;
        const char* reply;
    };
    // A box without a CAM takes two values in "SERVICEADD", as there is nothing to descramble, and
    // leaves that flag out of its short lines.
    DeviceSettings free;
    free.ci = "FREE";
    free.mode = "REMULTIPLEXER";
    DeviceSettings remux;
    remux.mode = "REMULTIPLEXER";
    DeviceSettings twin = Dual("SAT", "SAT", "MULTIPLEXER");
    DeviceSettings full = remux;
    // The long lines add three fields at the end. On a box without a CAM the descrambling flag
    // then has to appear as well, as 0, or the side and the new id would each stand one place too
    // early.
    full.remuxFullLines = true;
    DeviceSettings fullFree = free;
    fullFree.remuxFullLines = true;
    DeviceSettings fullTwo = Dual("SAT", "SAT", "REMULTIPLEXER");
    fullTwo.remuxFullLines = true;
    // In the last row service 1028 is taken from both inputs onto one output, where an id may
    // stand only once. The first keeps its id and sends 0 for flag and new id; the second sends
    // flag 1 and 33796, which is 1028 + 32768. Service 2019 also comes from the second input but
    // clashes with nothing, so it keeps its id.
    const Case cases[] = {
        // Only a remultiplexer sends the short per-input form.
        {remux, {"SERVICEADD 1004, 5, 1"}, "GETLISTCHANNEL", "OK 1\r\n1004, t, Channel Two HD, 5, 1\r\n"},
        {free, {"SERVICEADD 1007, 0"}, "GETLISTCHANNEL", "OK 1\r\n1007, R, Radio Classic, 0\r\n"},
        {remux,
         {"SERVICEADD 1010, 2, 1"},
         "GETLISTCHANNEL",
         "OK 1\r\n1010, T, News, Weather & Sport, 2, 1\r\n"},
        // A remultiplexer that sends fields 6 to 8: its input's side, no new id.
        {full,
         {"SERVICEADD 1010, 2, 1"},
         "GETLISTCHANNEL",
         "OK 1\r\n1010, T, News, Weather & Sport, 2, 1, 0, 0, 0\r\n"},
        {fullFree,
         {"SERVICEADD 1007, 4"},
         "GETLISTCHANNEL",
         "OK 1\r\n1007, R, Radio Classic, 4, 0, 0, 0, 0\r\n"},
        {fullTwo,
         {"SERVICEADD 1, 2001, 6, 1"},
         "GETLISTCHANNEL 1",
         "OK 1\r\n2001, T, Channel One, 6, 1, 1, 0, 0\r\n"},
        // A box that names no mode word has one shared output list.
        {DeviceSettings{},
         {"SERVICEADD 1004, 5, 1"},
         "GETLISTCHANNEL",
         "OK 1\r\n1004, t, Channel Two HD, 5, 1, 0, 0, 0\r\n"},
        // One output fed by both inputs: source side, new-id flag and new id.
        {twin,
         {"SERVICEADD 0, 1028, 3, 0", "SERVICEADD 1, 2019, 0, 1", "SERVICEADD 1, 1028, 9, 0"},
         "GETLISTCHANNEL 0",
         "OK 3\r\n1028, T, Music Box, 3, 0, 0, 0, 0\r\n2019, r, Jazz Lounge, 0, 1, 1, 0, 0\r\n"
         "1028, T, Music Box, 9, 0, 1, 1, 33796\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        Device device(c.settings);
        for (const char* add : c.adds) EXPECT_EQ(device.Answer(add, 0), kOk) << add;
        EXPECT_EQ(device.Answer(c.list, 0), c.reply);
    }
}

TEST(DevsimServices, ASharedOutputResetClearsOneInputsServices) {
    Device device(Dual("SAT", "DTT", "MULTIPLEXER"));
    EXPECT_EQ(device.Answer("SERVICEADD 0, 1001, 0, 0", 0), kOk);
    EXPECT_EQ(device.Answer("SERVICEADD 1, 2001, 0, 0", 0), kOk);
    EXPECT_EQ(device.Answer("SERVICERESET 1", 0), kOk);
    // Either side may be asked for the shared list and gives the same answer. The reset named
    // input 1, so only the service that came from there is gone.
    EXPECT_EQ(device.Answer("GETLISTCHANNEL 0", 0), "OK 1\r\n1001, T, Channel One, 0, 0, 0, 0, 0\r\n");
    EXPECT_EQ(device.Answer("GETLISTCHANNEL 1", 0), "OK 1\r\n1001, T, Channel One, 0, 0, 0, 0, 0\r\n");
}

// ---- output channel ---------------------------------------------------------------------

TEST(DevsimChannel, ReadsBackEachOutputKindInTheFormOfTheVersion) {
    struct Case {
        const char* output;
        const char* hard;
        const char* write;
        const char* read;
    };
    // A DVB-T output has nine values on the 2.90 box and seven from 3.00 on, while cable and
    // satellite have four. The last two rows show how the limits are rounded, with halves going to
    // the even number: 47.5 becomes 48 and 858.5 becomes 858, so both are inside. Rounding halves
    // up would make the second 859 and refuse it.
    const Case cases[] = {
        {"DVB-T", "2.90", "CHANNEL 474000, 1, 2, 1, 1, 3, 1, 1, 1234",
         "OK 474000, 1, 2, 1, 1, 3, 1, 1, 1234\r\n"},
        {"DVB-T", "3.00", "CHANNEL 474000, 1, 2, 1, 3, 1, 1234", "OK 474000, 1, 2, 1, 3, 1, 1234\r\n"},
        {"DVB-T", "3.10", "CHANNEL 858000, 4, 0, 3, 0, 0, 65535", "OK 858000, 4, 0, 3, 0, 0, 65535\r\n"},
        {"DVB-C", "3.10", "CHANNEL 346000, 4, 1, 6900", "OK 346000, 4, 1, 6900\r\n"},
        {"DVB-S", "2.50", "CHANNEL 700000, 2, 2, 12000", "OK 700000, 2, 2, 12000\r\n"},
        // The ends of what the program's boxes hold, 48 to 858 MHz on the whole value.
        {"DVB-C", "3.10", "CHANNEL 47500, 4, 1, 6900", "OK 47500, 4, 1, 6900\r\n"},
        {"DVB-T", "3.10", "CHANNEL 858500, 4, 0, 3, 0, 0, 1", "OK 858500, 4, 0, 3, 0, 0, 1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        DeviceSettings settings = Settings(c.hard);
        settings.output = c.output;
        Device device(settings);
        // The untouched box is asked first: its starting channel must already have the form of its
        // output and version, not only one that was written to it.
        const std::string before = device.Answer("GETCHANNEL", 0);
        EXPECT_EQ(OkFields(before).size(), OkFields(c.read).size());
        EXPECT_EQ(device.Answer(c.write, 0), kOk);
        EXPECT_EQ(device.Answer("GETCHANNEL", 0), c.read);
    }
}

TEST(DevsimChannel, RefusesAChannelOfTheWrongFormAndKeepsTheOldOne) {
    struct Case {
        const char* output;
        const char* hard;
        const char* write;
    };
    // A row should break one rule only, so that its refusal proves that rule. The last one, for
    // example, sends the nine values a 2.90 box expects, which leaves the 40 MHz as the only thing
    // wrong. 47499 and 858501 lie one kHz outside the rounded limits.
    const Case cases[] = {
        {"DVB-T", "3.10", "CHANNEL 474000, 1, 2, 1, 1, 3, 1, 1, 1234"},  // nine values on a 3.x box
        {"DVB-T", "2.90", "CHANNEL 474000, 1, 2, 1, 3, 1, 1234"},        // seven on a 2.x box
        {"DVB-T", "3.10", "CHANNEL 474000, 5, 2, 1, 3, 1, 1234"},        // no sixth code rate
        {"DVB-T", "3.10", "CHANNEL 474000, 1, 2, 1, 3, 1, 70000"},       // cell id above 16 bits
        {"DVB-C", "3.10", "CHANNEL 346000, 5, 1, 6900"},
        {"DVB-C", "3.10", "CHANNEL 346000, 4, 1"},
        {"DVB-S", "3.10", "CHANNEL 700000, 2, 3, 12000"},
        {"DVB-S", "3.10", "CHANNEL 700.5, 2, 2, 12000"},
        // Every output channel lies within 48 to 858 MHz.
        {"DVB-C", "3.10", "CHANNEL 1000000, 2, 1, 6957"},
        {"DVB-C", "3.10", "CHANNEL 47499, 2, 1, 6957"},
        {"DVB-T", "3.10", "CHANNEL 858501, 1, 2, 1, 3, 1, 1234"},
        {"DVB-T", "2.90", "CHANNEL 40000, 1, 2, 1, 1, 3, 1, 1, 1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        DeviceSettings settings = Settings(c.hard);
        settings.output = c.output;
        Device device(settings);
        const std::string before = device.Answer("GETCHANNEL", 0);
        EXPECT_EQ(device.Answer(c.write, 0), kBadValues);
        // The values are checked before any of them is stored. Otherwise a line that is bad only
        // in its last value, such as the cell id 70000, would leave a new frequency behind.
        EXPECT_EQ(device.Answer("GETCHANNEL", 0), before);
    }
}

// ---- status -------------------------------------------------------------------------------

TEST(DevsimStatus, HasFifteenFieldsOfTheParsersWidths) {
    using W = Width;
    struct Case {
        const char* input;
        const char* hard;
        std::int64_t levelLow, levelHigh, qualityLow, qualityHigh;
        std::vector<Width> levelWidths;  // fields 10 and 11
    };
    // The scale of level and quality depends on the input and, for satellite, on the hardware
    // version: the 2.50 box stays within a narrow band and the 3.00 box may use the full 16 bits.
    // Terrestrial values are percentages in a smaller type, and ASI has no signal to measure and
    // sends 0.
    const Case cases[] = {
        {"SAT", "2.50", 25, 230, 1000, 9300, {W::Int32, W::Int32}},
        {"SAT", "3.00", 0, 65535, 0, 65535, {W::Int32, W::Int32}},
        {"DTT", "3.10", 0, 100, 0, 100, {W::Int16, W::Int16}},
        {"ASI", "3.10", 0, 0, 0, 0, {W::Int32, W::Int32}},
    };
    for (const auto& c : cases) {
        for (const char* output : {"DVB-T", "DVB-C", "DVB-S"}) {
            SCOPED_TRACE(std::string(c.input) + " " + c.hard + " " + output);
            DeviceSettings settings = Settings(c.hard);
            settings.input[0] = c.input;
            settings.output = output;
            Device device(settings);
            // The bit rate in field 1 is checked to be above 0 further down, which needs a service
            // on the output.
            ASSERT_EQ(device.Answer("SERVICEADD 1001, 0, 0", 0), kOk);
            // The values change with time, so they are sampled over a minute. The uneven step
            // gives eight readings, from 0 to 55433, that do not fall on round times.
            for (std::int64_t now = 0; now < 60'000; now += 7'919) {
                const auto fields = OkFields(device.Answer("STATUS", now));
                ExpectWidths(fields, {W::Int32, W::Int32, W::Int32, W::Byte, W::Int16, W::Int16, W::Int16,
                                      W::Int16, W::Int32, W::Byte, c.levelWidths[0], c.levelWidths[1],
                                      W::Int32, W::Int16, W::Byte});
                // A short reply has been reported already by then; reading its later fields would
                // run past the end of the list.
                if (fields.size() != 15) break;
                const auto level = *ParseInteger(fields[10]), quality = *ParseInteger(fields[11]);
                EXPECT_GE(level, c.levelLow);
                EXPECT_LE(level, c.levelHigh);
                EXPECT_GE(quality, c.qualityLow);
                EXPECT_LE(quality, c.qualityHigh);
                EXPECT_EQ(fields[9], "1");               // the input is locked
                EXPECT_EQ(fields[14], "1");              // and so is the output
                EXPECT_GT(*ParseInteger(fields[1]), 0);  // one service on the output
                // Made into a string first, so that the letters are compared and not two
                // addresses.
                if (std::string(c.input) == "ASI") {
                    EXPECT_EQ(fields[13], "188");
                }
            }
        }
    }
}

TEST(DevsimStatus, ValuesDriftSlowly) {
    Device device(DeviceSettings{});
    const auto levelAt = [&](std::int64_t now) { return IntField(device.Answer("STATUS", now), 10); };
    std::set<std::int64_t> seen;
    for (std::int64_t now = 0; now < 20'000; now += 1'000) {
        seen.insert(levelAt(now));
        // The level may move by at most 400 in 200 ms. This alone would pass for a frozen value,
        // which is why the readings are also collected.
        EXPECT_LE(std::llabs(levelAt(now + 200) - levelAt(now)), 400) << now;  // one display tick apart
    }
    // Twenty readings a second apart must give at least six different levels, or a display of them
    // would look dead.
    EXPECT_GT(seen.size(), 5u);
}

TEST(DevsimStatus, ReportsOverflowWhenTheOutputCannotCarryItsServices) {
    DeviceSettings settings;
    settings.output = "DVB-S";
    Device device(settings);
    // 1000 Ksym/s at code rate 1/2 carries under a megabit.
    ASSERT_EQ(device.Answer("CHANNEL 700000, 0, 0, 1000", 0), kOk);
    // The output set above carries 1000 Ksym/s at 2 bits a symbol, halved by the code rate and cut
    // by 188/204 for error correction: about 922 kbit/s. A single television service is enough to
    // exceed that.
    ASSERT_EQ(device.Answer("SERVICEADD 1001, 0, 0", 0), kOk);
    const std::string first = device.Answer("STATUS", 0);
    // The overflow flag is set and the load stops at 100 instead of going above it.
    EXPECT_EQ(IntField(first, 3), 1);
    EXPECT_EQ(IntField(first, 5), 100);
    const std::string second = device.Answer("STATUS", 200);
    // No command lies between the two readings, so the counter must grow with the time alone for
    // as long as the overflow lasts.
    EXPECT_GT(IntField(second, 8), IntField(first, 8));  // the overflow counter runs
}

// A status without a digit speaks for input A. The value 188 in field 13 proves that the digit 1
// reached the ASI input.
TEST(DevsimStatus, SidesOfATwoInputBox) {
    Device device(Dual("SAT", "ASI"));
    EXPECT_EQ(IntField(device.Answer("STATUS 1", 0), 13), 188);
    EXPECT_EQ(IntField(device.Answer("STATUS 0", 0), 0), IntField(device.Answer("STATUS", 0), 0));
    EXPECT_EQ(device.Answer("STATUS 2", 0), kBadValues);
    Device single{DeviceSettings{}};
    EXPECT_EQ(single.Answer("STATUS 1", 0), kBadValues);
}

// ---- NIT and modes ------------------------------------------------------------------------

TEST(DevsimNit, ReadsBackWhatSetNitWrote) {
    // Five values carry the side first and four go to input A. The written values come back as the
    // first four fields; the last two belong to the input and cannot be set, so 318 and 5400 read
    // the same before and after a write.
    Device device(Dual("SAT", "DTT"));
    EXPECT_EQ(device.Answer("SETNIT 1, 1, 12345, 0, 77", 0), kOk);
    EXPECT_EQ(device.Answer("GETNIT 1", 0), "OK 1, 12345, 0, 77, 12290, 771\r\n");
    EXPECT_EQ(device.Answer("GETNIT 0", 0), "OK 0, 0, 0, 0, 318, 5400\r\n");
    EXPECT_EQ(device.Answer("SETNIT 1, 12345, 1, 65535", 0), kOk);  // no side: input A
    EXPECT_EQ(device.Answer("GETNIT 0", 0), "OK 1, 12345, 1, 65535, 318, 5400\r\n");
    // The third line shows why the count decides: its four values are read as the form without a
    // side, so 12345 falls on the second flag, which may be 0 or 1 only. The side is not guessed
    // from the values.
    for (const char* bad : {"SETNIT 2, 12345, 0, 77", "SETNIT 1, 65536, 0, 77", "SETNIT 1, 1, 12345, 0",
                            "SETNIT 0, 1, 1, 12345, 0, 77"})
        EXPECT_EQ(device.Answer(bad, 0), kBadValues) << bad;
    ExpectWidths(OkFields(device.Answer("GETNIT 1", 0)),
                 {Width::Byte, Width::Int32, Width::Byte, Width::Int32, Width::Int32, Width::Int32});
}

TEST(DevsimModes, OutputModeAndWorkingMode) {
    // Plain "MODE" and the "microchip" form are two separate settings: after "MODE 6" the second
    // still reads "0, 0". The blank before a comma is dropped when the line is split.
    Device device(Dual("SAT", "SAT", "REMULTIPLEXER"));
    EXPECT_EQ(device.Answer("GETMODE", 0), "OK 0\r\n");
    EXPECT_EQ(device.Answer("MODE 6", 0), kOk);
    EXPECT_EQ(device.Answer("GETMODE", 0), "OK 6\r\n");
    EXPECT_EQ(device.Answer("MODE 7", 0), kBadValues);
    EXPECT_EQ(device.Answer("GETMODE microchip", 0), "OK 0, 0\r\n");
    EXPECT_EQ(device.Answer("SETMODE microchip, 1 ,0", 0), kOk);
    EXPECT_EQ(device.Answer("GETMODE microchip", 0), "OK 1, 0\r\n");
    // Both inputs now share one output, and "VERSION" says so.
    EXPECT_TRUE(device.SharedOutput());
    EXPECT_TRUE(device.Answer("VERSION", 0).ends_with(", MULTIPLEXER\r\n"));
    // Setting the first value back to 0 parts the outputs again, and the mode word in "VERSION"
    // follows. The second value is stored on its own and does not affect that word.
    EXPECT_EQ(device.Answer("SETMODE microchip, 0 ,7", 0), kOk);
    EXPECT_TRUE(device.Answer("VERSION", 0).ends_with(", REMULTIPLEXER\r\n"));
    EXPECT_EQ(device.Answer("GETMODE microchip", 0), "OK 0, 7\r\n");
    // The first value may be 0 or 1, and the word "microchip" may not be left out; both faults
    // give the error for bad values, as the command itself is known.
    EXPECT_EQ(device.Answer("SETMODE microchip, 2 ,0", 0), kBadValues);
    EXPECT_EQ(device.Answer("SETMODE 1 ,0", 0), kBadValues);
}

// ---- Common Interface ------------------------------------------------------------------------

TEST(DevsimCam, ModuleInfoFollowsTheVersionGates) {
    struct Case {
        const char* hard;
        const char* soft;
        std::size_t fields;
        std::int64_t manufacturerId;  // field 3 as sent
    };
    // The two gates are independent. The reset counter, a tenth field, needs hardware 2.2 and
    // software 2.33 together; the order of the bytes depends on the software alone. The id 714 is
    // 02CA in hex, and with its bytes swapped CA02, which is 51714. The second row has the swap
    // without the counter.
    const Case cases[] = {
        {"2.20", "2.33", 10, 714},   // reset counter from 2.2 / 2.33 on
        {"2.10", "2.50", 9, 51714},  // 2.43 and later send the words low byte first
        {"2.50", "2.32", 9, 714},   {"3.10", "2.42", 10, 714}, {"3.10", "2.43", 10, 51714},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + "/" + c.soft);
        Device device(Settings(c.hard, c.soft));
        const auto fields = OkFields(device.Answer("CAMMODULEINFO", 0));
        ASSERT_EQ(fields.size(), c.fields);
        // The first field is the state, 2 for a module that is ready, and the second tells whether
        // one is inserted. The name keeps place 8 in both forms because the counter comes after
        // it.
        EXPECT_EQ(fields[0], "2");
        EXPECT_EQ(fields[1], "1");
        EXPECT_EQ(*ParseInteger(fields[3]), c.manufacturerId);
        EXPECT_EQ(fields[8], "PowerCam V2.2");
    }
}

TEST(DevsimCam, TheConfiguratorFindsTheModuleInItsCatalogue) {
    struct Case {
        const char* module;
        const char* key;
    };
    // The key is made of fields 7, 3 and 4 as four hex digits each, followed by the name. Names
    // must match byte for byte, including the single byte F9. Ids whose two bytes differ, such as
    // 0123, reveal a missing swap; FFFF would hide it.
    const Case cases[] = {
        {"PowerCam V2.2", "3000_02CA_1260_PowerCam V2.2"},
        {"ASTON", "0100_FFFF_0100_ASTON"},
        {"Tiv\xF9Sat", "0000_FFFF_0100_Tiv\xF9Sat"},
        {"Home Made CAM", "0ABC_0123_0456_Home Made CAM"},
    };
    // One version on each side of 2.43: the words go out in different byte order, yet the key must
    // come out the same.
    for (const char* soft : {"2.42", "4.00"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(soft) + " " + c.module);
            DeviceSettings settings = Settings("3.10", soft);
            settings.camModule = c.module;
            Device device(settings);
            const auto fields = OkFields(device.Answer("CAMMODULEINFO", 0));
            ASSERT_GE(fields.size(), 9u);
            // What the configurator does: swap the words back from 2.43 on.
            const bool swapped = VersionNumber(soft) >= 2.43f;
            const auto word = [&](std::size_t i) {
                const int v = static_cast<int>(*ParseInteger(fields[i]));
                // Swapping twice restores the word: from CA02 the low byte 02 moves up and the
                // high byte CA moves down, giving 02CA.
                return swapped ? ((v & 0xFF) << 8) | ((v >> 8) & 0xFF) : v;
            };
            char key[64];
            std::snprintf(key, sizeof key, "%04X_%04X_%04X_", word(7), word(3), word(4));
            // The name is added as a string and not printed into the buffer, so its length does
            // not matter there; the buffer holds just the fifteen characters before it.
            EXPECT_EQ(key + fields[8], c.key);
        }
    }
}

TEST(DevsimCam, PullingAndInsertingTheModule) {
    Device device(DeviceSettings{});
    EXPECT_TRUE(device.Answer("CAMMODULESUPPORT", 0).starts_with("OK 6\r\n"));
    // Pulling and inserting carry a time like the commands do, because the module needs a while to
    // start and its state depends on how long it has been in.
    device.SetCamInserted(false, 1'000);
    // Without a module the reply keeps all ten fields, with zeros and an empty name, so that it is
    // read like any other.
    EXPECT_EQ(device.Answer("CAMMODULEINFO", 1'000), "OK 0, 0, 0, 0, 0, 0, 0, 0, , 0\r\n");
    EXPECT_TRUE(device.Answer("CAMMODULESUPPORT", 1'000).starts_with("ERROR"));
    device.SetCamInserted(true, 2'000);
    // 100 ms after the insertion the module is present but still starting, and its systems cannot
    // be asked for; 500 ms after it, it is ready.
    EXPECT_EQ(IntField(device.Answer("CAMMODULEINFO", 2'100), 0), 1);  // initialising
    EXPECT_TRUE(device.Answer("CAMMODULESUPPORT", 2'100).starts_with("ERROR"));
    const std::string ready = device.Answer("CAMMODULEINFO", 2'500);
    EXPECT_EQ(IntField(ready, 0), 2);
    EXPECT_EQ(IntField(ready, 9), 1);  // the reset counter counts the insertion
    const auto lines = SplitLines(device.Answer("CAMMODULESUPPORT", 2'500));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "OK 6");
    // Begins after the head line. Each system is sent as exactly four capital hex digits without a
    // prefix, so a small letter or a dropped leading zero fails here.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 4u);
        EXPECT_EQ(lines[i].find_first_not_of("0123456789ABCDEF"), std::string::npos) << lines[i];
    }
}

TEST(DevsimCam, AFreeToAirBoxHasNoModule) {
    DeviceSettings settings;
    settings.ci = "FREE";
    Device device(settings);
    // The two module commands differ on such a box: this one still answers and says that no module
    // is in, the other is not known at all.
    EXPECT_EQ(IntField(device.Answer("CAMMODULEINFO", 0), 1), 0);
    EXPECT_EQ(device.Answer("CAMMODULESUPPORT", 0), kUnknownCommand);
    // It still answers for its CAM working mode: the configurator asks for it on two-input boxes.
    EXPECT_TRUE(device.Answer("GETCAMWORKINGMODE", 0).starts_with("OK "));
}

TEST(DevsimCam, WorkingModeHasTheShortOrTheLongFormByHardwareVersion) {
    struct Case {
        const char* hard;
        bool longForm;
    };
    // The form does not follow a single limit. It is long from 2.50 on, short again at 3.00 and
    // long once more from 3.10, so a plain "at least 2.50" would be wrong for the 3.00 box.
    const Case cases[] = {{"2.40", false}, {"2.50", true}, {"2.90", true},
                          {"3.00", false}, {"3.10", true}, {"4.00", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hard);
        Device device(Settings(c.hard));
        EXPECT_EQ(OkFields(device.Answer("GETCAMWORKINGMODE", 0)).size(), c.longForm ? 6u : 1u);
        // Every box is sent both forms and must take exactly one. The reading afterwards shows
        // that the refused form has left no trace.
        const char* longWrite = "SETCAMWORKINGMODE 2, 0, 5000, 2000, 300, 50";
        EXPECT_EQ(device.Answer(longWrite, 0), c.longForm ? kOk : kBadValues);
        EXPECT_EQ(device.Answer("SETCAMWORKINGMODE 1", 0), c.longForm ? kBadValues : kOk);
        EXPECT_EQ(device.Answer("GETCAMWORKINGMODE", 0),
                  c.longForm ? "OK 2, 0, 5000, 2000, 300, 50\r\n" : "OK 1\r\n");
    }
}

TEST(DevsimCam, TheLongFormRefusesValuesOutsideTheModulesLimits) {
    // The accepted lines mark the limits: 0 to 2 for the mode, 0 or 1 for the flag, 10 to 10000
    // for the first two timings and 0 to 10000 for the last two. The second line is also the state
    // that has to stand at the end.
    Device device(Settings("3.10"));
    for (const char* good :
         {"SETCAMWORKINGMODE 0, 1, 10, 10, 0, 0", "SETCAMWORKINGMODE 2, 0, 10000, 10000, 10000, 10000"})
        EXPECT_EQ(device.Answer(good, 0), kOk) << good;
    // Each line has one value out of place, mostly by a single step, and an empty value counts as
    // wrong instead of as 0.
    for (const char* bad :
         {"SETCAMWORKINGMODE 3, 0, 2000, 100, 1000, 1000", "SETCAMWORKINGMODE 0, 2, 2000, 100, 1000, 1000",
          "SETCAMWORKINGMODE 0, 1, 9, 100, 1000, 1000", "SETCAMWORKINGMODE 0, 1, 2000, 9, 1000, 1000",
          "SETCAMWORKINGMODE 0, 1, 10001, 100, 1000, 1000", "SETCAMWORKINGMODE 0, 1, 2000, 100, -1, 1000",
          "SETCAMWORKINGMODE 0, 1, 2000, 100, 1000, 10001", "SETCAMWORKINGMODE 0, 1, , 100, 1000, 1000"})
        EXPECT_EQ(device.Answer(bad, 0), kBadValues) << bad;
    // A refused write changes nothing.
    EXPECT_EQ(device.Answer("GETCAMWORKINGMODE", 0), "OK 2, 0, 10000, 10000, 10000, 10000\r\n");
}

// A box set up by other means may hold timings outside what a write may set:
// it reports them and takes them back as they are, but refuses to be set to
// another timing outside the limits.
TEST(DevsimCam, TheLongFormTakesBackTheTimingsTheBoxHolds) {
    // The timings come in through the command line, which takes 5, 20000 and 10001 although a
    // write could not set them. The 0 between them lies within the limits.
    const auto parsed = ParseArguments({"--hard", "3.10", "--cam-timers", "5,20000,0,10001"});
    ASSERT_TRUE(parsed.config) << parsed.error;
    Device device(parsed.config->device);
    EXPECT_EQ(device.Answer("GETCAMWORKINGMODE", 0), "OK 0, 1, 5, 20000, 0, 10001\r\n");
    // In each line one timing differs by one from the held value and lies outside its limits. The
    // other three are as held, so a single strange timing is enough for a refusal.
    for (const char* bad :
         {"SETCAMWORKINGMODE 0, 0, 6, 20000, 0, 10001", "SETCAMWORKINGMODE 0, 0, 5, 20001, 0, 10001",
          "SETCAMWORKINGMODE 0, 0, 5, 20000, 0, 10002", "SETCAMWORKINGMODE 0, 0, 5, 20000, -1, 10001"})
        EXPECT_EQ(device.Answer(bad, 0), kBadValues) << bad;
    // The mode and the flag change while the timings are sent back unchanged. Without the
    // exception for held values such a box could not have its mode set at all.
    EXPECT_EQ(device.Answer("SETCAMWORKINGMODE 2, 0, 5, 20000, 0, 10001", 0), kOk);
    EXPECT_EQ(device.Answer("GETCAMWORKINGMODE", 0), "OK 2, 0, 5, 20000, 0, 10001\r\n");
    // Once set to another timing, the old one is outside the limits like any other.
    EXPECT_EQ(device.Answer("SETCAMWORKINGMODE 2, 0, 100, 20000, 0, 10001", 0), kOk);
    // Each timing is compared with what the box holds for it now. The first was changed to 100, so
    // 5 is no longer held; 20000 and 10001 still are, which is why the write before this one
    // passed.
    EXPECT_EQ(device.Answer("SETCAMWORKINGMODE 2, 0, 5, 20000, 0, 10001", 0), kBadValues);
    // The refused write must not bring back the 5.
    EXPECT_EQ(device.Answer("GETCAMWORKINGMODE", 0), "OK 2, 0, 100, 20000, 0, 10001\r\n");
}

// ---- every kind of box ---------------------------------------------------------------------

TEST(DevsimKinds, EveryKindOfBoxAnswersTheReadsInTheParsersGrammar) {
    using W = Width;
    // Combined with the loops below this makes 5 x 4 x 3 x 2 = 120 boxes. All are asked at time 0
    // and before any tune, when a new box is locked and has its lists ready.
    const char* inputs[] = {"SAT", "DVB-SAT", "DTT", "DVB-DTT", "ASI"};
    for (const char* input1 : inputs) {
        for (const char* input2 : {"NONE", "SAT", "DTT", "ASI"}) {
            for (const char* output : {"DVB-T", "DVB-C", "DVB-S"}) {
                for (const char* hard : {"2.50", "3.10"}) {
                    SCOPED_TRACE(std::string(input1) + "/" + input2 + " " + output + " " + hard);
                    DeviceSettings settings = Dual(input1, input2);
                    settings.output = output;
                    settings.hard = hard;
                    Device device(settings);
                    // "NONE" as the second input makes a box with one input: it leaves that field
                    // out of "VERSION" and is asked without a side digit.
                    const bool dual = std::string(input2) != "NONE";
                    EXPECT_EQ(OkFields(device.Answer("VERSION", 0)).size(), dual ? 7u : 6u);
                    const auto channel = OkFields(device.Answer("GETCHANNEL", 0));
                    // Only the DVB-T output changes its form with the version: nine fields at 2.50
                    // and seven at 3.10. The other outputs have four on both.
                    const bool nine = std::string(output) == "DVB-T" && std::string(hard) == "2.50";
                    const bool seven = std::string(output) == "DVB-T" && !nine;
                    EXPECT_EQ(channel.size(), nine ? 9u : seven ? 7u : 4u);
                    for (int side = 0; side < (dual ? 2 : 1); ++side) {
                        const std::string digit = dual ? " " + std::to_string(side) : "";
                        const std::string kind = side == 0 ? input1 : input2;
                        const auto tuner = OkFields(device.Answer("GETTUNER" + digit, 0));
                        // The end of the name decides, so "DVB-SAT" counts as "SAT" and "DVB-DTT"
                        // as "DTT"; what is left is ASI.
                        const std::size_t tunerFields = kind.ends_with("SAT")   ? 6
                                                        : kind.ends_with("DTT") ? 13
                                                                                : 3;
                        EXPECT_EQ(tuner.size(), tunerFields) << kind;
                        EXPECT_EQ(OkFields(device.Answer("STATUS" + digit, 0)).size(), 15u);
                        ExpectWidths(OkFields(device.Answer("GETNIT" + digit, 0)),
                                     {W::Byte, W::Int32, W::Byte, W::Int32, W::Int32, W::Int32});
                        const auto lines = SplitLines(device.Answer("GETLISTTUNER" + digit, 0));
                        ASSERT_EQ(lines.size(), 21u);
                        EXPECT_EQ(lines[0], "OK 20");
                        // Nothing has been added to the output yet, which is reported as an error
                        // even though the input has its full list.
                        EXPECT_EQ(device.Answer("GETLISTCHANNEL" + digit, 0), "ERROR 16\r\n");
                    }
                }
            }
        }
    }
}

TEST(DevsimKinds, AnswersAnyLineWithOneWellFormedReply) {
    // Whatever arrives, the box answers once, with "OK ..." or an error, every
    // line ended; no input makes it fail.
    std::mt19937 random(99);
    // The known words are mixed with one that does not exist. A new command should be added here,
    // or it will not be met by this test.
    const std::vector<std::string> words = {
        "VERSION",           "TUNER",      "GETTUNER",      "CHANNEL",      "GETCHANNEL", "GETLISTTUNER",
        "GETLISTCHANNEL",    "SERVICEADD", "SERVICEREMOVE", "SERVICERESET", "STATUS",     "CAMMODULEINFO",
        "CAMMODULESUPPORT",  "GETMODE",    "MODE",          "GETNIT",       "SETNIT",     "GETCAMWORKINGMODE",
        "SETCAMWORKINGMODE", "SETMODE",    "RESET",         "XYZ"};
    // Values at the edges of the number types, such as 65536 and 2147483648, one more than signed
    // 16-bit-wide unsigned and 32-bit signed numbers hold, stand beside text, an empty value and
    // values that some command accepts, so that lines also get past the first checks.
    const std::vector<std::string> values = {"0",         "1",          "2",       "-1",    "65535",
                                             "65536",     "2147483648", "999",     "x",     "",
                                             "microchip", "1001",       "2016000", "27500", "474000"};
    for (const auto& settings :
         {DeviceSettings{}, Dual("DTT", "ASI", "MULTIPLEXER"), Settings("2.20", "2.21")}) {
        // One box takes all 20000 lines, so each line meets the state that the earlier ones left:
        // tunes under way, services added, modes changed.
        Device device(settings);
        std::int64_t now = 0;
        for (int i = 0; i < 20'000; ++i) {
            std::string line = words[random() % words.size()];
            const int count = static_cast<int>(random() % 10);
            for (int k = 0; k < count; ++k) line += (k ? ", " : " ") + values[random() % values.size()];
            // About one line in fifty is replaced by 1 to 40 copies of a single byte, which may be
            // a control character, a zero byte or one beyond ASCII.
            if (random() % 50 == 0) line = std::string(1 + random() % 40, static_cast<char>(random() % 256));
            // The time moves on by 0 to 399 ms and never back, so lines meet downloads at
            // different stages.
            now += random() % 400;
            const std::string reply = device.Answer(line, now);
            ASSERT_TRUE(reply.ends_with("\r\n")) << line;
            ASSERT_TRUE(reply.starts_with("OK") || reply.starts_with("ERROR ")) << line << " -> " << reply;
            if (reply.starts_with("ERROR ")) {
                ASSERT_EQ(SplitLines(reply).size(), 1u) << line;
                // The number lies between the six characters of "ERROR " and the two that end the
                // line, eight in all: "ERROR 16" with its line end has ten characters, which
                // leaves two for "16".
                ASSERT_TRUE(ParseInteger(reply.substr(6, reply.size() - 8))) << reply;
            }
        }
    }
}
