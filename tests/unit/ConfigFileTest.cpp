// Configuration files: what a save writes for every kind of box and every
// version group (byte for byte), what a load reads back into the pending
// configuration, and how the loader takes missing, empty and odd values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>

#include "common/TestSupport.h"
#include "configfiles/ConfigFormat.h"
#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Settings.h"
#include "platform/Ini.h"
#include "unit/FileHelpers.h"

using namespace model;
using configfiles::PendingConfig;
using configfiles::SavedService;

namespace {

// A terrestrial catalogue region: an empty slot before the channels, as an
// operator's file may have it.
const QStringList kChannels{", , , ", "CH5,177.500,-,-,1", "CH21,474.000,-,-,2", "S12,306.250,-,-,2", ""};

// Fixture for the save and load tests. The box lives in global model variables and the loader
// writes to the global PendingConfig, so a test is a sequence: set the types and versions, save
// from the model, change the model, load, then look at PendingConfig. The helpers take bare file
// names and resolve them inside a temporary directory.
class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // directory that could not be made.
        ASSERT_TRUE(dir.isValid());
        ResetToStart();
        PendingConfig = configfiles::PendingConfigRecord{};
        platform::IniClearCache();
        // An Italian system: "," is the decimal separator on screen.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // The expected bytes further down hold "177.500" with a point, so a save that let this
        // comma or the Italian locale through to the file would fail.
        DecimalSeparator = ",";
        LanguageCode = "eng";
        InputType[1] = "NONE";
        CiType = "CAM";
        // This must come after ResetToStart, which would otherwise wipe the values filled in here.
        FillBox();
    }
    // The default locale belongs to the whole process, so it is put back for tests that run later
    // in the same program.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The box whose setup the files hold.
    static void FillBox() {
        // Several values differ by side, so that a test can tell whose record a file was made
        // from: the DVB-T output is 474 MHz on side 0 and 482 on side 1, the network id 8442 and
        // 8443.
        for (int s = 0; s < 2; ++s) {
            InputRecord& in = InputData[s];
            in.SatFrequency = 11766 + s;
            in.SatSymbolRate = 27500;
            in.SatPolarization = 1;
            in.SatTone = 1;
            in.SatOscillator = 1;
            // This is the frequency of CH5 in kChannels, which is how a load can come back with
            // that channel's name. Like 306.25 and 842.5 below, it has an exact float form, so
            // comparing it brings no rounding error.
            in.DttFrequency = 177.5f;
            in.DttBand = 1;
            in.DttChannelEntries = kChannels;
            OutputRecord& out = OutputData[s];
            out.DvbtFrequency = 474.0f + 8 * s;
            out.DvbtFec = 2;
            out.DvbtMapping = 2;
            out.DvbtBand = 0;
            out.DvbtMode = 1;
            out.DvbtGuard = 3;
            out.DvbtInDepth = 1;
            out.DvbtCellIdStatus = 1;
            // A value above 32767 shows a signed 16-bit step anywhere between the model and the
            // file, as it would come back negative.
            out.DvbtCellIdValue = 40000;
            out.DvbtChannelEntries = kChannels;
            out.DvbcFrequency = 306.25f + 8 * s;
            out.DvbcMapping = 2;
            out.DvbcRolloff = 1;
            out.DvbcSymbolRate = 6900;
            out.DvbcChannelEntries = kChannels;
            out.DvbsFrequency = 842.5f;
            out.DvbsFec = 1;
            out.DvbsRolloff = 2;
            out.DvbsSymbolRate = 15000;
            NitData[s].NetworkIdState = 1;
            NitData[s].NetworkId = 8442 + s;
            NitData[s].TransportIdState = 0;
            // The highest value 16 bits can hold; it has to survive the round trip too.
            NitData[s].TransportId = 65535;
        }
        // The three mode values differ on purpose: OutputMode 3 goes to [mode] setup, CamMode 1 to
        // [cammode] value and CamCommandMode 2 to [camconfig] mode. A save that mixed them up
        // would write the wrong digit.
        OutputMode = 3;
        CamMode = 1;
        CamCommandMode = 2;
        CamMonitor = 0;
        CamTimeoutTimer = 3000;
        CamPollingTimer = 250;
        CamPmtToCaPmtDelay = 500;
        CamCaPmtToCaPmtDelay = 750;
        // The box reported all of it.
        for (OwnValuesRecord& own : OwnValues) own.Tuner = own.Channel = true;
        // These flags let the box's values stand in for keys a file lacks or gives out of range.
        // Tests that load half a NIT group depend on them.
        NitRead[0] = NitRead[1] = true;
        OutputModeRead = CamModeRead = CamSettingsRead = true;
    }

    // Saves side `side` into name as Save Config does; false when not written.
    bool Save(const QString& name, int side, const QList<SavedService>& services) {
        // Composing and writing are separate steps: ComposeConfig builds the content from the
        // global model for the given side, and IniWriteFile puts it on disk, so the model must be
        // set up before the call.
        return platform::IniWriteFile(dir.filePath(name), configfiles::ComposeConfig(side, services));
    }
    QByteArray Bytes(const QString& name) const { return filehelpers::ReadBytes(dir.filePath(name)); }
    // The loader's own result is dropped here. Callers judge the load by what PendingConfig holds
    // afterwards, and a test that needs the result calls LoadConfigFile directly.
    void Load(const QString& name, int inputSide = 0, int outputSide = 0) {
        configfiles::LoadConfigFile(dir.filePath(name), inputSide, outputSide);
    }
    bool Write(const QString& name, const QByteArray& bytes) {
        return filehelpers::WriteBytes(dir.filePath(name), bytes);
    }

    // Each test gets a new fixture object and so an empty directory of its own, which is removed
    // with its content when the fixture is destroyed.
    QTemporaryDir dir;
};

