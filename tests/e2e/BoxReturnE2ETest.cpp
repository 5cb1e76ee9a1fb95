// What the program keeps of a box through a device data reset, end to end:
// the whole program against the simulated transmodulator. The values kept
// count as the box's again only once it has reported them again, the same
// box coming back after a failed exchange too; another box on the same path
// is not shown or sent them as its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "common/PortLoss.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmSintoniaSATout.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::ChannelWrite;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class BoxReturnE2ETest : public testsupport::BoxProgramTest {
protected:
    // The box on COM1; the program starts and connects.
    void StartConnected(const QStringList& identity) {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(box, dir, identity));
    }

    // The box's adapter is pulled and another box is plugged in on the same
    // path; the operator connects COM1 again. Returns the line of the log at
    // which the other box's commands begin.
    qsizetype SwapFor(const QStringList& identity, const QString& serial) {
        frmMain& window = app::MainForm();
        const qsizetype first = PlugInAnotherBox(identity);
        window.cmdCOM[1]->trigger();
        EXPECT_TRUE(WaitFor([&] { return SerialNumber == serial; })) << Joined(box->LogFrom(first));
        return first;
    }

    // Tune Out on the DVB-S output with only the frequency typed (the rate
    // cannot be edited in basic mode); the channel write the box receives.
    // A rate the first Tune holds within the limits (`held`, else null) is
    // shown by it, and the next Tune sends it.
    QString TuneOnlyTheFrequency(const char* rateShown, const char* held) {
        AdvancedMode = 0;
        const qsizetype before = box->Log().size();
        if (!rateShown) {
            // Tune Out does not open on a channel the box has not reported.
            EXPECT_FALSE(testsupport::PressOpeningDialog<frmSintoniaSATout>(
                app::MainForm().cmdTuneOut[0], [] { return app::SatOutFormIfCreated(); },
                [](frmSintoniaSATout& dialog) { QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton); },
                testsupport::kDeadlineMs));
            EXPECT_EQ(app::MainForm().StatusBar->PanelText("Msg"),
                      DialogFrame::ValuesNotReadText({model::StateReadChannel, 0}));
            EXPECT_TRUE(WaitFor([&] { return box->LogFrom(before).contains("GETCHANNEL"); }))
                << Joined(box->LogFrom(before));
            return box->LogFrom(before).filter(ChannelWrite).value(0);
        }
        EXPECT_TRUE(testsupport::PressOpeningDialog<frmSintoniaSATout>(
            app::MainForm().cmdTuneOut[0], [] { return app::SatOutFormIfCreated(); },
            [&](frmSintoniaSATout& dialog) {
                EXPECT_EQ(dialog.txtSymbolRate->text(), rateShown);
                testsupport::TypeInto(dialog.txtFrequencyTV, "700");
                QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
                EXPECT_EQ(dialog.isVisible(), held != nullptr);
                if (!held) return;
                EXPECT_EQ(dialog.txtSymbolRate->text(), held);
                QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
                EXPECT_FALSE(dialog.isVisible());
            },
            testsupport::kDeadlineMs * 2));
        EXPECT_TRUE(WaitFor([&] { return !box->LogFrom(before).filter(ChannelWrite).isEmpty(); }))
            << Joined(box->LogFrom(before));
        return box->LogFrom(before).filter(ChannelWrite).value(0);
    }
};

const QStringList kSatelliteOutputBox{"--input1", "SAT",   "--input2", "NONE", "--ci",          "FREE",
                                      "--output", "DVB-S", "--hard",   "3.10", "--output-rate", "27500"};

struct RateCase {
    const char* name;
    bool anotherBox;
    bool channelReadAgain;  // after the reset, the box reports its channel again
    std::int16_t rateKept;  // in the output record once the box has answered
    const char* rateShown;  // by Tune Out, null when it does not open
    const char* held;       // the rate the first Tune shows held, null when it sends
    const char* write;      // "" when nothing goes out
};

void PrintTo(const RateCase& row, std::ostream* out) { *out << row.name; }

class SatelliteRateE2E : public BoxReturnE2ETest, public ::testing::WithParamInterface<RateCase> {};

