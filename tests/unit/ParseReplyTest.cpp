/*
 * Feeds reply texts to the link parsers and checks both the returned code and what is left in the
 * model's globals. A parser takes its text by reference and is steered by globals set before the
 * call, such as the type words, the hardware and software versions and DualInput. A stored reply
 * gives 0, or 3 from ParseVersion when the device has changed; a reply of the wrong shape gives 1
 * and an error word 2. Because results land in shared state, the fixture resets it before each
 * test, and table tests often reset again or preset a marker value inside their loops.
 */
#include <gtest/gtest.h>

#include <functional>

#include "link/Parsers.h"
#include "link/ReplyFields.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

using namespace model;
using namespace devlink;

namespace {

class ParseReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
        // ParseStatus compares the lock of the shown side with the last one it kept, so the lock
        // test needs a start at 0: its first row, locked 1, has to count as a change.
        LastLockState = 0;
    }
};

// Latin-1 turns each byte into one character, so a control byte in a reply, such as the \x01 used
// below, reaches the parser as it is.
QString Q(const char* s) { return QString::fromLatin1(s); }

}  // namespace

TEST_F(ParseReplyTest, FirstLineDecidesTimeOutAndErrorForEveryParser) {
    using Parser = std::function<int(QString&)>;
    // The lambdas bring parsers with extra arguments, a side or the shown side, to one signature,
    // so a single loop can run them all.
    const std::pair<const char*, Parser> parsers[] = {
        {"tuner", [](QString& r) { return ParseTuner(r, 0); }},
        {"channel", [](QString& r) { return ParseChannel(r); }},
        {"status", [](QString& r) { return ParseStatus(r, 0, -1); }},
        {"version", [](QString& r) { return ParseVersion(r); }},
        {"cam info", [](QString& r) { return ParseCamModuleInfo(r); }},
        {"cam support", [](QString& r) { return ParseCamModuleSupport(r); }},
        {"mode", [](QString& r) { return ParseMode(r); }},
        {"nit", [](QString& r) { return ParseNit(r, 0); }},
        {"cam working mode", [](QString& r) { return ParseCamWorkingMode(r); }},
        {"working mode", [](QString& r) { return ParseWorkingMode(r); }},
    };
    const std::pair<const char*, int> replies[] = {
        {"TIMEOUT\r\n", ParseFailed},       {"ERROR 99\r\n", ParseError}, {"", ParseError},
        {"TIMEOUT ERROR\r\n", ParseFailed},  // the time-out wins
        {"xERROR\r\n", ParseError},
    };
    for (const auto& [name, parse] : parsers) {
        for (const auto& [text, expected] : replies) {
            ResetToStart();
            HardVersion = "0.00";  // the value a reset leaves
            // A new text for every call: the parsers take it by reference and may shorten it, as
            // the trimming test below shows for ParseTuner.
            QString reply = Q(text);
            EXPECT_EQ(parse(reply), expected) << name << " on " << text;
            EXPECT_EQ(HardVersion, "0.00") << name << " on " << text;
        }
    }
}

