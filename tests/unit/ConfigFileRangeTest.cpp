// The loader reads every key of a configuration file into the range that
// the dialog editing its value allows: a value outside it, or one that is no
// number, keeps the box's current value (the value the key would default
// to), and the load lists it as refused.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <functional>

#include "configfiles/ConfigFormat.h"
#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "link/Parsers.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Ini.h"
#include "unit/FileHelpers.h"

using namespace model;
using configfiles::PendingConfig;
using P = const configfiles::PendingConfigRecord&;

namespace {

// The box the files are loaded on; every value within its dialog's range.
void FillBox() {
    InputRecord& in = InputData[0];
    in.SatFrequency = 11766;
    in.SatSymbolRate = 27500;
    in.SatPolarization = 1;
    in.SatTone = 0;
    in.SatOscillator = 0;
    in.DttFrequency = 474;
    in.DttBand = 0;
    OutputRecord& out = OutputData[0];
    out.DvbtFrequency = 482;
    out.DvbtFec = 2;
    out.DvbtMapping = 2;
    out.DvbtBand = 0;
    out.DvbtMode = 1;
    out.DvbtGuard = 0;
    out.DvbtInDepth = 0;
    out.DvbtCellIdStatus = 0;
    out.DvbtCellIdValue = 0;
    out.DvbcFrequency = 346;
    out.DvbcMapping = 2;
    out.DvbcRolloff = 1;
    out.DvbcSymbolRate = 6900;
    out.DvbsFrequency = 700;
    out.DvbsFec = 2;
    out.DvbsRolloff = 2;
    out.DvbsSymbolRate = 12000;
    NitRecord& nit = NitData[0];
    nit.NetworkIdState = 1;
    nit.NetworkId = 4660;
    nit.TransportIdState = 1;
    nit.TransportId = 77;
    OutputMode = 3;
    CamMode = 1;
    CamCommandMode = 2;
    CamMonitor = 0;
    CamTimeoutTimer = 3000;
    CamPollingTimer = 1000;
    CamPmtToCaPmtDelay = 500;
    CamCaPmtToCaPmtDelay = 100;
    // All of it reported by the box.
    NitRead[0] = true;
    OutputModeRead = CamModeRead = CamSettingsRead = true;
}

QStringList Texts(const QList<configfiles::RefusedValue>& values) {
    QStringList texts;
    for (const configfiles::RefusedValue& value : values) texts << configfiles::RefusedEntryText(value);
    return texts;
}

struct RangeCase {
    const char* input;
    const char* output;
    // The box's hardware and software version: 4.00 NIT and [camconfig];
    // 2.25 [mode]; 2.40 NIT and [cammode].
    const char* soft;
    QByteArray file;
    std::function<void(P)> check;
    QStringList refused;  // "[section] key = text", in the order the loader reads the keys
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.file.toStdString(); }

const RangeCase kCases[] = {
    // Satellite input: the frequency by the band of the oscillator it goes with.
    {"SAT",
     "DVB-T",
     "4.00",
     "[input]\r\nfrequency=522\r\nsymbolrate=1999\r\npolarization=7\r\ntone=2\r\n",
     [](P p) {
         EXPECT_DOUBLE_EQ(p.InFrequency, 11766);
         EXPECT_EQ(p.InSymbolRate, 27500);
         EXPECT_EQ(p.InPolarization, 1);
         EXPECT_EQ(p.InTone, 0);
         EXPECT_EQ(p.InOscillator, 0);
     },
     {"[input] frequency = 522", "[input] symbolrate = 1999", "[input] polarization = 7",
      "[input] tone = 2"}},
    {"SAT",
     "DVB-T",
     "4.00",
     "[input]\r\nfrequency=-10\r\nsymbolrate=45001\r\noscillator=3\r\n",
     [](P p) {
         EXPECT_DOUBLE_EQ(p.InFrequency, 11766);
         EXPECT_EQ(p.InSymbolRate, 27500);
         EXPECT_EQ(p.InOscillator, 0);
     },
     {"[input] frequency = -10", "[input] symbolrate = 45001", "[input] oscillator = 3"}},
    {"SAT",
     "DVB-T",
     "4.00",
     "[input]\r\nfrequency=3700\r\nsymbolrate=2000\r\npolarization=2\r\ntone=1\r\noscillator=2\r\n",
     [](P p) {
         EXPECT_DOUBLE_EQ(p.InFrequency, 3700);
         EXPECT_EQ(p.InSymbolRate, 2000);
         EXPECT_EQ(p.InPolarization, 2);
         EXPECT_EQ(p.InTone, 1);
         EXPECT_EQ(p.InOscillator, 2);
     },
     {}},
    // A Ku-band frequency with the C-band oscillator: the box's own pair.
    {"SAT",
     "DVB-T",
     "4.00",
     "[input]\r\nfrequency=11000\r\noscillator=2\r\n",
     [](P p) {
         EXPECT_DOUBLE_EQ(p.InFrequency, 11766);
         EXPECT_EQ(p.InOscillator, 0);
     },
     {"[input] frequency = 11000", "[input] oscillator = 2"}},
    // Terrestrial input: 48 to 858 MHz on the rounded value; a number that
    // no float holds is refused like any other.
    {"DTT",
     "DVB-T",
     "4.00",
     "[input]\r\nfrequency=1e300\r\nband=4\r\n",
     [](P p) {
         EXPECT_DOUBLE_EQ(p.InFrequency, 474);
         EXPECT_EQ(p.InBand, 0);
     },
     {"[input] frequency = 1e300", "[input] band = 4"}},
    {"DTT",
     "DVB-T",
     "4.00",
     "[input]\r\nfrequency=47.4\r\n",
     [](P p) { EXPECT_DOUBLE_EQ(p.InFrequency, 474); },
     {"[input] frequency = 47.4"}},
    {"DTT",
     "DVB-T",
     "4.00",
     "[input]\r\nfrequency=47.5\r\n",
     [](P p) { EXPECT_DOUBLE_EQ(p.InFrequency, 47.5); },
     {}},
    {"DTT",
     "DVB-T",
     "4.00",
     "[input]\r\nfrequency=858.5\r\n",
     [](P p) { EXPECT_DOUBLE_EQ(p.InFrequency, 858.5); },
     {}},
    {"DTT",
     "DVB-T",
     "4.00",
     "[input]\r\nfrequency=858.6\r\n",
     [](P p) { EXPECT_DOUBLE_EQ(p.InFrequency, 474); },
     {"[input] frequency = 858.6"}},
    // DVB-T output: every list and flag, the cell id.
    {"ASI",
     "DVB-T",
     "4.00",
     "[output]\r\nfrequency=900\r\nfec=9\r\nmapping=3\r\nband=4\r\nmode=3\r\nguard=4\r\nindepth=2\r\n"
     "cellidstatus=2\r\ncellidvalue=65536\r\n",
     [](P p) {
         EXPECT_FLOAT_EQ(p.OutFrequency[0], 482);
         EXPECT_EQ(p.OutFec, 2);
         EXPECT_EQ(p.OutMapping, 2);
         EXPECT_EQ(p.OutBand, 0);
         EXPECT_EQ(p.OutMode, 1);
         EXPECT_EQ(p.OutGuard, 0);
         EXPECT_EQ(p.OutInDepth, 0);
         EXPECT_EQ(p.OutCellIdStatus, 0);
         EXPECT_EQ(p.OutCellIdValue, 0);
     },
     {"[output] frequency = 900", "[output] fec = 9", "[output] mapping = 3", "[output] mode = 3",
      "[output] guard = 4", "[output] band = 4", "[output] indepth = 2", "[output] cellidstatus = 2",
      "[output] cellidvalue = 65536"}},
    {"ASI",
     "DVB-T",
     "4.00",
     "[output]\r\nfrequency=858\r\nfec=4\r\ncellidstatus=1\r\ncellidvalue=65535\r\n",
     [](P p) {
         EXPECT_FLOAT_EQ(p.OutFrequency[0], 858);
         EXPECT_EQ(p.OutFec, 4);
         EXPECT_EQ(p.OutCellIdStatus, 1);
         EXPECT_EQ(p.OutCellIdValue, 65535);
     },
     {}},
    // DVB-C and DVB-S outputs: their symbol-rate limits.
    {"ASI",
     "DVB-C",
     "4.00",
     "[output]\r\nfrequency=-474\r\nmapping=5\r\nrolloff=3\r\nsymbolrate=7201\r\n",
     [](P p) {
         EXPECT_FLOAT_EQ(p.OutFrequency[0], 346);
         EXPECT_EQ(p.OutMapping, 2);
         EXPECT_EQ(p.OutRolloff, 1);
         EXPECT_EQ(p.OutSymbolRate, 6900);
     },
     {"[output] frequency = -474", "[output] mapping = 5", "[output] rolloff = 3",
      "[output] symbolrate = 7201"}},
    {"ASI",
     "DVB-C",
     "4.00",
     "[output]\r\nsymbolrate=870\r\n",
     [](P p) { EXPECT_EQ(p.OutSymbolRate, 870); },
     {}},
    {"ASI",
     "DVB-C",
     "4.00",
     "[output]\r\nsymbolrate=32767\r\n",
     [](P p) { EXPECT_EQ(p.OutSymbolRate, 6900); },
     {"[output] symbolrate = 32767"}},
    {"ASI",
     "DVB-S",
     "4.00",
     "[output]\r\nfrequency=859\r\nfec=5\r\nrolloff=3\r\nsymbolrate=16001\r\n",
     [](P p) {
         EXPECT_FLOAT_EQ(p.OutFrequency[0], 700);
         EXPECT_EQ(p.OutFec, 2);
         EXPECT_EQ(p.OutRolloff, 2);
         EXPECT_EQ(p.OutSymbolRate, 12000);
     },
     {"[output] frequency = 859", "[output] fec = 5", "[output] rolloff = 3", "[output] symbolrate = 16001"}},
    {"ASI",
     "DVB-S",
     "4.00",
     "[output]\r\nsymbolrate=999\r\n",
     [](P p) { EXPECT_EQ(p.OutSymbolRate, 12000); },
     {"[output] symbolrate = 999"}},
    // Services: channel numbers 0 to 999, the descrambling flag 0 or 1.
    {"ASI",
     "DVB-S",
     "4.00",
     "[service]\r\nSID1=1001, -1, 256, A\r\nSID2=1002, 1000, 257, B\r\nSID3=1003, 999, -1, C\r\n"
     "SID4=1004, 7, 1, D\r\nSID5=70000, 1, 0, E\r\n",
     [](P p) {
         ASSERT_EQ(p.Services.size(), 5);
         EXPECT_EQ(p.Services[0].Lcn, 0);
         EXPECT_EQ(p.Services[0].DecryptFlag, 0);
         EXPECT_EQ(p.Services[1].Lcn, 0);
         EXPECT_EQ(p.Services[1].DecryptFlag, 0);
         EXPECT_EQ(p.Services[2].Lcn, 999);
         EXPECT_EQ(p.Services[2].DecryptFlag, 0);
         EXPECT_EQ(p.Services[3].Lcn, 7);
         EXPECT_EQ(p.Services[3].DecryptFlag, 1);
         EXPECT_FALSE(p.Services[4].IdValid);
     },
     {"[service] SID1 LCN Channel = -1", "[service] SID1 Decrypt = 256", "[service] SID2 LCN Channel = 1000",
      "[service] SID2 Decrypt = 257", "[service] SID3 Decrypt = -1", "[service] SID5 Service ID = 70000"}},
    // The version groups: the NIT ids and states, the output mode, the CAM
    // modes and timings.
    {"ASI",
     "DVB-S",
     "4.00",
     "[networkid]\r\nstate=2\r\nvalue=70000\r\n[transportid]\r\nstate=0\r\nvalue=-1\r\n"
     "[camconfig]\r\nmode=3\r\nmonitor=2\r\ntimeouttimer=9\r\npollingtimer=10\r\npmttocapmtdelay=-1\r\n"
     "capmttocapmtdelay=10000\r\n",
     [](P p) {
         EXPECT_EQ(p.NetworkIdState, 1);
         EXPECT_EQ(p.NetworkId, 4660);
         EXPECT_EQ(p.TransportIdState, 0);
         EXPECT_EQ(p.TransportId, 77);
         EXPECT_EQ(p.ModeValue, 2);
         EXPECT_EQ(p.CamMonitor, 0);
         EXPECT_EQ(p.CamTimeoutTimer, 3000);
         EXPECT_EQ(p.CamPollingTimer, 10);
         EXPECT_EQ(p.CamPmtToCaPmtDelay, 500);
         EXPECT_EQ(p.CamCaPmtToCaPmtDelay, 10000);
     },
     {"[networkid] state = 2", "[networkid] value = 70000", "[transportid] value = -1",
      "[camconfig] mode = 3", "[camconfig] monitor = 2", "[camconfig] timeouttimer = 9",
      "[camconfig] pmttocapmtdelay = -1"}},
    // A CAM key the file lacks takes its fixed default, not the box's setting.
    {"ASI",
     "DVB-S",
     "4.00",
     "[camconfig]\r\nmonitor=1\r\ncapmttocapmtdelay=20000\r\n",
     [](P p) {
         EXPECT_EQ(p.ModeValue, 0);
         EXPECT_EQ(p.CamMonitor, 1);
         EXPECT_EQ(p.CamTimeoutTimer, 2000);
         EXPECT_EQ(p.CamPollingTimer, 100);
         EXPECT_EQ(p.CamPmtToCaPmtDelay, 1000);
         EXPECT_EQ(p.CamCaPmtToCaPmtDelay, 100);
     },
     {"[camconfig] capmttocapmtdelay = 20000"}},
    {"ASI",
     "DVB-S",
     "2.25",
     "[mode]\r\nsetup=7\r\n",
     [](P p) { EXPECT_EQ(p.ModeValue, 3); },
     {"[mode] setup = 7"}},
    {"ASI", "DVB-S", "2.25", "[mode]\r\nsetup=6\r\n", [](P p) { EXPECT_EQ(p.ModeValue, 6); }, {}},
    {"ASI",
     "DVB-S",
     "2.40",
     "[cammode]\r\nvalue=2\r\n",
     [](P p) { EXPECT_EQ(p.CamMode, 1); },
     {"[cammode] value = 2"}},
};

class ConfigFileRange : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ResetToStart();
        platform::IniClearCache();
        QLocale::setDefault(QLocale::c());
        DecimalSeparator = ".";
        LanguageCode = "eng";
        CiType = "CAM";
        InputType[1] = "NONE";
        FillBox();
        PendingConfig = configfiles::PendingConfigRecord{};
    }
    void TearDown() override { ResetToStart(); }

    // Loads a file of these bytes for the input and output side given.
    bool Load(const QByteArray& bytes, int side = 0) {
        const QString path = dir.filePath("load.cfg");
        if (!filehelpers::WriteBytes(path, bytes)) return false;
        platform::IniClearCache();
        return static_cast<bool>(configfiles::LoadConfigFile(path, side, side));
    }

    QTemporaryDir dir;
};

