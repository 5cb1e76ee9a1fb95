#pragma once
// Every message box of the program goes through MsgBox, so tests can answer
// boxes without a human and nothing ever blocks a headless run.
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

struct MsgBoxRequest {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using MsgBoxAnswerer = std::function<QMessageBox::StandardButton(const MsgBoxRequest&)>;

// Shows a modal box and returns the button pressed. With an answerer
// installed the box is not shown and the answerer's choice is returned.
QMessageBox::StandardButton MsgBox(const QString& text,
                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   const QString& title = QString(),
                                   QMessageBox::Icon icon = QMessageBox::NoIcon,
                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                   QWidget* parent = nullptr);

// Installs (or, with an empty function, removes) the answerer. Without one,
// and with CONFIGURATOR_MSGBOX_LOG naming a file, a box is appended to that
// file as "title|text" and answered with its default button.
void SetMsgBoxAnswerer(MsgBoxAnswerer answerer);

}  // namespace platform
