#pragma once
// The program's windows: created once at start-up, hidden between uses, and
// unloaded only by the shutdown.
class frmAbout;
class frmCamConfig;
class frmChannel;
class frmCommonInterface;
class frmConfig;
class frmLanguage;
class frmMain;
class frmNIT;
class frmSintoniaCable;
class frmSintoniaDTT;
class frmSintoniaSAT;
class frmSintoniaSATout;
class frmSintoniaTV;
class frmSplash;
class frmWorkingMode;

namespace app {

// The main window, created (and loaded) on first use.
frmMain& MainForm();

// Start-up from the splash on: shows the splash when enabled, creates the
// windows hidden in their order, starts the scheduler, probes the ports,
// hides the splash and shows the language wizard or the main window.
void RunWindowStartUp();

// Unloads the windows in the shutdown's order.
void UnloadForms();

// The windows by name; null before start-up created them and after the
// shutdown unloaded them.
frmSplash* SplashForm();
frmAbout* AboutForm();
frmLanguage* LanguageForm();

// The channel-number dialog of the service trees, created (hidden) on first
// use and by start-up in its place in the order.
frmChannel& ChannelForm();

// The satellite input tuning dialog of Tune In, created (hidden, its
// catalogue read) on first use and by start-up in its place in the order.
frmSintoniaSAT& SatForm();

// The NIT identifiers dialog of the NIT menu, created (hidden) on first use
// and by start-up in its place in the order.
frmNIT& NitForm();

// The CAM settings dialog of CI > Config, created (hidden) on first use and
// by start-up in its place in the order.
frmCamConfig& CamConfigForm();

// The working-mode dialog and the CAM module information window, created
// (hidden) on first use and by start-up in their places in the order.
frmWorkingMode& WorkingModeForm();
frmCommonInterface& CamInfoForm();

// The DVB-C output channel dialog of Tune Out, created (hidden, its region
// list read) on first use and by start-up in its place in the order.
frmSintoniaCable& CableForm();

// The DVB-S output channel dialog of Tune Out: not created by start-up but on
// first use, by its first showing; SatOutFormIfCreated gives null until then.
frmSintoniaSATout& SatOutForm();
frmSintoniaSATout* SatOutFormIfCreated();

// The terrestrial input tuning dialog of Tune In and the DVB-T output channel
// dialog of Tune Out, created (hidden, their region list read and region
// "0146" loaded for side A) on first use and by start-up in their places in
// the order.
frmSintoniaDTT& DttForm();
frmSintoniaTV& DvbtForm();

// The apply dialog of Load Config, created (hidden) on first use and by
// start-up in its place in the order.
frmConfig& ConfigForm();
// Whether the apply dialog exists and is shown; never creates it.
bool ConfigFormVisible();

}  // namespace app
