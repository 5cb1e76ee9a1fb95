#include "app/TerrestrialCatalogue.h"

#include <limits>

#include "app/Catalogues.h"
#include "app/IniHelpers.h"
#include "app/LanguageTexts.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"

namespace app {
namespace {

const QString ListSection = QStringLiteral("List");
constexpr int NoneTextNumber = 89;
constexpr int ChannelOnTextNumber = 58;
constexpr int EntryFieldCount = 5;

bool IsSide(int side) { return side == 0 || side == 1; }

QString RegionName(const QString& FileName, const QString& Key, const QString& Default) {
    // An empty key name (the element after the last key) names no key.
    if (Key.isEmpty()) return Default;
    return app::GetIniString(FileName, ListSection, Key, Default);
}

// The region key at a region grid row, when the row names one of the keys.
std::optional<QString> RegionKeyAt(const QStringList& keys, int gridRow) {
    // The last element is the empty one after the keys.
    if (gridRow < 1 || gridRow > keys.size() - 1) return std::nullopt;
    return keys[gridRow - 1];
}

const QString Dash = QStringLiteral("-");

}  // namespace

TerrestrialCatalogueFields CatalogueFields(TerrestrialCatalogueUser User, int Side) {
    const int s = Side == 1 ? 1 : 0;
    model::InputRecord& in = model::InputData[s];
    model::OutputRecord& out = model::OutputData[s];
    switch (User) {
        case TerrestrialCatalogueUser::DvbtOutput:
            return {out.DvbtRegionKeys, out.DvbtRegionRow,   out.DvbtChannelEntries,
                    out.DvbtChannelRow, out.DvbtChannelName, out.DvbtFrequency};
        case TerrestrialCatalogueUser::DvbcOutput:
            return {out.DvbcRegionKeys, out.DvbcRegionRow,   out.DvbcChannelEntries,
                    out.DvbcChannelRow, out.DvbcChannelName, out.DvbcFrequency};
        case TerrestrialCatalogueUser::Input:
            break;
    }
    return {in.DttRegionKeys, in.DttRegionRow,   in.DttChannelEntries,
            in.DttChannelRow, in.DttChannelName, in.DttFrequency};
}

QStringList ReadRegionKeys(const QString& FileName) {
    QStringList keys = app::SplitKeyNames(app::GetIniString(FileName, ListSection, QString(), QString()));
    if (!keys.isEmpty()) keys.append(QString());
    return keys;
}

RegionList LoadRegionList(TerrestrialCatalogueUser User, const QString& FileName) {
    RegionList list;
    list.Keys = ReadRegionKeys(FileName);
    CatalogueFields(User, 0).RegionKeys = list.Keys;
    CatalogueFields(User, 1).RegionKeys = list.Keys;
    if (list.Keys.isEmpty()) {
        list.Rows.append({Dash, Dash});
        return list;
    }
    for (qsizetype i = 0; i + 1 < list.Keys.size(); ++i) {
        const QString& key = list.Keys[i];
        const QString name = RegionName(FileName, key, QString());
        if (name.isEmpty()) {
            list.Rows.append({Dash, app::GetLanguageString(model::LanguageCode, NoneTextNumber)});
            continue;
        }
        list.Rows.append({key, name});
    }
    if (const auto position = DefaultRegionPosition(FileName, list.Keys)) list.DefaultRow = *position + 1;
    return list;
}

std::optional<int> DefaultRegionPosition(const QString& FileName, const QStringList& Keys) {
    // Were the key listed twice, its later row would be the one made
    // current last while the rows are built, as both carry the same name.
    const qsizetype position = Keys.lastIndexOf(DefaultRegionKey);
    if (position < 0 || RegionName(FileName, DefaultRegionKey, QString()).isEmpty()) return std::nullopt;
    return static_cast<int>(position);
}

RegionChannels LoadRegionChannels(TerrestrialCatalogueUser User, int Side, const QString& FileName,
                                  int RegionGridRow) {
    RegionChannels result;
    if (!IsSide(Side)) return result;
    TerrestrialCatalogueFields fields = CatalogueFields(User, Side);
    const auto key = RegionKeyAt(fields.RegionKeys, RegionGridRow);
    if (!key) return result;
    result.Loaded = true;

    const std::int16_t count = app::SectionEntryCount(FileName, *key);
    QStringList entries;
    for (int i = 1; i <= count; ++i) {
        const QString entry = app::GetIniString(FileName, *key, QString::number(i), QString());
        if (entry.isEmpty()) {
            entries.append(ChannelPlaceholder);
            result.Rows.append(ChannelGridRow{});
            continue;
        }
        entries.append(entry);
        // A malformed entry (fewer than five fields, a frequency that is no
        // number) is kept in the list, so the rows below keep their numbers,
        // but shows as a blank row and names no frequency.
        if (IsChannelEntry(entry))
            result.Rows.append(
                {ChannelEntryName(entry), ChannelFrequencyText(entry), ChannelBandText(entry)});
        else
            result.Rows.append(ChannelGridRow{});
    }
    if (count == 0) result.Rows.append({Dash, Dash, Dash});
    entries.append(QString());
    fields.ChannelEntries = entries;

    if (fields.ChannelRow < 0 || fields.ChannelRow >= result.Rows.size()) fields.ChannelRow = 0;
    fields.ChannelName = result.Rows[fields.ChannelRow].Name;
    return result;
}

QString RegionLabelText(TerrestrialCatalogueUser User, int Side, const QString& FileName, int RegionGridRow) {
    const QString none = QStringLiteral("None");
    QString name = none;
    if (IsSide(Side)) {
        const QStringList& keys = CatalogueFields(User, Side).RegionKeys;
        if (const auto key = RegionKeyAt(keys, RegionGridRow)) name = RegionName(FileName, *key, none);
    }
    return app::GetLanguageString(model::LanguageCode, ChannelOnTextNumber) + u' ' + name;
}

std::optional<int> FindChannelByFrequency(const QStringList& ChannelEntries, float Frequency) {
    for (qsizetype i = 0; i + 1 < ChannelEntries.size(); ++i)
        if (ChannelFrequency(ChannelEntries[i]) == Frequency) return static_cast<int>(i);
    return std::nullopt;
}

int StoredRegionGridRow(TerrestrialCatalogueUser User, int Side, int GridRowCount) {
    if (!IsSide(Side)) return 0;
    return app::CatalogueGridRow(CatalogueFields(User, Side).RegionRow + 1, GridRowCount);
}

int StoredChannelGridRow(TerrestrialCatalogueUser User, int Side, int GridRowCount) {
    if (!IsSide(Side)) return 0;
    const TerrestrialCatalogueFields fields = CatalogueFields(User, Side);
    int row = 1;
    if (!fields.ChannelEntries.isEmpty()) {
        const auto match = FindChannelByFrequency(fields.ChannelEntries, fields.Frequency);
        row = match ? *match + 1 : fields.ChannelRow + 1;
    }
    return app::CatalogueGridRow(row, GridRowCount);
}

QString ChannelEntryName(const QString& Entry) { return app::EntryField(Entry, 1); }

bool IsChannelEntry(const QString& Entry) { return ChannelFrequency(Entry).has_value(); }

std::optional<float> ChannelFrequency(const QString& Entry) {
    // An entry is a channel only with all five fields: a shorter one is cut
    // or no entry at all, and its numbers are not to be trusted.
    if (Entry.count(u',') < EntryFieldCount - 1) return std::nullopt;
    const auto value = app::CleanDecimalNumber(app::EntryField(Entry, 2));
    // A field of forty digits is clean but holds no frequency a float can
    // carry to the device.
    if (!value || !(*value <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<int> ChannelBandCode(const QString& Entry) {
    const QString code = app::EntryField(Entry, 5);
    if (code == u"0") return 0;
    if (code == u"1") return 1;
    if (code == u"2") return 2;
    return std::nullopt;
}

QString ChannelFrequencyText(const QString& Entry) {
    if (!IsChannelEntry(Entry)) return QString();
    // Rounded from the written decimal, not from its single-precision value.
    const double value = *app::CleanDecimalNumber(app::EntryField(Entry, 2));
    return app::WithDecimalSeparator(QString::number(value, 'f', 3));
}

QString ChannelBandText(const QString& Entry) {
    static const QString Bands[] = {QStringLiteral("6 MHz"), QStringLiteral("7 MHz"),
                                    QStringLiteral("8 MHz")};
    const auto code = ChannelBandCode(Entry);
    return code ? Bands[*code] : QStringLiteral("N.D.");
}

}  // namespace app
