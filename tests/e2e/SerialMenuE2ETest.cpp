// The Serial menu's items through their QActions on the real window, against
// the simulated box: "None" closes the port for good (nothing more is sent,
// a box plugged back is left alone, nothing taken before stays on its way),
// and COMn connects again.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/LinkHostFake.h"
#include "common/PortLoss.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Devsim;
using testsupport::WaitFor;

namespace {

class SerialMenuE2ETest : public testsupport::BoxProgramTest {
protected:
    frmMain& Start() {
        box = std::make_unique<Devsim>(dir, 3, QStringList{"--ci", "FREE", "--serial", "004711"});
        EXPECT_TRUE(box->Started());
        EXPECT_TRUE(app::StartProgram());
        frmMain& window = app::MainForm();
        EXPECT_TRUE(WaitFor([&] { return box->Log().count("STATUS") >= 2; }))
            << box->Log().join(" / ").toStdString();
        return window;
    }
    static QString Panel(const char* key) { return app::MainForm().StatusBar->PanelText(key); }
    QStringList SentFrom(qsizetype first) const { return trace.lines.mid(first).filter(">>>> TX : "); }
    // The program's own line trace: what it wrote is there the moment it
    // wrote it, whatever the box has logged yet.
    testsupport::TraceCapture trace;

    // Lets four reply time-outs pass: a port the program still polled, or
    // tried to reopen, would have been written to meanwhile.
    static void LetTheLinkRun() {
        QElapsedTimer passed;
        passed.start();
        WaitFor([&] { return passed.elapsed() >= 4 * ReplyTimeout; });
    }

    // What Serial > None must leave: the port closed and unused, the reply
    // time-out stopped, the scheduler idle in its no-port state, and no
    // command of any state counted as still on its way.
    static void ExpectDisconnected(frmMain& window) {
        EXPECT_FALSE(window.RS232.PortOpen());
        EXPECT_EQ(ComPort, 0);
        EXPECT_FALSE(window.Link->TimerReset.isActive());
        EXPECT_EQ(SerialState, SerialNoPort);
        EXPECT_NE(AwaitingReply, True);
        for (int state = 1; state <= 22; ++state) {
            EXPECT_FALSE(RequestInFlight(False, static_cast<SchedulerState>(state))) << "state " << state;
            EXPECT_FALSE(RequestNotSent(False, static_cast<SchedulerState>(state))) << "state " << state;
        }
        EXPECT_TRUE(window.cmdCOM[0]->isChecked());
        for (int n = 1; n <= 16; ++n)
            EXPECT_FALSE(window.cmdCOM[n] && window.cmdCOM[n]->isChecked()) << "COM" << n;
        EXPECT_EQ(Panel("Serial"), "NONE");
        EXPECT_EQ(Panel("Msg").toStdString(), "Disconnected from Transmodulator.");
    }
};

}  // namespace

TEST_F(SerialMenuE2ETest, NoneStopsThePollingAndLeavesABoxPluggedBackAlone) {
    frmMain& window = Start();
    ASSERT_TRUE(window.cmdCOM[3]->isChecked());

    window.cmdCOM[0]->trigger();
    const qsizetype afterNone = trace.lines.size();
    ExpectDisconnected(window);
    LetTheLinkRun();
    EXPECT_EQ(SentFrom(afterNone).join(" / ").toStdString(), "");
    ExpectDisconnected(window);

    // Pulled and plugged back: no port is in use, so none is reopened.
    testsupport::Unplug(*box, dir.filePath("com3"));
    ASSERT_TRUE(box->Replug());
    const int logged = static_cast<int>(box->Log().size());
    LetTheLinkRun();
    EXPECT_EQ(SentFrom(afterNone).join(" / ").toStdString(), "");
    EXPECT_EQ(box->LogFrom(logged).join(" / ").toStdString(), "");
    ExpectDisconnected(window);

    // COM3 from the menu connects again and reads the box from its version.
    const qsizetype beforeConnect = trace.lines.size();
    window.cmdCOM[3]->trigger();
    EXPECT_TRUE(window.cmdCOM[3]->isChecked());
    EXPECT_FALSE(window.cmdCOM[0]->isChecked());
    EXPECT_EQ(ComPort, 3);
    EXPECT_EQ(Panel("Serial"), "COM3");
    ASSERT_TRUE(WaitFor([&] { return SentFrom(beforeConnect).size() >= 2 && SerialNumber == "004711"; }))
        << SentFrom(beforeConnect).join(" / ").toStdString();
    EXPECT_EQ(SentFrom(beforeConnect).front(), ">>>> TX : VERSION");
}

// The box is lost while the program waits for its reply; the operator then
// picks None. The command that was waiting is over, and nothing is reopened
// when the box comes back.
TEST_F(SerialMenuE2ETest, NoneAfterALostPortLeavesNothingTaken) {
    frmMain& window = Start();
    ASSERT_TRUE(testsupport::SilenceWithACommandWaiting(*box, trace.lines));
    ASSERT_EQ(AwaitingReply, True);
    testsupport::Unplug(*box, dir.filePath("com3"));
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen() && LinkPhase == 1; }));
    ASSERT_NE(SerialState, SerialScanning) << "the lost port leaves the waiting command's state";

    window.cmdCOM[0]->trigger();
    const qsizetype afterNone = trace.lines.size();
    ExpectDisconnected(window);

    box->Control("faults off");
    ASSERT_TRUE(box->Replug());
    LetTheLinkRun();
    EXPECT_EQ(SentFrom(afterNone).join(" / ").toStdString(), "");
    ExpectDisconnected(window);
}
