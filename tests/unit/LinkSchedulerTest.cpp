// The scheduler's mechanics: slots, sides, send and wait phases, the reply
// time-out, the port-closed branch and the Serial menu, against a
// pseudo-terminal that the test reads and answers itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "common/LinkHostFake.h"
#include "link/Commands.h"
#include "link/Parsers.h"
#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"

using namespace model;
using devlink::Button;
using devlink::Scheduler;
using devlink::Tree;
using testsupport::LinkHostFake;

namespace {

// The far end of the line: a pseudo-terminal whose device side the program
// opens as COM1.
class PtyLine {
public:
    PtyLine() {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        termios raw{};
        tcgetattr(slave_, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        path_ = QString::fromLatin1(name);
        qputenv("CONFIGURATOR_COM1", path_.toLatin1());
    }
    ~PtyLine() {
        qunsetenv("CONFIGURATOR_COM1");
        if (master_ >= 0) close(master_);
        close(slave_);
    }
    // Every complete command line the program wrote since the last call.
    QStringList Commands() {
        char buffer[4096];
        ssize_t n;
        while ((n = read(master_, buffer, sizeof buffer)) > 0)
            pending_ += QByteArray(buffer, static_cast<int>(n));
        QStringList lines;
        int end;
        while ((end = pending_.indexOf("\r\n")) >= 0) {
            lines << QString::fromLatin1(pending_.left(end));
            pending_.remove(0, end + 2);
        }
        return lines;
    }
    void Send(const QByteArray& text) { (void)!write(master_, text.constData(), text.size()); }
    void CloseFarEnd() {
        close(master_);
        master_ = -1;
    }

private:
    int master_ = -1, slave_ = -1;
    QString path_;
    QByteArray pending_;
};

class LinkSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
        DeviceTitle = "Transmodulator";
        PollInterval = 5;
        ReplyTimeout = 300;
        LanguageCode = "eng";
        devlink::LastLockState = 0;
    }

    // A one-input satellite device with a free-to-air output, as after VERSION.
    static void OneInputDevice() {
        HardVersion = "2.5";
        SoftVersion = "2.5";
        InputType[0] = "SAT";
        InputType[1] = "NONE";
        OutputType[0] = "DVB-T";
        CiType = "FREE";
        DualInput = False;
        DeviceModeWord = "REMULTIPLEXER";
    }
    static void TwoInputDevice() {
        OneInputDevice();
        InputType[1] = "SAT";
        OutputType[1] = "DVB-T";
        DualInput = True;
    }

    // Connects on COM1 and drops the requests that connecting raises; returns
    // once the line has fallen quiet, as a connect lets it before its first
    // command.
    void Connect() {
        sched.cmdCOM_Click(1);
        ASSERT_TRUE(sched.RS232.PortOpen());
        ClearAllRequests();
        QDeadlineTimer deadline(10000);
        while (!sched.LineFellQuiet() && !deadline.hasExpired()) {
            QThread::msleep(1);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(sched.LineFellQuiet());
    }

    // Connects to a one-input box that has answered as "box 0", with a
    // satellite tuning of input A to write.
    void ConnectToABoxWithATuningAsked() {
        OneInputDevice();
        ASSERT_NO_FATAL_FAILURE(Connect());
        NoteBoxIdentity("box 0");
        InputData[0].RequestedSatFrequency = 12188;
        InputData[0].RequestedSatSymbolRate = 27500;
        InputData[0].RequestedSatOscillator = 1;
    }

    // Runs ticks until a command reaches the line; answers it with
    // answer(command) (nothing for no answer) and runs ticks until the state
    // has ended. Returns the command. While a command taken is held back
    // until the line falls quiet (after a connect, a reopen or an unreadable
    // reply), the ticks come a millisecond apart, as the timer's would, and
    // count for nothing.
    QString Exchange(const std::function<QByteArray(const QString&)>& answer, int maxTicks = 200) {
        const QString command = TickUntilSent(maxTicks);
        if (command.isEmpty()) return command;
        const QByteArray reply = answer(command);
        if (!reply.isEmpty()) line.Send(reply);
        QDeadlineTimer deadline(10000);
        while (SerialState != SerialScanning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (sched.Framing.ReplyReady == True) sched.TimerSerial_Timer();
        }
        return command;
    }
    // The first half of an exchange: ticks until a command reaches the line
    // (see Exchange), which is returned; "" when none does.
    QString TickUntilSent(int maxTicks = 200) {
        QString command;
        const QDeadlineTimer held(10000);
        for (int i = 0; i < maxTicks && command.isEmpty(); ++i) {
            sched.TimerSerial_Timer();
            const QStringList sent = line.Commands();
            if (!sent.isEmpty()) command = sent.first();
            if (command.isEmpty() && !sched.LineFellQuiet() && !held.hasExpired()) {
                QThread::msleep(1);
                QCoreApplication::processEvents();
                --i;
            }
        }
        return command;
    }
    // The channel read alone taken and written, with a fresh trace.
    void SendChannelRead() {
        log.clear();
        ClearAllRequests();
        CommandReadChannel = True;
        Selezione = 4;
        ASSERT_EQ(TickUntilSent(), "GETCHANNEL");
    }
    // Commands the device sees in the next n exchanges, each answered "OK ...".
    QStringList Sequence(int n, const std::function<QByteArray(const QString&)>& answer) {
        QStringList seen;
        for (int i = 0; i < n; ++i) seen << Exchange(answer);
        return seen;
    }
    static QByteArray Plain(const QString& command) {
        if (command.startsWith("STATUS")) return "OK 1, 2, 3, 0, 4, 5, 0, 0, 0, 0, 6, 7, 8, 9, 1\r\n";
        if (command.startsWith("GETLIST") || command == "CAMMODULESUPPORT") return "OK 0\r\n";
        if (command.startsWith("GETTUNER")) return "OK 964000, 22000, 999, 0, 0, 0\r\n";
        if (command == "CAMMODULEINFO") return "OK 0, 0, 1024, 1, 2, 0, 1, 3, None, 0\r\n";
        return "OK\r\n";
    }

    PtyLine line;
    LinkHostFake host;
    Scheduler sched{host};
    testsupport::TraceCapture trace;
    QStringList& log = trace.lines;
};

}  // namespace

TEST_F(LinkSchedulerTest, PortClosedBranchForgetsTheDeviceAndKeepsOnlyTheFullRefresh) {
    sched.Load();
    EXPECT_EQ(SerialState, 99);
    CommandReset = CommandReadVersion = CommandWriteMode = True;
    CommandWriteTuner[0] = CommandServiceAdd[1] = True;
    ServiceAddId[1] = "77";
    Selezione = 7;
    HardVersion = "3.1";
    sched.TimerSerial_Timer();
    EXPECT_EQ(host.resetCalls, 1);
    EXPECT_EQ(HardVersion, "0.00");
    EXPECT_FALSE(IsRaised(CommandReset) || IsRaised(CommandReadVersion) || IsRaised(CommandWriteMode));
    EXPECT_FALSE(IsRaised(CommandWriteTuner[0]) || IsRaised(CommandServiceAdd[1]));
    EXPECT_TRUE(IsRaised(CommandReadAll[0]) && IsRaised(CommandReadAll[1]));
    EXPECT_EQ(LinkPhase, 1);
    EXPECT_EQ(host.picture, 1);
    EXPECT_EQ(Selezione, 7);  // scan position and add-service slot stay
    EXPECT_EQ(ServiceAddId[1], "77");
}

