// The operator's files, end to end: the whole program against the simulated
// box. A Save Config or a shutdown whose write fails once its file is open
// (the disk fills up under it) keeps the file that was there and says so;
// large files of anything that Load Config refuses do not stay in memory.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "app/frmLanguage.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/FileSizeLimit.h"
#include "common/SaveNotes.h"
#include "common/TestSupport.h"
#include "common/WriteRefusals.h"
#include "configfiles/frmConfig.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/Ini.h"
#include "platform/KeyedStatusBar.h"
#include "unit/FileHelpers.h"

using namespace model;
using testsupport::Devsim;
using testsupport::WaitFor;

namespace {

// A configuration file an earlier save left, as an operator keeps it.
const QByteArray kOldSave =
    "[input]\r\nfrequency=12188\r\nsymbolrate=27500\r\npolarization=1\r\ntone=1\r\noscillator=0\r\n"
    "[output]\r\nfrequency=538\r\nmode=1\r\nguard=0\r\nfec=2\r\nmapping=2\r\nband=0\r\n"
    "[service]\r\nSID1=1001, 5, 0, Channel One\r\nSID2=1002, 6, 0, Channel Two\r\n"
    "[camconfig]\r\nmode=0\r\nmonitor=0\r\ntimeouttimer=0\r\n[notes]\r\nkept=yes\r\n";

const QString kWriteFailureBox =
    " Errore di scrittura in SaveIniString|Il Programma ha trovato una condizione inattesa.\r\n\r\n"
    "Codice di errore = 1001\r\nApplication-defined or object-defined error";

class FileSafetyE2ETest : public testsupport::BoxProgramTest {
protected:
    // The program up on a one-input satellite / DVB-T box, its first reads in.
    void StartOnBox() {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
            box, dir, QStringList{"--input1", "SAT", "--input2", "NONE", "--download-ms", "0"}));
        ASSERT_TRUE(WaitFor([] {
            return app::MainForm().cmdSave->isEnabled() && InputData[0].SatFrequency == 11766 &&
                   OutputData[0].DvbtFrequency != 0;
        }));
    }

    // The names in folder, hidden ones included, as one text.
    static std::string Names(const QString& folder) {
        return QDir(folder)
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
            .join(", ")
            .toStdString();
    }
};

}  // namespace

