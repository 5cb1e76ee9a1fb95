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
// A read the box refuses or leaves unanswered again before it last
// succeeded is set aside by the link: its slot passes it by until it is due
// again, so that it holds up nothing else, and the operator's own command
// asking for it makes it due at once (TryReadNow).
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
    int TimesSetAside = 0;  // since the read last succeeded
};

// The last outcome of the read of `state` for the side (a single-flag read
// answers the same for either side).
ReadOutcome LastReadOutcome(SchedulerState state, int side);
void NoteReadFailed(SchedulerState state, int side, ReadFailure failure,
                    std::optional<std::int32_t> code = std::nullopt);
void NoteReadSucceeded(SchedulerState state, int side);
// No read of the box on the line has failed (a new box, or one whose
// identity must be read again), and none is set aside.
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

}  // namespace model
