// A shutdown killed between making the temporary file of its settings write
// and renaming it leaves ".config.ini.configurator-tmp-XXXXXX" beside
// config.ini. The next start removes such files and touches nothing else in
// the folder: the operator's copies of the file stay whatever their names,
// and so do files of the older form "config.ini.XXXXXX", which no rule tells
// from such a copy. The same holds for the temporaries of configuration
// files in the save folder, whose names a long file name shortens.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/ProgramHome.h"
#include "platform/Ini.h"

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

TEST(SettingsLeftoversTest, TheStartRemovesOnlyTheTemporariesOfTheSettingsWrite) {
    testsupport::ProgramHome home;
    ASSERT_TRUE(home.Ready());
    const QString folder = home.ConfigFolder();
    QFile settings(folder + "config.ini");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray settingsBefore = settings.readAll();
    settings.close();

    const QStringList leftovers = {".config.ini.configurator-tmp-AbCdEf",
                                   ".config.ini.configurator-tmp-qWeRtY",
                                   ".config.ini.configurator-tmp-a1B2c3"};
    const QStringList others = {
        "config.ini.backup",
        "config.ini.before",
        "config.ini.AbCdEf",
        "config.ini.a1B2c3",
        "config.ini.bak",
        ".config.ini.configurator-tmp-AbCdE",
        ".config.ini.configurator-tmp-AbCdEfG",
        ".config.ini.configurator-tmp-Ab-dEf",
        ".config.ini.configurator-tmp-AbCdEf~",
        "config.ini.configurator-tmp-AbCdEf",
        ".Config.ini.configurator-tmp-AbCdEf",
        ".other.ini.configurator-tmp-AbCdEf",
        "notes.txt",
    };
    for (const QString& name : leftovers + others)
        ASSERT_TRUE(Write(folder + name, "[serial]\r\nport=7\r\n"));
    // A folder and a link of the temporaries' form are no temporaries of a write.
    ASSERT_TRUE(QDir(folder).mkdir(".config.ini.configurator-tmp-FoLdEr"));
    ASSERT_TRUE(QFile::link(folder + "notes.txt", folder + ".config.ini.configurator-tmp-LiNkEd"));

    ASSERT_TRUE(app::StartProgram());
    for (const QString& name : leftovers) EXPECT_FALSE(QFile::exists(folder + name)) << name.toStdString();
    for (const QString& name : others) EXPECT_TRUE(QFile::exists(folder + name)) << name.toStdString();
    EXPECT_TRUE(QDir(folder + ".config.ini.configurator-tmp-FoLdEr").exists());
    EXPECT_TRUE(QFileInfo(folder + ".config.ini.configurator-tmp-LiNkEd").isSymLink());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), settingsBefore);
    app::UnloadForms();
}

namespace {

// A name of 255 bytes, the longest a folder takes: `start`, "x" up to its
// length, then `end`.
QString LongestName(const QString& start, const QString& end) {
    QString name = start;
    while (name.toUtf8().size() + end.toUtf8().size() < 255) name += u'x';
    return name + end;
}

}  // namespace

// Saves of configuration files of the longest names, cut short, left the
// temporaries of those names in the save folder, their names shortened; the
// files themselves may be gone. The next start removes them and touches
// nothing else: the operator's files of every name, long hidden ones among
// them, and the temporaries of files that are no configuration files stay.
TEST(SettingsLeftoversTest, TheStartRemovesTheTemporariesOfLongConfigurationNamesOnly) {
    testsupport::ProgramHome home;
    ASSERT_TRUE(home.Ready());
    const QString folder = home.ConfigFolder() + "../save/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString kept = LongestName("Plant north ", ".s2t");
    const QStringList leftovers = {
        platform::IniTemporaryName(kept, "AbCdEf"),
        platform::IniTemporaryName(LongestName("Plant south ", ".T2C"), "qWeRtY"),
        platform::IniTemporaryName(LongestName(QString(40, QChar(0xE9)), ".a2s"), "a1B2c3"),
    };
    const QStringList others = {
        kept,
        LongestName("Plant east ", ".s2t.bak"),
        LongestName(".Plant west ", ".s2t"),
        LongestName(".Plant west ", ".s2t.configurator-tmp"),
        platform::IniTemporaryName(LongestName("Plant notes ", ".txt"), "AbCdEf"),
        platform::IniTemporaryName(LongestName("Plant notes ", ""), "AbCdEf"),
    };
    for (const QString& name : leftovers + others) {
        ASSERT_LE(name.toUtf8().size(), 255) << name.toStdString();
        ASSERT_TRUE(Write(folder + name, "[input]\r\n")) << name.toStdString();
    }

    ASSERT_TRUE(app::StartProgram());
    for (const QString& name : leftovers) EXPECT_FALSE(QFile::exists(folder + name)) << name.toStdString();
    for (const QString& name : others) EXPECT_TRUE(QFile::exists(folder + name)) << name.toStdString();
    app::UnloadForms();
}
