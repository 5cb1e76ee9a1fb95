// The CAM's list of supported CA systems: a parsed list is sorted and holds
// every system once.
#include <cstddef>
#include <cstdint>

#include "common/FuzzSupport.h"
#include "common/ParserFuzz.h"
#include "link/Parsers.h"
#include "model/DeviceModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int result = fuzz::RunParser(data, size, [](QString& reply, const fuzz::ParserCall&) {
        return devlink::ParseCamModuleSupport(reply);
    });
    if (result == devlink::ParseOk) {
        const auto& ids = model::CaSystemIds;
        fuzz::Check(!ids.empty(), "a parsed list without systems");
        for (std::size_t i = 1; i < ids.size(); ++i)
            fuzz::Check(ids[i - 1] < ids[i], "the CA systems are not sorted once each");
    }
    return 0;
}