TEST_F(LinkSchedulerTest, SerialMenuConnectsAndDisconnects) {
    sched.Load();
    sched.cmdCOM_Click(1);
    EXPECT_TRUE(sched.RS232.PortOpen());
    EXPECT_EQ(ComPort, 1);
    EXPECT_EQ(host.comChecked, 1);
    EXPECT_EQ(host.panels["Serial"], "COM1");
    EXPECT_EQ(host.panels["Msg"], "Connecting on COM1 ...");
    EXPECT_EQ(SerialState, 0);
    EXPECT_TRUE(IsRaised(CommandReadVersion));
    EXPECT_TRUE(IsRaised(CommandReadAll[0]));
    EXPECT_TRUE(IsRaised(CommandReadAll[1]));  // InputType(1) "" is not "NONE"
    EXPECT_TRUE(host.Enabled(Button::Load, 0));
    EXPECT_TRUE(host.Enabled(Button::Save, 0));

    // The same port again keeps it open and restarts the scan.
    Selezione = 9;
    ClearAllRequests();
    sched.cmdCOM_Click(1);
    EXPECT_TRUE(sched.RS232.PortOpen());
    EXPECT_EQ(Selezione, 0);
    EXPECT_TRUE(IsRaised(CommandReadVersion));

    sched.cmdCOM_Click(0);
    EXPECT_FALSE(sched.RS232.PortOpen());
    EXPECT_EQ(ComPort, 0);
    EXPECT_EQ(host.panels["Serial"], "NONE");
    EXPECT_EQ(host.panels["Msg"], "Disconnected from Transmodulator.");
    EXPECT_FALSE(host.Enabled(Button::Load, 0));
    EXPECT_FALSE(host.Enabled(Button::TuneIn, 1));
    EXPECT_FALSE(sched.TimerReset.isActive());

    // A port that does not exist.
    sched.cmdCOM_Click(5);
    EXPECT_EQ(SerialState, 99);
    EXPECT_EQ(host.panels["Msg"], "ERROR on COM5.");
    EXPECT_EQ(host.panels["Serial"], "COM5");
    EXPECT_FALSE(host.Enabled(Button::Save, 0));
}

TEST_F(LinkSchedulerTest, QuietOneInputDeviceSeesOnlyStatus) {
    OneInputDevice();
    Connect();
    const QStringList seen = Sequence(4, Plain);
    EXPECT_EQ(seen, QStringList({"STATUS", "STATUS", "STATUS", "STATUS"}));
    EXPECT_EQ(LinkPhase, 5);
    // Twenty-two empty ticks and the STATUS slot make one pass.
    EXPECT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.contains(">>>> TX : STATUS"));
    EXPECT_TRUE(log.contains("<<<< RX : OK 1, 2, 3, 0, 4, 5, 0, 0, 0, 0, 6, 7, 8, 9, 1"));
}

TEST_F(LinkSchedulerTest, CamDeviceAlsoReadsModuleInfoEveryPass) {
    OneInputDevice();
    CiType = "CAM";
    Connect();
    const QStringList seen = Sequence(5, Plain);
    EXPECT_EQ(seen, QStringList({"STATUS", "CAMMODULEINFO", "STATUS", "CAMMODULEINFO", "STATUS"}));
}

TEST_F(LinkSchedulerTest, CamSupportListIsReadOnceTheModuleIsUp) {
    OneInputDevice();
    CiType = "CAM";
    Connect();
    auto answer = [](const QString& c) -> QByteArray {
        if (c == "CAMMODULEINFO") return "OK 2, 1, 1024, 1, 2, 0, 1, 3, Module, 0\r\n";
        if (c == "CAMMODULESUPPORT") return "OK 2\r\n0B00\r\n0100\r\n";
        return Plain(c);
    };
    const QStringList seen = Sequence(7, answer);
    EXPECT_EQ(seen, QStringList({"STATUS", "CAMMODULEINFO", "STATUS", "CAMMODULEINFO", "CAMMODULESUPPORT",
                                 "STATUS", "CAMMODULEINFO"}));
    EXPECT_EQ(CamSupportRead, True);
    EXPECT_EQ(CaSystemIds, (std::vector<std::int32_t>{256, 2816}));
}

TEST_F(LinkSchedulerTest, TwoInputDevicePollsBothSidesInTurn) {
    TwoInputDevice();
    Connect();
    const QStringList seen = Sequence(4, Plain);
    EXPECT_EQ(seen, QStringList({"STATUS 1", "STATUS 0", "STATUS 1", "STATUS 0"}));
}

TEST_F(LinkSchedulerTest, OneSideIsServedPerVisitOfASlot) {
    TwoInputDevice();
    Connect();
    Selezione = 3;
    CommandReadTuner[0] = CommandReadTuner[1] = True;
    const QStringList seen = Sequence(4, Plain);
    EXPECT_EQ(seen, QStringList({"STATUS 1", "GETTUNER 0", "STATUS 0", "GETTUNER 1"}));
}

TEST_F(LinkSchedulerTest, SideBRequestOfAOneInputDeviceIsDropped) {
    OneInputDevice();
    Connect();
    CommandReadTuner[1] = True;
    CommandReadNit[1] = True;
    const QStringList seen = Sequence(2, Plain);
    EXPECT_EQ(seen, QStringList({"STATUS", "STATUS"}));
    EXPECT_FALSE(IsRaised(CommandReadTuner[1]));
    EXPECT_FALSE(IsRaised(CommandReadNit[1]));
}

TEST_F(LinkSchedulerTest, OnlyMinusOneCountsAsARaisedFlag) {
    OneInputDevice();
    Connect();
    CommandReset = 1;
    CommandReadTuner[0] = 1;
    CommandReadAll[0] = 1;
    const QStringList seen = Sequence(2, Plain);
    EXPECT_EQ(seen, QStringList({"STATUS", "STATUS"}));
    EXPECT_EQ(CommandReset, 1);
    EXPECT_EQ(CommandReadTuner[0], 1);
}

TEST_F(LinkSchedulerTest, RaisingTwiceSendsOnce) {
    OneInputDevice();
    Connect();
    CommandReadChannel = True;
    CommandReadChannel = True;
    const QStringList seen = Sequence(3, [](const QString& c) -> QByteArray {
        if (c == "GETCHANNEL") return "OK 474000, 2, 1, 0, 1, 3, 1, 1, 4321\r\n";
        return Plain(c);
    });
    EXPECT_EQ(seen, QStringList({"GETCHANNEL", "STATUS", "STATUS"}));
    EXPECT_FLOAT_EQ(OutputData[0].DvbtFrequency, 474.0f);
    EXPECT_EQ(host.panels["Msg"], "Channel info Request OK.");
    EXPECT_TRUE(IsRaised(RedrawOutput[0]));
}

