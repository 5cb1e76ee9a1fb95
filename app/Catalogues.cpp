#include "app/Catalogues.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "app/IniHelpers.h"
#include "model/Settings.h"

// The catalogues live in the core library's resources; a static library keeps
// them only when something refers to them. Q_INIT_RESOURCE must be used
// outside any namespace.
static void RegisterCatalogueResources() { Q_INIT_RESOURCE(catalogues); }

namespace app {
namespace {

QString ResourcePath(const QString& fileName) {
    RegisterCatalogueResources();
    return QStringLiteral(":/catalogues/") + fileName;
}

}  // namespace

QByteArray ShippedCatalogue(const QString& fileName) {
    if (!CatalogueFileNames.contains(fileName)) return QByteArray();
    QFile file(ResourcePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

bool InstallCatalogues(const QString& configFolder) {
    bool complete = true;
    for (const QString& name : CatalogueFileNames) {
        const QString target = QDir(configFolder).filePath(name);
        const QFileInfo info(target);
        // Anything already there under that name (a broken link included) is
        // the operator's: never replaced.
        if (info.exists() || info.isSymLink()) {
            if (info.isDir()) {
                qWarning().noquote() << "Catalogue" << target << "is a folder, not a file";
                complete = false;
            }
            continue;
        }
        if (!QFile::copy(ResourcePath(name), target)) {
            qWarning().noquote() << "Cannot install the catalogue" << target;
            complete = false;
            continue;
        }
        // Resources are read-only; the installed copy is an ordinary file the
        // operator may edit or replace.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return complete;
}

QStringList SplitKeyNames(const QString& keyNames) {
    QStringList keys = keyNames.split(QChar(u'\0'));
    // Every name is followed by a NUL, so the piece after the last one is
    // empty; a list cut short ends in its cut name instead.
    if (!keys.isEmpty() && keys.last().isEmpty()) keys.removeLast();
    return keys;
}

QString EntryField(const QString& entry, int n) {
    if (n < 1) return QString();
    const QStringList fields = entry.split(u',');
    return n <= fields.size() ? fields[n - 1] : QString();
}

namespace {

bool AsciiDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

std::optional<std::int32_t> CleanWholeNumber(const QString& text) {
    if (!AsciiDigits(text)) return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int16_t EntryCount(const QString& text) {
    const auto count = CleanWholeNumber(text);
    if (!count || *count > std::numeric_limits<std::int16_t>::max()) return 0;
    return static_cast<std::int16_t>(*count);
}

std::optional<double> CleanDecimalNumber(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    const QStringView whole = QStringView(text).left(dot < 0 ? text.size() : dot);
    if (!AsciiDigits(whole)) return std::nullopt;
    if (dot >= 0 && !AsciiDigits(QStringView(text).mid(dot + 1))) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);  // QString reads "." whatever the locale
    if (!ok) return std::nullopt;
    return value;
}

std::int16_t SectionEntryCount(const QString& FileName, const QString& Section) {
    if (Section.isEmpty()) return 0;
    return EntryCount(GetIniString(FileName, Section, QStringLiteral("0"), QStringLiteral("0")));
}

int CatalogueGridRow(int row, int rowCount) { return row >= 1 && row < rowCount ? row : 0; }

QString WithDecimalSeparator(const QString& text) {
    QString result = text;
    if (!model::DecimalSeparator.isEmpty()) result.replace(u'.', model::DecimalSeparator);
    return result;
}

}  // namespace app