// Both entries are awkward by design. The first name contains a comma, which also separates the
// fields of a service line; the second has an id above 32767 and a name ending in "Decrypt" while
// its flag is off, so the flag must not be taken from the name.
const QList<SavedService> kServices{{"1001", 5, true, "Alpha, the first"},
                                    {"40000", 0, false, "Radio - Decrypt"}};

// What kServices must look like in a file: keys numbered from SID1, then id, channel number, flag
// as 0 or 1, and the name last, where its comma does no harm.
const QByteArray kServiceSection =
    "[service]\r\nSID1=1001, 5, 1, Alpha, the first\r\nSID2=40000, 0, 0, Radio - Decrypt\r\n";
// The NIT of side 0 as FillBox sets it. Side 1 would give 8443 as its network id.
const QByteArray kNitSections =
    "[networkid]\r\nstate=1\r\nvalue=8442\r\n[transportid]\r\nstate=0\r\nvalue=65535\r\n";

// One combination of input and output type, with the sections a save must produce for it from
// FillBox's values.
struct Kind {
    const char* input;
    const char* output;
    const char* extension;
    QByteArray inputSection, outputSection;
};
// The satellite frequency is written as a whole number, while the terrestrial, cable and output
// frequencies below carry three decimals.
const QByteArray kSatInput =
    "[input]\r\nfrequency=11766\r\nsymbolrate=27500\r\npolarization=1\r\ntone=1\r\noscillator=1\r\n";
const QByteArray kDttInput = "[input]\r\nfrequency=177.500\r\nband=1\r\n";
// The full DVB-T section, as hardware below 3.0 gets it. The test that walks through the kinds
// takes mode and indepth out for newer hardware.
const QByteArray kDvbtOutput =
    "[output]\r\nfrequency=474.000\r\nfec=2\r\nmapping=2\r\nband=0\r\nmode=1\r\nguard=3\r\nindepth=1\r\n"
    "cellidstatus=1\r\ncellidvalue=40000\r\n";
const QByteArray kDvbcOutput =
    "[output]\r\nfrequency=306.250\r\nmapping=2\r\nrolloff=1\r\nsymbolrate=6900\r\n";
const QByteArray kDvbsOutput = "[output]\r\nfrequency=842.500\r\nfec=1\r\nrolloff=2\r\nsymbolrate=15000\r\n";
// The table also covers the different words for one type: "SAT", "DVB-SAT" and an empty input all
// count as satellite, "DTT" and "DVB-DTT" as terrestrial, and an empty output as DVB-T. An ASI
// input has nothing to tune, so its section is empty.
const Kind kKinds[] = {
    {"SAT", "DVB-T", "s2t", kSatInput, kDvbtOutput},
    {"DVB-SAT", "DVB-C", "s2c", kSatInput, kDvbcOutput},
    {"", "DVB-S", "s2s", kSatInput, kDvbsOutput},
    {"DTT", "", "t2t", kDttInput, kDvbtOutput},
    {"DVB-DTT", "DVB-C", "t2c", kDttInput, kDvbcOutput},
    {"DTT", "DVB-S", "t2s", kDttInput, kDvbsOutput},
    {"ASI", "DVB-T", "a2t", "", kDvbtOutput},
    {"ASI", "DVB-C", "a2c", "", kDvbcOutput},
    {"ASI", "DVB-S", "a2s", "", kDvbsOutput},
};

// A hardware and software version pair and the sections that pair adds at the end of a file.
struct Group {
    const char* hard;
    const char* soft;
    QByteArray sections;
};
// One pair for each of the version groups 1 to 4, in that order: the output mode alone, the NIT
// alone, the NIT with the short CAM form, and the NIT with the long CAM form.
const Group kGroups[] = {
    {"2.2", "2.21", "[mode]\r\nsetup=3\r\n"},
    {"2.20", "2.26", kNitSections},
    {"2.2", "2.33", kNitSections + "[cammode]\r\nvalue=1\r\n"},
    {"3.10", "4.00",
     kNitSections + "[camconfig]\r\nmode=2\r\nmonitor=0\r\ntimeouttimer=3000\r\npollingtimer=250\r\n"
                    "pmttocapmtdelay=500\r\ncapmttocapmtdelay=750\r\n"},
};

}  // namespace

