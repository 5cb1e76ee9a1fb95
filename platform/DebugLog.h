#pragma once
// The trace of the serial exchange: every command sent, every text received
// and every reply time-out, for whoever debugs a device on the bench. It is
// off unless switched on with QT_LOGGING_RULES="configurator.link.debug=true".
#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(LinkLog)

// The trace lines as they are written: the marker and the text exactly as
// sent or received (line ends included).
QString TxLine(const QString& text);
QString RxLine(const QString& text);
QString TimeoutLine();

// Write the lines to the trace. The bytes forms decode the line's bytes as
// Windows-1252. The final line end is left to the logger, which ends every
// message with its own.
void LogTx(const QString& text);
void LogTx(const QByteArray& bytes);
void LogRx(const QString& text);
void LogRx(const QByteArray& bytes);
void LogTimeout();

}  // namespace platform
