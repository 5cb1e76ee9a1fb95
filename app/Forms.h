#pragma once
// The program's windows: created once at start-up, hidden between uses, and
// unloaded only by the shutdown.
class frmAbout;
class frmChannel;
class frmConfig;
class frmLanguage;
class frmMain;
class frmSintoniaSAT;
class frmSplash;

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

// The apply dialog of Load Config, created (hidden) on first use and by
// start-up in its place in the order.
frmConfig& ConfigForm();
// Whether the apply dialog exists and is shown; never creates it.
bool ConfigFormVisible();

}  // namespace app