// The two files a newcomer reads first, in full.
TEST_F(ConfigFileTest, SatelliteToTerrestrialFilesReadAsTheyShould) {
    InputType[0] = "SAT";
    OutputType[0] = "DVB-T";
    HardVersion = "2.2";
    // Hardware 2.2 with software 2.21 falls in group 1, so the file ends in [mode] and holds no
    // NIT. As the hardware is below 3.0, mode and indepth are present in the output section.
    SoftVersion = "2.21";
    ASSERT_TRUE(Save("one.s2t", 0, {{"101", 5, false, "Alpha TV"}}));
    EXPECT_EQ(Bytes("one.s2t"), QByteArray("[input]\r\n"
                                           "frequency=11766\r\n"
                                           "symbolrate=27500\r\n"
                                           "polarization=1\r\n"
                                           "tone=1\r\n"
                                           "oscillator=1\r\n"
                                           "[output]\r\n"
                                           "frequency=474.000\r\n"
                                           "fec=2\r\n"
                                           "mapping=2\r\n"
                                           "band=0\r\n"
                                           "mode=1\r\n"
                                           "guard=3\r\n"
                                           "indepth=1\r\n"
                                           "cellidstatus=1\r\n"
                                           "cellidvalue=40000\r\n"
                                           "[service]\r\n"
                                           "SID1=101, 5, 0, Alpha TV\r\n"
                                           "[mode]\r\n"
                                           "setup=3\r\n"));
    // No service: the version group follows the output directly.
    InputType[0] = "ASI";
    OutputType[0] = "DVB-C";
    HardVersion = "3.10";
    SoftVersion = "4.00";
    // An empty service list must leave out the [service] header as well, not write an empty
    // section.
    ASSERT_TRUE(Save("two.a2c", 0, {}));
    EXPECT_EQ(Bytes("two.a2c"), QByteArray("[output]\r\n"
                                           "frequency=306.250\r\n"
                                           "mapping=2\r\n"
                                           "rolloff=1\r\n"
                                           "symbolrate=6900\r\n"
                                           "[networkid]\r\n"
                                           "state=1\r\n"
                                           "value=8442\r\n"
                                           "[transportid]\r\n"
                                           "state=0\r\n"
                                           "value=65535\r\n"
                                           "[camconfig]\r\n"
                                           "mode=2\r\n"
                                           "monitor=0\r\n"
                                           "timeouttimer=3000\r\n"
                                           "pollingtimer=250\r\n"
                                           "pmttocapmtdelay=500\r\n"
                                           "capmttocapmtdelay=750\r\n"));
}

// Saves each kind under each version group, 9 times 4 files, and builds the expected bytes by
// joining the tables' sections. The same file name is written again for the next group, so a save
// must also replace what the previous one left.
TEST_F(ConfigFileTest, EveryKindAndVersionGroupSavesItsSectionsInOrder) {
    for (const Kind& kind : kKinds) {
        for (const Group& group : kGroups) {
            SCOPED_TRACE(std::string(kind.extension) + " " + group.hard + "/" + group.soft);
            InputType[0] = kind.input;
            OutputType[0] = kind.output;
            HardVersion = group.hard;
            SoftVersion = group.soft;
            EXPECT_EQ(configfiles::ConfigKind(InputType[0], OutputType[0]), kind.extension);
            const QString name = QString("box.") + kind.extension;
            ASSERT_TRUE(Save(name, 0, kServices));
            // From hardware 3.0 on the box reports no DVB-T transmission
            // mode and no in-depth interleaver: the file holds neither.
            QByteArray output = kind.outputSection;
            // Of the hardware versions in kGroups only "3.10" gets here. For the DVB-C and DVB-S
            // sections the replacements find no match and change nothing.
            if (VersionAtLeast(group.hard, 3.0f))
                output.replace("mode=1\r\n", "").replace("indepth=1\r\n", "");
            // The comparison covers the whole file, so the order input, output, services, version
            // group is checked along with the content.
            EXPECT_EQ(Bytes(name), kind.inputSection + output + kServiceSection + group.sections);
        }
    }
    // An empty word falls back to a default type, but a word that is not known gives no kind at
    // all: the result is an empty extension.
    EXPECT_EQ(configfiles::ConfigKind("NONE", "DVB-T"), "");
    EXPECT_EQ(configfiles::ConfigKind("SAT", "DVB-X"), "");
    EXPECT_EQ(configfiles::KindFilter("t2s"), "Text File (*.t2s)|*.t2s");
}

TEST_F(ConfigFileTest, VersionGroupsMeetAtTheirThresholds) {
    // Versions compare as decimal numbers, not part by part: 2.4 lies above 2.33 and so is in
    // group 3, and software 2.2 lies below 2.21. Group 4 takes the readable versions that fit no
    // other group, such as software 2.5, or any row with hardware below 2.2. Group 3 has two
    // stretches, 2.33 up to below 2.5 and 3.0 up to below 3.1.
    const struct {
        const char* hard;
        const char* soft;
        int group;  // 0: not known
    } cases[] = {
        {"2.2", "2.21", 1}, {"2.2", "2.25", 1},  {"2.2", "2.26", 2},  {"2.2", "2.32", 2},  {"2.2", "2.33", 3},
        {"2.2", "2.4", 3},  {"2.2", "2.5", 4},   {"2.2", "3.0", 3},   {"2.2", "3.05", 3},  {"2.2", "3.1", 4},
        {"2.2", "2.2", 4},  {"2.19", "2.21", 4}, {"2.19", "2.33", 4}, {"0.00", "4.00", 4}, {"2.2", "", 0},
        {"", "2.21", 0},    {"2.2", "n/a", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + "/" + c.soft);
        // A version that is empty or no number gives no group. The groups count from 1, so 0 is
        // free to stand for that.
        EXPECT_EQ(configfiles::VersionGroup(c.hard, c.soft).value_or(0), c.group);
    }
}

