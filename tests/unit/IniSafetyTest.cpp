// What the INI layer does for the files it touches beyond their content: a
// write that fails once its file is open leaves the old file whole, the
// names of the temporaries a write cut short leaves are told from every
// other name, and the parsed files kept stay within their bound in bytes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "FileHelpers.h"
#include "common/FileSizeLimit.h"
#include "platform/Ini.h"

using filehelpers::ReadBytes;
using filehelpers::WriteBytes;

namespace {

// The names in folder, hidden ones included, as one text.
std::string Names(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
        .join(", ")
        .toStdString();
}

std::string Value(const QString& path) { return platform::IniGetString(path, "s", "k", "").toStdString(); }

// The three writers, each asked to set k in [s] to value.
struct Writer {
    const char* name;
    std::function<bool(const QString& path, const QString& value, QString* reason)> write;
};
const Writer kWriters[] = {
    {"one key", [](const QString& p, const QString& v,
                   QString* r) { return platform::IniWriteString(p, "s", "k", v, r); }},
    {"several keys",
     [](const QString& p, const QString& v, QString* r) {
         return platform::IniWriteStrings(p, {{"s", "k", v}, {"t", "n", "2"}}, r);
     }},
    {"whole file",
     [](const QString& p, const QString& v, QString* r) {
         return platform::IniWriteFile(p, {{"s", "k", v}}, r);
     }},
};

}  // namespace

// The disk fills up under a write: at its first byte, in the middle of a
// small file, and far into a file larger than any write buffer. The file
// that was there stays byte for byte and reads as before, a file that was
// not there does not appear, nothing of the write is left in the folder, and
// the write says why it failed.
TEST(IniSafety, AWriteThatFailsOnceItsFileIsOpenLeavesTheFileAsItWas) {
    const QByteArray before = "[s]\r\nk=1\r\n[notes]\r\nkept=yes\r\n";
    const struct {
        const char* label;
        rlim_t room;
        qsizetype valueSize;
    } cases[] = {
        {"no room at all", 0, 8},
        {"room for half the file", 24, 40},
        {"room for part of a large file", 256 * 1024, 1024 * 1024},
        {"room for part of a file too large to keep", 1024 * 1024, platform::IniCacheBound / 2},
    };
    for (const auto& c : cases) {
        for (const Writer& writer : kWriters) {
            for (const bool existed : {true, false}) {
                SCOPED_TRACE(std::string(c.label) + ", " + writer.name + (existed ? "" : ", no file before"));
                QTemporaryDir dir;
                ASSERT_TRUE(dir.isValid());
                const QString path = dir.filePath("config.ini");
                if (existed) {
                    ASSERT_TRUE(WriteBytes(path, before));
                    ASSERT_EQ(Value(path), "1");
                }
                const std::string names = Names(dir.path());
                QString reason;
                bool written = true;
                {
                    const testsupport::FileSizeLimit full(c.room);
                    ASSERT_TRUE(full.Set());
                    written = writer.write(path, QString(c.valueSize, u'v'), &reason);
                }
                EXPECT_FALSE(written);
                EXPECT_FALSE(reason.isEmpty());
                EXPECT_EQ(Names(dir.path()), names);
                if (existed) {
                    EXPECT_EQ(ReadBytes(path), before);
                    EXPECT_EQ(Value(path), "1");
                }
                // With room again the same write goes through.
                EXPECT_TRUE(writer.write(path, "2", nullptr));
                EXPECT_EQ(Value(path), "2");
            }
        }
    }
}

