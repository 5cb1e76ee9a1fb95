#pragma once
// The pace of the apply runs in the end-to-end tests: a cycle long enough for
// the scheduler's round of 23 slots and one exchange, so a step normally
// succeeds in its first cycle, and the whole run takes seconds, not minutes.
#include "configfiles/ApplySequence.h"

namespace testsupport {

inline configfiles::Pace FastApplyPace() {
    configfiles::Pace pace;
    pace.CycleMs = 250;
    pace.ServiceMs = 60;
    pace.ListCapCycles = 25;
    return pace;
}

}  // namespace testsupport
