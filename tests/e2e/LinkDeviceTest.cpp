// The device link end to end: the real scheduler, timers and serial control
// against the simulated transmodulator on a pseudo-terminal, the device's own
// command log checked line by line. Short poll and time-out settings; every
// wait is for a condition, with a generous deadline.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "common/Devsim.h"
#include "common/LinkHostFake.h"
#include "common/PortLoss.h"
#include "link/Parsers.h"
#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/SerialControl.h"

using namespace model;
using devlink::Scheduler;
using testsupport::LinkHostFake;

namespace {

using testsupport::Devsim;
using testsupport::kDeadlineMs;
using testsupport::WaitFor;

class LinkDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
        LanguageCode = "eng";
        devlink::LastLockState = 0;
        DeviceTitle = "Transmodulator";
        PollInterval = 2;
        ReplyTimeout = 400;
        ASSERT_TRUE(dir.isValid());
        sched = std::make_unique<Scheduler>(host);
        sched->Load();
    }
    void TearDown() override {
        sched.reset();
        devices.clear();
    }
    Devsim& AddDevice(int com, const QStringList& identity) {
        devices.push_back(std::make_unique<Devsim>(dir, com, identity));
        EXPECT_TRUE(devices.back()->Started());
        return *devices.back();
    }
    // Probes, connects to the port found and starts the tick, as start-up does.
    void StartLink() {
        ComPort = static_cast<std::int16_t>(sched->ProbePorts());
        sched->Start();
        sched->cmdCOM_Click(ComPort);
    }
    // Waits until the box has received at least n commands after `from`.
    static bool WaitForCommands(const Devsim& d, int from, int n) {
        return WaitFor([&] { return d.Log().size() >= from + n; });
    }

    QTemporaryDir dir;
    LinkHostFake host;
    std::unique_ptr<Scheduler> sched;
    std::vector<std::unique_ptr<Devsim>> devices;
};

// The first commands after connecting: the version read, then the full
// refresh of side A raised by the connect, then polling.
const QStringList kConnectOneInput{"VERSION",    "STATUS",         "VERSION",      "GETTUNER",
                                   "GETCHANNEL", "GETLISTCHANNEL", "GETLISTTUNER", "STATUS"};

}  // namespace

TEST_F(LinkDeviceTest, ProbeTakesTheHighestAnsweringPort) {
    Devsim& low = AddDevice(2, {"--serial", "000111"});
    Devsim& high = AddDevice(5, {"--serial", "000555", "--input1", "DTT"});
    Devsim& mute = AddDevice(7, {"--silent"});  // opens, never answers
    qputenv("CONFIGURATOR_COM3", dir.filePath("nothing-here").toLatin1());
    EXPECT_EQ(sched->ProbePorts(), 5);
    qunsetenv("CONFIGURATOR_COM3");
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(PortAvailable[n - 1], n == 2 || n == 5 || n == 7 ? True : False) << n;
    EXPECT_EQ(mute.Log(), QStringList{"VERSION"});
    EXPECT_EQ(low.Log(), QStringList{"VERSION"});
    EXPECT_EQ(high.Log(), QStringList{"VERSION"});
    EXPECT_EQ(SerialNumber, "000555");  // the identity of the last box that answered
    EXPECT_EQ(InputType[0], "DTT");
    EXPECT_FALSE(sched->RS232.PortOpen());
}

TEST_F(LinkDeviceTest, ConnectReadsEverythingOnceThenOnlyPollsStatus) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--hard", "3.10"});
    StartLink();
    ASSERT_TRUE(sched->RS232.PortOpen());
    ASSERT_TRUE(WaitForCommands(box, 0, 1 + kConnectOneInput.size() + 6));
    const QStringList log = box.Log();
    EXPECT_EQ(log.mid(0, 1), QStringList{"VERSION"});  // the probe
    EXPECT_EQ(log.mid(1, kConnectOneInput.size()), kConnectOneInput);
    for (const QString& command : log.mid(1 + kConnectOneInput.size())) EXPECT_EQ(command, "STATUS");
    EXPECT_EQ(HardVersion, "3.10");
    // Between two exchanges the picture shows the last one answered.
    EXPECT_TRUE(WaitFor([] { return LinkPhase == 5; }));
    EXPECT_TRUE(WaitFor([&] { return host.picture == 5; }));
    EXPECT_EQ(host.panels["Serial"], "COM1");
}

