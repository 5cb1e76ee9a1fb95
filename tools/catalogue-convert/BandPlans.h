#pragma once
// Channel names of the terrestrial and cable band plans. The scan tables give
// only frequencies; the catalogue shows the operator the channel name the
// region uses for each one.
#include <string>

namespace convert {

enum class BandPlan {
    Europe,     // E5..E12 (7 MHz, Band III), E21..E69 (8 MHz, UHF)
    Australia,  // CH6..CH12 with CH9A (7 MHz, VHF), CH28..CH69 (7 MHz, UHF)
    Taiwan,     // CH14..CH69, 6 MHz from 470 MHz
    Cable,      // S21..S41 (hyperband), K21..K69 (UHF)
};

// Frequency in MHz with only the decimals needed: 474000 kHz -> "474",
// 177500 -> "177.5", 473833 -> "473.833".
std::string MegahertzText(long kilohertz);

// The channel of the plan whose centre is the frequency, with "+" or "-"
// appended when the frequency sits up to 500 kHz above or below it (the
// +/-167 kHz and +125 kHz offset carriers). A frequency no channel is near
// is named by itself, e.g. "114MHz".
std::string ChannelName(BandPlan plan, long kilohertz);

// The same without the offset mark: "CH8+" -> "CH8".
std::string BaseChannelName(const std::string& name);

}  // namespace convert
