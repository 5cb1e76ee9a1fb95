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

// How long after the last failure that began or joined it a refresh on
// failure stays under way at least: failures this close together are of
// one spell (a noisy line), a failure after a quiet while is news.
constexpr std::int64_t RefreshSpellMs = 5000;

// The refresh on failure under way, whether a failure has joined it, when
// the last failure came, and the reads the box has reported since it began.
bool refreshUnderWay = false;
QDeadlineTimer refreshSpell;
bool refreshJoined = false;
bool readInRefresh[StateReadVersion + 1][2] = {};

bool* InRefreshMark(SchedulerState state, int side) {
    if (state < 0 || state > StateReadVersion) return nullptr;
    return &readInRefresh[state][PerSide(state) && side == 1 ? 1 : 0];
}

void ForgetReadsInRefresh() {
    for (auto& sides : readInRefresh)
        for (bool& read : sides) read = false;
}

void ForgetRefresh() {
    refreshUnderWay = refreshJoined = false;
    ForgetReadsInRefresh();
}

// Whether a read of the full refresh is raised and not set aside.
bool Waits(Bool16 flag, SchedulerState state, int side) {
    return IsRaised(flag) && !ReadSetAside(state, side);
}

bool RefreshReadsWait() {
    if (Waits(CommandReadVersion, StateReadVersion, 0) || Waits(CommandReadChannel, StateReadChannel, 0) ||
        Waits(CommandReadCamMode, StateReadCamMode, 0) || Waits(CommandReadMode, StateReadMode, 0) ||
        Waits(CommandReadWorkingMode, StateReadWorkingMode, 0))
        return true;
    for (int s = 0; s < 2; ++s) {
        if (IsRaised(CommandReadAll[s]) || Waits(CommandReadTuner[s], StateReadTuner, s) ||
            Waits(CommandReadListTuner[s], StateReadListTuner, s) ||
            Waits(CommandReadListChannel[s], StateReadListChannel, s) || Waits(CommandReadNit[s], StateReadNit, s))
            return true;
    }
    return false;
}

}  // namespace

ReadOutcome LastReadOutcome(SchedulerState state, int side) {
    const ReadOutcome* outcome = OutcomeOf(state, side);
    return outcome ? *outcome : ReadOutcome{};
}

void NoteReadFailed(SchedulerState state, int side, ReadFailure failure, std::optional<std::int32_t> code,
                    std::int64_t tryMs) {
    ReadOutcome* outcome = OutcomeOf(state, side);
    if (!outcome || failure == ReadFailure::None) return;
    outcome->Failure = failure;
    outcome->Code = failure == ReadFailure::Refused ? code : std::nullopt;
    outcome->TryMs = tryMs > 0 ? tryMs : 0;
    ++outcome->FailuresInARow;
}

void NoteReadSucceeded(SchedulerState state, int side) {
    if (ReadOutcome* outcome = OutcomeOf(state, side)) *outcome = ReadOutcome{};
    if (bool* mark = InRefreshMark(state, side); mark && refreshUnderWay) *mark = true;
}

void ForgetReadOutcomes() {
    for (auto& sides : outcomes)
        for (ReadOutcome& outcome : sides) outcome = ReadOutcome{};
    ForgetRefresh();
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

std::int64_t OtherReadsAsideMs(SchedulerState state, int side) {
    const ReadOutcome* own = OutcomeOf(state, side);
    std::int64_t ms = 0;
    for (const auto& sides : outcomes)
        for (const ReadOutcome& outcome : sides)
            if (&outcome != own && outcome.TimesSetAside > 0) ms += outcome.TryMs;
    return ms;
}

bool BeginRefreshOnFailure() {
    refreshSpell.setRemainingTime(RefreshSpellMs);
    if (refreshUnderWay) {
        refreshJoined = true;
        return true;
    }
    ForgetReadsInRefresh();
    refreshUnderWay = true;
    refreshJoined = false;
    return false;
}

void RefreshAfterValuesForgotten() {
    BeginRefreshOnFailure();
    ForgetReadsInRefresh();
}

void RefreshMayEnd() {
    if (refreshUnderWay && refreshSpell.hasExpired() && !RefreshReadsWait()) ForgetRefresh();
}

bool RefreshJoined() { return refreshUnderWay && refreshJoined; }

bool ReadInRefresh(SchedulerState state, int side) {
    const bool* mark = InRefreshMark(state, side);
    return refreshUnderWay && mark && *mark;
}

}  // namespace model
