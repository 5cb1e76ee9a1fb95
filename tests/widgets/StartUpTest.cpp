/*
 * Drives the program's start and shutdown against a throw-away data folder and checks what lands
 * on disk and on the screen. The fixture points XDG_DATA_HOME at a temporary directory, puts the
 * model and the shutdown state back to their beginnings and swaps the quit action for a counter,
 * so a shutdown can be observed without ending the test process. Tests that need files lay them
 * below that folder before calling StartProgram, then read the model's globals, the forms or the
 * raw bytes of config.ini.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "app/IniHelpers.h"
#include "app/StartUp.h"
#include "app/frmLanguage.h"
#include "app/frmSplash.h"
#include "main/frmMain.h"
#include <QToolButton>
#include "common/TestSupport.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/SingleInstance.h"

using namespace model;

namespace {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        ResetToStart();
        testsupport::ClearBoxes();
        app::ResetShutdownState();
        app::SetQuitHandler([this] { ++quits; });
    }
    void TearDown() override {
        // A test that went through SaveSettingsAndQuit has already begun its shutdown; the forms
        // are unloaded here for the others.
        if (!app::ShutdownStarted()) app::UnloadForms();
        // The handler holds a pointer to this fixture, so it has to go before the fixture does.
        app::SetQuitHandler(nullptr);
        app::ResetShutdownState();
        qunsetenv("XDG_DATA_HOME");
    }
    QString DataFolderPath() const { return home.path() + "/Configurator/"; }
    QTemporaryDir home;
    int quits = 0;
};

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// of contents.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(StartUpTest, FirstStartCreatesFoldersAndSettingsAndShutdownWritesThemBack) {
    ASSERT_TRUE(app::StartProgram());
    EXPECT_EQ(DeviceTitle, "Transmodulator");
    EXPECT_EQ(AppTitle, "Configurator");
    EXPECT_EQ(DataFolder, DataFolderPath());
    EXPECT_EQ(ConfigIniPath, DataFolderPath() + "config/config.ini");
    EXPECT_EQ(TransponderIniPath, DataFolderPath() + "config/transponder.ini");
    // The shipped catalogues are installed beside the settings.
    EXPECT_TRUE(QFile::exists(TransponderIniPath));
    EXPECT_TRUE(QFile::exists(TerrestrialIniPath));
    // The folder that the file dialogs of the configuration files open in.
    EXPECT_TRUE(QFileInfo(DataFolderPath() + "save").isDir());
    const QByteArray created = ReadAll(ConfigIniPath);
    // The comparison stops at "language=", which leaves the language picked on a first start open.
    EXPECT_TRUE(created.startsWith("[serial]\r\nport=0\r\ntimer=5\r\ntimeout=2000\r\n[config]\r\nlanguage="));
    // One '=' per key line makes this a count of the keys written: 19 over all sections.
    EXPECT_EQ(created.count('='), 19);
    EXPECT_EQ(PollInterval, 5);
    EXPECT_EQ(ReplyTimeout, 2000);
    EXPECT_EQ(ComPort, 0);  // no device answered

    // What the operator changed during the run goes back to the file.
    AdvancedMode = 1;
    LanguageCode = "fra";
    InputData[1].TransponderRow = 12;
    app::SaveSettingsAndQuit();
    EXPECT_EQ(quits, 1);
    const QByteArray written = ReadAll(ConfigIniPath);
    EXPECT_TRUE(written.contains("language=fra\r\n"));
    EXPECT_TRUE(written.contains("advanced=1\r\n"));
    // Satellite row 8 is Hot Bird (0130) in the installed catalogue.
    EXPECT_TRUE(written.contains("[input b]\r\nsatellite=8\r\ntransponder=12\r\n"));

    // A shutdown called again while one is under way only ends the program.
    AdvancedMode = 0;
    app::SaveSettingsAndQuit();
    EXPECT_EQ(quits, 2);
    // AdvancedMode is 0 in memory by now, so the 1 still in the file shows that the second call
    // wrote nothing.
    EXPECT_TRUE(ReadAll(ConfigIniPath).contains("advanced=1\r\n"));
}

TEST_F(StartUpTest, HelpDocumentsThatExistAreFound) {
    QDir().mkpath(DataFolderPath() + "help");
    QFile f(DataFolderPath() + "help/english.pdf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(app::StartProgram());
    EXPECT_EQ(HelpFile[0], DataFolderPath() + "help/english.pdf");
    EXPECT_EQ(HelpFile[1], "");
    EXPECT_EQ(HelpFile[2], "");
}

TEST_F(StartUpTest, ASecondInstanceShowsTheMessageAndWritesNothing) {
    QDir().mkpath(DataFolderPath() + "config");
    QFile ini(DataFolderPath() + "config/config.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Italian is stored so that "Errore" below proves the language is read although the start is
    // refused.
    ini.write("[config]\r\nlanguage=ita\r\n");
    ini.close();

    platform::SingleInstance first;
    ASSERT_TRUE(first.TryLock(DataFolderPath()));
    ASSERT_TRUE(first.Held());
    EXPECT_FALSE(app::StartProgram());
    ASSERT_EQ(testsupport::Boxes().size(), 1);
    EXPECT_TRUE(testsupport::Boxes().front().startsWith("Errore"))
        << testsupport::Boxes().front().toStdString();
    EXPECT_TRUE(testsupport::Boxes().front().contains("Configurator "));
    EXPECT_EQ(ReadAll(DataFolderPath() + "config/config.ini"), QByteArray("[config]\r\nlanguage=ita\r\n"));
}

TEST_F(StartUpTest, SplashWhenNotZeroAndWizardOnlyForExactlyOne) {
    // The rows tell the two rules apart: splash -1 counts as set, while languageselect 2 is not
    // zero and still opens no wizard.
    struct Case {
        const char* splash;
        const char* languageselect;
        bool splashShown;
        bool wizardShown;
    } cases[] = {{"0", "2", false, false}, {"-1", "1", true, true}, {"0", "0", false, false}};
    for (const auto& c : cases) {
        QDir().mkpath(DataFolderPath() + "config");
        QFile ini(DataFolderPath() + "config/config.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[config]\r\nsplash=") + c.splash + "\r\nlanguageselect=" + c.languageselect + "\r\n");
        ini.close();
        ASSERT_TRUE(app::StartProgram());
        EXPECT_EQ(app::SplashForm() != nullptr, c.splashShown) << c.splash;
        if (app::SplashForm()) {
            // The splash form exists but is already hidden again when StartProgram returns.
            EXPECT_FALSE(app::SplashForm()->isVisible());
        }
        ASSERT_NE(app::LanguageForm(), nullptr);
        EXPECT_EQ(app::LanguageForm()->isVisible(), c.wizardShown) << c.languageselect;
        EXPECT_EQ(app::MainForm().isVisible(), !c.wizardShown);
        if (c.wizardShown) {
            // Apply leads on to the main window.
            app::LanguageForm()->cmdApply->click();
            EXPECT_FALSE(app::LanguageForm()->isVisible());
            EXPECT_TRUE(app::MainForm().isVisible());
        }
        // The next row starts the program again in this same process, so the forms and the
        // shutdown state of this one must be gone first.
        app::UnloadForms();
        app::ResetShutdownState();
        app::SetQuitHandler([this] { ++quits; });
    }
}
