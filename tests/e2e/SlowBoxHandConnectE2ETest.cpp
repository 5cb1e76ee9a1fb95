// A box that takes 1500 ms to answer (reply time-out 2000 ms) is pulled and
// plugged back 4 s later; the program opens its port again by itself and asks
// for its version, and half a second later the operator also picks COM1 in
// the Serial menu, so that two version reads are under way, the answer of the
// first one still on its way when the second is written. The whole program
// against devsim on a pty: the box is polled in step within one scan pass of
// the operator's connect (each command written once before the first STATUS),
// no more than three version reads go out until the second pass's STATUS is
// read, and no reply of one command is read as another's: the box is never
// taken for another one, its input tuning never holds another reply's
// numbers.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QSet>

#include "app/Forms.h"
#include "common/BoxProgramTest.h"
#include "common/DialogDriving.h"
#include "common/LinkHostFake.h"
#include "common/PortLoss.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// The commands of the trace lines, in the order they were written.
QStringList Sent(const QStringList& trace) {
    QStringList sent;
    for (const QString& line : trace)
        if (line.startsWith(">>>> TX : ")) sent << line.mid(10).trimmed();
    return sent;
}

class SlowBoxHandConnectE2ETest : public testsupport::BoxProgramTest {};

}  // namespace

TEST_F(SlowBoxHandConnectE2ETest, ASlowBoxPickedByHandDuringTheReopenIsPolledInStepWithinOnePass) {
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    testsupport::TraceCapture trace;
    testsupport::StartProgramOnLockedBox(box, dir, {"--ci", "FREE", "--serial", "004711"});
    frmMain& window = app::MainForm();
    box->Control("fault delay-ms 1500");
    // The program has seen the box answer at its slow pace.
    const std::uint32_t fast = StatusReplies[0];
    ASSERT_TRUE(WaitFor([&] { return StatusReplies[0] >= fast + 2; }));

    testsupport::Unplug(*box, dir.filePath("com1"));
    ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen(); }));
    QElapsedTimer away;
    away.start();
    ASSERT_TRUE(WaitFor([&] { return away.elapsed() >= 4000; }));
    const qsizetype replugged = trace.lines.size();
    ASSERT_TRUE(box->Replug());
    // The program finds the box again by itself ...
    ASSERT_TRUE(WaitFor([&] { return window.RS232.PortOpen(); }, 30000));
    QElapsedTimer reopened;
    reopened.start();
    ASSERT_TRUE(WaitFor([&] { return reopened.elapsed() >= 500; }));
    // ... and half a second later the operator picks its port too.
    const qsizetype chosen = trace.lines.size();
    testsupport::ChooseItem(window.cmdCOM[1]);
    const std::uint32_t polled = StatusReplies[0];

    // Until the second pass's STATUS is read, nothing of another reply is
    // taken: the box keeps its serial number and types, its tuning is the
    // box's or, once forgotten with the lost port, not read yet.
    QSet<QString> serials, hardware, inputs, tunings, shown;
    auto sample = [&] {
        serials << SerialNumber;
        hardware << HardVersion;
        inputs << InputType[0];
        const InputRecord& in = InputData[0];
        tunings << QStringLiteral("%1 MHz %2 Ksym/s polarization %3 tone %4 oscillator %5")
                       .arg(in.SatFrequency)
                       .arg(in.SatSymbolRate)
                       .arg(in.SatPolarization)
                       .arg(in.SatTone)
                       .arg(in.SatOscillator);
        shown << window.StatusBar->PanelText("Msg");
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            sample();
            return StatusReplies[0] >= polled + 2;
        },
        90000))
        << Joined(trace.lines.mid(replugged));

    // One pass from the operator's connect to the first STATUS: no command
    // went out twice, as it does when a reply is not read as its own.
    const QStringList afterChoice = Sent(trace.lines.mid(chosen));
    const QStringList firstPass = afterChoice.mid(0, afterChoice.indexOf("STATUS") + 1);
    ASSERT_FALSE(firstPass.isEmpty()) << Joined(afterChoice);
    EXPECT_EQ(firstPass.first(), "VERSION") << Joined(firstPass);
    EXPECT_EQ(firstPass.last(), "STATUS") << Joined(firstPass);
    EXPECT_EQ(QSet<QString>(firstPass.begin(), firstPass.end()).size(), firstPass.size())
        << Joined(firstPass);
    // The automatic reopen's version read, the operator's and the second
    // pass's: no more.
    EXPECT_LE(Sent(trace.lines.mid(replugged)).count("VERSION"), 3)
        << Joined(Sent(trace.lines.mid(replugged)));

    EXPECT_EQ(SerialNumber, "004711");
    serials.remove("");
    EXPECT_EQ(serials, QSet<QString>{"004711"});
    hardware.remove("0.00");  // what a reset leaves
    EXPECT_EQ(hardware, QSet<QString>{"3.10"});
    EXPECT_EQ(inputs, QSet<QString>{"SAT"});
    tunings.remove("0 MHz 0 Ksym/s polarization 0 tone 0 oscillator 0");
    EXPECT_EQ(tunings, QSet<QString>{"11766 MHz 27500 Ksym/s polarization 1 tone 0 oscillator 0"});
    for (const QString& text : shown) EXPECT_FALSE(text.endsWith("!!!")) << text.toStdString();
}
