#pragma once
// The catalogue rows that the settings file starts with: the rows of the
// satellite and the region that the tuning dialogs select at start-up, found
// in the catalogues the program reads, so that a first start stores what the
// dialogs show.
#include <QString>
#include <cstdint>

namespace app {

// 0-based catalogue rows, as config.ini stores them.
struct CatalogueRows {
    std::int16_t Satellite = 0;    // in "List" of transponder.ini
    std::int16_t Transponder = 0;  // in the satellite's section
    std::int16_t Region = 0;       // in "List" of terrestrial.ini
    std::int16_t Channel = 0;      // in the region's section
};

// The rows of satellite "0130" and region "0146" (the first row of the list
// when that key is not there with a name), with transponder row 51 and
// channel row 8 when that satellite and region have such a row, else their
// first row. A missing or empty catalogue gives 0 throughout.
CatalogueRows DefaultCatalogueRows(const QString& TransponderFile, const QString& TerrestrialFile);

}  // namespace app
