#pragma once
// A home of its own for a run of the whole program in a test: the data
// folder lies in a temporary folder (XDG_DATA_HOME points there) with the
// quick config.ini of WriteQuickConfig, so that start-up shows the main
// window at once; the shutdown only returns. Undone when the object goes.
#include <QString>
#include <QTemporaryDir>

#include "app/StartUp.h"
#include "common/TestSupport.h"
#include "model/DeviceModel.h"

namespace testsupport {

class ProgramHome {
public:
    ProgramHome() {
        if (!folder_.isValid()) return;
        qputenv("XDG_DATA_HOME", folder_.path().toUtf8());
        model::ResetToStart();
        ClearBoxes();
        app::ResetShutdownState();
        app::SetQuitHandler([] {});
        ready_ = WriteQuickConfig(folder_.path());
    }
    ~ProgramHome() {
        app::SetQuitHandler(nullptr);
        app::ResetShutdownState();
        qunsetenv("XDG_DATA_HOME");
    }
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    bool Ready() const { return ready_; }
    // The quick config.ini again, with another reply time-out (before start-up).
    bool SetReplyTimeout(int milliseconds) { return WriteQuickConfig(folder_.path(), milliseconds); }
    // The program's config folder, ending in "/".
    QString ConfigFolder() const { return folder_.path() + "/Configurator/config/"; }

private:
    QTemporaryDir folder_;
    bool ready_ = false;
};

}  // namespace testsupport
