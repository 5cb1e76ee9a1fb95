// The program's INI and file-system helpers: defaults, the 8191-character
// limit, key lists, the fixed Italian error boxes, file and folder tests and
// the application-data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "FileHelpers.h"
#include "app/IniHelpers.h"
#include "common/TestSupport.h"
#include "platform/MsgBox.h"

using filehelpers::ScopedEnv;
using filehelpers::WriteBytes;

namespace {

// Records the boxes with their icon and buttons, then puts the shared
// recording answerer back.
class BoxRecorder {
public:
    // The answerer keeps a pointer to this object, so the recorder has to stay in place until its
    // destructor installs another one. Every box is answered with OK, which lets the helper return
    // without a user.
    BoxRecorder() {
        platform::SetMsgBoxAnswerer([this](const platform::MsgBoxRequest& request) {
            requests.push_back(request);
            return QMessageBox::Ok;
        });
    }
    // Runs before requests is destroyed, so no box can be recorded into a vector that is gone.
    ~BoxRecorder() { testsupport::InstallRecordingAnswerer(); }
    std::vector<platform::MsgBoxRequest> requests;
};

class IniHelpersTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(IniHelpersTest, MissingFileGivesTheDefaultAndNoBox) {
    BoxRecorder boxes;
    const QString missing = Path("config.ini");
    EXPECT_EQ(app::GetIniString(missing, "serial", "timer", "5"), "5");
    EXPECT_EQ(app::GetIniString(missing, "serial", "timer", QString()), "");
    EXPECT_EQ(app::GetIniString(missing, "List", QString(), QString()), "");
    // An empty path counts as a missing file, not as a reading error.
    EXPECT_EQ(app::GetIniString("", "serial", "timer", "5"), "5");
    EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(IniHelpersTest, ValuesUpTo8191CharactersComeBackWhole) {
    const QString path = Path("long.ini");
    const QByteArray exact(8191, 'a');
    const QByteArray longer(9000, 'b');
    ASSERT_TRUE(WriteBytes(path, "[s]\r\nexact=" + exact + "\r\nlonger=" + longer + "\r\nempty=\r\n"));
    EXPECT_EQ(app::GetIniString(path, "s", "exact", ""), QString::fromLatin1(exact));
    // The 809 characters past the limit are cut off; the default does not step in.
    EXPECT_EQ(app::GetIniString(path, "s", "longer", ""), QString(8191, u'b'));
    // A key that is present with no value gives that empty value; the default is for a key that is
    // absent.
    EXPECT_EQ(app::GetIniString(path, "s", "empty", "default"), "");
    EXPECT_EQ(app::GetIniString(path, "s", "absent", "default"), "default");
}

TEST_F(IniHelpersTest, NullKeyGivesTheKeyNamesEachFollowedByANul) {
    const QString path = Path("terrestrial.ini");
    ASSERT_TRUE(
        WriteBytes(path, "; catalogue\r\n[List]\r\nk1=Region one\r\nk2=Region two\r\n[k1]\r\n0=0\r\n"));
    const QString list = app::GetIniString(path, "List", QString(), QString());
    EXPECT_EQ(list, QStringLiteral("k1") + QChar(0) + QStringLiteral("k2") + QChar(0));
    // The readers turn the NULs into separators and split.
    EXPECT_EQ(QString(list).replace(QChar(0), u',').split(u','), QStringList({"k1", "k2", ""}));
    // An empty key is a key name, not the list.
    EXPECT_EQ(app::GetIniString(path, "List", "", "x"), "x");
}

TEST_F(IniHelpersTest, AnUnreadableFileShowsTheReadingBoxAndGivesEmpty) {
    const QString fifo = Path("config.ini");
    // A FIFO exists but is no regular file, so it reaches the error path whatever the user's
    // rights; a file without read permission would still open for root. An ordinary blocking open
    // would wait here for a writer and hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    BoxRecorder boxes;
    // Unlike a missing file, a failed read gives an empty string even though a default of 5 was
    // passed.
    EXPECT_EQ(app::GetIniString(fifo, "serial", "timer", "5"), "");
    ASSERT_EQ(boxes.requests.size(), 1u);
    const platform::MsgBoxRequest& box = boxes.requests.front();
    EXPECT_EQ(box.title, " Errore di Lettura in GetIniString");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    const QString start = "Sezione [serial] nel File " + fifo +
                          "\r\nnon esistente o di Formato non Valido.\r\n\r\nCodice di errore = 75\r\n";
    EXPECT_TRUE(box.text.startsWith(start)) << box.text.toStdString();
    EXPECT_GT(box.text.size(), start.size());  // the error's description follows
}

TEST_F(IniHelpersTest, SaveIniStringWritesAndReportsTrue) {
    BoxRecorder boxes;
    const QString path = Path("config.ini");
    EXPECT_EQ(app::SaveIniString(path, "serial", "port", "0"), app::IniTrue);
    EXPECT_EQ(app::SaveIniString(path, "serial", "timer", "5"), app::IniTrue);
    EXPECT_EQ(app::SaveIniString(path, "config", "language", "deu"), app::IniTrue);
    // Compared byte for byte: the second key joins the section already there, a new section goes
    // to the end with no blank line before it, and every line ends in CR LF.
    EXPECT_EQ(filehelpers::ReadBytes(path),
              QByteArray("[serial]\r\nport=0\r\ntimer=5\r\n[config]\r\nlanguage=deu\r\n"));
    EXPECT_EQ(app::GetIniString(path, "config", "language", "eng"), "deu");
    EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(IniHelpersTest, SaveIntoAMissingFolderShowsTheWritingBoxWith1001) {
    BoxRecorder boxes;
    const QString path = Path("missing/config/config.ini");
    // The parent folders are not created for the write; it fails, and each call shows its own box.
    EXPECT_EQ(app::SaveIniString(path, "serial", "port", "0"), app::IniFalse);
    EXPECT_EQ(app::SaveIniString(path, "serial", "timer", "5"), app::IniFalse);
    EXPECT_FALSE(QFile::exists(path));
    // One box per failed write, in the order of the writes.
    ASSERT_EQ(boxes.requests.size(), 2u);
    for (const platform::MsgBoxRequest& box : boxes.requests) {
        EXPECT_EQ(box.title, " Errore di scrittura in SaveIniString");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box.text,
                  "Il Programma ha trovato una condizione inattesa.\r\n\r\nCodice di errore = 1001\r\n"
                  "Application-defined or object-defined error");
    }
}

TEST_F(IniHelpersTest, FileAndFolderTests) {
    const QString file = Path("english.pdf");
    ASSERT_TRUE(WriteBytes(file, "%PDF"));
    const QString folder = Path("help");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(file, Path("link.pdf")));
    // The target is never created, so the link itself exists but leads nowhere.
    ASSERT_TRUE(QFile::link(Path("gone.pdf"), Path("dangling.pdf")));
    struct Row {
        QString path;
        app::IniBool file;
        app::IniBool folder;
    };
    // Links are judged by what they lead to. A slash after a folder is accepted, after a file it
    // makes the path neither. The NUL row guards against cutting the path at the NUL, as C calls
    // do, which would find english.pdf and answer yes.
    const std::vector<Row> rows = {
        {file, app::IniTrue, app::IniFalse},
        {folder, app::IniFalse, app::IniTrue},
        {folder + "/", app::IniFalse, app::IniTrue},
        {Path("link.pdf"), app::IniTrue, app::IniFalse},
        {Path("dangling.pdf"), app::IniFalse, app::IniFalse},
        {Path("missing.pdf"), app::IniFalse, app::IniFalse},
        {file + "/", app::IniFalse, app::IniFalse},
        {"", app::IniFalse, app::IniFalse},
        {file + QChar(0) + "tail", app::IniFalse, app::IniFalse},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(app::FileExists(row.path), row.file);
        EXPECT_EQ(app::FolderExists(row.path), row.folder);
    }
}

TEST_F(IniHelpersTest, ApplicationDataFolderIsTheUserDataFolder) {
    struct Row {
        const char* label;
        // Tells an unset variable from one set to an empty text; both rows lead to the folder
        // under HOME.
        std::optional<QByteArray> xdg;
        QString special;  // GetSpecialFolderPath(35)
        QString common;   // GetCommonAppDataFolder()
    };
    const QString home = Path("home");
    const QString data = Path("xdg");
    const std::vector<Row> rows = {
        {"XDG_DATA_HOME", data.toUtf8(), data, data},
        {"trailing slash removed once", (data + "/").toUtf8(), data + "/", data},
        {"trailing blank and slash removed", (data + "/ ").toUtf8(), data + "/ ", data},
        {"unset: ~/.local/share", std::nullopt, home + "/.local/share", home + "/.local/share"},
        {"empty: ~/.local/share", QByteArray(""), home + "/.local/share", home + "/.local/share"},
        {"relative is ignored", QByteArray("relative/data"), home + "/.local/share", home + "/.local/share"},
    };
    // HOME points into the temporary folder so that the fallback rows use .local/share there and
    // not in the user's own home.
    ScopedEnv homeEnv("HOME", home.toUtf8());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScopedEnv xdgEnv("XDG_DATA_HOME", row.xdg);
        // The special path keeps its ending, the common one is trimmed: with data + "/ " the first
        // gives it back unchanged, the second drops blank and slash.
        EXPECT_EQ(app::GetSpecialFolderPath(app::CSIDL_COMMON_APPDATA), row.special);
        EXPECT_EQ(app::GetCommonAppDataFolder(), row.common);
        // The folder exists afterwards, so the product folder can be made in it.
        EXPECT_EQ(app::FolderExists(row.common), app::IniTrue);
    }
    // These two numbers give an empty text, not the data folder as a fallback.
    EXPECT_EQ(app::GetSpecialFolderPath(26), "");
    EXPECT_EQ(app::GetSpecialFolderPath(0), "");
}

}  // namespace
