#pragma once
// The fixture of the end-to-end tests: a home of its own for the whole
// program, a folder for the simulated box, and the box once a test starts it.
// The program saves its settings and quits before the box goes.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <memory>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/Devsim.h"
#include "common/PortLoss.h"
#include "common/ProgramHome.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

namespace testsupport {

// A box of `identity` started on COM1 in `dir` and the program started and
// connected on it.
inline void StartProgramOnBox(std::unique_ptr<Devsim>& box, const QTemporaryDir& dir,
                              const QStringList& identity) {
    box = std::make_unique<Devsim>(dir, 1, identity);
    ASSERT_TRUE(box->Started());
    ASSERT_TRUE(app::StartProgram());
    ASSERT_EQ(model::ComPort, 1);
}

// The same, and then input A and output A locked, the first polls through.
inline void StartProgramOnLockedBox(std::unique_ptr<Devsim>& box, const QTemporaryDir& dir,
                                    const QStringList& identity) {
    ASSERT_NO_FATAL_FAILURE(StartProgramOnBox(box, dir, identity));
    ASSERT_TRUE(
        WaitFor([] { return model::InputData[0].SatLocked == 1 && model::OutputData[0].DvbtLocked == 1; }));
    ASSERT_TRUE(WaitFor([&box] { return box->Log().count("STATUS") >= 4; }));
}

class BoxProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        app::SaveSettingsAndQuit();
        box.reset();
        QLocale::setDefault(defaultLocale_);
    }

    // The box's adapter on COM1 is pulled (the program finds its port
    // closed) and another box of `identity` is plugged in on the same path.
    // Returns the line of the log at which the other box's commands begin.
    qsizetype PlugInAnotherBox(const QStringList& identity) {
        Unplug(*box, dir.filePath("com1"));
        EXPECT_TRUE(WaitFor([] { return !app::MainForm().RS232.PortOpen(); }));
        const qsizetype first = box->Log().size();
        box.reset();
        box = std::make_unique<Devsim>(dir, 1, identity);
        EXPECT_TRUE(box->Started());
        return first;
    }

    ProgramHome home;
    QTemporaryDir dir;
    std::unique_ptr<Devsim> box;

private:
    // A test may set another default locale; the next one starts with the
    // locale that was the default before.
    const QLocale defaultLocale_;
};

}  // namespace testsupport
