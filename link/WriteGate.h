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

// The write of the state (and side) that the scheduler is about to send, by
// its name, when the gate refuses it; nothing when it may go out (or the
// state is no write).
std::optional<DroppedRequest> RefusedWrite(int state, int side);
// What a refused write leaves behind: the failure its result code tells the
// apply that waits on it, and an add or a removal's slot emptied, as though
// the box had not taken it.
void FailRefusedWrite(int state, int side);

}  // namespace devlink
