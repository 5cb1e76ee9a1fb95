#pragma once
// Every open and save dialog of the program goes through FileDialog, so tests
// answer it without a human and nothing ever blocks a headless run. The
// request carries what the dialog shows; the answer is the chosen path, or
// nothing when the operator cancelled.
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

struct FileDialogRequest {
    enum class Kind { Open, Save } kind = Kind::Open;
    QString title;
    // One filter, "Text File (*.s2t)|*.s2t": description and pattern.
    QString filter;
    QString defaultExtension;  // "S2T": added to a name typed without one
    QString fileName;          // proposed name (no folder)
    QString initialFolder;
    // A save dialog asks before it lets an existing file be chosen; an open
    // dialog takes only an existing file.
    bool confirmOverwrite = true;
};

using FileDialogAnswerer = std::function<std::optional<QString>(const FileDialogRequest&)>;

// Shows the dialog modally and returns the chosen path; nothing on Cancel.
// With an answerer installed the dialog is not shown and the answerer's
// choice is returned.
std::optional<QString> FileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

// Installs (or, with an empty function, removes) the answerer.
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

}  // namespace platform