// Two-input boxes: the files of channel A and B, each with its own input and
// NIT, the output by the mode word, [camconfig] only for output A's file.
TEST_F(ConfigFileTest, TwoInputBoxSavesOneFilePerChannel) {
    DualInput = True;
    InputType[0] = "SAT";
    InputType[1] = "DTT";
    OutputType[0] = OutputType[1] = "DVB-T";
    HardVersion = "3.10";
    SoftVersion = "4.00";
    DeviceModeWord = "REMULTIPLEXER";
    ASSERT_TRUE(Save("b.t2t", 1, {}));
    const QByteArray b = Bytes("b.t2t");
    EXPECT_TRUE(b.startsWith(kDttInput + "[output]\r\nfrequency=482.000\r\n")) << b.toStdString();
    // The file has to end with the NIT. Versions 3.10 and 4.00 are in group 4, so a [camconfig]
    // written for output B would follow here and break the match.
    EXPECT_TRUE(
        b.endsWith("[networkid]\r\nstate=1\r\nvalue=8443\r\n[transportid]\r\nstate=0\r\nvalue=65535\r\n"))
        << b.toStdString();
    // One output fed by both inputs: both files describe output A and hold
    // the CAM settings.
    DeviceModeWord = "MULTIPLEXER";
    // The same side and versions as before; only the mode word changed. That alone must move the
    // output section from 482 to output A's 474 and bring the CAM settings in.
    ASSERT_TRUE(Save("b2.t2t", 1, {}));
    const QByteArray b2 = Bytes("b2.t2t");
    EXPECT_TRUE(b2.contains("[output]\r\nfrequency=474.000\r\n")) << b2.toStdString();
    EXPECT_TRUE(b2.contains("[camconfig]\r\nmode=2\r\n")) << b2.toStdString();
    // A satellite output B is never reported: its file holds no output.
    OutputType[0] = OutputType[1] = "DVB-S";
    DeviceModeWord = "REMULTIPLEXER";
    ASSERT_TRUE(Save("b.t2s", 1, {}));
    const QByteArray b3 = Bytes("b.t2s");
    // With no output section the NIT follows the input directly, which this prefix checks.
    EXPECT_TRUE(b3.startsWith(kDttInput + "[networkid]\r\n")) << b3.toStdString();
}

