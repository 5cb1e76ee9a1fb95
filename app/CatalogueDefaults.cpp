#include "app/CatalogueDefaults.h"

#include "app/Catalogues.h"
#include "app/SatelliteCatalogue.h"
#include "app/TerrestrialCatalogue.h"

namespace app {
namespace {

// The transponder and channel rows the settings have always started with,
// kept where the default satellite and region have that many entries.
constexpr std::int16_t StartTransponderRow = 51;
constexpr std::int16_t StartChannelRow = 8;

// Row `wanted` of a section of `count` entries, else its first row.
std::int16_t EntryRow(std::int16_t wanted, std::int16_t count) { return wanted < count ? wanted : 0; }

}  // namespace

CatalogueRows DefaultCatalogueRows(const QString& TransponderFile, const QString& TerrestrialFile) {
    CatalogueRows rows;
    const QStringList satellites = ReadSatelliteKeys(TransponderFile);
    rows.Satellite = static_cast<std::int16_t>(DefaultSatellitePosition(TransponderFile, satellites).value_or(0));
    if (rows.Satellite < satellites.size())
        rows.Transponder =
            EntryRow(StartTransponderRow, SectionEntryCount(TransponderFile, satellites[rows.Satellite]));

    // The region keys end in one empty element, which names no region.
    const QStringList regions = ReadRegionKeys(TerrestrialFile);
    rows.Region = static_cast<std::int16_t>(DefaultRegionPosition(TerrestrialFile, regions).value_or(0));
    if (rows.Region + 1 < regions.size())
        rows.Channel = EntryRow(StartChannelRow, SectionEntryCount(TerrestrialFile, regions[rows.Region]));
    return rows;
}

}  // namespace app
