#include "model/Requests.h"

#include <optional>

namespace model {

namespace {

// The flag of a write, or of a read, of the state for the side; null for
// any other state. A single flag serves every side.
Bool16* WriteFlag(int state, int side) {
    const int s = side == 1 ? 1 : 0;
    switch (state) {
        case StateReset:
            return &CommandReset;
        case StateWriteTuner:
            return &CommandWriteTuner[s];
        case StateWriteChannel:
            return &CommandWriteChannel;
        case StateServiceAdd:
            return &CommandServiceAdd[s];
        case StateServiceRemove:
            return &CommandServiceRemove[s];
        case StateServiceReset:
            return &CommandServiceReset[s];
        case StateWriteMode:
            return &CommandWriteMode;
        case StateWriteNit:
            return &CommandWriteNit[s];
        case StateWriteCamMode:
            return &CommandWriteCamMode;
        case StateWriteWorkingMode:
            return &CommandWriteWorkingMode;
        default:
            return nullptr;
    }
}

bool PerSide(int state) {
    return state == StateWriteTuner || state == StateServiceAdd || state == StateServiceRemove ||
           state == StateServiceReset || state == StateWriteNit;
}

Bool16* ReadFlag(int state, int side) {
    const int s = side == 1 ? 1 : 0;
    switch (state) {
        case StateReadTuner:
            return &CommandReadTuner[s];
        case StateReadChannel:
            return &CommandReadChannel;
        case StateReadNit:
            return &CommandReadNit[s];
        case StateReadCamMode:
            return &CommandReadCamMode;
        case StateReadWorkingMode:
            return &CommandReadWorkingMode;
        case StateReadMode:
            return &CommandReadMode;
        case StateReadVersion:
            return &CommandReadVersion;
        default:
            return nullptr;
    }
}

// The generation each write was raised under, per state and side (a single
// flag's at side 0).
std::optional<std::uint32_t> shownUnder[StateReadVersion + 1][2];

std::optional<std::uint32_t>& GenerationOf(int state, int side) {
    return shownUnder[state][PerSide(state) && side == 1 ? 1 : 0];
}

}  // namespace

void RaiseWrite(SchedulerState state, int side, std::uint32_t shownUnder) {
    Bool16* flag = WriteFlag(state, side);
    if (!flag) return;
    GenerationOf(state, side) = shownUnder;
    *flag = True;
}

void WithdrawWrite(SchedulerState state, int side) {
    if (Bool16* flag = WriteFlag(state, side)) *flag = False;
}

bool IsWrite(int state) { return WriteFlag(state, 0) != nullptr; }

bool TakeWriteForThisBox(int state, int side) {
    if (!IsWrite(state)) return true;
    std::optional<std::uint32_t>& generation = GenerationOf(state, side);
    const bool forThisBox = generation && !AnotherBoxSince(*generation);
    if (!IsRaised(*WriteFlag(state, side))) generation.reset();
    return forThisBox;
}

void ForgetWriteGenerations() {
    for (auto& sides : shownUnder)
        for (auto& generation : sides) generation.reset();
}

void RaiseReadUnlessOnItsWay(SchedulerState read, int side) {
    Bool16* flag = ReadFlag(read, side);
    if (!flag) return;
    const bool perSide = read == StateReadTuner || read == StateReadNit;
    if (!RequestInFlight(*flag, read, perSide ? side : -1)) *flag = True;
}

}  // namespace model
