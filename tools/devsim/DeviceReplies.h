#pragma once
// What the files of Device share: how the box's handlers write a data
// reply, and the channel range and stream overhead of its tuners.
#include <cstdint>
#include <string>
#include <vector>

#include "Wire.h"

namespace devsim {

// "OK " and the values joined by ", ", ended by CR LF.
inline std::string Ok(const std::vector<std::string>& values) {
    return "OK " + JoinValues(values) + std::string(kEol);
}

inline std::string Num(std::int64_t value) { return std::to_string(value); }

// The terrestrial input and every output: 48 to 858 MHz on the frequency
// rounded to whole MHz, halves to even.
inline constexpr std::int64_t kLowestChannelKhz = 47'500;
inline constexpr std::int64_t kHighestChannelKhz = 858'500;

inline constexpr double kTsPayload = 188.0 / 204.0;  // Reed-Solomon overhead of the transport stream

}  // namespace devsim