// A write replaces the file a link points to and keeps the link; a new file
// gets the permissions the operator's umask gives a new file.
TEST(IniSafety, AWriteFollowsALinkAndANewFileTakesTheUmask) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    const QString target = dir.filePath("real/config.ini");
    const QString link = dir.filePath("config.ini");
    ASSERT_TRUE(WriteBytes(target, "[s]\r\nk=1\r\n"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(platform::IniWriteString(link, "s", "k", "2"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(target), QByteArray("[s]\r\nk=2\r\n"));
    EXPECT_EQ(Names(dir.filePath("real")), "config.ini");

    const mode_t mask = ::umask(027);
    const QString fresh = dir.filePath("fresh.ini");
    const bool written = platform::IniWriteString(fresh, "s", "k", "1");
    ::umask(mask);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Only a temporary of the program's own writes names a file it was for:
// hidden, the file's name, the program's marker and six letters or digits.
// Every name an operator gives a copy of a file names none, and neither does
// the older form "<file>.XXXXXX", which no rule tells from such a copy.
TEST(IniSafety, OnlyTheTemporariesOfTheProgramsWritesNameTheFileTheyWereFor) {
    const struct {
        const char* name;
        const char* target;
    } rows[] = {
        {".box.s2t.configurator-tmp-GPriIW", "box.s2t"},
        {".config.ini.configurator-tmp-a1B2c3", "config.ini"},
        {".Plant.S2C.configurator-tmp-ZZZZZZ", "Plant.S2C"},
        {"..hidden.s2t.configurator-tmp-000000", ".hidden.s2t"},
        {"box.s2t.GPriIW", ""},
        {"box.s2t.backup", ""},
        {"mybox.s2t.abc123", ""},
        {"Plant.S2C.OLD001", ""},
        {"site-a.t2s.before", ""},
        {"archive.a2t.2024v1", ""},
        {"config.ini.backup", ""},
        {"config.ini.configurator-tmp-GPriIW", ""},
        {".box.s2t.configurator-tmp-GPriI", ""},
        {".box.s2t.configurator-tmp-GPriIW7", ""},
        {".box.s2t.configurator-tmp-GP-iIW", ""},
        {".box.s2t.Configurator-tmp-GPriIW", ""},
        {".box.s2t.configurator-tmpGPriIW", ""},
        {"..configurator-tmp-GPriIW", ""},
        {".box.s2t", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(platform::IniLeftoverTarget(row.name).toStdString(), row.target) << row.name;
}

// The temporary of a write has a name the folder takes whenever it takes the
// file's own: a name of up to 25 bytes less than the longest is kept whole
// in it; a longer one is shortened to as much of its start as fits, "~", the
// first 16 hexadecimal digits of the SHA-256 of the whole name and its
// extension, never cutting a letter in two. The clean-up tells from the
// shortened name which file it was for (not another that starts and ends
// the same way) and, by its extension, what kind of file.
TEST(IniSafety, ATemporaryNameFitsEveryNameTheFolderTakes) {
    const QString unique = "GPriIW";
    const QString marker = ".configurator-tmp-" + unique;
    const QRegularExpression shortened("^\\.(.*)~([0-9a-f]{16})\\.s2t" + QRegularExpression::escape(marker) +
                                       "$");
    QStringList names;
    for (int bytes = 5; bytes <= 255; ++bytes) names << QString(bytes - 4, u'x') + ".s2t";
    // Letters of two, three and four bytes in UTF-8.
    for (const QString& letter :
         {QString(QChar(0xE9)), QString(QChar(0x20AC)), QString::fromUtf8("\xF0\x9F\x93\xBA")})
        for (QString name = "a" + letter + ".s2t"; name.toUtf8().size() <= 255; name.insert(1, letter))
            names << name;
    for (const qsizetype nameMax : {qsizetype{255}, qsizetype{143}}) {
        for (const QString& name : names) {
            const qsizetype bytes = name.toUtf8().size();
            if (bytes > nameMax) continue;
            SCOPED_TRACE(QString("%1 bytes of %2: %3").arg(bytes).arg(nameMax).arg(name).toStdString());
            const QString temporary = platform::IniTemporaryName(name, unique, nameMax);
            ASSERT_LE(temporary.toUtf8().size(), nameMax);
            const QString target = platform::IniLeftoverTarget(temporary);
            EXPECT_TRUE(platform::IniLeftoverIsFor(target, name));
            EXPECT_TRUE(target.endsWith(".s2t"));
            QString other = name;
            other.insert(other.size() - 5, u'y');
            EXPECT_FALSE(platform::IniLeftoverIsFor(target, other));
            if (bytes + 25 <= nameMax) {
                EXPECT_EQ(temporary, "." + name + marker);
                continue;
            }
            const QRegularExpressionMatch match = shortened.match(temporary);
            ASSERT_TRUE(match.hasMatch()) << temporary.toStdString();
            const QString start = match.captured(1);
            EXPECT_TRUE(name.startsWith(start));
            EXPECT_EQ(match.captured(2),
                      QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
            // As much of the start as fits: one letter more would not.
            const QString more = name.left(start.size() + (name[start.size()].isHighSurrogate() ? 2 : 1));
            EXPECT_GT(temporary.toUtf8().size() + more.toUtf8().size() - start.toUtf8().size(), nameMax);
        }
    }
}

// A file of the longest name the folder takes is written, and nothing is
// left beside it.
TEST(IniSafety, AFileOfTheLongestNameIsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qsizetype longest = platform::LongestNameIn(dir.path());
    ASSERT_GE(longest, 30);
    const QString name = QString(longest - 4, u'x') + ".s2t";
    for (const char* value : {"1", "2"}) {
        ASSERT_TRUE(platform::IniWriteFile(dir.filePath(name), {{"s", "k", value}}));
        EXPECT_EQ(Names(dir.path()), name.toStdString());
        EXPECT_EQ(Value(dir.filePath(name)), value);
    }
}

namespace {

// A file of about `size` bytes: one section of keys with long values.
QByteArray FileOfSize(qsizetype size) {
    QByteArray bytes = "[s]\r\n";
    const QByteArray value(100, 'v');
    for (int n = 0; bytes.size() < size; ++n) bytes += "k" + QByteArray::number(n) + "=" + value + "\r\n";
    return bytes;
}

}  // namespace

// However many files are read, the parsed files kept stay within their bound
// in bytes, the last one read among them. A file larger than the bound
// serves the reads of the command under way from one parse and is let go
// once the program is back in its event loop; what was kept before stays.
TEST(IniSafety, TheCacheStaysWithinItsBoundAndLetsALargeFileGo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::IniClearCache();
    const QString settings = dir.filePath("config.ini");
    ASSERT_TRUE(WriteBytes(settings, "[config]\r\nlanguage=eng\r\n"));
    ASSERT_EQ(platform::IniGetString(settings, "config", "language", ""), "eng");
    const qint64 kept = platform::IniCacheBytes();
    EXPECT_GT(kept, 0);

    for (int i = 0; i < 24; ++i) {
        const QString path = dir.filePath(QString("mid%1.ini").arg(i));
        ASSERT_TRUE(WriteBytes(path, FileOfSize(platform::IniCacheBound / 16)));
        ASSERT_EQ(platform::IniGetString(path, "s", "k0", "").size(), 100);
        EXPECT_LE(platform::IniCacheBytes(), platform::IniCacheBound) << "after file " << i;
        const int parses = platform::IniParseCount();
        EXPECT_EQ(platform::IniGetString(path, "s", "k1", "").size(), 100);
        EXPECT_EQ(platform::IniParseCount(), parses) << "file " << i << " was not kept";
        ASSERT_TRUE(QFile::remove(path));
    }

    platform::IniClearCache();
    ASSERT_EQ(platform::IniGetString(settings, "config", "language", ""), "eng");
    ASSERT_EQ(platform::IniCacheBytes(), kept);
    const QString large = dir.filePath("large.s2t");
    ASSERT_TRUE(WriteBytes(large, FileOfSize(platform::IniCacheBound + 1024 * 1024)));
    const int parses = platform::IniParseCount();
    for (int n = 0; n < 50; ++n)
        ASSERT_EQ(platform::IniGetString(large, "s", "k" + QString::number(n), "").size(), 100);
    EXPECT_EQ(platform::IniParseCount(), parses + 1);
    EXPECT_GT(platform::IniCacheBytes(), platform::IniCacheBound);
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::IniCacheBytes(), kept);
    EXPECT_EQ(platform::IniGetString(settings, "config", "language", ""), "eng");
    EXPECT_EQ(platform::IniParseCount(), parses + 1);
    platform::IniClearCache();
}
