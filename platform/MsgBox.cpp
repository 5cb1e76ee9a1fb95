#include "platform/MsgBox.h"

#include <QApplication>

namespace platform {

namespace {
MsgBoxAnswerer& Answerer() {
    static MsgBoxAnswerer answerer;
    return answerer;
}
}  // namespace

void SetMsgBoxAnswerer(MsgBoxAnswerer answerer) { Answerer() = std::move(answerer); }

QMessageBox::StandardButton MsgBox(const QString& text, QMessageBox::StandardButtons buttons,
                                   const QString& title, QMessageBox::Icon icon,
                                   QMessageBox::StandardButton defaultButton, QWidget* parent) {
    MsgBoxRequest request{text, title.isEmpty() ? QApplication::applicationName() : title, icon,
                          buttons, defaultButton};
    if (Answerer()) return Answerer()(request);
    QMessageBox box(icon, request.title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace platform
