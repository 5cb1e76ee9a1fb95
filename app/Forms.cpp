#include "app/Forms.h"

#include <QMainWindow>
#include <memory>

#include "app/frmAbout.h"
#include "app/frmLanguage.h"
#include "app/frmSplash.h"
#include "model/Settings.h"

namespace app {

namespace {

struct Windows {
    std::unique_ptr<frmSplash> splash;
    std::unique_ptr<frmAbout> about;
    std::unique_ptr<frmLanguage> language;
    std::unique_ptr<QMainWindow> main;
};

Windows& W() {
    static Windows windows;
    return windows;
}

void ShowMainWindow() {
    if (W().main) W().main->show();
}

}  // namespace

frmSplash* SplashForm() { return W().splash.get(); }
frmAbout* AboutForm() { return W().about.get(); }
frmLanguage* LanguageForm() { return W().language.get(); }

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
    W().language = std::make_unique<frmLanguage>();
    W().main = std::make_unique<QMainWindow>();
    W().main->setWindowTitle(AppTitle);

    if (W().splash) W().splash->hide();

    if (ShowLanguageWizard == 1) {
        W().language->OnApply = ShowMainWindow;
        W().language->show();
    } else {
        ShowMainWindow();
    }
}

void UnloadForms() {
    W().splash.reset();
    W().about.reset();
    W().language.reset();
    W().main.reset();
}

}  // namespace app
