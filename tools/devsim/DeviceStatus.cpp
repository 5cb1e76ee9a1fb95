// "STATUS": the live figures of an input and the output it feeds, moving like
// a live signal and reproducible for a given time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Device.h"
#include "DeviceReplies.h"

namespace devsim {

namespace {

// A slow, smooth swing between -1 and 1, so that level, quality and bit rates
// move like a live signal and stay reproducible for a given time.
double Wave(std::int64_t nowMs, double periodMs, double phase) {
    // The phase is in radians and shifts the start: with phase 0 and a period of 17'000, the wave
    // peaks at 1 after 4'250 ms.
    return std::sin(2.0 * std::numbers::pi * static_cast<double>(nowMs) / periodMs + phase);
}

}  // namespace

// The lock is checked on each entry's own source, so one output list can mix inputs, and services
// of an unlocked one add nothing.
std::int64_t Device::RemuxBitrate(int side, std::int64_t nowMs) const {
    std::int64_t total = 0;
    for (const auto& entry : OutputList(side)) {
        if (!Locked(entry.source, nowMs)) continue;
        const Service* service = FindService(entry.source, entry.id);
        if (!service) continue;
        // The id picks both period and phase, so services don't swing together: id 1'028 has
        // remainder 6, hence 11'000 ms, and its rate stays within 8 % of nominal.
        const double swing = 1.0 + 0.08 * Wave(nowMs, 5000.0 + (entry.id % 7) * 1000.0, entry.id);
        total += std::llround(static_cast<double>(service->bitrate) * swing);
    }
    // The extra is added only when something flows, so an idle output reports exactly 0.
    return total ? total + 150'000 : 0;  // tables of the output multiplex
}

std::string Device::Status(const std::vector<std::string>& values, std::int64_t nowMs) {
    const auto side = SideOnly(values);
    if (!side) return std::string(kBadValues);
    const int s = *side;
    const Input& input = inputs_[s];
    if (input.kind == InputKind::None) return std::string(kBadValues);
    const bool locked = Locked(s, nowMs);
    const auto phase = PhaseOf(s, nowMs);
    const int listState = phase == ListPhase::Downloading                                    ? 2
                          : (phase == ListPhase::Acquiring || phase == ListPhase::Searching) ? 1
                                                                                             : 0;
    const std::int64_t capacity = OutputCapacityBitrate();
    const std::int64_t remux = RemuxBitrate(s, nowMs);
    const bool overflow = remux > capacity;
    // Counts status requests made during an overflow, not overflows as such, and the reply below
    // already includes this one.
    if (overflow) ++overflowCount_[s];
    const double w1 = Wave(nowMs, 17'000, s), w2 = Wave(nowMs, 23'000, 1.3 + s),
                 w3 = Wave(nowMs, 2'300, 0.7 + s);
    int fifoAverage = 97, fifoMax = 100;
    if (!overflow) {
        // A remux at half the capacity gives 35, moved by up to 3 either way. The lower bound of 1
        // avoids dividing by a zero capacity, and the clamp catches a negative swing around an
        // empty output.
        fifoAverage =
            std::clamp(static_cast<int>(remux * 70 / std::max<std::int64_t>(1, capacity) + 3 * w3), 0, 100);
        fifoMax = std::clamp(fifoAverage + 6 + static_cast<int>(2 * w1), 0, 100);
    }
    std::int64_t level = 0, quality = 0, field12 = 0, field13 = 0;
    if (input.kind == InputKind::Satellite) {
        // Boxes from hardware 3.0 on report the full 16-bit scale.
        const bool wide = hard_ >= 3.0f;
        if (locked) {
            level = wide ? std::llround(42'000 + 1'500 * w1 + 300 * w3) : std::llround(160 + 6 * w1);
            quality = wide ? std::llround(30'000 + 1'200 * w2) : std::llround(5'500 + 250 * w2);
        } else {
            // Quality keeps its initial 0 without lock, while the level still shows a small moving
            // value.
            level = wide ? std::llround(6'000 + 500 * w1) : std::llround(35 + 3 * w1);
        }
    } else if (input.kind == InputKind::Terrestrial) {
        level = locked ? std::llround(72 + 3 * w1) : std::llround(12 + 2 * w1);
        quality = locked ? std::llround(64 + 4 * w2) : 0;
    }
    if (input.kind != InputKind::Asi && locked) {
        field12 = std::llround(20 + 20 * w3);
        field13 = std::llround(118 + 6 * w2);
    }
    // An ASI input skips the branches above, so its level, quality and field12 stay 0.
    if (input.kind == InputKind::Asi) field13 = locked ? 188 : 0;
    const std::int64_t inputBitrate = locked ? InputBitrate(s) : 0;
    // The values are told apart by position alone, so their order must stay.
    return Ok({Num(inputBitrate), Num(remux), Num(capacity), overflow ? "1" : "0", Num(fifoAverage),
               Num(fifoMax), Num(listState), Num(PercentOf(s, nowMs)), Num(overflowCount_[s]),
               locked ? "1" : "0", Num(level), Num(quality), Num(field12), Num(field13), "1"});
}

}  // namespace devsim
