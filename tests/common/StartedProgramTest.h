#pragma once
// The fixture of the main-window tests that press its buttons without a box:
// the program started in a home of its own, with the scheduler held still so
// that it leaves the request flags as the handlers set them, and unloaded
// again unless the test shut it down.
#include <gtest/gtest.h>

#include <QString>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/ProgramHome.h"
#include "main/frmMain.h"
#include "platform/KeyedStatusBar.h"

namespace testsupport {

class StartedProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(app::StartProgram());
        // Without a device the scheduler clears every request it finds; held
        // still, it leaves the flags as the handler set them.
        app::MainForm().TimerSerial.stop();
    }
    void TearDown() override {
        if (!app::ShutdownStarted()) app::UnloadForms();
    }

    // The main window's message panel.
    static QString Status() { return app::MainForm().StatusBar->PanelText("Msg"); }

    ProgramHome home;
};

}  // namespace testsupport