// The full refresh raises the reads its gates let through: the CAM working
// mode by the versions and the CAM, the output mode and the NIT by their
// menus and the versions of the box (a menu may still be that of the box
// before when another one has just answered).
TEST_F(LinkSchedulerTest, FullRefreshReadsInScanOrderWithItsGates) {
    struct Case {
        const char* soft;
        QStringList seen;
    };
    const Case cases[] = {
        {"2.33",
         {"GETNIT", "GETCAMWORKINGMODE", "STATUS", "VERSION", "GETTUNER", "GETCHANNEL", "GETLISTCHANNEL",
          "GETLISTTUNER", "CAMMODULEINFO"}},
        // The output-mode firmware knows no NIT and no CAM working mode.
        {"2.23",
         {"GETMODE", "STATUS", "VERSION", "GETTUNER", "GETCHANNEL", "GETLISTCHANNEL", "GETLISTTUNER",
          "CAMMODULEINFO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soft);
        OneInputDevice();
        CiType = "CAM";
        HardVersion = "2.2";
        SoftVersion = c.soft;
        SerialNumber = "1";
        host.modeMenu = true;
        host.nitMenu = true;
        Connect();
        CommandReadAll[0] = True;
        Selezione = 11;
        const QString version = QString("OK 2.2, %1, 1, SAT, DVB-T, CAM\r\n").arg(c.soft);
        auto answer = [&version](const QString& command) -> QByteArray {
            if (command == "VERSION") return version.toLatin1();
            if (command == "GETTUNER") return "OK 964000, 22000, 999, 0, 0, 0\r\n";
            if (command == "GETCHANNEL") return "OK 474000, 2, 1, 0, 1, 3, 1, 1, 4321\r\n";
            if (command == "GETMODE") return "OK 0\r\n";
            if (command == "GETNIT") return "OK 0, 1, 0, 2, 3, 4\r\n";
            if (command == "GETCAMWORKINGMODE") return "OK 0\r\n";
            return Plain(command);
        };
        // The reads of slots 14 to 21 come later in the same pass, those of
        // slots 1 to 7 in the next one, before the module information that
        // the STATUS slot asked for.
        EXPECT_EQ(Sequence(static_cast<int>(c.seen.size()), answer), c.seen);
    }
}

TEST_F(LinkSchedulerTest, FullRefreshWithAVersionThatIsNoNumberGoesOn) {
    OneInputDevice();
    SoftVersion = "beta";
    HardVersion = "";
    Connect();
    CommandReadCamMode = True;
    CommandReadAll[0] = True;
    Selezione = 11;
    const QStringList seen = Sequence(2, Plain);
    EXPECT_EQ(seen, QStringList({"STATUS", "VERSION"}));
    EXPECT_FALSE(IsRaised(CommandReadCamMode));  // withdrawn: the gate fails
}

TEST_F(LinkSchedulerTest, SideBFullRefreshReadsWorkingModeFromHardware4) {
    TwoInputDevice();
    HardVersion = "4.0";
    SoftVersion = "2.33";
    Connect();
    CommandReadAll[1] = True;
    Selezione = 11;
    for (int i = 0; i < 3; ++i) sched.TimerSerial_Timer();
    EXPECT_TRUE(IsRaised(CommandReadWorkingMode));
    EXPECT_TRUE(IsRaised(CommandReadCamMode));  // side B: no CAM test
    EXPECT_TRUE(IsRaised(CommandReadTuner[1]));
    EXPECT_FALSE(IsRaised(CommandReadTuner[0]));
}

TEST_F(LinkSchedulerTest, ReplyTimeOutReopensThePortAndIsTakenAsTheReply) {
    OneInputDevice();
    Connect();
    CommandReadChannel = True;
    Selezione = 4;
    CommandResult = 0;
    QElapsedTimer clock;
    clock.start();
    const QString command = Exchange([](const QString&) { return QByteArray(); });
    EXPECT_EQ(command, "GETCHANNEL");
    EXPECT_EQ(CommandResult, 0);  // a read's time-out is no write's result
    EXPECT_TRUE(sched.RS232.PortOpen());  // reopened
    EXPECT_TRUE(log.contains("---- Timeout !!!"));
    EXPECT_EQ(host.panels["Msg"], "Timeout send Channel info Request !!!");
    EXPECT_TRUE(IsRaised(CommandReadVersion));
    EXPECT_EQ(Selezione, 0);
    EXPECT_EQ(LinkPhase, 1);
    EXPECT_FALSE(sched.TimerReset.isActive());
    // The scan starts over with the version read.
    EXPECT_EQ(Exchange([](const QString& c) { return Plain(c); }), "VERSION");
}

// The reply time-out is the result of the write an apply waits on (the
// output-list reset keeps its 3), never of a read: a read timing out (the
// output list, the channel, the STATUS poll) leaves the result the box gave
// the write before it.
TEST_F(LinkSchedulerTest, AReplyTimeOutIsTheResultOfAWriteOnly) {
    const struct {
        const char* name;
        int slot;  // the scan slot that takes it
        std::function<void()> raise;
        const char* command;
        int result;
    } cases[] = {
        {"output-list reset", StateServiceReset, [] { RaiseWrite(StateServiceReset, 0, BoxChanges); },
         "SERVICERESET", 3},
        {"output list read", 6, [] { CommandReadListChannel[0] = True; }, "GETLISTCHANNEL", 1},
        {"channel read", StateReadChannel, [] { CommandReadChannel = True; }, "GETCHANNEL", 1},
        {"STATUS poll", 22, [] {}, "STATUS", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneInputDevice();
        Connect();
        ClearAllRequests();
        CommandResult = 1;  // a write the box answered OK
        c.raise();
        Selezione = static_cast<std::int16_t>(c.slot);
        EXPECT_EQ(Exchange([](const QString&) { return QByteArray(); }).toStdString(), c.command);
        EXPECT_TRUE(log.contains("---- Timeout !!!"));
        EXPECT_EQ(CommandResult, c.result);
    }
}

// A read refused, or left unanswered, again before it last succeeded no
// longer starts the scan over: the pass goes on to STATUS (after a time-out
// with the version read first, out of turn, for a late answer to meet); the
// read is passed by while it is set aside, also when a full refresh raises
// it again, and goes out once at the next visit of its slot when the
// operator's command waits for it, its failure again starting nothing over.
TEST_F(LinkSchedulerTest, AReadFailingAgainIsSetAsideAndTheScanGoesOn) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "not answered");
        OneInputDevice();
        SerialNumber = "1";
        host.nitMenu = true;
        Connect();
        const auto answer = [refused](const QString& command) -> QByteArray {
            if (command == "GETNIT") return refused ? "ERROR 99\r\n" : "";
            if (command == "VERSION") return "OK 2.5, 2.5, 1, SAT, DVB-T, FREE\r\n";
            return Plain(command);
        };
        // The first failure starts the scan over, as it always has.
        CommandReadNit[0] = True;
        Selezione = 16;
        ASSERT_EQ(Exchange(answer), "GETNIT");
        EXPECT_EQ(Selezione, 0);
        EXPECT_TRUE(IsRaised(CommandReadAll[0]));
        // Its refresh reads it again, and it fails again.
        ClearAllRequests();
        CommandReadNit[0] = True;
        Selezione = 16;
        ASSERT_EQ(Exchange(answer), "GETNIT");
        EXPECT_FALSE(IsRaised(CommandReadAll[0]));
        EXPECT_TRUE(ReadSetAside(StateReadNit, 0));
        const ReadOutcome outcome = LastReadOutcome(StateReadNit, 0);
        EXPECT_EQ(outcome.Failure, refused ? ReadFailure::Refused : ReadFailure::NotAnswered);
        EXPECT_EQ(outcome.FailuresInARow, 2);
        EXPECT_EQ(host.panels["Msg"], "ERROR send NIT status Request !!!");
        const QStringList next = refused ? QStringList{"STATUS"} : QStringList{"VERSION", "STATUS"};
        EXPECT_EQ(Sequence(static_cast<int>(next.size()), answer), next);
        // Passed by while set aside, whoever raises it: the exchanges that
        // ended with the read still set aside went by without it.
        EXPECT_TRUE(IsRaised(CommandReadNit[0]));
        CommandReadAll[0] = True;
        QStringList pass;
        for (int i = 0; i < 8; ++i) {
            const QString command = Exchange(answer);
            if (!ReadSetAside(StateReadNit, 0)) break;
            pass << command;
        }
        EXPECT_FALSE(pass.isEmpty());
        EXPECT_FALSE(pass.contains("GETNIT")) << pass.join(" / ").toStdString();
        // The operator's command waits for it: one try, and the scan goes on.
        RaiseReadUnlessOnItsWay(StateReadNit, 0);
        QStringList tried;
        for (int i = 0; i < 8 && !tried.contains("GETNIT"); ++i) tried << Exchange(answer);
        ASSERT_TRUE(tried.contains("GETNIT")) << tried.join(" / ").toStdString();
        EXPECT_EQ(Selezione, 17);
        EXPECT_TRUE(ReadSetAside(StateReadNit, 0));
        EXPECT_EQ(LastReadOutcome(StateReadNit, 0).TimesSetAside, 2);
        // Forgotten with the box: a connect reads it afresh.
        sched.cmdCOM_Click(1);
        EXPECT_FALSE(ReadSetAside(StateReadNit, 0));
        EXPECT_EQ(LastReadOutcome(StateReadNit, 0).FailuresInARow, 0);
    }
}

