#pragma once
// The operator's write requests as the link sees them, and the link's side
// of the write gate (model/Requests.h): a write the scheduler is about to
// send that was raised for another box than the one on the line now is
// refused before anything reaches the line.
#include <optional>

#include "link/LinkTexts.h"
#include "model/Requests.h"

namespace devlink {

// The operator's write requests, in scan order: a flag, or a pair per side.
struct OperatorRequest {
    model::Bool16* single;
    model::Bool16* perSide;
    model::SchedulerState state;
    DroppedRequest name;
};
const OperatorRequest (&OperatorRequests())[10];

// The service an add or a removal of the side was to send goes with it.
void ForgetEditSlot(model::SchedulerState state, int side);

// A write the gate refuses, by its name, and why: raised for the box before
// another one answered, or raised for no box at all.
struct RefusedWriteOf {
    DroppedRequest name;
    DropCause cause;
};
// The write of the state (and side) that the scheduler is about to send,
// when the gate refuses it; nothing when it may go out (or the state is no
// write). Asking uses nothing up: the write keeps its generation until it
// has gone out or ended (model::WriteGenerationUsed).
std::optional<RefusedWriteOf> RefusedWrite(int state, int side);
// What a refused write leaves behind: the failure its result code tells the
// apply that waits on it, an add or a removal's slot emptied, as though the
// box had not taken it, and its generation used up.
void FailRefusedWrite(int state, int side);

}  // namespace devlink