// Save, then load on a box that meanwhile reads otherwise: the pending
// configuration holds what was saved.
TEST_F(ConfigFileTest, EveryKindComesBackFromItsFile) {
    HardVersion = "3.10";
    SoftVersion = "4.00";
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.extension);
        // Each round ends with the box's values overwritten, so the next one starts from a reset
        // and a refill. The versions, separator and types are set after the reset because the save
        // depends on them.
        ResetToStart();
        FillBox();
        HardVersion = "3.10";
        SoftVersion = "4.00";
        DecimalSeparator = ",";
        InputType[0] = kind.input;
        OutputType[0] = kind.output;
        CiType = "CAM";
        const QString name = QString("trip.") + kind.extension;
        ASSERT_TRUE(Save(name, 0, kServices));
        // A fresh record, so that nothing loaded for the previous kind can pass for a result of
        // this one.
        PendingConfig = configfiles::PendingConfigRecord{};
        // The box now reads other values: none of them may show in the load.
        InputData[0].SatFrequency = 10000;
        InputData[0].SatSymbolRate = 1;
        InputData[0].DttFrequency = 600;
        InputData[0].DttBand = 0;
        OutputData[0].DvbtFrequency = OutputData[0].DvbcFrequency = OutputData[0].DvbsFrequency = 999;
        OutputData[0].DvbtCellIdValue = OutputData[0].DvbcSymbolRate = OutputData[0].DvbsSymbolRate = 1;
        NitData[0].NetworkId = 1;
        CamTimeoutTimer = 1;
        Load(name);
        // This is a reference to the global record, not a copy, so it shows what the load just
        // wrote.
        const auto& p = PendingConfig;
        const QString in = kind.input, out = kind.output;
        if (in == "DTT" || in == "DVB-DTT") {
            EXPECT_DOUBLE_EQ(p.InFrequency, 177.5);
            EXPECT_EQ(p.InBand, 1);
            // The name is not in the file. The loader finds it by looking up 177.5 in the box's
            // channel entries, where CH5 has 177.500.
            EXPECT_EQ(p.InChannelName, "CH5");
        } else if (in != "ASI") {
            EXPECT_DOUBLE_EQ(p.InFrequency, 11766);
            EXPECT_EQ(p.InSymbolRate, 27500);
            EXPECT_EQ(p.InPolarization, 1);
            EXPECT_EQ(p.InTone, 1);
            EXPECT_EQ(p.InOscillator, 1);
        } else {
            // An ASI file has no input section and there is nothing to tune, so the fresh record's
            // 0 stays.
            EXPECT_DOUBLE_EQ(p.InFrequency, 0);
        }
        if (out == "DVB-C") {
            EXPECT_FLOAT_EQ(p.OutFrequency[0], 306.25f);
            EXPECT_EQ(p.OutChannelName[0], "S12");
            EXPECT_EQ(p.OutMapping, 2);
            EXPECT_EQ(p.OutRolloff, 1);
            EXPECT_EQ(p.OutSymbolRate, 6900);
        } else if (out == "DVB-S") {
            EXPECT_FLOAT_EQ(p.OutFrequency[0], 842.5f);
            // The satellite output has no channel catalogue in the model, so its frequency gets no
            // name.
            EXPECT_EQ(p.OutChannelName[0], "");
            EXPECT_EQ(p.OutFec, 1);
            EXPECT_EQ(p.OutRolloff, 2);
            EXPECT_EQ(p.OutSymbolRate, 15000);
        } else {
            EXPECT_FLOAT_EQ(p.OutFrequency[0], 474.0f);
            EXPECT_EQ(p.OutChannelName[0], "CH21");
            EXPECT_EQ(p.OutFec, 2);
            EXPECT_EQ(p.OutMapping, 2);
            // For hardware 3.10 the file holds neither mode nor indepth. The 1 expected here and
            // for OutInDepth is the box's own value standing in for the missing key, which is why
            // the changes made before the load leave those two fields alone.
            EXPECT_EQ(p.OutMode, 1);
            EXPECT_EQ(p.OutGuard, 3);
            EXPECT_EQ(p.OutBand, 0);
            EXPECT_EQ(p.OutInDepth, 1);
            EXPECT_EQ(p.OutCellIdStatus, 1);
            EXPECT_EQ(p.OutCellIdValue, 40000);
        }
        EXPECT_EQ(p.NetworkIdState, 1);
        EXPECT_EQ(p.NetworkId, 8442);
        EXPECT_EQ(p.TransportId, 65535);
        // ModeValue serves two groups: here it holds [camconfig] mode, which was saved from
        // CamCommandMode, and for group 1 it holds [mode] setup.
        EXPECT_EQ(p.ModeValue, 2);
        EXPECT_EQ(p.CamMonitor, 0);
        EXPECT_EQ(p.CamTimeoutTimer, 3000);
        EXPECT_EQ(p.CamPollingTimer, 250);
        EXPECT_EQ(p.CamPmtToCaPmtDelay, 500);
        EXPECT_EQ(p.CamCaPmtToCaPmtDelay, 750);
        ASSERT_EQ(p.Services.size(), 2);
        EXPECT_EQ(p.Services[0].ServiceId, 1001);
        EXPECT_EQ(p.Services[0].Lcn, 5);
        EXPECT_EQ(p.Services[0].DecryptFlag, 1);
        // The line is cut at its commas without trimming the name, so the blank after the third
        // comma stays in front. The comma inside the name does not split it.
        EXPECT_EQ(p.Services[0].ServiceName, " Alpha, the first");
        EXPECT_EQ(p.Services[1].ServiceId, 40000);
        EXPECT_TRUE(p.Services[1].IdValid);
        EXPECT_EQ(p.Services[1].ServiceName, " Radio - Decrypt");
    }
}

// Output B of a two-input box: its file's [output] is not read, the output
// fields follow the box's outputs, no service is descrambled and no
// [camconfig] is read; the input and NIT come from the file of channel B.
TEST_F(ConfigFileTest, TwoInputBoxLoadsChannelBWithOutputBsOwnRules) {
    DualInput = True;
    InputType[0] = InputType[1] = "DTT";
    OutputType[0] = OutputType[1] = "DVB-T";
    HardVersion = "3.10";
    SoftVersion = "4.00";
    DeviceModeWord = "REMULTIPLEXER";
    ASSERT_TRUE(Save("a.t2t", 0, kServices));
    // Channel B now sits on CH21 while channel A's file was saved at CH5, so reading the wrong
    // channel's file or record would show in the name.
    InputData[1].DttFrequency = 474;
    ASSERT_TRUE(Save("b.t2t", 1, kServices));
    // The box's output A moved since; output B sits 8 MHz above.
    OutputData[0].DvbtFrequency = 474;
    // The file of channel B was saved with fec 2, output A now has 4 and output B 0. The three
    // differ, so the expected 4 can only come from output A.
    OutputData[0].DvbtFec = 4;
    OutputData[1].DvbtFrequency = 482;
    OutputData[1].DvbtFec = 0;
    // A value found neither in the box nor in the files, to show that a load on output B leaves
    // the CAM fields as they were.
    PendingConfig.ModeValue = 7;
    PendingConfig.CamTimeoutTimer = 7;
    Load("b.t2t", 1, 1);
    const auto& p = PendingConfig;
    EXPECT_DOUBLE_EQ(p.InFrequency, 474);
    EXPECT_EQ(p.InChannelName, "CH21");
    EXPECT_FLOAT_EQ(p.OutFrequency[0], 474);
    EXPECT_FLOAT_EQ(p.OutFrequency[1], 482);
    EXPECT_EQ(p.OutChannelName[0], "CH21");
    // 482 MHz has no entry in the catalogue, so the name is empty rather than that of the nearest
    // channel.
    EXPECT_EQ(p.OutChannelName[1], "");
    EXPECT_EQ(p.OutFec, 4);
    EXPECT_EQ(p.NetworkId, 8443);
    ASSERT_EQ(p.Services.size(), 2);
    // The first service was saved with its flag on, and yet it loads as 0 on output B. The same
    // service read from channel A's file below keeps its 1.
    EXPECT_EQ(p.Services[0].DecryptFlag, 0);
    EXPECT_EQ(p.ModeValue, 7);
    EXPECT_EQ(p.CamTimeoutTimer, 7);
    // Channel A's file on output A: read as saved.
    Load("a.t2t", 0, 0);
    EXPECT_FLOAT_EQ(p.OutFrequency[0], 474);
    // The 2 comes from the file and wins over the 4 the box now reads; on output A the [output]
    // section counts again.
    EXPECT_EQ(p.OutFec, 2);
    EXPECT_EQ(p.Services[0].DecryptFlag, 1);
    EXPECT_EQ(p.CamTimeoutTimer, 3000);
}

