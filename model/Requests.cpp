#include "model/Requests.h"

#include <cstddef>
#include <optional>

namespace model {

namespace {

// The request flags the gate and the dialogs' reads name by their state: a
// single flag, or a pair per side.
struct RequestFlag {
    SchedulerState state;
    Bool16* single;
    Bool16* perSide;
};

constexpr RequestFlag kWrites[] = {
    {StateReset, &CommandReset, nullptr},
    {StateWriteTuner, nullptr, CommandWriteTuner},
    {StateWriteChannel, &CommandWriteChannel, nullptr},
    {StateServiceAdd, nullptr, CommandServiceAdd},
    {StateServiceRemove, nullptr, CommandServiceRemove},
    {StateServiceReset, nullptr, CommandServiceReset},
    {StateWriteMode, &CommandWriteMode, nullptr},
    {StateWriteNit, nullptr, CommandWriteNit},
    {StateWriteCamMode, &CommandWriteCamMode, nullptr},
    {StateWriteWorkingMode, &CommandWriteWorkingMode, nullptr},
};

constexpr RequestFlag kReads[] = {
    {StateReadTuner, nullptr, CommandReadTuner},
    {StateReadChannel, &CommandReadChannel, nullptr},
    {StateReadNit, nullptr, CommandReadNit},
    {StateReadCamMode, &CommandReadCamMode, nullptr},
    {StateReadWorkingMode, &CommandReadWorkingMode, nullptr},
    {StateReadMode, &CommandReadMode, nullptr},
    {StateReadVersion, &CommandReadVersion, nullptr},
};

template <std::size_t N>
const RequestFlag* Find(const RequestFlag (&table)[N], int state) {
    for (const RequestFlag& request : table)
        if (request.state == state) return &request;
    return nullptr;
}

// The flag of the request for the side; a single flag serves every side.
Bool16* FlagOf(const RequestFlag& request, int side) {
    return request.single ? request.single : &request.perSide[side == 1 ? 1 : 0];
}

// The generation each write was raised under, per state and side (a single
// flag's at side 0).
std::optional<std::uint32_t> shownUnder[StateReadVersion + 1][2];

std::optional<std::uint32_t>& GenerationOf(const RequestFlag& write, int side) {
    return shownUnder[write.state][write.perSide && side == 1 ? 1 : 0];
}

}  // namespace

void RaiseWrite(SchedulerState state, int side, std::uint32_t shownUnder) {
    const RequestFlag* write = Find(kWrites, state);
    if (!write) return;
    GenerationOf(*write, side) = shownUnder;
    *FlagOf(*write, side) = True;
}

void WithdrawWrite(SchedulerState state, int side) {
    if (const RequestFlag* write = Find(kWrites, state)) *FlagOf(*write, side) = False;
}

bool IsWrite(int state) { return Find(kWrites, state) != nullptr; }

bool TakeWriteForThisBox(int state, int side) {
    const RequestFlag* write = Find(kWrites, state);
    if (!write) return true;
    std::optional<std::uint32_t>& generation = GenerationOf(*write, side);
    const bool forThisBox = generation && !AnotherBoxSince(*generation);
    if (!IsRaised(*FlagOf(*write, side))) generation.reset();
    return forThisBox;
}

void ForgetWriteGenerations() {
    for (auto& sides : shownUnder)
        for (auto& generation : sides) generation.reset();
}

void RaiseReadUnlessOnItsWay(SchedulerState read, int side) {
    const RequestFlag* request = Find(kReads, read);
    if (request && !ReadOnItsWay(read, side)) *FlagOf(*request, side) = True;
}

bool ReadOnItsWay(SchedulerState read, int side) {
    const RequestFlag* request = Find(kReads, read);
    return request && RequestInFlight(*FlagOf(*request, side), read, request->perSide ? side : -1);
}

}  // namespace model
