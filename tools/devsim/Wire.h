#pragma once
// Text helpers for the device's side of the serial protocol: splitting a
// command into its word and values, strict number reading, and the
// Windows-1252 bytes the box puts on the line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devsim {

constexpr std::string_view kEol = "\r\n";

std::string_view Trim(std::string_view text);

// A command line as the box reads it: the word up to the first blank, then the
// values separated by ",", each trimmed. "GETTUNER 1" gives {"GETTUNER", {"1"}},
// "SETMODE microchip, 1 ,0" gives {"SETMODE", {"microchip", "1", "0"}}.
struct CommandLine {
    std::string word;
    std::vector<std::string> values;
};
CommandLine SplitCommand(std::string_view line);

// Decimal integer with an optional "-", nothing else (no blanks, no "+", no
// fraction); nullopt when the text is not one or does not fit 64 bits.
std::optional<std::int64_t> ParseInteger(std::string_view text);
// The same, limited to [low, high].
std::optional<std::int64_t> ParseInRange(std::string_view text, std::int64_t low, std::int64_t high);

// A version text ("3.10") as the single-precision number the configurator
// compares with its thresholds; a text that is no number counts as 0.
float VersionNumber(std::string_view text);

// UTF-8 (as typed on the command line) to the Windows-1252 bytes the box sends;
// characters the code page lacks become "?".
std::string Utf8ToCp1252(std::string_view utf8);

// Joins values with ", " as every reply of the box does.
std::string JoinValues(const std::vector<std::string>& values);

// Decimal text of a number with at most one decimal, without a trailing ".0"
// (offsets in kHz: "-37.5", "25").
std::string ShortDecimal(double value);

}  // namespace devsim
