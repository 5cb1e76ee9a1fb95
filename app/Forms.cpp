#include "app/Forms.h"

#include <memory>

#include "app/frmAbout.h"
#include "app/frmLanguage.h"
#include "app/frmSplash.h"
#include "configfiles/frmConfig.h"
#include "dialogs/frmChannel.h"
#include "dialogs/frmSintoniaSAT.h"
#include "main/frmMain.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace app {

namespace {

struct Windows {
    std::unique_ptr<frmSplash> splash;
    std::unique_ptr<frmAbout> about;
    std::unique_ptr<frmSintoniaSAT> sat;
    std::unique_ptr<frmLanguage> language;
    std::unique_ptr<frmChannel> channel;
    std::unique_ptr<frmConfig> config;
    std::unique_ptr<frmMain> main;
};

Windows& W() {
    static Windows windows;
    return windows;
}

void ShowMainWindow() { MainForm().show(); }

// The shutdown runs inside a window's own handler (the main window's close,
// the wizard's Exit), so a window is hidden at once and deleted when the
// handler that is running has returned.
template <class Window>
void Unload(std::unique_ptr<Window>& window) {
    if (!window) return;
    window->hide();
    window.release()->deleteLater();
}

}  // namespace

frmMain& MainForm() {
    if (!W().main) W().main = std::make_unique<frmMain>();
    return *W().main;
}

frmSplash* SplashForm() { return W().splash.get(); }
frmAbout* AboutForm() { return W().about.get(); }
frmLanguage* LanguageForm() { return W().language.get(); }
frmSintoniaSAT& SatForm() {
    if (!W().sat) W().sat = std::make_unique<frmSintoniaSAT>();
    return *W().sat;
}

frmChannel& ChannelForm() {
    if (!W().channel) W().channel = std::make_unique<frmChannel>();
    return *W().channel;
}

frmConfig& ConfigForm() {
    if (!W().config) W().config = std::make_unique<frmConfig>();
    return *W().config;
}

bool ConfigFormVisible() { return W().config && W().config->isVisible(); }

void RunWindowStartUp() {
    using namespace model;
    // The splash fades in and stays up while the windows are created and
    // the ports are probed.
    if (ShowSplash != 0) {
        W().splash = std::make_unique<frmSplash>();
        W().splash->show();
        W().splash->repaint();
        W().splash->fadeIn();
    }

    W().about = std::make_unique<frmAbout>();
    SatForm();
    W().language = std::make_unique<frmLanguage>();
    ChannelForm();
    ConfigForm();
    frmMain& main = MainForm();

    // The scheduler's timer runs from here on, but cannot tick before
    // start-up has returned to the message loop. The probe takes the
    // highest-numbered port on which the device answered.
    main.Link->Start();
    main.Link->ProbePorts();
    ComPort = ComPortFound;

    if (W().splash) W().splash->hide();

    if (ShowLanguageWizard == 1) {
        W().language->OnApply = ShowMainWindow;
        W().language->show();
    } else {
        ShowMainWindow();
    }
}

void UnloadForms() {
    Unload(W().splash);
    Unload(W().about);
    Unload(W().sat);
    Unload(W().language);
    Unload(W().channel);
    Unload(W().config);
    Unload(W().main);
}

}  // namespace app
