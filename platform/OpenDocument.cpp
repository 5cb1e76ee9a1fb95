/*
 * Turns a target text into a URL, refuses one that is invalid or names a missing local file, and
 * passes the rest to the installed handler or, without one, to the desktop.
 */
#include "platform/OpenDocument.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

namespace {
OpenDocumentHandler& Handler() {
    static OpenDocumentHandler handler;
    return handler;
}
}  // namespace

void SetOpenDocumentHandler(OpenDocumentHandler handler) { Handler() = std::move(handler); }

QUrl DocumentUrl(const QString& target) {
    if (target.isEmpty()) return QUrl();
    if (QDir::isAbsolutePath(target)) return QUrl::fromLocalFile(QDir::cleanPath(target));
    // The class after the first letter needs at least one more character, so "C:help.pdf" does not
    // match and is taken as a file, while "mailto:" matches.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch()) return QUrl(target, QUrl::StrictMode);
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

bool OpenDocument(const QString& target) {
    const QUrl url = DocumentUrl(target);
    if (!url.isValid()) return false;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    if (Handler()) return Handler()(url);
    return QDesktopServices::openUrl(url);
}

}  // namespace platform
