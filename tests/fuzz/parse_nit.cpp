// The NIT reply of either output.
#include <cstddef>
#include <cstdint>

#include "common/ParserFuzz.h"
#include "link/Parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The result can be dropped, because RunParser has already checked it against its default
    // highest result of 2.
    fuzz::RunParser(data, size, [](QString& reply, const fuzz::ParserCall& call) {
        return devlink::ParseNit(reply, call.side);
    });
    return 0;
}
