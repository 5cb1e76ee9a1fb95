/*
 * Reads satellites and their transponders from an INI catalogue and turns them into rows for the
 * tuning grids. LoadSatelliteList must run first: it stores the keys in model::InputData, and the
 * lookups by grid row find their satellite there. LoadSatelliteTransponders then stores the chosen
 * satellite's entries, which StoredTransponderGridRow searches. Grid rows are 1-based below a
 * header, while stored rows and key positions are 0-based, hence the steps of one between them.
 */
#include "app/SatelliteCatalogue.h"

#include "app/Catalogues.h"
#include "app/IniHelpers.h"
#include "app/LanguageTexts.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"

namespace app {
namespace {

const QString ListSection = QStringLiteral("List");
constexpr int NoneTextNumber = 89;

QString SatelliteName(const QString& FileName, const QString& Key, const QString& Default) {
    // An empty key name would not name a key of the section.
    if (Key.isEmpty()) return Default;
    return app::GetIniString(FileName, ListSection, Key, Default);
}

// The key at a 0-based position of side A's list (both sides hold the same).
std::optional<QString> KeyAt(qsizetype position) {
    const QStringList& keys = model::InputData[0].SatelliteKeys;
    // Also covers a list not loaded yet, which is empty, and the header row, which arrives here as
    // -1.
    if (position < 0 || position >= keys.size()) return std::nullopt;
    return keys[position];
}

// Guards the index into model::InputData, which is used with sides 0 and 1.
bool IsSide(int side) { return side == 0 || side == 1; }

}  // namespace

QStringList ReadSatelliteKeys(const QString& FileName) {
    // The null key asks for the section's key names instead of a value.
    return app::SplitKeyNames(app::GetIniString(FileName, ListSection, QString(), QString()));
}

QString SatelliteOrbitText(const QString& Key) {
    // The key is the eastern position in tenths of a degree: "0130" becomes "13" and ".0", shown
    // as 13.0° E. "3300" is 330.0 east, shown as 360 - 330 = 30.0° W.
    if (Key.size() != 4 || !app::CleanWholeNumber(Key)) return QStringLiteral("-");
    // Whole degrees without the key's leading zeros, then the tenths.
    QString degrees = Key.left(3);
    // The third digit stays even when it is zero, so "0005" reads as 0.5 and not as a bare ".5".
    if (Key[0] == u'0' && Key[1] == u'0')
        degrees = Key.mid(2, 1);
    else if (Key[0] == u'0')
        degrees = Key.mid(1, 2);
    const float east = (degrees + u'.' + Key[3]).toFloat();
    // Exactly 180.0 counts as east.
    if (east <= 180.0f)
        return app::WithDecimalSeparator(QString::number(east, 'f', 1)) + QStringLiteral("° E");
    const double west = 360.0 - static_cast<double>(east);
    return app::WithDecimalSeparator(QString::number(west, 'f', 1)) + QStringLiteral("° W");
}

SatelliteList LoadSatelliteList(const QString& FileName) {
    SatelliteList list;
    list.Keys = ReadSatelliteKeys(FileName);
    // Stored before the name lookups below, because KeyAt reads the list from the model.
    model::InputData[0].SatelliteKeys = list.Keys;
    model::InputData[1].SatelliteKeys = list.Keys;
    // The single row of dashes keeps the grid from being empty. The sides' stored satellite names
    // are left as they were.
    if (list.Keys.isEmpty()) {
        list.Rows.append({QStringLiteral("-"), QStringLiteral("-")});
        return list;
    }
    for (qsizetype n = 0; n < list.Keys.size(); ++n) {
        const QString& key = list.Keys[n];
        const QString name = SatelliteName(FileName, key, QString());
        // A key without a name still gets a row; dropping it would shift the later rows away from
        // their key positions.
        if (name.isEmpty()) {
            list.Rows.append(
                {QStringLiteral("-"), app::GetLanguageString(model::LanguageCode, NoneTextNumber)});
            continue;
        }
        list.Rows.append({SatelliteOrbitText(key), name});
    }
    if (const auto position = DefaultSatellitePosition(FileName, list.Keys)) list.DefaultRow = *position + 1;
    // Refreshes each side's name from the catalogue just read. A side whose stored row lies
    // outside the list keeps its old name.
    for (auto& side : model::InputData)
        if (const auto key = KeyAt(side.SatelliteRow))
            side.SatelliteName = SatelliteName(FileName, *key, QString());
    return list;
}

std::optional<int> DefaultSatellitePosition(const QString& FileName, const QStringList& Keys) {
    // Were the key listed twice, its later row would be the one selected
    // last while the rows are built, as both carry the same name.
    const qsizetype position = Keys.lastIndexOf(DefaultSatelliteKey);
    // The key must also have a name, as a row without one shows only the "none" text. Callers
    // choose their own fallback for nullopt.
    if (position < 0 || SatelliteName(FileName, DefaultSatelliteKey, QString()).isEmpty()) return std::nullopt;
    return static_cast<int>(position);
}

QString LookUpSatelliteName(const QString& FileName, int GridRow, const QString& Default) {
    const auto key = KeyAt(GridRow - 1);
    return key ? SatelliteName(FileName, *key, Default) : Default;
}

TransponderList LoadSatelliteTransponders(const QString& FileName, int GridRow) {
    TransponderList list;
    const auto key = KeyAt(GridRow - 1);
    // Returns before the model is touched, so the entries of the satellite loaded earlier stay
    // there.
    if (!key) {
        list.Rows.append({QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")});
        return list;
    }
    // Says that a satellite was found, even if its section announces no entries.
    list.Loaded = true;
    const std::int16_t count = app::SectionEntryCount(FileName, *key);
    // The count comes from key "0", so entries numbered above it are not read and gaps below it
    // are met in the loop.
    for (int n = 1; n <= count; ++n) {
        const QString entry = app::GetIniString(FileName, *key, QString::number(n), QString());
        if (entry.isEmpty()) {
            // The placeholder keeps entry n at index n - 1, so list positions still match
            // catalogue rows after a gap.
            list.Entries.append(TransponderPlaceholder);
            list.Rows.append(TransponderGridRow{});
            continue;
        }
        list.Entries.append(entry);
        list.Rows.append({app::EntryField(entry, 1), app::EntryField(entry, 2), app::EntryField(entry, 3)});
    }
    if (list.Entries.isEmpty())
        list.Rows.append({QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")});
    // Stored for side A only; StoredTransponderGridRow searches this one list for both sides.
    model::InputData[0].TransponderEntries = list.Entries;
    return list;
}

// Gives nothing unless the field is digits only, so a blank or a sign in it makes the entry one
// without a frequency.
std::optional<std::int32_t> TransponderFrequency(const QString& Entry) {
    return app::CleanWholeNumber(app::EntryField(Entry, 1));
}

std::optional<std::int32_t> TransponderSymbolRate(const QString& Entry) {
    return app::CleanWholeNumber(app::EntryField(Entry, 3));
}

// The match is exact: "v" or " V" gives 2, like a missing field.
std::uint8_t TransponderLnbPower(const QString& Entry) {
    const QString polarization = app::EntryField(Entry, 2);
    if (polarization == u"V") return 0;
    if (polarization == u"H") return 1;
    return 2;
}

std::optional<int> FindTransponderByFrequency(const QStringList& Entries, std::int32_t Frequency) {
    // An entry without a clean frequency gives an empty optional, which equals no number, so it is
    // passed over. Of several entries with the same frequency the first is taken.
    for (qsizetype n = 0; n < Entries.size(); ++n)
        if (TransponderFrequency(Entries[n]) == Frequency) return static_cast<int>(n);
    return std::nullopt;
}

int StoredSatelliteGridRow(int Side, int GridRowCount) {
    if (!IsSide(Side)) return 0;
    // Stored row 12 becomes grid row 13. In a grid of 40 rows, stored row 39 would become 40,
    // which is outside, and gives 0.
    return app::CatalogueGridRow(model::InputData[Side].SatelliteRow + 1, GridRowCount);
}

int StoredTransponderGridRow(int Side, bool ListLoaded, int GridRowCount) {
    if (!IsSide(Side)) return 0;
    // Without a loaded list the grid's first data row is chosen, or 0 if it has none.
    if (!ListLoaded) return app::CatalogueGridRow(1, GridRowCount);
    // The frequency takes precedence over the stored row: a match at index 4 selects grid row 5
    // even if the stored row says otherwise. The stored row counts only when no entry has that
    // frequency.
    const auto match = FindTransponderByFrequency(model::InputData[0].TransponderEntries,
                                                  model::InputData[Side].SatFrequency);
    return app::CatalogueGridRow(match ? *match + 1 : model::InputData[Side].TransponderRow + 1,
                                 GridRowCount);
}

}  // namespace app
