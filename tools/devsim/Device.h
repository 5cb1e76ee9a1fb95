#pragma once
// The simulated transmodulator: turns one received command line into the bytes
// the box answers, and keeps what the commands wrote. No I/O and no clock of
// its own: every call gets the time in milliseconds, so tests can step it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Services.h"
#include "Wire.h"

namespace devsim {

enum class InputKind { Satellite, Terrestrial, Asi, None };
enum class OutputKind { DvbT, DvbC, DvbS };

// "SAT", "DVB-SAT", "DTT", "DVB-DTT", "ASI", "NONE"; an empty word is a
// satellite input, as the configurator reads it.
InputKind InputKindOf(std::string_view word);
// "DVB-T", "DVB-C", "DVB-S"; an empty word is a DVB-T output.
std::optional<OutputKind> OutputKindOf(std::string_view word);

// What the box is, as its "VERSION" reply tells, and how it behaves.
struct DeviceSettings {
    std::string hard = "3.10";
    std::string soft = "4.00";
    std::string serial = "000123";
    std::string input[2] = {"SAT", "NONE"};
    std::string output = "DVB-T";
    std::string ci = "CAM";
    std::string mode;                         // working-mode word; "" leaves it out of "VERSION"
    std::string camModule = "PowerCam V2.2";  // Windows-1252 bytes
    bool camInserted = true;
    // Firmware that knows only what its versions offer: a command outside its
    // version range is refused as unknown.
    bool strictGates = false;
    // A remultiplexer whose output lines carry fields 6 to 8 as a shared
    // list's do (source side, new-id flag 0, new id 0), the decrypt field
    // always before them.
    bool remuxFullLines = false;
    int services = 20;
    int downloadMs = 3000;
    int workingMode2 = 0;  // second working-mode byte, kept and reported as written
    // The CAM working mode's time-out, polling period, PMT to CA PMT delay and
    // CA PMT to CA PMT delay at start, in ms. A box set up by other means may
    // hold timings outside what a write may set (kCamTimingLimits).
    std::int64_t camTimings[4] = {3000, 1000, 500, 100};
    // The output channel at start, when given: its symbol rate in Ksym/s (a
    // DVB-C or DVB-S output) and its frequency in kHz. A box set up by other
    // means may hold values outside what "CHANNEL" may set.
    std::optional<std::int64_t> outputRate;
    std::optional<std::int64_t> outputFrequencyKhz;
};

// What "SETCAMWORKINGMODE" may set each CAM timing to, in ms, as the module
// takes them: the time-out and the polling period from 10 ms, the two
// delays from 0, each up to 10 s. A timing the box already holds is taken
// back as it is, inside these limits or not.
struct CamTimingLimit {
    std::int64_t low, high;
};
inline constexpr CamTimingLimit kCamTimingLimits[4] = {{10, 10'000}, {10, 10'000}, {0, 10'000}, {0, 10'000}};

// Replies the box gives besides its data.
inline constexpr std::string_view kOk = "OK\r\n";
inline constexpr std::string_view kUnknownCommand = "ERROR 1\r\n";  // a word the box does not know
inline constexpr std::string_view kBadValues = "ERROR 2\r\n";       // a known word with values it refuses

// Device error codes of the service lists.
namespace code {
inline constexpr int NoTransponder = 12;
inline constexpr int NotReady = 16;  // input list not ready / no service on the output
inline constexpr int OutOfRange = 17;
inline constexpr int Searching = 40;
inline constexpr int Downloading = 41;
inline constexpr int EmptyList = 60;
inline constexpr int FullList = 61;
inline constexpr int AlreadyThere = 62;  // add: already on the output; remove: not on the output
inline constexpr int NoSuchService = 63;
inline constexpr int Busy = 64;
inline constexpr int BadCommand = 99;
}  // namespace code

inline constexpr int kOutputCapacity = 64;  // services one output list can carry

class Device {
public:
    explicit Device(DeviceSettings settings, std::int64_t nowMs = 0);

    // The reply to one command line (without its CR LF), every line ended by CR LF.
    std::string Answer(std::string_view line, std::int64_t nowMs);

    // The Common Interface slot: pulling or inserting the module.
    void SetCamInserted(bool inserted, std::int64_t nowMs);
    bool CamInserted() const { return camInserted_; }
    // The serial number the "VERSION" reply names from now on, as another box
    // put on the same line.
    void SetSerial(const std::string& serial) { settings_.serial = serial; }
    // No input locks while set; cleared, each input locks again as after a tune.
    void SetNoLock(bool noLock, std::int64_t nowMs);
    // One of the box's own values changed by other means than the line
    // ("set NAME VALUES" on stdin): "output-frequency" (kHz) and
    // "output-rate" (Ksym/s) of the output channel, "tuning1" / "tuning2" in
    // the form "GETTUNER" reports, "nit1" / "nit2" as "SETNIT" sends them,
    // "cam-timers" as --cam-timers. Taken without the ranges of the line's
    // writes, as the start options are. Returns why it was not taken, or "".
    std::string SetOwnValue(std::string_view name, std::string_view values, std::int64_t nowMs);
    static bool IsOwnValueName(std::string_view name);

    bool DualInput() const { return inputs_[1].kind != InputKind::None; }
    bool SharedOutput() const;      // one output list fed by both inputs
    bool SharedOutputList() const;  // output lists in the shared form
    const DeviceSettings& Settings() const { return settings_; }
    std::string ModeWord() const { return modeWord_; }

