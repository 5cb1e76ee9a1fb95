// No reader takes another command's answer: each reply parser, given what
// the simulated box answers to the other commands (as a slow box out of step
// sends it while the program waits for another command's reply), refuses it
// and stores nothing, while it reads its own command's answer. Boxes of
// every input, output and version form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/LinkHostFake.h"
#include "devsim/Device.h"
#include "link/Parsers.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"

using namespace model;
using namespace devlink;

namespace {

// Every value a reply parser writes, as text: equal lists, nothing stored.
template <typename... T>
void Put(QStringList& out, const T&... values) {
    auto one = [&out](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
            out << v;
        else
            out << QString::number(v);
    };
    (one(values), ...);
}

QStringList ReadValues() {
    QStringList v;
    Put(v, HardVersion, SoftVersion, SerialNumber, InputType[0], InputType[1], OutputType[0], OutputType[1],
        CiType, DualInput, DeviceModeWord, BoxIdentity, BoxChanges);
    for (int s = 0; s < 2; ++s) {
        const InputRecord& i = InputData[s];
        Put(v, i.SatFrequency, i.SatSymbolRate, i.SatPolarization, i.SatTone, i.SatOscillator, i.SatBitrate,
            i.SatLocked, i.SatLevel, i.SatQuality, i.SatStatusField12, i.SatStatusField13, i.SatListState,
            i.SatListPercent);
        Put(v, i.DttChannelName, i.DttFrequency, i.DttBand, i.DttOffset, i.DttFec, i.DttReplyField4,
            i.DttReplyField5, i.DttMapping, i.DttMode, i.DttGuard, i.DttReplyField9, i.DttReplyField10,
            i.DttReplyField11, i.DttCellId, i.DttBitrate, i.DttLocked, i.DttLevel, i.DttQuality,
            i.DttStatusField12, i.DttStatusField13, i.DttListState, i.DttListPercent);
        Put(v, i.AsiBitrate, i.AsiLocked, i.AsiPacketSize, i.AsiListState, i.AsiListPercent);
        const OutputRecord& o = OutputData[s];
        Put(v, o.DvbtChannelName, o.DvbtFrequency, o.DvbtFec, o.DvbtMapping, o.DvbtMode, o.DvbtGuard,
            o.DvbtBand, o.DvbtInDepth, o.DvbtCellIdStatus, o.DvbtCellIdValue, o.DvbtBitrate, o.DvbtOverflow,
            o.DvbtFifoAverage, o.DvbtFifoMax, o.DvbtLocked);
        Put(v, o.DvbcChannelName, o.DvbcFrequency, o.DvbcMapping, o.DvbcRolloff, o.DvbcSymbolRate,
            o.DvbcBitrate, o.DvbcOverflow, o.DvbcFifoAverage, o.DvbcFifoMax, o.DvbcLocked);
        Put(v, o.DvbsChannelName, o.DvbsFrequency, o.DvbsFec, o.DvbsRolloff, o.DvbsSymbolRate, o.DvbsBitrate,
            o.DvbsOverflow, o.DvbsFifoAverage, o.DvbsFifoMax, o.DvbsLocked);
        Put(v, ServiceSelection[s].RemuxBitrate, ServiceSelection[s].OverflowCount);
        const NitRecord& n = NitData[s];
        Put(v, n.NetworkIdState, n.NetworkId, n.TransportIdState, n.TransportId, n.InputNetworkId,
            n.InputTransportId, NitRead[s], WorkingMode[s]);
    }
    Put(v, CamState, CamPresent, CamBufferSize, CamManufacturerId, CamDeviceId, CamInfoField5, CamApplication,
        CamManufacturer, CamModuleName, CamResetCounter);
    for (const std::int32_t id : CaSystemIds) Put(v, id);
    Put(v, CamMode, CamCommandMode, CamMonitor, CamTimeoutTimer, CamPollingTimer, CamPmtToCaPmtDelay,
        CamCaPmtToCaPmtDelay, OutputMode, OutputModeRead, CamModeRead, CamSettingsRead, DvbcSymbolRateRead,
        DvbsSymbolRateRead, LastLockState);
    return v;
}

// A reader and the command whose answer it reads.
struct Reader {
    std::string command;
    std::function<int(QString&)> read;
};

std::vector<Reader> Readers(bool twoInputs) {
    std::vector<Reader> readers = {
        {"VERSION", [](QString& r) { return ParseVersion(r); }},
        {"GETCHANNEL", [](QString& r) { return ParseChannel(r); }},
        {"CAMMODULEINFO", [](QString& r) { return ParseCamModuleInfo(r); }},
        {"CAMMODULESUPPORT", [](QString& r) { return ParseCamModuleSupport(r); }},
        {"GETMODE", [](QString& r) { return ParseMode(r); }},
        {"GETCAMWORKINGMODE", [](QString& r) { return ParseCamWorkingMode(r); }},
        {"GETMODE microchip", [](QString& r) { return ParseWorkingMode(r); }},
    };
    for (int side = 0; side < (twoInputs ? 2 : 1); ++side) {
        const std::string digit = twoInputs ? " " + std::to_string(side) : "";
        readers.push_back({"GETTUNER" + digit, [side](QString& r) { return ParseTuner(r, side); }});
        readers.push_back({"STATUS" + digit, [side](QString& r) { return ParseStatus(r, side, -1); }});
        readers.push_back({"GETNIT" + digit, [side](QString& r) { return ParseNit(r, side); }});
    }
    return readers;
}

// The word of a command, its side digit left out: the same command of the
// other side is not another command.
std::string Word(const std::string& command) {
    if (command == "GETMODE microchip") return command;
    return command.substr(0, command.find(' '));
}

// Answers whose shape is another command's too, so that no reader can tell
// them apart: one number for the output mode and for the short CAM working
// mode; the NIT's two states and four ids read as the long CAM working
// mode's two bytes and four timings whenever its states and ids fit.
bool SameShape(const std::string& readerWord, const std::string& replyWord) {
    const auto pair = [&](const char* a, const char* b) { return readerWord == a && replyWord == b; };
    return pair("GETMODE", "GETCAMWORKINGMODE") || pair("GETCAMWORKINGMODE", "GETMODE") ||
           pair("GETCAMWORKINGMODE", "GETNIT");
}

struct Box {
    const char* name;
    devsim::DeviceSettings settings;
};

std::vector<Box> Boxes() {
    std::vector<Box> boxes;
    boxes.push_back({"satellite in, DVB-T out from hardware 3.0, CAM", {}});
    devsim::DeviceSettings b;
    b.hard = "2.50", b.soft = "2.43", b.input[0] = "DTT", b.input[1] = "ASI", b.output = "DVB-C";
    boxes.push_back({"terrestrial and ASI in, DVB-C out, long CAM form below hardware 3.0", b});
    devsim::DeviceSettings c;
    c.hard = "2.20", c.soft = "2.33", c.input[1] = "SAT", c.mode = "MULTIPLEXER";
    boxes.push_back({"two satellite inputs, DVB-T out below hardware 3.0, short CAM form, mode word", c});
    devsim::DeviceSettings d;
    d.hard = "4.00", d.soft = "4.10", d.input[0] = "DVB-DTT", d.output = "DVB-S", d.ci = "FREE";
    boxes.push_back({"terrestrial in, DVB-S out, free to air", d});
    return boxes;
}

class ReplyShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
        LastLockState = 0;
    }
};

}  // namespace

