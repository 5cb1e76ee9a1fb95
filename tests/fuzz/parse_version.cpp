// The version reply: whatever it holds, the parse ends with one of its
// results, a hardware version it cannot use reads "0.00", and one it kept is
// a number from 0 to 10.
#include <cstddef>
#include <cstdint>

#include "common/FuzzSupport.h"
#include "common/ParserFuzz.h"
#include "link/Parsers.h"
#include "model/DeviceModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int result = fuzz::RunParser(
        data, size, [](QString& reply, const fuzz::ParserCall&) { return devlink::ParseVersion(reply); },
        devlink::ParseNewSerial);
    if (devlink::ParseVersionReachedLayout(result)) {
        const auto hard = model::VersionValue(model::HardVersion);
        fuzz::Check(hard && *hard >= 0.0f && *hard <= 10.0f, "a hardware version out of range was kept",
                    model::HardVersion);
        fuzz::Check(model::DualInput == model::True || model::DualInput == model::False,
                    "the two-input flag is neither true nor false");
    }
    return 0;
}