// Save Config over a file that is there, and under a new name, with the disk
// filling up at the first byte or in the middle of the file, in each of the
// three languages: the file that was there stays byte for byte, no empty or
// half file appears under the new name, nothing of the write is left in the
// folder, the status bar does not say it was saved, and the operator is told
// so, and told that a file of that name is kept only when there was one.
// With room on the disk again the same save goes through.
TEST_F(FileSafetyE2ETest, ASaveThatFailsOnceItsFileIsOpenKeepsTheOldFileAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(StartOnBox());
    frmMain& window = app::MainForm();
    const QString folder = DataFolder + "save/";
    const QString old = folder + "old.s2t";
    const QString fresh = folder + "new.s2t";
    const struct {
        int language;  // the Language menu's item
        const char* failed;
        const char* kept;  // a file of that name was there
        const char* none;  // there was none
    } languages[] = {
        {0, "The configuration file could not be saved:",
         "A file of that name that was there before is kept as it was.",
         "There was no file of that name, and none was made."},
        {1, "Impossibile salvare il file di configurazione:",
         "Un file con quel nome già presente è rimasto com'era.",
         "Non c'era alcun file con quel nome, e non ne è stato creato nessuno."},
        {2, "Impossible d'enregistrer le fichier de configuration :",
         "Un fichier de ce nom déjà présent est conservé tel quel.",
         "Il n'y avait aucun fichier de ce nom, et aucun n'a été créé."},
    };
    for (const auto& language : languages) {
        window.cmdLanguage[language.language]->trigger();
        for (const rlim_t room : {rlim_t{0}, rlim_t{64}}) {
            for (const QString& path : {old, fresh}) {
                SCOPED_TRACE(QString("%1, %2, room for %3 bytes")
                                 .arg(LanguageCode, QFileInfo(path).fileName())
                                 .arg(room)
                                 .toStdString());
                ASSERT_TRUE(filehelpers::WriteBytes(old, kOldSave));
                const std::string before = Names(folder);
                window.StatusBar->SetPanelText("Msg", "");
                testsupport::ClearBoxes();
                QString status;
                {
                    const testsupport::FileSizeLimit full(room);
                    ASSERT_TRUE(full.Set());
                    status = testsupport::SaveConfig({path});
                }
                EXPECT_EQ(filehelpers::ReadBytes(old).toStdString(), kOldSave.toStdString());
                EXPECT_EQ(Names(folder), before);
                EXPECT_FALSE(status.contains(path)) << status.toStdString();
                ASSERT_EQ(testsupport::Boxes().size(), 1) << testsupport::Boxes().join("\n").toStdString();
                const QString shown = testsupport::Boxes()[0];
                EXPECT_TRUE(
                    shown.contains("|" + QString::fromUtf8(language.failed) + "\r\n" + path + "\r\n("))
                    << shown.toStdString();
                const QString said = QString::fromUtf8(path == old ? language.kept : language.none);
                EXPECT_TRUE(shown.endsWith(")\r\n\r\n" + said)) << shown.toStdString();
            }
        }
    }
    window.cmdLanguage[0]->trigger();
    testsupport::ClearBoxes();
    const QString status = testsupport::SaveConfig({old});
    EXPECT_TRUE(testsupport::SavedIn(status, old)) << status.toStdString();
    EXPECT_TRUE(filehelpers::ReadBytes(old).startsWith("[input]\r\nfrequency=11766\r\n"));
    EXPECT_TRUE(testsupport::Boxes().isEmpty()) << testsupport::Boxes().join("\n").toStdString();
}

// Save Config over a file the program may not replace: a read-only file, a
// file in a folder the operator may not write, a file on a file system
// mounted read-only. The file stays byte for byte, nothing of the write is
// left, and the message says what is read-only, as it is.
TEST_F(FileSafetyE2ETest, ASaveThatCannotWriteItsFileSaysWhatIsReadOnly) {
    ASSERT_NO_FATAL_FAILURE(StartOnBox());
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // Open to every user down to the folders below, as an operator's are.
    ASSERT_TRUE(QFile::setPermissions(files.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther |
                                                        QFile::ReadGroup | QFile::ExeGroup));
    const QFileDevice::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFileDevice::Permissions listable =
        readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QFileDevice::Permissions writable = readOnly | QFile::WriteOwner;
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"file", "the file is read-only"},
        {"folder", "the folder is read-only"},
        {"file system", "the file system is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = files.filePath(c.name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/old.s2t";
        ASSERT_TRUE(filehelpers::WriteBytes(path, kOldSave));
        ASSERT_TRUE(QFile::setPermissions(path, writable));
        const std::string before = Names(folder);
        testsupport::ClearBoxes();
        QString status;
        const std::string what = c.name;
        if (what == "file") {
            ASSERT_TRUE(QFile::setPermissions(path, readOnly));
            status = testsupport::SaveConfig({path});
        } else if (what == "folder") {
            ASSERT_TRUE(QFile::setPermissions(folder, listable));
            const testsupport::WritesAsNobody nobody;
            status = testsupport::SaveConfig({path});
        } else {
            const testsupport::ReadOnlyMount mount(folder);
            if (!mount.Mounted()) GTEST_SKIP() << "no right to mount a file system read-only here";
            status = testsupport::SaveConfig({path});
        }
        EXPECT_EQ(filehelpers::ReadBytes(path).toStdString(), kOldSave.toStdString());
        EXPECT_EQ(Names(folder), before);
        EXPECT_FALSE(status.contains(path)) << status.toStdString();
        ASSERT_EQ(testsupport::Boxes().size(), 1) << testsupport::Boxes().join("\n").toStdString();
        EXPECT_TRUE(testsupport::Boxes()[0].endsWith(
            "|The configuration file could not be saved:\r\n" + path + "\r\n(" + c.why +
            ")\r\n\r\nA file of that name that was there before is kept as it was."))
            << testsupport::Boxes()[0].toStdString();
        QFile::setPermissions(folder, listable | QFile::WriteOwner);
    }
}