TEST_F(LinkDeviceTest, CamDevicePollsModuleInformationWithStatus) {
    Devsim& box = AddDevice(
        1, {"--input1", "SAT", "--input2", "NONE", "--ci", "CAM", "--hard", "2.10", "--soft", "2.10"});
    StartLink();
    ASSERT_TRUE(WaitForCommands(box, 0, 30));
    const QStringList log = box.Log();
    // After the refresh: STATUS, CAMMODULEINFO, STATUS, CAMMODULEINFO ...
    // (plus the CA system list once the module is up).
    const int settled = static_cast<int>(log.lastIndexOf("GETLISTTUNER")) + 1;
    ASSERT_GT(settled, 0);
    // The module information that the refresh pass's STATUS asked for comes
    // first.
    ASSERT_EQ(log.value(settled), "CAMMODULEINFO");
    QStringList polled = log.mid(settled + 1);
    polled.removeAll("CAMMODULESUPPORT");
    ASSERT_GE(polled.size(), 6);
    for (int i = 0; i + 1 < polled.size(); i += 2) {
        EXPECT_EQ(polled[i], "STATUS") << i;
        EXPECT_EQ(polled[i + 1], "CAMMODULEINFO") << i;
    }
}

TEST_F(LinkDeviceTest, TwoInputDevicePollsTheSidesInTurn) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--input2", "DTT", "--ci", "FREE"});
    StartLink();
    ASSERT_TRUE(WaitFor([&] { return box.Log().filter(QRegularExpression("^STATUS")).size() >= 8; }));
    const QStringList status = box.Log().filter(QRegularExpression("^STATUS"));
    for (int i = 0; i < status.size(); ++i) EXPECT_EQ(status[i], i % 2 == 0 ? "STATUS 1" : "STATUS 0") << i;
    // The refresh read both sides.
    EXPECT_TRUE(box.Log().contains("GETTUNER 0"));
    EXPECT_TRUE(box.Log().contains("GETTUNER 1"));
    EXPECT_TRUE(box.Log().contains("GETLISTTUNER 1"));
}

TEST_F(LinkDeviceTest, SilentDeviceTimesOutAndRecoversWhenItAnswersAgain) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--hard", "3.10"});
    testsupport::TraceCapture trace;
    StartLink();
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 3; }));
    const auto resultBefore = CommandResult;
    box.Control("fault silent 1");
    ASSERT_TRUE(WaitFor([&] { return trace.lines.contains("---- Timeout !!!"); }));
    EXPECT_TRUE(WaitFor([&] { return host.messages.contains("ERROR send Status Request !!!"); }));
    // The box is asked for its version, one time-out apart, until it answers.
    ASSERT_TRUE(WaitFor([&] { return host.messages.filter("ERROR send Version Request !!!").size() >= 1; }));
    // The poll that struck the time-out was a STATUS; the scan then started
    // over with the version read.
    const qsizetype timeout = trace.lines.indexOf("---- Timeout !!!");
    ASSERT_GT(timeout, 0);
    EXPECT_EQ(trace.lines.mid(0, timeout).filter(">>>> TX : ").last(), ">>>> TX : STATUS");
    EXPECT_EQ(trace.lines.mid(timeout).filter(">>>> TX : ").value(0), ">>>> TX : VERSION");
    EXPECT_EQ(HardVersion, "0.00");
    // The time-outs were of reads: they leave the result of the last write.
    EXPECT_EQ(CommandResult, resultBefore);
    EXPECT_TRUE(sched->RS232.PortOpen());  // closed and opened again after each time-out
    const int before = static_cast<int>(box.Log().size());
    box.Control("faults off");
    ASSERT_TRUE(WaitFor([&] { return HardVersion == "3.10" && LinkPhase == 5; }));
    ASSERT_TRUE(WaitFor([&] { return box.LogFrom(before).count("STATUS") >= 3; }));
    const QStringList after = box.LogFrom(before);
    EXPECT_TRUE(after.contains("VERSION"));
    EXPECT_TRUE(after.contains("GETTUNER"));
    EXPECT_TRUE(after.contains("GETLISTTUNER"));
}

