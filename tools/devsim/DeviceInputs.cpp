// The box's inputs: whether a tuning finds a signal, how the tuner locks and
// the service list downloads after a tune, and "GETTUNER", "TUNER" and
// "GETLISTTUNER".
#include <algorithm>
#include <cmath>

#include "Device.h"
#include "DeviceReplies.h"

namespace devsim {

namespace {

// Serves as a symmetric bound in Tuner, so the IF and the fixed value may run from -2147483647 to
// 2147483647, while -2147483648 is refused.
constexpr std::int64_t kInt32Max = 2'147'483'647;

}  // namespace

// Setting the same state again does nothing, so a repeated call doesn't restart a running
// download. Turning no-lock on needs no further work because HasSignal tests the flag first.
// Turning it off stamps each input as tuned now, so locking and the list download start over.
void Device::SetNoLock(bool noLock, std::int64_t nowMs) {
    if (noLock == noLock_) return;
    noLock_ = noLock;
    if (!noLock)
        for (auto& input : inputs_)
            if (input.kind != InputKind::None) input.tunedAt = nowMs;
}

// Judges the tuning alone and takes no account of time; PhaseOf adds the timing. The no-lock flag
// comes before the kind, so it silences an ASI input too.
bool Device::HasSignal(int side) const {
    const Input& input = inputs_[side];
    if (noLock_) return false;
    switch (input.kind) {
        // These limits are narrower than what Tuner accepts. With oscillator 0 an IF of 2500000
        // kHz is stored and answered with OK, yet gives no signal here because it lies above
        // 2150000.
        case InputKind::Satellite:
            // The tuner covers the L band; an unpowered LNB gives nothing.
            return input.sat.ifKhz >= 950'000 && input.sat.ifKhz <= 2'150'000 &&
                   input.sat.symbolRate >= 1'000 && input.sat.symbolRate <= 45'000 && input.sat.power != 2;
        case InputKind::Terrestrial: {
            // A frequency in the gap between the two bands, such as 300000 kHz, can be tuned but
            // finds nothing.
            const auto f = input.dtt.frequencyKhz;
            return (f >= 174'000 && f <= 230'000) || (f >= 470'000 && f <= 862'000);
        }
        case InputKind::Asi:
            return true;
        case InputKind::None:
            break;
    }
    return false;
}

// A download time of 3000 ms gives 300 ms and one of 20000 ms gives 500. Below 10 ms the division
// yields 0, so the Acquiring phase disappears.
std::int64_t Device::AcquireMs() const {
    // The tuner locks within the first tenth of the download time, and never
    // later than half a second after the tune, however long the list takes.
    return std::min<std::int64_t>(settings_.downloadMs / 10, 500);
}

// The one place that turns time since the tune into a state. Locked, GetListTuner, GetNit and the
// service commands all depend on it, so a changed boundary here moves their replies together.
Device::ListPhase Device::PhaseOf(int side, std::int64_t nowMs) const {
    const Input& input = inputs_[side];
    if (input.kind == InputKind::None || !HasSignal(side)) return ListPhase::NoSignal;
    // An input without a tune time, or a box with no download time, has its list at once.
    if (!input.tunedAt || settings_.downloadMs <= 0) return ListPhase::Ready;
    // A clock reading earlier than the tune counts as zero elapsed time instead of a negative one.
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - *input.tunedAt);
    const std::int64_t acquire = AcquireMs();
    if (elapsed < acquire) return ListPhase::Acquiring;
    if (elapsed >= settings_.downloadMs) return ListPhase::Ready;
    // The second half of the percentage is Downloading. With 10000 ms the lock takes 500, so at
    // 5249 ms the result is 4749 * 100 / 9500 = 49, still Searching, and at 5250 ms it is 50.
    return PercentOf(side, nowMs) < 50 ? ListPhase::Searching : ListPhase::Downloading;
}

// Repeats the guards of PhaseOf in the same order so that the two agree: 0 without a signal or
// before the lock, 100 exactly when the list is ready. Keep both in step when changing either.
int Device::PercentOf(int side, std::int64_t nowMs) const {
    const Input& input = inputs_[side];
    if (input.kind == InputKind::None || !HasSignal(side)) return 0;
    if (!input.tunedAt || settings_.downloadMs <= 0) return 100;
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - *input.tunedAt);
    const std::int64_t acquire = AcquireMs();
    if (elapsed >= settings_.downloadMs) return 100;
    if (elapsed < acquire) return 0;
    // The divisor is positive here, since the download time is above zero and the lock takes at
    // most a tenth of it. The percentage covers only the time after the lock, and 100 is left to
    // the finished download above.
    return static_cast<int>(
        std::min<std::int64_t>(99, (elapsed - acquire) * 100 / (settings_.downloadMs - acquire)));
}

