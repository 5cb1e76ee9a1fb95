#pragma once
// Losing the box while the scheduler waits for its reply, as the tests of a
// pulled adapter need it.
#include <QFile>
#include <QString>
#include <QStringList>

#include "common/Devsim.h"

namespace testsupport {

// Silences the box and returns once a command has gone out after the first
// time-out: the scheduler then waits for a reply that will not come, and the
// reply time-out is running. `trace` is the link's trace (TraceCapture).
inline bool SilenceWithACommandWaiting(Devsim& box, const QStringList& trace) {
    box.Control("fault silent 1");
    if (!WaitFor([&] { return trace.contains("---- Timeout !!!"); })) return false;
    const qsizetype sent = trace.filter(">>>> TX : ").size();
    return WaitFor([&] { return trace.filter(">>>> TX : ").size() > sent; });
}

// Pulls the box's adapter: the pty hangs up and `link`, the device path the
// program knows it by, goes too, as a pulled adapter's device node does (the
// closed pty's number may be given to another program meanwhile). devsim
// takes the link away itself once it reads the control line; removing it
// here as well has it gone when this returns. Devsim::Replug puts both back.
inline void Unplug(Devsim& box, const QString& link) {
    box.Control("unplug");
    QFile::remove(link);
}

}  // namespace testsupport
