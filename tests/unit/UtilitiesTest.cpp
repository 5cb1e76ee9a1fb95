// The small shared helpers, as tables of the cases that matter to the reply
// parsers, the Common Interface values and start-up.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <vector>

#include "ChildProbe.h"
#include "FileHelpers.h"
#include "app/Utilities.h"
#include "platform/OpenDocument.h"

namespace {

// The major number is kept whole, the other two are cut to their leading digit: 4, 12, 34 gives
// "4.13", so different versions can share one text.
TEST(Utilities, VersionStringTakesTheFirstDigitOfMinorAndRevision) {
    struct Row {
        int major, minor, revision;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {4, 1, 1, "4.11"}, {4, 12, 34, "4.13"}, {4, 0, 0, "4.00"}, {10, 5, 0, "10.50"}, {2, 99, 7, "2.97"}};
    for (const Row& row : rows)
        EXPECT_EQ(app::GetVersionString(row.major, row.minor, row.revision), row.expected);
    // The default arguments give this text, so a change of them has to be followed here.
    EXPECT_EQ(app::GetVersionString(), "4.11");
}

// Carriage returns and line feeds go in any order and number, but a space or tab in front stops
// the stripping, and line ends further in stay.
TEST(Utilities, StripLeadingNewlinesChangesTheCallersText) {
    struct Row {
        QString in, out;
    };
    const std::vector<Row> rows = {
        {"\r\n\r\nOK 1\r\n", "OK 1\r\n"},
        {"\n\r\n\rOK", "OK"},
        {"\r\n", ""},
        {"\r\r\n\n", ""},
        {"", ""},
        {"OK 1\r\n", "OK 1\r\n"},
        {" \r\nOK", " \r\nOK"},
        {"\tOK\r\n", "\tOK\r\n"},
        {"\r\nA\r\nB\r\n", "A\r\nB\r\n"},
    };
    for (const Row& row : rows) {
        // The function edits its argument, so it works on a copy, and both the returned text and
        // the copy are compared.
        QString text = row.in;
        EXPECT_EQ(app::StripLeadingNewlines(text), row.out);
        EXPECT_EQ(text, row.out);
    }
}

// The first "OK" counts even inside a word: "BOOK 1" is cut to "OK 1", and the real marker on the
// next line stays behind it. The marker keeps its case, and a text without one comes back
// unchanged.
TEST(Utilities, TrimBeforeOkFindsTheMarkerInAnyCase) {
    struct Row {
        QString in, out;
    };
    const std::vector<Row> rows = {
        {"OK 2.25 1.10 123\r\n", "OK 2.25 1.10 123\r\n"},
        {"\x05#ok 1\r\n", "ok 1\r\n"},
        {"xxOk 3\r\n", "Ok 3\r\n"},
        {"noise oK 4", "oK 4"},
        {"ERROR 5\r\n", "ERROR 5\r\n"},
        {"OK\r\n", "OK\r\n"},
        {"BOOK 1\r\nOK 2\r\n", "OK 1\r\nOK 2\r\n"},
        {"", ""},
        {"OK", "OK"},
    };
    for (const Row& row : rows) EXPECT_EQ(app::TrimBeforeOk(row.in), row.out) << row.in.toStdString();
}

// The number of elements decides, not their content: a list holding one empty string has elements.
// A plain string is no array and gives IniFalse, however long it is.
TEST(Utilities, ArrayHasElements) {
    EXPECT_EQ(app::ArrayHasElements(QStringList()), app::IniFalse);  // never filled
    QStringList emptied{"a"};
    emptied.clear();
    EXPECT_EQ(app::ArrayHasElements(emptied), app::IniFalse);
    EXPECT_EQ(app::ArrayHasElements(QStringList{""}), app::IniTrue);
    EXPECT_EQ(app::ArrayHasElements(QStringList{"E5,177.5,DVBT,QAM/AUTO,1", ""}), app::IniTrue);
    EXPECT_EQ(app::ArrayHasElements(std::vector<std::int32_t>{}), app::IniFalse);
    EXPECT_EQ(app::ArrayHasElements(std::vector<std::int32_t>{7}), app::IniTrue);
    EXPECT_EQ(app::ArrayHasElements(QStringLiteral("plain text")), app::IniFalse);
}

// The width is a minimum: longer text is never cut, and a width of zero or below adds nothing.
TEST(Utilities, PadWithZeros) {
    struct Row {
        QString text;
        std::int16_t width;
        QString out;
    };
    const std::vector<Row> rows = {
        {"1A", 4, "001A"}, {"12345", 4, "12345"}, {"1234", 4, "1234"}, {"", 4, "0000"},
        {"7", 0, "7"},     {"7", -3, "7"},        {"", 0, ""},
    };
    for (const Row& row : rows) EXPECT_EQ(app::PadWithZeros(row.text, row.width), row.out);
}

// Up to 16 bits this is a plain byte swap. Larger values follow their hexadecimal digits: 0x12345
// gives 0x4512, the last two digits and then the first two, where swapping the low word would give
// 0x4523. In the same way 0x7FFFFFFF gives 0xFF7F. A rewrite with shifts and masks alone would
// break these rows.
TEST(Utilities, SwapWordBytes) {
    struct Row {
        std::int32_t in, out;
    };
    const std::vector<Row> rows = {
        {0x1234, 0x3412}, {4660, 13330},    {255, 65280},      {0, 0},       {65535, 65535},
        {256, 1},         {0x00AB, 0xAB00}, {0x12345, 0x4512}, {-1, 0xFFFF}, {0x7FFFFFFF, 0xFF7F},
    };
    for (const Row& row : rows) EXPECT_EQ(app::SwapWordBytes(row.in), row.out) << row.in;
}

// The order is signed, so -4 comes before 0, and sorting keeps the duplicates; only the second
// call removes them. Both work in place, hence the copy of each row.
TEST(Utilities, SortAndRemoveDuplicates) {
    struct Row {
        std::vector<std::int32_t> in, sorted, unique;
    };
    const std::vector<Row> rows = {
        {{5}, {5}, {5}},
        {{3, 1, 2}, {1, 2, 3}, {1, 2, 3}},
        {{2, 5, 1, 2, 1, 2}, {1, 1, 2, 2, 2, 5}, {1, 2, 5}},
        {{0x0B00, 0x0100, 0x0500, 0x0100}, {0x0100, 0x0100, 0x0500, 0x0B00}, {0x0100, 0x0500, 0x0B00}},
        {{-4, 7, -4, 0}, {-4, -4, 0, 7}, {-4, 0, 7}},
    };
    for (const Row& row : rows) {
        std::vector<std::int32_t> values = row.in;
        app::SortLongArray(values);
        EXPECT_EQ(values, row.sorted);
        app::RemoveDuplicateLongs(values);
        EXPECT_EQ(values, row.unique);
    }
    // Without sorting, the first occurrences keep their order.
    std::vector<std::int32_t> unsorted{5, 1, 5, 3, 1};
    app::RemoveDuplicateLongs(unsorted);
    EXPECT_EQ(unsorted, (std::vector<std::int32_t>{5, 1, 3}));
}

// Each locale is tried in a child process, because the system locale comes from the environment a
// program is started with. The child prints the language code, a bar and the decimal separator;
// the "C" locale has no language, which leaves "|.".
TEST(Utilities, LocaleTextOfTheSystemLocale) {
    struct Row {
        const char* lang;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"it_IT.UTF-8", "ITA|,"},
        {"fr_FR.UTF-8", "FRA|,"},
        {"de_DE.UTF-8", "DEU|,"},
        {"en_US.UTF-8", "ENG|."},
        {"C", "|."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lang);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables take precedence over LANG, so one left over from the machine running the
        // tests would hide the row's value.
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"}) env.remove(name);
        env.insert("LANG", row.lang);
        QProcess child;
        childprobe::Start(child, "locale", env);
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_EQ(child.readAllStandardOutput().trimmed(), QByteArray(row.expected));
    }
}

