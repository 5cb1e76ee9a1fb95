#pragma once
// Opens a document (a help PDF) or a link (an about-box address) with the
// program the desktop associates with it. Nothing is run through a shell.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// How a target becomes an address: an absolute path or a path relative to
// the working folder becomes a local file, a text that starts with a scheme
// of two letters or more ("https:", "mailto:") is taken as a link.
QUrl DocumentUrl(const QString& target);

// Opens target; false when it names nothing (empty, a local file or folder
// that does not exist) or the desktop refuses it. Does not wait for the
// program that shows it.
bool OpenDocument(const QString& target);

// Tests install a handler that receives the address instead of the desktop;
// an empty function removes it.
using OpenDocumentHandler = std::function<bool(const QUrl&)>;
void SetOpenDocumentHandler(OpenDocumentHandler handler);

}  // namespace platform
