/*
 * Checks the exact text of device commands, as CommandText builds them from a state number, a side
 * and the global model records. A row of the big table starts from reset globals, lets its setup
 * fill in what the command needs, and then compares the result with a literal string or expects no
 * command. The two smaller tests go below that level, to the rounding of megahertz to kilohertz in
 * CmdTuner and to the parsing of service ids and output keys. The records are shared between
 * tests, so a reset has to come before each test's own values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "link/Commands.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

using namespace model;
using namespace devlink;

namespace {

// With DualInput False, commands that can name a side leave the number out: side 0 gives GETTUNER,
// not GETTUNER 0.
void OneInput() {
    InputType[0] = "SAT";
    InputType[1] = "NONE";
    DualInput = False;
}
// With DualInput True, side-aware commands name the side, side A included: side 0 gives GETTUNER
// 0. Some commands, such as VERSION and GETCHANNEL, stay bare even then.
void TwoInputs() {
    InputType[0] = "SAT";
    InputType[1] = "SAT";
    DualInput = True;
}

// A table row. Its setup runs right after a reset, so it needs to state just the globals that
// differ from the start values. Rows that call neither OneInput nor TwoInputs take the number of
// inputs from the start state.
struct CommandCase {
    const char* name;
    std::function<void()> setup;
    int state;
    // 0 is side A and 1 is side B. The same number usually picks the record and appears in the
    // command, but rows below pin down exceptions to both.
    int side;
    const char* expected;  // nullptr: no command can be built
};

// Gives each test the start state of the global model, so values left by an earlier test cannot
// leak into a command.
class CommandTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        // A fixed separator keeps the expected texts independent of the locale of the machine
        // running the tests.
        DecimalSeparator = ".";
    }
};

}  // namespace

// Comparison covers the whole string, so the order of the values and the spacing count too. Rows
// that set distinct values for neighbouring fields are the ones that would reveal a swap.
TEST_F(CommandTextTest, EveryCommandForEveryDeviceKind) {
    const CommandCase cases[] = {
        {"reset", OneInput, StateReset, 0, "RESET"},
        {"version", TwoInputs, StateReadVersion, 1, "VERSION"},
        {"get tuner one input", OneInput, StateReadTuner, 0, "GETTUNER"},
        {"get tuner side B", TwoInputs, StateReadTuner, 1, "GETTUNER 1"},
        {"get tuner side A of two", TwoInputs, StateReadTuner, 0, "GETTUNER 0"},
        {"tuner satellite oscillator 0",
         [] {
             OneInput();
             auto& in = InputData[0];
             // The command carries the distance from the oscillator in kilohertz, not the
             // requested frequency: oscillator 0 stands at 9750 MHz, so 10714 - 9750 = 964 MHz is
             // sent as 964000.
             in.RequestedSatFrequency = 10714;
             in.RequestedSatOscillator = 0;
             in.RequestedSatSymbolRate = 22000;
         },
         StateWriteTuner, 0, "TUNER 964000, 22000, 999, 0, 0, 0"},
        {"tuner satellite high band",
         [] {
             OneInput();
             auto& in = InputData[0];
             // Oscillator 1 stands at 10600 MHz: 11766 - 10600 = 1166, sent as 1166000. The last
             // three values are tone, polarization and oscillator, in that order.
             in.RequestedSatFrequency = 11766;
             in.RequestedSatOscillator = 1;
             in.RequestedSatSymbolRate = 27500;
             in.RequestedSatTone = 1;
             in.RequestedSatPolarization = 1;
         },
         StateWriteTuner, 0, "TUNER 1166000, 27500, 999, 1, 1, 1"},
        {"tuner satellite C band",
         [] {
             OneInput();
             // For oscillator 2 the subtraction runs the other way, since the oscillator at 5150
             // MHz lies above the signal: 5150 - 3900 = 1250, sent as 1250000. Taking the
             // oscillator from the frequency would give a negative number.
             InputData[0].RequestedSatFrequency = 3900;
             InputData[0].RequestedSatOscillator = 2;
             InputData[0].RequestedSatSymbolRate = 30000;
             InputData[0].RequestedSatPolarization = 2;
         },
         StateWriteTuner, 0, "TUNER 1250000, 30000, 999, 0, 2, 2"},
        {"tuner satellite unknown oscillator sends 0",
         [] {
             OneInput();
             InputData[0].RequestedSatFrequency = 11000;
             // An oscillator index without a known frequency does not stop the command. The
             // frequency becomes 0, while the index 7 itself still goes out as the last value.
             InputData[0].RequestedSatOscillator = 7;
         },
         StateWriteTuner, 0, "TUNER 0, 0, 999, 0, 0, 7"},
        {"tuner satellite side B carries the digit",
         [] {
             // The side number goes in front of the frequency, and the values come from record 1.
             // The remaining text equals that of the one-input row with the same frequency and
             // symbol rate.
             TwoInputs();
             InputData[1].RequestedSatFrequency = 10714;
             InputData[1].RequestedSatSymbolRate = 22000;
         },
         StateWriteTuner, 1, "TUNER 1, 964000, 22000, 999, 0, 0, 0"},
        {"tuner empty type word counts as satellite",
         [] {
             InputType[0] = "";
             // Here the 0 in the command is a real difference, 9750 - 9750, and the satellite
             // layout of six values shows which branch the empty word took.
             InputData[0].RequestedSatFrequency = 9750;
         },
         StateWriteTuner, 0, "TUNER 0, 0, 999, 0, 0, 0"},
        {"tuner terrestrial",
         [] {
             OneInput();
             InputType[0] = "DTT";
             // Terrestrial input has no oscillator to subtract: the requested megahertz are
             // multiplied by 1000, and the band is the one value that follows.
             InputData[0].RequestedDttFrequency = 506.166f;
             InputData[0].RequestedDttBand = 1;
         },
         StateWriteTuner, 0, "TUNER 506166, 1"},
        {"tuner terrestrial side B has no digit",
         [] {
             TwoInputs();
             // The longer word DVB-DTT is taken as terrestrial too. Unlike the satellite form,
             // this command has no side number even with two inputs, though its values do come
             // from record 1.
             InputType[1] = "DVB-DTT";
             InputData[1].RequestedDttFrequency = 474;
         },
         StateWriteTuner, 1, "TUNER 474000, 0"},
        {"tuner ASI", [] { InputType[0] = "ASI"; }, StateWriteTuner, 0, "TUNER"},
        {"tuner unknown input kind", [] { InputType[0] = "CABLE"; }, StateWriteTuner, 0, nullptr},
        {"tuner terrestrial frequency no number",
         [] {
             InputType[0] = "DTT";
             // NaN cannot be turned into a whole number of kilohertz, so no command may be built,
             // rather than one with an arbitrary number in it.
             InputData[0].RequestedDttFrequency = std::numeric_limits<float>::quiet_NaN();
         },
         StateWriteTuner, 0, nullptr},
        {"tuner satellite frequency beyond the line", [] { InputData[0].RequestedSatFrequency = 2000000000; },
         StateWriteTuner, 0, nullptr},
        {"get channel", TwoInputs, StateReadChannel, 1, "GETCHANNEL"},
        {"channel DVB-T below 3.0: nine values",
         [] {
             // Hardware version 2.9 selects the long layout, whose nine values follow the order of
             // the assignments below.
             HardVersion = "2.9";
             auto& o = OutputData[0];
             o.DvbtFrequency = 474;
             o.DvbtFec = 2;
             o.DvbtMapping = 1;
             o.DvbtBand = 0;
             o.DvbtMode = 1;
             o.DvbtGuard = 3;
             o.DvbtInDepth = 1;
             o.DvbtCellIdStatus = 1;
             o.DvbtCellIdValue = 4321;
         },
         StateWriteChannel, 0, "CHANNEL 474000, 2, 1, 0, 1, 3, 1, 1, 4321"},
        {"channel DVB-T from 3.0: seven values",
         [] {
             HardVersion = "3.0";
             OutputType[0] = "DVB-T";
             auto& o = OutputData[0];
             o.DvbtFrequency = 474;
             o.DvbtFec = 2;
             o.DvbtMapping = 1;
             // Mode and in-depth are set to 1 on purpose: from 3.0 on they are left out of the
             // command. What remains after the mapping is band 0, guard 3, cell id status 0 and
             // cell id 7, so a 1 in those places would mean a dropped field had slipped back in.
             o.DvbtMode = 1;
             o.DvbtGuard = 3;
             o.DvbtInDepth = 1;
             o.DvbtCellIdValue = 7;
         },
         StateWriteChannel, 0, "CHANNEL 474000, 2, 1, 0, 3, 0, 7"},
        {"channel DVB-T without a hardware version", [] { HardVersion = ""; }, StateWriteChannel, 0, nullptr},
        {"channel DVB-C",
         [] {
             OutputType[0] = "DVB-C";
             OutputData[0].DvbcFrequency = 306;
             OutputData[0].DvbcMapping = 4;
             OutputData[0].DvbcRolloff = 2;
             OutputData[0].DvbcSymbolRate = 6900;
         },
         StateWriteChannel, 0, "CHANNEL 306000, 4, 2, 6900"},
        {"channel DVB-S of record 0 whatever the side",
         [] {
             TwoInputs();
             OutputType[0] = "DVB-S";
             OutputData[0].DvbsFrequency = 1550.5f;
             OutputData[0].DvbsFec = 3;
             OutputData[0].DvbsRolloff = 1;
             OutputData[0].DvbsSymbolRate = 27500;
             // A decoy: the row asks for side 1, and the 999 here would show up in the command if
             // record 1 were read instead of record 0.
             OutputData[1].DvbsFrequency = 999;
         },
         StateWriteChannel, 1, "CHANNEL 1550500, 3, 1, 27500"},
        {"channel unknown output kind", [] { OutputType[0] = "DVB-X"; }, StateWriteChannel, 0, nullptr},
        {"list tuner one input", OneInput, StateReadListTuner, 0, "GETLISTTUNER"},
        {"list tuner side B", TwoInputs, StateReadListTuner, 1, "GETLISTTUNER 1"},
        {"list channel one input", OneInput, StateReadListChannel, 0, "GETLISTCHANNEL"},
        {"list channel remultiplexer side B",
         [] {
             TwoInputs();
             // In this mode the side asked for is passed on, so side 1 stays 1. The next row
             // differs just in the mode word and gets 0 for the same side.
             DeviceModeWord = "REMULTIPLEXER";
         },
         StateReadListChannel, 1, "GETLISTCHANNEL 1"},
        {"list channel shared output asks side 0",
         [] {
             TwoInputs();
             DeviceModeWord = "MULTIPLEXER";
         },
         StateReadListChannel, 1, "GETLISTCHANNEL 0"},
        {"service add free to air without channel number",
         [] {
             OneInput();
             CiType = "FREE";
             ServiceAddId[0] = "1234";
             // The 9 must not be sent: the switch for channel numbers is off, so 0 takes its
             // place. With CiType FREE the command also ends there, without the decrypt value that
             // the CAM row below has as its last number.
             ServiceAddLcn[0] = 9;
         },
         StateServiceAdd, 0, "SERVICEADD 1234, 0"},
        {"service add CAM side B with channel number",
         [] {
             TwoInputs();
             CiType = "CAM";
             ServiceAddId[1] = "1234";
             ServiceAddLcn[1] = 5;
             ServiceAddWithLcn[1] = True;
             ServiceAddDecrypt[1] = 1;
         },
         StateServiceAdd, 1, "SERVICEADD 1, 1234, 5, 1"},
        {"service add switch holding 1 is not -1",
         [] {
             OneInput();
             ServiceAddId[0] = "77";
             ServiceAddLcn[0] = 5;
             // The switch counts as on just when it holds True, which is -1 in this model. A plain
             // 1 is nonzero yet leaves it off, so the 5 is replaced by 0. A test for nonzero would
             // break this row.
             ServiceAddWithLcn[0] = 1;
         },
         StateServiceAdd, 0, "SERVICEADD 77, 0"},
        {"service add empty id", OneInput, StateServiceAdd, 0, nullptr},
        {"service add id that is no number", [] { ServiceAddId[0] = "12a"; }, StateServiceAdd, 0, nullptr},
        {"service add id carrying another command", [] { ServiceAddId[0] = "1\r\nRESET"; }, StateServiceAdd,
         0, nullptr},
        {"service add id beyond a service number", [] { ServiceAddId[0] = "70000"; }, StateServiceAdd, 0,
         nullptr},
        {"service remove side A",
         [] {
             OneInput();
             // The key is the letter S, one digit for the side and then the service id: S01234
             // means side 0, id 1234. Reading the side digit as part of the id would send 01234.
             ServiceRemoveKey[0] = "S01234";
         },
         StateServiceRemove, 0, "SERVICEREMOVE 1234"},
        {"service remove side B of two",
         [] {
             TwoInputs();
             // Side digit 1, id 77. The command repeats the side as a value of its own because
             // there are two inputs.
             ServiceRemoveKey[1] = "S177";
         },
         StateServiceRemove, 1, "SERVICEREMOVE 1, 77"},
        {"service remove with nothing selected", OneInput, StateServiceRemove, 0, nullptr},
        {"service remove of an information node", [] { ServiceRemoveKey[0] = "NOSERVICE"; },
         StateServiceRemove, 0, nullptr},
        {"service remove key of the other side", [] { ServiceRemoveKey[0] = "S1123"; }, StateServiceRemove, 0,
         nullptr},
        {"service reset one input", OneInput, StateServiceReset, 0, "SERVICERESET"},
        {"service reset side B", TwoInputs, StateServiceReset, 1, "SERVICERESET 1"},
        {"status one input", OneInput, StateStatus, 0, "STATUS"},
        {"status side A of two", TwoInputs, StateStatus, 0, "STATUS 0"},
        {"cam module info", TwoInputs, StateReadCamInfo, 1, "CAMMODULEINFO"},
        {"cam module support", OneInput, StateReadCamSupport, 0, "CAMMODULESUPPORT"},
        {"get mode", OneInput, StateReadMode, 0, "GETMODE"},
        {"mode", [] { OutputMode = 3; }, StateWriteMode, 0, "MODE 3"},
        {"get nit one input", OneInput, StateReadNit, 0, "GETNIT"},
        {"get nit side B", TwoInputs, StateReadNit, 1, "GETNIT 1"},
        {"set nit one input",
         [] {
             OneInput();
             auto& n = NitData[0];
             n.RequestedNetworkIdState = 1;
             n.RequestedNetworkId = 65535;
             // A state of 0 does not suppress its id: the 12 is still sent after the 0, so the
             // command keeps its four values. 65535 is the top of the 16-bit range.
             n.RequestedTransportIdState = 0;
             n.RequestedTransportId = 12;
         },
         StateWriteNit, 0, "SETNIT 1, 65535, 0, 12"},
        {"set nit side B",
         [] {
             TwoInputs();
             // Of the two leading ones in the expected text, the first is the side and the second
             // is this state.
             NitData[1].RequestedNetworkIdState = 1;
             NitData[1].RequestedNetworkId = 8442;
             NitData[1].RequestedTransportIdState = 1;
             NitData[1].RequestedTransportId = 1;
         },
         StateWriteNit, 1, "SETNIT 1, 1, 8442, 1, 1"},
        {"get cam working mode", OneInput, StateReadCamMode, 0, "GETCAMWORKINGMODE"},
        {"set cam working mode long form 2.5",
         [] {
             // The version choice is no simple threshold: 2.5, 2.9, 3.1 and 4.0 take the six-value
             // form, while 2.4 and 3.0 take the short one.
             HardVersion = "2.5";
             CamCommandMode = 2;
             CamMonitor = 1;
             CamTimeoutTimer = 3000;
             CamPollingTimer = 500;
             CamPmtToCaPmtDelay = 100;
             CamCaPmtToCaPmtDelay = 200;
         },
         StateWriteCamMode, 0, "SETCAMWORKINGMODE 2, 1, 3000, 500, 100, 200"},
        {"set cam working mode long form 2.9", [] { HardVersion = "2.9"; }, StateWriteCamMode, 0,
         "SETCAMWORKINGMODE 0, 0, 0, 0, 0, 0"},
        {"set cam working mode long form 3.1", [] { HardVersion = "3.1"; }, StateWriteCamMode, 0,
         "SETCAMWORKINGMODE 0, 0, 0, 0, 0, 0"},
        {"set cam working mode long form 4.0", [] { HardVersion = "4.0"; }, StateWriteCamMode, 0,
         "SETCAMWORKINGMODE 0, 0, 0, 0, 0, 0"},
        {"set cam working mode short form 2.4",
         [] {
             HardVersion = "2.4";
             // The short form reads CamMode, the long form CamCommandMode. They are separate
             // globals, so setting one has no effect on the other form.
             CamMode = 1;
         },
         StateWriteCamMode, 0, "SETCAMWORKINGMODE 1"},
        {"set cam working mode short form 3.0", [] { HardVersion = "3.0"; }, StateWriteCamMode, 0,
         "SETCAMWORKINGMODE 0"},
        {"set cam working mode without a hardware version", [] { HardVersion = "x"; }, StateWriteCamMode, 0,
         nullptr},
        {"set working mode",
         [] {
             // The expected text has its space before the second comma, unlike the other commands,
             // and the comparison holds the builder to that.
             WorkingMode[0] = 1;
             WorkingMode[1] = 0;
         },
         StateWriteWorkingMode, 0, "SETMODE microchip, 1 ,0"},
        {"get working mode", OneInput, StateReadWorkingMode, 0, "GETMODE microchip"},
        {"no command for a state out of range", OneInput, 23, 0, nullptr},
        {"no command while scanning", OneInput, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        // SetUp has run once for the whole table, so each row needs its own reset; otherwise a
        // version or type word set by one row would decide the command of the next.
        ResetToStart();
        DecimalSeparator = ".";
        c.setup();
        const auto text = CommandText(c.state, c.side);
        if (c.expected == nullptr) {
            // When a command does appear where none should, its text is printed with the name of
            // the row.
            EXPECT_FALSE(text.has_value()) << c.name << ": " << text.value_or("").toStdString();
        } else {
            // Must be an ASSERT, because the next line dereferences the optional. A failure here
            // ends the test, so the rows after it are not run.
            ASSERT_TRUE(text.has_value()) << c.name;
            EXPECT_EQ(text->toStdString(), c.expected) << c.name;
        }
    }
}

// Pins rounding to the nearest kilohertz instead of cutting off: 0.0004 MHz is 0.4 kHz and gives
// 0, 0.0006 MHz is 0.6 kHz and gives 1. It matters for ordinary channels too, as the float nearest
// to 506.166 lies slightly below it and would be cut to 506165.
TEST_F(CommandTextTest, FrequencyInKilohertzIsRoundedToWholeNumbers) {
    struct Case {
        float mhz;
        const char* expected;
    };
    const Case cases[] = {{474.0f, "TUNER 474000, 0"},
                          {506.166f, "TUNER 506166, 0"},
                          {0.0004f, "TUNER 0, 0"},
                          {0.0006f, "TUNER 1, 0"},
                          {858.25f, "TUNER 858250, 0"}};
    for (const auto& c : cases) {
        // No reset is needed inside this loop, since each pass overwrites the same two globals and
        // the band keeps its start value 0.
        InputType[0] = "DTT";
        InputData[0].RequestedDttFrequency = c.mhz;
        EXPECT_EQ(CmdTuner(0).value_or("none").toStdString(), c.expected) << c.mhz;
    }
}

// Spaces or a line end around the digits are tolerated, but not between them. Signs, commas and
// hexadecimal are refused, as is anything above 65535, so an accepted id cannot bring a further
// value or command into the line.
TEST_F(CommandTextTest, ServiceNumbersAcceptOnlyDigits) {
    struct Case {
        const char* id;
        int expected;  // -1: refused
    };
    const Case cases[] = {{"0", 0},      {"1234", 1234}, {" 1201", 1201}, {"65535", 65535},
                          {"65536", -1}, {"", -1},       {"-1", -1},      {"1 2", -1},
                          {"1,2", -1},   {"0x10", -1},   {"12\n", 12}};
    for (const auto& c : cases) {
        const auto n = ServiceNumber(QString::fromLatin1(c.id));
        // -1 can stand for a refusal because an accepted number is never negative; 0 could not,
        // being a valid id.
        EXPECT_EQ(n.value_or(-1), c.expected) << c.id;
    }
    EXPECT_EQ(ServiceIdOfOutputKey("S01234", 0), "1234");
    // A key of the other side comes back whole instead of empty. Its leading S then keeps it from
    // passing as a service number.
    EXPECT_EQ(ServiceIdOfOutputKey("S01234", 1), "S01234");
}
