#include "platform/DebugLog.h"

#include "platform/Ini.h"

namespace platform {

Q_LOGGING_CATEGORY(LinkLog, "configurator.link", QtWarningMsg)

namespace {

void Emit(QString line) {
    if (!LinkLog().isDebugEnabled()) return;
    while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
    qCDebug(LinkLog).noquote() << line;
}

}  // namespace

QString TxLine(const QString& text) { return QStringLiteral(">>>> TX : ") + text; }
QString RxLine(const QString& text) { return QStringLiteral("<<<< RX : ") + text; }
QString TimeoutLine() { return QStringLiteral("---- Timeout !!!\r\n"); }

void LogTx(const QString& text) { Emit(TxLine(text)); }
void LogTx(const QByteArray& bytes) { Emit(TxLine(DecodeWindows1252(bytes))); }
void LogRx(const QString& text) { Emit(RxLine(text)); }
void LogRx(const QByteArray& bytes) { Emit(RxLine(DecodeWindows1252(bytes))); }
void LogTimeout() { Emit(TimeoutLine()); }

}  // namespace platform
