#include "common/TestSupport.h"

#include "platform/MsgBox.h"

namespace testsupport {

namespace {
QMessageBox::StandardButton g_answer = QMessageBox::Ok;
}

QStringList& Boxes() {
    static QStringList boxes;
    return boxes;
}

void ClearBoxes() { Boxes().clear(); }

void SetNextAnswer(QMessageBox::StandardButton button) { g_answer = button; }

void InstallRecordingAnswerer() {
    platform::SetMsgBoxAnswerer([](const platform::MsgBoxRequest& request) {
        Boxes().append(request.title + "|" + request.text);
        return g_answer;
    });
}

}  // namespace testsupport
