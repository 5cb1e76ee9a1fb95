// The outcome of every read of the box, and what a read that fails again
// does: a box that refuses one read for good, or never answers it, is still
// polled and still gets the operator's writes.
//
// A failed read has always started the scan over (a version read and a
// full refresh of the side): the refresh reads it again, and a box that
// refuses it for good would be asked for its version and that read over and
// over, its STATUS and every slot after the read never reached. So the
// first refusal or time-out of a read, and any reply that cannot be read,
// still start the scan over; a read refused or left unanswered again before
// it last succeeded does not. It is set aside instead: the scan goes on
// (STATUS at its pace, the writes the operator raised) and the read is asked
// again once it is due, or at once when the operator's own command waits for
// it (model::RaiseReadUnlessOnItsWay).
#include <algorithm>

#include "link/Parsers.h"
#include "link/ReplyFields.h"
#include "link/Scheduler.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace devlink {

using namespace model;

namespace {

// The shortest while a read is set aside, however quickly the box refused it.
constexpr qint64 AsideShortestMs = 1000;
// The longest, unless four tries of the read take longer still.
constexpr qint64 AsideLongestMs = 30000;
// The pause of the port's reopen after a time-out.
constexpr qint64 ReopenPauseMs = 50;

ReadFailure FailureOf(const QString& reply, int parsed) {
    if (ClassifyReply(reply) == ReplyKind::TimedOut) return ReadFailure::NotAnswered;
    if (parsed == ParseError || BeginsWithError(reply)) return ReadFailure::Refused;
    return ReadFailure::Unreadable;
}

}  // namespace

void Scheduler::NoteRead(int state, int side, const QString& reply, int parsed, bool answered) {
    const auto read = static_cast<SchedulerState>(state);
    if (parsed == ParseOk || answered) {
        NoteReadSucceeded(read, side);
        return;
    }
    NoteReadFailed(read, side, FailureOf(reply, parsed), DeviceErrorCode(reply));
}

void Scheduler::ReadSucceeded(int state, int side) {
    NoteReadSucceeded(static_cast<SchedulerState>(state), side);
    // Its failure no longer holds. A read with a success text of its own
    // writes it next; the others leave the panel empty.
    EndFailureOf(Requester());
}

// A try costs its exchange: up to the reply time-out, and after a time-out
// the port's reopen, the pause for the line to fall quiet and the version
// read at the box's pace. The read is set aside for at least four times
// that, so the scan spends at most a fifth of its time on it and the STATUS
// poll keeps four fifths of its pace or more; the while doubles with each
// time it is set aside again, up to half a minute (or four tries when a try
// takes longer), and a refusal that came at once still waits a second.
qint64 Scheduler::ReadAsideMs(qint64 tryMs, int timesSetAside) {
    const qint64 fourTries = 4 * std::max<qint64>(tryMs, 0);
    const qint64 longest = std::max(AsideLongestMs, fourTries);
    qint64 aside = std::max(AsideShortestMs, fourTries);
    for (int i = 0; i < timesSetAside && aside < longest; ++i) aside *= 2;
    return std::min(aside, longest);
}

bool Scheduler::ReadFailedStartsOver(int state, int side, const QString& reply, int parsed) {
    const auto read = static_cast<SchedulerState>(state);
    NoteRead(state, side, reply, parsed);
    LinkPhase = 1;
    const ReadOutcome outcome = LastReadOutcome(read, side);
    if (outcome.Failure == ReadFailure::Unreadable || outcome.FailuresInARow < 2) return true;
    const bool timedOut = outcome.Failure == ReadFailure::NotAnswered;
    qint64 tryMs = sentAt_.isValid() ? sentAt_.elapsed() : 0;
    if (timedOut) tryMs += ReopenPauseMs + 2 * QuietWindowMs();
    SetReadAside(read, side, ReadAsideMs(tryMs, outcome.TimesSetAside));
    // Asked again once it is due.
    RaiseRead(read, side);
    if (timedOut) {
        // A late answer meets the version read, whose shape it has not.
        CommandReadVersion = True;
        versionFirst_ = true;
    }
    return false;
}

bool Scheduler::NitReadsOffered() const { return host_.NitMenuEnabled() && TakesNit(); }
bool Scheduler::ModeReadsOffered() const { return host_.ModeMenuEnabled() && TakesOutputMode(); }

void Scheduler::ForgetReadsOfTheBox() {
    ClearReadRequests();
    ForgetReadOutcomesOfTheBox();
}

void Scheduler::ForgetReadOutcomesOfTheBox() {
    ForgetReadOutcomes();
    versionFirst_ = false;
}

void Scheduler::ResetDeviceData() {
    host_.ResetDeviceData();
    ForgetReadOutcomes();
}

}  // namespace devlink
