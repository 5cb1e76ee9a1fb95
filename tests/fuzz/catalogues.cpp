// The two catalogues are INI files the operator may replace or edit by hand.
// Whatever one holds, the tuning dialogs' readers fill their grids with one
// row per key or entry (one placeholder row for none), choose only rows the
// grids have, and take numbers for the device only from clean fields.
#include "app/Catalogues.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/IniHelpers.h"
#include "app/SatelliteCatalogue.h"
#include "app/TerrestrialCatalogue.h"
#include "common/FuzzSupport.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Ini.h"

namespace {

using namespace app;
using TCU = TerrestrialCatalogueUser;

// Grid rows opened: the first, the last and one past the end of a list.
QList<int> RowsToOpen(int rows) {
    QList<int> open = {1};
    if (rows > 1) open.push_back(rows);
    open.push_back(rows + 1);
    return open;
}

// A section may announce up to 32767 entries and the readers look up every
// one, present or not: the few inputs that announce thousands would take
// nearly all of a run's time. Before the readers see the file, an announced
// count above this is lowered to it (the readers' unit tests read the largest
// count there is).
constexpr std::int16_t kMostEntries = 16;

void LowerHugeCounts(const QString& path) {
    // The satellite and the region readers open the same rows of [List].
    const QStringList keys = ReadSatelliteKeys(path);
    bool lowered = false;
    for (int row : RowsToOpen(static_cast<int>(keys.size()))) {
        const QString section = keys.value(row - 1);
        if (section.isEmpty() ||
            EntryCount(GetIniString(path, section, QStringLiteral("0"), QStringLiteral("0"))) <= kMostEntries)
            continue;
        QString why;
        fuzz::Check(
            platform::IniWriteString(path, section, QStringLiteral("0"), QString::number(kMostEntries), &why),
            "cannot lower an announced count", section + ": " + why);
        lowered = true;
    }
    if (!lowered) return;
    fuzz::DateLongAgo(path);
    platform::IniClearCache();
}

void CheckRowInGrid(int row, int gridRows, const char* what) {
    fuzz::Check(row >= 0 && row < gridRows, what, QString::number(row) + " of " + QString::number(gridRows));
}

void Satellites(const QString& path) {
    const SatelliteList list = LoadSatelliteList(path);
    fuzz::Check(list.Rows.size() == std::max<qsizetype>(1, list.Keys.size()), "satellite grid rows");
    fuzz::Check(list.DefaultRow == 0 || list.Keys.value(list.DefaultRow - 1) == DefaultSatelliteKey,
                "default satellite row names another key", QString::number(list.DefaultRow));
    for (const QString& key : list.Keys) {
        const QString orbit = SatelliteOrbitText(key);
        fuzz::Check(orbit == "-" || orbit.endsWith("° E") || orbit.endsWith("° W"), "orbit text", orbit);
    }
    const int gridRows = static_cast<int>(list.Rows.size()) + 1;
    for (int side = 0; side < 2; ++side)
        CheckRowInGrid(StoredSatelliteGridRow(side, gridRows), gridRows, "stored satellite row");

    const int keys = static_cast<int>(list.Keys.size());
    for (int row : RowsToOpen(keys)) {
        const TransponderList transponders = LoadSatelliteTransponders(path, row);
        fuzz::Check(transponders.Loaded == (row <= keys), "transponders loaded for no satellite");
        fuzz::Check(transponders.Rows.size() == std::max<qsizetype>(1, transponders.Entries.size()),
                    "transponder grid rows");
        for (const QString& entry : transponders.Entries) {
            fuzz::Check(!entry.contains(u'\r') && !entry.contains(u'\n'), "a line break inside an entry");
            const auto frequency = TransponderFrequency(entry);
            const auto rate = TransponderSymbolRate(entry);
            fuzz::Check((!frequency || *frequency >= 0) && (!rate || *rate >= 0), "a negative clean number");
            fuzz::Check(TransponderLnbPower(entry) <= 2, "LNB power");
            if (frequency) {
                const auto found = FindTransponderByFrequency(transponders.Entries, *frequency);
                fuzz::Check(found && TransponderFrequency(transponders.Entries[*found]) == frequency,
                            "an entry's frequency is not found");
            }
        }
        const int transponderRows = static_cast<int>(transponders.Rows.size()) + 1;
        for (int side = 0; side < 2; ++side)
            CheckRowInGrid(StoredTransponderGridRow(side, transponders.Loaded, transponderRows),
                           transponderRows, "stored transponder row");
    }
}

void Terrestrial(const QString& path, TCU user) {
    const RegionList list = LoadRegionList(user, path);
    fuzz::Check(list.Rows.size() == std::max<qsizetype>(1, list.Keys.size() - 1), "region grid rows",
                QString::number(list.Rows.size()) + " for " + QString::number(list.Keys.size()));
    fuzz::Check(list.Keys.isEmpty() || list.Keys.back().isEmpty(), "the region keys lack their empty end");
    const int gridRows = static_cast<int>(list.Rows.size()) + 1;
    const QList<int> rows = RowsToOpen(static_cast<int>(list.Keys.size()) - 1);
    for (int side = 0; side < 2; ++side)
        CheckRowInGrid(StoredRegionGridRow(user, side, gridRows), gridRows, "stored region row");
    // Side A opens the first and the last rows, side B the row past the end.
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const int side = n + 1 == rows.size() ? 1 : 0;
        const int row = rows[n];
        const RegionChannels channels = LoadRegionChannels(user, side, path, row);
        const TerrestrialCatalogueFields fields = CatalogueFields(user, side);
        if (channels.Loaded) {
            fuzz::Check(!fields.ChannelEntries.isEmpty() && fields.ChannelEntries.back().isEmpty(),
                        "the channel entries lack their empty end");
            fuzz::Check(channels.Rows.size() == std::max<qsizetype>(1, fields.ChannelEntries.size() - 1),
                        "channel grid rows");
            fuzz::Check(fields.ChannelRow >= 0 && fields.ChannelRow < channels.Rows.size(),
                        "the chosen channel is no entry", QString::number(fields.ChannelRow));
        }
        for (const QString& entry : fields.ChannelEntries) {
            ChannelEntryName(entry);
            ChannelFrequencyText(entry);
            const QString band = ChannelBandText(entry);
            fuzz::Check(band == "6 MHz" || band == "7 MHz" || band == "8 MHz" || band == "N.D.", "band text",
                        band);
            if (const auto code = ChannelBandCode(entry)) fuzz::Check(*code >= 0 && *code <= 2, "band code");
            if (const auto frequency = ChannelFrequency(entry)) {
                fuzz::Check(std::isfinite(*frequency) && *frequency >= 0, "a channel frequency");
                fuzz::Check(FindChannelByFrequency(fields.ChannelEntries, *frequency).has_value(),
                            "an entry's frequency is not found");
            }
        }
        RegionLabelText(user, side, path, row);
        const int channelRows = static_cast<int>(channels.Rows.size()) + 1;
        CheckRowInGrid(StoredChannelGridRow(user, side, channelRows), channelRows, "stored channel row");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ForgetAtEnd forget;
    const QString path = fuzz::ScratchFile(QStringLiteral("catalogue.ini"), fuzz::Bytes(data, size));
    platform::IniClearCache();
    LowerHugeCounts(path);
    model::ResetToStart();
    model::LanguageCode = QStringLiteral("eng");
    model::DecimalSeparator = size % 2 ? QStringLiteral(",") : QStringLiteral(".");
    // The rows config.ini left: the defaults, a row past a short list, none.
    const std::int16_t storedRows[] = {74, 0, -1, 2};
    for (int side = 0; side < 2; ++side) {
        model::InputData[side].SatelliteRow = storedRows[(size + side) % 4];
        model::InputData[side].TransponderRow = storedRows[(size / 4 + side) % 4];
        model::InputData[side].DttRegionRow = storedRows[(size / 16 + side) % 4];
        model::OutputData[side].DvbtRegionRow = storedRows[(size / 64 + side) % 4];
    }
    Satellites(path);
    // The three dialogs share the reader, each with its own fields.
    const TCU users[] = {TCU::Input, TCU::DvbtOutput, TCU::DvbcOutput};
    Terrestrial(path, users[size % 3]);
    return 0;
}
