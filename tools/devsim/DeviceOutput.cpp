// The box's output channel: "GETCHANNEL" and "CHANNEL" in the form of the
// output's kind and the box's hardware, and the bit rate the channel carries.
#include <cmath>

#include "Device.h"
#include "DeviceReplies.h"

namespace devsim {

namespace {

constexpr double kCodeRates[] = {1.0 / 2, 2.0 / 3, 3.0 / 4, 5.0 / 6, 7.0 / 8};

}  // namespace

std::string Device::GetChannel() const {
    switch (outputKind_) {
        case OutputKind::DvbT: {
            const auto& c = dvbt_;
            if (hard_ < 3.0f)
                return Ok({Num(c.frequencyKhz), Num(c.fec), Num(c.mapping), Num(c.band), Num(c.mode),
                           Num(c.guard), Num(c.inDepth), Num(c.cellIdOn), Num(c.cellId)});
            return Ok({Num(c.frequencyKhz), Num(c.fec), Num(c.mapping), Num(c.band), Num(c.guard),
                       Num(c.cellIdOn), Num(c.cellId)});
        }
        case OutputKind::DvbC:
            return Ok(
                {Num(dvbc_.frequencyKhz), Num(dvbc_.mapping), Num(dvbc_.rolloff), Num(dvbc_.symbolRate)});
        case OutputKind::DvbS:
            return Ok({Num(dvbs_.frequencyKhz), Num(dvbs_.fec), Num(dvbs_.rolloff), Num(dvbs_.symbolRate)});
    }
    return std::string(kBadValues);
}

std::string Device::Channel(const std::vector<std::string>& v) {
    const auto in = [&](std::size_t i, std::int64_t low, std::int64_t high) {
        return ParseInRange(v[i], low, high);
    };
    switch (outputKind_) {
        case OutputKind::DvbT: {
            // Boxes before hardware 3.0 also take the mode and the in-depth interleaver.
            const bool full = hard_ < 3.0f;
            if (v.size() != (full ? 9u : 7u)) return std::string(kBadValues);
            const std::size_t g = full ? 5 : 4;
            const auto f = in(0, kLowestChannelKhz, kHighestChannelKhz), fec = in(1, 0, 4), map = in(2, 0, 2),
                       band = in(3, 0, 3);
            const auto mode = full ? in(4, 0, 2) : std::optional<std::int64_t>(dvbt_.mode);
            const auto guard = in(g, 0, 3);
            const auto depth = full ? in(6, 0, 1) : std::optional<std::int64_t>(dvbt_.inDepth);
            const auto cellOn = in(g + (full ? 2 : 1), 0, 1), cell = in(g + (full ? 3 : 2), 0, 65535);
            if (!f || !fec || !map || !band || !mode || !guard || !depth || !cellOn || !cell)
                return std::string(kBadValues);
            const auto small = [](const std::optional<std::int64_t>& value) {
                return static_cast<int>(*value);
            };
            dvbt_ = {*f,           small(fec),   small(map),    small(band), small(mode),
                     small(guard), small(depth), small(cellOn), *cell};
            return std::string(kOk);
        }
        case OutputKind::DvbC:
        case OutputKind::DvbS: {
            // Frequency, then the constellation (DVB-C) or the code rate
            // (DVB-S), both 0 to 4, the roll-off and the symbol rate.
            if (v.size() != 4) return std::string(kBadValues);
            // Symbol rates: 870 to 7200 Ksym/s on cable, 1000 to 16000 on
            // satellite; the rate the output holds is taken back whatever it
            // is, so a box set up by other means takes its own report back.
            const bool cable = outputKind_ == OutputKind::DvbC;
            const std::int64_t heldRate = cable ? dvbc_.symbolRate : dvbs_.symbolRate;
            const auto f = in(0, kLowestChannelKhz, kHighestChannelKhz), code = in(1, 0, 4),
                       roll = in(2, 0, 2);
            const auto sr = ParseInteger(v[3]) == heldRate
                                ? std::optional<std::int64_t>(heldRate)
                                : in(3, cable ? 870 : 1'000, cable ? 7'200 : 16'000);
            if (!f || !code || !roll || !sr) return std::string(kBadValues);
            if (outputKind_ == OutputKind::DvbC)
                dvbc_ = {*f, static_cast<int>(*code), static_cast<int>(*roll), *sr};
            else
                dvbs_ = {*f, static_cast<int>(*code), static_cast<int>(*roll), *sr};
            return std::string(kOk);
        }
    }
    return std::string(kBadValues);
}

std::int64_t Device::OutputCapacityBitrate() const {
    switch (outputKind_) {
        case OutputKind::DvbT: {
            static constexpr int kBits[] = {2, 4, 6};
            static constexpr double kGuards[] = {1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4};
            const double mhz = 8.0 - dvbt_.band;
            return std::llround(6048.0 * kBits[dvbt_.mapping] * kCodeRates[dvbt_.fec] * kTsPayload /
                                (896e-6 * 8.0 / mhz * (1.0 + kGuards[dvbt_.guard])));
        }
        case OutputKind::DvbC: {
            static constexpr int kBits[] = {4, 5, 6, 7, 8};
            return std::llround(static_cast<double>(dvbc_.symbolRate) * 1000.0 * kBits[dvbc_.mapping] *
                                kTsPayload);
        }
        case OutputKind::DvbS:
            return std::llround(static_cast<double>(dvbs_.symbolRate) * 1000.0 * 2 * kCodeRates[dvbs_.fec] *
                                kTsPayload);
    }
    return 0;
}

}  // namespace devsim