// The box's output holds 27500 Ksym/s, beyond what the dialog offers. A
// refused version read resets the device data and the same box answers the
// next one; or the box is swapped for another. The channel is not read
// again afterwards (its replies come cut): the reset kept the same box's
// rate in the model, but Tune Out does not open on it and sends nothing, as
// it may no longer be the box's; once the box reports its channel again,
// Tune Out shows the rate as the box reported it and sends it back. Another
// box has the channel of the one before forgotten and reports none of its
// own: Tune Out does not open on start values, says why, and sends it
// nothing.
TEST_P(SatelliteRateE2E, TuneOutSendsTheRateAsTheBoxReportedItOnlyToThatBox) {
    const RateCase& row = GetParam();
    StartConnected(kSatelliteOutputBox + QStringList{"--serial", "000111"});
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([] { return OutputData[0].DvbsSymbolRate == 27500; }));
    if (row.anotherBox) {
        SwapFor(kSatelliteOutputBox + QStringList{"--serial", "000222", "--channel-unreadable", "100000000"},
                "000222");
    } else {
        box->Control("fault channel-unreadable 100000000");
        box->Control("fault version-refuse 1");
        const qsizetype before = box->Log().size();
        window.cmdRefresh->trigger();
        // The refused read resets the device data; the next names the box again.
        ASSERT_TRUE(WaitFor([&] {
            return box->LogFrom(before).count("VERSION") >= 2 && SerialNumber == "000111";
        })) << Joined(box->LogFrom(before));
        if (row.channelReadAgain) {
            box->Control("fault channel-unreadable 0");
            ASSERT_TRUE(WaitFor([] { return OwnValues[0].Channel; })) << Joined(box->LogFrom(before));
        }
    }
    ASSERT_TRUE(WaitFor([&] { return window.cmdTuneOut[0]->isEnabled(); }));
    ASSERT_EQ(OutputData[0].DvbsSymbolRate, row.rateKept);
    EXPECT_EQ(TuneOnlyTheFrequency(row.rateShown, row.held).toStdString(), row.write);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SatelliteRateE2E,
                         ::testing::Values(RateCase{"SameBoxAfterAReset", false, false, 27500, nullptr,
                                                    nullptr, ""},
                                           RateCase{"SameBoxReadAgainAfterAReset", false, true, 27500,
                                                    "27500", nullptr, "CHANNEL 700000, 2, 2, 27500"},
                                           RateCase{"AnotherBox", true, false, 0, nullptr, nullptr, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CamCase {
    const char* name;
    const char* hard;
    const char* soft;
    bool longForm;
};

void PrintTo(const CamCase& row, std::ostream* out) { *out << row.name; }

class SwappedCamE2E : public BoxReturnE2ETest, public ::testing::WithParamInterface<CamCase> {};

// The first box reports its CAM working mode: the long form with the monitor
// on and 3000, 1000, 500 and 100 ms, or the short form, set to Reset by the
// operator. Another box of the same versions takes its place, whose CAM
// working mode cannot be read. CI > Mode shows nothing of the first box's
// settings, the program-start value until the box is read; CI > Config does
// not open on settings the box has not reported, and says why.
TEST_P(SwappedCamE2E, AnotherBoxShowsNoCamSettingsOfTheOneBefore) {
    const CamCase& row = GetParam();
    const QStringList versions{"--hard", row.hard, "--soft", row.soft, "--ci", "CAM", "--download-ms", "300"};
    StartConnected(versions + QStringList{"--serial", "000111"});
    frmMain& window = app::MainForm();
    if (row.longForm) {
        ASSERT_TRUE(WaitFor([] { return CamSettingsRead && CamMonitor == 1 && CamTimeoutTimer == 3000; }));
    } else {
        ASSERT_TRUE(WaitFor([&] { return CamModeRead && window.cmdCamMode->menuAction()->isVisible(); }));
        testsupport::ChooseItem(window.cmdCamModeReset);
        ASSERT_TRUE(WaitFor([&] { return window.cmdCamModeReset->isChecked(); })) << Joined(box->Log());
    }

    const qsizetype first = SwapFor(
        versions + QStringList{"--serial", "000222", "--cam-mode-read-refuse", "100000000"}, "000222");
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(first).contains("GETCAMWORKINGMODE"); }))
        << Joined(box->LogFrom(first));
    if (row.longForm) {
        window.cmdAdvanced->trigger();
        ASSERT_EQ(AdvancedMode, 1);
        ASSERT_TRUE(WaitFor([&] { return window.cmdCamConfig->isVisible(); }));
        EXPECT_FALSE(testsupport::OpenDialogAndRun<frmCamConfig>(
            [&] { testsupport::ChooseItem(window.cmdCamConfig); }, &app::CamConfigForm(),
            [](frmCamConfig& dialog) { QTest::mouseClick(dialog.cmdChange, Qt::LeftButton); },
            testsupport::kDeadlineMs));
        EXPECT_EQ(window.StatusBar->PanelText("Msg"),
                  DialogFrame::ValuesNotReadText({model::StateReadCamMode, 0}));
        EXPECT_FALSE(IsRaised(CommandWriteCamMode));
    } else {
        EXPECT_TRUE(WaitFor([&] { return window.cmdCamModeNormal->isChecked(); }));
        EXPECT_FALSE(window.cmdCamModeReset->isChecked());
    }
    EXPECT_FALSE(CamSettingsRead || CamModeRead);
    EXPECT_TRUE(box->LogFrom(first).filter(QRegularExpression("^SETCAMWORKINGMODE")).isEmpty())
        << Joined(box->LogFrom(first));
}

INSTANTIATE_TEST_SUITE_P(Forms, SwappedCamE2E,
                         ::testing::Values(CamCase{"LongForm", "3.10", "4.00", true},
                                           CamCase{"ShortForm", "2.43", "2.43", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