// The tuner counts as locked while the list is still being searched or downloaded, so GetTuner and
// GetNit report signal values before GetListTuner has a list.
bool Device::Locked(int side, std::int64_t nowMs) const {
    const auto phase = PhaseOf(side, nowMs);
    return phase != ListPhase::NoSignal && phase != ListPhase::Acquiring;
}

std::int64_t Device::InputBitrate(int side) const {
    const Input& input = inputs_[side];
    switch (input.kind) {
        case InputKind::Satellite:  // QPSK, code rate 3/4
            // The symbol rate is in Ksym/s and each symbol carries 2 bits. For 27500 this gives
            // 27500000 * 2 * 0.75 * 188 / 204, rounded to 38014706 bit/s.
            return std::llround(static_cast<double>(input.sat.symbolRate) * 1000.0 * 2 * 0.75 * kTsPayload);
        case InputKind::Terrestrial: {  // 8K, 64QAM, 3/4, guard 1/32
            // Band 0 is 8 MHz and each step takes one off, down to 5 MHz for band 3.
            const double mhz = 8.0 - input.dtt.band;
            // Bits per symbol over the symbol's duration: 6048 data carriers at 6 bits each, and
            // 896 microseconds plus the guard. A narrower channel stretches the symbol by 8 / mhz,
            // so 8 MHz gives about 27.14 Mbit/s and 7 MHz seven eighths of that.
            return std::llround(6048.0 * 6 * 0.75 * kTsPayload / (896e-6 * 8.0 / mhz * (1.0 + 1.0 / 32)));
        }
        case InputKind::Asi:
            return 38'015'000;
        case InputKind::None:
            break;
    }
    return 0;
}

std::string Device::GetTuner(const std::vector<std::string>& values, std::int64_t nowMs) const {
    const auto side = SideOnly(values);
    if (!side) return std::string(kBadValues);
    const Input& input = inputs_[*side];
    const bool locked = Locked(*side, nowMs);
    switch (input.kind) {
        case InputKind::Satellite:
            // These are the stored settings, reported the same whether or not the tuner is locked.
            return Ok({Num(input.sat.ifKhz), Num(input.sat.symbolRate), Num(input.sat.fixed),
                       Num(input.sat.tone), Num(input.sat.power), Num(input.sat.oscillator)});
        case InputKind::Terrestrial: {
            // Until the tuner locks it knows the frequency asked for and nothing of the signal.
            const auto f = input.dtt.frequencyKhz;
            // The offset is made up from the frequency, so it stays the same between polls. 474000
            // kHz gives 474 % 7 = 5 and 5 * 12.5 - 37.5 = 25; the results run from -37.5 to 37.5.
            const double offset = locked ? static_cast<double>((f / 1000) % 7) * 12.5 - 37.5 : 0.0;
            // Also derived from the whole MHz: 474000 kHz gives cell 1474.
            const std::int64_t cellId = locked ? 1000 + (f / 1000) % 1000 : 0;
            // In the tables of OutputCapacityBitrate, code 2 stands for rate 3/4 and mapping 2 for
            // 6 bits, the same values InputBitrate assumes for a terrestrial input.
            const int fec = locked ? 2 : 0, mapping = locked ? 2 : 0, mode = locked ? 1 : 0;
            return Ok({Num(f), Num(input.dtt.band), ShortDecimal(offset), Num(fec), "0", "0", Num(mapping),
                       Num(mode), "0", "0", "0", "0", Num(cellId)});
        }
        case InputKind::Asi:
            return Ok({Num(locked ? InputBitrate(*side) : 0), Num(locked ? 1 : 0), locked ? "188" : "0"});
        case InputKind::None:
            break;
    }
    return std::string(kBadValues);
}

