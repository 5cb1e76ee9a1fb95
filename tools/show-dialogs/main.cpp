// Shows the splash, the about box and the language wizard as the operator
// sees them and saves each as a PNG into the folder given on the command line.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/frmAbout.h"
#include "app/frmLanguage.h"
#include "app/frmSplash.h"
#include "model/Settings.h"

namespace {

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Save(QWidget& window, const QDir& folder, const QString& name) {
    Wait(300);
    const QString path = folder.filePath(name);
    const bool saved = window.grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: show-dialogs <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    model::AppTitle = "Configurator";
    model::LanguageCode = "eng";
    model::ShowLanguageWizard = 1;
    bool ok = true;

    frmSplash splash;
    splash.HoldMs = 200;
    splash.show();
    splash.fadeIn();
    ok &= Save(splash, folder, "splash.png");
    splash.hide();

    frmAbout about;
    about.show();
    Wait(1500);  // let the credit line climb into the strip
    ok &= Save(about, folder, "about.png");
    about.cmdClose->click();

    frmLanguage wizard;
    wizard.show();
    ok &= Save(wizard, folder, "language-eng.png");
    wizard.optLanguage[1]->click();
    ok &= Save(wizard, folder, "language-ita.png");
    wizard.optLanguage[2]->click();
    ok &= Save(wizard, folder, "language-fra.png");
    wizard.hide();
    return ok ? 0 : 1;
}
