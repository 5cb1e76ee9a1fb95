#pragma once
// How the last try of each read of the box went, by the scheduler state of
// the read ("GETNIT" of side B, "GETCAMWORKINGMODE" ...) and its side. The
// link notes every failed read as its reply comes in and forgets the
// failure once the same read succeeds; the windows say from it why values
// they wait for are not there (refused by the box with its code, not
// answered, or answered with a reply that could not be read). Everything
// noted is of the box on the line: forgotten with it (ForgetReadOutcomes),
// as a pull, a device data reset or another box answering ends it.
//
// A read that fails again before it last succeeded (refused, unanswered or
// answered with a reply that cannot be read, the service lists as every
// other read) is set aside by the link: its slot passes it by until it is
// due again, so that it holds up nothing else, and the operator's own
// command asking for it makes it due at once (TryReadNow).
//
// Besides, the link notes the refresh on failure under way: the reads it
// re-reads and which of them the box has reported since it began, so that
// a failure during it does not make it read over what it has read already
// (see BeginRefreshOnFailure).
#include <QDeadlineTimer>
#include <cstdint>
#include <optional>

#include "model/Requests.h"

namespace model {

enum class ReadFailure {
    None,         // no failure since the read last succeeded (or never tried)
    Refused,      // the box answered with an error ("ERROR 99")
    NotAnswered,  // the reply time-out struck first
    Unreadable,   // a reply came that could not be read as the read's answer
};

struct ReadOutcome {
    ReadFailure Failure = ReadFailure::None;
    std::optional<std::int32_t> Code;  // the box's error number of a refusal, when it sent one
    int FailuresInARow = 0;            // tries that failed since the read last succeeded
    // While set aside, when the read is due again; empty when it is not set
    // aside (or due at once).
    std::optional<QDeadlineTimer> AsideUntil;
    int TimesSetAside = 0;   // since the read last succeeded
    std::int64_t TryMs = 0;  // what its last failed try cost the scan, in ms
};

// The last outcome of the read of `state` for the side (a single-flag read
// answers the same for either side).
ReadOutcome LastReadOutcome(SchedulerState state, int side);
// `tryMs`: how long the failed try held up the scan (the exchange, and
// what its failure costs besides: the reopen after a time-out, a pause for
// the line to fall quiet).
void NoteReadFailed(SchedulerState state, int side, ReadFailure failure,
                    std::optional<std::int32_t> code = std::nullopt, std::int64_t tryMs = 0);
void NoteReadSucceeded(SchedulerState state, int side);
// No read of the box on the line has failed (a new box, or one whose
// identity must be read again), none is set aside, and no refresh on
// failure is under way.
void ForgetReadOutcomes();

// Sets the read aside for `ms` milliseconds: until then its slot passes it
// by, whoever raises it.
void SetReadAside(SchedulerState state, int side, std::int64_t ms);
// Whether the read is set aside now.
bool ReadSetAside(SchedulerState state, int side);
// The operator's own command asks for the read: a read set aside is due at
// once, for one try at its slot's next visit (how often it was set aside,
// and its failures, are kept).
void TryReadNow(SchedulerState state, int side);
// What the last failed tries of the reads set aside since they last
// succeeded (they are tried again once due), but the read of `state` for
// the side, cost the scan together, in ms.
std::int64_t OtherReadsAsideMs(SchedulerState state, int side);

// ---- The refresh on failure under way ----
// A failure that starts the scan over (the version read and a full
// refresh) begins a refresh on failure. One that comes while an earlier one
// is still under way joins it: true then. While a joined one is under way
// the full refresh re-reads only what the box has not reported since the
// first began (ReadInRefresh): a failure during the refresh no longer makes
// it read everything over again, so that reads failing in turn, each once,
// as on a noisy line, cannot keep the scan from the STATUS poll for good.
bool BeginRefreshOnFailure();
// The box's values were forgotten (a failed version or status exchange):
// a refresh on failure begins, or is joined, and nothing the box reported
// before counts as read in it.
void RefreshAfterValuesForgotten();
// The box answered its STATUS: the refresh on failure under way is over,
// unless a read it re-reads still waits to be asked (one set aside after
// failing again does not count) or its last failure came only a few
// seconds ago: failures that close together are of one spell, as on a
// noisy line, and join one refresh.
void RefreshMayEnd();
// A failure joined a refresh on failure that is still under way.
bool RefreshJoined();
// Whether the box has reported the read since the refresh under way began.
bool ReadInRefresh(SchedulerState state, int side);

}  // namespace model
