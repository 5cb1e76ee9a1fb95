/*
 * Checks the table of screen texts in English, Italian and French from two directions. The lookup
 * tests ask for a text by language code and number and compare wording, blanks and character
 * range, while the parser tests feed small byte strings to the function that turns the table's
 * text form into a table. An identifier such as 3124 joins both views: its thousands digit picks
 * the language and the rest is the text number, stored at zero-based indexes [2][123]. The lookups
 * must give an empty text, not an error, for an unknown code or number.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <set>
#include <utility>

#include "app/LanguageTexts.h"

namespace {

// The size is tied to app::LanguageCount: with fewer languages this stops compiling, and with more
// the missing codes become null strings, whose lookups are empty and make
// EveryTranslationIsPresent fail.
const QString Codes[app::LanguageCount] = {"eng", "ita", "fra"};

// The texts added after the first 247, by number.
const std::set<int> AddedTexts = {260};

// Every text number the table holds: 1 to 247 and the texts added since.
std::set<int> NumbersInUse() {
    // Starting from the added numbers and inserting into a set means a number that also lies in 1
    // to 247 would still count once. With 260 as the only addition the result holds 248 numbers.
    std::set<int> numbers(AddedTexts);
    for (int n = 1; n <= 247; ++n) numbers.insert(n);
    return numbers;
}

// Characters of Windows-1252 above ASCII that are not in Latin-1 (its 0x80-0x9F block).
const QString Windows1252Extras = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");

// Takes one UTF-16 unit. Control characters, 0x7F and the code points 0x80 to 0x9F fail; the euro
// sign, for instance, is U+20AC and passes only through Windows1252Extras.
bool InWindows1252(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0xFF) || Windows1252Extras.contains(c);
}

// Compares presence in both directions, so a missing entry and an unexpected one both fail.
TEST(LanguageTexts, TheCompiledTableHasEveryEntryAndNothingElse) {
    const app::LanguageTable& table = app::LanguageTexts();
    const std::set<int> numbers = NumbersInUse();
    // 248 numbers in three languages make 744 entries.
    EXPECT_EQ(table.entries, 3 * static_cast<int>(numbers.size()));
    // Languages and numbers are zero-based in the table, and the failure message turns them back
    // into the file's identifier: language 2 with n 113 is reported as entry 3113.
    for (int language = 0; language < app::LanguageCount; ++language)
        for (int n = 1; n <= app::LanguageTextCount; ++n)
            EXPECT_EQ(table.present[language][n - 1], numbers.count(n) == 1)
                << "entry " << (language + 1) * 1000 + n;
}

TEST(LanguageTexts, TheTableFileReadsWithoutProblems) {
    app::LanguageTexts();  // registers the resource
    QFile file(":/strings/strings.txt");
    // Stops here if the resource cannot be opened, since the checks below would then only report
    // an empty table.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList problems;
    const app::LanguageTable table = app::ParseLanguageTable(file.readAll(), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // The parser skips a bad line and goes on, so the count is checked as well as the list of
    // problems.
    EXPECT_EQ(table.entries, 3 * static_cast<int>(NumbersInUse().size()));
}

// The wordings are UTF-8 bytes and have to go through QString::fromUtf8 before a comparison, or
// the accented letters would not match.
struct TellingRow {
    int number;
    const char* english;
    const char* italian;
    const char* french;
};

// Texts that are joined with values or other texts, or whose blanks and quotes
// stay in what the operator sees, with their exact wording in every language.
const TellingRow TellingRows[] = {
    {72, "DVB-S/S2 - Input", "DVB-S/S2 - Ingresso", "DVB-S/S2 - Entrée"},
    {102, "Disconnected from", "Disconnesso da dispositivo", "Déconnecté du"},
    {103, "Connecting on COM", "Connessione su COM", "Connexion sur le COM"},
    {104, "ERROR on COM", "ERRORE su COM", "ERREUR sur COM"},
    {113, "ERROR send Reset", "ERRORE invio Reset ", "ERREUR de Reset"},
    {124, "No transponder found", "Transponder non trovato", "Pas de transpondeur trouvé "},
    {163, "About", "Info", "À propos de"},
    {167, "is already running", "è già in esecuzione", "est déjà lancé"},
    {171, "The resolution of this screen is", "La risoluzione di questo schermo è di",
     "La résolution de cet écran est"},
    {179, "on Channel", "sul Canale", "sur la chaîne"},
    {189, "This module is fully supported by the", "Questo modulo è completamente supportato da",
     "Ce module est pleinement soutenue par le"},
    {190, "This module is not tested on the", "Questo modulo non è stato testato su",
     "Ce module n'est pas testé sur le"},
    {215, "Modul", "Modulo", "Modul"},
};

TEST(LanguageTexts, TellingRowsInEveryLanguage) {
    for (const TellingRow& row : TellingRows) {
        // Puts the text number into the failure output, as the three checks below do not name it
        // themselves.
        SCOPED_TRACE(row.number);
        EXPECT_EQ(app::GetLanguageString("eng", row.number), QString::fromUtf8(row.english));
        EXPECT_EQ(app::GetLanguageString("ita", row.number), QString::fromUtf8(row.italian));
        EXPECT_EQ(app::GetLanguageString("fra", row.number), QString::fromUtf8(row.french));
    }
}

// Numbers 1 and 247 are the two ends of the continuous range. The rows with inner quotes show that
// a text is not cut at its first quote.
TEST(LanguageTexts, EnglishTextsWithQuotesAndTheEndsOfTheTable) {
    const std::pair<int, const char*> rows[] = {
        {1, "Select Language"},
        {15, "Press button \"Tune In\" for setup satellite transponder."},
        {38, "Press button \"Tune Out\" for select the Channel Output."},
        {40, "Select \"Service\" on \"DVB-S\""},
        {43, "Select \"Service\" on \"DVB-T\""},
        {48, "Use Right click of mouse to setup of \"Logical Channel Number\" on Output Service."},
        {165, "FIFO Normal :"},
        {180, "Press button \"Tune In\" for setup channel input."},
        {227, "Common Interface Normale Mode"},
        {247, "Never show more the language selection"},
    };
    for (const auto& [number, english] : rows)
        EXPECT_EQ(app::GetLanguageString("eng", number), QString::fromUtf8(english)) << number;
}

// The marker inside output-tree node texts is measured by its length.
TEST(LanguageTexts, ChannelMarkerLengths) {
    // Lengths count UTF-16 units, not bytes: "sur la chaîne" is 3 + 1 + 2 + 1 + 6 = 13, with the
    // accented letter counting once although it takes two bytes in UTF-8. Rewording text 179
    // changes these numbers and the code that measures the marker by them.
    EXPECT_EQ(app::GetLanguageString("eng", 179).size(), 10);
    EXPECT_EQ(app::GetLanguageString("ita", 179).size(), 10);
    EXPECT_EQ(app::GetLanguageString("fra", 179).size(), 13);
}

// Numbers with equal English text must not be merged into one, because the French wording can
// depend on where the text is used.
TEST(LanguageTexts, SameEnglishWordingStaysSeparateEntries) {
    struct Case {
        int a, b;
        bool frenchDiffers;
    };
    // Texts 28, 213 and 230 are compared in each pairing: the first two share their French word
    // and the third has its own.
    const Case cases[] = {{28, 213, false}, {28, 230, true},  {213, 230, true},
                          {214, 231, true}, {232, 240, true}, {41, 44, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(app::GetLanguageString("eng", c.a), app::GetLanguageString("eng", c.b));
        // The inequality is compared with the flag, so pairs that should agree in French are
        // tested as strictly as those that should differ.
        EXPECT_EQ(app::GetLanguageString("fra", c.a) != app::GetLanguageString("fra", c.b), c.frenchDiffers);
    }
    // The pairs above only show equal or different; these fix which wording belongs to which
    // number.
    EXPECT_EQ(app::GetLanguageString("fra", 28), "Mode");
    EXPECT_EQ(app::GetLanguageString("fra", 213), "Mode");
    EXPECT_EQ(app::GetLanguageString("fra", 230), QString::fromUtf8("Modalité"));
    EXPECT_EQ(app::GetLanguageString("fra", 240), "Remettre");
}

// Only two texts carry a blank at an end, and it stays; any other would show
// as a stray gap before " :", " ..." or "." on screen.
TEST(LanguageTexts, BlanksAtTheEndsAreKeptAndRare) {
    std::set<std::pair<QString, int>> withBlank;
    for (const QString& code : Codes)
        for (int n = 1; n <= app::LanguageTextCount; ++n) {
            const QString text = app::GetLanguageString(code, n);
            // A text differs from its trimmed copy when it has whitespace at either end, so
            // leading blanks are caught too. Numbers without an entry give an empty text and are
            // not collected.
            if (text != text.trimmed()) withBlank.insert({code, n});
        }
    const std::set<std::pair<QString, int>> expected = {{"ita", 113}, {"fra", 124}};
    // Comparing whole sets fails both when a new stray blank appears and when one of the two
    // wanted blanks is lost.
    EXPECT_EQ(withBlank, expected);
    // The set does not say at which end the blank stands; these two lines do.
    EXPECT_TRUE(app::GetLanguageString("ita", 113).endsWith(QLatin1String("Reset ")));
    EXPECT_TRUE(app::GetLanguageString("fra", 124).endsWith(QString::fromUtf8("trouvé ")));
}

TEST(LanguageTexts, OnlyTheThreeExactCodesSelectALanguage) {
    // Covers wrong case, two-letter codes, other languages, blanks around a valid code, a longer
    // code, and both an empty and a null string. There is no trimming, case folding or fallback to
    // English.
    const QString others[] = {"ENG", "Eng", "ITA",  "Fra",  "en",   "it", "fr",
                              "deu", "esp", "eng ", " eng", "engl", "",   QString()};
    for (const QString& code : others)
        for (int n : {1, 113, 124, 247}) EXPECT_EQ(app::GetLanguageString(code, n), "") << code.toStdString();
    // Without this, a lookup that returned nothing for any code would pass the loop above.
    EXPECT_FALSE(app::GetLanguageString("eng", 1).isEmpty());
}

TEST(LanguageTexts, NumbersOutsideTheTableGiveEmptyText) {
    // 248 is a gap between the first texts and 260. Values such as 1001 and 3247 are identifiers
    // from the table file, which the lookup must not accept in place of a text number.
    for (const QString& code : Codes)
        for (int n : {0, -1, 248, 999, 1000, 1001, 2001, 3247, 32767, -32768})
            EXPECT_EQ(app::GetLanguageString(code, n), "") << code.toStdString() << " " << n;
}

TEST(LanguageTexts, SwitchingTheCodeChangesTheNextLookup) {
    // Going back to English at the end shows that no earlier language sticks to the lookup.
    QString languageCode = "eng";
    EXPECT_EQ(app::GetLanguageString(languageCode, 158), "Language");
    languageCode = "ita";
    EXPECT_EQ(app::GetLanguageString(languageCode, 158), "Lingua");
    languageCode = "fra";
    EXPECT_EQ(app::GetLanguageString(languageCode, 158), "Langue");
    languageCode = "eng";
    EXPECT_EQ(app::GetLanguageString(languageCode, 158), "Language");
}

TEST(LanguageTexts, EveryTranslationIsPresent) {
    // Trimming makes a text of blanks alone count as missing. The loop uses the numbers in use,
    // because gaps in the table are rightly empty.
    for (const QString& code : Codes)
        for (int n : NumbersInUse())
            EXPECT_FALSE(app::GetLanguageString(code, n).trimmed().isEmpty())
                << code.toStdString() << " " << n;
}

// A translation may equal its English text only where the word really is the
// same in that language (or the device's own menu word is kept).
TEST(LanguageTexts, TranslationsAreNotCopiesOfEnglish) {
    // The list must match exactly: a new text left in English fails, and so does a line here whose
    // translation has since changed.
    const std::set<std::pair<QString, int>> sameWord = {
        {"ita", 9},    // "No"
        {"ita", 27},   // "FEC", the acronym
        {"fra", 27},   // "FEC"
        {"ita", 33},   // "Overflow", the Italian technical word
        {"ita", 232},  // "Reset", as in the Italian "ERRORE invio Reset "
        {"fra", 28},   // "Mode"
        {"fra", 213},  // "Mode"
        {"fra", 66},   // "Satellites"
        {"fra", 91},   // "Service"
        {"fra", 197},  // "Application"
        {"fra", 209},  // "Type"
        {"fra", 214},  // "Normal"
        {"fra", 215},  // "Modul", the output-mode menu word
        {"fra", 236},  // "Configuration"
    };
    std::set<std::pair<QString, int>> copies;
    // Case and end blanks are ignored, so a copy that differs only in those is still found.
    for (const QString& code : {QString("ita"), QString("fra")})
        for (int n : NumbersInUse())
            if (app::GetLanguageString(code, n).trimmed().compare(app::GetLanguageString("eng", n).trimmed(),
                                                                  Qt::CaseInsensitive) == 0)
                copies.insert({code, n});
    EXPECT_EQ(copies, sameWord);
}

TEST(LanguageTexts, EnglishIsPlainAsciiAndEveryLetterIsInWindows1252) {
    // English is held to the narrower range 0x20 to 0x7E; the loop after this one applies the
    // wider Windows-1252 range to the three languages.
    for (int n = 1; n <= app::LanguageTextCount; ++n)
        for (QChar c : app::GetLanguageString("eng", n))
            EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() <= 0x7E) << "eng " << n;
    for (const QString& code : Codes)
        for (int n = 1; n <= app::LanguageTextCount; ++n)
            for (QChar c : app::GetLanguageString(code, n))
                EXPECT_TRUE(InWindows1252(c))
                    << code.toStdString() << " " << n << " U+" << std::hex << static_cast<int>(c.unicode());
}

TEST(LanguageTexts, AccentedLettersSurviveTheResource) {
    EXPECT_EQ(app::GetLanguageString("ita", 8), QString::fromUtf8("Sì"));
    EXPECT_EQ(app::GetLanguageString("fra", 5), QString::fromUtf8("Étape"));
    // The expected letter is given as a code point, so this check does not depend on how the
    // test's own source is encoded. It also requires the single precomposed character.
    EXPECT_EQ(app::GetLanguageString("fra", 163).front(), QChar(0xC0));
}

// The table's text form: what each kind of line gives, and that one bad line
// costs only itself.
TEST(LanguageTableParser, LinesAndTheirProblems) {
    // The last field is looked for in the first problem only, and not at all when no problem is
    // expected.
    struct Case {
        const char* name;
        QByteArray data;
        int entries;
        int problems;
        QString problemMentions;
    };
    // An empty text still counts as an entry. The byte-order mark stands in a literal of its own
    // because a hex escape takes in every hex digit that follows, so 1001 would otherwise become
    // part of \xBF. In the UTF-8 case, 0xC3 opens a two-byte character and 0x28 cannot continue
    // it.
    const Case cases[] = {
        {"plain", "1001 \"Back\"\n", 1, 0, ""},
        {"comments and empty lines", "# note\n\n   \n1001 \"Back\"\n", 1, 0, ""},
        {"CRLF and no final newline", "1001 \"A\"\r\n2001 \"B\"", 2, 0, ""},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "1001 \"A\"\n",
         1, 0, ""},
        {"empty text", "1001 \"\"\n", 1, 0, ""},
        {"no quotes", "1001 Back\n", 0, 1, "line 1"},
        {"no closing quote", "1001 \"Back\n", 0, 1, "line 1"},
        {"blank after closing quote", "1001 \"Back\" \n", 0, 1, "line 1"},
        {"only one quote", "1001 \"\n", 0, 1, "line 1"},
        {"two blanks", "1001  \"Back\"\n", 0, 1, "line 1"},
        {"no identifier", "\"Back\"\n", 0, 1, "line 1"},
        {"identifier 1000", "1000 \"x\"\n", 0, 1, "1000"},
        {"identifier 1248, a text added since", "1248 \"x\"\n", 1, 0, ""},
        {"identifier 3999", "3999 \"x\"\n", 1, 0, ""},
        {"identifier 4001", "4001 \"x\"\n", 0, 1, "4001"},
        {"identifier 0001", "0001 \"x\"\n", 0, 1, "outside"},
        {"identifier too long", "123456789012 \"x\"\n", 0, 1, "line 1"},
        {"tab in text", "1001 \"a\tb\"\n", 0, 1, "control"},
        {"invalid UTF-8", "1001 \"\xC3\x28\"\n", 0, 1, "UTF-8"},
        {"duplicate keeps the first", "1001 \"A\"\n1001 \"B\"\n", 1, 1,
         "line 2: identifier 1001 already given on line 1"},
        {"bad line between good ones", "1001 \"A\"\noops\n3247 \"C\"\n", 2, 1, "line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList problems;
        const app::LanguageTable table = app::ParseLanguageTable(c.data, &problems);
        EXPECT_EQ(table.entries, c.entries);
        // Has to be an ASSERT: problems.front() below needs a list that is not empty.
        ASSERT_EQ(problems.size(), c.problems) << problems.join('\n').toStdString();
        if (c.problems > 0) {
            EXPECT_TRUE(problems.front().contains(c.problemMentions)) << problems.front().toStdString();
        }
    }
}

TEST(LanguageTableParser, TextIsTakenBetweenTheOuterQuotesLiterally) {
    // The text runs from the first quote to the last one on the line, with no escaping. So 1001
    // with three quotes gives a single quote character, whereas one quote alone is a problem.
    const QByteArray data =
        "1015 \"Press \"Tune In\" now\"\n"
        "2113 \"ERRORE \"\n"
        "3124 \"  two leading, one trailing \"\n"
        "3163 \"\xC3\x80 propos de\"\n"
        "1001 \"\"\"\n";
    QStringList problems;
    const app::LanguageTable table = app::ParseLanguageTable(data, &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // Identifier 1015 is language 1, text 15, hence indexes 0 and 14.
    EXPECT_EQ(table.texts[0][14], "Press \"Tune In\" now");
    EXPECT_EQ(table.texts[1][112], "ERRORE ");
    EXPECT_EQ(table.texts[2][123], "  two leading, one trailing ");
    EXPECT_EQ(table.texts[2][162], QString::fromUtf8("À propos de"));
    EXPECT_EQ(table.texts[0][0], "\"");
    EXPECT_TRUE(table.present[0][0]);
    // Text 2 was never given, so it must be marked absent and not just be empty.
    EXPECT_FALSE(table.present[0][1]);
}

TEST(LanguageTableParser, NothingToReadGivesAnEmptyTable) {
    QStringList problems;
    const app::LanguageTable table = app::ParseLanguageTable(QByteArrayView(), &problems);
    EXPECT_EQ(table.entries, 0);
    EXPECT_TRUE(problems.isEmpty());
    // The list of problems may be left out, and a bad line must not throw then either.
    EXPECT_NO_THROW(app::ParseLanguageTable("garbage without newline"));
}

}  // namespace