TEST_F(ParseReplyTest, ClassificationLooksOnlyBeforeTheOkMarkerOfTheFirstLine) {
    // An error or time-out word counts only while it stands before the marker. In "noise ERROR OK
    // 1" the part before it is "noise ERROR ", so this is an error; in "OK 2, ..., ERROR Module"
    // nothing stands before it. The "ok" row shows that the marker is found in lower case too. An
    // empty first line is an answer, but a text with nothing in it at all is an error.
    const std::pair<const char*, ReplyKind> cases[] = {
        {"OK 1, 2\r\n", ReplyKind::Answer},
        {"ERROR 12\r\n", ReplyKind::Error},
        {"noise ERROR OK 1\r\n", ReplyKind::Error},
        {"OK 2, 1, 1024, 1, 2, 0, 3, 4, ERROR Module\r\n", ReplyKind::Answer},
        {"OK 1\r\n5, T, TIMEOUT news\r\n", ReplyKind::Answer},
        {"ok 1, ERROR\r\n", ReplyKind::Answer},
        {"TIMEOUT\r\n", ReplyKind::TimedOut},
        {"", ReplyKind::Error},
        {"\r\n", ReplyKind::Answer},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(ClassifyReply(Q(text)), kind) << text;
}

// The replies of numbers only: "ERROR" or "TIMEOUT" anywhere in them, also
// after "OK ", is no answer and stores nothing. Each parser's good reply is
// shown to store its value first.
TEST_F(ParseReplyTest, NumericRepliesWithAnErrorOrTimeOutAnywhereStoreNothing) {
    struct Numeric {
        const char* name;
        std::function<int(QString&)> parse;
        const char* good;  // a reply the parser stores, ended by CR LF
        // Reads one field that the good reply sets to a non-zero value, as a double so that
        // integer and floating fields fit the same table.
        std::function<double()> stored;
    };
    const Numeric parsers[] = {
        {"tuner", [](QString& r) { return ParseTuner(r, 0); }, "OK 1234567, 27500, 999, 1, 1, 0",
         [] { return InputData[0].SatSymbolRate; }},
        {"channel", [](QString& r) { return ParseChannel(r); }, "OK 474000, 1, 2, 0, 1, 0, 0",
         [] { return OutputData[0].DvbtFrequency; }},
        {"status", [](QString& r) { return ParseStatus(r, 0, -1); },
         "OK 1000, 2000, 3000, 0, 1, 2, 0, 100, 0, 1, 50, 60, 0, 0, 1",
         [] { return InputData[0].SatBitrate; }},
        {"mode", [](QString& r) { return ParseMode(r); }, "OK 3", [] { return OutputMode; }},
        {"nit", [](QString& r) { return ParseNit(r, 0); }, "OK 1, 8442, 0, 12, 318, 1000",
         [] { return NitData[0].NetworkId; }},
        {"cam working mode", [](QString& r) { return ParseCamWorkingMode(r); },
         "OK 2, 1, 3000, 500, 100, 200", [] { return CamTimeoutTimer; }},
        {"working mode", [](QString& r) { return ParseWorkingMode(r); }, "OK 1, 1",
         [] { return WorkingMode[0]; }},
    };
    for (const Numeric& p : parsers) {
        const QString good = Q(p.good);
        // Each bad text is the good reply with a word added, or the word straight after the
        // marker. The fields before the word would parse by themselves, so a parser that stored
        // them before looking for it would be caught.
        const std::pair<QString, int> replies[] = {
            {good + "\r\n", ParseOk},
            {good + ", ERROR\r\n", ParseError},
            {"OK ERROR 12\r\n", ParseError},
            {good + "\r\nERROR 7\r\n", ParseError},
            {good + "\r\nTIMEOUT\r\n", ParseFailed},
            {good + " ERROR TIMEOUT\r\n", ParseFailed},  // the time-out wins
        };
        for (const auto& [text, expected] : replies) {
            ResetToStart();
            InputType[0] = "SAT";
            OutputType[0] = "DVB-T";
            // With 3.10 the channel parser expects its seven-field DVB-T form and the CAM working
            // mode its six-field form, which is how the good replies above are written.
            HardVersion = "3.10";
            SoftVersion = "4.00";
            QString reply = text;
            EXPECT_EQ(p.parse(reply), expected) << p.name << " on " << text.toStdString();
            // The reset has put the field to zero, so a non-zero value proves that this reply was
            // stored and zero that it was not.
            EXPECT_EQ(p.stored() != 0, expected == ParseOk) << p.name << " on " << text.toStdString();
        }
    }
}

TEST_F(ParseReplyTest, FieldConversionsKeepToTheirWidths) {
    // Blanks and the line end around a number are passed over. A blank between digits is not,
    // which is why "1 2" is refused further down.
    EXPECT_EQ(ToByte(" 255\r\n"), 255);
    EXPECT_FALSE(ToByte("256").has_value());
    EXPECT_FALSE(ToByte("-1").has_value());
    EXPECT_EQ(ToByte("2.5"), 2);  // halves to even
    EXPECT_EQ(ToByte("3.5"), 4);
    // An integer here has 16 bits with a sign, -32768 to 32767, and a long has 32, so 2147483648
    // is one too many. Out of range gives no value instead of a wrapped one.
    EXPECT_EQ(ToInteger("-32768"), -32768);
    EXPECT_FALSE(ToInteger("32768").has_value());
    EXPECT_EQ(ToLong("2147483647"), 2147483647);
    EXPECT_FALSE(ToLong("2147483648").has_value());
    EXPECT_FALSE(ToLong("").has_value());
    EXPECT_FALSE(ToLong("12a").has_value());
    EXPECT_FALSE(ToLong("1 2").has_value());
    EXPECT_EQ(ToSingle("474.000"), 474.0f);
    // Hexadecimal without a prefix: 0B00 is 11 * 256 = 2816.
    EXPECT_EQ(ToHexLong("0B00"), 2816);
    // Eight digits fill all 32 bits and are read as a signed number, so FFFFFFFF is -1; a ninth
    // digit no longer fits.
    EXPECT_EQ(ToHexLong("FFFFFFFF"), -1);
    EXPECT_FALSE(ToHexLong("123456789").has_value());
    EXPECT_FALSE(ToHexLong("").has_value());
}

TEST_F(ParseReplyTest, TunerSatellite) {
    struct Case {
        const char* reply;
        int result;
        std::int32_t frequency, symbolRate;
        int tone, polarization, oscillator;
    };
    // The reply holds the intermediate frequency in kHz, and the oscillator in the last field
    // turns it into the stored one in MHz. Oscillator 0 adds 9750: 1234.567 + 9750 = 10984.567,
    // rounded to 10985. Oscillator 1 adds 10600: 1166 + 10600 = 11766. Oscillator 2 subtracts from
    // 5150: 5150 - 1050 = 4100. With any other oscillator, such as 3, the old frequency stays
    // while the remaining fields are still stored.
    const Case cases[] = {
        {"OK 1234567, 27500, 999, 1, 1, 0\r\n", 0, 10985, 27500, 1, 1, 0},
        {"OK 1050000, 22000, 999, 0, 2, 2\r\n", 0, 4100, 22000, 0, 2, 2},
        {"OK 1166000, 27500, 999, 1, 0, 1\r\n", 0, 11766, 27500, 1, 0, 1},
        {"OK 1000000, 27500, 999, 1, 1, 3\r\n", 0, 777, 27500, 1, 1, 3},  // unknown oscillator: kept
        {"noise OK 964000, 22000, 0, 0, 0, 0\r\n", 0, 10714, 22000, 0, 0, 0},
        {"xx964000, 22000, 0, 0, 0, 0\r\n", 0, 10714, 22000, 0, 0, 0},  // no marker: two characters cut
        {"OK 964000, 22000, 999, 300, 0, 0\r\n", 1, 777, 0, 0, 0, 0},   // tone beyond a byte
        // No reply of a tuner's shape: nothing of it is stored.
        {"OK 964000, 22000, 999, 1, 0\r\n", 1, 777, 0, 0, 0, 0},    // oscillator missing
        {"OK 964000, fast, 999, 1, 0, 0\r\n", 1, 777, 0, 0, 0, 0},  // symbol rate no number
        {"OK 1, 2, 3, 4, 5, 6, ERROR\r\n", 2, 777, 0, 0, 0, 0},  // an error word after "OK ": nothing stored
    };
    for (const auto& c : cases) {
        ResetToStart();
        InputType[0] = "SAT";
        // No row computes 777, so finding it afterwards means the frequency was not written. The
        // rows that fail also expect symbol rate 0, although 22000 stands before the bad tone: a
        // reply is stored whole or not at all.
        InputData[0].SatFrequency = 777;
        QString reply = Q(c.reply);
        EXPECT_EQ(ParseTuner(reply, 0), c.result) << c.reply;
        const auto& in = InputData[0];
        EXPECT_EQ(in.SatFrequency, c.frequency) << c.reply;
        EXPECT_EQ(in.SatSymbolRate, c.symbolRate) << c.reply;
        EXPECT_EQ(in.SatTone, c.tone) << c.reply;
        EXPECT_EQ(in.SatPolarization, c.polarization) << c.reply;
        EXPECT_EQ(in.SatOscillator, c.oscillator) << c.reply;
    }
}

TEST_F(ParseReplyTest, ReplyIsTrimmedToItsOkMarkerForTheCaller) {
    InputType[0] = "ASI";
    // The z ends the hexadecimal escape; a hex digit in its place would become part of the
    // character. The two characters before the marker must be gone from the caller's own text
    // afterwards.
    QString reply = Q("\x01zOK 100, 1, 188\r\n");
    EXPECT_EQ(ParseTuner(reply, 0), 0);
    EXPECT_EQ(reply, Q("OK 100, 1, 188\r\n"));
}

TEST_F(ParseReplyTest, TunerTerrestrialAndAsi) {
    InputType[1] = "DTT";
    DualInput = True;
    // The empty entry at the end is needed: CatalogueName does not look at the last position, so
    // without it CH 22 could never be found.
    InputData[1].DttChannelEntries = {"CH 21,474.000,DVBT,QAM,2", "CH 22,482,DVBT,QAM,2", ""};
    // Thirteen fields make a terrestrial tuner reply. The frequency comes in kHz, and 474000 /
    // 1000 = 474 is then looked up in the entries, giving CH 21. The other values are all
    // different, so two fields stored in each other's place would show.
    QString reply = Q("OK 474000, 1, -12.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4321\r\n");
    ASSERT_EQ(ParseTuner(reply, 1), 0);
    const auto& in = InputData[1];
    EXPECT_FLOAT_EQ(in.DttFrequency, 474.0f);
    EXPECT_EQ(in.DttChannelName, "CH 21");
    EXPECT_EQ(in.DttBand, 1);
    EXPECT_FLOAT_EQ(in.DttOffset, -12.5f);
    EXPECT_EQ(in.DttFec, 2);
    EXPECT_EQ(in.DttReplyField4, 3);
    EXPECT_EQ(in.DttReplyField5, 4);
    EXPECT_EQ(in.DttMapping, 5);
    EXPECT_EQ(in.DttMode, 6);
    EXPECT_EQ(in.DttGuard, 7);
    EXPECT_EQ(in.DttReplyField9, 8);
    EXPECT_EQ(in.DttReplyField10, 9);
    EXPECT_EQ(in.DttReplyField11, 10);
    EXPECT_EQ(in.DttCellId, 4321);

    // No entry for the frequency: no name; a gap in the list does not fail the reply.
    InputData[1].DttChannelEntries = {", , , ", "CH 22,482,DVBT,QAM,2", ""};
    reply = Q("OK 490000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1\r\n");
    EXPECT_EQ(ParseTuner(reply, 1), 0);
    EXPECT_EQ(InputData[1].DttChannelName, "");
    EXPECT_FLOAT_EQ(InputData[1].DttFrequency, 490.0f);

    // Twelve fields: no terrestrial tuner reply, nothing of it is stored.
    reply = Q("OK 482000, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0\r\n");
    EXPECT_EQ(ParseTuner(reply, 1), 1);
    // What follows is still the state left by the 490000 reply: no name, 490, band 0 and cell 1.
    // The refused reply began with 482000 and band 2, and 482 has an entry in the list, so a
    // partial store would change the frequency, the band and the name.
    EXPECT_EQ(InputData[1].DttChannelName, "");
    EXPECT_FLOAT_EQ(InputData[1].DttFrequency, 490.0f);
    EXPECT_EQ(InputData[1].DttBand, 0);
    EXPECT_EQ(InputData[1].DttCellId, 1);

    InputType[0] = "ASI";
    reply = Q("OK 38000000, 1, 204\r\n");
    EXPECT_EQ(ParseTuner(reply, 0), 0);
    EXPECT_EQ(InputData[0].AsiBitrate, 38000000);
    EXPECT_EQ(InputData[0].AsiLocked, 1);
    EXPECT_EQ(InputData[0].AsiPacketSize, 204);
    // A packet size of 70000 is too large for its field, and one such field fails the whole reply.
    reply = Q("OK 38000000, 1, 70000\r\n");
    EXPECT_EQ(ParseTuner(reply, 0), 1);

    InputType[0] = "CABLE";  // unknown kind: nothing stored, no failure
    reply = Q("OK 1, 2, 3\r\n");
    EXPECT_EQ(ParseTuner(reply, 0), 0);
}

TEST_F(ParseReplyTest, CatalogueNamePassesOverGaps) {
    // An entry has its name first and its frequency second, among five fields. Blank entries stand
    // before A and between A and B, so a search that stopped at the first one would find neither.
    const QStringList list{", , , ", "A,474.000,x,y,2", " , , , ", "B,482,,,2", "C", "F,490", ""};
    EXPECT_EQ(CatalogueName(list, 474.0f), "A");
    EXPECT_EQ(CatalogueName(list, 482.0f), "B");
    EXPECT_EQ(CatalogueName(list, 490.0f), "") << "an entry without its five fields is no channel";
    EXPECT_EQ(CatalogueName({}, 474.0f), "");
    EXPECT_EQ(CatalogueName({"D,474,,,2"}, 474.0f), "");  // the last position is never looked at
    DecimalSeparator = ",";
    // The frequency is worked out as kHz / 1000 in single precision and must still meet the
    // entry's 506.166. The entry keeps its decimal point although the separator is now a comma.
    EXPECT_EQ(CatalogueName({"E,506.166,,,2", ""}, 506166.0f / 1000.0f), "E");
}

TEST_F(ParseReplyTest, ChannelDvbtLayoutsAndMirror) {
    struct Case {
        const char* name;
        const char* hard;
        bool dual;
        const char* reply;
        int result;
        float freqA, freqB;
        int fec, mapping, band, mode, guard, inDepth, cellOn;
        std::int32_t cellId;
    };
    // Hardware below 3.0 sends nine fields: frequency, FEC, mapping, band, mode, guard, in-depth,
    // cell identifier on or off, and its value. From 3.0 there are seven, without mode and
    // in-depth, which then stay 0. With two inputs, output B gets the settings of output A one
    // channel higher. The step is 8 less the band number: band 1 gives 474 + 7 = 481, band 2 gives
    // 474 + 6 = 480.
    const Case cases[] = {
        {"below 3.0 nine fields", "2.9", false, "OK 474000, 2, 1, 0, 1, 3, 1, 1, 4321\r\n", 0, 474, 0, 2, 1,
         0, 1, 3, 1, 1, 4321},
        {"3.0 seven fields", "3.0", false, "OK 474000, 2, 1, 0, 3, 1, 4321\r\n", 0, 474, 0, 2, 1, 0, 0, 3, 0,
         1, 4321},
        {"two inputs band 1 mirrors at +7", "3.0", true, "OK 474000, 2, 1, 1, 3, 1, 4321\r\n", 0, 474, 481, 2,
         1, 1, 0, 3, 0, 1, 4321},
        {"two inputs band 0 mirrors at +8", "3.0", true, "OK 474000, 2, 1, 0, 3, 1, 9\r\n", 0, 474, 482, 2, 1,
         0, 0, 3, 0, 1, 9},
        {"two inputs band 2 mirrors at +6", "3.0", true, "OK 474000, 2, 1, 2, 3, 1, 9\r\n", 0, 474, 480, 2, 1,
         2, 0, 3, 0, 1, 9},
        {"seven fields below 3.0: not this box's form, nothing stored", "2.9", false,
         "OK 474000, 2, 1, 0, 1, 3, 1\r\n", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"no hardware version", "", false, "OK 474000, 2, 1, 0, 3, 1, 4321\r\n", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         0},
        {"band beyond a byte", "3.0", false, "OK 474000, 2, 1, 256, 3, 1, 4321\r\n", 1, 0, 0, 0, 0, 0, 0, 0,
         0, 0, 0},
    };
    for (const auto& c : cases) {
        ResetToStart();
        HardVersion = c.hard;
        DualInput = c.dual ? True : False;
        // Just 474 and 482 have an entry, so output B has a name to check only where the step is
        // 8; 481 and 480 are in no entry.
        OutputData[0].DvbtChannelEntries = {"CH 21,474,DVBT,QAM,2", "CH 22,482,DVBT,QAM,2", ""};
        QString reply = Q(c.reply);
        EXPECT_EQ(ParseChannel(reply), c.result) << c.name;
        const auto& a = OutputData[0];
        EXPECT_FLOAT_EQ(a.DvbtFrequency, c.freqA) << c.name;
        EXPECT_EQ(a.DvbtFec, c.fec) << c.name;
        EXPECT_EQ(a.DvbtMapping, c.mapping) << c.name;
        EXPECT_EQ(a.DvbtBand, c.band) << c.name;
        EXPECT_EQ(a.DvbtMode, c.mode) << c.name;
        EXPECT_EQ(a.DvbtGuard, c.guard) << c.name;
        EXPECT_EQ(a.DvbtInDepth, c.inDepth) << c.name;
        EXPECT_EQ(a.DvbtCellIdStatus, c.cellOn) << c.name;
        EXPECT_EQ(a.DvbtCellIdValue, c.cellId) << c.name;
        const auto& b = OutputData[1];
        EXPECT_FLOAT_EQ(b.DvbtFrequency, c.freqB) << c.name;
        // Output B is written only by a reply that is stored while there are two inputs. Otherwise
        // it must keep the zeros of the reset, also when the reply itself was good.
        if (c.dual && c.result == 0) {
            EXPECT_EQ(b.DvbtFec, c.fec) << c.name;
            EXPECT_EQ(b.DvbtGuard, c.guard) << c.name;
            EXPECT_EQ(b.DvbtCellIdValue, c.cellId) << c.name;
        } else {
            EXPECT_EQ(b.DvbtCellIdValue, 0) << c.name;
        }
        if (c.result == 0 && c.freqA == 474) {
            EXPECT_EQ(a.DvbtChannelName, "CH 21") << c.name;
        }
        // The test fills only output A's entries, yet output B is expected to be named as well:
        // 474 + 8 = 482 is CH 22.
        if (c.dual && c.freqB == 482) {
            EXPECT_EQ(b.DvbtChannelName, "CH 22") << c.name;
        }
    }
}

TEST_F(ParseReplyTest, ChannelCableAndSatelliteOutputs) {
    OutputType[0] = "DVB-C";
    // With two inputs a cable reply fills output B as well. The step is always 8 here, since the
    // reply has no band field: 306 + 8 = 314, which is S22.
    DualInput = True;
    OutputData[0].DvbcChannelEntries = {"S21,306,DVBC,QAM,2", "S22,314,DVBC,QAM,2", ""};
    QString reply = Q("OK 306000, 4, 2, 6900\r\n");
    ASSERT_EQ(ParseChannel(reply), 0);
    EXPECT_FLOAT_EQ(OutputData[0].DvbcFrequency, 306.0f);
    EXPECT_FLOAT_EQ(OutputData[1].DvbcFrequency, 314.0f);
    EXPECT_EQ(OutputData[0].DvbcChannelName, "S21");
    EXPECT_EQ(OutputData[1].DvbcChannelName, "S22");
    EXPECT_EQ(OutputData[1].DvbcMapping, 4);
    EXPECT_EQ(OutputData[1].DvbcRolloff, 2);
    EXPECT_EQ(OutputData[1].DvbcSymbolRate, 6900);
    reply = Q("OK 306000, 4, 2, 40000\r\n");  // symbol rate beyond an integer
    // The limit is 32767. The 27500 of the satellite reply below still fits, while 40000 makes the
    // whole reply fail.
    EXPECT_EQ(ParseChannel(reply), 1);

    ResetToStart();
    OutputType[0] = "DVB-S";
    DualInput = True;
    reply = Q("OK 1550500, 3, 1, 27500\r\n");
    ASSERT_EQ(ParseChannel(reply), 0);
    EXPECT_FLOAT_EQ(OutputData[0].DvbsFrequency, 1550.5f);
    EXPECT_EQ(OutputData[0].DvbsFec, 3);
    EXPECT_EQ(OutputData[0].DvbsRolloff, 1);
    EXPECT_EQ(OutputData[0].DvbsSymbolRate, 27500);
    // Unlike the terrestrial and cable outputs, a satellite output is not carried over to output
    // B, even with two inputs.
    EXPECT_FLOAT_EQ(OutputData[1].DvbsFrequency, 0.0f);  // side A only

    OutputType[0] = "NONE";
    reply = Q("OK 1, 2\r\n");
    EXPECT_EQ(ParseChannel(reply), 0);
}

TEST_F(ParseReplyTest, StatusByInputAndOutputKind) {
    // Counted from zero, field 0 is the input's bitrate and field 1 that of the remultiplexer.
    // Fields 2 to 5 belong to the output: bitrate, overflow, and FIFO average and maximum. Fields
    // 6 and 7 are the list state and percentage, 8 the overflow count, 9 to 13 the input's lock,
    // level, quality and two more values, and 14 the output's lock. The type words of the side
    // decide which set of members receives them.
    const char* fifteen = "OK 1000, 2000, 3000, 1, 40, 50, 2, 66, 7, 1, 800, 900, 12, 13, 1\r\n";
    InputType[0] = "SAT";
    OutputType[0] = "DVB-C";
    QString reply = Q(fifteen);
    ASSERT_EQ(ParseStatus(reply, 0, -1), 0);
    const auto& in = InputData[0];
    EXPECT_EQ(in.SatBitrate, 1000);
    EXPECT_EQ(ServiceSelection[0].RemuxBitrate, 2000);
    EXPECT_EQ(OutputData[0].DvbcBitrate, 3000);
    EXPECT_EQ(OutputData[0].DvbcOverflow, 1);
    EXPECT_EQ(OutputData[0].DvbcFifoAverage, 40);
    EXPECT_EQ(OutputData[0].DvbcFifoMax, 50);
    EXPECT_EQ(in.SatListState, 2);
    EXPECT_EQ(in.SatListPercent, 66);
    EXPECT_EQ(ServiceSelection[0].OverflowCount, 7);
    EXPECT_EQ(in.SatLocked, 1);
    EXPECT_EQ(in.SatLevel, 800);
    EXPECT_EQ(in.SatQuality, 900);
    EXPECT_EQ(in.SatStatusField12, 12);
    EXPECT_EQ(in.SatStatusField13, 13);
    EXPECT_EQ(OutputData[0].DvbcLocked, 1);
    // The same side has members for each output kind; only those of the kind in use, DVB-C here,
    // may change.
    EXPECT_EQ(OutputData[0].DvbtBitrate, 0);

    InputType[1] = "DTT";
    // An empty output word counts as DVB-T, so the output's fields go to the DVB-T members below.
    OutputType[1] = "";
    reply = Q(fifteen);
    ASSERT_EQ(ParseStatus(reply, 1, -1), 0);
    EXPECT_EQ(InputData[1].DttBitrate, 1000);
    EXPECT_EQ(InputData[1].DttLevel, 800);
    EXPECT_EQ(OutputData[1].DvbtBitrate, 3000);
    EXPECT_EQ(OutputData[1].DvbtLocked, 1);
    reply = Q("OK 1, 2, 3, 0, 4, 5, 0, 0, 0, 1, 40000, 0, 0, 0, 1\r\n");  // level beyond an integer
    EXPECT_EQ(ParseStatus(reply, 1, -1), 1);

    // ASI: fields 10 to 12 may hold anything, field 13 is the packet size.
    InputType[0] = "ASI";
    OutputType[0] = "DVB-S";
    reply = Q("OK 5, 6, 7, 0, 8, 9, 1, 100, 3, 1, junk, , x, 188, 0\r\n");
    // An ASI input has no level or quality to read, so text in those places must not fail the
    // reply.
    ASSERT_EQ(ParseStatus(reply, 0, -1), 0);
    EXPECT_EQ(InputData[0].AsiBitrate, 5);
    EXPECT_EQ(InputData[0].AsiPacketSize, 188);
    EXPECT_EQ(OutputData[0].DvbsBitrate, 7);

    // Output of no known kind: fields 2 to 5 and 14 are passed over.
    OutputType[0] = "NONE";
    reply = Q("OK 5, 6, x, x, x, x, 1, 100, 3, 1, 0, 0, 0, 204, x\r\n");
    EXPECT_EQ(ParseStatus(reply, 0, -1), 0);
    EXPECT_EQ(InputData[0].AsiPacketSize, 204);

    InputType[0] = "CABLE";  // input of no known kind: nothing at all
    // The input kind is looked at before the fields, so a text that is no status reply at all
    // still returns 0 for an unknown input.
    reply = Q("OK x\r\n");
    EXPECT_EQ(ParseStatus(reply, 0, -1), 0);

    // Fourteen fields: no status reply, nothing of it is stored.
    InputType[0] = "SAT";
    OutputType[0] = "DVB-T";
    // The first reply of this test left 1000 in SatBitrate. Without clearing it, the checks for 0
    // below would fail even though the short reply stores nothing.
    InputData[0] = {};
    reply = Q("OK 1000, 2000, 3000, 1, 40, 50, 2, 66, 7, 1, 800, 900, 12, 13\r\n");
    EXPECT_EQ(ParseStatus(reply, 0, -1), 1);
    EXPECT_EQ(InputData[0].SatBitrate, 0);
    EXPECT_EQ(InputData[0].SatStatusField13, 0);
}

TEST_F(ParseReplyTest, StatusLockChangeOfTheShownSideRaisesItsReads) {
    InputType[0] = "SAT";
    InputType[1] = "SAT";
    auto status = [](int locked) {
        // The argument goes into field 9, the input's lock, and the other fields are the same in
        // every step.
        return QString("OK 1, 2, 3, 0, 4, 5, 0, 0, 0, %1, 6, 7, 8, 9, 1\r\n").arg(locked);
    };
    struct Step {
        // A shown side of -1 means that neither side is on display.
        int side, shown, locked;
        bool raised;
    };
    // The rows depend on their order, because the last lock is kept from one to the next and is
    // shared by both sides. After the second row it is 1. The third has lock 0 but is not the
    // shown side, so it neither raises anything nor changes what is kept. The fourth therefore
    // still sees 1 become 0, and the fifth sees 0 become 1 although it comes from side B.
    const Step steps[] = {
        {0, 0, 1, true},   // locks
        {0, 0, 1, false},  // stays locked
        {1, 0, 0, false},  // side B not shown
        {0, 0, 0, true},   // loses lock
        {1, 1, 1, true},   // the operator switched to side B, which is locked
        {1, -1, 0, false},
    };
    for (const auto& s : steps) {
        // Takes back what the previous step raised; otherwise a step that raises nothing could not
        // be told from one that does.
        ClearAllRequests();
        QString reply = status(s.locked);
        ASSERT_EQ(ParseStatus(reply, s.side, s.shown), 0);
        EXPECT_EQ(IsRaised(CommandReadTuner[s.side]), s.raised);
        EXPECT_EQ(IsRaised(CommandReadListTuner[s.side]), s.raised);
        EXPECT_EQ(IsRaised(CommandReadListChannel[s.side]), s.raised);
        // The reads are raised for the side that replied, never for the other one.
        EXPECT_FALSE(IsRaised(CommandReadTuner[1 - s.side]));
    }
    // A failed parse does not run the lock step.
    ClearAllRequests();
    QString reply = Q("OK 1, 2, 3, 0, 4, 5, 0, 0, 0, 1, 6, 7, 8, 9\r\n");
    EXPECT_EQ(ParseStatus(reply, 0, 0), 1);
    EXPECT_FALSE(IsRaised(CommandReadTuner[0]));
}

TEST_F(ParseReplyTest, VersionIdentifiesTheDevice) {
    struct Case {
        const char* name;
        const char* reply;
        int result;
        const char *hard, *soft, *in0, *in1, *out0, *out1, *ci, *mode;
        bool dual;
    };
    // The number of fields selects the layout. Six have no second input word, so input B becomes
    // NONE and output B is left alone. Seven add input B, and output B then copies output A. Eight
    // add the mode word, trimmed. With nine the type words are not used: input A becomes SAT,
    // output A DVB-T and the CAM word FREE. A hardware version that is no number, negative or 12.0
    // is refused and leaves 0.00 behind, while 0 and 10 are still accepted. Too few fields change
    // nothing.
    const Case cases[] = {
        {"six fields", "OK 2.43, 2.50, 12345, SAT, DVB-T, CAM\r\n", 3, "2.43", "2.50", "SAT", "NONE", "DVB-T",
         "old", "CAM", "REMULTIPLEXER", false},
        {"seven fields, no input B", "OK 3.1, 3.2, 1, DTT, NONE, DVB-C, FREE\r\n", 3, "3.1", "3.2", "DTT",
         "NONE", "DVB-C", "DVB-C", "FREE", "REMULTIPLEXER", false},
        {"seven fields, two inputs", "OK 3.1, 3.2, 1, SAT, DTT, DVB-T, FREE\r\n", 3, "3.1", "3.2", "SAT",
         "DTT", "DVB-T", "DVB-T", "FREE", "REMULTIPLEXER", true},
        {"eight fields: mode word as sent", "OK 4.0, 4.1, 7, SAT, SAT, DVB-T, CAM,  MULTIPLEXER \r\n", 3,
         "4.0", "4.1", "SAT", "SAT", "DVB-T", "DVB-T", "CAM", "MULTIPLEXER", true},
        {"nine fields", "OK 2.5, 2.6, 9, DTT, X, Y, Z, W, V\r\n", 3, "2.5", "2.6", "SAT", "old", "DVB-T",
         "old", "FREE", "old", false},
        {"hardware 12.0", "OK 12.0, 2.5, 1, SAT, DVB-T, FREE\r\n", 1, "0.00", "old", "old", "old", "old",
         "old", "old", "old", false},
        {"hardware -1", "OK -1, 2.5, 1, SAT, DVB-T, FREE\r\n", 1, "0.00", "old", "old", "old", "old", "old",
         "old", "old", false},
        {"hardware word", "OK beta, 2.5, 1, SAT, DVB-T, FREE\r\n", 1, "0.00", "old", "old", "old", "old",
         "old", "old", "old", false},
        {"hardware 10 accepted", "OK 10, 2.5, 1, SAT, DVB-T, FREE\r\n", 3, "10", "2.5", "SAT", "NONE",
         "DVB-T", "old", "FREE", "REMULTIPLEXER", false},
        {"hardware 0 accepted", "OK 0, 2.5, 1, SAT, DVB-T, FREE\r\n", 3, "0", "2.5", "SAT", "NONE", "DVB-T",
         "old", "FREE", "REMULTIPLEXER", false},
        // Fewer than the six fields of the shortest version reply: nothing stored.
        {"four fields", "OK 2.2, 2.3, 5, ASI\r\n", 1, "old", "old", "old", "old", "old", "old", "old", "old",
         false},
        {"two fields", "OK 2.2, 2.3\r\n", 1, "old", "old", "old", "old", "old", "old", "old", "old", false},
        {"too short", "OK", 1, "old", "old", "old", "old", "old", "old", "old", "old", false},
        {"serial xxxxx is no serial", "OK 2.2, 2.3, xxxxx, SAT, DVB-T, FREE\r\n", 0, "2.2", "2.3", "SAT",
         "NONE", "DVB-T", "old", "FREE", "REMULTIPLEXER", false},
    };
    for (const auto& c : cases) {
        ResetToStart();
        DecimalSeparator = ".";
        HardVersion = SoftVersion = "old";
        // Any word still "old" afterwards was not written by the parser, which tells a field left
        // alone from one set to a default such as NONE or FREE.
        InputType[0] = InputType[1] = OutputType[0] = OutputType[1] = CiType = DeviceModeWord = "old";
        QString reply = Q(c.reply);
        EXPECT_EQ(ParseVersion(reply), c.result) << c.name;
        EXPECT_EQ(HardVersion, c.hard) << c.name;
        EXPECT_EQ(SoftVersion, c.soft) << c.name;
        EXPECT_EQ(InputType[0], c.in0) << c.name;
        EXPECT_EQ(InputType[1], c.in1) << c.name;
        EXPECT_EQ(OutputType[0], c.out0) << c.name;
        EXPECT_EQ(OutputType[1], c.out1) << c.name;
        EXPECT_EQ(CiType, c.ci) << c.name;
        EXPECT_EQ(DeviceModeWord, c.mode) << c.name;
        EXPECT_EQ(DualInput == True, c.dual) << c.name;
    }
}

TEST_F(ParseReplyTest, VersionSerialNumberTellsANewDevice) {
    QString reply = Q("OK 2.43, 2.50, 12345, SAT, DVB-T, CAM\r\n");
    EXPECT_EQ(ParseVersion(reply), 3);
    EXPECT_EQ(SerialNumber, "12345");
    reply = Q("OK 2.43, 2.50, 12345, SAT, DVB-T, CAM\r\n");
    EXPECT_EQ(ParseVersion(reply), 0);
    reply = Q("OK 2.43, 2.50, 54321, SAT, DVB-T, CAM\r\n");
    EXPECT_EQ(ParseVersion(reply), 3);
    // A serial of xxxxx is kept as no serial at all. Going from 54321 to none is a change and
    // gives 3; the same reply again goes from none to none and gives 0.
    reply = Q("OK 2.43, 2.50, xxxxx, SAT, DVB-T, CAM\r\n");
    EXPECT_EQ(ParseVersion(reply), 3);
    EXPECT_EQ(SerialNumber, "");
    reply = Q("OK 2.43, 2.50, xxxxx, SAT, DVB-T, CAM\r\n");
    EXPECT_EQ(ParseVersion(reply), 0);
    // Both codes of an accepted reply count as having reached the layout, whether or not the
    // device is new; the two failure codes do not.
    EXPECT_TRUE(ParseVersionReachedLayout(0));
    EXPECT_TRUE(ParseVersionReachedLayout(3));
    EXPECT_FALSE(ParseVersionReachedLayout(1));
    EXPECT_FALSE(ParseVersionReachedLayout(2));
}

// Which box answered is kept through a device data reset (which clears the
// serial number): the same box back after it is no change, another serial or
// other types on the same serial are.
TEST_F(ParseReplyTest, VersionCountsEveryChangeOfBoxAndNoReturnOfTheSameOne) {
    struct Step {
        const char* reply;
        bool forgetFirst;  // the device data was reset before the reply
        std::uint32_t changes;
    };
    // The count runs on from row to row, as the loop resets nothing but the serial number. The
    // first box is no change. 99999 makes it 1, its output going from DVB-S to DVB-T makes it 2,
    // and 55555 coming back makes it 3. The error reply and the overlong one leave the remembered
    // box as it was, so the same box after them adds nothing.
    const Step steps[] = {
        {"OK 3.10, 4.00, 55555, SAT, DVB-T, CAM\r\n", false, 0},
        {"OK 3.10, 4.00, 55555, SAT, DVB-T, CAM\r\n", true, 0},
        {"ERROR 12\r\n", false, 0},
        {"OK 3.10, 4.00, 55555, SAT, DVB-T, CAM\r\n", false, 0},
        {"OK 3.10, 4.00, 99999, SAT, DVB-S, CAM\r\n", true, 1},
        {"OK 3.10, 4.00, 99999, SAT, DVB-T, CAM\r\n", false, 2},
        {"OK 3.10, 4.00, 99999, SAT, DVB-T, CAM\r\n", false, 2},
        // More fields than a version reply has: no box is named.
        {"OK 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14\r\n", false, 2},
        {"OK 3.10, 4.00, 99999, SAT, DVB-T, CAM\r\n", false, 2},
        {"OK 3.10, 4.00, 55555, SAT, DVB-T, CAM\r\n", false, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.reply);
        // With the serial gone ParseVersion cannot compare serials, so the count has to rest on a
        // record of the box kept elsewhere.
        if (step.forgetFirst) SerialNumber.clear();
        QString reply = Q(step.reply);
        ParseVersion(reply);
        EXPECT_EQ(BoxChanges, step.changes);
    }
}

TEST_F(ParseReplyTest, CamModuleInfo) {
    struct Case {
        const char* name;
        const char *hard, *soft;
        const char* reply;
        int result;
        std::int32_t manufacturerId, deviceId, manufacturer, resetCounter;
        const char* moduleName;
    };
    // From software 2.43 the two bytes of each identifier are swapped before storing: 4660 is
    // 0x1234 and becomes 0x3412 = 13330, 255 becomes 0xFF00 = 65280, and 256 becomes 1. The tenth
    // field, the reset counter, is read only from hardware 2.2 on. Nine fields are enough, and the
    // counter is then 0. The module name is free text, so error words inside it are part of the
    // name and the blanks around it are cut.
    const Case cases[] = {
        {"2.43 swaps the identifiers", "2.2", "2.43",
         "OK 2, 1, 1024, 4660, 255, 0, 1, 256, AlphaCrypt, 5\r\n", 0, 13330, 65280, 1, 5, "AlphaCrypt"},
        {"2.42 keeps them", "2.2", "2.42", "OK 2, 1, 1024, 4660, 255, 0, 1, 256, AlphaCrypt, 5\r\n", 0, 4660,
         255, 256, 5, "AlphaCrypt"},
        {"no reset counter below 2.2", "2.1", "2.42", "OK 2, 1, 1024, 1, 2, 0, 1, 3, M, 5\r\n", 0, 1, 2, 3, 0,
         "M"},
        {"nine fields: counter 0", "2.2", "2.42", "OK 2, 1, 1024, 1, 2, 0, 1, 3, M\r\n", 0, 1, 2, 3, 0, "M"},
        {"module name holding ERROR", "2.2", "2.42",
         "OK 2, 1, 1024, 1, 2, 0, 1, 3, ERROR TIMEOUT CAM , 7\r\n", 0, 1, 2, 3, 7, "ERROR TIMEOUT CAM"},
        {"eight fields: nothing stored", "2.2", "2.42", "OK 2, 1, 1024, 1, 2, 0, 1, 3\r\n", 1, 99, 99, 99, 99,
         "old"},
        {"software version no number", "2.2", "", "OK 2, 1, 1024, 1, 2, 0, 1, 3, M, 5\r\n", 1, 99, 99, 99, 99,
         "old"},
        {"state beyond a byte", "2.2", "2.42", "OK 300, 1, 1024, 1, 2, 0, 1, 3, M, 5\r\n", 1, 99, 99, 99, 99,
         "old"},
    };
    for (const auto& c : cases) {
        ResetToStart();
        HardVersion = c.hard;
        SoftVersion = c.soft;
        // With 99 set beforehand, a counter of 0 after a good reply proves that the parser wrote
        // it, and 99 after a bad one that it wrote nothing.
        CamManufacturerId = CamDeviceId = CamManufacturer = CamResetCounter = 99;
        CamModuleName = "old";
        QString reply = Q(c.reply);
        EXPECT_EQ(ParseCamModuleInfo(reply), c.result) << c.name;
        EXPECT_EQ(CamManufacturerId, c.manufacturerId) << c.name;
        EXPECT_EQ(CamDeviceId, c.deviceId) << c.name;
        EXPECT_EQ(CamManufacturer, c.manufacturer) << c.name;
        EXPECT_EQ(CamResetCounter, c.resetCounter) << c.name;
        EXPECT_EQ(CamModuleName, c.moduleName) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(CamState, 2) << c.name;
            EXPECT_EQ(CamPresent, 1) << c.name;
            EXPECT_EQ(CamBufferSize, 1024) << c.name;
        }
    }
}