TEST_F(ReplyShapeTest, EveryReaderTakesItsOwnAnswerAndNothingOfAnotherCommandsAnswer) {
    for (const Box& box : Boxes()) {
        SCOPED_TRACE(box.name);
        ResetToStart();
        devsim::Device device(box.settings, 0);
        const std::int64_t now = 60'000;  // the inputs locked, the lists and the module ready
        auto answer = [&](const std::string& command) {
            return QString::fromLatin1(device.Answer(command, now));
        };
        QString version = answer("VERSION");
        ASSERT_EQ(ParseVersion(version), ParseNewSerial) << version.toStdString();
        const std::vector<Reader> readers = Readers(DualInput == True);
        std::vector<std::pair<std::string, QString>> replies;
        for (const Reader& reader : readers) replies.emplace_back(reader.command, answer(reader.command));
        for (const char* list : {"GETLISTTUNER", "GETLISTCHANNEL"}) replies.emplace_back(list, answer(list));

        // Its own answer, as the box sends it.
        for (std::size_t i = 0; i < readers.size(); ++i) {
            if (replies[i].second.startsWith("ERROR")) continue;  // a command this box refuses
            QString reply = replies[i].second;
            const int result = readers[i].read(reply);
            EXPECT_TRUE(result == ParseOk) << readers[i].command << " on " << replies[i].second.toStdString();
        }
        // Nothing of another command's answer.
        for (const Reader& reader : readers) {
            for (const auto& [command, text] : replies) {
                if (Word(command) == Word(reader.command) || SameShape(Word(reader.command), Word(command)))
                    continue;
                const QStringList before = ReadValues();
                QString reply = text;
                const int result = reader.read(reply);
                EXPECT_TRUE(result != ParseOk && result != ParseNewSerial)
                    << reader.command << " took the answer of " << command << ": " << text.toStdString();
                EXPECT_EQ(ReadValues(), before)
                    << reader.command << " stored of the answer of " << command << ": " << text.toStdString();
            }
        }
    }
}

