// The box's settings beyond tuning: the NIT identifiers of each output, the
// Common Interface module (its information, the CA systems it supports, its
// working mode) and the input routing of "SETMODE microchip".
#include <algorithm>
#include <iterator>

#include "Device.h"
#include "DeviceReplies.h"

namespace devsim {

namespace {

// Modules the configurator knows by their three identifiers and name.
struct KnownModule {
    // Compared with the configured module name byte for byte, so case and spaces count.
    const char* name;
    int manufacturer, manufacturerId, deviceId;
};
// Several modules share the same identifiers; only the name tells them apart. The \xF9 in one name
// is a single byte, so a configured name that encodes the letter in two bytes doesn't match.
constexpr KnownModule kKnownModules[] = {
    {"forHD.tv_PRO V4.1", 0x3000, 0x02CA, 0x1260},
    {"ASTON", 0x0100, 0xFFFF, 0x0100},
    {"PowerCam V2.2", 0x3000, 0x02CA, 0x1260},
    {"NCAS V1.0", 0xCEEC, 0x02CA, 0x1260},
    {"FreeCAM2-017", 0x0602, 0xFFFF, 0x0100},
    {"Aston Module 1.0200", 0x0100, 0xFFFF, 0x0100},
    {"Aston Module Pro 2.1800", 0x0100, 0xFFFF, 0x0100},
    {"PCAM V4.3", 0x3000, 0x02CA, 0x0010},
    {"SmarCAM Italia", 0x0000, 0xFFFF, 0x0100},
    {"ItalyProSD", 0x0000, 0xFFFF, 0x0100},
    {"PCAM V4.6", 0x3000, 0x02CA, 0x0010},
    {"MODULE BOXER", 0x0001, 0xFFFF, 0x0100},
    {"Tiv\xF9Sat", 0x0000, 0xFFFF, 0x0100},
    {"Aston Module Pro 2.2300", 0x0001, 0xFFFF, 0x0100},
};
// Identifiers reported by a module of any other name.
constexpr KnownModule kOtherModule = {"", 0x0ABC, 0x0123, 0x0456};

// CA systems of the module, as its firmware reports them: unsorted, one twice.
constexpr int kCaSystems[] = {0x0B00, 0x0100, 0x0500, 0x0604, 0x0B00, 0x1702};

constexpr std::int64_t kCamStartMs = 500;  // a freshly inserted module initialises this long

// Swaps the low 16 bits only: 0x02CA becomes 0xCA02, which goes out as 51714 instead of 714.
int SwapWordBytes(int value) { return ((value & 0xFF) << 8) | ((value >> 8) & 0xFF); }

// Fills the text from the right, one hex digit per four bits, so short values keep their leading
// zeros: 0x604 gives "0604". Bits above the lowest 16 are dropped.
std::string Hex4(int value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out(4, '0');
    for (int i = 3; i >= 0; --i, value >>= 4) out[i] = digits[value & 0xF];
    return out;
}

}  // namespace

// ---- NIT -----------------------------------------------------------------------

std::string Device::GetNit(const std::vector<std::string>& values, std::int64_t nowMs) const {
    const auto side = SideOnly(values);
    if (!side) return std::string(kBadValues);
    const int s = *side;
    // Both stay 0 until the tuner is locked, as nothing has been received by then.
    std::int64_t inputNid = 0, inputTid = 0;
    if (Locked(s, nowMs)) {
        // The received identifiers depend on the input's kind and side, not on the frequency
        // tuned: a satellite input on side 1 reports 318 and 5401.
        switch (inputs_[s].kind) {
            case InputKind::Satellite:
                inputNid = 318, inputTid = 5'400 + s;
                break;
            case InputKind::Terrestrial:
                inputNid = 12'289 + s, inputTid = 770 + s;
                break;
            case InputKind::Asi:
                inputNid = 1, inputTid = 1 + s;
                break;
            case InputKind::None:
                break;
        }
    }
    // The box's own settings are reported whether or not there is a signal.
    const Nit& nit = nit_[s];
    return Ok({Num(nit.networkIdState), Num(nit.networkId), Num(nit.transportIdState), Num(nit.transportId),
               Num(inputNid), Num(inputTid)});
}

std::string Device::SetNit(const std::vector<std::string>& values) {
    std::vector<std::string> v = values;
    int side = 0;
    // A leading side digit is taken only on a box with two inputs. With one input, five values
    // fall through to the size check and are refused; four values mean side 0 on either box.
    if (v.size() == 5 && DualInput()) {
        const auto digit = ParseInRange(v[0], 0, 1);
        if (!digit) return std::string(kBadValues);
        side = static_cast<int>(*digit);
        // Drops the digit so that the four settings have the same indexes in both forms.
        v.erase(v.begin());
    }
    if (v.size() != 4) return std::string(kBadValues);
    const auto nidState = ParseInRange(v[0], 0, 1), nid = ParseInRange(v[1], 0, 65535);
    const auto tidState = ParseInRange(v[2], 0, 1), tid = ParseInRange(v[3], 0, 65535);
    // All four are checked before the store, so a refused command changes nothing.
    if (!nidState || !nid || !tidState || !tid) return std::string(kBadValues);
    nit_[side] = {static_cast<int>(*nidState), *nid, static_cast<int>(*tidState), *tid};
    return std::string(kOk);
}

// ---- Common Interface ------------------------------------------------------------

bool Device::CamReady(std::int64_t nowMs) const {
    // A module present from the start is ready at once. One inserted at 10000 ms is still
    // initialising at 10499 and ready at 10500.
    return settings_.ci == "CAM" && camInserted_ &&
           (camInsertedAtStart_ || nowMs - camInsertedAt_ >= kCamStartMs);
}

void Device::SetCamInserted(bool inserted, std::int64_t nowMs) {
    // Only the change from absent to present counts. Reporting an inserted module again neither
    // restarts its initialisation nor raises the counter, and removal leaves the counter as it is.
    if (inserted && !camInserted_) {
        camInsertedAt_ = nowMs;
        camInsertedAtStart_ = false;
        ++camResetCounter_;
    }
    camInserted_ = inserted;
}

// Works on every box: without a CAM interface or a module the reply keeps its form, with zeros and
// an empty name.
std::string Device::CamModuleInfo(std::int64_t nowMs) const {
    const bool present = settings_.ci == "CAM" && camInserted_;
    // 0 is no module, 1 one still initialising and 2 a ready one. In state 1 the identifiers and
    // the name are already filled in.
    const int state = !present ? 0 : CamReady(nowMs) ? 2 : 1;
    KnownModule module = {"", 0, 0, 0};
    int bufferSize = 0, application = 0, field5 = 0;
    std::string name;
    if (present) {
        // Stays in place when no name in the table matches.
        module = kOtherModule;
        for (const auto& known : kKnownModules)
            if (settings_.camModule == known.name) module = known;
        bufferSize = 0x0400, application = 0x0001, field5 = 1;
        name = settings_.camModule;
    }
    // From software 2.43 on the box sends these three words low byte first.
    const bool swapped = soft_ >= 2.43f;
    // Applies to the three identifiers alone; the buffer size and the application field keep their
    // order in every version.
    const auto word = [&](int value) { return Num(swapped ? SwapWordBytes(value) : value); };
    std::vector<std::string> fields = {Num(state),
                                       present ? "1" : "0",
                                       Num(bufferSize),
                                       word(module.manufacturerId),
                                       word(module.deviceId),
                                       Num(field5),
                                       Num(application),
                                       word(module.manufacturer),
                                       name};
    // The reply has nine fields, and a tenth only when both versions are new enough, so a reader
    // must accept either length.
    if (hard_ >= 2.2f && soft_ >= 2.33f) fields.push_back(Num(camResetCounter_));
    return Ok(fields);
}

// Tells two failures apart: a box without a CAM interface doesn't know the command, while one
// whose module is absent or still initialising answers as for bad values.
std::string Device::CamModuleSupport(std::int64_t nowMs) const {
    if (settings_.ci != "CAM") return std::string(kUnknownCommand);
    if (!CamReady(nowMs)) return std::string(kBadValues);
    constexpr int count = sizeof kCaSystems / sizeof kCaSystems[0];
    std::string reply = "OK " + Num(count) + std::string(kEol);
    // One line per system in table order, with the repeated one kept, so the lines match the count
    // sent before them.
    for (int system : kCaSystems) reply += Hex4(system) + std::string(kEol);
    return reply;
}

// The range has a gap: hardware 2.5 and 3.1 use the long form, 3.0 the short one. Getter and
// setter both ask here, so a box reads and writes the same form.
bool Device::LongCamForm() const { return (hard_ >= 2.5f && hard_ < 3.0f) || hard_ >= 3.1f; }

std::string Device::GetCamWorkingMode() const {
    const auto& m = camMode_;
    if (!LongCamForm()) return Ok({Num(m.shortMode)});
    return Ok({Num(m.commandMode), Num(m.monitor), Num(m.timings[0]), Num(m.timings[1]), Num(m.timings[2]),
               Num(m.timings[3])});
}

std::string Device::SetCamWorkingMode(const std::vector<std::string>& v) {
    if (!LongCamForm()) {
        // The size is tested first, so an empty command is refused without reading a value that
        // isn't there.
        const auto mode = v.size() == 1 ? ParseInRange(v[0], 0, 1) : std::nullopt;
        if (!mode) return std::string(kBadValues);
        // The counter rises only on the change to mode 1; sending 1 again or going back to 0
        // leaves it alone.
        if (*mode == 1 && camMode_.shortMode != 1) ++camResetCounter_;
        camMode_.shortMode = static_cast<int>(*mode);
        return std::string(kOk);
    }
    if (v.size() != 6) return std::string(kBadValues);
    const auto command = ParseInRange(v[0], 0, 2), monitor = ParseInRange(v[1], 0, 1);
    if (!command || !monitor) return std::string(kBadValues);
    // Collected here first, so a bad fourth timing doesn't leave the first three changed.
    std::int64_t timings[4];
    for (int i = 0; i < 4; ++i) {
        const auto timing = ParseInteger(v[2 + i]);
        const CamTimingLimit& limit = kCamTimingLimits[i];
        // A timing equal to the held one passes even outside its limits. SetOwnValue can store
        // values the limits don't allow, and the box must still take back what GetCamWorkingMode
        // reported.
        const bool held = timing && *timing == camMode_.timings[i];
        if (!timing || (!held && (*timing < limit.low || *timing > limit.high)))
            return std::string(kBadValues);
        timings[i] = *timing;
    }
    camMode_.commandMode = static_cast<int>(*command);
    camMode_.monitor = static_cast<int>(*monitor);
    std::copy(std::begin(timings), std::end(timings), std::begin(camMode_.timings));
    return std::string(kOk);
}

std::string Device::SetWorkingMode(const std::vector<std::string>& v) {
    // The word is compared exactly, so another spelling or case is refused.
    if (v.size() != 3 || v[0] != "microchip") return std::string(kBadValues);
    const auto routing = ParseInRange(v[1], 0, 1), second = ParseInRange(v[2], 0, 255);
    if (!routing || !second) return std::string(kBadValues);
    workingMode_[0] = static_cast<int>(*routing);
    workingMode_[1] = static_cast<int>(*second);
    // A box that names its working mode in "VERSION" reports the new routing there.
    if (!settings_.mode.empty()) {
        // Routing 0 always names the box a remultiplexer. Routing 1 brings back the configured
        // mode, but if that is itself "REMULTIPLEXER" the word becomes "MULTIPLEXER", so the two
        // routings never report the same name.
        if (*routing == 0)
            modeWord_ = "REMULTIPLEXER";
        else
            modeWord_ = settings_.mode != "REMULTIPLEXER" ? settings_.mode : "MULTIPLEXER";
    }
    return std::string(kOk);
}

}  // namespace devsim
