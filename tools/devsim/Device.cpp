#include "Device.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "DeviceReplies.h"

namespace devsim {

namespace {

constexpr std::int64_t kInt32Max = 2'147'483'647;
// The terrestrial input and every output: 48 to 858 MHz on the frequency
// rounded to whole MHz, halves to even.
constexpr std::int64_t kLowestChannelKhz = 47'500;
constexpr std::int64_t kHighestChannelKhz = 858'500;

// A slow, smooth swing between -1 and 1, so that level, quality and bit rates
// move like a live signal and stay reproducible for a given time.
double Wave(std::int64_t nowMs, double periodMs, double phase) {
    return std::sin(2.0 * std::numbers::pi * static_cast<double>(nowMs) / periodMs + phase);
}

constexpr double kTsPayload = 188.0 / 204.0;  // Reed-Solomon overhead of the transport stream
constexpr double kCodeRates[] = {1.0 / 2, 2.0 / 3, 3.0 / 4, 5.0 / 6, 7.0 / 8};

}  // namespace

InputKind InputKindOf(std::string_view word) {
    if (word == "SAT" || word == "DVB-SAT") return InputKind::Satellite;
    if (word == "DTT" || word == "DVB-DTT") return InputKind::Terrestrial;
    if (word == "ASI") return InputKind::Asi;
    return InputKind::None;
}

std::optional<OutputKind> OutputKindOf(std::string_view word) {
    if (word == "DVB-T") return OutputKind::DvbT;
    if (word == "DVB-C") return OutputKind::DvbC;
    if (word == "DVB-S") return OutputKind::DvbS;
    return std::nullopt;
}

Device::Device(DeviceSettings settings, std::int64_t nowMs) : settings_(std::move(settings)) {
    hard_ = VersionNumber(settings_.hard);
    soft_ = VersionNumber(settings_.soft);
    outputKind_ = OutputKindOf(settings_.output).value_or(OutputKind::DvbT);
    for (int side = 0; side < 2; ++side) {
        inputs_[side].kind = InputKindOf(settings_.input[side]);
        if (inputs_[side].kind != InputKind::None)
            inputs_[side].services = MakeServiceList(side, std::max(0, settings_.services));
    }
    // The second input of the box sits on the next transponder and channel.
    inputs_[1].sat.ifKhz = 2'054'000;
    inputs_[1].dtt.frequencyKhz = 490'000;
    modeWord_ = settings_.mode;
    workingMode_[0] = SharedOutput() ? 1 : 0;
    workingMode_[1] = settings_.workingMode2;
    std::copy(std::begin(settings_.camTimings), std::end(settings_.camTimings), std::begin(camMode_.timings));
    if (settings_.outputRate) dvbc_.symbolRate = dvbs_.symbolRate = *settings_.outputRate;
    if (settings_.outputFrequencyKhz)
        dvbt_.frequencyKhz = dvbc_.frequencyKhz = dvbs_.frequencyKhz = *settings_.outputFrequencyKhz;
    camInserted_ = settings_.camInserted;
    camInsertedAt_ = nowMs;
}

bool Device::SharedOutput() const { return !modeWord_.empty() && modeWord_ != "REMULTIPLEXER"; }

// Only a remultiplexer keeps one output list per input; a box that names no
// mode word has one output list fed by its inputs, in the shared form.
bool Device::SharedOutputList() const { return modeWord_ != "REMULTIPLEXER"; }

std::string Device::ErrorReply(int code) { return "ERROR " + std::to_string(code) + std::string(kEol); }

std::string Device::Answer(std::string_view line, std::int64_t nowMs) {
    return Dispatch(SplitCommand(line), nowMs);
}

// The version ranges of the firmware generations: the output mode belongs to
// one narrow software range, the NIT to the software after it, the CAM
// working mode to later software and the input routing to newer hardware.
bool Device::Offers(const CommandLine& command) const {
    const auto& word = command.word;
    const bool microchip = command.values.size() == 1 && command.values[0] == "microchip";
    const bool modeFirmware = hard_ >= 2.2f && soft_ >= 2.21f && soft_ <= 2.25f;
    const bool camModeFirmware = hard_ >= 2.2f && soft_ >= 2.33f;
    if (word == "MODE" || (word == "GETMODE" && !microchip)) return modeFirmware;
    if (word == "GETNIT" || word == "SETNIT") return !modeFirmware && hard_ >= 2.2f && soft_ >= 2.26f;
    if (word == "GETCAMWORKINGMODE" || word == "SETCAMWORKINGMODE") return camModeFirmware;
    if (word == "SETMODE" || word == "GETMODE") return camModeFirmware && hard_ >= 4.0f;
    return true;
}

std::string Device::Dispatch(const CommandLine& command, std::int64_t nowMs) {
    if (settings_.strictGates && !Offers(command)) return std::string(kUnknownCommand);
    const auto& word = command.word;
    const auto& values = command.values;
    const bool bare = values.empty();
    if (word == "VERSION") return bare ? Version() : std::string(kBadValues);
    if (word == "RESET") return bare ? Reset(nowMs) : std::string(kBadValues);
    if (word == "GETTUNER") return GetTuner(values, nowMs);
    if (word == "TUNER") return Tuner(values, nowMs);
    if (word == "GETCHANNEL") return bare ? GetChannel() : std::string(kBadValues);
    if (word == "CHANNEL") return Channel(values);
    if (word == "GETLISTTUNER") return GetListTuner(values, nowMs);
    if (word == "GETLISTCHANNEL") return GetListChannel(values);
    if (word == "SERVICEADD") return ServiceAdd(values, nowMs);
    if (word == "SERVICEREMOVE") return ServiceRemove(values, nowMs);
    if (word == "SERVICERESET") return ServiceReset(values, nowMs);
    if (word == "STATUS") return Status(values, nowMs);
    if (word == "CAMMODULEINFO") return bare ? CamModuleInfo(nowMs) : std::string(kBadValues);
    if (word == "CAMMODULESUPPORT") return bare ? CamModuleSupport(nowMs) : std::string(kBadValues);
    if (word == "GETMODE") {
        if (bare) return Ok({Num(outputMode_)});
        if (values.size() == 1 && values[0] == "microchip")
            return Ok({Num(workingMode_[0]), Num(workingMode_[1])});
        return std::string(kBadValues);
    }
    if (word == "MODE") {
        const auto mode = values.size() == 1 ? ParseInRange(values[0], 0, 6) : std::nullopt;
        if (!mode) return std::string(kBadValues);
        outputMode_ = static_cast<int>(*mode);
        return std::string(kOk);
    }
    if (word == "GETNIT") return GetNit(values, nowMs);
    if (word == "SETNIT") return SetNit(values);
    if (word == "GETCAMWORKINGMODE") return bare ? GetCamWorkingMode() : std::string(kBadValues);
    if (word == "SETCAMWORKINGMODE") return SetCamWorkingMode(values);
    if (word == "SETMODE") return SetWorkingMode(values);
    return std::string(kUnknownCommand);
}

// ---- identity --------------------------------------------------------------

std::string Device::Version() const {
    // A one-input box of the short form names one input; a two-input box both;
    // a box with a working-mode word adds it last.
    std::vector<std::string> fields = {settings_.hard, settings_.soft, settings_.serial, settings_.input[0]};
    if (DualInput() || !modeWord_.empty()) fields.push_back(settings_.input[1]);
    fields.push_back(settings_.output);
    fields.push_back(settings_.ci);
    if (!modeWord_.empty()) fields.push_back(modeWord_);
    return Ok(fields);
}

std::string Device::Reset(std::int64_t nowMs) {
    // A restart keeps every setting; the inputs lock again and download their lists anew.
    for (auto& input : inputs_)
        if (input.kind != InputKind::None) input.tunedAt = nowMs;
    overflowCount_[0] = overflowCount_[1] = 0;
    if (camInserted_) {
        camInsertedAt_ = nowMs;
        camInsertedAtStart_ = false;
    }
    return std::string(kOk);
}

// ---- sides -------------------------------------------------------------------

std::optional<int> Device::SideOnly(const std::vector<std::string>& values) const {
    if (values.empty()) return 0;
    if (values.size() != 1) return std::nullopt;
    const auto side = ParseInRange(values[0], 0, DualInput() ? 1 : 0);
    if (!side) return std::nullopt;
    return static_cast<int>(*side);
}

Device::EditTarget Device::SplitEditSide(std::vector<std::string>& values, std::size_t count) const {
    if (values.size() == count) return {0, 0};
    if (!DualInput() || values.size() != count + 1) return {0, code::BadCommand};
    const auto side = ParseInteger(values[0]);
    if (!side) return {0, code::BadCommand};
    if (*side < 0 || *side > 1) return {0, code::OutOfRange};
    values.erase(values.begin());
    return {static_cast<int>(*side), 0};
}

// ---- inputs ------------------------------------------------------------------

void Device::SetNoLock(bool noLock, std::int64_t nowMs) {
    if (noLock == noLock_) return;
    noLock_ = noLock;
    if (!noLock)
        for (auto& input : inputs_)
            if (input.kind != InputKind::None) input.tunedAt = nowMs;
}

bool Device::HasSignal(int side) const {
    const Input& input = inputs_[side];
    if (noLock_) return false;
    switch (input.kind) {
        case InputKind::Satellite:
            // The tuner covers the L band; an unpowered LNB gives nothing.
            return input.sat.ifKhz >= 950'000 && input.sat.ifKhz <= 2'150'000 &&
                   input.sat.symbolRate >= 1'000 && input.sat.symbolRate <= 45'000 && input.sat.power != 2;
        case InputKind::Terrestrial: {
            const auto f = input.dtt.frequencyKhz;
            return (f >= 174'000 && f <= 230'000) || (f >= 470'000 && f <= 862'000);
        }
        case InputKind::Asi:
            return true;
        case InputKind::None:
            break;
    }
    return false;
}

std::int64_t Device::AcquireMs() const {
    // The tuner locks within the first tenth of the download time, and never
    // later than half a second after the tune, however long the list takes.
    return std::min<std::int64_t>(settings_.downloadMs / 10, 500);
}

Device::ListPhase Device::PhaseOf(int side, std::int64_t nowMs) const {
    const Input& input = inputs_[side];
    if (input.kind == InputKind::None || !HasSignal(side)) return ListPhase::NoSignal;
    if (!input.tunedAt || settings_.downloadMs <= 0) return ListPhase::Ready;
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - *input.tunedAt);
    const std::int64_t acquire = AcquireMs();
    if (elapsed < acquire) return ListPhase::Acquiring;
    if (elapsed >= settings_.downloadMs) return ListPhase::Ready;
    return PercentOf(side, nowMs) < 50 ? ListPhase::Searching : ListPhase::Downloading;
}

