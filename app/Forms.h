#pragma once
// The program's windows: created once at start-up, hidden between uses, and
// unloaded only by the shutdown.
class frmAbout;
class frmChannel;
class frmLanguage;
class frmMain;
class frmSintoniaDTT;
class frmSintoniaSAT;
class frmSintoniaTV;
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

// The terrestrial input tuning dialog of Tune In and the DVB-T output channel
// dialog of Tune Out, created (hidden, their region list read and region
// "0146" loaded for side A) on first use and by start-up in their places in
// the order.
frmSintoniaDTT& DttForm();
frmSintoniaTV& DvbtForm();

}  // namespace app