TEST_F(LinkDeviceTest, UnplugGivesThePortClosedStateAndAReconnectRefreshesEverything) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--hard", "3.10"});
    StartLink();
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 3; }));
    box.Control("unplug");
    ASSERT_TRUE(WaitFor([&] { return !sched->RS232.PortOpen(); }));
    ASSERT_TRUE(WaitFor([&] { return host.picture == 1 && HardVersion == "0.00"; }));
    EXPECT_TRUE(IsRaised(CommandReadAll[0]));
    EXPECT_TRUE(IsRaised(CommandReadAll[1]));
    EXPECT_FALSE(IsRaised(CommandReadVersion));
    EXPECT_GE(host.resetCalls, 1);

    const int before = static_cast<int>(box.Log().size());
    ASSERT_TRUE(box.Replug());
    // The operator picks the port again in the Serial menu.
    ASSERT_TRUE(WaitFor([&] {
        sched->cmdCOM_Click(1);
        return sched->RS232.PortOpen();
    }));
    ASSERT_TRUE(WaitFor([&] { return box.LogFrom(before).count("STATUS") >= 3; }));
    const QStringList after = box.LogFrom(before);
    EXPECT_EQ(after.first(), "VERSION");
    for (const char* read : {"GETTUNER", "GETCHANNEL", "GETLISTCHANNEL", "GETLISTTUNER"})
        EXPECT_TRUE(after.contains(read)) << read;
    EXPECT_EQ(HardVersion, "3.10");
    EXPECT_TRUE(WaitFor([] { return LinkPhase == 5; }));
}

// The system lists the ports that exist now, as a USB bus does: a pulled
// adapter leaves the list and the ones after it move up. An adapter is
// reported with the identity that `identities` gives its path now, a path it
// does not name with none. No CONFIGURATOR_COMn is set while it stands in for
// the system.
class ListedPorts {
public:
    explicit ListedPorts(const QStringList& paths) {
        for (int n = 1; n <= 16; ++n) qunsetenv(("CONFIGURATOR_COM" + QByteArray::number(n)).constData());
        platform::SetSystemPortSource([this, paths] {
            QList<platform::SystemPort> present;
            for (const QString& path : paths)
                if (QFileInfo::exists(path)) present.append({path, identities.value(path)});
            return present;
        });
    }
    ~ListedPorts() { platform::SetSystemPortSource(nullptr); }
    ListedPorts(const ListedPorts&) = delete;
    ListedPorts& operator=(const ListedPorts&) = delete;

    QMap<QString, QString> identities;
};

// Points the device path `path` at `target`, as the system gives a path to
// the adapter plugged in; an empty target leaves the path without a device.
void PointPath(const QString& path, const QString& target) {
    QFile::remove(path);
    if (!target.isEmpty()) QFile::link(target, path);
}

// The box is pulled while a command waits; the reply time-out reopens COM1,
// which stays the box's path: the adapter that the system now lists first
// gets nothing, and the link comes back when the box is back on its path.
TEST_F(LinkDeviceTest, APulledBoxIsReopenedOnItsOwnPathOnly) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--hard", "3.10"});
    Devsim& other = AddDevice(2, {"--silent"});
    const ListedPorts ports({dir.filePath("com1"), dir.filePath("com2")});
    testsupport::TraceCapture trace;
    ReplyTimeout = 1000;
    StartLink();
    ASSERT_EQ(ComPort, 1);
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 2; }));
    ASSERT_TRUE(testsupport::SilenceWithACommandWaiting(box, trace.lines));
    testsupport::Unplug(box, dir.filePath("com1"));
    ASSERT_TRUE(WaitFor([&] { return !sched->RS232.PortOpen(); }));
    const qsizetype timeouts = trace.lines.count("---- Timeout !!!");
    ASSERT_TRUE(WaitFor([&] { return trace.lines.count("---- Timeout !!!") >= timeouts + 2; }));
    EXPECT_EQ(other.Log(), QStringList{"VERSION"});  // the probe's only
    EXPECT_EQ(LinkPhase, 1);

    box.Control("faults off");
    const int before = static_cast<int>(box.Log().size());
    ASSERT_TRUE(box.Replug());
    ASSERT_TRUE(WaitFor([&] { return box.LogFrom(before).count("STATUS") >= 2 && HardVersion == "3.10"; }));
    EXPECT_EQ(other.Log(), QStringList{"VERSION"});
}

TEST_F(LinkDeviceTest, NoisyLineNeverStopsThePollingAndTheLinkRecovers) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--input2", "DTT", "--ci", "CAM", "--hard", "3.10"});
    StartLink();
    ASSERT_TRUE(WaitFor([&] { return box.Log().filter(QRegularExpression("^STATUS")).size() >= 2; }));
    for (const char* fault : {"fault garbage-every 3", "fault junk-every 4", "fault split 3",
                              "fault no-eol-every 7", "fault error-every 11", "fault no-reply-every 13"})
        box.Control(fault);
    // Noise, binary junk, replies in pieces, missing line ends, refusals and
    // lost replies: the scheduler keeps asking, one exchange at a time.
    const int before = static_cast<int>(box.Log().size());
    ASSERT_TRUE(WaitFor([&] { return box.LogFrom(before).size() >= 60; }, 60000));
    EXPECT_TRUE(sched->RS232.PortOpen());
    box.Control("faults off");
    const int clean = static_cast<int>(box.Log().size());
    ASSERT_TRUE(WaitFor(
        [&] {
            return box.LogFrom(clean).filter(QRegularExpression("^STATUS")).size() >= 6 && LinkPhase == 5;
        },
        60000));
    EXPECT_EQ(HardVersion, "3.10");
    EXPECT_EQ(InputType[1], "DTT");
    EXPECT_EQ(DualInput, True);
}

