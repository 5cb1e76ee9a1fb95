#pragma once
// How the box's handlers write a data reply, shared by the files of Device.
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

}  // namespace devsim