    // Where an input's service list stands at a moment.
    enum class ListPhase { NoSignal, Acquiring, Searching, Downloading, Ready };
    ListPhase PhaseOf(int side, std::int64_t nowMs) const;
    int PercentOf(int side, std::int64_t nowMs) const;

private:
    struct SatTuning {
        std::int64_t ifKhz = 2'016'000;  // 11766 MHz on the 9750 MHz oscillator
        std::int64_t symbolRate = 27'500;
        std::int64_t fixed = 999;
        int tone = 0;
        int power = 1;  // 18 V
        int oscillator = 0;
    };
    struct DttTuning {
        std::int64_t frequencyKhz = 474'000;
        int band = 0;
    };
    struct Input {
        InputKind kind = InputKind::None;
        SatTuning sat;
        DttTuning dtt;
        std::optional<std::int64_t> tunedAt;  // nullopt: tuned long ago, list ready
        std::vector<Service> services;
    };
    struct DvbtChannel {
        std::int64_t frequencyKhz = 482'000;
        int fec = 2, mapping = 2, band = 0, mode = 1, guard = 0, inDepth = 0, cellIdOn = 0;
        std::int64_t cellId = 0;
    };
    struct DvbcChannel {
        std::int64_t frequencyKhz = 346'000;
        int mapping = 2, rolloff = 1;
        std::int64_t symbolRate = 6'900;
    };
    // Within what the configurator's DVB-S output dialog offers, so the
    // demo box is one it can tune unchanged.
    struct DvbsChannel {
        std::int64_t frequencyKhz = 770'000;
        int fec = 2, rolloff = 2;
        std::int64_t symbolRate = 10'000;
    };
    struct OnOutput {
        int source = 0;  // input side the service comes from
        int id = 0;
        int lcn = 0;
        int decrypt = 0;
    };
    struct Nit {
        int networkIdState = 0;
        std::int64_t networkId = 0;
        int transportIdState = 0;
        std::int64_t transportId = 0;
    };
    struct CamWorkingMode {
        int shortMode = 0;
        int commandMode = 0, monitor = 1;
        std::int64_t timings[4] = {};  // time-out, polling, PMT delay, CA PMT delay
    };

    std::string Dispatch(const CommandLine& command, std::int64_t nowMs);
    // Whether the firmware of these versions knows the command.
    bool Offers(const CommandLine& command) const;

    // One handler per command word, in the file of its concern (Device.cpp
    // says which).
    std::string Version() const;
    std::string GetTuner(const std::vector<std::string>& values, std::int64_t nowMs) const;
    std::string Tuner(const std::vector<std::string>& values, std::int64_t nowMs);
    std::string GetChannel() const;
    std::string Channel(const std::vector<std::string>& values);
    std::string GetListTuner(const std::vector<std::string>& values, std::int64_t nowMs) const;
    std::string GetListChannel(const std::vector<std::string>& values) const;
    std::string ServiceAdd(const std::vector<std::string>& values, std::int64_t nowMs);
    std::string ServiceRemove(const std::vector<std::string>& values, std::int64_t nowMs);
    std::string ServiceReset(const std::vector<std::string>& values, std::int64_t nowMs);
    std::string Status(const std::vector<std::string>& values, std::int64_t nowMs);
    std::string CamModuleInfo(std::int64_t nowMs) const;
    std::string CamModuleSupport(std::int64_t nowMs) const;
    std::string GetNit(const std::vector<std::string>& values, std::int64_t nowMs) const;
    std::string SetNit(const std::vector<std::string>& values);
    std::string GetCamWorkingMode() const;
    std::string SetCamWorkingMode(const std::vector<std::string>& values);
    std::string SetWorkingMode(const std::vector<std::string>& values);
    std::string Reset(std::int64_t nowMs);

    // The side named by a per-side command that carries only the side digit
    // (or nothing, which means input A).
    std::optional<int> SideOnly(const std::vector<std::string>& values) const;
    // Splits off the side digit of a service edit whose values without it
    // number `count`; a device error code when the values do not fit.
    struct EditTarget {
        int side = 0;
        int error = 0;
    };
    EditTarget SplitEditSide(std::vector<std::string>& values, std::size_t count) const;

    std::int64_t AcquireMs() const;
    bool HasSignal(int side) const;
    bool Locked(int side, std::int64_t nowMs) const;
    bool CamReady(std::int64_t nowMs) const;
    bool LongCamForm() const;
    std::vector<OnOutput> OutputList(int side) const;
    std::int64_t OutputCapacityBitrate() const;
    std::int64_t RemuxBitrate(int side, std::int64_t nowMs) const;
    std::int64_t InputBitrate(int side) const;
    const Service* FindService(int side, int id) const;
    static std::string ErrorReply(int code);

    DeviceSettings settings_;
    float hard_ = 0, soft_ = 0;
    OutputKind outputKind_ = OutputKind::DvbT;
    Input inputs_[2];
    DvbtChannel dvbt_;
    DvbcChannel dvbc_;
    DvbsChannel dvbs_;
    std::vector<OnOutput> onOutput_;
    Nit nit_[2];
    CamWorkingMode camMode_;
    int outputMode_ = 0;
    int workingMode_[2] = {0, 0};
    std::string modeWord_;
    bool camInserted_ = true;
    bool noLock_ = false;
    std::int64_t camInsertedAt_ = 0;
    bool camInsertedAtStart_ = true;
    int camResetCounter_ = 0;
    std::int64_t overflowCount_[2] = {0, 0};
};

}  // namespace devsim
