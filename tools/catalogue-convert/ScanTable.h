#pragma once
// Reader for the DVBv5 initial-scan tables ("[CHANNEL]" sections of
// "KEY = VALUE" lines, "#" comments) that the dtv-scan-tables package ships.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace convert {

struct ScanSection {
    std::string name;                           // "CHANNEL" or a label such as "C23 BBC A"
    std::map<std::string, std::string> values;  // keys as written (upper case in the tables)
    std::vector<std::string> comments;          // comment lines between the previous section and this one
    int line = 0;                               // line of the "[...]" header, for messages

    // The value of key, or fallback when the section does not have it.
    std::string Value(const std::string& key, const std::string& fallback = std::string()) const;
};

struct ScanTable {
    std::vector<ScanSection> sections;
    std::vector<std::string> comments;  // every comment line of the file, in order
};

// Reads a table. Returns false with a reason when the file cannot be read.
bool ReadScanTable(const std::filesystem::path& path, ScanTable& table, std::string& error);

// Text without blanks (space, tab, CR, LF) at either end.
std::string Trim(const std::string& text);

}  // namespace convert
