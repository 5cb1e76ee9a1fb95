#pragma once
// The fixture of the end-to-end tests: a home of its own for the whole
// program, a folder for the simulated box, and the box once a test starts it.
// The program saves its settings and quits before the box goes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "app/StartUp.h"
#include "common/Devsim.h"
#include "common/ProgramHome.h"

namespace testsupport {

class BoxProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        app::SaveSettingsAndQuit();
        box.reset();
    }

    ProgramHome home;
    QTemporaryDir dir;
    std::unique_ptr<Devsim> box;
};

}  // namespace testsupport
