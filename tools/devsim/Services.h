#pragma once
// The service lists the simulated box finds on its inputs.
#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

struct Service {
    int id = 0;                // 0..65535
    std::string type;          // "T" free TV, "t" scrambled TV, "R" free radio, "r" scrambled radio, "D" data
    std::string name;          // Windows-1252 bytes, may hold blanks, a comma or the word ERROR
    std::int64_t bitrate = 0;  // bit/s this service adds to an output
};

// The first `count` services of input `side` (0 = A, 1 = B). The list is the
// same for every transponder, so a configuration saved on one run applies on
// the next. Position 3 has a comma in its name, 5 and 12 have ids over 32767,
// 7 a Windows-1252 letter, 15 the word "ERROR" inside its name; position 9
// has the same id on both inputs.
std::vector<Service> MakeServiceList(int side, int count);

}  // namespace devsim
