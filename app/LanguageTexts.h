#pragma once
// The operator's texts in English, Italian and French, looked up by number.
// Text number n (1 to 999) is entry n + 1000 in English, n + 2000 in Italian
// and n + 3000 in French of the string table compiled into the program
// (resources/strings.txt). The table holds the numbers 1 to 247 and, for the
// texts added since, numbers from 248 on; a number it does not hold reads as
// "".
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>

namespace app {

// The highest text number an identifier of the table can give.
constexpr int LanguageTextCount = 999;
constexpr int LanguageCount = 3;  // English, Italian, French, in the order of their identifiers

// The parsed string table. Slot [language][n - 1] holds text number n of that
// language; `present` tells an entry that is in the table from one that is missing.
struct LanguageTable {
    std::array<std::array<QString, LanguageTextCount>, LanguageCount> texts;
    std::array<std::array<bool, LanguageTextCount>, LanguageCount> present{};
    int entries = 0;
};

// Reads the table's text form (UTF-8, one `identifier "text"` line an entry).
// A line that cannot be read, an identifier outside the three ranges and a
// second line for the same identifier are skipped and described in `problems`
// (with their line number); every good line is kept.
LanguageTable ParseLanguageTable(QByteArrayView data, QStringList* problems = nullptr);

// The compiled-in table, read on first use. Problems found while reading it go
// to the debug log once; missing entries read as "".
const LanguageTable& LanguageTexts();

// Text number `Number` in the language "eng", "ita" or "fra" (compared
// exactly, case included). Any other code, and a number outside 1 to 999,
// gives "" without looking anything up.
QString GetLanguageString(const QString& LanguageCode, int Number);

// Where the operator's language stands among English, Italian and French
// (0, 1, 2), for the program's own texts that the string table does not
// hold: English for "eng" and for any code the program does not speak.
int OwnTextLanguage(const QString& LanguageCode);

}  // namespace app
