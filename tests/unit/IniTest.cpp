// The INI rules the program relies on, one row per case: reads of values and
// key lists, the read buffer's limits, the layout of written files, and that a
// parsed file is reused only while it is unchanged on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>
#include <vector>

#include "FileHelpers.h"
#include "common/WriteRefusals.h"
#include "platform/Ini.h"

using filehelpers::Bytes;
using filehelpers::Inode;
using filehelpers::ReadBytes;
using filehelpers::WriteBytes;

namespace {

// Null, not merely empty: as a key it asks for the section's key list, while "" asks for a key
// with an empty name. As a default it reads back as empty text. Replacing it with "" would turn
// the key-list cases into ordinary lookups.
const QString kNull;

// "a|b|" -> "a", NUL, "b", NUL: key lists written readably.
QString Nuls(const char* text) { return QString::fromLatin1(text).replace(u'|', QChar(0)); }

// name3 has no =, so it is left out of key lists and a read of it gives the default. section2 ends
// the file without a key, which gives a section that exists but has nothing to find.
const QByteArray FA = "[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\nname4=a\r\n[section2]\r\n";
// Sets two near cases side by side: name2= is a key whose value is empty and hides the default,
// while name3 without = counts as having no value at all.
const QByteArray FS = "[s]\r\nname1=val1\r\nname2=\r\nname3\r\nname4=val4\r\n";
// Holds keys that sit outside any named section, first before all headers and then under [], and a
// line that starts with =, which is a key with an empty name in [s].
const QByteArray FE = "\r\nkey=val_no_section\r\n[]\r\nkey=val_e_section\r\n[s]\r\n=val_no_key\r\n[t]\r\n";

// Besides the folder, the cases share what the INI code keeps for the whole process, its parsed
// files and its parse count. A case that relies on either must take its own starting count or use
// a path nobody has used before.
class IniTest : public ::testing::Test {
protected:
    // The folder is made on first use and lives until the program ends, when its destructor
    // removes it. Since all cases share it, a change to its permissions in one case stays in force
    // for those that run later.
    static QTemporaryDir& Dir() {
        static QTemporaryDir dir;
        return dir;
    }
    QString PathFor(const QString& name) const { return Dir().filePath(name); }
    // A fresh file name for every use, so no case sees another's file.
    QString NewPath() {
        // Counts on across all cases in the process: the increment comes first, so the first name
        // is case1.ini and no number returns. Files named directly through PathFor lack this
        // protection and need names of their own.
        static int counter = 0;
        return PathFor(QStringLiteral("case%1.ini").arg(++counter));
    }
};

// A text that begins with U+FEFF (every conversion from UTF-8 drops it).
QString WithMark(const char* rest) { return QChar(0xFEFF) + QString::fromUtf8(rest); }

// A null key asks for the key list, an empty key is looked up by name. buffer counts characters
// and includes room for the closing NUL, so expected is shorter than buffer in all rows but the
// one with buffer 0, where both are zero.
struct ReadRow {
    const char* label;
    std::optional<QByteArray> file;  // nullopt: no file
    QString section;
    QString key;
    QString defaultValue;
    int buffer;
    QString expected;
};

// A value is cut to buffer - 1 characters: "val1" is whole with 5, becomes "val" with 4, and "a"
// becomes empty with 1. Write line ends in new rows as CR LF, because the test turns exactly that
// byte pair into the other two kinds.
const std::vector<ReadRow>& ReadRows() {
    // A key list that overflows is cut to buffer - 2 characters. "name1|name2|name4|" has 18: with
    // 20 it is whole, with 19 it counts as overflow and keeps 17, losing the last NUL, and with 16
    // it keeps 14 and ends in "na". The UTF-16 row gives its length, 18 bytes, because the text
    // holds NULs; a constructor without a length would stop at the first.
    static const std::vector<ReadRow> rows = {
        {"value", FA, "section1", "name1", "default", 8192, "val1"},
        {"key without regard to case", FA, "section1", "NaMe1", "default", 8192, "val1"},
        {"section without regard to case", FA, "SECTION1", "name1", "default", 8192, "val1"},
        {"enclosing double quotes removed", FA, "section1", "name2", "default", 8192, "val2"},
        {"one-character value", FA, "section1", "name4", "default", 8192, "a"},
        {"missing key", FA, "section1", "notakey", "default", 8192, "default"},
        {"missing section", FA, "notasection", "name1", "default", 8192, "default"},
        {"empty section, missing key", FA, "section2", "DoesntExist", "", 8192, ""},
        {"empty key name is no key list", FA, "section1", "", "default", 8192, "default"},
        {"null default is empty", FA, "section1", "", kNull, 8192, ""},
        {"trailing blanks of the default dropped", FA, "section1", "", "default  ", 8192, "default"},
        {"inner blanks of the default kept", FA, "", "name1", "one two  ", 8192, "one two"},
        {"empty section name finds nothing", FA, "", "name1", "default", 8192, "default"},
        {"missing file", std::nullopt, "section1", "name1", "default", 8192, "default"},
        {"hex text unchanged", QByteArray("[s]\r\nkey=616261637573006F\r\n"), "s", "key", "default", 20,
         "616261637573006F"},
        {"buffer 0", FA, "section1", "name1", "default", 0, ""},
        {"value cut to buffer - 1", FA, "section1", "name1", "default", 4, "val"},
        {"exact fit", FA, "section1", "name1", "default", 5, "val1"},
        {"room for the NUL only", FA, "section1", "name4", "default", 1, ""},
        {"key list in file order, no line without =", FA, "section1", kNull, "default", 8192,
         Nuls("name1|name2|name4|")},
        {"key list cut: last name loses its end", FA, "section1", kNull, "default", 16,
         Nuls("name1|name2|na")},
        {"key list exact fit counts as overflow", FA, "section1", kNull, "default", 19,
         Nuls("name1|name2|name4")},
        {"key list with one spare character", FA, "section1", kNull, "default", 20,
         Nuls("name1|name2|name4|")},
        {"key with empty value is listed", FS, "s", kNull, "", 100, Nuls("name1|name2|name4|")},
        {"line without = has no value", FA, "section1", "name3", "default", 8192, "default"},
        {"key= has an empty value", FS, "s", "name2", "default", 8192, ""},
        {"=value is a key with an empty name", FE, "s", "", "", 8192, "val_no_key"},
        {"[] and lines before any section are unreachable", FE, "", "key", "none", 8192, "none"},
        {"empty key list gives the default", QByteArray("[s]\r\n"), "s", kNull, "x", 8192, "x"},
        {"empty key list, null default", QByteArray("[s]\r\n"), "s", kNull, kNull, 8192, ""},
        {"key list of a missing section", FA, "nosuch", kNull, kNull, 8192, ""},
        {"key list of a missing file", std::nullopt, "s", kNull, kNull, 8192, ""},
        {"blanks around names, = and value", QByteArray("[s]\r\n   k  =  v w  \r\n"), "s", "k", "", 8192,
         "v w"},
        {"section and key arguments trimmed", QByteArray("[s]\r\n   k  =  v w  \r\n"), "  s ", "  k ", "",
         8192, "v w"},
        {"header up to the last ]", QByteArray("[ s ] tail\r\nk=1\r\n[x\r\n"), "s", "k", "", 8192, "1"},
        {"[ without ] is a key line", QByteArray("[ s ] tail\r\nk=1\r\n[x\r\n"), "s", kNull, "", 8192,
         Nuls("k|")},
        {"comment lines are no keys", QByteArray("[s]\r\n;c=1\r\nk=v ; note\r\n"), "s", kNull, "", 8192,
         Nuls("k|")},
        {"no inline comments", QByteArray("[s]\r\n;c=1\r\nk=v ; note\r\n"), "s", "k", "", 8192, "v ; note"},
        {"single quotes removed", QByteArray("[s]\r\na='x'\r\n"), "s", "a", "", 8192, "x"},
        {"one quote kept", QByteArray("[s]\r\nb=\"x\r\n"), "s", "b", "", 8192, "\"x"},
        {"a lone quote kept", QByteArray("[s]\r\nc=\"\r\n"), "s", "c", "", 8192, "\""},
        {"only the outer quotes removed", QByteArray("[s]\r\nd=\"a\"b\"\r\n"), "s", "d", "", 8192, "a\"b"},
        {"mixed quotes kept", QByteArray("[s]\r\ne=\"x'\r\n"), "s", "e", "", 8192, "\"x'"},
        {"quotes of the default removed", QByteArray("[s]\r\n"), "s", "k", "\"quoted\"", 8192, "quoted"},
        {"first of duplicate keys wins", QByteArray("[s]\r\nk=1\r\nk=2\r\n"), "s", "k", "", 8192, "1"},
        {"duplicate keys both listed", QByteArray("[s]\r\nk=1\r\nk=2\r\n"), "s", kNull, "", 8192,
         Nuls("k|k|")},
        {"only the first section of a name is seen", QByteArray("[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n"), "s",
         "b", "d", 8192, "d"},
        {"key list of the first section only", QByteArray("[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n"), "s", kNull,
         "", 8192, Nuls("a|")},
        {"Windows-1252 letters", QByteArray("[s]\r\nk=Caf\xE9 \x80 \x81\r\n"), "s", "k", "", 8192,
         QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xC2\x81")},
        {"UTF-8 with a byte order mark", QByteArray("\xEF\xBB\xBF[s]\r\nk=Caf\xC3\xA9\r\n"), "s", "k", "",
         8192, QString::fromUtf8("Caf\xC3\xA9")},
        {"UTF-8 names and values that begin with U+FEFF",
         QByteArray("\xEF\xBB\xBF[\xEF\xBB\xBFs]\r\n\xEF\xBB\xBFk=\xEF\xBB\xBFv\r\n"), WithMark("s"),
         WithMark("k"), "", 8192, WithMark("v")},
        {"UTF-16 with a byte order mark", QByteArray("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\xE9\0", 18), "s", "k",
         "", 8192, QString::fromUtf8("\xC3\xA9")},
        {"last line without line end", QByteArray("[s]\r\nk=last"), "s", "k", "", 8192, "last"},
        {"names in the catalogue form", QByteArray("[List]\r\n0090=Eurobird 9\r\n0130=Hot Bird\r\n"), "list",
         "0130", "None", 8192, "Hot Bird"},
    };
    return rows;
}

// Every read case holds with CR LF, LF and CR line ends.
TEST_F(IniTest, ReadsFollowTheProfileRules) {
    // The first pair replaces CR LF by itself, so the rows also run as written. The UTF-16 row has
    // a zero byte between CR and LF, so the replacement finds nothing there and all three rounds
    // read the same bytes.
    const std::vector<std::pair<const char*, const char*>> lineEnds = {
        {"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const ReadRow& row : ReadRows()) {
        for (const auto& [eolName, eol] : lineEnds) {
            SCOPED_TRACE(std::string(row.label) + " / " + eolName);
            const QString path = NewPath();
            // For a row without a file the path is simply left unused. NewPath has never handed it
            // out before, so the read really meets a missing file.
            if (row.file) {
                // A copy is needed because replace changes the array in place, while the rows are
                // shared by the three rounds. Without it the second round would find no CR LF left
                // to turn into LF.
                QByteArray bytes = *row.file;
                ASSERT_TRUE(WriteBytes(path, bytes.replace("\r\n", eol)));
            }
            platform::IniReadFailure failure;
            const QString got =
                platform::IniGetString(path, row.section, row.key, row.defaultValue, row.buffer, &failure);
            EXPECT_EQ(got, row.expected);
            // QString compares a null and an empty text as equal, so the check above would accept
            // either. This one demands that even an empty answer is a real, non-null text.
            EXPECT_FALSE(got.isNull());
            // A missing file, section or key is an ordinary answer and leaves the code at 0. Only
            // a file that exists but cannot be read sets it, as the case with the pipe shows.
            EXPECT_EQ(failure.code, 0);
        }
    }
}

// Checks the limits of a read that names no buffer size. They match a buffer of 8192: 8191
// characters for a value and 8190 for a key list that does not fit.
TEST_F(IniTest, ReadBufferCutsLongValuesAndKeyLists) {
    const QString exact(8191, u'x');
    // 9000 characters in two letters: the cut after 8191 falls exactly where y changes to z, so a
    // single z in the result would show a limit that is one too high.
    const QString longer = QString(8191, u'y') + QString(809, u'z');
    QByteArray file =
        "[s]\r\nexact=" + exact.toLatin1() + "\r\nlonger=" + longer.toLatin1() + "\r\n[many]\r\n";
    QString names;
    for (int i = 0; i < 2000; ++i) {
        // Padding to four digits makes all names seven characters, eight with the NUL, so the 2000
        // names come to 16000 characters. The cut at 8190 leaves 1023 whole names (8184
        // characters) and "key102", the first six characters of key1023.
        const QString name = QStringLiteral("key%1").arg(i, 4, 10, QChar(u'0'));
        file += name.toLatin1() + "=1\r\n";
        names += name + QChar(0);
    }
    const QString path = NewPath();
    ASSERT_TRUE(WriteBytes(path, file));

    EXPECT_EQ(platform::IniGetString(path, "s", "exact", ""), exact);
    EXPECT_EQ(platform::IniGetString(path, "s", "longer", ""), longer.left(8191));
    const QString list = platform::IniGetString(path, "many", kNull, kNull);
    EXPECT_EQ(list.size(), 8190);
    EXPECT_EQ(list, names.left(8190));
}

// ok is the result expected from the write. It is true unless a row says otherwise, so the rows
// that expect a refusal are those that spell out false.
struct Put {
    QString section;
    QString key;
    QString value;
    bool ok = true;
};

// The puts run in order on one file, and the bytes are compared once, after the last of them. A
// row with several puts therefore also shows that a later write builds on what an earlier one
// left.
struct WriteRow {
    const char* label;
    std::optional<QByteArray> before;  // nullopt: no file
    std::vector<Put> puts;
    std::optional<QByteArray> after;  // nullopt: still no file
};

// Serves both ways: as the file expected when five keys are written into an empty one, and as the
// starting file of cases that replace a key.
const QByteArray F40 =
    "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5="
    "string5\r\n";

// A new key goes behind the last key line of its section, ahead of trailing blank and comment
// lines. In the row with comments, "j=new" lands after "  odd line  ", which counts as a key line
// without =, and before the blank line and "; next". A section without key lines gets it right
// after the header.
const std::vector<WriteRow>& WriteRows() {
    // A replaced line keeps its own line end, while an added line ends in CR LF even in an LF or
    // CR file: "j=3" follows "m=2\n" as "j=3\r\n". A last line without an end is first given CR
    // LF, or the new text would run on behind it. Characters that Windows-1252 lacks become one
    // "?" each, also one stored as a surrogate pair.
    static const std::vector<WriteRow> rows = {
        {"new key at the end of its section",
         FS,
         {{"s", "name5", "val5"}},
         QByteArray("[s]\r\nname1=val1\r\nname2=\r\nname3\r\nname4=val4\r\nname5=val5\r\n")},
        {"empty value written as key=", std::nullopt, {{"App", "key", ""}}, QByteArray("[App]\r\nkey=\r\n")},
        {"file built from nothing",
         QByteArray(""),
         {{"App1", "key1", "string1"},
          {"App1", "key2", "string2"},
          {"App1", "key3", "string3"},
          {"App2", "key4", "string4"},
          {"App3", "key5", "string5"}},
         F40},
        {"text before the first section kept, NULs too",
         Bytes("Data \0 before \0 first \0 section"),
         {{"section1", "key1", "string1"}},
         Bytes("Data \0 before \0 first \0 section\r\n[section1]\r\nkey1=string1\r\n")},
        {"first of duplicate keys replaced",
         QByteArray("[s]\r\nk=1\r\nk=2\r\n"),
         {{"s", "k", "3"}},
         QByteArray("[s]\r\nk=3\r\nk=2\r\n")},
        {"first of duplicate sections written",
         QByteArray("[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n"),
         {{"s", "b", "9"}},
         QByteArray("[s]\r\na=1\r\nb=9\r\n[t]\r\n[S]\r\nb=2\r\n")},
        {"replaced in place, the file's spelling kept",
         F40,
         {{"APP1", "KEY1", "x"}},
         QByteArray(
             "[App1]\r\nkey1=x\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5="
             "string5\r\n")},
        {"leading blanks of a value dropped",
         QByteArray("[s]\r\nk=1\r\n"),
         {{"s", "k", "  two words "}},
         QByteArray("[s]\r\nk=two words \r\n")},
        {"comments, blank and unknown lines kept",
         QByteArray("; head\r\n\r\n[s]\r\n; about k\r\nk=1\r\n  odd line  \r\n\r\n; next\r\n[t]\r\nx=2\r\n"),
         {{"s", "j", "new"}, {"t", "x", "3"}},
         QByteArray("; head\r\n\r\n[s]\r\n; about k\r\nk=1\r\n  odd line  \r\nj=new\r\n\r\n; "
                    "next\r\n[t]\r\nx=3\r\n")},
        {"new key after the header of an empty section",
         QByteArray("[s]\r\n\r\n[t]\r\n"),
         {{"s", "k", "v"}},
         QByteArray("[s]\r\nk=v\r\n\r\n[t]\r\n")},
        {"line ends of other lines kept",
         QByteArray("[s]\nk=1\nm=2\n"),
         {{"s", "k", "5"}, {"s", "j", "3"}},
         QByteArray("[s]\nk=5\nm=2\nj=3\r\n")},
        {"CR-only file",
         QByteArray("[s]\rk=1\r[t]\r"),
         {{"s", "k", "2"}, {"t", "u", "4"}},
         QByteArray("[s]\rk=2\r[t]\ru=4\r\n")},
        {"last line without line end",
         QByteArray("[s]\r\nk=1"),
         {{"s", "j", "2"}},
         QByteArray("[s]\r\nk=1\r\nj=2\r\n")},
        {"new section after a last line without line end",
         QByteArray("[s]\r\nk=1"),
         {{"t", "j", "2"}},
         QByteArray("[s]\r\nk=1\r\n[t]\r\nj=2\r\n")},
        {"key line without = gets its value",
         QByteArray("[s]\r\nk\r\n"),
         {{"s", "k", "1"}},
         QByteArray("[s]\r\nk=1\r\n")},
        {"Windows-1252 bytes written",
         std::nullopt,
         {{"s", "k", QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9 \xF0\x9F\x93\xBA")}},
         QByteArray("[s]\r\nk=Caf\xE9 \x80 ? ?\r\n")},
        {"UTF-8 file stays UTF-8",
         QByteArray("\xEF\xBB\xBF[s]\r\nk=1\r\n"),
         {{"s", "k", QString::fromUtf8("\xC3\xA9")}},
         QByteArray("\xEF\xBB\xBF[s]\r\nk=\xC3\xA9\r\n")},
        {"UTF-8 section that begins with U+FEFF written into",
         QByteArray("\xEF\xBB\xBF[\xEF\xBB\xBFs]\r\n"),
         {{WithMark("s"), "k", "1"}},
         QByteArray("\xEF\xBB\xBF[\xEF\xBB\xBFs]\r\nk=1\r\n")},
        {"UTF-16 file stays UTF-16",
         Bytes("\xFF\xFE[\0s\0]\0\r\0\n\0"),
         {{"s", "k", QString::fromUtf8("\xC3\xA9")}},
         Bytes("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0")},
        {"empty section name refused", QByteArray("[s]\r\n"), {{"", "k", "v", false}}, QByteArray("[s]\r\n")},
        {"no key refused",
         QByteArray("[s]\r\nk=1\r\n"),
         {{"s", kNull, "v", false}},
         QByteArray("[s]\r\nk=1\r\n")},
        {"line break in a value refused",
         QByteArray("[s]\r\nk=1\r\n"),
         {{"s", "k", "a\r\n[x]\r\nb=2", false}},
         QByteArray("[s]\r\nk=1\r\n")},
        {"line break in a section refused", std::nullopt, {{"s\nt", "k", "v", false}}, std::nullopt},
        {"= in a key refused", QByteArray("[s]\r\n"), {{"s", "a=b", "v", false}}, QByteArray("[s]\r\n")},
        {"key that would read as a comment refused",
         QByteArray("[s]\r\n"),
         {{"s", ";k", "v", false}},
         QByteArray("[s]\r\n")},
        {"key that would read as a header refused",
         QByteArray("[s]\r\n"),
         {{"s", "[k]", "v", false}},
         QByteArray("[s]\r\n")},
    };
    return rows;
}

// Compares whole files byte for byte, so a change to any line the write had no business with fails
// the row. Refused puts go through the same comparison, which shows that they leave the file as it
// was or do not create one.
TEST_F(IniTest, WritesChangeOnlyTheLinesTheyMust) {
    for (const WriteRow& row : WriteRows()) {
        SCOPED_TRACE(row.label);
        const QString path = NewPath();
        if (row.before) {
            ASSERT_TRUE(WriteBytes(path, *row.before));
        }
        for (const Put& put : row.puts) {
            // Fresh for each put, so a text left by an earlier refusal cannot count for the next
            // one.
            QString reason;
            EXPECT_EQ(platform::IniWriteString(path, put.section, put.key, put.value, &reason), put.ok)
                << put.key.toStdString();
            // A reason is given exactly when the write fails: empty for a success, some text for a
            // refusal. The wording is left to the cases about refusals.
            EXPECT_EQ(reason.isEmpty(), put.ok);
        }
        // A refused write into a missing file must not leave even an empty one behind, so such a
        // row checks for the file itself instead of its contents.
        if (row.after)
            EXPECT_EQ(ReadBytes(path), *row.after);
        else
            EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(IniTest, WrittenValuesReadBack) {
    const QString path = NewPath();
    ASSERT_TRUE(platform::IniWriteString(path, "input a", "satellite", "74"));
    // The quotes are stored as given but taken off by a read, so a quoted value does not come back
    // as it was written: the file holds "quoted" with its quotes, the read below gives the bare
    // word.
    ASSERT_TRUE(platform::IniWriteString(path, "input a", "name", "\"quoted\""));
    // The other spelling finds the existing section and key: 74 becomes 75 in the same line, and
    // the file keeps the names as first written. A comparison that minded case would add a second
    // [Input A].
    ASSERT_TRUE(platform::IniWriteString(path, "Input A", "Satellite", "75"));
    EXPECT_EQ(platform::IniGetString(path, "INPUT A", "satellite", "0"), "75");
    EXPECT_EQ(platform::IniGetString(path, "input a", "name", ""), "quoted");
    EXPECT_EQ(platform::IniGetString(path, "input a", kNull, kNull), Nuls("satellite|name|"));
    EXPECT_EQ(ReadBytes(path), QByteArray("[input a]\r\nsatellite=75\r\nname=\"quoted\"\r\n"));
}

TEST_F(IniTest, WritingTheSameValueLeavesTheFileAlone) {
    const QString path = NewPath();
    ASSERT_TRUE(WriteBytes(path, F40));
    // The inode number tells a rewrite from none where the bytes cannot. A write puts a new file
    // in place of the old, and as both exist until then their numbers differ; a file left alone
    // keeps its number.
    const ino_t before = Inode(path);
    // The leading blank is dropped before the comparison, so " string1" equals the stored string1.
    // The call still reports success, because the file already holds what was asked for.
    EXPECT_TRUE(platform::IniWriteString(path, "App1", "key1", " string1"));
    EXPECT_EQ(Inode(path), before);
    EXPECT_EQ(ReadBytes(path), F40);
    EXPECT_TRUE(platform::IniWriteString(path, "App1", "key1", "other"));
    EXPECT_NE(Inode(path), before);  // replaced through a temporary file
}

TEST_F(IniTest, WriteFailsWhereTheFileCannotBeWritten) {
    EXPECT_FALSE(platform::IniWriteString("", "s", "k", "v"));

    // A missing folder is not created.
    const QString missing = PathFor("no/such/folder/config.ini");
    EXPECT_FALSE(platform::IniWriteString(missing, "s", "k", "v"));
    // Looks at the topmost of the missing folders, so a path created in part would be noticed as
    // well.
    EXPECT_FALSE(QDir(PathFor("no")).exists());

    // A read-only file stays as it was, even for a user who could replace it.
    const QString readOnly = NewPath();
    ASSERT_TRUE(WriteBytes(readOnly, "[s]\r\nk=1\r\n"));
    // The folder stays writable, so putting a new file in the old one's place would succeed here.
    // The refusal has to come from a look at the file's own permission.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(platform::IniWriteString(readOnly, "s", "k", "2"));
    EXPECT_EQ(ReadBytes(readOnly), QByteArray("[s]\r\nk=1\r\n"));
    EXPECT_EQ(platform::IniGetString(readOnly, "s", "k", ""), "1");

    // A folder where the file should be.
    const QString folder = PathFor("a-folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(platform::IniWriteString(folder, "s", "k", "v"));
    // A folder under the file's name reads like a missing file and gives the default. The pipe in
    // a later case is treated differently: it gives empty text and a failure.
    EXPECT_EQ(platform::IniGetString(folder, "s", "k", "default"), "default");
}

// What a write that cannot be made says is read-only, by the system's error
// of the step that failed: the file's own permission, or making the new file
// in its folder; a file system mounted read-only refuses either, and says
// so; any other error in the system's words.
TEST_F(IniTest, AWriteRefusalSaysWhatIsReadOnly) {
    // ofFile tells which step failed, the check of the file itself or the making of the new one in
    // the folder. It decides the text for EACCES and EPERM; EROFS gives the same text either way,
    // and other errors take the system's own message.
    const struct {
        int error;
        bool ofFile;
        QString text;
    } cases[] = {
        {EACCES, true, "the file is read-only"},
        {EPERM, true, "the file is read-only"},
        {EACCES, false, "the folder is read-only"},
        {EPERM, false, "the folder is read-only"},
        {EROFS, true, "the file system is read-only"},
        {EROFS, false, "the file system is read-only"},
        {ENOSPC, false, qt_error_string(ENOSPC)},
        {ENOENT, true, qt_error_string(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.error) + (c.ofFile ? " of the file" : " of the folder"));
        EXPECT_EQ(platform::WriteRefusalText(c.error, c.ofFile).toStdString(), c.text.toStdString());
    }
}

// The same told apart on writes that fail: a new file in a folder that may
// not be written, an existing one there, and a file on a file system mounted
// read-only. Each file stays as it was.
TEST_F(IniTest, AWriteThatCannotBeMadeSaysWhatIsReadOnly) {
    const QString folder = PathFor("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString there = folder + "/there.ini";
    // The file has to be made now, while the folder can still be written; after the permissions
    // below are set, nothing can be added to it.
    ASSERT_TRUE(WriteBytes(there, "[s]\r\nk=1\r\n"));
    // Read and enter for everyone, write for nobody. Files in the folder can still be reached and
    // read, but no new file can be made there, and an existing one is replaced by way of a new
    // file.
    const QFileDevice::Permissions listable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Every user may reach the folder, as an operator's own.
    ASSERT_TRUE(QFile::setPermissions(Dir().path(), listable | QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, listable));
    QString why;
    {
        // Permission bits do not hold root back, so the two refusals are tried under this guard.
        // It ends with the block, before the files are checked and the folder's permissions are
        // put back.
        const testsupport::WritesAsNobody nobody;
        EXPECT_FALSE(platform::IniWriteFile(folder + "/new.ini", {{"s", "k", "2"}}, &why));
        EXPECT_EQ(why.toStdString(), "the folder is read-only");
        // Emptied so that the next check cannot pass on the text of the first refusal, which is
        // the same sentence.
        why.clear();
        EXPECT_FALSE(platform::IniWriteString(there, "s", "k", "2", &why));
        EXPECT_EQ(why.toStdString(), "the folder is read-only");
    }
    EXPECT_FALSE(QFileInfo::exists(folder + "/new.ini"));
    EXPECT_EQ(ReadBytes(there), QByteArray("[s]\r\nk=1\r\n"));
    // Gives the owner the write permission back before the mount is tried. The folder's mode then
    // no longer stands in the way, so a refusal below comes from the file system. The temporary
    // folder also needs it to be cleaned up at the end.
    ASSERT_TRUE(QFile::setPermissions(folder, listable | QFile::WriteOwner));

    // Must stay alive to the end of the case, since the writes and the last read below go through
    // the mounted folder.
    const testsupport::ReadOnlyMount mount(folder);
    // Skipping returns from the case at this point. The checks on the locked folder have run by
    // then, and a failure among them still counts.
    if (!mount.Mounted()) GTEST_SKIP() << "no right to mount a file system read-only here";
    for (const QString& path : {there, folder + "/new.ini"}) {
        SCOPED_TRACE(path.toStdString());
        why.clear();
        EXPECT_FALSE(platform::IniWriteFile(path, {{"s", "k", "2"}}, &why));
        EXPECT_EQ(why.toStdString(), "the file system is read-only");
    }
    EXPECT_EQ(ReadBytes(there), QByteArray("[s]\r\nk=1\r\n"));
}

// A write puts a new file in place of the old one, and a new file starts with permissions of its
// own. The case shows that the old ones are carried over.
TEST_F(IniTest, AWriteKeepsTheFilePermissions) {
    const QString path = NewPath();
    ASSERT_TRUE(WriteBytes(path, "[s]\r\nk=1\r\n"));
    // Owner may read and write, the group may read, others nothing. The group's right is the
    // telling one: a temporary file made for its owner alone would lose it.
    const auto mode =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(platform::IniWriteString(path, "s", "k", "2"));
    // The User bits say what the running user may do and can differ from the stored mode, for
    // instance under root. Both sides drop them, which leaves owner, group and others to compare.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              mode & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
}

TEST_F(IniTest, AFileThatCannotBeReadIsAFailureNotAMissingFile) {
    const QString fifo = PathFor("pipe.ini");
    // A pipe exists but is no regular file. Opened for reading in the ordinary way it would wait
    // for a writer, and there is none, so the case would hang if the INI code did not turn it down
    // first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    platform::IniReadFailure failure;
    // The answer is empty and not "default": the default stands for a missing entry, and the
    // failure object is how a caller tells that the file could not be read.
    EXPECT_EQ(platform::IniGetString(fifo, "s", "k", "default", platform::IniBufferSize, &failure), "");
    EXPECT_NE(failure.code, 0);
    EXPECT_FALSE(failure.description.isEmpty());
    EXPECT_FALSE(platform::IniWriteString(fifo, "s", "k", "v"));
}

// A file rewritten by someone else, even to the same size within the same
// instant, is read again; a vanished one gives the default.
TEST_F(IniTest, ChangedFilesAreReadAgain) {
    const QString path = NewPath();
    ASSERT_TRUE(WriteBytes(path, "[Test]\nProfileInt=123\n"));
    EXPECT_EQ(platform::IniGetString(path, "Test", "ProfileInt", "421"), "123");
    // 123 becomes 124 at once after a read: same size, and possibly the same time stamp. Size and
    // time alone may not show the change, and trusting them would give the old 123 again.
    ASSERT_TRUE(WriteBytes(path, "[Test]\nProfileInt=124\n"));
    EXPECT_EQ(platform::IniGetString(path, "Test", "ProfileInt", "421"), "124");
    ASSERT_TRUE(WriteBytes(path, "[Test]\nProfileInt=12345\n"));
    EXPECT_EQ(platform::IniGetString(path, "Test", "ProfileInt", "421"), "12345");
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(platform::IniGetString(path, "Test", "ProfileInt", "421"), "421");
    // Replaced by another file under the same name.
    const QString other = NewPath();
    ASSERT_TRUE(WriteBytes(other, "[Test]\nProfileInt=777\n"));
    // QFile::rename does not overwrite an existing file, so this works because path was removed
    // above. Keep the removal ahead of it.
    ASSERT_TRUE(QFile::rename(other, path));
    EXPECT_EQ(platform::IniGetString(path, "Test", "ProfileInt", "421"), "777");
}

TEST_F(IniTest, ACatalogueSectionIsParsedOnceForAllItsKeys) {
    // Key 0 holds the number of entries and keys 1 to 600 the entries, so a full read of the
    // section asks for 601 keys.
    QByteArray file = "[List]\r\n0130=Hot Bird\r\n[0130]\r\n0=600\r\n";
    for (int i = 1; i <= 600; ++i) file += QByteArray::number(i) + "=10719,V,27500,DVBS,3/4,QPSK,V\r\n";
    const QString path = NewPath();
    ASSERT_TRUE(WriteBytes(path, file));
    // Settle the file's time stamp in the past, as for an installed catalogue.
    QFile settled(path);
    // setFileTime needs an open file. The handle is closed before the counting starts, so the file
    // does not change between the reads.
    ASSERT_TRUE(settled.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        settled.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    settled.close();

    // The count runs on through the whole process, earlier cases included, so only differences
    // from this value mean anything.
    const int before = platform::IniParseCount();
    EXPECT_EQ(platform::IniGetString(path, "0130", "0", "0"), "600");
    for (int i = 1; i <= 600; ++i)
        ASSERT_EQ(platform::IniGetString(path, "0130", QString::number(i), ""),
                  "10719,V,27500,DVBS,3/4,QPSK,V");
    // 601 reads, one parse: the first read parses the file and the other 600 use what it kept.
    EXPECT_EQ(platform::IniParseCount() - before, 1);

    // The program's own write is known without parsing the file again.
    ASSERT_TRUE(platform::IniWriteString(path, "0130", "601", "12000,H,27500"));
    EXPECT_EQ(platform::IniGetString(path, "0130", "601", ""), "12000,H,27500");
    EXPECT_EQ(platform::IniGetString(path, "0130", "600", ""), "10719,V,27500,DVBS,3/4,QPSK,V");
    EXPECT_EQ(platform::IniParseCount() - before, 1);

    // With the kept file dropped, the next read has to parse, and the difference goes from 1 to 2.
    // This also proves that the counter moves, without which the unchanged counts above would say
    // little.
    platform::IniClearCache();
    EXPECT_EQ(platform::IniGetString(path, "List", "0130", ""), "Hot Bird");
    EXPECT_EQ(platform::IniParseCount() - before, 2);
}

// The program's own write keeps what it wrote without parsing it again: every
// read of the kept file, key lists and cut values among them, answers as a
// fresh read of the file on disk does, whatever its line ends and encoding,
// for keys replaced, added and untouched, in sections large and small.
TEST_F(IniTest, AWrittenFileReadsAsTheFileOnDisk) {
    QByteArray big = "[big]\r\n";
    for (int i = 0; i < 40; ++i)
        big += "key" + QByteArray::number(i) + " = v" + QByteArray::number(i) + "\r\n";
    // Copies, because the replacements in the list below change the arrays in place and FA is
    // itself one of the starting files.
    QByteArray lf = FA, cr = FA;
    const std::optional<QByteArray> starts[] = {
        std::nullopt,
        FA,
        lf.replace("\r\n", "\n"),
        cr.replace("\r\n", "\r"),
        FS,
        FE,
        QByteArray("[s]\r\nk=1"),
        QByteArray("[s]\r\nk=1\r\nk=2\r\n[S]\r\nk=3\r\n  odd line  \r\n"),
        QByteArray("\xEF\xBB\xBF[s]\r\nk=Caf\xC3\xA9\r\n"),
        Bytes("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\xE9\0"),
        big,
        Bytes("Data \0 before \0 first \0 section"),
    };
    // Applied in this order to each starting file, and a later pair can meet what an earlier one
    // wrote: "S"/"K" replaces the value just given to "s"/"k", and "New Section" adds to the
    // section made one pair before. The pair for "t" has an empty key name, which may be written;
    // a null key is refused.
    const QList<platform::IniPair> pairs = {
        {"section1", "name1", "new"},
        {"section1", "name3", "set"},
        {"s", "name5", "v5"},
        {"s", "k", " spaced  "},
        {"S", "K", "again"},
        {"big", "key20", "x"},
        {"big", "KEY99", "y"},
        {"new section", "a", "\"q\""},
        {"New Section", "b", ""},
        {"t", "", "empty name"},
        {"section2", "c", QString::fromUtf8("\xE2\x82\xAC")},
    };
    const QStringList sections = {"section1", "section2", "s", "t", "big", "new section", "", "nosuch"};
    // Gathers the answers to many questions about one file into a list, so two states of the file
    // can be compared at once. Short buffers are asked for too: 9 leaves 7 characters of a key
    // list that does not fit, such as "name1|n", and 3 leaves two of a value, "va" for val1.
    const auto answers = [&](const QString& path) {
        QStringList all;
        for (const QString& section : sections) {
            const QString list = platform::IniGetString(path, section, kNull, "none");
            all << section + ": " + QString(list).replace(QChar(0), u'|')
                << platform::IniGetString(path, section, kNull, kNull, 9);
            // The keys come from the file's own list, so keys added by the write are asked for as
            // well. The list ends in a NUL, which makes the last piece empty; the names added
            // below cover another spelling, a line without = and a key that is missing.
            QStringList keys = list.split(QChar(0));
            keys << "NAME1"
                 << "name3"
                 << "nokey"
                 << "";
            for (const QString& key : keys)
                all << key + "=" + platform::IniGetString(path, section, key, "default")
                    << platform::IniGetString(path, section, key, "default", 3);
        }
        return all;
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start ? start->toStdString() : "no file");
        const QString path = NewPath();
        if (start) {
            ASSERT_TRUE(WriteBytes(path, *start));
        }
        // The answers are dropped; the reads are there so that the write meets a file that is
        // already parsed and has to bring the kept copy up to date.
        answers(path);
        ASSERT_TRUE(platform::IniWriteStrings(path, pairs));
        // Taken after the write and compared after the reads: an equal count shows that the
        // answers in kept came from memory.
        const int parses = platform::IniParseCount();
        const QStringList kept = answers(path);
        EXPECT_EQ(platform::IniParseCount(), parses);
        // Must come after kept is filled. From here the answers are read from the disk anew, and a
        // difference means that memory and file disagree.
        platform::IniClearCache();
        EXPECT_EQ(kept, answers(path));
    }
}

// Bytes to which the code page gives no character, such as 0x81, decode to the code point of the
// same number and so survive the way back. 0x80 and 0x9F have characters far from their own
// number, while 0xE9 is the same as in Latin-1.
TEST_F(IniTest, Windows1252RoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = platform::DecodeWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0xE9], QChar(0x00E9));
    EXPECT_EQ(platform::EncodeWindows1252(text), all);
    // Omega has no byte in the code page. U+0080 has none either, because byte 0x80 belongs to the
    // euro sign; writing it as 0x80 would read back as another character.
    EXPECT_EQ(platform::EncodeWindows1252(QString::fromUtf8("\xCE\xA9\xC2\x80")), QByteArray("??"));
}

}  // namespace

namespace {

// A settings file with notes after it, larger than a write keeps parsed.
QByteArray LargeNotes() {
    QByteArray bytes = "[serial]\r\nport=1\r\n[notes]\r\n";
    // Grows until half of IniCacheBound is reached, so the size follows the bound if that is
    // changed. The notes lie between [serial] and [config], so the pairs below change text at both
    // ends, and the last line has no line end to build on.
    for (int n = 0; bytes.size() < platform::IniCacheBound / 2; ++n)
        bytes += "note" + QByteArray::number(n) + "=kept as written\r\n";
    return bytes + "[config]\r\nlanguage=eng";
}

}  // namespace

// Several keys in one write: the file ends as the writes of the keys one
// after the other would leave it, replaced once, also a file too large to be
// kept parsed after the write; a key that cannot be stored, or a file that
// may not be replaced, leaves it as it was.
TEST_F(IniTest, SeveralKeysInOneWriteLeaveTheFileOfTheirWritesOneByOne) {
    // "Serial" has to join the section of the first two pairs despite its spelling, and "input a"
    // is in none of the starting files, so it is always a new section. In the fourth file timer is
    // 5 already, a pair that changes nothing among others that do.
    const QList<platform::IniPair> pairs = {{"serial", "port", "3"},
                                            {"serial", "timer", "5"},
                                            {"config", "language", "ita"},
                                            {"Serial", "timeout", "2000"},
                                            {"input a", "region", "146"}};
    const std::optional<QByteArray> starts[] = {
        std::nullopt,
        QByteArray(""),
        QByteArray("; the operator's notes\r\n[serial]\r\nport=1\r\n[notes]\r\nkept=yes\r\n"),
        QByteArray("[SERIAL]\r\ntimer=5\r\nport=2\nextra\r\n[config]\r\nlanguage=eng"),
        LargeNotes(),
    };
    for (const auto& start : starts) {
        // Cut to 80 bytes, or a failure with the large file would print all its notes.
        SCOPED_TRACE(start ? start->left(80).toStdString() : "no file");
        // Two files from the same start: one takes all pairs in a single call, the other one call
        // per pair. The single writes, checked in the cases above, serve as the measure for the
        // joint one.
        const QString whole = NewPath(), oneByOne = NewPath();
        if (start) {
            ASSERT_TRUE(WriteBytes(whole, *start));
            ASSERT_TRUE(WriteBytes(oneByOne, *start));
        }
        for (const auto& pair : pairs)
            ASSERT_TRUE(platform::IniWriteString(oneByOne, pair.section, pair.key, pair.value));
        ASSERT_TRUE(platform::IniWriteStrings(whole, pairs));
        EXPECT_EQ(ReadBytes(whole), ReadBytes(oneByOne));
        for (const auto& pair : pairs)
            EXPECT_EQ(platform::IniGetString(whole, pair.section, pair.key, "none"), pair.value);
        // The same keys again change nothing: the file is not even rewritten.
        const auto inode = Inode(whole);
        ASSERT_TRUE(platform::IniWriteStrings(whole, pairs));
        EXPECT_EQ(Inode(whole), inode);
    }

    const QByteArray before = "[serial]\r\nport=1\r\n";
    const QString path = NewPath();
    ASSERT_TRUE(WriteBytes(path, before));
    QString reason;
    // The first pair could be stored, the second has a line break in its value. Nothing is written
    // at all: port stays 1 and does not become 4, so a caller never finds half of its settings
    // changed.
    EXPECT_FALSE(
        platform::IniWriteStrings(path, {{"serial", "port", "4"}, {"serial", "timer", "a\nb"}}, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_FALSE(platform::IniWriteStrings(path, {{"serial", "port", "4"}}));
    EXPECT_EQ(ReadBytes(path), before);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