// The loader's rules, one small file each. Every field starts from a value
// of its own, so a field the load must not touch shows it.
TEST_F(ConfigFileTest, LoaderTakesWhatEachFileHolds) {
    // One small file with the box it is loaded on and a check of the pending record afterwards.
    // The output side comes last with a default, so that only the row for output B needs to give
    // it.
    struct Case {
        const char* what;
        const char* input;
        const char* output;
        const char* hard;
        const char* soft;
        QByteArray file;
        std::function<void(const configfiles::PendingConfigRecord&)> check;
        int outputSide = 0;
    };
    using P = const configfiles::PendingConfigRecord&;
    const Case cases[] = {
        {"no [output]: the box's current output, named from the catalogue", "SAT", "DVB-T", "3.10", "4.00",
         "[input]\r\nfrequency=12000\r\n",
         [](P p) {
             EXPECT_DOUBLE_EQ(p.InFrequency, 12000);
             EXPECT_EQ(p.InSymbolRate, 27500);
             EXPECT_FLOAT_EQ(p.OutFrequency[0], 474);
             EXPECT_EQ(p.OutChannelName[0], "CH21");
             EXPECT_EQ(p.OutCellIdValue, 40000);
         }},
        {"empty and odd values are refused and take the box's values; an empty service line is an entry "
         "never sent",
         "SAT", "DVB-C", "3.10", "4.00",
         "[input]\r\nfrequency=\r\nsymbolrate=x\r\n[output]\r\nfrequency=\r\nmapping=300\r\n[service]"
         "\r\nSID1=\r\n",
         [](P p) {
             EXPECT_DOUBLE_EQ(p.InFrequency, 11766);
             EXPECT_EQ(p.InSymbolRate, 27500);
             EXPECT_FLOAT_EQ(p.OutFrequency[0], 306.25f);
             EXPECT_EQ(p.OutMapping, 2);
             // Four refused keys, namely both frequencies, the symbol rate "x" and the mapping
             // 300, plus the empty service line. Keys the file simply lacks, such as the cable
             // roll-off, are not counted.
             EXPECT_EQ(p.Refused.size(), 5);
             ASSERT_EQ(p.Services.size(), 1);
             EXPECT_FALSE(p.Services[0].IdValid);
             EXPECT_EQ(p.Services[0].ServiceName, "");
         }},
        {"service ids up to 65535 are held; others are marked", "ASI", "DVB-S", "3.10", "4.00",
         "[service]\r\nSID1=40000, 1, 0, A\r\nSID2=65535, 2, 1, B\r\nSID3=65536, 3, 0, C\r\nx=abc, 4, 0, "
         "D\r\n",
         [](P p) {
             ASSERT_EQ(p.Services.size(), 4);
             EXPECT_EQ(p.Services[0].ServiceId, 40000);
             EXPECT_TRUE(p.Services[0].IdValid);
             EXPECT_EQ(p.Services[1].ServiceId, 65535);
             EXPECT_TRUE(p.Services[1].IdValid);
             EXPECT_EQ(p.Services[1].DecryptFlag, 1);
             // 65536 is one more than 16 bits hold. The id is set to 0 and marked, but the entry
             // stays in the list and its other fields are still read.
             EXPECT_FALSE(p.Services[2].IdValid);
             EXPECT_EQ(p.Services[2].ServiceId, 0);
             EXPECT_EQ(p.Services[2].Lcn, 3);
             // The key of this line is "x", not a SID number, and it still becomes an entry: lines
             // of [service] are taken whatever their key.
             EXPECT_FALSE(p.Services[3].IdValid);
             EXPECT_EQ(p.Services[3].ServiceName, " D");
         }},
        {"the older three-field line and a name with commas", "ASI", "DVB-S", "3.10", "4.00",
         "[service]\r\nSID1=1001, 5, NAME\r\nSID2=1002, 6, 1, NAME, X\r\n",
         [](P p) {
             ASSERT_EQ(p.Services.size(), 2);
             EXPECT_EQ(p.Services[0].ServiceId, 1001);
             EXPECT_EQ(p.Services[0].Lcn, 5);
             // The third field is no flag in the older form. It is taken as the name and the
             // service counts as not descrambled.
             EXPECT_EQ(p.Services[0].DecryptFlag, 0);
             EXPECT_EQ(p.Services[0].ServiceName, " NAME");
             EXPECT_EQ(p.Services[1].DecryptFlag, 1);
             EXPECT_EQ(p.Services[1].ServiceName, " NAME, X");
         }},
        {"no [service]: no entry; a terrestrial frequency keeps its decimals", "DTT", "DVB-T", "3.10", "4.00",
         "[input]\r\nfrequency=474.5\r\nband=3\r\n",
         [](P p) {
             // The starting record holds one service, so an empty list proves that the load clears
             // it even without a [service] section.
             EXPECT_TRUE(p.Services.isEmpty());
             EXPECT_DOUBLE_EQ(p.InFrequency, 474.5);
             // 474.5 must not be taken for CH21 at 474.000.
             EXPECT_EQ(p.InChannelName, "");
             EXPECT_EQ(p.InBand, 3);
         }},
        {"group 1 reads [mode] setup only", "ASI", "DVB-S", "2.2", "2.25",
         "[mode]\r\nsetup=4\r\n[networkid]\r\nvalue=9\r\n[cammode]\r\nvalue=1\r\n",
         [](P p) {
             EXPECT_EQ(p.ModeValue, 4);
             // The file gives 9, but group 1 does not read the NIT, so the starting 1 stays.
             EXPECT_EQ(p.NetworkId, 1);
             EXPECT_EQ(p.CamMode, 1);
         }},
        {"group 2 reads the NIT only, the box's values standing in", "ASI", "DVB-S", "2.2", "2.26",
         "[mode]\r\nsetup=4\r\n[networkid]\r\nvalue=9\r\n[cammode]\r\nvalue=0\r\n",
         [](P p) {
             EXPECT_EQ(p.ModeValue, 1);
             EXPECT_EQ(p.NetworkIdState, 1);
             EXPECT_EQ(p.NetworkId, 9);
             EXPECT_EQ(p.TransportIdState, 0);
             // The file has no [transportid], so its state and value are those FillBox gave the
             // box.
             EXPECT_EQ(p.TransportId, 65535);
             EXPECT_EQ(p.CamMode, 1);
         }},
        {"group 3 adds [cammode]", "ASI", "DVB-S", "2.2", "3.0",
         "[networkid]\r\nvalue=9\r\n[cammode]\r\nvalue=0\r\n",
         [](P p) {
             EXPECT_EQ(p.NetworkId, 9);
             EXPECT_EQ(p.CamMode, 0);
             EXPECT_EQ(p.CamTimeoutTimer, 1);
         }},
        {"group 4 without [camconfig]: the fixed CAM values, not the box's", "ASI", "DVB-S", "3.10", "3.1",
         "[networkid]\r\nvalue=9\r\n",
         [](P p) {
             EXPECT_EQ(p.NetworkId, 9);
             // The box itself has 2 here and a timeout of 3000. A missing CAM key does not fall
             // back to the box as a missing NIT key does; it takes these fixed values.
             EXPECT_EQ(p.ModeValue, 0);
             EXPECT_EQ(p.CamMonitor, 1);
             EXPECT_EQ(p.CamTimeoutTimer, 2000);
             EXPECT_EQ(p.CamPollingTimer, 100);
             EXPECT_EQ(p.CamPmtToCaPmtDelay, 1000);
             EXPECT_EQ(p.CamCaPmtToCaPmtDelay, 1000);
         }},
        {"group 4 on output tab B reads no [camconfig]", "ASI", "DVB-S", "2.19", "2.21",
         "[camconfig]\r\nmode=2\r\ntimeouttimer=5000\r\n",
         [](P p) {
             // Hardware 2.19 puts this box in group 4 in spite of its software 2.21, so it is the
             // output side that keeps [camconfig] from being read.
             EXPECT_EQ(p.ModeValue, 1);
             EXPECT_EQ(p.CamTimeoutTimer, 1);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetToStart();
        FillBox();
        DecimalSeparator = ",";
        InputType[0] = c.input;
        InputType[1] = "NONE";
        // Both outputs get the type, since one row loads on output B.
        OutputType[0] = OutputType[1] = c.output;
        HardVersion = c.hard;
        SoftVersion = c.soft;
        configfiles::PendingConfigRecord start;
        start.InFrequency = 1;
        start.InSymbolRate = 1;
        start.OutFrequency[0] = 1;
        start.OutMapping = 1;
        start.ModeValue = 1;
        start.NetworkId = 1;
        start.CamMode = 1;
        start.CamTimeoutTimer = 1;
        start.Services = {configfiles::ServiceEntry{}};
        PendingConfig = start;
        ASSERT_TRUE(Write("case.cfg", c.file));
        // The same file name is written again for each row, so the cache must be emptied first or
        // a row could be checked against the content of the one before.
        platform::IniClearCache();
        Load("case.cfg", 0, c.outputSide);
        c.check(PendingConfig);
    }
}

// A save replaces a file whole or not at all.
TEST_F(ConfigFileTest, FailedSaveKeepsTheOldFileWhole) {
    InputType[0] = "SAT";
    OutputType[0] = "DVB-T";
    HardVersion = "3.10";
    SoftVersion = "4.00";
    // The [extra] section is one that a save never composes, which makes it a marker for old
    // content.
    const QByteArray old = "[input]\r\nfrequency=1\r\n[extra]\r\nkey=kept until a save succeeds\r\n";
    ASSERT_TRUE(Write("old.s2t", old));
    // A name that cannot stand on one line stops the save before anything is written.
    QString why;
    // A line break inside a name would split the service line in two, and its second half would be
    // read as a line of its own. The writer refuses it, gives the reason in why and leaves the old
    // file alone.
    EXPECT_FALSE(platform::IniWriteFile(
        dir.filePath("old.s2t"), configfiles::ComposeConfig(0, {{"1", 0, false, " bad\r\nname"}}), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Bytes("old.s2t"), old);
    // A read-only file is refused too.
    QFile::setPermissions(dir.filePath("old.s2t"), QFileDevice::ReadOwner);
    EXPECT_FALSE(Save("old.s2t", 0, {}));
    EXPECT_EQ(Bytes("old.s2t"), old);
    // Without write permission the successful save that follows would be refused as well.
    QFile::setPermissions(dir.filePath("old.s2t"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A save that succeeds leaves nothing of the old content.
    ASSERT_TRUE(Save("old.s2t", 0, {}));
    EXPECT_FALSE(Bytes("old.s2t").contains("extra"));
    EXPECT_TRUE(Bytes("old.s2t").startsWith(kSatInput));
    // The listing names no second file, so neither the refused saves nor the good one left a
    // partial file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.s2t"});
}

// A name that is there but is no readable file (a pipe here) gives one
// reading box and loads nothing.
TEST_F(ConfigFileTest, FileThatCannotBeReadIsReportedOnceAndLoadsNothing) {
    InputType[0] = "SAT";
    OutputType[0] = "DVB-T";
    HardVersion = "3.10";
    SoftVersion = "4.00";
    const QString pipe = dir.filePath("pipe.s2t");
    // An ordinary blocking open of a pipe for reading waits until something opens it for writing.
    // Nothing does here, so a loader that simply opened the name would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    PendingConfig.InFrequency = 7;
    // Emptied right before the load, so that the count of one below stands for this load alone.
    testsupport::ClearBoxes();
    EXPECT_FALSE(configfiles::LoadConfigFile(pipe, 0, 0));
    ASSERT_EQ(testsupport::Boxes().size(), 1);
    EXPECT_TRUE(testsupport::Boxes()[0].startsWith(" Errore di Lettura in GetIniString|"))
        << testsupport::Boxes()[0].toStdString();
    // The record still holds the 7 set before, so a load that fails does not reset it or fill in
    // the box's values.
    EXPECT_DOUBLE_EQ(PendingConfig.InFrequency, 7);
}

// What a node of the output tree gives when only its text can be read.
TEST(ConfigServiceNodeText, ReadsChannelNameAndDecrypt) {
    // The channel and decrypt words come in the language of the tree. Where they do not match the
    // text, as in the Italian row, the channel is 0 and the whole remainder becomes the name. The
    // flag is set only when cam is true, though "- Decrypt" after a channel is cut from the name
    // either way; without a channel part it stays in the name. With no blank after the bracket, as
    // in "[303]Gamma", the name becomes "N.D.".
    const struct {
        const char* key;
        QString text;
        const char* onChannel;
        const char* decrypt;
        bool cam;
        QString line;
    } cases[] = {
        {"S0101", "[101] Alpha TV - on Channel [5]", "on Channel", "Decrypt", false, "101, 5, 0, Alpha TV"},
        {"S0101", QString::fromUtf8("[101] Alpha TV - sur la chaîne [5]"), "sur la chaîne", "Décrypter",
         false, "101, 5, 0, Alpha TV"},
        {"S0101", "[101] Alpha TV - on Channel [1] - Decrypt", "on Channel", "Decrypt", true,
         "101, 1, 1, Alpha TV"},
        {"S0101", "[101] Alpha TV - on Channel [1] - Decrypt", "on Channel", "Decrypt", false,
         "101, 1, 0, Alpha TV"},
        {"S1202", "B - [202] Radio Beta - Decrypt", "on Channel", "Decrypt", true,
         "202, 0, 1, Radio Beta - Decrypt"},
        {"S0303", "[303]Gamma - on Channel [7]", "on Channel", "Decrypt", false, "303, 7, 0, N.D."},
        {"S0404", "[404] Delta - on Channel [9]", "sul Canale", "Decodifica", false,
         "404, 0, 0, Delta - on Channel [9]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The words are UTF-8 bytes in the table and have to be decoded, or "chaîne" would not
        // match the text.
        const auto service = configfiles::ServiceFromNodeText(c.key, c.text, QString::fromUtf8(c.onChannel),
                                                              QString::fromUtf8(c.decrypt), c.cam);
        ASSERT_TRUE(service.has_value());
        EXPECT_EQ(configfiles::ServiceLine(*service), c.line);
    }
    // A channel part that is there but holds no number gives no service at all, unlike a missing
    // channel part, which gives channel 0.
    EXPECT_FALSE(configfiles::ServiceFromNodeText("S0505", "[505] E - on Channel [x]", "on Channel",
                                                  "Decrypt", false));
}
