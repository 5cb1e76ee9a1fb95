/*
 * Keeps the message boxes a test run brings up, as text in one process-wide list, and answers them
 * without showing anything; it also writes the start-up settings file.
 */
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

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

// The answer holds for every later box until it is set again; ClearBoxes leaves it as it is.
void SetNextAnswer(QMessageBox::StandardButton button) { g_answer = button; }

void InstallRecordingAnswerer() {
    platform::SetMsgBoxAnswerer([](const platform::MsgBoxRequest& request) {
        Boxes().append(request.title + "|" + request.text);
        return g_answer;
    });
}

bool WriteQuickConfig(const QString& home, int replyTimeoutMs, int pollMs) {
    const QString config = home + "/Configurator/config";
    QDir().mkpath(config);
    QFile ini(config + "/config.ini");
    // Truncating lets a second call replace the settings whole.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    ini.write("[serial]\r\nport=0\r\ntimer=" + QByteArray::number(pollMs) +
              "\r\ntimeout=" + QByteArray::number(replyTimeoutMs) +
              "\r\n[config]\r\nlanguage=eng\r\nlanguageselect=0\r\nsplash=0\r\nadvanced=0\r\n");
    return true;
}

}  // namespace testsupport
