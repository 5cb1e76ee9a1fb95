/*
 * Cuts command lines into a word and trimmed values, reads numbers out of text, and builds the
 * text and single-byte characters of replies. The functions share no state and call one another
 * only for small steps such as trimming. Text that cannot be used is answered with an empty
 * optional, 0 or "?", so a caller has to look at the result.
 */
#include "Wire.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace devsim {

// The result points into the caller's characters and must not outlive them.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

CommandLine SplitCommand(std::string_view line) {
    CommandLine result;
    line = Trim(line);
    const auto blank = line.find(' ');
    result.word = std::string(line.substr(0, blank));
    if (blank == std::string_view::npos) return result;
    std::string_view rest = Trim(line.substr(blank + 1));
    if (rest.empty()) return result;
    // Empty values keep their place: "1,,2" gives "1", "" and "2", and a comma at the end adds one
    // last empty value.
    while (true) {
        const auto comma = rest.find(',');
        result.values.emplace_back(Trim(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return result;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" would pass as 12 without
    // the comparison with end; a number too large arrives as an error code.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseInRange(std::string_view text, std::int64_t low, std::int64_t high) {
    const auto value = ParseInteger(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

float VersionNumber(std::string_view text) {
    const std::string copy(Trim(text));
    if (copy.empty()) return 0.0f;
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    // "3.10b" stops short of the end and counts as 0. strtof also accepts "inf" and "nan", which
    // isfinite refuses.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return 0.0f;
    return value;
}

namespace {
// Windows-1252 positions 0x80..0x9F that hold letters and signs.
constexpr char32_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToCp1252(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    // The index gives the byte: 0x20AC at index 0 becomes 0x80. A 0 marks an unassigned position.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == code && code != 0) return static_cast<char>(0x80 + i);
    return '?';
}
}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= utf8.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        // Only the lead byte is given up, and reading resumes at the next one, so C3 41 gives "?A"
        // and no good character is swallowed.
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out += ToCp1252(code);
        i += extra + 1;
    }
    return out;
}

std::string JoinValues(const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        out += values[i];
    }
    return out;
}

std::string ShortDecimal(double value) {
    const long tenths = std::lround(value * 10.0);
    std::string out = std::to_string(tenths / 10);
    // Integer division loses the sign between -1 and 0: -0.5 is -5 tenths, and -5 / 10 is 0, so
    // "-0" is set before ".5" follows.
    if (tenths < 0 && tenths / 10 == 0) out = "-0";
    if (tenths % 10 != 0) out += "." + std::to_string(std::labs(tenths % 10));
    return out;
}

}  // namespace devsim
