/*
 * Turns a simulated box's reply text into fields that tests can check, and builds the settings for
 * such boxes. A reply is cut into lines, checked as a single OK line, then split at its commas;
 * width and integer checks work on the resulting strings. Malformed replies are recorded as test
 * failures without stopping the caller, so the parsing must cope with whatever text it gets.
 */
#pragma once
// Reading the simulated box's replies the way the configurator does, and the
// settings of the boxes the devsim tests build.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "devsim/Device.h"
#include "devsim/Wire.h"

namespace devsimtest {

using namespace devsim;

// A closing CRLF adds no empty line, so "A\r\nB\r\n" gives two entries; an unterminated tail is
// kept as the last one.
inline std::vector<std::string> SplitLines(const std::string& reply) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < reply.size()) {
        const auto eol = reply.find("\r\n", at);
        if (eol == std::string::npos) {
            lines.push_back(reply.substr(at));
            break;
        }
        lines.push_back(reply.substr(at, eol - at));
        at = eol + 2;
    }
    return lines;
}

// The fields of a one-line "OK ..." reply, blanks around them removed; fails
// the test when the reply is not one such line.
inline std::vector<std::string> OkFields(const std::string& reply) {
    EXPECT_TRUE(reply.starts_with("OK ")) << reply;
    EXPECT_TRUE(reply.ends_with("\r\n")) << reply;
    EXPECT_EQ(SplitLines(reply).size(), 1u) << reply;
    EXPECT_EQ(reply.find("ERROR"), std::string::npos) << reply;
    std::vector<std::string> fields;
    // The checks above don't return, and a shorter reply would make the unsigned size() - 5 wrap
    // around.
    if (reply.size() < 5) return fields;
    // Drops "OK " (3) and CRLF (2): "OK 1, 2\r\n" has 9 characters, leaving the 4 of "1, 2".
    const std::string body = reply.substr(3, reply.size() - 5);
    std::size_t at = 0;
    while (true) {
        const auto comma = body.find(',', at);
        // Without a further comma the count is huge, and substr clamps it to the end of the body.
        fields.emplace_back(Trim(std::string_view(body).substr(at, comma - at)));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return fields;
}

enum class Width { Byte, Int16, Int32, Single };

inline bool Fits(const std::string& field, Width width) {
    if (width == Width::Single) {
        char* end = nullptr;
        std::strtod(field.c_str(), &end);
        // strtod must consume the whole field, so "1.5x" fails; an empty field would otherwise
        // pass.
        return !field.empty() && end == field.c_str() + field.size();
    }
    const auto value = ParseInteger(field);
    if (!value) return false;
    switch (width) {
        case Width::Byte:
            return *value >= 0 && *value <= 255;
        case Width::Int16:
            return *value >= -32768 && *value <= 32767;
        default:
            return *value >= INT32_MIN && *value <= INT32_MAX;
    }
}

inline void ExpectWidths(const std::vector<std::string>& fields, const std::vector<Width>& widths) {
    // Returns from this helper on a mismatch, keeping widths[i] in range below.
    ASSERT_EQ(fields.size(), widths.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_TRUE(Fits(fields[i], widths[i])) << "field " << i << " = \"" << fields[i] << "\"";
}

inline std::int64_t IntField(const std::string& reply, std::size_t index) {
    const auto fields = OkFields(reply);
    if (index >= fields.size()) {
        ADD_FAILURE() << "no field " << index << " in " << reply;
        return 0;
    }
    // A non-integer field records no failure here; the caller's comparison has to catch this
    // value.
    return ParseInteger(fields[index]).value_or(-999'999);
}

inline DeviceSettings Settings(std::string hard = "3.10", std::string soft = "4.00") {
    DeviceSettings settings;
    settings.hard = std::move(hard);
    settings.soft = std::move(soft);
    return settings;
}

inline DeviceSettings Dual(std::string input1, std::string input2, std::string mode = "") {
    DeviceSettings settings;
    settings.input[0] = std::move(input1);
    settings.input[1] = std::move(input2);
    settings.mode = std::move(mode);
    return settings;
}

inline constexpr std::int64_t kLater = 1'000'000;  // long after every download has ended

}  // namespace devsimtest
