#pragma once
// The link's trace of the serial traffic (">>>> TX : ", "<<<< RX : ",
// "---- Timeout !!!"), for a developer watching the line.
#include <QString>
#include <functional>

namespace devlink {

void DebugOut(const QString& text);

// Tests and tools may take the trace lines instead of the debug output.
using DebugSink = std::function<void(const QString&)>;
void SetDebugSink(DebugSink sink);

}  // namespace devlink
