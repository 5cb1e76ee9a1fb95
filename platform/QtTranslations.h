#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialogs)
// in the operator's language, from the translations Qt ships for it.
#include <QString>

namespace platform {

// Makes Qt's own texts speak the language of the program's language code
// ("eng", "ita", "fra"): Qt's translations for it are loaded from Qt's
// translations folder in place of those loaded before; English, or a
// language whose translations are not installed, leaves Qt's built-in
// English texts. Returns whether translations for the language are in use.
bool UseQtTranslations(const QString& languageCode);

// Whether Qt's translations for the language code are installed.
bool QtTranslationsInstalled(const QString& languageCode);

}  // namespace platform
