/*
 * Parses a scan table line by line into sections, each holding its key values and the comments
 * that stood before its header. ReadScanTable puts each line through Trim, which also drops a CR
 * kept by the binary read; ScanSection::Value then looks up the stored keys.
 */
#include "ScanTable.h"

#include <fstream>

namespace convert {

// The fallback stands in only for an absent key; a key with nothing after "=" yields the empty
// string.
std::string ScanSection::Value(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool ReadScanTable(const std::filesystem::path& path, ScanTable& table, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    table = ScanTable{};
    std::vector<std::string> pendingComments;
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty()) continue;
        if (line.front() == '#') {
            table.comments.push_back(line);
            pendingComments.push_back(line);
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            ScanSection section;
            section.name = Trim(line.substr(1, line.size() - 2));
            section.comments = std::move(pendingComments);
            section.line = lineNumber;
            // The move leaves the vector's content unspecified, so it is emptied before the next
            // section's comments are collected.
            pendingComments.clear();
            table.sections.push_back(std::move(section));
            continue;
        }
        auto equals = line.find('=');
        if (equals == std::string::npos || table.sections.empty()) continue;
        // A key line ends the run of comments that could describe the next section.
        pendingComments.clear();
        // Splits at the first "=", so a value may contain more of them; a repeated key keeps its
        // last value.
        table.sections.back().values[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
    }
    return true;
}

}  // namespace convert
