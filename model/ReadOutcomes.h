#pragma once
// How the last try of each read of the box went, by the scheduler state of
// the read ("GETNIT" of side B, "GETCAMWORKINGMODE" ...) and its side. The
// link notes every failed read as its reply comes in and forgets the
// failure once the same read succeeds; the windows say from it why values
// they wait for are not there (refused by the box with its code, not
// answered, or answered with a reply that could not be read). Everything
// noted is of the box on the line: forgotten with it (ForgetReadOutcomes),
// as a pull, a device data reset or another box answering ends it.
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
};

// The last outcome of the read of `state` for the side (a single-flag read
// answers the same for either side).
ReadOutcome LastReadOutcome(SchedulerState state, int side);
void NoteReadFailed(SchedulerState state, int side, ReadFailure failure,
                    std::optional<std::int32_t> code = std::nullopt);
void NoteReadSucceeded(SchedulerState state, int side);
// No read of the box on the line has failed (a new box, or one whose
// identity must be read again).
void ForgetReadOutcomes();

}  // namespace model
