// The status display against the simulated transmodulator: the main window
// with its real scheduler, timers and serial control, connected to a box on a
// pseudo-terminal. The panels fill from the box's replies, empty when the box
// is unplugged and fill again on a reconnect. Every wait is for a condition
// with a generous deadline; how long the panels took to fill is recorded as a
// test property, never asserted.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

#include "common/Devsim.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedTree.h"
#include "platform/LedBar.h"
#include "platform/LedRound.h"
#include "platform/SerialControl.h"

using testsupport::Devsim;
using testsupport::WaitFor;

namespace {

class StatusDisplayE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::DeviceTitle = "Transmodulator";
        model::AppTitle = "Configurator";
        model::AdvancedMode = 1;
        model::PollInterval = 2;
        model::ReplyTimeout = 1000;
    }
    void TearDown() override {
        window.reset();
        box.reset();
    }

    // The window connected to COM3 with its scheduler and display running,
    // as after start-up and the first activation.
    void Connect() {
        window->cmdCOM_Click(3);
        window->Link->Start();
        window->TimerRefresh.start();
    }

    QStringList InputLabels(int side) const {
        QStringList texts;
        for (QLabel* label : window->InputPanel[side].lblTuner) texts << label->text();
        return texts;
    }
    QStringList OutputLabels(int side) const {
        QStringList texts;
        for (QLabel* label : window->OutputPanel[side].lblModulator) texts << label->text();
        return texts;
    }

    // What the box reports at start, as the panels must show it.
    bool PanelsShowTheBox() const {
        return InputLabels(0).mid(0, 5) ==
                   QStringList({"11766 MHz", "27500 Ksym/s", "Horizontal / +18V", "Disabled", "9750 MHz"}) &&
               window->InputPanel[1].lblTuner[1]->text() == "8 MHz" &&
               window->InputPanel[1].lblTuner[0]->text().endsWith(".000 MHz") &&
               OutputLabels(0).mid(0, 5) ==
                   QStringList({"346.000 MHz", "64QAM", "0.15", "6900 Ksym/s", "7.94 MHz"}) &&
               window->ledTunerLocked_A->Active() && window->ledTunerLocked_B->Active() &&
               window->lblInputBitrateInput_A->text().endsWith(" Mbps") &&
               window->windowTitle().endsWith(" / Serial : 004711");
    }

    bool PanelsEmpty() const {
        for (int side = 0; side < 2; ++side) {
            for (const QString& text : InputLabels(side) + OutputLabels(side))
                if (!text.isEmpty()) return false;
            if (window->TreeViewInput[side]->Count() != 0 || window->TreeViewOutput[side]->Count() != 0)
                return false;
        }
        return window->lblInputBitrateInput_A->text().isEmpty() &&
               window->lblInputBitrateRemux_A->text().isEmpty() &&
               window->lblNetworkIdInput_A->text().isEmpty();
    }

    QTemporaryDir dir;
    std::unique_ptr<Devsim> box;
    std::unique_ptr<frmMain> window;
};

}  // namespace

TEST_F(StatusDisplayE2ETest, PanelsFillFromTheBoxEmptyOnUnplugAndFillAgainOnReconnect) {
    box = std::make_unique<Devsim>(
        dir, 3,
        QStringList{"--input1", "SAT", "--input2", "DTT", "--output", "DVB-C", "--mode", "REMULTIPLEXER",
                    "--serial", "004711", "--hard", "3.10", "--soft", "4.00"});
    ASSERT_TRUE(box->Started());
    window = std::make_unique<frmMain>();

    QElapsedTimer clock;
    clock.start();
    Connect();
    ASSERT_TRUE(WaitFor([&] { return PanelsShowTheBox(); }))
        << InputLabels(0).join('|').toStdString() << " / " << InputLabels(1).join('|').toStdString() << " / "
        << OutputLabels(0).join('|').toStdString() << " / " << window->windowTitle().toStdString();
    RecordProperty("first_fill_ms", static_cast<int>(clock.elapsed()));
    // Hardware 3.10 reads the satellite level on the 16-bit scale; the
    // firmware offers the NIT menu in advanced mode.
    EXPECT_DOUBLE_EQ(window->ledLevel_A->PositionMax(), 65535);
    EXPECT_DOUBLE_EQ(window->ledLevel_B->PositionMax(), 100);
    ASSERT_TRUE(WaitFor([&] { return window->cmdNIT->isEnabled(); }));

    // Unplugged: every value the box gave is gone from the panels and the
    // caption tells the versions are unknown.
    box->Control("unplug");
    ASSERT_TRUE(WaitFor([&] { return !window->RS232.PortOpen() && PanelsEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return window->windowTitle().contains("Hard: 0.00 / Soft:  / Model: CI"); }))
        << window->windowTitle().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !window->ledTunerLocked_A->Active(); }));
    // The menus keep their state while the versions are unknown.
    EXPECT_TRUE(window->cmdNIT->isEnabled());

    // Replugged and reconnected from the Serial menu: the panels fill again.
    ASSERT_TRUE(box->Replug());
    clock.restart();
    window->cmdCOM_Click(3);
    ASSERT_TRUE(WaitFor([&] { return PanelsShowTheBox(); }))
        << InputLabels(0).join('|').toStdString() << " / " << OutputLabels(0).join('|').toStdString();
    RecordProperty("refill_ms", static_cast<int>(clock.elapsed()));
}