int Device::PercentOf(int side, std::int64_t nowMs) const {
    const Input& input = inputs_[side];
    if (input.kind == InputKind::None || !HasSignal(side)) return 0;
    if (!input.tunedAt || settings_.downloadMs <= 0) return 100;
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - *input.tunedAt);
    const std::int64_t acquire = AcquireMs();
    if (elapsed >= settings_.downloadMs) return 100;
    if (elapsed < acquire) return 0;
    return static_cast<int>(
        std::min<std::int64_t>(99, (elapsed - acquire) * 100 / (settings_.downloadMs - acquire)));
}

bool Device::Locked(int side, std::int64_t nowMs) const {
    const auto phase = PhaseOf(side, nowMs);
    return phase != ListPhase::NoSignal && phase != ListPhase::Acquiring;
}

std::int64_t Device::InputBitrate(int side) const {
    const Input& input = inputs_[side];
    switch (input.kind) {
        case InputKind::Satellite:  // QPSK, code rate 3/4
            return std::llround(static_cast<double>(input.sat.symbolRate) * 1000.0 * 2 * 0.75 * kTsPayload);
        case InputKind::Terrestrial: {  // 8K, 64QAM, 3/4, guard 1/32
            const double mhz = 8.0 - input.dtt.band;
            return std::llround(6048.0 * 6 * 0.75 * kTsPayload / (896e-6 * 8.0 / mhz * (1.0 + 1.0 / 32)));
        }
        case InputKind::Asi:
            return 38'015'000;
        case InputKind::None:
            break;
    }
    return 0;
}

