/*
 * Answers a message box request in one of three ways, tried in order: an installed answerer, a log
 * file named by an environment variable, or a real modal box. The first two return without showing
 * anything.
 */
#include "platform/MsgBox.h"

#include <QApplication>
#include <QFile>

#include "platform/DialogWindow.h"

namespace platform {

namespace {
MsgBoxAnswerer& Answerer() {
    static MsgBoxAnswerer answerer;
    return answerer;
}
}  // namespace

// The answerer stays in force for later boxes until replaced; an empty one hands them back to the
// log or the screen.
void SetMsgBoxAnswerer(MsgBoxAnswerer answerer) { Answerer() = std::move(answerer); }

QMessageBox::StandardButton MsgBox(const QString& text, QMessageBox::StandardButtons buttons,
                                   const QString& title, QMessageBox::Icon icon,
                                   QMessageBox::StandardButton defaultButton, QWidget* parent) {
    MsgBoxRequest request{text, title.isEmpty() ? QApplication::applicationName() : title, icon,
                          buttons, defaultButton};
    if (Answerer()) return Answerer()(request);
    // A whole program under test (a separate process) writes its boxes to the
    // file named here instead of showing them, and takes the default answer.
    const QString log = qEnvironmentVariable("CONFIGURATOR_MSGBOX_LOG");
    if (!log.isEmpty()) {
        QFile file(log);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // Line breaks written as "\r\n" become a visible \n in the log, while the box itself
            // gets the text unchanged.
            file.write((request.title + "|" + QString(text).replace("\r\n", "\\n") + "\n").toUtf8());
        }
        // The answer is given even if the log could not be opened. Without a default, Ok is chosen
        // when offered, otherwise No.
        if (defaultButton != QMessageBox::NoButton) return defaultButton;
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
    }
    QMessageBox box(icon, request.title, text, buttons, parent);
    MakeDialogWindow(&box, CloseButton::Shown);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace platform
