/*
 * Parses the numbered string table into one array for each language and serves texts from it. The
 * first lookup with a valid code and number loads the resource through LanguageTexts, and later
 * lookups share that table. ParseLanguageTable checks each line on its own, so a bad line costs
 * one text and not the table.
 */
#include "app/LanguageTexts.h"

#include <QFile>
#include <QLatin1String>
#include <QStringDecoder>
#include <QtDebug>

// The table lives in the core library's resources; a static library keeps them
// only when something refers to them, so register them before the first read.
// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterStringTableResource() { Q_INIT_RESOURCE(strings); }

namespace app {

namespace {

constexpr char StringTablePath[] = ":/strings/strings.txt";

// The language selected by an identifier's thousands, or -1 for an identifier
// outside 1001-1999, 2001-2999 and 3001-3999.
int LanguageOfIdentifier(int identifier) {
    // 3247 gives language 2 and number 247. 999 gives language -1, 4001 gives language 3 and 2000
    // gives number 0, so these three are refused.
    const int language = identifier / 1000 - 1;
    const int number = identifier % 1000;
    if (language < 0 || language >= LanguageCount) return -1;
    if (number < 1 || number > LanguageTextCount) return -1;
    return language;
}

bool HasControlCharacter(QByteArrayView bytes) {
    for (char c : bytes) {
        // char may be signed, and the bytes of an accented UTF-8 letter would then be negative and
        // pass for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

LanguageTable LoadCompiledTable() {
    RegisterStringTableResource();
    QFile file(QString::fromLatin1(StringTablePath));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Language texts: the string table %s cannot be read (%s); every text is empty.",
                 StringTablePath, qPrintable(file.errorString()));
        // An empty table keeps the program running, with "" for each text.
        return {};
    }
    QStringList problems;
    LanguageTable table = ParseLanguageTable(file.readAll(), &problems);
    for (const QString& problem : problems)
        qWarning("Language texts: %s: %s", StringTablePath, qPrintable(problem));
    return table;
}

}  // namespace

LanguageTable ParseLanguageTable(QByteArrayView data, QStringList* problems) {
    LanguageTable table;
    // Line number of each accepted entry, read only where present is true, to name the earlier
    // line when an identifier comes twice.
    std::array<std::array<int, LanguageTextCount>, LanguageCount> lineOf{};
    auto complain = [problems](int line, const QString& what) {
        if (problems) problems->append(QStringLiteral("line %1: %2").arg(line).arg(what));
    };

    // A byte order mark would stand before the first line's digits and make that line unreadable.
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    int lineNumber = 0;
    while (!data.isEmpty()) {
        const qsizetype end = data.indexOf('\n');
        // The last line may lack its newline; it then takes all the remaining data, and the loop
        // ends.
        QByteArrayView line = end < 0 ? data : data.first(end);
        data = end < 0 ? QByteArrayView() : data.sliced(end + 1);
        // Counted before blank and comment lines are skipped, so the reported numbers match the
        // file.
        ++lineNumber;
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;

        // identifier, one blank, then the text between the first and the last double quote
        qsizetype digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
        // The size test comes before the indexing it protects. It also requires two separate
        // quotes: 1001 "" has 7 characters, just 4 + 3, and is a valid empty text, while a lone
        // quote would otherwise serve as both opening and closing one.
        if (digits == 0 || digits > 4 || line.size() < digits + 3 || line[digits] != ' ' ||
            line[digits + 1] != '"' || !line.endsWith('"')) {
            complain(lineNumber, QStringLiteral("not an entry of the form 1001 \"text\"; ignored"));
            continue;
        }
        const int identifier = line.first(digits).toInt();
        const int language = LanguageOfIdentifier(identifier);
        if (language < 0) {
            complain(lineNumber, QStringLiteral("identifier %1 is outside 1001-1999, 2001-2999 and "
                                                "3001-3999; ignored")
                                     .arg(identifier));
            continue;
        }
        // For 1001 "OK" the line has 9 characters, so the text starts at 6 and is 2 long. Quotes
        // inside the text are kept as they are; there is no escape.
        const QByteArrayView bytes = line.sliced(digits + 2, line.size() - digits - 3);
        if (HasControlCharacter(bytes)) {
            complain(
                lineNumber,
                QStringLiteral("text %1 holds a tab or another control character; ignored").arg(identifier));
            continue;
        }
        // Stateless makes a sequence cut off at the end of the text an error, instead of being
        // held back for a next piece.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion runs when the result is assigned to the QString, so hasError() has an
        // answer only after this line.
        QString text = decoder.decode(bytes);
        if (decoder.hasError()) {
            complain(lineNumber, QStringLiteral("text %1 is not valid UTF-8; ignored").arg(identifier));
            continue;
        }
        const int slot = identifier % 1000 - 1;
        // The first entry wins. The test uses present and not the text, since an empty text is a
        // valid entry too.
        if (table.present[language][slot]) {
            complain(lineNumber, QStringLiteral("identifier %1 already given on line %2; ignored")
                                     .arg(identifier)
                                     .arg(lineOf[language][slot]));
            continue;
        }
        table.texts[language][slot] = std::move(text);
        table.present[language][slot] = true;
        lineOf[language][slot] = lineNumber;
        ++table.entries;
    }
    return table;
}

// The static is filled once and never changed, so the returned reference stays valid and the
// problems are logged a single time.
const LanguageTable& LanguageTexts() {
    static const LanguageTable table = LoadCompiledTable();
    return table;
}

QString GetLanguageString(const QString& LanguageCode, int Number) {
    int language;
    if (LanguageCode == QLatin1String("eng"))
        language = 0;
    else if (LanguageCode == QLatin1String("ita"))
        language = 1;
    else if (LanguageCode == QLatin1String("fra"))
        language = 2;
    else
        return QString();
    // Must come before the lookup, which indexes the array with Number - 1 and has no check of its
    // own.
    if (Number < 1 || Number > LanguageTextCount) return QString();
    return LanguageTexts().texts[language][Number - 1];
}

// Unlike GetLanguageString, an unknown code falls back to English here, so the result can index a
// three-element array directly.
int OwnTextLanguage(const QString& LanguageCode) {
    if (LanguageCode == QLatin1String("ita")) return 1;
    if (LanguageCode == QLatin1String("fra")) return 2;
    return 0;
}

}  // namespace app
