// Which files a box's channel takes: the name a save gives a file of the
// box's kind whatever was typed, and the files a load refuses for holding no
// key the channel reads.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "configfiles/ConfigFormat.h"
#include "configfiles/ConfigSave.h"
#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "platform/Ini.h"
#include "unit/FileHelpers.h"

using namespace model;
using configfiles::LoadResult;
using configfiles::PendingConfig;

// An ending is replaced just when it is one of the known kinds, compared without regard to case;
// otherwise the kind is appended. So box.A2S becomes box.t2c, while box.2024 keeps its ending and
// becomes box.2024.t2c. An ending that already fits keeps its capitals, a trailing dot is not
// doubled, and a dot in a folder name does not count as an ending.
TEST(ConfigFileKind, ASaveNameGetsTheKindOfItsBox) {
    const struct {
        const char* typed;
        const char* kind;
        const char* saved;
    } cases[] = {
        {"/save/dvbs.s2t", "s2s", "/save/dvbs.s2s"},
        {"/save/own.s2s", "s2s", "/save/own.s2s"},
        {"/save/OWN.S2S", "s2s", "/save/OWN.S2S"},
        {"/save/plain", "s2s", "/save/plain.s2s"},
        {"/save/plain.", "s2s", "/save/plain.s2s"},
        {"/save/box.2024", "t2c", "/save/box.2024.t2c"},
        {"/save/box.A2S", "t2c", "/save/box.t2c"},
        {"/save.s2t/box", "a2t", "/save.s2t/box.a2t"},
        {"relative.s2c", "s2t", "relative.s2t"},
        // A channel outside the nine kinds: the name as typed.
        {"/save/box.s2t", "", "/save/box.s2t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(configfiles::PathOfKind(c.typed, c.kind).toStdString(), c.saved)
            << c.typed << " " << c.kind;
}

namespace {

// Provides a temporary folder for the files and puts back the three things a load depends on: the
// device model, the pending record and the INI cache.
class ConfigFileHoldsNothing : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a folder no file can be written, so the test stops here instead of failing later
        // with a misleading result.
        ASSERT_TRUE(dir.isValid());
        ResetToStart();
        PendingConfig = configfiles::PendingConfigRecord{};
        platform::IniClearCache();
    }
    // The tests change the global model, so it is put back for whichever test runs next in the
    // same process.
    void TearDown() override { ResetToStart(); }
    QTemporaryDir dir;
};

}  // namespace