std::string Device::GetTuner(const std::vector<std::string>& values, std::int64_t nowMs) const {
    const auto side = SideOnly(values);
    if (!side) return std::string(kBadValues);
    const Input& input = inputs_[*side];
    const bool locked = Locked(*side, nowMs);
    switch (input.kind) {
        case InputKind::Satellite:
            return Ok({Num(input.sat.ifKhz), Num(input.sat.symbolRate), Num(input.sat.fixed),
                       Num(input.sat.tone), Num(input.sat.power), Num(input.sat.oscillator)});
        case InputKind::Terrestrial: {
            // Until the tuner locks it knows the frequency asked for and nothing of the signal.
            const auto f = input.dtt.frequencyKhz;
            const double offset = locked ? static_cast<double>((f / 1000) % 7) * 12.5 - 37.5 : 0.0;
            const std::int64_t cellId = locked ? 1000 + (f / 1000) % 1000 : 0;
            const int fec = locked ? 2 : 0, mapping = locked ? 2 : 0, mode = locked ? 1 : 0;
            return Ok({Num(f), Num(input.dtt.band), ShortDecimal(offset), Num(fec), "0", "0", Num(mapping),
                       Num(mode), "0", "0", "0", "0", Num(cellId)});
        }
        case InputKind::Asi:
            return Ok({Num(locked ? InputBitrate(*side) : 0), Num(locked ? 1 : 0), locked ? "188" : "0"});
        case InputKind::None:
            break;
    }
    return std::string(kBadValues);
}

