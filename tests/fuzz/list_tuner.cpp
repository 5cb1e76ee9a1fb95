// The service list of an input ("GETLISTTUNER") turned into the input tree.
#include <cstddef>
#include <cstdint>

#include "common/ServiceListFuzz.h"
#include "main/frmMain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RunListParser(
        data, size,
        [](frmMain& window, QString& reply, std::int16_t& side) {
            return window.ParseListTuner(reply, side);
        },
        true);
    return 0;
}