std::string Device::Tuner(const std::vector<std::string>& values, std::int64_t nowMs) {
    // The form tells the input kind: none or one value for ASI, two or three
    // for a terrestrial input, six or seven for a satellite input. Without a
    // side digit the first input of that kind is meant.
    InputKind kind;
    // How many values the form has without a side digit; one more means that the first value is
    // the side.
    std::size_t plain;
    switch (values.size()) {
        case 0:
        case 1:
            kind = InputKind::Asi, plain = 0;
            break;
        case 2:
        case 3:
            kind = InputKind::Terrestrial, plain = 2;
            break;
        case 6:
        case 7:
            kind = InputKind::Satellite, plain = 6;
            break;
        default:
            return std::string(kBadValues);
    }
    int side = -1;
    std::size_t first = 0;
    if (values.size() == plain) {
        // When both inputs are of the wanted kind, the lower side wins.
        for (int s = 0; s < 2 && side < 0; ++s)
            if (inputs_[s].kind == kind) side = s;
    } else {
        // A box with one input takes only the digit 0. A digit naming an input of another kind
        // leaves side at -1 and is refused below.
        const auto digit = ParseInRange(values[0], 0, DualInput() ? 1 : 0);
        if (digit && inputs_[*digit].kind == kind) side = static_cast<int>(*digit);
        first = 1;
    }
    if (side < 0) return std::string(kBadValues);
    Input& input = inputs_[side];
    if (kind == InputKind::Satellite) {
        // Only a coarse check, because the true IF window depends on the oscillator, which is
        // parsed later.
        const auto ifKhz = ParseInRange(values[first], -kInt32Max, kInt32Max);
        const auto symbolRate = ParseInRange(values[first + 1], 2'000, 45'000);
        const auto fixed = ParseInRange(values[first + 2], -kInt32Max, kInt32Max);
        const auto tone = ParseInRange(values[first + 3], 0, 1);
        const auto power = ParseInRange(values[first + 4], 0, 2);
        const auto oscillator = ParseInRange(values[first + 5], 0, 2);
        // Has to come before the window check, which reads the optional values and uses the
        // oscillator as a table index. Nothing has been stored yet, so a refused command leaves
        // the old tuning and its timer as they were.
        if (!ifKhz || !symbolRate || !fixed || !tone || !power || !oscillator) return std::string(kBadValues);
        // The downlink the LNB band of the oscillator covers: 10700 to 12750
        // MHz with 9750 or 10600 MHz, 3400 to 4200 MHz with 5150 MHz.
        static constexpr std::int64_t kIfLowKhz[3] = {950'000, 100'000, 950'000};
        // The window is the downlink minus the oscillator: 12750 - 10600 = 2150 MHz for oscillator
        // 1. At 5150 MHz the oscillator lies above the band, so the order turns round: 5150 - 3400
        // = 1750 is the top.
        static constexpr std::int64_t kIfHighKhz[3] = {3'000'000, 2'150'000, 1'750'000};
        if (*ifKhz < kIfLowKhz[*oscillator] || *ifKhz > kIfHighKhz[*oscillator])
            return std::string(kBadValues);
        input.sat = {*ifKhz,
                     *symbolRate,
                     *fixed,
                     static_cast<int>(*tone),
                     static_cast<int>(*power),
                     static_cast<int>(*oscillator)};
    } else if (kind == InputKind::Terrestrial) {
        const auto frequency = ParseInRange(values[first], kLowestChannelKhz, kHighestChannelKhz);
        const auto band = ParseInRange(values[first + 1], 0, 3);
        if (!frequency || !band) return std::string(kBadValues);
        input.dtt = {*frequency, static_cast<int>(*band)};
    }
    // Reached for ASI as well, where no value is stored. Any accepted command restarts the lock
    // and the download, even one that repeats the current tuning.
    input.tunedAt = nowMs;
    return std::string(kOk);
}

// Until the list is ready the reply is an error whose code tells the phase, so a client can poll
// through a download. A ready input without services answers "OK 0" and no further lines.
std::string Device::GetListTuner(const std::vector<std::string>& values, std::int64_t nowMs) const {
    const auto side = SideOnly(values);
    if (!side) return std::string(kBadValues);
    switch (PhaseOf(*side, nowMs)) {
        case ListPhase::NoSignal:
            return ErrorReply(code::NoTransponder);
        case ListPhase::Acquiring:
            return ErrorReply(code::NotReady);
        case ListPhase::Searching:
            return ErrorReply(code::Searching);
        case ListPhase::Downloading:
            return ErrorReply(code::Downloading);
        case ListPhase::Ready:
            break;
    }
    const auto& services = inputs_[*side].services;
    std::string reply = "OK " + Num(static_cast<std::int64_t>(services.size())) + std::string(kEol);
    for (const auto& service : services)
        reply += JoinValues({Num(service.id), service.type, service.name}) + std::string(kEol);
    return reply;
}

}  // namespace devsim
