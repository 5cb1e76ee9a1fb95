#include "app/Catalogues.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

}  // namespace app
