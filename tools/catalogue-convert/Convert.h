#pragma once
// Conversion of the scan tables into the program's two catalogues,
// "transponder.ini" (satellites and their transponders) and "terrestrial.ini"
// (regions and their channels).
#include <filesystem>
#include <string>
#include <vector>

namespace convert {

struct Conversion {
    std::string transponderIni;  // whole file, CR LF line ends
    std::string terrestrialIni;
    std::vector<std::filesystem::path> inputs;  // every table that was read
    std::vector<std::string> warnings;          // tables or entries left out, and why
    int satellites = 0, transponders = 0, regions = 0, channels = 0;
};

// Converts the chosen tables under tablesDir (the package's /usr/share/dvb).
// sourceLine is the text of the second comment line of both files, naming
// where the tables came from.
Conversion ConvertTables(const std::filesystem::path& tablesDir, const std::string& sourceLine);

// "Debian package dtv-scan-tables <version>" read from a dpkg status file, or
// "dtv-scan-tables, version unknown" when the package is not listed there.
std::string SourceDescription(const std::filesystem::path& dpkgStatus);

}  // namespace convert
