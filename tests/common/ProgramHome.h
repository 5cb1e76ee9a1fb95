#pragma once
// A home of its own for a run of the whole program in a test: the data
// folder lies in a temporary folder (XDG_DATA_HOME points there) and its
// config.ini asks for no splash and no language wizard, so that start-up
// shows the main window at once; the shutdown only returns. Undone when the
// object goes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "app/StartUp.h"
#include "common/TestSupport.h"
#include "model/DeviceModel.h"

namespace testsupport {

class ProgramHome {
public:
    // serialSection: the lines of section [serial], each ended by CR LF.
    explicit ProgramHome(const QByteArray& serialSection = QByteArray()) {
        if (!folder_.isValid()) return;
        qputenv("XDG_DATA_HOME", folder_.path().toUtf8());
        model::ResetToStart();
        ClearBoxes();
        app::ResetShutdownState();
        app::SetQuitHandler([] {});
        if (!QDir().mkpath(ConfigFolder())) return;
        QFile ini(ConfigFolder() + "config.ini");
        if (!ini.open(QIODevice::WriteOnly)) return;
        const QByteArray serial = serialSection.isEmpty() ? QByteArray() : "[serial]\r\n" + serialSection;
        ready_ = ini.write(serial +
                           "[config]\r\nlanguage=eng\r\nlanguageselect=0\r\nsplash=0\r\nadvanced=0\r\n") > 0;
    }
    ~ProgramHome() {
        app::SetQuitHandler(nullptr);
        app::ResetShutdownState();
        qunsetenv("XDG_DATA_HOME");
    }
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    bool Ready() const { return ready_; }
    // The program's config folder, ending in "/".
    QString ConfigFolder() const { return folder_.path() + "/Configurator/config/"; }

private:
    QTemporaryDir folder_;
    bool ready_ = false;
};

}  // namespace testsupport