// A slow box's tuner, channel or status answer taken for the version read's,
// whole or with its front lost while the port was closed: no box is named
// by it, and nothing of what the box is changes.
TEST_F(ReplyShapeTest, TheVersionReaderNamesNoBoxFromAnotherCommandsAnswer) {
    QString own = "OK 3.10, 4.00, 004711, SAT, DVB-T, FREE\r\n";
    ASSERT_EQ(ParseVersion(own), ParseNewSerial);
    const char* others[] = {
        "OK 2016000, 27500, 999, 0, 1, 0\r\n",                              // satellite tuner
        "16000, 27500, 999, 0, 1, 0\r\n",                                   // its front lost
        "OK 474000, 0, -12.5, 2, 0, 0, 2, 1, 0, 0, 0, 0, 1474\r\n",         // terrestrial tuner
        "OK 1000000, 1, 188\r\n",                                           // ASI tuner
        "OK 482000, 2, 2, 0, 0, 0, 0\r\n",                                  // DVB-T channel
        "OK 346000, 2, 1, 6900\r\n",                                        // DVB-C channel
        "OK 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n",               // status of an unlocked box
        "OK 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14\r\n",             // more fields than a version
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n",                        // a status with its front lost
        "OK 3.10, 4.00, 004711, SAT, DVB-T, FREE\r\nOK 0, 1, 0, 0, 0\r\n",  // two answers together
    };
    for (const char* text : others) {
        SCOPED_TRACE(text);
        QString reply = text;
        EXPECT_EQ(ParseVersion(reply), ParseFailed);
        EXPECT_EQ(SerialNumber.toStdString(), "004711");
        EXPECT_EQ(HardVersion.toStdString(), "3.10");
        EXPECT_EQ(SoftVersion.toStdString(), "4.00");
        EXPECT_EQ(InputType[0].toStdString(), "SAT");
        EXPECT_EQ(OutputType[0].toStdString(), "DVB-T");
        EXPECT_EQ(CiType.toStdString(), "FREE");
        EXPECT_EQ(BoxChanges, 0u);
        // After a reset the serial number is forgotten: still no box is named.
        SerialNumber.clear();
        reply = text;
        EXPECT_EQ(ParseVersion(reply), ParseFailed);
        EXPECT_EQ(SerialNumber.toStdString(), "");
        EXPECT_EQ(BoxChanges, 0u);
        SerialNumber = "004711";
    }
}

