/*
 * Checks how the settings file is created, read into the model's global variables and written back
 * from them. Each test starts from reset globals, an emptied list of message boxes and a temporary
 * folder of its own. The file is filled by hand or by CreateDefaultSettings, ReadSettings then
 * loads the globals, and WriteSettings puts them back, so the tests compare either the globals or
 * the file's raw bytes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/SettingsFile.h"
#include "common/TestSupport.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

using namespace model;

namespace {

// A file that cannot be opened reads as empty, the same as an empty file; a comparison with
// non-empty text still fails.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A failed open ends only this helper, not the calling test. The file is closed on return, so the
// bytes are on hand for the read that follows.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        testsupport::ClearBoxes();
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath("config.ini");
    }
    QTemporaryDir dir;
    QString ini;
    // Catalogue rows as the start-up finds them, each a number of its own so
    // that every key shows which one it took.
    const app::CatalogueRows rows{8, 51, 2, 7};
};

}  // namespace

TEST_F(SettingsFileTest, DefaultsAreWrittenInFileOrder) {
    app::CreateDefaultSettings(ini, "deu", rows);
    const QByteArray expected =
        "[serial]\r\nport=0\r\ntimer=5\r\ntimeout=2000\r\n"
        "[config]\r\nlanguage=deu\r\nlanguageselect=1\r\nsplash=1\r\nadvanced=0\r\n"
        "[input a]\r\nsatellite=8\r\ntransponder=51\r\nregion=2\r\nchannel=7\r\n"
        "[input b]\r\nsatellite=8\r\ntransponder=51\r\nregion=2\r\nchannel=7\r\n"
        "[terrestrial a]\r\nregion=2\r\nchannel=7\r\n"
        "[terrestrial b]\r\nregion=2\r\nchannel=7\r\n";
    EXPECT_EQ(ReadAll(ini), expected);

    // An unknown locale code stays in the file but the program speaks English,
    // and the shutdown writes the language in use.
    app::ReadSettings(ini, "deu", app::CatalogueRows{});
    EXPECT_EQ(LanguageCode, "eng");
    EXPECT_EQ(PollInterval, 5);
    EXPECT_EQ(ReplyTimeout, 2000);
    EXPECT_EQ(ShowLanguageWizard, 1);
    // This read was given a default CatalogueRows, not rows, so the 8 and the 7 are the file's
    // values.
    EXPECT_EQ(InputData[1].SatelliteRow, 8);
    EXPECT_EQ(OutputData[1].DvbtChannelRow, 7);
    app::WriteSettings(ini);
    EXPECT_TRUE(ReadAll(ini).contains("language=eng\r\n"));
    EXPECT_TRUE(testsupport::Boxes().isEmpty());
}

TEST_F(SettingsFileTest, ReadingAppliesTheClamps) {
    // A timer too small or unreadable becomes 5 and one too large 1000, except that 99999, beyond
    // 16 bits, counts as unreadable. A timeout of 30000 stays, while 30001, 500 and an empty text
    // all become 1000.
    struct Case {
        const char* timer;
        const char* timeout;
        std::int16_t pollInterval;
        std::int16_t replyTimeout;
    } cases[] = {
        {"2", "500", 5, 1000},      {"5000", "40000", 1000, 1000}, {"20", "", 20, 1000},
        {"abc", "3000", 5, 3000},   {"7.6", "1000", 8, 1000},      {"99999", "30000", 5, 30000},
        {" 10 ", "30001", 10, 1000},
    };
    for (const auto& c : cases) {
        WriteAll(ini, QByteArray("[serial]\r\ntimer=") + c.timer + "\r\ntimeout=" + c.timeout + "\r\n");
        app::ReadSettings(ini, "eng", rows);
        EXPECT_EQ(PollInterval, c.pollInterval) << c.timer;
        EXPECT_EQ(ReplyTimeout, c.replyTimeout) << c.timeout;
    }
}

// The locale passed is "fra", yet an empty, unknown or upper-case code gives English: a stored
// key, even a useless one, keeps the locale from being used.
TEST_F(SettingsFileTest, LanguageAndSwitchesFollowTheStoredText) {
    struct Case {
        const char* stored;
        const char* language;
    } cases[] = {{"ita", "ita"}, {"fra", "fra"}, {"ITA", "eng"}, {"", "eng"}, {"deu", "eng"}};
    for (const auto& c : cases) {
        WriteAll(ini, QByteArray("[config]\r\nlanguage=") + c.stored + "\r\nlanguageselect=2\r\nsplash=-1\r\n");
        app::ReadSettings(ini, "fra", rows);
        EXPECT_EQ(LanguageCode, c.language) << c.stored;
        EXPECT_EQ(ShowLanguageWizard, 2);
        EXPECT_EQ(ShowSplash, -1);
    }
}

TEST_F(SettingsFileTest, MissingKeysTakeDefaultsAndTheStoredPortHasNoEffect) {
    WriteAll(ini, "[serial]\r\nport=9\r\n[input a]\r\nsatellite=3\r\n");
    ComPort = 4;  // the probe's choice
    app::ReadSettings(ini, "ita", rows);
    EXPECT_EQ(ComPort, 4);
    EXPECT_EQ(LanguageCode, "ita");
    // Defaults fill in key by key: satellite comes from the file, transponder of the same section
    // from rows.
    EXPECT_EQ(InputData[0].SatelliteRow, 3);
    EXPECT_EQ(InputData[0].TransponderRow, 51);
    EXPECT_EQ(InputData[1].SatelliteRow, 8);
    EXPECT_EQ(OutputData[0].DvbtRegionRow, 2);
    // Reading does not rewrite the file; the shutdown adds the missing keys.
    EXPECT_EQ(ReadAll(ini), QByteArray("[serial]\r\nport=9\r\n[input a]\r\nsatellite=3\r\n"));
    app::WriteSettings(ini);
    const QByteArray after = ReadAll(ini);
    EXPECT_TRUE(after.startsWith("[serial]\r\nport=4\r\ntimer=5\r\ntimeout=2000\r\n"));
    EXPECT_TRUE(after.contains("[terrestrial b]\r\nregion=2\r\nchannel=7\r\n"));
}

// The folder "nowhere" does not exist, so each key's write fails: 3 + 4 + 4 + 4 + 2 + 2 = 19
// boxes.
TEST_F(SettingsFileTest, AnUnwritableFolderShowsOneBoxPerKeyAndReadsDefaults) {
    const QString missing = dir.filePath("nowhere/config.ini");
    app::CreateDefaultSettings(missing, "eng", rows);
    EXPECT_EQ(testsupport::Boxes().size(), 19);
    app::ReadSettings(missing, "eng", rows);
    EXPECT_EQ(ReplyTimeout, 2000);
    EXPECT_EQ(InputData[0].SatelliteRow, 8);
    EXPECT_EQ(InputData[1].DttChannelRow, 7);
}

TEST_F(SettingsFileTest, AShutdownWriteThatCannotBeDoneLeavesTheFileWholeAndSaysSoPerKey) {
    const QByteArray before = "[serial]\r\nport=9\r\n[notes]\r\nkept=yes\r\n";
    WriteAll(ini, before);
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner));
    // A value unlike the default, so that a write getting through would show in the bytes.
    PollInterval = 250;
    app::WriteSettings(ini);
    EXPECT_EQ(testsupport::Boxes().size(), 19);
    EXPECT_EQ(ReadAll(ini), before);
    // Write access is given back before the temporary folder is removed, as some platforms refuse
    // to delete a read-only file.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(SettingsNumbers, ToInt16) {
    EXPECT_EQ(app::ToInt16("12"), 12);
    EXPECT_EQ(app::ToInt16("-32768"), -32768);
    EXPECT_EQ(app::ToInt16("32767"), 32767);
    EXPECT_FALSE(app::ToInt16("32768"));
    EXPECT_FALSE(app::ToInt16(""));
    EXPECT_FALSE(app::ToInt16("1x"));
    // A half goes to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
    EXPECT_EQ(app::ToInt16("2.5"), 2);
    EXPECT_EQ(app::ToInt16("3.5"), 4);
}
