// The service list of an output ("GETLISTCHANNEL") turned into the output
// tree, for remultiplexers and for devices that share one output list.
#include <cstddef>
#include <cstdint>

#include "common/ServiceListFuzz.h"
#include "main/frmMain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RunListParser(
        data, size,
        [](frmMain& window, QString& reply, std::int16_t& side) {
            return window.ParseListChannel(reply, side);
        },
        false);
    return 0;
}
