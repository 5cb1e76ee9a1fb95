#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace platform {

namespace {

// Qt's name of the language of a program language code; "" for English,
// which needs no translation.
QString QtLanguage(const QString& languageCode) {
    if (languageCode == QLatin1String("ita")) return QStringLiteral("it");
    if (languageCode == QLatin1String("fra")) return QStringLiteral("fr");
    return QString();
}

QString TranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

// "qtbase" holds the texts of the widgets and dialogs.
bool Load(QTranslator& translator, const QString& language) {
    return !language.isEmpty() && translator.load(QStringLiteral("qtbase_") + language, TranslationsFolder());
}

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

bool UseQtTranslations(const QString& languageCode) {
    if (Installed()) {
        QCoreApplication::removeTranslator(Installed().get());
        Installed().reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!Load(*translator, QtLanguage(languageCode))) return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    Installed() = std::move(translator);
    return true;
}

bool QtTranslationsInstalled(const QString& languageCode) {
    QTranslator probe;
    return Load(probe, QtLanguage(languageCode));
}

}  // namespace platform
