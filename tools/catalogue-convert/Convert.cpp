#include "Convert.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <cstring>
#include <map>
#include <regex>
#include <set>

#include "BandPlans.h"
#include "ScanTable.h"

namespace convert {
namespace {

// The catalogue takes every satellite table of the package, merged by the
// orbital position in the table's name ("Astra-1KR-19.2E"). These positions
// have a name of our own and a table that is read first, so its transponder
// data wins where two tables list the same transponder; any other position is
// named after its tables.
struct NamedPosition {
    const char* position;  // degrees with one decimal, then E or W
    const char* name;
    const char* table;  // relative to the tables folder
};

constexpr NamedPosition NamedPositions[] = {
    {"9.0E", "Eurobird 9", "dvb-s/Eutelsat9-9.0E"},
    {"13.0E", "Hot Bird", "dvb-s/Hotbird-13.0E"},
    {"16.0E", "Eutelsat W2", "dvb-s/EutelsatW2-16E"},
    {"19.2E", "Astra 1", "dvb-s/Astra-19.2E"},
    {"23.5E", "Astra 3", "dvb-s/Astra-23.5E"},
    {"28.2E", "Astra 2", "dvb-s/Astra-28.2E"},
    {"42.0E", "Turksat", "dvb-s/Turksat-42.0E"},
    {"105.5E", "AsiaSat 3S (C band)", "dvb-s/AsiaSat3S_C-105.5E"},
    {"119.0W", "Anik F3", "dvb-s/Anik-F3-119.0W"},
    {"61.0W", "Amazonas", "dvb-s/Amazonas3-61.0W"},
    {"30.0W", "Hispasat", "dvb-s/Hispasat-30.0W"},
    {"7.0W", "Nilesat 101/102", "dvb-s/Nilesat101+102-7.0W"},
    {"5.0W", "Eutelsat 5 West A", "dvb-s/Eutelsat5_5.0W"},
    {"1.0W", "Thor", "dvb-s/Thor-1.0W"},
};

// The regions, in list order. The program selects region "0146" at start-up,
// so the keys are numbered consecutively such that the CEPT plan gets it.
struct RegionSource {
    const char* name;
    const char* table;
    BandPlan plan;
};

constexpr RegionSource Regions[] = {
    {"Australia", "dvb-t/auto-Australia", BandPlan::Australia},
    {"Australia - Sydney", "dvb-t/au-Sydney", BandPlan::Australia},
    {"Europe (CEPT plan)", "dvb-t/auto-Default", BandPlan::Europe},
    {"Europe (CEPT plan with +/-167 kHz offsets)", "dvb-t/auto-With167kHzOffsets", BandPlan::Europe},
    {"Germany (DVB-T2)", "dvb-t/de-All", BandPlan::Europe},
    {"Germany - cable Hannover (DVB-C)", "dvb-c/de-Kabel_Deutschland-Hannover", BandPlan::Cable},
    {"Taiwan", "dvb-t/auto-Taiwan", BandPlan::Taiwan},
    {"United Kingdom - Crystal Palace", "dvb-t/uk-CrystalPalace", BandPlan::Europe},
};
constexpr int DefaultRegionIndex = 2;
constexpr int DefaultRegionKey = 146;

// What the tuner can receive: the C band with the 5150 MHz oscillator and
// the Ku band with the 9750 and 10600 MHz oscillators.
constexpr long CBandLow = 3400, CBandHigh = 4200, KuBandLow = 10700, KuBandHigh = 12750;
constexpr long SymbolRateLow = 100, SymbolRateHigh = 45000;  // Ksym/s

// Texts of the scan tables and what the catalogue writes for them.
struct Mapping {
    const char* table;
    const char* catalogue;
};

// LNB voltage letter, then the table's own polarization. Circular
// polarization takes the voltage Linux DVB drivers give it: right-hand 13 V
// (V), left-hand 18 V (H).
constexpr Mapping Polarizations[] = {
    {"VERTICAL", "VV"}, {"HORIZONTAL", "HH"}, {"RIGHT", "VR"}, {"LEFT", "HL"}};
constexpr Mapping Modulations[] = {{"PSK/8", "8PSK"}, {"APSK/16", "16APSK"}, {"APSK/32", "32APSK"}};
// Band codes of the terrestrial catalogue: 0 = 6 MHz, 1 = 7 MHz, 2 = 8 MHz.
constexpr Mapping BandCodes[] = {{"6000000", "0"}, {"7000000", "1"}, {"8000000", "2"}};

template <size_t N>
const char* Mapped(const Mapping (&mappings)[N], const std::string& text) {
    for (const Mapping& mapping : mappings)
        if (text == mapping.table) return mapping.catalogue;
    return nullptr;
}

// A whole, non-negative number written in digits only.
bool ParseCount(const std::string& text, long long& value) {
    if (text.empty() || text.size() > 15) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Rounds a count of units to thousands, a half going up (kHz -> MHz, Hz -> kHz).
long Thousands(long long units) { return static_cast<long>((units + 500) / 1000); }

// Field text the catalogue can hold: printable ASCII without the field separator.
std::string FieldText(const std::string& text) {
    std::string clean = Trim(text);
    for (char& c : clean)
        if (c < 0x20 || c > 0x7e || c == ',') c = '_';
    return clean;
}

std::string FourDigits(int key) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04d", key);
    return buffer;
}

// "13.0E" -> "0130"; "30.0W" -> "3300" (west positions counted eastwards);
// "16E" -> "0160".
std::string SatelliteKey(const std::string& degrees, char side) {
    const auto dot = degrees.find('.');
    const int whole = std::stoi(degrees.substr(0, dot));
    const int tenths = whole * 10 + (dot == std::string::npos ? 0 : degrees[dot + 1] - '0');
    return FourDigits(side == 'W' ? 3600 - tenths : tenths);
}

// A satellite table's file name: the satellite, then the orbital position
// ("Astra-1KR-19.2E", "Eutelsat5_5.0W", "EutelsatW2-16E"); "_C" after the
// satellite marks a C-band table.
struct SatelliteTableName {
    std::string satellite;  // as the operator reads it: "Astra 1KR", "AMC10 (C band)"
    std::string key;
};

bool ParseSatelliteTableName(const std::string& fileName, SatelliteTableName& out) {
    static const std::regex form(R"(^(.+)[-_]([0-9]{1,3}(\.[0-9])?)([EW])$)");
    std::smatch match;
    if (!std::regex_match(fileName, match, form)) return false;
    std::string satellite = match[1].str();
    std::string band;
    if (satellite.size() > 2 && satellite.compare(satellite.size() - 2, 2, "_C") == 0) {
        satellite.resize(satellite.size() - 2);
        band = " (C band)";
    }
    for (char& c : satellite)
        if (c == '-' || c == '_') c = ' ';
    out.satellite = FieldText(satellite) + band;
    out.key = SatelliteKey(match[2].str(), match[4].str()[0]);
    return std::stoi(match[2].str()) <= 180;
}

struct Transponder {
    long frequency = 0;  // MHz
    char polarization = 0;
    std::string text;
};

// The catalogue entry of a scan-table section: frequency, V or H, symbol
// rate, then delivery system, FEC, modulation and the table's polarization
// (ignored by the program).
bool ToTransponder(const ScanSection& section, Transponder& out, std::string& problem) {
    long long hertz = 0, rate = 0;
    if (!ParseCount(section.Value("FREQUENCY"), hertz) || !ParseCount(section.Value("SYMBOL_RATE"), rate)) {
        problem = "no frequency or symbol rate";
        return false;
    }
    const std::string polarization = section.Value("POLARIZATION");
    const char* voltages = Mapped(Polarizations, polarization);
    if (!voltages) {
        problem = "polarization \"" + polarization + "\"";
        return false;
    }
    const char lnb = voltages[0], source = voltages[1];
    const std::string modulation = section.Value("MODULATION", "QPSK");
    const char* modulationName = Mapped(Modulations, modulation);
    out.frequency = Thousands(hertz);  // the tables give satellite frequencies in kHz
    out.polarization = lnb;
    const long symbolRate = Thousands(rate);
    out.text = std::to_string(out.frequency) + "," + lnb + "," + std::to_string(symbolRate) + "," +
               FieldText(section.Value("DELIVERY_SYSTEM", "DVBS")) + "," +
               FieldText(section.Value("INNER_FEC", "AUTO")) + "," +
               FieldText(modulationName ? modulationName : modulation) + "," + source;
    const bool receivable = (out.frequency >= CBandLow && out.frequency <= CBandHigh) ||
                            (out.frequency >= KuBandLow && out.frequency <= KuBandHigh);
    if (!receivable || symbolRate < SymbolRateLow || symbolRate > SymbolRateHigh) {
        problem.clear();  // outside the tuner's ranges: left out without a warning
        return false;
    }
    return true;
}

struct TerrestrialChannel {
    long frequency = 0;  // kHz
    std::string text;
};

// "## TCN - CH8 - Nine Network" before a section: service and channel.
bool ServiceComment(const ScanSection& section, std::string& service, std::string& channel) {
    for (auto it = section.comments.rbegin(); it != section.comments.rend(); ++it) {
        if (it->rfind("## ", 0) != 0) continue;
        const std::string body = it->substr(3);
        const auto first = body.find(" - ");
        const auto second = first == std::string::npos ? first : body.find(" - ", first + 3);
        if (second == std::string::npos) continue;
        service = Trim(body.substr(0, first));
        channel = Trim(body.substr(first + 3, second - first - 3));
        return !service.empty() && !channel.empty();
    }
    return false;
}

// The catalogue entry: channel name, centre frequency in MHz, delivery
// system, modulation (both ignored by the program) and band code
// 0 = 6 MHz, 1 = 7 MHz, 2 = 8 MHz.
bool ToChannel(const ScanSection& section, BandPlan plan, TerrestrialChannel& out, std::string& problem,
               std::vector<std::string>& warnings, const std::string& where) {
    long long hertz = 0;
    if (!ParseCount(section.Value("FREQUENCY"), hertz)) {
        problem = "no frequency";
        return false;
    }
    out.frequency = Thousands(hertz);
    std::string system = section.Value("DELIVERY_SYSTEM", "DVBT");
    const bool cable = system.rfind("DVBC", 0) == 0;
    if (cable) system = "DVBC";
    char band = 0;
    if (cable) {
        band = '2';  // the European cable raster is 8 MHz wide
    } else {
        const std::string width = section.Value("BANDWIDTH_HZ");
        const char* code = Mapped(BandCodes, width);
        if (!code) {
            problem = "bandwidth \"" + width + "\"";
            return false;
        }
        band = code[0];
    }
    std::string name;
    if (section.name != "CHANNEL") {
        name = section.name;  // the table labels its channels itself
    } else {
        name = ChannelName(plan, out.frequency);
        std::string service, channel;
        if (ServiceComment(section, service, channel)) {
            if (BaseChannelName(name) == channel)
                name += " " + service;
            else
                warnings.push_back(where + ": comment names " + channel + ", the band plan " + name);
        }
    }
    out.text = FieldText(name) + "," + MegahertzText(out.frequency) + "," + FieldText(system) + "," +
               FieldText(section.Value("MODULATION", "QAM/AUTO")) + "," + band;
    return true;
}

void Line(std::string& file, const std::string& text) { file += text + "\r\n"; }

std::string Header(const std::string& what, const std::string& sourceLine) {
    std::string header;
    Line(header, "; " + what + ", converted from dtv-scan-tables (LGPL-2.1-or-later) by catalogue-convert");
    Line(header, "; source: " + sourceLine);
    return header;
}

// Writes one section per key in list order: "0" = N, then "1".."N".
void Section(std::string& file, const std::string& key, const std::vector<std::string>& entries) {
    Line(file, "[" + key + "]");
    Line(file, "0=" + std::to_string(entries.size()));
    for (size_t n = 0; n < entries.size(); ++n) Line(file, std::to_string(n + 1) + "=" + entries[n]);
}

struct Listed {
    std::string key, name;
    std::vector<std::string> entries;
};

std::string CatalogueFile(const std::string& what, const std::string& sourceLine,
                          const std::vector<Listed>& list) {
    std::string file = Header(what, sourceLine);
    Line(file, "[List]");
    for (const Listed& item : list) Line(file, item.key + "=" + item.name);
    for (const Listed& item : list) Section(file, item.key, item.entries);
    return file;
}

bool ReadTable(const std::filesystem::path& dir, const std::string& relative, ScanTable& table,
               Conversion& result) {
    const std::filesystem::path path = dir / relative;
    std::string error;
    if (!ReadScanTable(path, table, error)) {
        result.warnings.push_back(relative + ": " + error + ", left out");
        return false;
    }
    result.inputs.push_back(path);
    return true;
}

// One orbital position: its name and its tables, the one read first at the
// front.
struct Position {
    std::string name;
    std::vector<std::string> tables;  // relative to the tables folder
    std::vector<std::string> satellites;
};

std::map<std::string, Position> SatellitePositions(const std::filesystem::path& dir, Conversion& result) {
    std::map<std::string, Position> positions;
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "dvb-s", error))
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    if (!error) result.inputs.push_back(dir / "dvb-s");  // a table added or removed converts again
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        SatelliteTableName table;
        if (!ParseSatelliteTableName(file, table)) {
            result.warnings.push_back("dvb-s/" + file + ": no orbital position in the name, left out");
            continue;
        }
        Position& position = positions[table.key];
        position.tables.push_back("dvb-s/" + file);
        if (std::find(position.satellites.begin(), position.satellites.end(), table.satellite) ==
            position.satellites.end())
            position.satellites.push_back(table.satellite);
    }
    for (auto& [key, position] : positions) {
        for (const std::string& satellite : position.satellites)
            position.name += (position.name.empty() ? "" : " / ") + satellite;
        for (const NamedPosition& named : NamedPositions) {
            const std::string degrees(named.position, std::strlen(named.position) - 1);
            if (SatelliteKey(degrees, named.position[std::strlen(named.position) - 1]) != key) continue;
            position.name = named.name;
            const auto first = std::find(position.tables.begin(), position.tables.end(), named.table);
            if (first != position.tables.end()) std::rotate(position.tables.begin(), first, first + 1);
        }
    }
    return positions;
}

