// The box's command dispatch and its identity: which firmware knows which
// command, the handler of each word, "VERSION", "RESET", and the side a
// per-side command names. The handlers of the inputs are in DeviceInputs.cpp,
// of the output channel in DeviceOutput.cpp, of the output's services in
// DeviceOutputServices.cpp, of "STATUS" in DeviceStatus.cpp, and of the NIT,
// the Common Interface and the working modes in DeviceSettingsReplies.cpp.
#include "Device.h"

#include <algorithm>

#include "DeviceReplies.h"

namespace devsim {

InputKind InputKindOf(std::string_view word) {
    if (word.empty() || word == "SAT" || word == "DVB-SAT") return InputKind::Satellite;
    if (word == "DTT" || word == "DVB-DTT") return InputKind::Terrestrial;
    if (word == "ASI") return InputKind::Asi;
    return InputKind::None;
}

std::optional<OutputKind> OutputKindOf(std::string_view word) {
    if (word.empty() || word == "DVB-T") return OutputKind::DvbT;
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

}  // namespace devsim
