/*
 * Ties each scheduler state to its request flag through two tables, one for writes and one for
 * reads, so that callers raise, withdraw or test a request by state and side. Raising a write also
 * stores the box generation its values belong to; WriteRaisedForBox compares that generation
 * before sending, and WriteGenerationUsed drops it afterwards. Reads carry no generation, but
 * their flags can be taken as a snapshot, put back, or lowered against an earlier snapshot. A
 * state missing from the table searched raises and lowers nothing.
 */
#include "model/Requests.h"

#include <cstddef>
#include <iterator>
#include <optional>

#include "model/ReadOutcomes.h"

namespace model {

namespace {

// The request flags the gate and the dialogs' reads name by their state: a
// single flag, or a pair per side.
struct RequestFlag {
    SchedulerState state;
    // Each table row sets exactly one of the two pointers; the other is null, and FlagOf relies on
    // that.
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
    {StateReadCamInfo, &CommandReadCamInfo, nullptr},
    {StateReadCamSupport, &CommandReadCamSupport, nullptr},
    {StateReadListTuner, nullptr, CommandReadListTuner},
    {StateReadListChannel, nullptr, CommandReadListChannel},
};

// Returns null for a state outside the table, so callers test the result before using it.
template <std::size_t N>
const RequestFlag* Find(const RequestFlag (&table)[N], int state) {
    for (const RequestFlag& request : table)
        if (request.state == state) return &request;
    return nullptr;
}

// The flag of the request for the side; a single flag serves every side.
Bool16* FlagOf(const RequestFlag& request, int side) {
    // Any side other than 1 lands on index 0, so a side of -1 cannot index outside the pair.
    return request.single ? request.single : &request.perSide[side == 1 ? 1 : 0];
}

// The generation each write was raised under, per state and side (a single
// flag's at side 0).
std::optional<std::uint32_t> shownUnder[StateReadVersion + 1][2];

// The state itself is the row, which works because StateReadVersion (22) is the highest state.
// With side 1, StateWriteNit uses [17][1], while the single-flag StateWriteMode stays at [15][0].
std::optional<std::uint32_t>& GenerationOf(const RequestFlag& write, int side) {
    return shownUnder[write.state][write.perSide && side == 1 ? 1 : 0];
}

}  // namespace

void RaiseWrite(SchedulerState state, int side, std::uint32_t shownUnder) {
    const RequestFlag* write = Find(kWrites, state);
    if (!write) return;
    // The parameter hides the array of the same name here; GenerationOf still reaches the array.
    GenerationOf(*write, side) = shownUnder;
    *FlagOf(*write, side) = True;
}

void WithdrawWrite(SchedulerState state, int side) {
    if (const RequestFlag* write = Find(kWrites, state)) *FlagOf(*write, side) = False;
}

bool IsWrite(int state) { return Find(kWrites, state) != nullptr; }

bool ReportsToCommandResult(int state) {
    return IsWrite(state) && state != StateServiceAdd && state != StateServiceRemove;
}

WriteRaisedFor WriteRaisedForBox(int state, int side) {
    const RequestFlag* write = Find(kWrites, state);
    if (!write) return WriteRaisedFor::ThisBox;
    const std::optional<std::uint32_t>& generation = GenerationOf(*write, side);
    if (!generation) return WriteRaisedFor::NoBox;
    return AnotherBoxSince(*generation) ? WriteRaisedFor::BoxBefore : WriteRaisedFor::ThisBox;
}

void WriteGenerationUsed(int state, int side) {
    const RequestFlag* write = Find(kWrites, state);
    // A flag raised again means the slot already holds the new raise's generation; clearing it
    // would make WriteRaisedForBox answer NoBox for that write.
    if (write && !IsRaised(*FlagOf(*write, side))) GenerationOf(*write, side).reset();
}

void ForgetWriteGenerations() {
    for (auto& sides : shownUnder)
        for (auto& generation : sides) generation.reset();
}

void RaiseReadUnlessOnItsWay(SchedulerState read, int side) {
    const RequestFlag* request = Find(kReads, read);
    if (!request) return;
    // Comes before the test, so it also applies to a read that is already on its way.
    TryReadNow(read, side);
    if (!ReadOnItsWay(read, side)) *FlagOf(*request, side) = True;
}

bool ReadOnItsWay(SchedulerState read, int side) {
    const RequestFlag* request = Find(kReads, read);
    // A single-flag read passes -1, as its command belongs to no side.
    return request && RequestInFlight(*FlagOf(*request, side), read, request->perSide ? side : -1);
}

void RaiseRead(SchedulerState read, int side) {
    if (const RequestFlag* request = Find(kReads, read)) *FlagOf(*request, side) = True;
}

void AskForServiceLists(int side) {
    // The side indexes the flag arrays directly below, without FlagOf's fallback to 0, so it must
    // be 0 or 1.
    if (side < 0 || side > 1 || ReadSetAside(StateReadListTuner, side)) return;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
}

namespace {

// Every read's flags, by their place in ReadRequestFlags: those of the reads
// the table names by their state, then the full refresh's pair. A single
// flag's place holds it at side 0.
static_assert(std::size(kReads) + 1 == std::size(ReadRequestFlags{}.flags));

template <typename F>
void EachReadFlag(F&& f) {
    std::size_t at = 0;
    for (const RequestFlag& request : kReads) {
        if (request.single)
            f(at, 0, *request.single);
        else
            for (int s = 0; s < 2; ++s) f(at, s, request.perSide[s]);
        ++at;
    }
    // The loop leaves the index at 11, one past the last row of kReads: the place of the full
    // refresh's pair.
    for (int s = 0; s < 2; ++s) f(at, s, CommandReadAll[s]);
}

}  // namespace

ReadRequestFlags TakeReadRequests() {
    ReadRequestFlags taken{};
    EachReadFlag([&taken](std::size_t at, int side, Bool16& flag) {
        taken.flags[at][side] = flag;
        flag = False;
    });
    return taken;
}

void RestoreReadRequests(const ReadRequestFlags& taken) {
    EachReadFlag([&taken](std::size_t at, int side, Bool16& flag) {
        // Only raises: a flag raised since the snapshot was taken stays up even where the snapshot
        // has it lowered.
        if (IsRaised(taken.flags[at][side])) flag = True;
    });
}

void ClearReadRequests() { TakeReadRequests(); }

void LowerReadsReadInRefresh(const ReadRequestFlags& before) {
    if (!RefreshJoined()) return;
    EachReadFlag([&before](std::size_t at, int side, Bool16& flag) {
        // The index test must come first: the full refresh's place, 11, has no row in kReads to
        // look up below.
        if (at >= std::size(kReads) || IsRaised(before.flags[at][side]) || !IsRaised(flag)) return;
        if (ReadInRefresh(kReads[at].state, side)) flag = False;
    });
}

}  // namespace model
