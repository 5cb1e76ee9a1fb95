#pragma once
// The satellite and terrestrial catalogues the program ships with.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace app {

// The two catalogue files, as named in the config folder.
inline const QStringList CatalogueFileNames = {"transponder.ini", "terrestrial.ini"};

// Copies "transponder.ini" and "terrestrial.ini" from the program's resources
// into the config folder when they are missing there, as an installer would.
// A file of that name that is already there is the operator's and is never
// replaced, whatever it holds. Returns true when both catalogues are in the
// folder afterwards; a copy that cannot be made (missing or read-only folder,
// a folder in the file's place) goes to the debug log and leaves the program
// without that catalogue, which its readers handle as an empty one.
bool InstallCatalogues(const QString& configFolder);

// The shipped content of a catalogue (one of CatalogueFileNames), "" for any
// other name.
QByteArray ShippedCatalogue(const QString& fileName);

// Reading helpers shared by the satellite and the terrestrial catalogue.
//
// A catalogue is read only through GetIniString, and whatever it holds ends up
// on screen and, through the tuning dialogs, in commands to the device. The
// texts are returned as read; numbers come only out of fields that are clean
// numbers, so that an entry holding a line break or a command text can never
// become part of a command.

// The key names of a GetIniString key list (each followed by one NUL), in
// file order; an empty list for "". A list cut at the reader's limit keeps
// its cut last name.
QStringList SplitKeyNames(const QString& keyNames);

// Field n (1-based) of a comma-separated catalogue entry, as written; "" when
// the entry has fewer fields.
QString EntryField(const QString& entry, int n);

// The count of a section's key "0": a whole number written in digits only,
// 0 to 32767 (the rows are 16-bit). Anything else, a missing key included,
// counts as 0 entries.
std::int16_t EntryCount(const QString& text);

// A whole number written in ASCII digits only (no sign, blank or separator)
// that fits 32 bits; nothing otherwise.
std::optional<std::int32_t> CleanWholeNumber(const QString& text);

// A decimal number written in ASCII digits with at most one "." and digits on
// both sides of it ("474", "177.5"); nothing otherwise. Catalogues write
// numbers with "." whatever the locale.
std::optional<double> CleanDecimalNumber(const QString& text);

// The number of entries a catalogue section announces in its key "0" (see
// EntryCount); 0 for an empty section name, which names no section.
std::int16_t SectionEntryCount(const QString& FileName, const QString& Section);

// A 1-based grid row when it is a data row of a grid of rowCount rows (row 0
// is the header), else 0.
int CatalogueGridRow(int row, int rowCount);

// The text with every "." replaced by the locale's decimal separator
// (model::DecimalSeparator; "." while it is unset).
QString WithDecimalSeparator(const QString& text);

}  // namespace app
