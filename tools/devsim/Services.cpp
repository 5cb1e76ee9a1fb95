#include "Services.h"

#include <cstdio>

namespace devsim {

namespace {
struct Template {
    const char* name;
    const char* type;
};

// A head-end's usual mix: free and scrambled TV, radio, data.
constexpr Template kTemplates[] = {
    {"Channel One", "T"},
    {"Channel Two HD", "t"},
    {"Radio Classic", "R"},
    {"News, Weather & Sport", "T"},
    {"Kids Planet", "t"},
    {"Movie Club Premiere", "t"},
    {"Jazz Lounge", "r"},
    {"S\xFC"
     "d Regional",
     "T"},
    {"EPG Data", "D"},
    {"Music Box", "T"},
    {"Sport Extra 1", "t"},
    {"Sport Extra 2", "t"},
    {"Radio Nord", "R"},
    {"Documentary World", "T"},
    {"Shopping 24", "T"},
    {"The ERROR Show", "T"},
    {"Teletext Service", "D"},
    {"Cinema Plus", "t"},
    {"Talk Radio", "R"},
    {"Home & Garden", "T"},
    // Beyond the default list: a name whose last comma pieces are numbers,
    // so that its output line holds more numbers than the box's form.
    {"Rai, 1, 2", "T"},
};
constexpr int kTemplateCount = sizeof kTemplates / sizeof kTemplates[0];
constexpr const char* kCycleTypes[] = {"T", "t", "R", "r", "D"};

std::int64_t BitrateOf(const std::string& type, int index) {
    if (type == "T" || type == "t") return 3'000'000 + (index * 370'000) % 2'500'000;
    if (type == "R") return 192'000;
    if (type == "r") return 256'000;
    return 64'000;
}

int IdOf(int side, int index) {
    // Two transponders of one network carry "Music Box" under the same id.
    if (index == 9) return 1'028;
    if (index == 5) return 40'000 + side * 1'000 + 5;
    if (index == 12) return 65'000 + side * 100 + 12;
    return (1'001 + side * 1'000 + index * 3) % 65'536;
}
}  // namespace

std::vector<Service> MakeServiceList(int side, int count) {
    std::vector<Service> list;
    for (int i = 0; i < count; ++i) {
        Service service;
        service.id = IdOf(side, i);
        if (i < kTemplateCount) {
            service.name = kTemplates[i].name;
            service.type = kTemplates[i].type;
        } else {
            char name[32];
            std::snprintf(name, sizeof name, "Service %03d", i + 1);
            service.name = name;
            service.type = kCycleTypes[i % 5];
        }
        service.bitrate = BitrateOf(service.type, i);
        list.push_back(service);
    }
    return list;
}

}  // namespace devsim
