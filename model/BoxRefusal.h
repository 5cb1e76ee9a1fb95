#pragma once
// What the box last answered with a numbered error ("ERROR 12"), by the
// scheduler state of the request it refused. Written by the scheduler as the
// reply comes in; the apply names the code of a step that failed. Forgotten
// with the device data at start.
#include <cstdint>
#include <optional>

namespace model {

constexpr int kRefusalStates = 32;
inline std::optional<std::int32_t> LastRefusalCode[kRefusalStates];

}  // namespace model
