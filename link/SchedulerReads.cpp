// The outcome of every read of the box, and what a read that fails again
// does: a box that refuses one read for good, never answers it, or answers
// it with a reply that can never be read, is still polled and still gets
// the operator's writes.
//
// A failed read has always started the scan over (a version read and a
// full refresh of the side): the refresh reads it again, and a box that
// refuses it for good would be asked for its version and that read over and
// over, its STATUS and every slot after the read never reached. So the
// first failure of a read (refused, unanswered, or a reply that cannot be
// read) still starts the scan over; a read that fails again before it last
// succeeded does not. It is set aside instead: the scan goes on (STATUS at
// its pace, the writes the operator raised) and the read is asked again
// once it is due, or at once when the operator's own command waits for it
// (model::RaiseReadUnlessOnItsWay). The service lists, whose failure never
// started the scan over, are set aside alike, and are asked again by
// themselves until they are read.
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
// The reads set aside cost the scan at most one part of its time in this
// many and one: the STATUS poll keeps four fifths of its pace.
constexpr qint64 AsideTimesTheTries = 4;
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
    const ReadFailure failure = FailureOf(reply, parsed);
    // A try costs its exchange; after a time-out also the port's reopen,
    // the pause for the line to fall quiet and the version read at the
    // box's pace, after a reply that could not be read the pause for the
    // line to fall quiet.
    qint64 tryMs = sentAt_.isValid() ? sentAt_.elapsed() : 0;
    if (failure == ReadFailure::NotAnswered) tryMs += ReopenPauseMs + 2 * QuietWindowMs();
    if (failure == ReadFailure::Unreadable) tryMs += QuietWindowMs();
    NoteReadFailed(read, side, failure, DeviceErrorCode(reply), tryMs);
}

void Scheduler::ReadSucceeded(int state, int side) {
    NoteReadSucceeded(static_cast<SchedulerState>(state), side);
    // Its failure no longer holds. A read with a success text of its own
    // writes it next; the others leave the panel empty.
    EndFailureOf(Requester());
}

// The reads set aside are tried again once in so long that their tries,
// all told, cost the scan no more than a fifth of its time, so the STATUS
// poll keeps four fifths of its pace: four times what their last tries
// cost together. No longer: a box mended is read again as soon as that
// allows, a second or so after a refusal it answered at once, longer only
// after a try that costs more, as a time-out does.
qint64 Scheduler::ReadAsideMs(qint64 triesMs) {
    return std::max(AsideShortestMs, AsideTimesTheTries * std::max<qint64>(triesMs, 0));
}

bool Scheduler::ReadFailedAgain(int state, int side, const QString& reply, int parsed) {
    const auto read = static_cast<SchedulerState>(state);
    NoteRead(state, side, reply, parsed);
    LinkPhase = 1;
    const ReadOutcome outcome = LastReadOutcome(read, side);
    if (outcome.FailuresInARow < 2) return false;
    // A reply that cannot be read but repeats, word for word, the one read
    // just before as its own command's answer is that answer again, come
    // late: the link is out of step, the read has not failed for good. It
    // starts over as a first failure does, which lets the line fall quiet.
    if (outcome.Failure == ReadFailure::Unreadable && !readReply_.isEmpty() && completingReply_ == readReply_)
        return false;
    SetReadAside(read, side, ReadAsideMs(outcome.TryMs + OtherReadsAsideMs(read, side)));
    // Asked again once it is due.
    RaiseRead(read, side);
    if (outcome.Failure == ReadFailure::NotAnswered) {
        // A late answer meets the version read, whose shape it has not.
        CommandReadVersion = True;
        versionFirst_ = true;
    }
    return true;
}

bool Scheduler::ReadFailedStartsOver(int state, int side, const QString& reply, int parsed) {
    return !ReadFailedAgain(state, side, reply, parsed);
}

bool Scheduler::NitReadsOffered() const { return host_.NitMenuEnabled() && TakesNit(); }
bool Scheduler::ModeReadsOffered() const { return host_.ModeMenuEnabled() && TakesOutputMode(); }

void Scheduler::ForgetReadsOfTheBox() {
    ClearReadRequests();
    ForgetReadOutcomesOfTheBox();
}

void Scheduler::ForgetReadOutcomesOfTheBox() {
    ForgetReadOutcomes();
    versionFirst_ = statusNext_ = false;
}

void Scheduler::ResetDeviceData() {
    host_.ResetDeviceData();
    // The box is the same until its version names another (which forgets
    // its outcomes then): the reads it refused, or left unanswered, again
    // stay set aside. What it reported before counts for no refresh.
    RefreshAfterValuesForgotten();
}

}  // namespace devlink