TEST_F(LinkDeviceTest, TunerWriteAndServiceAddReachTheBoxAndAreReadBack) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--download-ms", "0"});
    StartLink();
    ASSERT_TRUE(
        WaitFor([&] { return box.Log().count("GETLISTTUNER") >= 1 && box.Log().count("STATUS") >= 2; }));

    auto& in = InputData[0];
    in.RequestedSatFrequency = 12188;
    in.RequestedSatSymbolRate = 27500;
    in.RequestedSatTone = 1;
    in.RequestedSatPolarization = 1;
    in.RequestedSatOscillator = 1;
    CommandResult = 0;
    int before = static_cast<int>(box.Log().size());
    RaiseWrite(StateWriteTuner, 0, BoxChanges);
    ASSERT_TRUE(WaitFor([&] { return CommandResult == 1 && in.SatFrequency == 12188 && in.SatTone == 1; }));
    const QStringList afterTune = box.LogFrom(before);
    EXPECT_TRUE(afterTune.contains("TUNER 1588000, 27500, 999, 1, 1, 1"));
    EXPECT_LT(afterTune.indexOf("TUNER 1588000, 27500, 999, 1, 1, 1"), afterTune.indexOf("GETTUNER"));
    EXPECT_EQ(in.SatSymbolRate, 27500);
    EXPECT_EQ(in.SatTone, 1);

    // A service of the list the box sent goes to the output.
    ASSERT_TRUE(WaitFor([&] { return host.Nodes(devlink::Tree::Input, 0).size() > 1; }));
    const QString key = host.Nodes(devlink::Tree::Input, 0).value(1);
    ASSERT_TRUE(key.startsWith("S0"));
    ServiceAddId[0] = key.mid(2);
    ServiceAddResult = 0;
    before = static_cast<int>(box.Log().size());
    RaiseWrite(StateServiceAdd, 0, BoxChanges);
    ASSERT_TRUE(WaitFor([&] { return ServiceAddResult != 0; }));
    EXPECT_EQ(ServiceAddResult, 1);
    EXPECT_TRUE(box.LogFrom(before).contains("SERVICEADD " + key.mid(2) + ", 0"));
    EXPECT_TRUE(WaitFor([&] { return host.Nodes(devlink::Tree::Output, 0).contains(key); }));
}

// The box's adapter is pulled and another one is plugged in meanwhile, which
// the system gives the box's old path; the box comes back on the other
// adapter's path. COM1 follows the box's adapter by its identity: the other
// adapter is never written to, and the box is polled again where it now is.
TEST_F(LinkDeviceTest, APulledBoxIsReopenedOnItsOwnAdapterWhereverTheSystemNowPutsIt) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--hard", "3.10"});
    Devsim& other = AddDevice(2, {"--silent"});
    const QString usb0 = dir.filePath("ttyUSB0"), usb1 = dir.filePath("ttyUSB1");
    PointPath(usb0, dir.filePath("com1"));
    PointPath(usb1, dir.filePath("com2"));
    ListedPorts ports({usb0, usb1});
    ports.identities = {{usb0, "0403:6001:BOX1"}, {usb1, "0403:6001:OTHER2"}};
    testsupport::TraceCapture trace;
    ReplyTimeout = 500;
    StartLink();
    ASSERT_EQ(ComPort, 1);
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 2; }));
    ASSERT_TRUE(testsupport::SilenceWithACommandWaiting(box, trace.lines));

    testsupport::Unplug(box, dir.filePath("com1"));
    PointPath(usb1, QString());
    PointPath(usb0, dir.filePath("com2"));
    ports.identities = {{usb0, "0403:6001:OTHER2"}};
    ASSERT_TRUE(WaitFor([&] { return !sched->RS232.PortOpen(); }));
    // Away for several reply time-outs, with another adapter on its path.
    QElapsedTimer away;
    away.start();
    WaitFor([&] { return away.elapsed() >= 4 * ReplyTimeout; });
    EXPECT_FALSE(sched->RS232.PortOpen());
    EXPECT_EQ(other.Log().join(" / ").toStdString(), "VERSION");  // the probe's only

    box.Control("faults off");
    const int before = static_cast<int>(box.Log().size());
    ASSERT_TRUE(box.Replug());
    PointPath(usb1, dir.filePath("com1"));
    ports.identities = {{usb0, "0403:6001:OTHER2"}, {usb1, "0403:6001:BOX1"}};
    ASSERT_TRUE(WaitFor([&] { return box.LogFrom(before).count("STATUS") >= 2 && HardVersion == "3.10"; }))
        << box.LogFrom(before).join(" / ").toStdString();
    EXPECT_EQ(box.LogFrom(before).value(0).toStdString(), "VERSION");
    EXPECT_EQ(other.Log().join(" / ").toStdString(), "VERSION");
}