TEST(Utilities, LocaleTextOfOtherItemsAndLocalesIsEmpty) {
    EXPECT_EQ(app::GetLocaleText(app::LOCALE_SYSTEM_DEFAULT, 2), "");
    EXPECT_EQ(app::GetLocaleText(app::LOCALE_SYSTEM_DEFAULT, 0), "");
    EXPECT_EQ(app::GetLocaleText(0x0410, app::LOCALE_SDECIMAL), "");
    // Only the length is checked, since the separator itself depends on the machine's locale.
    EXPECT_EQ(app::GetLocaleText(app::LOCALE_USER_DEFAULT, app::LOCALE_SDECIMAL).size(), 1);
}

TEST(Utilities, RemoveCloseMenuTakesTheCloseButtonAway) {
    QDialog dialog;
    dialog.setWindowTitle("NIT");
    app::RemoveCloseMenu(&dialog);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    EXPECT_FALSE(dialog.isVisible());

    // Qt hides a visible window when its flags are changed, so the helper has to show it again;
    // the first dialog, never shown, must stay hidden.
    QDialog shown;
    shown.show();
    app::RemoveCloseMenu(&shown);
    EXPECT_FALSE(shown.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(shown.isVisible());
    // A null dialog must be accepted without a crash.
    app::RemoveCloseMenu(nullptr);
}

// The handler takes the place of the desktop's opener: it records each URL and returns the current
// value of answer, which a test may change after SetUp.
class ShellOpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetOpenDocumentHandler([this](const QUrl& url) {
            opened.push_back(url);
            return answer;
        });
        dataFolder = dir.path() + "/";
        ASSERT_TRUE(QDir().mkpath(dir.filePath("help")));
        ASSERT_TRUE(filehelpers::WriteBytes(dir.filePath("english.pdf"), "%PDF"));
        ASSERT_TRUE(filehelpers::WriteBytes(dir.filePath("help/italiano.pdf"), "%PDF"));
    }
    // The handler holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { platform::SetOpenDocumentHandler({}); }
    QTemporaryDir dir;
    QString dataFolder;
    std::vector<QUrl> opened;
    bool answer = true;
};

