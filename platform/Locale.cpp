/*
 * Turns a locale into a language code and a decimal separator, giving an empty code unless Qt
 * supplies exactly three letters.
 */
#include "platform/Locale.h"

namespace platform {

QString LanguageCode3(const QLocale& locale) {
    const QString code = QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T);
    if (code.size() != 3) return QString();
    return code.toUpper();
}

QString DecimalSeparator(const QLocale& locale) { return locale.decimalPoint(); }

}  // namespace platform