std::vector<Listed> ConvertSatellites(const std::filesystem::path& dir, Conversion& result) {
    std::vector<Listed> list;
    for (const auto& [key, position] : SatellitePositions(dir, result)) {
        std::vector<Transponder> transponders;
        // A transponder (frequency and polarization) is taken once, from the
        // first table that lists it.
        std::set<std::pair<long, char>> seen;
        for (const std::string& relative : position.tables) {
            ScanTable table;
            if (!ReadTable(dir, relative, table, result)) continue;
            for (const ScanSection& section : table.sections) {
                Transponder transponder;
                std::string problem;
                if (ToTransponder(section, transponder, problem)) {
                    if (seen.insert({transponder.frequency, transponder.polarization}).second)
                        transponders.push_back(transponder);
                } else if (!problem.empty()) {
                    result.warnings.push_back(relative + " line " + std::to_string(section.line) + ": " +
                                              problem + ", left out");
                }
            }
        }
        if (transponders.empty()) continue;  // nothing the tuner can receive
        std::stable_sort(transponders.begin(), transponders.end(),
                         [](const Transponder& a, const Transponder& b) {
                             return a.frequency != b.frequency ? a.frequency < b.frequency
                                                               : a.polarization < b.polarization;
                         });
        Listed item{key, position.name, {}};
        for (const Transponder& transponder : transponders) item.entries.push_back(transponder.text);
        result.transponders += static_cast<int>(item.entries.size());
        list.push_back(std::move(item));
    }
    result.satellites = static_cast<int>(list.size());
    return list;
}