// A service list that fails is asked again by itself: at the next visit of
// its slot, starting nothing over, as a list failure never has; failing
// again it is set aside like the other reads and the polls go on without
// it; once the box answers it again it is read, and kept read.
TEST_F(LinkSchedulerTest, AFailingListIsAskedAgainBySelfAndSetAsideWhenItFailsAgain) {
    struct ListCase {
        const char* word;
        SchedulerState read;
        int slot;
        Bool16* flags;
    };
    const ListCase lists[] = {{"GETLISTTUNER", StateReadListTuner, 7, CommandReadListTuner},
                              {"GETLISTCHANNEL", StateReadListChannel, 6, CommandReadListChannel}};
    for (const ListCase& list : lists) {
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(list.word) + (refused ? " refused" : " not answered"));
            OneInputDevice();
            SerialNumber = "1";
            ASSERT_NO_FATAL_FAILURE(Connect());
            bool mended = false;
            const auto answer = [&](const QString& command) -> QByteArray {
                if (command == list.word && !mended) return refused ? "ERROR 99\r\n" : "";
                if (command == "VERSION") return "OK 2.5, 2.5, 1, SAT, DVB-T, FREE\r\n";
                return Plain(command);
            };
            list.flags[0] = True;
            Selezione = static_cast<std::int16_t>(list.slot);
            ASSERT_EQ(Exchange(answer), list.word);
            // Nothing starts over; the list is raised again, not set aside.
            EXPECT_EQ(Selezione, list.slot + 1);
            EXPECT_FALSE(IsRaised(CommandReadAll[0]));
            EXPECT_TRUE(IsRaised(list.flags[0]));
            EXPECT_FALSE(ReadSetAside(list.read, 0));
            // Asked again in the next pass, by itself; failing again, it is
            // set aside and stays raised.
            QStringList next;
            for (int i = 0; i < 6 && !next.contains(list.word); ++i) next << Exchange(answer);
            ASSERT_TRUE(next.contains(list.word)) << next.join(" / ").toStdString();
            EXPECT_TRUE(next.contains("STATUS")) << next.join(" / ").toStdString();
            EXPECT_TRUE(ReadSetAside(list.read, 0));
            EXPECT_TRUE(IsRaised(list.flags[0]));
            EXPECT_EQ(LastReadOutcome(list.read, 0).FailuresInARow, 2);
            EXPECT_FALSE(IsRaised(CommandReadAll[0]));
            // The box answers it again. Passed by while set aside, the box
            // polled meanwhile; once due it is read, and no longer asked.
            mended = true;
            QStringList after;
            for (QDeadlineTimer due(20000); !after.contains(list.word) && !due.hasExpired();)
                after << Exchange(answer);
            ASSERT_TRUE(after.contains(list.word)) << after.join(" / ").toStdString();
            EXPECT_GE(after.count("STATUS"), 2) << after.join(" / ").toStdString();
            EXPECT_EQ(LastReadOutcome(list.read, 0).FailuresInARow, 0);
            EXPECT_FALSE(IsRaised(list.flags[0]));
            EXPECT_FALSE(ReadSetAside(list.read, 0));
        }
    }
}

// How long a read failing again is set aside: four times what its try cost
// the scan, no less than a second, and no more however often it was set
// aside before; the tries of the other reads set aside count with its own,
// so that all of them together keep the polls at four fifths of their pace.
TEST_F(LinkSchedulerTest, AReadSetAsideWaitsFourTimesItsTriesAndNoLongerWhenSetAsideAgain) {
    OneInputDevice();
    SerialNumber = "1";
    host.nitMenu = true;
    ASSERT_NO_FATAL_FAILURE(Connect());
    const auto answer = [](const QString& command) -> QByteArray {
        if (command == "GETNIT") return "ERROR 99\r\n";
        if (command == "GETTUNER") return "";
        if (command == "VERSION") return "OK 2.5, 2.5, 1, SAT, DVB-T, FREE\r\n";
        return Plain(command);
    };
    const auto remaining = [](SchedulerState read) {
        const ReadOutcome outcome = LastReadOutcome(read, 0);
        return outcome.AsideUntil ? outcome.AsideUntil->remainingTime() : qint64{-1};
    };
    // Refused at once: a second, each time it is set aside again.
    for (int times = 1; times <= 4; ++times) {
        SCOPED_TRACE(times);
        CommandReadNit[0] = True;
        TryReadNow(StateReadNit, 0);
        Selezione = 16;
        ASSERT_EQ(Exchange(answer), "GETNIT");
        ClearAllRequests();
        if (times == 1) continue;  // the first failure starts the scan over
        EXPECT_EQ(LastReadOutcome(StateReadNit, 0).TimesSetAside, times - 1);
        EXPECT_GT(remaining(StateReadNit), 0);
        EXPECT_LE(remaining(StateReadNit), 1000);
    }
    // Not answered: its try lasted the reply time-out; four of them, and the
    // refused read's try besides.
    for (int i = 0; i < 2; ++i) {
        CommandReadTuner[0] = True;
        Selezione = 2;
        ASSERT_EQ(Exchange(answer), "GETTUNER");
        ClearAllRequests();
    }
    ASSERT_TRUE(ReadSetAside(StateReadTuner, 0));
    const ReadOutcome tuner = LastReadOutcome(StateReadTuner, 0);
    EXPECT_GE(tuner.TryMs, ReplyTimeout);
    EXPECT_GE(tuner.AsideUntil->deadline(),
              QDeadlineTimer(4 * (tuner.TryMs + LastReadOutcome(StateReadNit, 0).TryMs) - 1000).deadline());
    // The refused read set aside once more counts the unanswered one's try.
    CommandReadNit[0] = True;
    TryReadNow(StateReadNit, 0);
    Selezione = 16;
    ASSERT_EQ(Exchange(answer), "GETNIT");
    EXPECT_GT(remaining(StateReadNit), 4 * ReplyTimeout - 1000);
}

