#include "platform/DebugLog.h"

#include "platform/Ini.h"

namespace platform {

Q_LOGGING_CATEGORY(LinkLog, "configurator.link", QtWarningMsg)

namespace {

// The link logs every exchange; with the trace off (as it is in use) no
// line is built and no byte decoded.
bool On() { return LinkLog().isDebugEnabled(); }

void Emit(QString line) {
    while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
    qCDebug(LinkLog).noquote() << line;
}

}  // namespace

QString TxLine(const QString& text) { return QStringLiteral(">>>> TX : ") + text; }
QString RxLine(const QString& text) { return QStringLiteral("<<<< RX : ") + text; }
QString TimeoutLine() { return QStringLiteral("---- Timeout !!!\r\n"); }

void LogTx(const QString& text) {
    if (On()) Emit(TxLine(text));
}
void LogTx(const QByteArray& bytes) {
    if (On()) Emit(TxLine(DecodeWindows1252(bytes)));
}
void LogRx(const QString& text) {
    if (On()) Emit(RxLine(text));
}
void LogRx(const QByteArray& bytes) {
    if (On()) Emit(RxLine(DecodeWindows1252(bytes)));
}
void LogTimeout() {
    if (On()) Emit(TimeoutLine());
}

}  // namespace platform
