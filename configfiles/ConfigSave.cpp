/*
 * Settles the name a configuration is saved under, then writes it, clearing old temporaries only
 * after the new file has been written.
 */
#include "configfiles/ConfigSave.h"

#include <QFileInfo>

#include "platform/Ini.h"

namespace configfiles {

QString PathOfKind(const QString& path, const QString& kind) {
    if (kind.isEmpty()) return path;
    const QFileInfo file(path);
    const QString fileKind = KindOfFile(path);
    if (fileKind == kind) return path;
    // Another kind's extension goes; any other extension stays part of the name.
    QString name = file.fileName();
    // The one extra character is the dot: "dvbs.s2t" is cut to "dvbs".
    if (!fileKind.isEmpty()) name.chop(fileKind.size() + 1);
    // A name that already ends in a dot gets no second one: "box." becomes "box.s2s".
    if (!name.endsWith(u'.')) name += u'.';
    const qsizetype slash = path.lastIndexOf(u'/');
    return (slash < 0 ? QString() : path.left(slash + 1)) + name + kind;
}

bool SaveConfigFile(const QString& path, const QList<platform::IniPair>& pairs, QString* failure) {
    // A failed write returns before the cleanup.
    if (!platform::IniWriteFile(path, pairs, failure)) return false;
    const QFileInfo file(path);
    platform::RemoveIniLeftoversOf(file.absolutePath(), file.fileName());
    return true;
}

void RemoveSaveLeftovers(const QString& folder) {
    platform::RemoveIniLeftovers(folder, [](const QString& target) { return !KindOfFile(target).isEmpty(); });
}

}  // namespace configfiles