// A file that does not exist gives false before the handler is called, while web and mail
// addresses go to it as they are. The Windows path fails although english.pdf is in the data
// folder: it is not reduced to its last part.
TEST_F(ShellOpenDocumentTest, BareNamesAreFilesOfTheDataFolder) {
    struct Row {
        QString target;
        bool result;
        QUrl url;  // empty: nothing opened
    };
    const std::vector<Row> rows = {
        {"english.pdf", true, QUrl::fromLocalFile(dir.filePath("english.pdf"))},
        {dir.filePath("help/italiano.pdf"), true, QUrl::fromLocalFile(dir.filePath("help/italiano.pdf"))},
        {"https://www.example.com/support", true, QUrl("https://www.example.com/support")},
        {"mailto:service@example.com", true, QUrl("mailto:service@example.com")},
        // An empty link label opens the data folder itself.
        {"", true, QUrl::fromLocalFile(dir.path())},
        {"francais.pdf", false, QUrl()},
        {dir.filePath("help/francais.pdf"), false, QUrl()},
        {"C:\\Help\\english.pdf", false, QUrl()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target.toStdString());
        opened.clear();
        EXPECT_EQ(app::ShellOpenDocument(row.target, "", app::SW_SHOWMAXIMIZED, dataFolder), row.result);
        if (row.url.isEmpty()) {
            EXPECT_TRUE(opened.empty());
        } else {
            // Stops the test here if nothing was opened, since front() of an empty vector is
            // undefined.
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened.front().toString(), row.url.toString());
        }
    }
}

TEST_F(ShellOpenDocumentTest, RelativePathsAreTakenFromTheWorkingFolder) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The data folder given here does not hold the file, so success shows that a path with a
    // folder in it starts from the working folder.
    const bool result = app::ShellOpenDocument("help/italiano.pdf", "", app::SW_SHOWMAXIMIZED, "/elsewhere/");
    // Restored before the checks: a failing ASSERT returns at once and would leave later tests in
    // a folder that is about to be deleted.
    QDir::setCurrent(previous);
    EXPECT_TRUE(result);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), QUrl::fromLocalFile(dir.filePath("help/italiano.pdf")));
}

TEST_F(ShellOpenDocumentTest, ARefusalIsReported) {
    answer = false;
    EXPECT_FALSE(app::ShellOpenDocument("english.pdf", "", app::SW_SHOWMAXIMIZED, dataFolder));
    // The one recorded call shows that the false came from the handler, not from a missing file,
    // and that nothing was tried twice.
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
