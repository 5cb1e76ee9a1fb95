#include "model/ReadOutcomes.h"

namespace model {

namespace {

// The reads that are asked of each side apart; every other read is one for
// the whole box.
bool PerSide(SchedulerState state) {
    switch (state) {
        case StateReadTuner:
        case StateReadListTuner:
        case StateReadListChannel:
        case StateReadNit:
        case StateStatus:
            return true;
        default:
            return false;
    }
}

ReadOutcome outcomes[StateReadVersion + 1][2];

ReadOutcome* OutcomeOf(SchedulerState state, int side) {
    if (state < 0 || state > StateReadVersion) return nullptr;
    return &outcomes[state][PerSide(state) && side == 1 ? 1 : 0];
}

}  // namespace

ReadOutcome LastReadOutcome(SchedulerState state, int side) {
    const ReadOutcome* outcome = OutcomeOf(state, side);
    return outcome ? *outcome : ReadOutcome{};
}

void NoteReadFailed(SchedulerState state, int side, ReadFailure failure, std::optional<std::int32_t> code) {
    ReadOutcome* outcome = OutcomeOf(state, side);
    if (!outcome || failure == ReadFailure::None) return;
    outcome->Failure = failure;
    outcome->Code = failure == ReadFailure::Refused ? code : std::nullopt;
    ++outcome->FailuresInARow;
}

void NoteReadSucceeded(SchedulerState state, int side) {
    if (ReadOutcome* outcome = OutcomeOf(state, side)) *outcome = ReadOutcome{};
}

void ForgetReadOutcomes() {
    for (auto& sides : outcomes)
        for (ReadOutcome& outcome : sides) outcome = ReadOutcome{};
}

void SetReadAside(SchedulerState state, int side, std::int64_t ms) {
    ReadOutcome* outcome = OutcomeOf(state, side);
    if (!outcome) return;
    outcome->AsideUntil = QDeadlineTimer(ms);
    ++outcome->TimesSetAside;
}

bool ReadSetAside(SchedulerState state, int side) {
    const ReadOutcome* outcome = OutcomeOf(state, side);
    return outcome && outcome->AsideUntil && !outcome->AsideUntil->hasExpired();
}

void TryReadNow(SchedulerState state, int side) {
    if (ReadOutcome* outcome = OutcomeOf(state, side)) outcome->AsideUntil.reset();
}

}  // namespace model
