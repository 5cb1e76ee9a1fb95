#pragma once
// Reading the satellite catalogue "transponder.ini" for the satellite input
// tuning dialog: the satellites of section "List" (key = orbital position in
// tenths of a degree counted eastwards, value = name) and, per satellite, a
// section with "0" = N and the transponder entries "1".."N", each
// "frequency MHz,V|H,symbol rate Ksym/s[,ignored fields]".
//
// The readers fill the catalogue fields of model::InputData (SatelliteKeys,
// TransponderEntries, SatelliteName) and return what the dialog's two grids
// show. Grid rows are 1-based as on screen (row 0 is the header); positions
// in the lists are 0-based.
//
// Texts are returned as read. A value that is to reach the device goes
// through TransponderFrequency, TransponderSymbolRate and TransponderLnbPower
// of the entry, never through a grid cell's text.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace app {

// The satellite selected at start-up.
inline const QString DefaultSatelliteKey = QStringLiteral("0130");
// What a missing or empty transponder entry is held as.
inline const QString TransponderPlaceholder = QStringLiteral(", , , ");

// The keys of section "List" in file order; empty when the file or the
// section is missing or has no keys.
QStringList ReadSatelliteKeys(const QString& FileName);

// How a key shows in the satellite grid: "13.0° E", "40.5° W" (positions above
// 180 degrees are west), with the locale's decimal separator. A key that is
// not four digits has no position: "-".
QString SatelliteOrbitText(const QString& Key);

struct SatelliteGridRow {
    QString Orbit;
    QString Name;
};

struct SatelliteList {
    QStringList Keys;
    // One row per key, in list order. A key with an empty name shows "-" and
    // text 89 ("None"). An empty list shows one placeholder row "-", "-".
    QList<SatelliteGridRow> Rows;
    // The grid row of key "0130" when it has a name; 0 when there is none and
    // no row is chosen.
    int DefaultRow = 0;
};

// Reads the satellite list once, as the dialog does when it is created:
// SatelliteKeys of both sides := the keys; when there are keys, each side's
// SatelliteName := the name of the key at its SatelliteRow. A stored row that
// names no key (config.ini's default 74 on a shorter list, a negative row)
// leaves that side's name as it was, as does an empty list.
SatelliteList LoadSatelliteList(const QString& FileName);

// The 0-based position in Keys (the keys of FileName's "List") of the
// satellite selected at start-up, key "0130" with a name; nothing when the
// list has no such key.
std::optional<int> DefaultSatellitePosition(const QString& FileName, const QStringList& Keys);

// The name of the satellite at a grid row of SatelliteKeys, or Default when
// the row names no key.
QString LookUpSatelliteName(const QString& FileName, int GridRow, const QString& Default);

struct TransponderGridRow {
    QString Frequency;
    QString Polarization;
    QString SymbolRate;
};

struct TransponderList {
    // False when the grid row named no satellite (an empty catalogue): nothing
    // was read and TransponderEntries were left as they were.
    bool Loaded = false;
    QStringList Entries;
    // One row per entry, the first three fields of it; blank for a
    // placeholder. Without entries one row "-", "-", "-".
    QList<TransponderGridRow> Rows;
};

// Reads the transponders of the satellite at a grid row, as every change of
// the satellite grid's current cell does: InputData[0].TransponderEntries :=
// entries "1".."N" of its section, entry n at position n - 1, an empty or
// missing entry held as ", , , ". A missing section or key "0", and a count
// that is not a clean whole number, give a loaded list without entries. The
// list of side A serves whichever side the dialog edits.
TransponderList LoadSatelliteTransponders(const QString& FileName, int GridRow);

// Numbers of an entry, only when the field is a clean whole number (digits
// only): frequency in MHz (field 1) and symbol rate in Ksym/s (field 3).
std::optional<std::int32_t> TransponderFrequency(const QString& Entry);
std::optional<std::int32_t> TransponderSymbolRate(const QString& Entry);
// LNB power of an entry's polarization (field 2, compared exactly):
// "V" 0 (vertical, 13 V), "H" 1 (horizontal, 18 V), anything else 2 (off).
std::uint8_t TransponderLnbPower(const QString& Entry);

// The 0-based position of the first entry whose frequency is Frequency; an
// entry without a clean frequency (a placeholder) never matches.
std::optional<int> FindTransponderByFrequency(const QStringList& Entries, std::int32_t Frequency);

// The satellite grid row the dialog selects on opening for a side: its
// SatelliteRow + 1, or 0 when the grid (GridRowCount rows, header included)
// has no such row and the selection stays as it is.
int StoredSatelliteGridRow(int Side, int GridRowCount);
// The transponder grid row for a side on opening: with a loaded list, the row
// of the first entry at the side's SatFrequency, else its TransponderRow + 1;
// without one, row 1. 0 when the grid has no such row.
int StoredTransponderGridRow(int Side, bool ListLoaded, int GridRowCount);

}  // namespace app