// File > Exit after the operator changed settings, with the disk filling up
// under the settings write: config.ini stays byte for byte and nothing of the
// write is left beside it; each of the nineteen settings says that it could
// not be written. The next start finds the settings of before: the main
// window in English, no language wizard.
TEST_F(FileSafetyE2ETest, AShutdownWhoseWriteFailsKeepsTheSettingsFileAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(StartOnBox());
    frmMain& window = app::MainForm();
    window.cmdLanguage[1]->trigger();
    window.cmdAdvanced->trigger();
    ASSERT_EQ(LanguageCode, "ita");
    const QString folder = home.ConfigFolder();
    const QByteArray before = filehelpers::ReadBytes(folder + "config.ini");
    const std::string names = Names(folder);
    testsupport::ClearBoxes();
    {
        const testsupport::FileSizeLimit full(16);
        ASSERT_TRUE(full.Set());
        window.cmdExit->trigger();
    }
    ASSERT_TRUE(app::ShutdownStarted());
    EXPECT_EQ(filehelpers::ReadBytes(folder + "config.ini").toStdString(), before.toStdString());
    EXPECT_EQ(Names(folder), names);
    EXPECT_EQ(testsupport::Boxes().join("\n").toStdString(),
              QStringList(19, kWriteFailureBox).join("\n").toStdString());

    ResetToStart();
    app::ResetShutdownState();
    ASSERT_TRUE(app::StartProgram());
    EXPECT_EQ(LanguageCode, "eng");
    EXPECT_EQ(AdvancedMode, 0);
    EXPECT_TRUE(app::MainForm().isVisible());
    EXPECT_FALSE(app::LanguageForm() && app::LanguageForm()->isVisible());
}

namespace {

// A file of random bytes, larger than what the INI cache keeps of all its
// files together: a disk image or a video picked in the Load dialog by
// mistake, under a configuration file's name.
QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / sizeof(quint32));
    return bytes;
}

}  // namespace

// Large files of anything, loaded one after the other and each refused: once
// the program is back from each load, the INI cache holds what it held
// before the first (the settings and the catalogues), not the files refused.
TEST_F(FileSafetyE2ETest, RefusedLargeFilesLeaveTheCacheAsItWas) {
    ASSERT_NO_FATAL_FAILURE(StartOnBox());
    QCoreApplication::processEvents();
    const qint64 before = platform::IniCacheBytes();
    ASSERT_GT(before, 0);
    for (quint32 n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString path = dir.filePath(QString("big%1.s2t").arg(n));
        ASSERT_TRUE(filehelpers::WriteBytes(path, RandomBytes(platform::IniCacheBound + (1 << 20), n)));
        testsupport::ClearBoxes();
        platform::SetFileDialogAnswerer(
            [&](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
        app::MainForm().cmdLoad->trigger();
        platform::SetFileDialogAnswerer(nullptr);
        ASSERT_EQ(testsupport::Boxes().size(), 1);
        EXPECT_TRUE(testsupport::Boxes()[0].contains(QFileInfo(path).fileName()))
            << testsupport::Boxes()[0].toStdString();
        EXPECT_FALSE(app::ConfigForm().isVisible());
        EXPECT_TRUE(WaitFor([&] { return platform::IniCacheBytes() == before; }))
            << platform::IniCacheBytes() << " bytes kept, " << before << " before";
        ASSERT_TRUE(QFile::remove(path));
    }
}
