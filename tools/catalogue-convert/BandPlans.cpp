/*
 * Turns a frequency in kHz into a band plan's channel name, or into plain megahertz text when no
 * channel is close enough. ChannelName has Channels build the plan's list from evenly spaced runs,
 * then takes the first entry within MaxOffset. BaseChannelName strips the mark ChannelName may
 * append, so that names can be compared without it.
 */
#include "BandPlans.h"

#include <cstdlib>
#include <vector>

namespace convert {
namespace {

struct Channel {
    std::string name;
    long centre;  // kHz
};

// Equally spaced channels: prefix + n for n in [first, last], centre of
// channel first at firstCentre.
void AddRaster(std::vector<Channel>& plan, const std::string& prefix, int first, int last, long firstCentre,
               long spacing) {
    for (int n = first; n <= last; ++n)
        plan.push_back({prefix + std::to_string(n), firstCentre + spacing * (n - first)});
}

std::vector<Channel> Channels(BandPlan plan) {
    std::vector<Channel> channels;
    switch (plan) {
        case BandPlan::Europe:
            AddRaster(channels, "E", 5, 12, 177500, 7000);
            AddRaster(channels, "E", 21, 69, 474000, 8000);
            break;
        case BandPlan::Australia:
            // Band III carries the extra channel 9A between 9 and 10.
            AddRaster(channels, "CH", 6, 9, 177500, 7000);
            channels.push_back({"CH9A", 205500});
            AddRaster(channels, "CH", 10, 12, 212500, 7000);
            AddRaster(channels, "CH", 28, 69, 529500, 7000);
            break;
        case BandPlan::Taiwan:
            AddRaster(channels, "CH", 14, 69, 473000, 6000);
            break;
        case BandPlan::Cable:
            AddRaster(channels, "S", 21, 41, 306000, 8000);
            AddRaster(channels, "K", 21, 69, 474000, 8000);
            break;
    }
    return channels;
}

// Must stay below half the narrowest spacing, 6000 kHz in the Taiwan plan; otherwise the windows
// of neighbouring channels overlap and list order decides the name.
constexpr long MaxOffset = 500;  // kHz

}  // namespace

std::string MegahertzText(long kilohertz) {
    std::string text = std::to_string(kilohertz / 1000);
    long fraction = kilohertz % 1000;
    if (fraction == 0) return text;
    // Adding 1000 keeps leading zeros: 62 becomes "1062", then "062". The fraction is not zero
    // here, so stripping trailing zeros stops before the text is empty.
    std::string decimals = std::to_string(1000 + fraction).substr(1);
    while (decimals.back() == '0') decimals.pop_back();
    return text + "." + decimals;
}

std::string ChannelName(BandPlan plan, long kilohertz) {
    for (const Channel& channel : Channels(plan)) {
        long offset = kilohertz - channel.centre;
        if (offset == 0) return channel.name;
        // 474167 kHz lies 167 above E21 at 474000 and gives "E21+".
        if (std::labs(offset) <= MaxOffset) return channel.name + (offset > 0 ? "+" : "-");
    }
    return MegahertzText(kilohertz) + "MHz";
}

std::string BaseChannelName(const std::string& name) {
    if (!name.empty() && (name.back() == '+' || name.back() == '-')) return name.substr(0, name.size() - 1);
    return name;
}

}  // namespace convert