std::string Device::Tuner(const std::vector<std::string>& values, std::int64_t nowMs) {
    // The form tells the input kind: none or one value for ASI, two or three
    // for a terrestrial input, six or seven for a satellite input. Without a
    // side digit the first input of that kind is meant.
    InputKind kind;
    std::size_t plain;
    switch (values.size()) {
        case 0:
        case 1:
            kind = InputKind::Asi, plain = 0;
            break;
        case 2:
        case 3:
            kind = InputKind::Terrestrial, plain = 2;
            break;
        case 6:
        case 7:
            kind = InputKind::Satellite, plain = 6;
            break;
        default:
            return std::string(kBadValues);
    }
    int side = -1;
    std::size_t first = 0;
    if (values.size() == plain) {
        for (int s = 0; s < 2 && side < 0; ++s)
            if (inputs_[s].kind == kind) side = s;
    } else {
        const auto digit = ParseInRange(values[0], 0, DualInput() ? 1 : 0);
        if (digit && inputs_[*digit].kind == kind) side = static_cast<int>(*digit);
        first = 1;
    }
    if (side < 0) return std::string(kBadValues);
    Input& input = inputs_[side];
    if (kind == InputKind::Satellite) {
        const auto ifKhz = ParseInRange(values[first], -kInt32Max, kInt32Max);
        const auto symbolRate = ParseInRange(values[first + 1], 2'000, 45'000);
        const auto fixed = ParseInRange(values[first + 2], -kInt32Max, kInt32Max);
        const auto tone = ParseInRange(values[first + 3], 0, 1);
        const auto power = ParseInRange(values[first + 4], 0, 2);
        const auto oscillator = ParseInRange(values[first + 5], 0, 2);
        if (!ifKhz || !symbolRate || !fixed || !tone || !power || !oscillator) return std::string(kBadValues);
        // The downlink the LNB band of the oscillator covers: 10700 to 12750
        // MHz with 9750 or 10600 MHz, 3400 to 4200 MHz with 5150 MHz.
        static constexpr std::int64_t kIfLowKhz[3] = {950'000, 100'000, 950'000};
        static constexpr std::int64_t kIfHighKhz[3] = {3'000'000, 2'150'000, 1'750'000};
        if (*ifKhz < kIfLowKhz[*oscillator] || *ifKhz > kIfHighKhz[*oscillator])
            return std::string(kBadValues);
        input.sat = {*ifKhz,
                     *symbolRate,
                     *fixed,
                     static_cast<int>(*tone),
                     static_cast<int>(*power),
                     static_cast<int>(*oscillator)};
    } else if (kind == InputKind::Terrestrial) {
        const auto frequency = ParseInRange(values[first], kLowestChannelKhz, kHighestChannelKhz);
        const auto band = ParseInRange(values[first + 1], 0, 3);
        if (!frequency || !band) return std::string(kBadValues);
        input.dtt = {*frequency, static_cast<int>(*band)};
    }
    input.tunedAt = nowMs;
    return std::string(kOk);
}

std::string Device::GetListTuner(const std::vector<std::string>& values, std::int64_t nowMs) const {
    const auto side = SideOnly(values);
    if (!side) return std::string(kBadValues);
    switch (PhaseOf(*side, nowMs)) {
        case ListPhase::NoSignal:
            return ErrorReply(code::NoTransponder);
        case ListPhase::Acquiring:
            return ErrorReply(code::NotReady);
        case ListPhase::Searching:
            return ErrorReply(code::Searching);
        case ListPhase::Downloading:
            return ErrorReply(code::Downloading);
        case ListPhase::Ready:
            break;
    }
    const auto& services = inputs_[*side].services;
    std::string reply = "OK " + Num(static_cast<std::int64_t>(services.size())) + std::string(kEol);
    for (const auto& service : services)
        reply += JoinValues({Num(service.id), service.type, service.name}) + std::string(kEol);
    return reply;
}

// ---- output ------------------------------------------------------------------

std::string Device::GetChannel() const {
    switch (outputKind_) {
        case OutputKind::DvbT: {
            const auto& c = dvbt_;
            if (hard_ < 3.0f)
                return Ok({Num(c.frequencyKhz), Num(c.fec), Num(c.mapping), Num(c.band), Num(c.mode),
                           Num(c.guard), Num(c.inDepth), Num(c.cellIdOn), Num(c.cellId)});
            return Ok({Num(c.frequencyKhz), Num(c.fec), Num(c.mapping), Num(c.band), Num(c.guard),
                       Num(c.cellIdOn), Num(c.cellId)});
        }
        case OutputKind::DvbC:
            return Ok(
                {Num(dvbc_.frequencyKhz), Num(dvbc_.mapping), Num(dvbc_.rolloff), Num(dvbc_.symbolRate)});
        case OutputKind::DvbS:
            return Ok({Num(dvbs_.frequencyKhz), Num(dvbs_.fec), Num(dvbs_.rolloff), Num(dvbs_.symbolRate)});
    }
    return std::string(kBadValues);
}

std::string Device::Channel(const std::vector<std::string>& v) {
    const auto in = [&](std::size_t i, std::int64_t low, std::int64_t high) {
        return ParseInRange(v[i], low, high);
    };
    switch (outputKind_) {
        case OutputKind::DvbT: {
            // Boxes before hardware 3.0 also take the mode and the in-depth interleaver.
            const bool full = hard_ < 3.0f;
            if (v.size() != (full ? 9u : 7u)) return std::string(kBadValues);
            const std::size_t g = full ? 5 : 4;
            const auto f = in(0, kLowestChannelKhz, kHighestChannelKhz), fec = in(1, 0, 4), map = in(2, 0, 2),
                       band = in(3, 0, 3);
            const auto mode = full ? in(4, 0, 2) : std::optional<std::int64_t>(dvbt_.mode);
            const auto guard = in(g, 0, 3);
            const auto depth = full ? in(6, 0, 1) : std::optional<std::int64_t>(dvbt_.inDepth);
            const auto cellOn = in(g + (full ? 2 : 1), 0, 1), cell = in(g + (full ? 3 : 2), 0, 65535);
            if (!f || !fec || !map || !band || !mode || !guard || !depth || !cellOn || !cell)
                return std::string(kBadValues);
            const auto small = [](const std::optional<std::int64_t>& value) {
                return static_cast<int>(*value);
            };
            dvbt_ = {*f,           small(fec),   small(map),    small(band), small(mode),
                     small(guard), small(depth), small(cellOn), *cell};
            return std::string(kOk);
        }
        case OutputKind::DvbC:
        case OutputKind::DvbS: {
            // Frequency, then the constellation (DVB-C) or the code rate
            // (DVB-S), both 0 to 4, the roll-off and the symbol rate.
            if (v.size() != 4) return std::string(kBadValues);
            // Symbol rates: 870 to 7200 Ksym/s on cable, 1000 to 16000 on
            // satellite; the rate the output holds is taken back whatever it
            // is, so a box set up by other means takes its own report back.
            const bool cable = outputKind_ == OutputKind::DvbC;
            const std::int64_t heldRate = cable ? dvbc_.symbolRate : dvbs_.symbolRate;
            const auto f = in(0, kLowestChannelKhz, kHighestChannelKhz), code = in(1, 0, 4),
                       roll = in(2, 0, 2);
            const auto sr = ParseInteger(v[3]) == heldRate
                                ? std::optional<std::int64_t>(heldRate)
                                : in(3, cable ? 870 : 1'000, cable ? 7'200 : 16'000);
            if (!f || !code || !roll || !sr) return std::string(kBadValues);
            if (outputKind_ == OutputKind::DvbC)
                dvbc_ = {*f, static_cast<int>(*code), static_cast<int>(*roll), *sr};
            else
                dvbs_ = {*f, static_cast<int>(*code), static_cast<int>(*roll), *sr};
            return std::string(kOk);
        }
    }
    return std::string(kBadValues);
}

std::int64_t Device::OutputCapacityBitrate() const {
    switch (outputKind_) {
        case OutputKind::DvbT: {
            static constexpr int kBits[] = {2, 4, 6};
            static constexpr double kGuards[] = {1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4};
            const double mhz = 8.0 - dvbt_.band;
            return std::llround(6048.0 * kBits[dvbt_.mapping] * kCodeRates[dvbt_.fec] * kTsPayload /
                                (896e-6 * 8.0 / mhz * (1.0 + kGuards[dvbt_.guard])));
        }
        case OutputKind::DvbC: {
            static constexpr int kBits[] = {4, 5, 6, 7, 8};
            return std::llround(static_cast<double>(dvbc_.symbolRate) * 1000.0 * kBits[dvbc_.mapping] *
                                kTsPayload);
        }
        case OutputKind::DvbS:
            return std::llround(static_cast<double>(dvbs_.symbolRate) * 1000.0 * 2 * kCodeRates[dvbs_.fec] *
                                kTsPayload);
    }
    return 0;
}

std::vector<Device::OnOutput> Device::OutputList(int side) const {
    if (SharedOutputList()) return onOutput_;
    std::vector<OnOutput> list;
    for (const auto& entry : onOutput_)
        if (entry.source == side) list.push_back(entry);
    return list;
}

const Service* Device::FindService(int side, int id) const {
    for (const auto& service : inputs_[side].services)
        if (service.id == id) return &service;
    return nullptr;
}

std::string Device::GetListChannel(const std::vector<std::string>& values) const {
    const auto side = SideOnly(values);
    if (!side) return std::string(kBadValues);
    const auto list = OutputList(*side);
    if (list.empty()) return ErrorReply(code::NotReady);
    const bool cam = settings_.ci == "CAM";
    std::set<int> used;
    for (const auto& entry : list) used.insert(entry.id);
    std::set<int> seen;
    std::string reply = "OK " + Num(static_cast<std::int64_t>(list.size())) + std::string(kEol);
    for (const auto& entry : list) {
        const Service* service = FindService(entry.source, entry.id);
        std::vector<std::string> fields = {Num(entry.id), service ? service->type : "D",
                                           service ? service->name : ""};
        fields.push_back(Num(entry.lcn));
        if (SharedOutputList()) {
            // Both inputs share one output: a service id that an earlier line
            // already carries goes out under a new id.
            int newId = 0;
            if (seen.count(entry.id)) {
                newId = 0x8000 | (entry.id & 0x7FFF);
                while (used.count(newId)) newId = (newId + 1) & 0xFFFF;
                used.insert(newId);
            }
            seen.insert(entry.id);
            fields.push_back(Num(entry.decrypt));
            fields.push_back(Num(entry.source));
            fields.push_back(newId ? "1" : "0");
            fields.push_back(Num(newId));
        } else if (settings_.remuxFullLines) {
            for (const int field : {entry.decrypt, entry.source, 0, 0}) fields.push_back(Num(field));
        } else if (cam) {
            fields.push_back(Num(entry.decrypt));
        }
        reply += JoinValues(fields) + std::string(kEol);
    }
    return reply;
}

std::string Device::ServiceAdd(const std::vector<std::string>& values, std::int64_t nowMs) {
    const bool cam = settings_.ci == "CAM";
    std::vector<std::string> v = values;
    const auto target = SplitEditSide(v, cam ? 3 : 2);
    if (target.error) return ErrorReply(target.error);
    const int side = target.side;
    const auto id = ParseInRange(v[0], 0, 65535);
    const auto lcn = ParseInRange(v[1], 0, 999);
    const auto decrypt = cam ? ParseInRange(v[2], 0, 1) : std::optional<std::int64_t>(0);
    if (!id || !lcn || !decrypt) return ErrorReply(code::BadCommand);
    const auto phase = PhaseOf(side, nowMs);
    if (phase == ListPhase::Acquiring || phase == ListPhase::Searching || phase == ListPhase::Downloading)
        return ErrorReply(code::Busy);
    if (phase == ListPhase::NoSignal || !FindService(side, static_cast<int>(*id)))
        return ErrorReply(code::NoSuchService);
    const int wantDecrypt = *decrypt ? 1 : 0;
    for (auto& entry : onOutput_) {
        if (entry.source != side || entry.id != *id) continue;
        // A service already on the output takes a new channel number or
        // descrambling; the same values again are refused.
        if (entry.lcn == *lcn && entry.decrypt == wantDecrypt) return ErrorReply(code::AlreadyThere);
        entry.lcn = static_cast<int>(*lcn);
        entry.decrypt = wantDecrypt;
        return std::string(kOk);
    }
    if (OutputList(side).size() >= static_cast<std::size_t>(kOutputCapacity))
        return ErrorReply(code::FullList);
    onOutput_.push_back({side, static_cast<int>(*id), static_cast<int>(*lcn), wantDecrypt});
    return std::string(kOk);
}

std::string Device::ServiceRemove(const std::vector<std::string>& values, std::int64_t nowMs) {
    std::vector<std::string> v = values;
    const auto target = SplitEditSide(v, 1);
    if (target.error) return ErrorReply(target.error);
    const auto id = ParseInRange(v[0], 0, 65535);
    if (!id) return ErrorReply(code::BadCommand);
    const auto phase = PhaseOf(target.side, nowMs);
    if (phase == ListPhase::Acquiring || phase == ListPhase::Searching || phase == ListPhase::Downloading)
        return ErrorReply(code::Busy);
    if (OutputList(target.side).empty()) return ErrorReply(code::EmptyList);
    const auto found = std::find_if(onOutput_.begin(), onOutput_.end(), [&](const OnOutput& entry) {
        return entry.source == target.side && entry.id == *id;
    });
    if (found == onOutput_.end()) return ErrorReply(code::AlreadyThere);
    onOutput_.erase(found);
    return std::string(kOk);
}

std::string Device::ServiceReset(const std::vector<std::string>& values, std::int64_t nowMs) {
    const auto side = SideOnly(values);
    if (!side) return ErrorReply(code::OutOfRange);
    const auto phase = PhaseOf(*side, nowMs);
    if (phase == ListPhase::Acquiring || phase == ListPhase::Searching || phase == ListPhase::Downloading)
        return ErrorReply(code::Busy);
    // On a shared output this clears the services of that input only.
    std::erase_if(onOutput_, [&](const OnOutput& entry) { return entry.source == *side; });
    return std::string(kOk);
}

std::int64_t Device::RemuxBitrate(int side, std::int64_t nowMs) const {
    std::int64_t total = 0;
    for (const auto& entry : OutputList(side)) {
        if (!Locked(entry.source, nowMs)) continue;
        const Service* service = FindService(entry.source, entry.id);
        if (!service) continue;
        const double swing = 1.0 + 0.08 * Wave(nowMs, 5000.0 + (entry.id % 7) * 1000.0, entry.id);
        total += std::llround(static_cast<double>(service->bitrate) * swing);
    }
    return total ? total + 150'000 : 0;  // tables of the output multiplex
}

std::string Device::Status(const std::vector<std::string>& values, std::int64_t nowMs) {
    const auto side = SideOnly(values);
    if (!side) return std::string(kBadValues);
    const int s = *side;
    const Input& input = inputs_[s];
    if (input.kind == InputKind::None) return std::string(kBadValues);
    const bool locked = Locked(s, nowMs);
    const auto phase = PhaseOf(s, nowMs);
    const int listState = phase == ListPhase::Downloading                                    ? 2
                          : (phase == ListPhase::Acquiring || phase == ListPhase::Searching) ? 1
                                                                                             : 0;
    const std::int64_t capacity = OutputCapacityBitrate();
    const std::int64_t remux = RemuxBitrate(s, nowMs);
    const bool overflow = remux > capacity;
    if (overflow) ++overflowCount_[s];
    const double w1 = Wave(nowMs, 17'000, s), w2 = Wave(nowMs, 23'000, 1.3 + s),
                 w3 = Wave(nowMs, 2'300, 0.7 + s);
    int fifoAverage = 97, fifoMax = 100;
    if (!overflow) {
        fifoAverage =
            std::clamp(static_cast<int>(remux * 70 / std::max<std::int64_t>(1, capacity) + 3 * w3), 0, 100);
        fifoMax = std::clamp(fifoAverage + 6 + static_cast<int>(2 * w1), 0, 100);
    }
    std::int64_t level = 0, quality = 0, field12 = 0, field13 = 0;
    if (input.kind == InputKind::Satellite) {
        // Boxes from hardware 3.0 on report the full 16-bit scale.
        const bool wide = hard_ >= 3.0f;
        if (locked) {
            level = wide ? std::llround(42'000 + 1'500 * w1 + 300 * w3) : std::llround(160 + 6 * w1);
            quality = wide ? std::llround(30'000 + 1'200 * w2) : std::llround(5'500 + 250 * w2);
        } else {
            level = wide ? std::llround(6'000 + 500 * w1) : std::llround(35 + 3 * w1);
        }
    } else if (input.kind == InputKind::Terrestrial) {
        level = locked ? std::llround(72 + 3 * w1) : std::llround(12 + 2 * w1);
        quality = locked ? std::llround(64 + 4 * w2) : 0;
    }
    if (input.kind != InputKind::Asi && locked) {
        field12 = std::llround(20 + 20 * w3);
        field13 = std::llround(118 + 6 * w2);
    }
    if (input.kind == InputKind::Asi) field13 = locked ? 188 : 0;
    const std::int64_t inputBitrate = locked ? InputBitrate(s) : 0;
    return Ok({Num(inputBitrate), Num(remux), Num(capacity), overflow ? "1" : "0", Num(fifoAverage),
               Num(fifoMax), Num(listState), Num(PercentOf(s, nowMs)), Num(overflowCount_[s]),
               locked ? "1" : "0", Num(level), Num(quality), Num(field12), Num(field13), "1"});
}

}  // namespace devsim