// A refresh on failure that a later failure joins, while it is under way,
// re-reads only what it has not read yet: the reads it has had answered are
// not asked over again, the version is read first all the same. A single
// failure keeps the full refresh, whose pass reads the box over again.
TEST_F(LinkSchedulerTest, AFailureDuringARefreshOnFailureJoinsItAndRereadsOnlyWhatIsUnread) {
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "a second failure joins" : "a single failure");
        OneInputDevice();
        SerialNumber = "1";
        host.nitMenu = true;
        ASSERT_NO_FATAL_FAILURE(Connect());
        int nitReads = 0, tunerReads = 0;
        const auto answer = [&](const QString& command) -> QByteArray {
            if (command == "GETNIT") return ++nitReads == 1 ? "x7#q\r\n" : "OK 1, 4660, 0, 0, 0, 0\r\n";
            if (command == "GETTUNER" && ++tunerReads == 1 && joined) return "b9?z\r\n";
            if (command == "GETCHANNEL") return "OK 506000, 2, 2, 1, 0, 1, 0, 0, 0\r\n";
            if (command == "VERSION") return "OK 2.5, 2.5, 1, SAT, DVB-T, FREE\r\n";
            return Plain(command);
        };
        CommandReadNit[0] = True;
        Selezione = 16;
        ASSERT_EQ(Exchange(answer), "GETNIT");
        ASSERT_EQ(Selezione, 0);
        // The refresh: the version, the NIT read again and STATUS; the pass
        // after takes the full refresh's reads of slots 1 to 7.
        QStringList seen;
        for (int i = 0; i < 30 && seen.count("STATUS") < 3; ++i) seen << Exchange(answer);
        SCOPED_TRACE(seen.join(" / ").toStdString());
        ASSERT_EQ(seen.count("STATUS"), 3);
        const qsizetype tuning = seen.indexOf("GETTUNER");
        ASSERT_GE(tuning, 0);
        const QStringList after = seen.mid(tuning + 1);
        if (joined) {
            // The tuning failed in the pass after: the version first, the
            // tuning again, and nothing else the refresh had read already.
            EXPECT_EQ(after.first().toStdString(), "VERSION");
            EXPECT_EQ(after.count("VERSION"), 1);
            EXPECT_EQ(after.count("GETTUNER"), 1);
            EXPECT_EQ(after.count("GETLISTTUNER"), 1);
            EXPECT_EQ(LastReadOutcome(StateReadTuner, 0).FailuresInARow, 0);
        } else {
            // The full refresh, in its order: the version read twice, the
            // reads of slots 1 to 7 in the pass after.
            EXPECT_EQ(seen.mid(0, 3).join(" / ").toStdString(), "VERSION / GETNIT / STATUS");
            EXPECT_EQ(seen.count("VERSION"), 2);
            EXPECT_EQ(after.count("GETLISTTUNER"), 1);
        }
    }
}

// A STATUS that fails again before it last succeeded is asked right after
// the version read, before the rest of the refresh: the first failure
// keeps the refresh in its order.
TEST_F(LinkSchedulerTest, AStatusFailingAgainIsPolledRightAfterTheVersion) {
    OneInputDevice();
    SerialNumber = "1";
    ASSERT_NO_FATAL_FAILURE(Connect());
    int polls = 0;
    const auto answer = [&](const QString& command) -> QByteArray {
        if (command == "STATUS" && ++polls <= 2) return "k2@w\r\n";
        if (command == "VERSION") return "OK 2.5, 2.5, 1, SAT, DVB-T, FREE\r\n";
        return Plain(command);
    };
    Selezione = 22;
    ASSERT_EQ(Exchange(answer), "STATUS");
    QStringList first;
    for (int i = 0; i < 12 && polls < 2; ++i) first << Exchange(answer);
    ASSERT_EQ(polls, 2) << first.join(" / ").toStdString();
    EXPECT_EQ(first.first().toStdString(), "VERSION");
    EXPECT_GT(first.size(), 2) << first.join(" / ").toStdString();  // the refresh's reads came first
    const QStringList again = Sequence(2, answer);
    EXPECT_EQ(again.join(" / ").toStdString(), "VERSION / STATUS");
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(LastReadOutcome(StateStatus, 0).FailuresInARow, 0);
}

// A read answered again with a reply it cannot read is set aside, unless
// that reply repeats word for word the one just read as the command
// before's answer: a box answering one command late, whose version read the
// link repeated, answers the read after it with that version reply again.
// The read has not failed for good: it starts the scan over as a first
// failure does, and is read once the box is in step again.
TEST_F(LinkSchedulerTest, AnUnreadableReplyRepeatingTheOneBeforeIsALateAnswerAndSetsNothingAside) {
    const QByteArray version = "OK 2.5, 2.5, 1, SAT, DVB-T, FREE\r\n";
    const auto own = [&](const QString& command) { return command == "VERSION" ? version : Plain(command); };
    for (const bool late : {true, false}) {
        SCOPED_TRACE(late ? "a box one answer late" : "a reply of its own");
        OneInputDevice();
        SerialNumber = "1";
        ASSERT_NO_FATAL_FAILURE(Connect());
        // One behind: each command is answered with the answer of the one
        // before, a version reply on its way at first.
        bool behind = true;
        QByteArray onItsWay = version;
        const auto answer = [&](const QString& command) -> QByteArray {
            if (!late) return command == "GETTUNER" && behind ? QByteArray("OK 2.5, 2.5\r\n") : own(command);
            if (!behind) return own(command);
            return std::exchange(onItsWay, own(command));
        };
        CommandReadTuner[0] = True;
        Selezione = 2;
        QStringList seen;
        int tries = 0;
        for (int i = 0; i < 16 && tries < 3; ++i) {
            seen << Exchange(answer);
            if (seen.last() != "GETTUNER") continue;
            ++tries;
            EXPECT_EQ(ReadSetAside(StateReadTuner, 0), !late && tries >= 2) << seen.join(" / ").toStdString();
            if (!late && tries == 2) break;
        }
        EXPECT_GE(tries, 2) << seen.join(" / ").toStdString();
        if (!late) continue;
        EXPECT_GE(LastReadOutcome(StateReadTuner, 0).FailuresInARow, 2);
        // In step again: the tuning is read, and the polls go on.
        behind = false;
        QStringList after;
        for (int i = 0; i < 16 && after.count("STATUS") < 2; ++i) after << Exchange(answer);
        EXPECT_TRUE(after.contains("GETTUNER")) << after.join(" / ").toStdString();
        EXPECT_EQ(LastReadOutcome(StateReadTuner, 0).FailuresInARow, 0) << after.join(" / ").toStdString();
        EXPECT_EQ(after.count("STATUS"), 2) << after.join(" / ").toStdString();
    }
}