// A file that holds no key the box's channel reads loads nothing and names
// the sections looked in, which follow the box's kind, versions and CAM form
// and the output side; so does one whose keys hold no numbers. One key read
// with a number, in range or not, loads the file.
TEST_F(ConfigFileHoldsNothing, AFileWithoutAKeyTheChannelReadsLoadsNothing) {
    // Rows pair a box with the bytes of one file. The line between nothing and something is
    // whether a number was read: SID1=abc is refused, whereas SID1=-120 loads despite being out of
    // range. Several rows hold a key that would count for another box, such as band for a
    // satellite input.
    const struct {
        const char* what;
        const char* input;
        const char* output;
        const char* hard;
        const char* soft;
        int side;
        // Written to disk byte for byte, with the line ends given here.
        QByteArray file;
        QStringList lookedIn;  // empty: the file loads
    } cases[] = {
        {"an empty file",
         "SAT",
         "DVB-T",
         "3.10",
         "4.00",
         0,
         "",
         {"input", "output", "service", "networkid", "transportid", "camconfig"}},
        {"keys of a terrestrial input",
         "SAT",
         "DVB-T",
         "3.10",
         "4.00",
         0,
         "[input]\r\nband=1\r\n",
         {"input", "output", "service", "networkid", "transportid", "camconfig"}},
        {"the CAM form the box does not take",
         "SAT",
         "DVB-C",
         "3.00",
         "3.20",
         0,
         "[camconfig]\r\nmode=1\r\n",
         {"input", "output", "service", "networkid", "transportid", "cammode"}},
        {"an ASI box of the output mode group",
         "ASI",
         "DVB-S",
         "2.20",
         "2.21",
         0,
         "[networkid]\r\nstate=1\r\n",
         {"output", "service", "mode"}},
        {"output B, whose output follows output A's",
         "ASI",
         "DVB-T",
         "3.10",
         "4.00",
         1,
         "[output]\r\nfrequency=474.000\r\n[camconfig]\r\nmode=1\r\n",
         {"service", "networkid", "transportid"}},
        {"values that are no numbers",
         "SAT",
         "DVB-T",
         "3.10",
         "4.00",
         0,
         "[input]\r\nfrequency=abc\r\n[output]\r\nfrequency=xyz\r\n[camconfig]\r\nmode=NaN\r\n",
         {"input", "output", "service", "networkid", "transportid", "camconfig"}},
        {"an empty service line",
         "ASI",
         "DVB-S",
         "2.20",
         "2.21",
         0,
         "[service]\r\nSID1=\r\n",
         {"output", "service", "mode"}},
        {"a service line whose id is no number",
         "ASI",
         "DVB-S",
         "2.20",
         "2.21",
         0,
         "[service]\r\nSID1=abc, 5, 0, Name\r\n",
         {"output", "service", "mode"}},
        {"a value out of range", "SAT", "DVB-T", "3.10", "4.00", 0, "[input]\r\nfrequency=99999\r\n", {}},
        {"a service id out of range",
         "ASI",
         "DVB-S",
         "2.20",
         "2.21",
         0,
         "[service]\r\nSID1=-120, -5, -1, Neg TV\r\n",
         {}},
        {"the output mode", "ASI", "DVB-S", "2.20", "2.21", 0, "[mode]\r\nsetup=1\r\n", {}},
    };
    for (const auto& c : cases) {
        // Adds the name of the row to a failure message, which would otherwise not tell which box
        // and file were in use.
        SCOPED_TRACE(c.what);
        ResetToStart();
        // Both sides get the same kind, so a row's result does not hinge on which side's type word
        // is consulted.
        InputType[0] = InputType[1] = c.input;
        OutputType[0] = OutputType[1] = c.output;
        DualInput = c.side == 1 ? True : False;
        // Side 1 is tried as the second input of a box with a shared output. That is why the row
        // for output B is refused although its file has a frequency under [output] and a mode
        // under [camconfig]: neither section is looked in for that side.
        DeviceModeWord = c.side == 1 ? "MULTIPLEXER" : "";
        HardVersion = c.hard;
        SoftVersion = c.soft;
        PendingConfig = configfiles::PendingConfigRecord{};
        // Marker values: 4242 and the single service entry below are there to be found unchanged
        // after a refused load.
        PendingConfig.InFrequency = 4242;
        PendingConfig.Services = {configfiles::ServiceEntry{}};
        const QString path = dir.filePath("file.cfg");
        ASSERT_TRUE(filehelpers::WriteBytes(path, c.file));
        // The rows reuse one path, so the cache has to be emptied after the write; otherwise the
        // load could see the contents of the previous row's file.
        platform::IniClearCache();
        const LoadResult result = configfiles::LoadConfigFile(path, c.side, c.side);
        if (c.lookedIn.isEmpty()) {
            EXPECT_EQ(result.outcome, LoadResult::Outcome::Loaded);
            // The marker checks below do not apply to a file that loads, since loading may replace
            // the pending values.
            continue;
        }
        EXPECT_EQ(result.outcome, LoadResult::Outcome::HoldsNothing);
        // Joining the lists makes the order of the sections part of the check and gives a readable
        // text on failure.
        EXPECT_EQ(result.sectionsLookedIn.join(", ").toStdString(), c.lookedIn.join(", ").toStdString());
        // A refused file must leave the pending configuration alone, so the values waiting from
        // before are neither cleared nor partly overwritten.
        EXPECT_EQ(PendingConfig.InFrequency, 4242);
        EXPECT_EQ(PendingConfig.Services.size(), 1);
    }
}
