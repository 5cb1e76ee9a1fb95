// The box's values changed by other means than the line (its front panel,
// another controller, its reset putting stored values back), from the
// "set" control line: also while the box is unplugged, so that the box
// plugged back holds other values than the ones it reported before.
#include <algorithm>
#include <iterator>

#include "Device.h"
#include "DeviceReplies.h"

namespace devsim {

namespace {

constexpr std::int64_t kInt32Max = 2'147'483'647;

// The values of a "set" line, split at "," and trimmed.
std::vector<std::string> ValuesOf(std::string_view text) {
    return SplitCommand("SET " + std::string(text)).values;
}

// Each value whole and within its range, or nothing.
std::optional<std::vector<std::int64_t>> Numbers(
    const std::vector<std::string>& values,
    std::initializer_list<std::pair<std::int64_t, std::int64_t>> ranges) {
    if (values.size() != ranges.size()) return std::nullopt;
    std::vector<std::int64_t> numbers;
    auto range = ranges.begin();
    for (const std::string& value : values) {
        const auto n = ParseInRange(value, range->first, range->second);
        if (!n) return std::nullopt;
        numbers.push_back(*n);
        ++range;
    }
    return numbers;
}

}  // namespace

bool Device::IsOwnValueName(std::string_view name) {
    static constexpr std::string_view names[] = {
        "output-frequency", "output-rate", "tuning1", "tuning2", "nit1", "nit2", "cam-timers"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::string Device::SetOwnValue(std::string_view name, std::string_view text, std::int64_t nowMs) {
    const std::vector<std::string> values = ValuesOf(text);
    const auto bad = [&](const char* form) { return std::string(name) + " takes " + form; };
    if (name == "output-frequency") {
        // Every kind's channel, as --output-frequency sets them at start.
        const auto n = Numbers(values, {{0, 10'000'000}});
        if (!n) return bad("a whole number of kHz from 0 to 10000000");
        dvbt_.frequencyKhz = dvbc_.frequencyKhz = dvbs_.frequencyKhz = (*n)[0];
        return {};
    }
    if (name == "output-rate") {
        const auto n = Numbers(values, {{0, 65'535}});
        if (!n) return bad("a whole number of Ksym/s from 0 to 65535");
        dvbc_.symbolRate = dvbs_.symbolRate = (*n)[0];
        return {};
    }
    if (name == "tuning1" || name == "tuning2") {
        // As "GETTUNER" reports it: a satellite input's IF in kHz, symbol
        // rate, fixed value, tone, LNB power and oscillator; a terrestrial
        // input's frequency in kHz and band. The input retunes: its list is
        // downloaded again.
        Input& input = inputs_[name == "tuning1" ? 0 : 1];
        if (input.kind == InputKind::Satellite) {
            const auto n = Numbers(
                values,
                {{-kInt32Max, kInt32Max}, {0, kInt32Max}, {-kInt32Max, kInt32Max}, {0, 1}, {0, 2}, {0, 2}});
            if (!n) return bad("IF kHz, symbol rate, fixed value, tone 0-1, LNB power 0-2, oscillator 0-2");
            const auto& v = *n;
            input.sat = {
                v[0], v[1], v[2], static_cast<int>(v[3]), static_cast<int>(v[4]), static_cast<int>(v[5])};
        } else if (input.kind == InputKind::Terrestrial) {
            const auto n = Numbers(values, {{0, kInt32Max}, {0, 3}});
            if (!n) return bad("a frequency in kHz and a band 0-3");
            input.dtt = {(*n)[0], static_cast<int>((*n)[1])};
        } else {
            return std::string(name) + ": the input has no tuning";
        }
        input.tunedAt = nowMs;
        return {};
    }
    if (name == "nit1" || name == "nit2") {
        if (name == "nit2" && !DualInput()) return "nit2: the box has one input";
        const auto n = Numbers(values, {{0, 1}, {0, 65'535}, {0, 1}, {0, 65'535}});
        if (!n) return bad("state 0-1, network id, state 0-1, transport id (ids 0 to 65535)");
        const auto& v = *n;
        nit_[name == "nit1" ? 0 : 1] = {static_cast<int>(v[0]), v[1], static_cast<int>(v[2]), v[3]};
        return {};
    }
    if (name == "cam-timers") {
        const auto n = Numbers(values, {{0, kInt32Max}, {0, kInt32Max}, {0, kInt32Max}, {0, kInt32Max}});
        if (!n) return bad("four whole numbers of ms from 0 to 2147483647");
        std::copy(n->begin(), n->end(), std::begin(camMode_.timings));
        return {};
    }
    return "unknown value \"" + std::string(name) + "\"";
}

}  // namespace devsim
