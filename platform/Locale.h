#pragma once
// What the program takes from the system locale at start-up: the language,
// which decides the language of the texts on a first start, and the decimal
// separator, which every decimal text is read with.
#include <QLocale>
#include <QString>

namespace platform {

// The upper-case three-letter code of the locale's language, in the
// terminological ISO 639-2 form that Windows uses for its abbreviated
// language names ("ITA", "FRA", "DEU", "ENG"); "" for the C locale or a
// language without such a code.
QString LanguageCode3(const QLocale& locale = QLocale::system());

// The locale's decimal separator ("," for it_IT, "." for en_US and C).
QString DecimalSeparator(const QLocale& locale = QLocale::system());

}  // namespace platform
