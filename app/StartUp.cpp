#include "app/StartUp.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <cmath>
#include <memory>

#include "app/CatalogueDefaults.h"
#include "app/Catalogues.h"
#include "app/Forms.h"
#include "app/IniHelpers.h"
#include "app/LanguageTexts.h"
#include "app/SettingsFile.h"
#include "app/Utilities.h"
#include "configfiles/ConfigSave.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/Folders.h"
#include "platform/MsgBox.h"
#include "platform/QtTranslations.h"
#include "platform/SingleInstance.h"

namespace app {

namespace {

using namespace model;

std::function<void()>& QuitHandler() {
    static std::function<void()> handler = [] { QCoreApplication::exit(0); };
    return handler;
}

bool g_shutdownStarted = false;

// The single-instance lock lives as long as the program runs.
std::unique_ptr<platform::SingleInstance>& InstanceLock() {
    static std::unique_ptr<platform::SingleInstance> lock;
    return lock;
}

QString Text(int n) { return GetLanguageString(LanguageCode, n); }

void FindHelpDocuments() {
    const char* names[3] = {"english.pdf", "italiano.pdf", "francais.pdf"};
    const QString helpFolder = DataFolder + "help";
    for (int i = 0; i < 3; ++i) {
        HelpFile[i].clear();
        if (!FolderExists(helpFolder)) continue;
        const QString path = helpFolder + "/" + names[i];
        if (FileExists(path)) HelpFile[i] = path;
    }
}

}  // namespace

void SetQuitHandler(std::function<void()> handler) {
    QuitHandler() = handler ? std::move(handler) : [] { QCoreApplication::exit(0); };
}
bool ShutdownStarted() { return g_shutdownStarted; }
void ResetShutdownState() {
    g_shutdownStarted = false;
    InstanceLock().reset();
}

bool StartProgram() {
    // 1-2. Fixed titles.
    DeviceTitle = "Transmodulator";
    Author1.clear();
    Author2.clear();
    AuthorUrl1.clear();
    AuthorUrl2.clear();
    AppTitle = QStringLiteral("Configurator");  // the program's title

    // 3. Locale: its language is only the default of the "language" setting.
    const QString localeLanguage = GetLocaleText(LOCALE_SYSTEM_DEFAULT, LOCALE_SABBREVLANGNAME).toLower();
    DecimalSeparator = GetLocaleText(LOCALE_SYSTEM_DEFAULT, LOCALE_SDECIMAL);

    // 4. Screen size in pixels.
    int screenWidth = 0, screenHeight = 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        screenWidth = screen->size().width();
        screenHeight = screen->size().height();
    }

    // 5-7. Data folder, config folder and the file paths.
    DataFolder = GetCommonAppDataFolder() + "/" + platform::ProductFolderName();
    if (!DataFolder.endsWith('/')) DataFolder += '/';
    ConfigFolder = DataFolder + "config/";
    if (!FolderExists(DataFolder)) QDir().mkdir(DataFolder);
    if (!FolderExists(ConfigFolder)) QDir().mkdir(DataFolder + "config");
    ConfigIniPath = ConfigFolder + "config.ini";
    TransponderIniPath = ConfigFolder + "transponder.ini";
    TerrestrialIniPath = ConfigFolder + "terrestrial.ini";

    // The catalogues ship with the program and are copied into the config
    // folder when missing there; the operator's own files are never replaced.
    InstallCatalogues(ConfigFolder);
    // Configuration files are saved in and loaded from the "save" folder,
    // made here as an installer would.
    if (!FolderExists(DataFolder + "save")) QDir().mkdir(DataFolder + "save");

    // 8. Help documents.
    FindHelpDocuments();

    // 9-10. Settings file. Its catalogue rows start on the satellite and the
    // region that the tuning dialogs select, in the catalogues installed.
    const CatalogueRows catalogueRows = DefaultCatalogueRows(TransponderIniPath, TerrestrialIniPath);
    if (!FileExists(ConfigIniPath)) CreateDefaultSettings(ConfigIniPath, localeLanguage, catalogueRows);
    ReadSettings(ConfigIniPath, localeLanguage, catalogueRows);
    // Qt's own dialogs and buttons speak the language read.
    platform::UseQtTranslations(LanguageCode);

    // 11. Single instance.
    InstanceLock() = std::make_unique<platform::SingleInstance>();
    if (!InstanceLock()->TryLock(DataFolder)) {
        platform::MsgBox(AppTitle + " " + Text(167) + "\r\n\r\n" + Text(168) + "\r\n" + Text(169),
                         QMessageBox::Ok, Text(170), QMessageBox::Information);
        InstanceLock().reset();
        return false;
    }
    // A shutdown killed while it wrote the settings may have left its
    // temporary file beside config.ini. Only the instance that goes on
    // removes it: a second one must not take the file of a first one that is
    // writing right now.
    RemoveLeftoverTemporaries(ConfigIniPath);
    // So may a Save Config killed in the middle beside a configuration file;
    // the Load dialog's filter would hide them for good.
    configfiles::RemoveSaveLeftovers(DataFolder + "save");

    // 12. Small screen warning.
    if (screenWidth < 1024 || screenHeight < 768) {
        platform::MsgBox(Text(171) + " " + QString::number(screenWidth) + " x " +
                             QString::number(screenHeight) + " Pixels." + "\r\n\r\n" + Text(172) + "\r\n" +
                             Text(173),
                         QMessageBox::Ok, Text(174), QMessageBox::Information);
    }

    // 13-19. Splash, windows, scheduler, probe and the first window.
    RunWindowStartUp();
    return true;
}

void SaveSettingsAndQuit() {
    if (g_shutdownStarted) {
        QuitHandler()();
        return;
    }
    g_shutdownStarted = true;
    WriteSettings(ConfigIniPath);
    UnloadForms();
    InstanceLock().reset();
    QuitHandler()();
}

}  // namespace app
