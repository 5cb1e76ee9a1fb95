// catalogue-convert: writes the program's catalogues "transponder.ini" and
// "terrestrial.ini" from the DVBv5 scan tables of the dtv-scan-tables package.
//
//   catalogue-convert --out DIR [--tables DIR] [--depfile FILE] [--dpkg-status FILE]
//
// --tables defaults to /usr/share/dvb and --dpkg-status (where the package
// version named in the files' header is read) to /var/lib/dpkg/status.
// --depfile writes the tables that were read, for the build to convert again
// when one of them changes. Tables that are missing, or that name a commercial
// listing site as their source, are left out with a warning.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Convert.h"

namespace {

// Writes through a temporary file and a rename, so that the build never sees
// half a catalogue.
bool WriteFile(const std::filesystem::path& path, const std::string& content) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(content.data(), static_cast<std::streamsize>(content.size()))) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

std::string Escaped(const std::filesystem::path& path) {
    std::string text;
    for (char c : path.string()) {
        if (c == ' ' || c == '#') text += '\\';
        if (c == '$') text += '$';
        text += c;
    }
    return text;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: catalogue-convert --out DIR [--tables DIR] [--depfile FILE] [--dpkg-status FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path tables = "/usr/share/dvb", out, depfile, dpkgStatus = "/var/lib/dpkg/status";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (option == "--tables")
            tables = value;
        else if (option == "--out")
            out = value;
        else if (option == "--depfile")
            depfile = value;
        else if (option == "--dpkg-status")
            dpkgStatus = value;
        else
            return Usage();
    }
    if (out.empty()) return Usage();

    const convert::Conversion result = convert::ConvertTables(tables, convert::SourceDescription(dpkgStatus));
    for (const std::string& warning : result.warnings)
        std::fprintf(stderr, "catalogue-convert: %s\n", warning.c_str());
    if (result.satellites == 0 || result.regions == 0) {
        std::fprintf(stderr, "catalogue-convert: no usable tables under %s\n", tables.string().c_str());
        return 1;
    }

    std::error_code error;
    std::filesystem::create_directories(out, error);
    const std::filesystem::path transponder = out / "transponder.ini", terrestrial = out / "terrestrial.ini";
    if (!WriteFile(transponder, result.transponderIni) || !WriteFile(terrestrial, result.terrestrialIni)) {
        std::fprintf(stderr, "catalogue-convert: cannot write into %s\n", out.string().c_str());
        return 1;
    }
    if (!depfile.empty()) {
        std::string rule = Escaped(transponder) + " " + Escaped(terrestrial) + ":";
        for (const auto& input : result.inputs) rule += " \\\n  " + Escaped(input);
        if (std::filesystem::exists(dpkgStatus)) rule += " \\\n  " + Escaped(dpkgStatus);
        if (!WriteFile(depfile, rule + "\n")) {
            std::fprintf(stderr, "catalogue-convert: cannot write %s\n", depfile.string().c_str());
            return 1;
        }
    }
    std::printf("catalogue-convert: %d satellites, %d transponders; %d regions, %d channels\n",
                result.satellites, result.transponders, result.regions, result.channels);
    return 0;
}
