// The temporaries that INI writes cut short leave behind, found by the name
// the write gives them (QSaveFile: the file's name and ".XXXXXX").
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Ini.h"

namespace platform {

QString IniLeftoverTarget(const QString& fileName) {
    static const QRegularExpression leftover(QRegularExpression::anchoredPattern("(.+)\\.[A-Za-z0-9]{6}"));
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