TEST_F(ParseReplyTest, CamModuleSupportSortsAndDropsRepeats) {
    struct Case {
        const char* reply;
        int result;
        std::vector<std::int32_t> ids;
    };
    // The first line gives the count, which must be at least 1, and then come the identifiers, one
    // hexadecimal number per line. The count includes repeats: three lines with 0B00 twice leave
    // 256 and 2816, in rising order. Lines beyond the count are ignored, as "extra" shows.
    const Case cases[] = {
        {"OK 3\r\n0B00\r\n0100\r\n0B00\r\n", 0, {256, 2816}},
        {"OK 1\r\n 1810 \r\nextra\r\n", 0, {0x1810}},
        {"OK 0\r\n", 1, {7}},
        {"OK -2\r\n", 1, {7}},
        {"OK two\r\n", 1, {7}},
        // Fewer identifiers than announced, or a line that is none: nothing stored.
        {"OK 2\r\n0B00\r\n", 1, {7}},
        {"OK 2\r\n0B00\r\nZZ\r\n", 1, {7}},
        {"OK 1\r\nERROR\r\n", 1, {7}},  // a line holding the word is no error reply, and no number
    };
    for (const auto& c : cases) {
        // The 7 must be gone after a good reply, which replaces the list instead of adding to it,
        // and must still be there after a refused one.
        CaSystemIds = {7};
        QString reply = Q(c.reply);
        EXPECT_EQ(ParseCamModuleSupport(reply), c.result) << c.reply;
        EXPECT_EQ(CaSystemIds, c.ids) << c.reply;
    }
}

