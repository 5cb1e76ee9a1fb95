/*
 * Finds the per-user data folder from the environment or the home folder, and creates it when
 * missing.
 */
#include "platform/Folders.h"

#include <QDir>
#include <QFile>

namespace platform {

QString ProductFolderName() { return QStringLiteral("Configurator"); }

QString UserDataFolder() {
    QString folder = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative or empty value is to be ignored.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        const QString home = QDir::homePath();
        if (home.isEmpty()) return QString();
        folder = home + QStringLiteral("/.local/share");
    }
    // Owner-only access is set just when mkpath has created the folder; one already there keeps
    // its permissions.
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

}  // namespace platform
