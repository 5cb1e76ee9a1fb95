// A first start against the simulated box: the settings file it writes
// stores the catalogue rows of the satellite and the region that the tuning
// dialogs select, so the main window and Tune In name them too. A settings
// file written before keeps its rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/Forms.h"
#include "app/Catalogues.h"
#include "app/IniHelpers.h"
#include "app/SatelliteCatalogue.h"
#include "app/StartUp.h"
#include "app/TerrestrialCatalogue.h"
#include "app/frmLanguage.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/SatDialogDriving.h"
#include "dialogs/frmSintoniaSAT.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/KeyedTree.h"

using namespace model;
using testsupport::Devsim;
using testsupport::WaitFor;

namespace {

// A stored row read as the program reads it, -1 when it is missing.
int StoredRow(const QString& section, const QString& key) {
    bool ok = false;
    const int row = app::GetIniString(ConfigIniPath, section, key, "-1").toInt(&ok);
    return ok ? row : -1;
}

// What the settings file holds: per section, the catalogue keys its rows name
// ("-" for a row that names none) and whether the transponder or channel row
// is one of that satellite's or region's entries.
struct Stored {
    QString satellite, region;
    bool transponderExists = false, channelExists = false;
};

Stored InputRows(const char* section) {
    Stored s;
    const QStringList satellites = app::ReadSatelliteKeys(TransponderIniPath);
    const QStringList regions = app::ReadRegionKeys(TerrestrialIniPath);
    const int satellite = StoredRow(section, "satellite");
    const int region = StoredRow(section, "region");
    s.satellite = satellites.value(satellite, "-");
    s.region = region + 1 < regions.size() ? regions.value(region, "-") : "-";
    const int transponder = StoredRow(section, "transponder");
    const int channel = StoredRow(section, "channel");
    s.transponderExists = transponder >= 0 && transponder < app::SectionEntryCount(TransponderIniPath, s.satellite);
    s.channelExists = channel >= 0 && channel < app::SectionEntryCount(TerrestrialIniPath, s.region);
    return s;
}

Stored OutputRows(const char* section) {
    Stored s;
    const QStringList regions = app::ReadRegionKeys(TerrestrialIniPath);
    const int region = StoredRow(section, "region");
    s.region = region + 1 < regions.size() ? regions.value(region, "-") : "-";
    const int channel = StoredRow(section, "channel");
    s.channelExists = channel >= 0 && channel < app::SectionEntryCount(TerrestrialIniPath, s.region);
    return s;
}

void ExpectDefaultRows() {
    for (const char* section : {"input a", "input b"}) {
        const Stored s = InputRows(section);
        EXPECT_EQ(s.satellite.toStdString(), "0130") << section;
        EXPECT_TRUE(s.transponderExists) << section;
        EXPECT_EQ(s.region.toStdString(), "0146") << section;
        EXPECT_TRUE(s.channelExists) << section;
    }
    for (const char* section : {"terrestrial a", "terrestrial b"}) {
        const Stored s = OutputRows(section);
        EXPECT_EQ(s.region.toStdString(), "0146") << section;
        EXPECT_TRUE(s.channelExists) << section;
    }
}

class FirstStartCataloguesE2ETest : public testsupport::BoxProgramTest {
protected:
    // The one-input satellite box of the demo, tuned to 11766 MHz H.
    void StartBox() {
        box = std::make_unique<Devsim>(dir, 1,
                                       QStringList{"--input1", "SAT", "--input2", "NONE", "--ci", "FREE",
                                                   "--output", "DVB-T", "--hard", "3.10"});
        ASSERT_TRUE(box->Started());
    }
    // The program up on the box with its main window, input A read.
    void StartProgram() {
        ASSERT_TRUE(app::StartProgram());
        if (app::LanguageForm() && app::LanguageForm()->isVisible())
            QTest::mouseClick(app::LanguageForm()->cmdApply, Qt::LeftButton);
        ASSERT_TRUE(app::MainForm().isVisible());
        ASSERT_EQ(ComPort, 1);
        ASSERT_TRUE(WaitFor([] { return InputData[0].SatFrequency == 11766; }));
        ASSERT_TRUE(WaitFor([] { return app::MainForm().cmdTuneIn[0]->isEnabled(); }));
        ASSERT_TRUE(WaitFor([] { return InputRootText().startsWith("DVB-S - ["); }));
    }
    static QString InputRootText() {
        const platform::KeyedTreeNode* root = app::MainForm().TreeViewInput[0]->Item("Root");
        return root ? root->Text() : QString();
    }
    // The satellite row current in Tune In when it opens, by its name.
    static QString SatelliteOnOpening() {
        QString name;
        EXPECT_TRUE(testsupport::PressOpeningSatDialog(
            app::MainForm().cmdTuneIn[0], &app::SatForm(),
            [&name](frmSintoniaSAT& dialog) {
                name = dialog.gridSatellites->TextMatrix(dialog.gridSatellites->Row(), 1);
                EXPECT_TRUE(dialog.lblMuxes->text().endsWith(" " + name)) << dialog.lblMuxes->text().toStdString();
                QTest::mouseClick(dialog.cmdCancelSAT, Qt::LeftButton);
            },
            testsupport::kDeadlineMs * 2));
        return name;
    }
};

}  // namespace

TEST_F(FirstStartCataloguesE2ETest, AFirstStartStoresAndShowsTheDialogsDefaultSatelliteAndRegion) {
    ASSERT_TRUE(QFile::remove(home.ConfigFolder() + "config.ini"));
    StartBox();
    StartProgram();

    // Created at start-up with the rows of the installed catalogues.
    ExpectDefaultRows();
    EXPECT_EQ(InputRootText().toStdString(), "DVB-S - [Hot Bird]");
    EXPECT_EQ(SatelliteOnOpening().toStdString(), "Hot Bird");

    // The shutdown writes back the rows it read.
    app::SaveSettingsAndQuit();
    ExpectDefaultRows();
}

TEST_F(FirstStartCataloguesE2ETest, ASettingsFileWrittenBeforeKeepsItsRows) {
    // The rows of an earlier run, satellite row 74 on the installed list.
    QFile ini(home.ConfigFolder() + "config.ini");
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[input a]\r\nsatellite=74\r\ntransponder=51\r\nregion=146\r\nchannel=8\r\n"
              "[terrestrial a]\r\nregion=5\r\nchannel=3\r\n");
    ini.close();
    StartBox();
    StartProgram();

    const QString stored = app::LookUpSatelliteName(TransponderIniPath, 75, QString());
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(InputRootText().toStdString(), ("DVB-S - [" + stored + "]").toStdString());

    app::SaveSettingsAndQuit();
    EXPECT_EQ(StoredRow("input a", "satellite"), 74);
    EXPECT_EQ(StoredRow("input a", "transponder"), 51);
    EXPECT_EQ(StoredRow("input a", "region"), 146);
    EXPECT_EQ(StoredRow("input a", "channel"), 8);
    EXPECT_EQ(StoredRow("terrestrial a", "region"), 5);
    EXPECT_EQ(StoredRow("terrestrial a", "channel"), 3);
}
