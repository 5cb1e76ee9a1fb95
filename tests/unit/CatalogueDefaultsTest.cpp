// The catalogue rows a first start stores: those of the satellite and the
// region that the tuning dialogs select, in whatever catalogues are installed.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/CatalogueDefaults.h"
#include "app/Catalogues.h"
#include "app/SatelliteCatalogue.h"
#include "app/TerrestrialCatalogue.h"
#include "unit/CatalogueReadingFixture.h"

namespace {

// A section of `count` entries, all alike.
QStringList Section(const char* key, int count, const char* entry) {
    // The announced count and the numbering agree here, so Section("0146", 8, entry) gives ten
    // lines: the header, "0=8" and "1=" to "8=". Tests that need a wrong count write their lines
    // by hand.
    QStringList lines = {QStringLiteral("[%1]").arg(key), QStringLiteral("0=%1").arg(count)};
    for (int n = 1; n <= count; ++n) lines.append(QStringLiteral("%1=%2").arg(n).arg(entry));
    return lines;
}

}  // namespace

TEST_F(CatalogueReading, DefaultRowsOfTheInstalledCataloguesAreHotBirdAndTheCeptRegion) {
    const QString transponders = folder.filePath("transponder.ini");
    const QString terrestrial = folder.filePath("terrestrial.ini");
    ASSERT_TRUE(app::InstallCatalogues(folder.path()));

    const app::CatalogueRows rows = app::DefaultCatalogueRows(transponders, terrestrial);
    const QStringList satellites = app::ReadSatelliteKeys(transponders);
    const QStringList regions = app::ReadRegionKeys(terrestrial);
    // Fatal, because the next line indexes with this row and would read past the keys.
    ASSERT_LT(rows.Satellite, satellites.size());
    EXPECT_EQ(satellites[rows.Satellite], "0130");
    // One stricter than the satellite check: an element must follow the row, since the region keys
    // end in an empty element that is no region.
    ASSERT_LT(rows.Region + 1, regions.size());
    EXPECT_EQ(regions[rows.Region], "0146");
    // Rows that exist in that satellite's and that region's lists.
    EXPECT_EQ(rows.Transponder, 51);
    // Rows count from 0 here, so row 51 needs a list of at least 52 entries.
    EXPECT_LT(rows.Transponder, app::SectionEntryCount(transponders, "0130"));
    EXPECT_EQ(rows.Channel, 8);
    EXPECT_LT(rows.Channel, app::SectionEntryCount(terrestrial, "0146"));

    // The same rows that the dialogs select by default.
    EXPECT_EQ(app::LoadSatelliteList(transponders).DefaultRow, rows.Satellite + 1);
    // The dialogs' grids have their header in row 0, hence the + 1: the third region is row 2 here
    // and row 3 there.
    EXPECT_EQ(app::LoadRegionList(app::TerrestrialCatalogueUser::Input, terrestrial).DefaultRow, rows.Region + 1);
}

TEST_F(CatalogueReading, DefaultRowsFollowTheCataloguesAndFallBackToTheirFirstRows) {
    struct Case {
        const char* what;
        QStringList transponders;
        QStringList terrestrial;
        app::CatalogueRows rows;
    };
    // The start rows 51 and 8 need 52 and 9 entries. Sixty and ten are enough; the second case has
    // 51 and 8, one too few each, and so falls back to row 0.
    const QStringList sixtyHotBird = Section("0130", 60, "11000,H,27500");
    const QStringList tenChannels = Section("0146", 10, "E21,474,DVBT,QAM/AUTO,2");
    // Expected rows stand in the order satellite, transponder, region, channel. In the case of the
    // unnamed default keys the choice falls on 0192 and 0144, which have no section, so the entry
    // rows are 0 although 0130 and 0146 have long lists.
    const Case cases[] = {
        {"defaults third and second",
         QStringList{"[List]", "0192=Astra 1", "0235=Astra 3", "0130=Hot Bird"} + sixtyHotBird,
         QStringList{"[List]", "0144=Australia", "0146=Europe"} + tenChannels,
         {2, 51, 1, 8}},
        {"too few entries for the start rows",
         QStringList{"[List]", "0192=Astra 1", "0130=Hot Bird"} + Section("0130", 51, "11000,H,27500"),
         QStringList{"[List]", "0146=Europe"} + Section("0146", 8, "E21,474,DVBT,QAM/AUTO,2"),
         {1, 0, 0, 0}},
        {"no default keys: the first rows and their lists",
         QStringList{"[List]", "0192=Astra 1", "0282=Astra 2"} + Section("0192", 52, "11000,H,27500"),
         QStringList{"[List]", "0144=Australia", "0145=Sydney"} + Section("0144", 9, "CH6,177.5,DVBT,QAM,1"),
         {0, 51, 0, 8}},
        {"default keys without a name are not the defaults",
         QStringList{"[List]", "0192=Astra 1", "0130="} + sixtyHotBird,
         QStringList{"[List]", "0144=Australia", "0146="} + tenChannels,
         {0, 0, 0, 0}},
        {"sections without entries", QStringList{"[List]", "0130=Hot Bird"},
         QStringList{"[List]", "0144=Australia", "0146=Europe", "[0146]", "0=x"}, {0, 0, 1, 0}},
        {"empty catalogues", QStringList{"[List]"}, QStringList{"; nothing"}, {0, 0, 0, 0}},
    };
    // Both files are written anew in each round under the same names, so no case sees the
    // catalogues of the one before.
    for (const Case& c : cases) {
        const QString transponders = Write("transponder.ini", c.transponders);
        const QString terrestrial = Write("terrestrial.ini", c.terrestrial);
        const app::CatalogueRows rows = app::DefaultCatalogueRows(transponders, terrestrial);
        EXPECT_EQ(rows.Satellite, c.rows.Satellite) << c.what;
        EXPECT_EQ(rows.Transponder, c.rows.Transponder) << c.what;
        EXPECT_EQ(rows.Region, c.rows.Region) << c.what;
        EXPECT_EQ(rows.Channel, c.rows.Channel) << c.what;
    }

    // Files that do not exist count as empty catalogues.
    const app::CatalogueRows missing =
        app::DefaultCatalogueRows(folder.filePath("none.ini"), folder.filePath("neither.ini"));
    EXPECT_EQ(missing.Satellite + missing.Transponder + missing.Region + missing.Channel, 0);
}