class ConfigFileRangeTest : public ConfigFileRange, public ::testing::WithParamInterface<RangeCase> {};

}  // namespace

TEST_P(ConfigFileRangeTest, AValueOutsideItsRangeKeepsTheBoxsValue) {
    const RangeCase& c = GetParam();
    InputType[0] = c.input;
    OutputType[0] = OutputType[1] = c.output;
    HardVersion = SoftVersion = c.soft;
    const QString path = dir.filePath("case.cfg");
    ASSERT_TRUE(filehelpers::WriteBytes(path, c.file));
    ASSERT_TRUE(configfiles::LoadConfigFile(path, 0, 0));
    c.check(PendingConfig);
    EXPECT_EQ(Texts(PendingConfig.Refused).join(" / ").toStdString(), c.refused.join(" / ").toStdString());
    EXPECT_TRUE(PendingConfig.Unsendable.isEmpty())
        << Texts(PendingConfig.Unsendable).join(" / ").toStdString();
}

// A version group is held when the file has its keys and every value is in
// range, or the box reported the one that stands in for it.
TEST_F(ConfigFileRange, AGroupIsHeldAsFarAsTheFileAndTheBoxsReportsGo) {
    using configfiles::GroupState;
    struct Case {
        const char* what;
        const char* soft;
        bool read;  // the box reported the group's values
        QByteArray file;
        GroupState nit, camMode, camSettings, mode;
        QStringList refused;
    };
    const Case cases[] = {
        {"no group key in the file",
         "4.00",
         true,
         "[service]\r\nSID1=1001, 1, 0, One\r\n",
         GroupState::Absent,
         GroupState::Absent,
         GroupState::Absent,
         GroupState::Absent,
         {}},
        {"half the NIT, the box's standing in",
         "4.00",
         true,
         "[networkid]\r\nstate=1\r\nvalue=9\r\n",
         GroupState::Held,
         GroupState::Absent,
         GroupState::Absent,
         GroupState::Absent,
         {}},
        {"half the NIT, the box's never read",
         "4.00",
         false,
         "[networkid]\r\nstate=1\r\nvalue=9\r\n",
         GroupState::Incomplete,
         GroupState::Absent,
         GroupState::Absent,
         GroupState::Absent,
         {"[transportid] state (missing)", "[transportid] value (missing)"}},
        {"a refused NIT id, the box's never read",
         "4.00",
         false,
         "[networkid]\r\nstate=1\r\nvalue=70000\r\n[transportid]\r\nstate=0\r\nvalue=1\r\n",
         GroupState::Incomplete,
         GroupState::Absent,
         GroupState::Absent,
         GroupState::Absent,
         {"[networkid] value = 70000"}},
        {"[camconfig] with the fixed values standing in",
         "4.00",
         false,
         "[camconfig]\r\nmonitor=0\r\n",
         GroupState::Absent,
         GroupState::Absent,
         GroupState::Held,
         GroupState::Absent,
         {}},
        {"a refused CAM timer, the box's never read",
         "4.00",
         false,
         "[camconfig]\r\nmonitor=0\r\ntimeouttimer=5\r\n",
         GroupState::Absent,
         GroupState::Absent,
         GroupState::Incomplete,
         GroupState::Absent,
         {"[camconfig] timeouttimer = 5"}},
        {"[cammode] of a box that never reported its mode",
         "2.40",
         false,
         "[cammode]\r\nvalue=9\r\n",
         GroupState::Absent,
         GroupState::Incomplete,
         GroupState::Absent,
         GroupState::Absent,
         {"[cammode] value = 9"}},
        {"[mode] setup",
         "2.25",
         false,
         "[mode]\r\nsetup=6\r\n",
         GroupState::Absent,
         GroupState::Absent,
         GroupState::Absent,
         GroupState::Held,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputType[0] = "ASI";
        OutputType[0] = "DVB-S";
        HardVersion = SoftVersion = c.soft;
        NitRead[0] = OutputModeRead = CamModeRead = CamSettingsRead = c.read;
        ASSERT_TRUE(Load(c.file));
        EXPECT_EQ(PendingConfig.NitGroup, c.nit);
        EXPECT_EQ(PendingConfig.CamModeGroup, c.camMode);
        EXPECT_EQ(PendingConfig.CamSettingsGroup, c.camSettings);
        EXPECT_EQ(PendingConfig.OutputModeGroup, c.mode);
        EXPECT_EQ(Texts(PendingConfig.Refused).join(" / ").toStdString(),
                  c.refused.join(" / ").toStdString());
    }
}

// The CAM section read is the form the box takes on the line, which its
// hardware version decides, whatever group its software version falls in.
// A file holding only the other form is seen to hold it, so that the apply
// can say so, but nothing of it is taken or refused.
TEST_F(ConfigFileRange, TheCamFormTheBoxTakesOnTheLineIsRead) {
    using configfiles::GroupState;
    const QByteArray camMode = "[cammode]\r\nvalue=0\r\n";
    const QByteArray camSettings =
        "[camconfig]\r\nmode=1\r\nmonitor=1\r\ntimeouttimer=4000\r\npollingtimer=200\r\n"
        "pmttocapmtdelay=300\r\ncapmttocapmtdelay=50\r\n";
    struct Case {
        const char* hard;
        const char* soft;
        int outputSide;
        QByteArray file;
        GroupState camMode, camSettings;
        int pendingCamMode, pendingTimeout;  // CamMode and CamTimeoutTimer after the load
        QStringList refused;
    };
    const GroupState A = GroupState::Absent, H = GroupState::Held;
    const Case cases[] = {
        // The ordinary groups, as before.
        {"2.40", "2.40", 0, camMode, H, A, 0, 7, {}},
        {"3.10", "4.00", 0, camSettings, A, H, 9, 4000, {}},
        {"3.10", "4.00", 1, camSettings, A, A, 9, 7, {}},
        // Hardware 3.20 takes the long form, software 3.05 is in the
        // short form's group; hardware 3.00 with software 3.20 the other
        // way round.
        {"3.20", "3.05", 0, camSettings, A, H, 9, 4000, {}},
        {"3.00", "3.20", 0, camMode, H, A, 0, 7, {}},
        {"3.00", "3.20", 1, camMode, H, A, 0, 7, {}},
        // The other form only: held in the file, neither taken nor refused;
        // the form the box takes is absent and has its usual stand-ins (the
        // fixed CAM settings, the box's reported CAM mode).
        {"3.20", "3.05", 0, "[cammode]\r\nvalue=5\r\n", H, A, 9, 2000, {}},
        {"3.00", "3.20", 0, "[camconfig]\r\nmode=1\r\ntimeouttimer=5\r\n", A, H, 1, 7, {}},
        // Both forms: the one the box takes.
        {"3.20", "3.05", 0, camMode + camSettings, H, H, 9, 4000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + " / " + c.soft + " output " + std::to_string(c.outputSide) + ": " +
                     c.file.toStdString());
        InputType[0] = "ASI";
        InputType[1] = c.outputSide == 1 ? "ASI" : "NONE";
        DualInput = c.outputSide == 1 ? True : False;
        DeviceModeWord = "REMULTIPLEXER";
        OutputType[0] = OutputType[1] = "DVB-S";
        HardVersion = c.hard;
        SoftVersion = c.soft;
        PendingConfig = configfiles::PendingConfigRecord{};
        PendingConfig.CamMode = 9;
        PendingConfig.CamTimeoutTimer = 7;
        // A service too: a file holding only a CAM form that is not read
        // holds nothing for the box and is not loaded at all.
        ASSERT_TRUE(Load("[service]\r\nSID1=1001, 1, 0, One\r\n" + c.file, c.outputSide));
        EXPECT_EQ(PendingConfig.CamModeGroup, c.camMode);
        EXPECT_EQ(PendingConfig.CamSettingsGroup, c.camSettings);
        EXPECT_EQ(PendingConfig.CamMode, c.pendingCamMode);
        EXPECT_EQ(PendingConfig.CamTimeoutTimer, c.pendingTimeout);
        EXPECT_EQ(Texts(PendingConfig.Refused).join(" / ").toStdString(),
                  c.refused.join(" / ").toStdString());
    }
}

// A key that neither the file nor the box gives within range: the load
// names it, and the apply dialog will not start (a box not read yet, or
// one whose satellite output runs beyond what the dialogs allow).
TEST_F(ConfigFileRange, AKeyWithoutAnyValueInRangeIsListedAsNotSendable) {
    InputType[0] = "SAT";
    OutputType[0] = "DVB-S";
    HardVersion = "3.10";
    SoftVersion = "4.00";
    InputData[0].SatSymbolRate = 0;
    OutputData[0].DvbsFrequency = 1250;
    const QString path = dir.filePath("none.s2s");
    ASSERT_TRUE(
        filehelpers::WriteBytes(path, "[input]\r\nfrequency=11000\r\n[output]\r\nfrequency=1250.000\r\n"));
    ASSERT_TRUE(configfiles::LoadConfigFile(path, 0, 0));
    EXPECT_DOUBLE_EQ(PendingConfig.InFrequency, 11000);
    EXPECT_EQ(Texts(PendingConfig.Refused).join(" / ").toStdString(), "[output] frequency = 1250.000");
    QStringList keys;
    for (const auto& value : PendingConfig.Unsendable) keys << value.Section + " " + value.Key;
    EXPECT_EQ(keys.join(" / ").toStdString(), "input symbolrate / output frequency");
    // A file that gives them in range can be applied.
    ASSERT_TRUE(
        filehelpers::WriteBytes(path, "[input]\r\nsymbolrate=27500\r\n[output]\r\nfrequency=700\r\n"));
    platform::IniClearCache();
    ASSERT_TRUE(configfiles::LoadConfigFile(path, 0, 0));
    EXPECT_TRUE(PendingConfig.Unsendable.isEmpty());
    EXPECT_TRUE(PendingConfig.Refused.isEmpty());
}

// The output's symbol rate the box reported on its channel reply goes back
// as it is, also beyond the dialog's limits: a file value equal to it changes
// nothing. Any other value beyond the limits is refused and the box's own
// kept. A rate the program never read from the box (set by hand here, or
// reset after a lost link) stays held to the limits; a later reply cut short
// before its rate leaves the rate the box gave before. Output B of a
// two-input box follows output A's.
TEST_F(ConfigFileRange, TheBoxsOwnSymbolRateIsTakenBeyondTheLimits) {
    struct Case {
        const char* what;
        const char* output;
        bool outputB;          // a two-input remultiplexer, loaded on output tab B
        QStringList replies;   // the channel replies the box gave, in order
        std::int16_t boxRate;  // the rate set by hand when no reply gives it
        QByteArray file;
        std::int32_t rate;  // the pending symbol rate
        QStringList refused;
        bool sendable;
    };
    const Case cases[] = {
        {"DVB-S at 27500, the file's 27500",
         "DVB-S",
         false,
         {"OK 770000, 2, 2, 27500"},
         0,
         "[output]\r\nsymbolrate=27500\r\n",
         27500,
         {},
         true},
        {"DVB-S at 27500, no rate in the file",
         "DVB-S",
         false,
         {"OK 770000, 2, 2, 27500"},
         0,
         "[output]\r\nfec=1\r\n",
         27500,
         {},
         true},
        {"DVB-S at 27500, another rate beyond the limits",
         "DVB-S",
         false,
         {"OK 770000, 2, 2, 27500"},
         0,
         "[output]\r\nsymbolrate=30000\r\n",
         27500,
         {"[output] symbolrate = 30000"},
         true},
        {"DVB-S at 27500, a rate within the limits",
         "DVB-S",
         false,
         {"OK 770000, 2, 2, 27500"},
         0,
         "[output]\r\nsymbolrate=12000\r\n",
         12000,
         {},
         true},
        {"DVB-S at 27500 never read",
         "DVB-S",
         false,
         {},
         27500,
         "[output]\r\nsymbolrate=27500\r\n",
         12000,
         {"[output] symbolrate = 27500"},
         false},
        {"DVB-S at 27500, a later channel reply cut short before the rate",
         "DVB-S",
         false,
         {"OK 770000, 2, 2, 27500", "OK 770000, 2"},
         0,
         "[output]\r\nsymbolrate=27500\r\n",
         27500,
         {},
         true},
        {"DVB-C at 7500, the file's 7500",
         "DVB-C",
         false,
         {"OK 346000, 2, 1, 7500"},
         0,
         "[output]\r\nsymbolrate=7500\r\n",
         7500,
         {},
         true},
        {"DVB-C at 800, another rate beyond the limits",
         "DVB-C",
         false,
         {"OK 346000, 2, 1, 800"},
         0,
         "[output]\r\nsymbolrate=7500\r\n",
         800,
         {"[output] symbolrate = 7500"},
         true},
        {"DVB-C reset to 0 after a lost link",
         "DVB-C",
         false,
         {},
         0,
         "[output]\r\nsymbolrate=0\r\n",
         6900,
         {"[output] symbolrate = 0"},
         false},
        {"output B follows output A's 27500",
         "DVB-S",
         true,
         {"OK 770000, 2, 2, 27500"},
         0,
         "[output]\r\nsymbolrate=12000\r\n",
         27500,
         {},
         true},
        {"output B follows output A's 7500",
         "DVB-C",
         true,
         {"OK 346000, 2, 1, 7500"},
         0,
         "[input]\r\n",
         7500,
         {},
         true},
        {"output B follows output A's 27500 never read",
         "DVB-S",
         true,
         {},
         27500,
         "[input]\r\n",
         27500,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetToStart();
        FillBox();
        InputType[0] = "ASI";
        InputType[1] = c.outputB ? "ASI" : "NONE";
        DualInput = c.outputB ? True : False;
        DeviceModeWord = "REMULTIPLEXER";
        OutputType[0] = OutputType[1] = c.output;
        HardVersion = SoftVersion = "4.00";
        const bool cable = QString(c.output) == "DVB-C";
        (cable ? OutputData[0].DvbcSymbolRate : OutputData[0].DvbsSymbolRate) = c.boxRate;
        for (const QString& line : c.replies) {
            QString reply = line + "\r\n";
            devlink::ParseChannel(reply);
        }
        PendingConfig = configfiles::PendingConfigRecord{};
        PendingConfig.OutSymbolRate = cable ? 6900 : 12000;
        // A service too: output B's file is loaded for its services, its
        // [output] is not read.
        ASSERT_TRUE(Load("[service]\r\nSID1=1001, 1, 0, One\r\n" + c.file, c.outputB ? 1 : 0));
        EXPECT_EQ(PendingConfig.OutSymbolRate, c.rate);
        EXPECT_EQ(Texts(PendingConfig.Refused).join(" / ").toStdString(),
                  c.refused.join(" / ").toStdString());
        EXPECT_EQ(PendingConfig.Unsendable.isEmpty(), c.sendable)
            << Texts(PendingConfig.Unsendable).join(" / ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ConfigFileRangeTest, ::testing::ValuesIn(kCases));