// Every identity the version reader takes is a version reply: type words
// left empty (read as a satellite input, a DVB-T output, no Common
// Interface), software versions that are no number (kept as text), and
// every field count it reads, one input, two, a working-mode word, more.
struct Identity {
    const char* reply;
    const char* hard;
    const char* soft;
    const char* serial;
    const char* input[2];
    const char* output;
    const char* ci;
    bool twoInputs;
    const char* mode;
};

TEST_F(ReplyShapeTest, TheVersionReaderTakesEveryIdentityItReads) {
    const Identity identities[] = {
        {"OK 3.10,3.20,12345,SAT,DVB-T,\r\n",
         "3.10",
         "3.20",
         "12345",
         {"SAT", "NONE"},
         "DVB-T",
         "",
         false,
         "REMULTIPLEXER"},
        {"OK 3.10,3.20,12345,,DVB-T,CAM\r\n",
         "3.10",
         "3.20",
         "12345",
         {"", "NONE"},
         "DVB-T",
         "CAM",
         false,
         "REMULTIPLEXER"},
        {"OK 3.10,3.20,12345,SAT,,CAM\r\n",
         "3.10",
         "3.20",
         "12345",
         {"SAT", "NONE"},
         "",
         "CAM",
         false,
         "REMULTIPLEXER"},
        {"OK 3.10,,12345,SAT,DVB-T,FREE\r\n",
         "3.10",
         "",
         "12345",
         {"SAT", "NONE"},
         "DVB-T",
         "FREE",
         false,
         "REMULTIPLEXER"},
        {"OK 3.10, 3.2.1, 12345, SAT, DVB-T, FREE\r\n",
         "3.10",
         "3.2.1",
         "12345",
         {"SAT", "NONE"},
         "DVB-T",
         "FREE",
         false,
         "REMULTIPLEXER"},
        {"OK 2.10, 2.5b, xxxxx, DTT, DVB-C, CAM\r\n",
         "2.10",
         "2.5b",
         "",
         {"DTT", "NONE"},
         "DVB-C",
         "CAM",
         false,
         "REMULTIPLEXER"},
        {"OK 2.50, 2.43, 777, DTT, ASI, DVB-C, FREE\r\n",
         "2.50",
         "2.43",
         "777",
         {"DTT", "ASI"},
         "DVB-C",
         "FREE",
         true,
         "REMULTIPLEXER"},
        {"OK 2.50, 2.43, 777, SAT, , DVB-T, CAM\r\n",
         "2.50",
         "2.43",
         "777",
         {"SAT", ""},
         "DVB-T",
         "CAM",
         true,
         "REMULTIPLEXER"},
        {"OK 2.50, 2.43, 777, SAT, NONE, , \r\n",
         "2.50",
         "2.43",
         "777",
         {"SAT", "NONE"},
         "",
         "",
         false,
         "REMULTIPLEXER"},
        {"OK 4.00, 4.10, 42, SAT, DVB-SAT, DVB-S, CAM, MULTIPLEXER\r\n",
         "4.00",
         "4.10",
         "42",
         {"SAT", "DVB-SAT"},
         "DVB-S",
         "CAM",
         true,
         "MULTIPLEXER"},
        {"OK 4.00, 4.10, 42, SAT, NONE, DVB-T, FREE, \r\n",
         "4.00",
         "4.10",
         "42",
         {"SAT", "NONE"},
         "DVB-T",
         "FREE",
         false,
         ""},
        // Nine fields and more: the reader takes the versions and the serial
        // number, and reads the box as a satellite, DVB-T, free-to-air one.
        {"OK 4.00, 4.10, 42, DTT, ASI, DVB-C, CAM, TWIN, MUX\r\n",
         "4.00",
         "4.10",
         "42",
         {"SAT", ""},
         "DVB-T",
         "FREE",
         false,
         ""},
        {"OK 4.00, 4.10, 42, DTT, ASI, DVB-C, CAM, MODE, 2, 3\r\n",
         "4.00",
         "4.10",
         "42",
         {"SAT", ""},
         "DVB-T",
         "FREE",
         false,
         ""},
    };
    for (const Identity& id : identities) {
        SCOPED_TRACE(id.reply);
        ResetToStart();
        QString reply = id.reply;
        EXPECT_EQ(ParseVersion(reply), id.serial[0] ? ParseNewSerial : ParseOk);
        EXPECT_EQ(HardVersion.toStdString(), id.hard);
        EXPECT_EQ(SoftVersion.toStdString(), id.soft);
        EXPECT_EQ(SerialNumber.toStdString(), id.serial);
        EXPECT_EQ(InputType[0].toStdString(), id.input[0]);
        EXPECT_EQ(InputType[1].toStdString(), id.input[1]);
        EXPECT_EQ(OutputType[0].toStdString(), id.output);
        EXPECT_EQ(CiType.toStdString(), id.ci);
        EXPECT_EQ(DualInput == True, id.twoInputs);
        EXPECT_EQ(DeviceModeWord.toStdString(), id.mode);
        // The same reply again names the same box.
        reply = id.reply;
        EXPECT_EQ(ParseVersion(reply), ParseOk);
        EXPECT_EQ(BoxChanges, 0u);
    }
}