std::vector<Listed> ConvertRegions(const std::filesystem::path& dir, Conversion& result) {
    std::vector<Listed> list;
    int index = 0;
    for (const RegionSource& source : Regions) {
        const std::string key = FourDigits(DefaultRegionKey - DefaultRegionIndex + index++);
        ScanTable table;
        if (!ReadTable(dir, source.table, table, result)) continue;
        std::vector<TerrestrialChannel> channels;
        for (const ScanSection& section : table.sections) {
            TerrestrialChannel channel;
            std::string problem;
            const std::string where = std::string(source.table) + " line " + std::to_string(section.line);
            if (ToChannel(section, source.plan, channel, problem, result.warnings, where))
                channels.push_back(channel);
            else
                result.warnings.push_back(where + ": " + problem + ", left out");
        }
        std::stable_sort(channels.begin(), channels.end(),
                         [](const TerrestrialChannel& a, const TerrestrialChannel& b) {
                             return a.frequency < b.frequency;
                         });
        Listed item{key, source.name, {}};
        long last = -1;
        for (const TerrestrialChannel& channel : channels) {
            if (channel.frequency == last) continue;  // one entry per frequency: the first in the table
            last = channel.frequency;
            item.entries.push_back(channel.text);
        }
        result.channels += static_cast<int>(item.entries.size());
        list.push_back(std::move(item));
    }
    result.regions = static_cast<int>(list.size());
    return list;
}

}  // namespace

Conversion ConvertTables(const std::filesystem::path& tablesDir, const std::string& sourceLine) {
    Conversion result;
    result.transponderIni =
        CatalogueFile("Satellites and their transponders", sourceLine, ConvertSatellites(tablesDir, result));
    result.terrestrialIni = CatalogueFile("Terrestrial and cable channels by region", sourceLine,
                                          ConvertRegions(tablesDir, result));
    return result;
}

std::string SourceDescription(const std::filesystem::path& dpkgStatus) {
    std::ifstream in(dpkgStatus);
    std::string line;
    bool inPackage = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty())
            inPackage = false;
        else if (line == "Package: dtv-scan-tables")
            inPackage = true;
        else if (inPackage && line.rfind("Version: ", 0) == 0)
            return "Debian package dtv-scan-tables " + Trim(line.substr(9));
    }
    return "dtv-scan-tables, version unknown";
}

}  // namespace convert
