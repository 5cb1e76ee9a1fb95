/*
 * Passes each trace line to the installed sink, or without one to a debug category that stays
 * silent until its level is lowered.
 */
#include "link/LinkLog.h"

#include <QLoggingCategory>

namespace devlink {

namespace {
Q_LOGGING_CATEGORY(lcSerial, "configurator.serial", QtInfoMsg)

DebugSink& Sink() {
    static DebugSink sink;
    return sink;
}
}  // namespace

void DebugOut(const QString& text) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    qCDebug(lcSerial).noquote() << text;
}

void SetDebugSink(DebugSink sink) { Sink() = std::move(sink); }

}  // namespace devlink