// The module's name may hold commas; on the firmware without the reset
// counter every field after the eighth number is part of it, and the reader
// takes the reply whole (the name up to its first comma). A status answer of
// a box with nothing on its output, all numbers, names no module.
TEST_F(ReplyShapeTest, TheModuleReaderTakesNamesWithCommas) {
    struct Case {
        const char* hard;
        const char* reply;
        int result;
        const char* name;
        int counter;
    };
    const Case cases[] = {
        {"2.10", "OK 2, 1, 1024, 2, 256, 1, 1, 2, Power, Cam\r\n", ParseOk, "Power", 0},
        {"2.10", "OK 2, 1, 1024, 2, 256, 1, 1, 2, Power, Cam, 2, 3\r\n", ParseOk, "Power", 0},
        {"2.10", "OK 2, 1, 1024, 2, 256, 1, 1, 2, Module, 2\r\n", ParseOk, "Module", 0},
        {"2.10", "OK 2, 1, 1024, 2, 256, 1, 1, 2, PowerCam V2.2\r\n", ParseOk, "PowerCam V2.2", 0},
        {"2.10", "OK 0, 0, 0, 0, 0, 0, 0, 0, \r\n", ParseOk, "", 0},
        {"3.10", "OK 2, 1, 1024, 2, 256, 1, 1, 2, PowerCam V2.2, 3\r\n", ParseOk, "PowerCam V2.2", 3},
        {"3.10", "OK 0, 0, 0, 0, 0, 0, 0, 0, , 4\r\n", ParseOk, "", 4},
        {"2.10", "OK 0, 0, 6000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1\r\n", ParseFailed, "unchanged", 9},
        {"3.10", "OK 0, 0, 6000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1\r\n", ParseFailed, "unchanged", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + ": " + c.reply);
        ResetToStart();
        HardVersion = c.hard;
        SoftVersion = "4.00";
        CamModuleName = "unchanged";
        CamResetCounter = 9;
        QString reply = c.reply;
        EXPECT_EQ(ParseCamModuleInfo(reply), c.result);
        EXPECT_EQ(CamModuleName.toStdString(), c.name);
        EXPECT_EQ(CamResetCounter, c.counter);
    }
}
