#pragma once
// devsim's command line and the control lines it reads on stdin.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Device.h"
#include "Faults.h"

namespace devsim {

struct Config {
    DeviceSettings device;
    FaultSettings faults;
    std::string link;  // symlink kept pointing at the pty ("" none)
    std::string log;   // command log ("" none, "-" stderr)
    bool help = false;
};

struct ParsedArguments {
    std::optional<Config> config;  // nullopt on a bad command line
    std::string error;             // why, for the operator
};

// The arguments after the program name.
ParsedArguments ParseArguments(const std::vector<std::string>& args);
std::string Usage();

struct ControlLine {
    enum class Kind { Empty, Fault, FaultsOff, Unplug, Replug, Quit, Serial, Set, Invalid };
    Kind kind = Kind::Empty;
    // Fault: the option name without dashes; Serial: the serial number; Set:
    // the value's name (Device::SetOwnValue)
    std::string name;
    std::int64_t value = 0;
    // Fault of one command word ("delay-word", "refuse-word", "no-reply-word"):
    // the word; "unplug-on": the word whose command pulls the adapter ("" none).
    std::string word;
    std::string values;  // Set: the values, as typed after the name
    std::string error;   // Invalid: why
};

// One line of stdin: "fault NAME VALUE" ("fault delay-word WORD:MS", "fault refuse-word WORD:CODE",
// "fault no-reply-word WORD" or "WORD:0", "fault unplug-on WORD"), "faults off", "unplug",
// "replug", "quit", "serial S", "set NAME VALUES".
ControlLine ParseControl(std::string_view line);

}  // namespace devsim
