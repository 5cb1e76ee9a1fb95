// What was to be read of one box is never asked of another, end to end: the
// whole program against simulated boxes. The operator picks another port in
// the Serial menu while the module information of a CAM box is still to be
// read, and a free-to-air box there (one that refuses what it does not know,
// as some firmware does) receives none of it; nor does a box of firmware that
// knows no NIT receive the NIT read of the box before. Another box answering on the
// same port is read afresh from its version under its own gates, also where
// nothing but the version read made the program meet it.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/DialogDriving.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class ReadsOfAnotherBoxE2ETest : public testsupport::BoxProgramTest {
protected:
    void TearDown() override {
        testsupport::BoxProgramTest::TearDown();
        other.reset();
    }
    std::unique_ptr<Devsim> other;  // the box on the other port
};

// The box the program starts on (COM2, the highest port that answers), the
// box the operator picks next on COM1, the read of the first that the second
// must never receive, and when the operator picks it.
struct SwitchCase {
    const char* name;
    QStringList first, next;
    bool advanced;
    const char* word;
    std::function<bool(const Devsim&)> ready;  // the first box has been read
    std::function<bool()> pick;                // the moment of the operator's choice
};

void PrintTo(const SwitchCase& row, std::ostream* out) { *out << row.name; }

class PortChosenNextE2E : public ReadsOfAnotherBoxE2ETest,
                          public ::testing::WithParamInterface<SwitchCase> {};

const SwitchCase kCamToFree{
    "CamBoxThenFreeBox",
    {"--ci", "CAM", "--serial", "20002"},
    // Firmware that refuses what it does not know.
    {"--ci", "FREE", "--serial", "10001", "--refuse-word", "CAMMODULEINFO:98"},
    false,
    "CAMMODULEINFO",
    [](const Devsim& box) { return box.Log().count("CAMMODULEINFO") >= 2 && CamPresent == 1; },
    // While the module information waits for its slot.
    [] { return IsRaised(CommandReadCamInfo) && SerialState != StateReadCamInfo; }};

// The NIT menu of the first box, in advanced mode, and a box of the
// output-mode firmware, which knows no NIT, next.
const SwitchCase kNitToModeFirmware{
    "NitFirmwareThenOutputModeFirmware",
    {"--ci", "FREE", "--serial", "20002"},
    {"--strict-gates", "--hard", "3.10", "--soft", "2.23", "--ci", "FREE", "--serial", "10001"},
    true,
    "GETNIT",
    [](const Devsim& box) { return NitRead[0] && box.Log().count("STATUS") >= 3; },
    [] { return SerialState == StateStatus; }};

}  // namespace

TEST_P(PortChosenNextE2E, AReadOfTheFirstBoxIsNotSentToTheBoxOfThePortChosenNext) {
    const SwitchCase& row = GetParam();
    other = std::make_unique<Devsim>(dir, 1, row.next + QStringList{"--download-ms", "300"});
    ASSERT_TRUE(other->Started());
    box = std::make_unique<Devsim>(dir, 2, row.first + QStringList{"--download-ms", "300"});
    ASSERT_TRUE(box->Started());
    ASSERT_TRUE(app::StartProgram());
    ASSERT_EQ(ComPort, 2);
    frmMain& window = app::MainForm();
    if (row.advanced) testsupport::ChooseItem(window.cmdAdvanced);
    ASSERT_TRUE(WaitFor([&] { return row.ready(*box); })) << Joined(box->Log());
    const qsizetype before = other->Log().size();

    ASSERT_TRUE(WaitFor([&] {
        if (!row.pick()) return false;
        window.cmdCOM[1]->trigger();
        return true;
    }));
    ASSERT_EQ(ComPort, 1);
    ASSERT_TRUE(WaitFor([&] {
        return SerialNumber == "10001" && other->LogFrom(before).count("STATUS") >= 10;
    })) << Joined(other->LogFrom(before));
    const QStringList received = other->LogFrom(before);
    EXPECT_TRUE(received.filter(QRegularExpression(QStringLiteral("^%1( |$)").arg(row.word))).isEmpty())
        << Joined(received);
    EXPECT_EQ(received.value(0), "VERSION") << Joined(received);
    // Read once from its version, the scan never starting over.
    EXPECT_LE(received.count("VERSION"), 2) << Joined(received);
}

INSTANTIATE_TEST_SUITE_P(Boxes, PortChosenNextE2E, ::testing::Values(kCamToFree, kNitToModeFirmware),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             return std::string(info.param.name);
                         });

// Another box answers on the port in use (the cable moved to it) when the
// program reads the version alone, after the box refused the working mode:
// it is read afresh under its own gates, its CAM settings and working mode
// included, without the operator asking.
TEST_F(ReadsOfAnotherBoxE2ETest, AnotherBoxOnThePortInUseIsReadAfreshFromItsVersion) {
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
        box, dir,
        {"--hard", "4.00", "--soft", "4.00", "--input2", "SAT", "--mode", "MULTIPLEXER", "--ci", "CAM",
         "--serial", "11111", "--download-ms", "300"}));
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] {
        return CamSettingsRead && WorkingModeRead && window.cmdWorkingMode->isVisible() &&
               window.cmdWorkingMode->isEnabled();
    })) << Joined(box->Log());

    box->Control("serial 22222");
    box->Control("fault setmode-refuse 1");
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(testsupport::TriggerOpening<frmWorkingMode>(
        window.cmdWorkingMode, app::WorkingModeForm(),
        [](frmWorkingMode& dialog) { QTest::mouseClick(dialog.cmdApply, Qt::LeftButton); },
        testsupport::kDeadlineMs));
    ASSERT_TRUE(WaitFor([] { return SerialNumber == "22222"; })) << Joined(box->LogFrom(before));
    EXPECT_TRUE(WaitFor([] { return CamSettingsRead && WorkingModeRead; })) << Joined(box->LogFrom(before));
    const QStringList received = box->LogFrom(before);
    const qsizetype version = received.indexOf("VERSION");
    ASSERT_GE(version, 0) << Joined(received);
    EXPECT_GT(received.indexOf("GETCAMWORKINGMODE", version), version) << Joined(received);
    EXPECT_GT(received.indexOf("GETMODE microchip", version), version) << Joined(received);
}