// A reply that has come whole completes its command, whatever runs first
// once the window is free again: the tick that would take it, or the reply
// time-out falling due meanwhile. The box answered in time, so nothing
// times out; the port is not reopened.
TEST_F(LinkSchedulerTest, AReplyInBeforeTheTimeOutIsHandledCompletesItsCommand) {
    OneInputDevice();
    Connect();
    // The reply already in the mailbox; or still in the port, not yet
    // handed over when the window, busy until past the time-out, is free.
    for (const bool handedOver : {true, false}) {
        SCOPED_TRACE(handedOver ? "in the mailbox" : "in the port");
        CommandResult = 0;
        ASSERT_NO_FATAL_FAILURE(SendChannelRead());
        QElapsedTimer written;
        written.start();
        line.Send("OK 506000, 2, 2, 1, 0, 1, 0, 0, 0\r\n");
        if (handedOver) {
            QDeadlineTimer in(10000);
            while (sched.Framing.ReplyReady != True && !in.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            ASSERT_EQ(sched.Framing.ReplyReady, True);
        }
        // No tick until the time-out is due and has had its chance.
        while (written.elapsed() < ReplyTimeout * 2) {
            if (!handedOver) QThread::msleep(static_cast<unsigned long>(ReplyTimeout * 2));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QDeadlineTimer done(10000);
        while (SerialState != SerialScanning && !done.hasExpired()) {
            sched.TimerSerial_Timer();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        EXPECT_EQ(OutputData[0].DvbtFrequency, 506.0f);
        EXPECT_NE(CommandResult, 3);
        EXPECT_FALSE(log.contains("---- Timeout !!!")) << log.join(" / ").toStdString();
        EXPECT_EQ(host.panels["Msg"].toStdString(), "Channel info Request OK.");
        EXPECT_FALSE(IsRaised(CommandReadVersion));
        EXPECT_FALSE(sched.TimerReset.isActive());
    }
}

// The time-out counts ReplyTimeout from the write, never less: a box that
// answers just inside it is read every time, the link ticking as it does
// in the program.
TEST_F(LinkSchedulerTest, AReplyJustInsideTheTimeOutIsRead) {
    OneInputDevice();
    Connect();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Counted from before the write, and checked right before the events
        // run: the answer goes out before the time-out handler can run past
        // the deadline, however late this thread runs.
        QElapsedTimer written;
        written.start();
        ASSERT_NO_FATAL_FAILURE(SendChannelRead());
        bool answered = false;
        QDeadlineTimer done(10000);
        while (SerialState != SerialScanning && !done.hasExpired()) {
            QThread::msleep(1);
            if (!answered && written.elapsed() >= ReplyTimeout - 3) {
                line.Send("OK 506000, 2, 2, 1, 0, 1, 0, 0, 0\r\n");
                answered = true;
            }
            QCoreApplication::processEvents();
            sched.TimerSerial_Timer();
        }
        EXPECT_TRUE(answered) << "timed out before the time-out was due";
        EXPECT_FALSE(log.contains("---- Timeout !!!")) << log.join(" / ").toStdString();
        EXPECT_EQ(host.panels["Msg"].toStdString(), "Channel info Request OK.");
    }
}

// The pause after a reply that cannot be read lasts at least as long as the
// box took to start answering in its last few answers: a list whose lines
// come over a while is a quick answer, a slow answer is left behind after a
// few quick ones, and another box answering starts afresh.
TEST_F(LinkSchedulerTest, ThePauseFollowsHowSoonTheBoxStartedToAnswerLately) {
    OneInputDevice();
    Connect();
    constexpr int slowMs = 250;  // inside the 300 ms reply time-out
    // One command taken at `slot`, answered with `pieces`, the first one
    // `afterMs` after the write and the others 60 ms apart.
    auto exchange = [&](std::int16_t slot, const QList<QByteArray>& pieces, int afterMs) {
        log.clear();
        Selezione = slot;
        const QString command = TickUntilSent();
        // Counted from once the command is on the line, after the scheduler
        // started its own count: the box is seen to start answering no
        // sooner than afterMs after the write.
        QElapsedTimer written;
        written.start();
        for (int i = 0; i < pieces.size(); ++i) {
            while (written.elapsed() < afterMs + 60 * i) {
                QThread::msleep(1);
                QCoreApplication::processEvents();
            }
            line.Send(pieces[i]);
        }
        QDeadlineTimer done(10000);
        while (SerialState != SerialScanning && !done.hasExpired()) {
            QThread::msleep(1);
            QCoreApplication::processEvents();
            sched.TimerSerial_Timer();
        }
        EXPECT_FALSE(log.contains("---- Timeout !!!")) << command.toStdString();
        return command;
    };
    const QByteArray channel = "OK 506000, 2, 2, 1, 0, 1, 0, 0, 0\r\n";
    auto readChannel = [&](int afterMs) {
        CommandReadChannel = True;
        return exchange(4, {channel}, afterMs);
    };
    auto readVersion = [&](const QByteArray& serial) {
        CommandReadVersion = True;
        return exchange(1, {"OK 2.5, 2.5, " + serial + ", SAT, DVB-T, FREE\r\n"}, 0);
    };

    CommandReadListTuner[0] = True;
    ASSERT_EQ(exchange(7, {"OK 3\r\n", "1, T, One\r\n", "2, T, Two\r\n", "3, T, Three\r\n"}, 0),
              "GETLISTTUNER");
    EXPECT_EQ(ListTunerResult, 1);
    EXPECT_LT(sched.QuietWindowMs(), 120);

    ASSERT_EQ(readChannel(slowMs), "GETCHANNEL");
    EXPECT_GE(sched.QuietWindowMs(), slowMs);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(readChannel(0), "GETCHANNEL");
    EXPECT_LT(sched.QuietWindowMs(), slowMs);

    ASSERT_EQ(readVersion("1111"), "VERSION");
    ASSERT_EQ(readChannel(slowMs), "GETCHANNEL");
    EXPECT_GE(sched.QuietWindowMs(), slowMs);
    const std::uint32_t boxes = BoxChanges;
    ASSERT_EQ(readVersion("2222"), "VERSION");
    ASSERT_EQ(BoxChanges, boxes + 1);
    EXPECT_LT(sched.QuietWindowMs(), slowMs);
}

// A tuning the line cannot carry (an input of no known kind, a frequency
// out of every range) is never written and fails at once: no reply is
// awaited, the write is not reported as done, and the text says what is
// wrong with it.
TEST_F(LinkSchedulerTest, TuningWriteThatCannotBeBuiltFailsAtOnceSayingWhy) {
    struct Case {
        const char* name;
        int slot;
        std::function<void()> setup;
        const char* msg;
    };
    const Case cases[] = {
        {"input of no known kind", 3, [] { InputType[0] = "CABLE"; },
         "Tuner write not sent: the input's kind is not known !!!"},
        {"terrestrial frequency out of range", 3,
         [] {
             InputType[0] = "DTT";
             InputData[0].RequestedDttFrequency = 3.0e9f;
         },
         "Tuner write not sent: a value is out of range !!!"},
        {"output of no known kind", 5, [] { OutputType[0] = "DVB-X"; },
         "Channel write not sent: the output's kind is not known !!!"},
        {"output frequency out of range", 5, [] { OutputData[0].DvbtFrequency = 3.0e9f; },
         "Channel write not sent: a value is out of range !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneInputDevice();
        c.setup();
        Connect();
        CommandResult = 0;
        RaiseWrite(c.slot == 3 ? StateWriteTuner : StateWriteChannel, 0, BoxChanges);
        Selezione = static_cast<std::int16_t>(c.slot);
        sched.TimerSerial_Timer();  // take
        sched.TimerSerial_Timer();  // send phase: nothing written
        EXPECT_TRUE(line.Commands().isEmpty());
        EXPECT_FALSE(sched.TimerReset.isActive());
        EXPECT_EQ(SerialState, 0);
        EXPECT_EQ(CommandResult, 2);
        EXPECT_EQ(host.panels["Msg"], c.msg);
        InputData[0] = InputRecord{};
        OutputData[0] = OutputRecord{};
    }
}

// Every write carries the box generation under which its values were read
// and shown. One raised for the box before another answered, or raised
// without a generation, writes nothing: it fails as not sent (the result
// code an apply waits on says so, an add's or a removal's slot is emptied)
// and the status bar says why, naming another box only when one answered.
// The same write raised under the current generation goes out.
TEST_F(LinkSchedulerTest, AWriteRaisedForTheBoxBeforeAnotherAnsweredNeverReachesTheLine) {
    struct Case {
        SchedulerState state;
        int slot;
        Bool16* flag;
        const char* named;
    };
    const Case cases[] = {
        {StateReset, 0, &CommandReset, "Reset"},
        {StateWriteTuner, 3, &CommandWriteTuner[0], "Tuner write"},
        {StateWriteChannel, 5, &CommandWriteChannel, "Channel write"},
        {StateServiceAdd, 8, &CommandServiceAdd[0], "Service Add"},
        {StateServiceRemove, 9, &CommandServiceRemove[0], "Service Remove"},
        {StateServiceReset, 10, &CommandServiceReset[0], "Remove All Services"},
        {StateWriteMode, 15, &CommandWriteMode, "Mode write"},
        {StateWriteNit, 17, &CommandWriteNit[0], "NIT write"},
        {StateWriteCamMode, 19, &CommandWriteCamMode, "Common Interface settings write"},
        {StateWriteWorkingMode, 20, &CommandWriteWorkingMode, "Working mode write"},
    };
    enum class Raised { ForThisBox, ForTheBoxBefore, WithoutGeneration };
    ASSERT_NO_FATAL_FAILURE(ConnectToABoxWithATuningAsked());
    OutputData[0].DvbtFrequency = 618;
    int boxes = 0;
    for (const Case& c : cases) {
        for (const Raised raised : {Raised::ForThisBox, Raised::ForTheBoxBefore, Raised::WithoutGeneration}) {
            SCOPED_TRACE(std::string(c.named) + " " + std::to_string(static_cast<int>(raised)));
            ClearAllRequests();
            sched.EndHeld();
            ServiceAddId[0] = "1234";
            ServiceRemoveKey[0] = "S01234";
            CommandResult = ServiceAddResult = 0;
            const auto command = devlink::CommandText(c.state, 0);
            ASSERT_TRUE(command.has_value());
            if (raised == Raised::WithoutGeneration) {
                // A flag raised by hand, as no part of the program does.
                *c.flag = True;
            } else {
                RaiseWrite(c.state, 0, BoxChanges);
                if (raised == Raised::ForTheBoxBefore) NoteBoxIdentity(QString("box %1").arg(++boxes));
            }
            Selezione = static_cast<std::int16_t>(c.slot);
            if (raised == Raised::ForThisBox) {
                EXPECT_EQ(Exchange([](const QString&) -> QByteArray { return "OK\r\n"; }), *command);
                continue;
            }
            sched.TimerSerial_Timer();  // take
            sched.TimerSerial_Timer();  // send phase: refused
            EXPECT_TRUE(line.Commands().isEmpty());
            EXPECT_FALSE(sched.TimerReset.isActive());
            EXPECT_EQ(SerialState, 0);
            EXPECT_EQ(host.panels["Msg"], QString(c.named) + (raised == Raised::ForTheBoxBefore
                                                                  ? " not sent: another box answered !!!"
                                                                  : " not sent: the box it was meant for is "
                                                                    "not known !!!"));
            if (c.state == StateServiceAdd) {
                EXPECT_EQ(ServiceAddResult, 2);
                EXPECT_EQ(ServiceAddId[0], "");
            } else if (c.state == StateServiceRemove) {
                EXPECT_EQ(ServiceRemoveKey[0], "");
            } else {
                EXPECT_EQ(CommandResult, 2);
            }
        }
    }
}

// A write whose port write fails, the port staying open, goes out at a
// later tick for the same box: it keeps the generation it was raised under,
// and no text names another box, none having answered.
TEST_F(LinkSchedulerTest, AWriteWhosePortWriteFailedGoesOutAtItsRetry) {
    struct Case {
        SchedulerState state;
        int slot;
        const char* command;
    };
    const Case cases[] = {
        {StateWriteTuner, 3, "TUNER 1588000, 27500, 999, 0, 0, 1"},
        {StateWriteNit, 17, "SETNIT 1, 4660, 0, 0"},
        {StateServiceAdd, 8, "SERVICEADD 1234, 0"},
    };
    ASSERT_NO_FATAL_FAILURE(ConnectToABoxWithATuningAsked());
    NitData[0].RequestedNetworkIdState = 1;
    NitData[0].RequestedNetworkId = 4660;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ClearAllRequests();
        sched.EndHeld();
        ServiceAddId[0] = "1234";
        RaiseWrite(c.state, 0, BoxChanges);
        Selezione = static_cast<std::int16_t>(c.slot);
        sched.RS232.FailNextWrites(2);
        QStringList said;
        QString sent;
        for (int tick = 0; tick < 20 && sent.isEmpty(); ++tick) {
            sched.TimerSerial_Timer();
            said << host.panels["Msg"];
            const QStringList commands = line.Commands();
            if (!commands.isEmpty()) sent = commands.first();
        }
        EXPECT_EQ(sent, c.command);
        EXPECT_TRUE(said.contains("ERROR !!! Hardware disconnected.")) << said.join(" / ").toStdString();
        EXPECT_TRUE(said.filter("not sent").isEmpty()) << said.join(" / ").toStdString();
        EXPECT_EQ(AwaitingReply, True);
        line.Send("OK\r\n");
        QDeadlineTimer deadline(10000);
        while (SerialState != SerialScanning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            sched.TimerSerial_Timer();
        }
    }
}

TEST_F(LinkSchedulerTest, ServiceEditWithoutAValidIdNeverReachesTheLine) {
    OneInputDevice();
    Connect();
    ServiceAddId[0] = "12\r\nRESET";
    ServiceAddWithLcn[0] = True;
    ServiceAddLcn[0] = 4;
    RaiseWrite(StateServiceAdd, 0, BoxChanges);
    Selezione = 8;
    sched.TimerSerial_Timer();
    sched.TimerSerial_Timer();
    EXPECT_EQ(SerialState, 0);
    EXPECT_TRUE(line.Commands().isEmpty());
    EXPECT_EQ(ServiceAddResult, 2);
    EXPECT_EQ(host.panels["Msg"], "Impossible Add Service on channel output.");
    EXPECT_EQ(ServiceAddId[0], "");
    EXPECT_EQ(ServiceAddWithLcn[0], False);
    EXPECT_TRUE(IsRaised(CommandReadListTuner[0]));

    ServiceRemoveKey[0] = "NOSERVICE";
    RaiseWrite(StateServiceRemove, 0, BoxChanges);
    Selezione = 9;
    sched.TimerSerial_Timer();
    sched.TimerSerial_Timer();
    EXPECT_TRUE(line.Commands().isEmpty());
    // Both failures stand: no command of the operator came between them.
    EXPECT_EQ(host.panels["Msg"],
              "2 failures: Impossible Add Service on channel output. Impossible Remove Service on channel "
              "output.");
}

TEST_F(LinkSchedulerTest, ServiceAddClearsTheSlotOnceWritten) {
    OneInputDevice();
    CiType = "CAM";
    Connect();
    ServiceAddId[0] = "1234";
    ServiceAddWithLcn[0] = True;
    ServiceAddLcn[0] = 5;
    ServiceAddDecrypt[0] = 1;
    RaiseWrite(StateServiceAdd, 0, BoxChanges);
    Selezione = 8;
    const QString command = Exchange([](const QString&) -> QByteArray { return "OK\r\n"; });
    EXPECT_EQ(command, "SERVICEADD 1234, 5, 1");
    EXPECT_EQ(ServiceAddId[0], "");
    EXPECT_EQ(ServiceAddLcn[0], 0);
    EXPECT_EQ(ServiceAddDecrypt[0], 0);
    EXPECT_EQ(ServiceAddResult, 1);
}

TEST_F(LinkSchedulerTest, SelezioneSetDuringACommandTakesEffectAfterIt) {
    OneInputDevice();
    Connect();
    CommandReadTuner[0] = True;
    CommandReadMode = True;
    Selezione = 2;
    sched.TimerSerial_Timer();  // takes GETTUNER
    sched.TimerSerial_Timer();  // sends
    EXPECT_EQ(line.Commands(), QStringList{"GETTUNER"});
    Selezione = 0;
    RaiseWrite(StateReset, 0, BoxChanges);
    line.Send("OK 964000, 22000, 999, 0, 0, 0\r\n");
    QDeadlineTimer deadline(10000);
    while (SerialState != 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        sched.TimerSerial_Timer();
    }
    EXPECT_EQ(Exchange(Plain), "RESET");
}

TEST_F(LinkSchedulerTest, PortLostBeforeTheSendRunsTheNoPortBranchAndKeepsTheState) {
    OneInputDevice();
    Connect();
    CommandReadChannel = True;
    Selezione = 4;
    sched.TimerSerial_Timer();  // take
    sched.RS232.SetPortOpen(false);
    sched.TimerSerial_Timer();  // port closed: the no-port branch
    EXPECT_EQ(LinkPhase, 1);
    EXPECT_EQ(SerialState, 4);
    EXPECT_EQ(AwaitingReply, False);
    EXPECT_TRUE(IsRaised(CommandReadAll[0]));
}

TEST_F(LinkSchedulerTest, FailingListParserDoesNotLeaveTheStateWaiting) {
    OneInputDevice();
    Connect();
    host.listTunerResult = [](QString&, int) -> int { throw std::runtime_error("tree"); };
    CommandReadListTuner[0] = True;
    Selezione = 7;
    const QString command = Exchange(Plain);
    EXPECT_EQ(command, "GETLISTTUNER");
    EXPECT_EQ(SerialState, 0);
    EXPECT_EQ(AwaitingReply, False);
    EXPECT_EQ(LinkPhase, 1);
    EXPECT_TRUE(IsRaised(CommandReadVersion));
    EXPECT_EQ(host.panels["Msg"], "ERROR !!! Hardware disconnected.");
    EXPECT_EQ(Exchange(Plain), "VERSION");
}

TEST_F(LinkSchedulerTest, UnpluggedLineClosesThePortOnce) {
    OneInputDevice();
    Connect();
    int events = 0;
    QObject::connect(&sched.RS232, &platform::SerialControl::OnComm, [&] { ++events; });
    line.CloseFarEnd();
    QDeadlineTimer deadline(10000);
    while (sched.RS232.PortOpen() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(sched.RS232.PortOpen());
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(events, 1);
    sched.TimerSerial_Timer();
    EXPECT_EQ(LinkPhase, 1);
    EXPECT_EQ(host.resetCalls, 1);
}

TEST_F(LinkSchedulerTest, ProbeFindsTheDeviceAndParsesItsVersion) {
    // The test answers the probe's VERSION from another thread, as a device would.
    std::atomic<bool> stop{false};
    std::thread device([&] {
        while (!stop) {
            if (line.Commands().contains("VERSION")) line.Send("OK 3.1, 3.2, 555, DTT, DVB-C, FREE\r\n");
            QThread::msleep(2);
        }
    });
    const int found = sched.ProbePorts();
    stop = true;
    device.join();
    EXPECT_EQ(found, 1);
    EXPECT_EQ(PortAvailable[0], True);
    EXPECT_EQ(PortAvailable[1], False);
    EXPECT_EQ(InputType[0], "DTT");
    EXPECT_EQ(SerialNumber, "555");
    EXPECT_EQ(host.refreshLanguageCalls, 1);
    EXPECT_FALSE(sched.RS232.PortOpen());
    EXPECT_TRUE(log.isEmpty());  // the probe writes nothing to the trace
}

// Making the list walks the system's device tree: once per probe, not once per port.
TEST_F(LinkSchedulerTest, TheProbeMakesThePortListOnce) {
    const int before = platform::PortListsMade();
    sched.ProbePorts();
    EXPECT_EQ(platform::PortListsMade() - before, 1);
    sched.ProbePort(1);
    EXPECT_EQ(platform::PortListsMade() - before, 2);
}

TEST_F(LinkSchedulerTest, ProbeOfASilentPortIsStillOffered) {
    EXPECT_EQ(sched.ProbePort(1), devlink::ProbeSilent);
    EXPECT_EQ(sched.ProbePort(2), devlink::ProbeUnusable);
    EXPECT_EQ(sched.ProbePorts(), 0);
    EXPECT_EQ(PortAvailable[0], True);
}