TEST_F(ParseReplyTest, ModeNitCamModeAndWorkingMode) {
    QString reply = Q("OK 3\r\n");
    EXPECT_EQ(ParseMode(reply), 0);
    EXPECT_EQ(OutputMode, 3);
    reply = Q("OK 256\r\n");
    // The mode has to fit a byte, so 256 is refused and the 3 stored before stays.
    EXPECT_EQ(ParseMode(reply), 1);
    EXPECT_EQ(OutputMode, 3);

    reply = Q("OK 1, 8442, 0, 12, 318, 1000\r\n");
    ASSERT_EQ(ParseNit(reply, 1), 0);
    EXPECT_EQ(NitData[1].NetworkIdState, 1);
    EXPECT_EQ(NitData[1].NetworkId, 8442);
    EXPECT_EQ(NitData[1].TransportIdState, 0);
    EXPECT_EQ(NitData[1].TransportId, 12);
    EXPECT_EQ(NitData[1].InputNetworkId, 318);
    EXPECT_EQ(NitData[1].InputTransportId, 1000);
    // Only the side given to ParseNit is written.
    EXPECT_EQ(NitData[0].NetworkId, 0);
    reply = Q("OK 1, 8442, 2\r\n");  // three fields: nothing stored
    EXPECT_EQ(ParseNit(reply, 0), 1);
    EXPECT_EQ(NitData[0].NetworkIdState, 0);
    EXPECT_EQ(NitData[0].TransportIdState, 0);

    struct CamCase {
        const char* hard;
        const char* reply;
        int result;
        bool longForm;
    };
    // The hardware version decides the form, but not by a single threshold: 2.5 and 3.1 use the
    // six-field form, 2.4 and 3.0 the one-field form. A reply in the other form is refused, and
    // without a version neither is accepted.
    const CamCase camCases[] = {
        {"3.0", "OK 1\r\n", 0, false},
        {"2.4", "OK 1, 1, 1, 1, 1, 1\r\n", 1, false},  // the long form on a short-form box
        {"2.5", "OK 2, 1, 3000, 500, 100, 200\r\n", 0, true},
        {"3.1", "OK 2, 1, 3000, 500, 100, 200\r\n", 0, true},
        {"3.1", "OK 2\r\n", 1, true},
        {"", "OK 1\r\n", 1, false},
    };
    for (const auto& c : camCases) {
        // Needed in every round: the checks below also expect the members of the other form to be
        // 0, and an earlier row may have set them.
        ResetToStart();
        HardVersion = c.hard;
        reply = Q(c.reply);
        EXPECT_EQ(ParseCamWorkingMode(reply), c.result) << c.hard << " " << c.reply;
        if (c.result == 0 && c.longForm) {
            EXPECT_EQ(CamCommandMode, 2);
            EXPECT_EQ(CamMonitor, 1);
            EXPECT_EQ(CamTimeoutTimer, 3000);
            EXPECT_EQ(CamPollingTimer, 500);
            EXPECT_EQ(CamPmtToCaPmtDelay, 100);
            EXPECT_EQ(CamCaPmtToCaPmtDelay, 200);
            EXPECT_EQ(CamMode, 0);
        } else if (c.result == 0) {
            EXPECT_EQ(CamMode, 1);
            EXPECT_EQ(CamTimeoutTimer, 0);
        }
    }

    reply = Q("OK 1, 0\r\n");
    ASSERT_EQ(ParseWorkingMode(reply), 0);
    EXPECT_EQ(WorkingMode[0], 1);
    EXPECT_EQ(WorkingMode[1], 0);
    // The single value 0 differs from the stored 1, so storing it before counting the fields would
    // show in the last check.
    reply = Q("OK 0\r\n");  // one field: nothing stored
    EXPECT_EQ(ParseWorkingMode(reply), 1);
    EXPECT_EQ(WorkingMode[0], 1);
}
