#pragma once
// Reading the terrestrial catalogue "terrestrial.ini" for the three dialogs
// that pick a channel from it: the terrestrial input dialog, the DVB-T output
// dialog and the DVB-C output dialog. Section "List" holds one key per region
// (four digits; the default region is "0146") with its name; each region's
// section holds "0" = N and the channel entries "1".."N", each
// "name,centre MHz,-,-,band code" (band code "0" 6 MHz, "1" 7 MHz, "2" 8 MHz).
//
// Each dialog keeps its own catalogue fields in the device model; the
// readers take the dialog (TerrestrialCatalogueUser) and the side and work on
// that dialog's fields. RegionKeys hold the keys and one empty element after
// them, ChannelEntries the entries and one empty element after them (a region
// without channels: one empty element). Grid rows are 1-based as on screen
// (row 0 is the header); positions in the lists are 0-based.
//
// Texts are returned as read. A value that is to reach the device goes
// through ChannelFrequency and ChannelBandCode of the entry, never through a
// grid cell's text.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace app {

// The region selected at start-up.
inline const QString DefaultRegionKey = QStringLiteral("0146");
// What a missing or empty channel entry is held as.
inline const QString ChannelPlaceholder = QStringLiteral(", , , ");

enum class TerrestrialCatalogueUser {
    Input,       // frmSintoniaDTT: DttRegionKeys ... DttChannelName, DttFrequency of InputData
    DvbtOutput,  // frmSintoniaTV: DvbtRegionKeys ... DvbtChannelName, DvbtFrequency of OutputData
    DvbcOutput,  // frmSintoniaCable: DvbcRegionKeys ... DvbcChannelName, DvbcFrequency of OutputData
};

// The catalogue fields of one dialog and side in the device model.
struct TerrestrialCatalogueFields {
    QStringList& RegionKeys;
    std::int16_t& RegionRow;
    QStringList& ChannelEntries;
    std::int16_t& ChannelRow;
    QString& ChannelName;
    float& Frequency;  // MHz, the side's frequency as read back
};
TerrestrialCatalogueFields CatalogueFields(TerrestrialCatalogueUser User, int Side);

// The region keys of section "List" in file order followed by one empty
// element; empty when the file or the section is missing or has no keys.
QStringList ReadRegionKeys(const QString& FileName);

struct RegionGridRow {
    QString Key;
    QString Name;
};

struct RegionList {
    QStringList Keys;  // as stored in RegionKeys
    // One row per key. A region with an empty name shows "-" and text 89
    // ("None"). An empty list shows one placeholder row "-", "-".
    QList<RegionGridRow> Rows;
    // The grid row of region "0146" when it has a name; 0 when there is none.
    int DefaultRow = 0;
};

// Reads the region list once, as each dialog does when it is created, into
// the dialog's RegionKeys of both sides.
RegionList LoadRegionList(TerrestrialCatalogueUser User, const QString& FileName);

// The 0-based position in Keys (RegionKeys as read from FileName) of the
// region selected at start-up, key "0146" with a name; nothing when the list
// has no such key.
std::optional<int> DefaultRegionPosition(const QString& FileName, const QStringList& Keys);

struct ChannelGridRow {
    QString Name;
    QString Frequency;  // "474,000": three decimals, the locale's separator
    QString Band;       // "6 MHz", "7 MHz", "8 MHz" or "N.D."
};

struct RegionChannels {
    // False when RegionKeys of the side are empty or the grid row names no
    // region: nothing was read and the side's fields are as they were.
    bool Loaded = false;
    // One row per entry (blank for a placeholder and for a malformed entry:
    // fewer than five fields, or a frequency that is no clean number);
    // without channels one row "-", "-", "-".
    QList<ChannelGridRow> Rows;
};

// Reads the channels of the region at a grid row for a side, as every move of
// the region grid's current cell does: the side's ChannelEntries := the
// region's entries (an empty or missing one held as ", , , ") and one empty
// element; a ChannelRow that names no row of the new list becomes 0; the
// side's ChannelName := the name of the entry at ChannelRow ("-" for a region
// without channels, "" for a placeholder). A missing section or key "0", and
// a count that is not a clean whole number, give a region without channels.
RegionChannels LoadRegionChannels(TerrestrialCatalogueUser User, int Side, const QString& FileName,
                                  int RegionGridRow);

// The channel label: text 58 ("Channel on"), a blank and the name of the
// region at the grid row ("None" when "List" has no value for it, and when the
// side's RegionKeys are empty).
QString RegionLabelText(TerrestrialCatalogueUser User, int Side, const QString& FileName, int RegionGridRow);

// The 0-based position of the first entry, the empty last element aside,
// whose frequency equals Frequency as single-precision numbers. An entry
// without a clean frequency (a placeholder) never matches; no elements, no
// match.
std::optional<int> FindChannelByFrequency(const QStringList& ChannelEntries, float Frequency);

// On opening: the region grid row of the side's RegionRow, and the channel
// grid row of the side's frequency in its ChannelEntries (else its
// ChannelRow; row 1 while the side has no entries). 0 when the grid
// (GridRowCount rows, header included) has no such row and the selection
// stays as it is.
int StoredRegionGridRow(TerrestrialCatalogueUser User, int Side, int GridRowCount);
int StoredChannelGridRow(TerrestrialCatalogueUser User, int Side, int GridRowCount);

// Fields of a channel entry. The name (field 1) as written; the centre
// frequency in MHz (field 2) only when the entry has its five fields and the
// field is a clean decimal number that a float holds; the band code (field
// 5) 0, 1 or 2 only when the field is exactly "0", "1" or "2".
// IsChannelEntry: the entry has a frequency, so the channel grid shows it
// (else a blank row) and the lookup by frequency can find it.
bool IsChannelEntry(const QString& Entry);
QString ChannelEntryName(const QString& Entry);
std::optional<float> ChannelFrequency(const QString& Entry);
std::optional<int> ChannelBandCode(const QString& Entry);
// How the channel grid shows them: the frequency with three decimals and the
// locale's separator ("" when it is no clean number), the band as "6 MHz",
// "7 MHz", "8 MHz" or "N.D.".
QString ChannelFrequencyText(const QString& Entry);
QString ChannelBandText(const QString& Entry);

}  // namespace app
