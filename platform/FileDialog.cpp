/*
 * Builds a modal open or save dialog from a request and turns its outcome into a path or nothing.
 * An installed answerer takes over the whole call, so it has to be set before FileDialog is
 * called.
 */
#include "platform/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/DialogWindow.h"

namespace platform {

namespace {
// Returned by reference, so that SetFileDialogAnswerer can assign to the one stored function; it
// starts out empty.
FileDialogAnswerer& Answerer() {
    static FileDialogAnswerer answerer;
    return answerer;
}

// "Text File (*.s2t)|*.s2t" in the form the toolkit reads: "Text File (*.s2t)".
QString ToolkitFilter(const QString& filter) {
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0) return filter;
    const QString description = filter.left(bar);
    const QString pattern = filter.mid(bar + 1);
    // A description that already shows the pattern is kept as it is; "Text File|*.s2t" becomes
    // "Text File (*.s2t)".
    return description.contains(pattern) ? description : description + " (" + pattern + ")";
}
}  // namespace

void SetFileDialogAnswerer(FileDialogAnswerer answerer) { Answerer() = std::move(answerer); }

std::optional<QString> FileDialog(const FileDialogRequest& request, QWidget* parent) {
    // Tested before the dialog is constructed, so an answered call creates no window.
    if (Answerer()) return Answerer()(request);
    QFileDialog dialog(parent, request.title);
    // Has to precede exec, which shows the window.
    MakeDialogWindow(&dialog, CloseButton::Shown);
    dialog.setAcceptMode(request.kind == FileDialogRequest::Kind::Save ? QFileDialog::AcceptSave
                                                                       : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Kind::Save ? QFileDialog::AnyFile
                                                                     : QFileDialog::ExistingFile);
    if (!request.filter.isEmpty()) dialog.setNameFilter(ToolkitFilter(request.filter));
    if (!request.defaultExtension.isEmpty()) dialog.setDefaultSuffix(request.defaultExtension.toLower());
    // A start folder that does not exist opens the dialog where the toolkit
    // chooses; the operator can still go anywhere.
    if (QFileInfo(request.initialFolder).isDir()) dialog.setDirectory(request.initialFolder);
    // Follows setDirectory, because a name without a folder is looked up in the dialog's current
    // one.
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog without a usable path counts as a cancel, so a returned path is never
    // empty here.
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return files.front();
}

}  // namespace platform
