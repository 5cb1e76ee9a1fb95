/*
 * Names the application and its version, then hands over to start-up; the event loop runs only
 * when start-up returns true.
 */
#include <QApplication>

#include "app/StartUp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Configurator");
    // Minor and patch are zero-padded: 1, 2 and 3 give 1.02.0003.
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(CONFIGURATOR_VERSION_MAJOR)
                                            .arg(CONFIGURATOR_VERSION_MINOR, 2, 10, QChar('0'))
                                            .arg(CONFIGURATOR_VERSION_PATCH, 4, 10, QChar('0')));
    // Closing the last window is not the end: the shutdown decides that.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!app::StartProgram()) return 0;
    return QApplication::exec();
}
