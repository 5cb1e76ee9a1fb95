/*
 * Creates the program's windows, holds each in an owning slot and lets them go at shutdown.
 * Accessors that return a reference build their window when its slot is empty; those that return a
 * pointer report what the slot holds. RunWindowStartUp fills the slots in a fixed order, then
 * starts the link, probes the ports and shows the first window. UnloadForms hides the windows and
 * hands them to the event loop for deletion.
 */
#include "app/Forms.h"

#include <memory>

#include "app/frmAbout.h"
#include "app/frmLanguage.h"
#include "app/frmSplash.h"
#include "configfiles/frmConfig.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmChannel.h"
#include "dialogs/frmCommonInterface.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmSintoniaTV.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace app {

namespace {

// A null slot means that the window is not created yet or is already unloaded; the accessors rely
// on this to decide whether to build one.
struct Windows {
    std::unique_ptr<frmSplash> splash;
    std::unique_ptr<frmAbout> about;
    std::unique_ptr<frmCamConfig> camConfig;
    std::unique_ptr<frmSintoniaSAT> sat;
    std::unique_ptr<frmSintoniaCable> cable;
    std::unique_ptr<frmSintoniaSATout> satOut;
    std::unique_ptr<frmSintoniaDTT> dtt;
    std::unique_ptr<frmSintoniaTV> dvbt;
    std::unique_ptr<frmLanguage> language;
    std::unique_ptr<frmNIT> nit;
    std::unique_ptr<frmChannel> channel;
    std::unique_ptr<frmConfig> config;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmWorkingMode> workingMode;
    std::unique_ptr<frmCommonInterface> camInfo;
};

// The static is built on the first call and starts with null slots, so reaching it creates no
// window and does not depend on the initialisation order of other source files.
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
    // Slots can be empty here: the splash when it is disabled, the satellite output dialog when it
    // was never used.
    if (!window) return;
    window->hide();
    // release() empties the slot first, so the unique_ptr cannot delete the window a second time.
    // From then on a reference accessor would build a new window, so code that runs during
    // shutdown must not call one for a window already unloaded.
    window.release()->deleteLater();
}

}  // namespace

// The slot is filled only after the constructor has returned. A window's constructor must
// therefore not reach its own accessor, here or below: it would find null and start building
// another.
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

frmNIT& NitForm() {
    if (!W().nit) W().nit = std::make_unique<frmNIT>();
    return *W().nit;
}

frmCamConfig& CamConfigForm() {
    if (!W().camConfig) W().camConfig = std::make_unique<frmCamConfig>();
    return *W().camConfig;
}
frmSintoniaCable& CableForm() {
    if (!W().cable) W().cable = std::make_unique<frmSintoniaCable>();
    return *W().cable;
}

frmSintoniaSATout& SatOutForm() {
    if (!W().satOut) W().satOut = std::make_unique<frmSintoniaSATout>();
    return *W().satOut;
}
// Lets a caller act on the dialog if it exists without creating it as a side effect.
frmSintoniaSATout* SatOutFormIfCreated() { return W().satOut.get(); }

frmSintoniaDTT& DttForm() {
    if (!W().dtt) W().dtt = std::make_unique<frmSintoniaDTT>();
    return *W().dtt;
}

frmSintoniaTV& DvbtForm() {
    if (!W().dvbt) W().dvbt = std::make_unique<frmSintoniaTV>();
    return *W().dvbt;
}

frmChannel& ChannelForm() {
    if (!W().channel) W().channel = std::make_unique<frmChannel>();
    return *W().channel;
}

frmWorkingMode& WorkingModeForm() {
    if (!W().workingMode) W().workingMode = std::make_unique<frmWorkingMode>();
    return *W().workingMode;
}

frmCommonInterface& CamInfoForm() {
    if (!W().camInfo) W().camInfo = std::make_unique<frmCommonInterface>();
    return *W().camInfo;
}

frmConfig& ConfigForm() {
    if (!W().config) {
        // The hooks are set once, together with the window. They call MainForm() when they run
        // instead of capturing the window now, because start-up creates this dialog before the
        // main window and a capture would create that one too early.
        W().config = std::make_unique<frmConfig>();
        // A run happens while the main window's link runs.
        W().config->Sequence.LinkOpen = [] { return MainForm().RS232.PortOpen(); };
        W().config->Sequence.Started = [] { MainForm().EndHeldTexts(); };
    }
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
        // Paints at once; show() alone would leave the painting to the event loop, which does not
        // run during the work below.
        W().splash->repaint();
        W().splash->fadeIn();
    }

    // The about and language windows have no creating accessor, so their slots are filled directly
    // here and below. The accessor calls in between are made for their side effect, and their
    // results are dropped.
    W().about = std::make_unique<frmAbout>();
    WorkingModeForm();
    CamInfoForm();
    CamConfigForm();
    SatForm();
    DttForm();
    DvbtForm();
    CableForm();
    W().language = std::make_unique<frmLanguage>();
    NitForm();
    ChannelForm();
    ConfigForm();
    frmMain& main = MainForm();

    // The scheduler's timer runs from here on, but cannot tick before
    // start-up has returned to the message loop. The probe takes the
    // highest-numbered port on which the device answered.
    main.Link->Start();
    main.Link->ProbePorts();
    // Taken without a condition, so the value ComPort had before the probe does not survive
    // start-up.
    ComPort = ComPortFound;

    if (W().splash) W().splash->hide();

    // Only the value 1 opens the wizard. The main window then exists but stays hidden until
    // OnApply runs, which is why the handler is set before the wizard is shown.
    if (ShowLanguageWizard == 1) {
        W().language->OnApply = ShowMainWindow;
        W().language->show();
    } else {
        ShowMainWindow();
    }
}

// The main window goes last, so that anything triggered while the others are hidden still finds it
// in its slot instead of creating a second one.
void UnloadForms() {
    Unload(W().splash);
    Unload(W().about);
    Unload(W().workingMode);
    Unload(W().camInfo);
    Unload(W().camConfig);
    Unload(W().sat);
    Unload(W().cable);
    Unload(W().satOut);
    Unload(W().dtt);
    Unload(W().dvbt);
    Unload(W().language);
    Unload(W().nit);
    Unload(W().channel);
    Unload(W().config);
    Unload(W().main);
}

}  // namespace app