// The box is pulled in the middle of a reply: the piece that came is no part
// of what the box says after the operator connects again.
TEST_F(LinkDeviceTest, AConnectAfterABoxPulledMidReplyReadsOnlyWhatTheBoxSaysThen) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--ci", "FREE", "--hard", "3.10", "--serial", "004711"});
    testsupport::TraceCapture trace;
    ReplyTimeout = 2000;
    StartLink();
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 2 && LinkPhase == 5; }));
    box.Control("fault no-eol-every 1");
    ASSERT_TRUE(WaitFor([&] { return !sched->Framing.ReceiveBuffer().isEmpty(); }));
    testsupport::Unplug(box, dir.filePath("com1"));
    ASSERT_TRUE(WaitFor([&] { return !sched->RS232.PortOpen(); }));

    box.Control("faults off");
    const int before = static_cast<int>(box.Log().size());
    ASSERT_TRUE(box.Replug());
    const qsizetype heard = trace.lines.size();
    ASSERT_TRUE(WaitFor([&] {
        sched->cmdCOM_Click(1);
        return sched->RS232.PortOpen();
    }));
    ASSERT_TRUE(WaitFor([&] { return box.LogFrom(before).count("STATUS") >= 1; }))
        << box.LogFrom(before).join(" / ").toStdString();
    const QStringList received = trace.lines.mid(heard).filter("<<<< RX : ");
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(received.first().toStdString(), "<<<< RX : OK 3.10, 4.00, 004711, SAT, DVB-T, FREE");
    EXPECT_EQ(SerialNumber.toStdString(), "004711");
}

// A slow box: the operator connects again on the port still open while the
// answer to the command before is on its way, and it arrives before the
// connect's first command is written. The ticks are driven by hand from the
// connect on, so the answer comes between the take of the version read and
// its send; the version read takes the box's answer to VERSION.
TEST_F(LinkDeviceTest, AConnectOnTheOpenPortReadsTheVersionAndNotALateAnswerBeforeIt) {
    Devsim& box = AddDevice(1, {"--input1", "SAT", "--ci", "FREE", "--hard", "3.10", "--serial", "004711"});
    testsupport::TraceCapture trace;
    ReplyTimeout = 5000;
    StartLink();
    ASSERT_TRUE(WaitFor([&] { return box.Log().count("STATUS") >= 2; }));
    sched->TimerSerial.stop();
    auto tick = [&] { sched->TimerSerial_Timer(); };
    ASSERT_TRUE(WaitFor([&] {
        tick();
        return SerialState == SerialScanning && LinkPhase == 5;
    }));
    box.Control("fault delay-ms 600");
    const int asked = static_cast<int>(box.Log().size());
    ASSERT_TRUE(WaitFor([&] {
        tick();
        return AwaitingReply == True && box.Log().size() > asked;
    }));
    const auto heard = [&] { return trace.lines.filter("<<<< RX : ").size(); };
    const qsizetype before = heard();

    sched->cmdCOM_Click(1);
    ASSERT_EQ(heard(), before) << "the box answered before the connect";
    ASSERT_TRUE(sched->RS232.PortOpen());
    for (int i = 0; i < 23 && SerialState != StateReadVersion; ++i) tick();
    ASSERT_EQ(SerialState, StateReadVersion);
    ASSERT_EQ(AwaitingReply, False);
    ASSERT_TRUE(WaitFor([&] { return heard() > before; }));  // the late answer is in

    const qsizetype sent = trace.lines.size();
    ASSERT_TRUE(WaitFor([&] {
        tick();
        return trace.lines.mid(sent).contains(">>>> TX : VERSION") && SerialState == SerialScanning;
    }));
    EXPECT_EQ(SerialNumber.toStdString(), "004711");
    EXPECT_EQ(HardVersion.toStdString(), "3.10");
    EXPECT_EQ(trace.lines.mid(sent).filter("<<<< RX : ").value(0).toStdString(),
              "<<<< RX : OK 3.10, 4.00, 004711, SAT, DVB-T, FREE");
}
