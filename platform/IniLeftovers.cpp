// The temporaries of the INI writes: the name a write gives its temporary,
// and the clean-up of those a write cut short left behind.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Ini.h"

namespace platform {

namespace {

// What marks a temporary as the program's own: no one gives a file of theirs
// a hidden name that ends in this and six letters or digits.
constexpr char kMarker[] = "configurator-tmp";

}  // namespace

QString IniTemporaryName(const QString& fileName, const QString& unique) {
    return u'.' + fileName + u'.' + QLatin1String(kMarker) + u'-' + unique;
}

QString IniLeftoverTarget(const QString& fileName) {
    static const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        "\\.(.+)\\." + QRegularExpression::escape(QLatin1String(kMarker)) + "-[A-Za-z0-9]{6}"));
    const QRegularExpressionMatch match = leftover.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

void RemoveIniLeftovers(const QString& folder, const std::function<bool(const QString& target)>& whose) {
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = IniLeftoverTarget(entry.fileName());
        if (!target.isEmpty() && whose(target)) dir.remove(entry.fileName());
    }
}

}  // namespace platform
