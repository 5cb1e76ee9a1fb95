#include "link/Scheduler.h"

#include <QThread>
#include <algorithm>
#include <exception>

#include "link/Commands.h"
#include "link/LinkTexts.h"
#include "link/Parsers.h"
#include "link/ReplyFields.h"
#include "link/WriteGate.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/DebugLog.h"
#include "platform/Ini.h"

namespace devlink {

using namespace model;

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString HardwareDisconnected = QStringLiteral("ERROR !!! Hardware disconnected.");
constexpr int FullRefreshSlotNumber = 11;
constexpr int StatusSlotNumber = 22;
// What another box is read for first: its channel ("GETCHANNEL"), then its
// NIT ("GETNIT", side A before side B).
constexpr int AnotherBoxFirstSlots[] = {4, 16};

// The request table in scan order: slot = index. A slot's flag is one value
// or a pair per side; "hourglass" slots turn the pointer into the hourglass.
struct Slot {
    Bool16* single;
    Bool16* perSide;
    int state;
    bool hourglass;
};

const Slot& SlotAt(int slot) {
    static const Slot table[23] = {
        {&CommandReset, nullptr, StateReset, true},
        {&CommandReadVersion, nullptr, StateReadVersion, true},
        {nullptr, CommandReadTuner, StateReadTuner, true},
        {nullptr, CommandWriteTuner, StateWriteTuner, true},
        {&CommandReadChannel, nullptr, StateReadChannel, true},
        {&CommandWriteChannel, nullptr, StateWriteChannel, true},
        {nullptr, CommandReadListChannel, StateReadListChannel, false},  // slot 6 leads to state 7
        {nullptr, CommandReadListTuner, StateReadListTuner, false},      // slot 7 leads to state 6
        {nullptr, CommandServiceAdd, StateServiceAdd, true},
        {nullptr, CommandServiceRemove, StateServiceRemove, true},
        {nullptr, CommandServiceReset, StateServiceReset, true},
        {nullptr, CommandReadAll, 0, false},  // full refresh: no command of its own
        {&CommandReadCamInfo, nullptr, StateReadCamInfo, false},
        {&CommandReadCamSupport, nullptr, StateReadCamSupport, false},
        {&CommandReadMode, nullptr, StateReadMode, false},
        {&CommandWriteMode, nullptr, StateWriteMode, false},
        {nullptr, CommandReadNit, StateReadNit, false},
        {nullptr, CommandWriteNit, StateWriteNit, false},
        {&CommandReadCamMode, nullptr, StateReadCamMode, false},
        {&CommandWriteCamMode, nullptr, StateWriteCamMode, false},
        {&CommandWriteWorkingMode, nullptr, StateWriteWorkingMode, false},
        {&CommandReadWorkingMode, nullptr, StateReadWorkingMode, false},
        {nullptr, nullptr, StateStatus, false},  // STATUS: always taken
    };
    return table[slot];
}

bool TwoInputs() { return DualInput == True; }

// Picks the side of a per-side slot: A first, B only on a device that has
// input B (a side-B request on a one-input device is dropped). A read of
// `state` set aside for a side is passed by and stays raised. Returns -1
// when no side is taken or the request was dropped; taken tells whether a
// flag was cleared.
int TakeSide(Bool16* pair, bool& taken, int state = 0) {
    taken = false;
    const auto due = [state](int side) {
        return state == 0 || !ReadSetAside(static_cast<SchedulerState>(state), side);
    };
    if (IsRaised(pair[0]) && due(0)) {
        taken = true;
        pair[0] = False;
        return 0;
    }
    if (!IsRaised(pair[1])) return -1;
    if (!HasInputB()) {
        taken = true;
        pair[1] = False;
        return -1;
    }
    if (!due(1)) return -1;
    taken = true;
    pair[1] = False;
    return 1;
}

// The slot of a state, of the 22 that send a command of their own.
const Slot* SlotOfState(int state) {
    for (int slot = 0; slot < StatusSlotNumber; ++slot)
        if (SlotAt(slot).state == state && state != 0) return &SlotAt(slot);
    return nullptr;
}

void ClearServiceAddSlot(int side) {
    ServiceAddId[side].clear();
    ServiceAddLcn[side] = 0;
    ServiceAddDecrypt[side] = 0;
    ServiceAddWithLcn[side] = False;
}

}  // namespace

Scheduler::Scheduler(LinkHost& host, QObject* parent) : QObject(parent), host_(host) {
    // The tick paces the whole scan: a coarse timer would drift late by up
    // to a twentieth of each period.
    TimerSerial.setTimerType(Qt::PreciseTimer);
    // A coarse time-out may strike up to a twentieth early, before a box
    // that answers just inside it.
    TimerReset.setTimerType(Qt::PreciseTimer);
    connect(&TimerSerial, &QTimer::timeout, this, &Scheduler::TimerSerial_Timer);
    connect(&TimerReset, &QTimer::timeout, this, &Scheduler::TimerReset_Timer);
    connect(&RS232, &platform::SerialControl::OnComm, this, &Scheduler::RS232_OnComm);
}

void Scheduler::Load() {
    SerialState = SerialNoPort;
    LinkPhase = 1;
    Selezione = 0;
    ClearAllRequests();
    ClearServiceAddSlots();
}

void Scheduler::Start() {
    // A zero period would turn the tick into a busy loop.
    TimerSerial.setInterval(PollInterval >= 1 ? PollInterval : 5);
    TimerSerial.start();
}

// ---- Tick ----

void Scheduler::TimerSerial_Timer() {
    try {
        if (!RS232.PortOpen()) {
            PortClosedBranch();
        } else if (SerialState == SerialScanning) {
            ScanStep();
        } else if (SerialState >= 1 && SerialState <= 22) {
            if (AwaitingReply == True)
                WaitPhase();
            else if (ReadyToWrite())
                SendPhase();
        }
    } catch (const std::exception&) {
        HardwareFailure();
        return;
    }
    // A note that waits for an edit ends when the edit will not come.
    if (heldWaits_ && HeldRequestDropped()) EndHeld();
    host_.SetLinkPicture(LinkPhase);
}

int Scheduler::HoldKey(int state, int side) {
    const Slot* slot = SlotOfState(state);
    const bool perSide = state == StateStatus || (slot && slot->perSide);
    return state * 2 + (perSide && side == 1 ? 1 : 0);
}

bool Scheduler::HeldRequestDropped() const {
    if (heldBy_ < 0) return false;
    const int state = heldBy_ / 2, side = heldBy_ % 2;
    const Slot* slot = SlotOfState(state);
    if (!slot) return false;
    const Bool16 flag = slot->single ? *slot->single : slot->perSide[side];
    return !RequestInFlight(flag, static_cast<SchedulerState>(state), slot->perSide ? side : -1);
}

void Scheduler::HardwareFailure() {
    CommandReadAll[0] = CommandReadAll[1] = True;
    LinkPhase = 1;
    ShowAlert(HardwareDisconnected);
}

void Scheduler::PortClosedBranch() {
    // A port closed with one in use (not after None or a failed connect) was
    // lost: its adapter pulled, or a reopen after a time-out failed.
    const bool lost = ComPort != 0 && SerialState != SerialNoPort;
    if (lost && !portLost_) NotePortLost();
    DropWithClosedPort(lost);
    // The requests go first: a write dropped with them keeps no values from
    // the reset.
    ClearAllRequests();
    ResetDeviceData();
    // Whatever box is found on the port once it opens is read afresh.
    ForgetReadOutcomesOfTheBox();
    CommandReadAll[0] = CommandReadAll[1] = True;
    LinkPhase = 1;
    if (lost) ReopenLostPort();
}

QString Scheduler::LostPortText() const {
    if (lostDrops_.empty()) return HardwareDisconnected;
    return HardwareDisconnected + QStringLiteral(" ") + RequestsDropped(lostDrops_, DropCause::Disconnected);
}

// While the port in use is lost the status bar says so, whatever wrote it
// meanwhile, and the port is tried again a few times a reply time-out,
// without a pause: the window goes on meanwhile. Once it opens, the box is
// read again from its version, as after a connect.
void Scheduler::ReopenLostPort() {
    const int retryMs = std::max(1, (ReplyTimeout >= 1 ? ReplyTimeout : 2000) / 2);
    const bool news = !portLost_;
    if (news) {
        portLost_ = true;
        reopenAt_.setRemainingTime(retryMs);
    }
    // The loss is news, over whatever stands on the panel. It is said again
    // while the port stays lost, but not over the answer to a command the
    // operator gave since it was said (a save that wrote nothing says why).
    if (news || (host_.PanelText(QStringLiteral("Msg")) != LostPortText() && !HoldStands()))
        ShowAlert(LostPortText());
    if (!reopenAt_.hasExpired()) return;
    reopenAt_.setRemainingTime(retryMs);
    if (!OpenPort(ComPort)) return;
    const DroppedRequests dropped = std::move(lostDrops_);
    lostDrops_ = {};
    StartOnOpenPort();
    // What went with the port is still said once the box is back.
    if (!dropped.empty()) SayDropped(dropped, DropCause::Disconnected);
}

void Scheduler::ScanStep() {
    host_.SetHourglass(false);
    // After an exchange that timed out the scan starts over and reads the
    // version next, also while another box's channel and NIT are read
    // first: the late answer is then taken for no read of the same shape
    // (input A's NIT for input B's). A read set aside after timing out
    // again leaves the scan where it stands, and the version is read at
    // once, out of turn, for the same reason.
    if (!IsRaised(CommandReadVersion)) timedOut_ = versionFirst_ = false;
    if (versionFirst_) {
        versionFirst_ = false;
        if (TakeSlot(1)) return;
    }
    const bool versionNext = timedOut_ && Selezione >= 0 && Selezione <= 1;
    if (anotherBoxFirst_ && !versionNext && TakeAnotherBoxFirst()) return;
    // STATUS failed again before it last succeeded: once the version is
    // read the box is polled, and its refresh follows. Were the refresh
    // read first, a noise that garbles every so many replies, as many as
    // the refresh and the poll together, would garble the poll every time.
    if (statusNext_ && Selezione >= 2 && Selezione < StatusSlotNumber && !IsRaised(CommandReadVersion))
        Selezione = StatusSlotNumber;
    const int slot = Selezione;
    if (slot < 0 || slot > StatusSlotNumber)
        Selezione = -1;
    else if (slot == FullRefreshSlotNumber)
        FullRefreshSlot();
    else if (slot == StatusSlotNumber)
        StatusSlot();
    else
        TakeSlot(slot);
    Selezione = static_cast<std::int16_t>(Selezione + 1);
}

bool Scheduler::TakeAnotherBoxFirst() {
    for (const int slot : AnotherBoxFirstSlots) {
        const Slot& s = SlotAt(slot);
        auto raised = [&s] {
            return s.single ? IsRaised(*s.single) : IsRaised(s.perSide[0]) || IsRaised(s.perSide[1]);
        };
        // A side-B request of a one-input box is dropped on the way; a read
        // set aside waits for its turn.
        while (raised() && TakeSlot(slot))
            if (SerialState != SerialScanning) return true;
    }
    anotherBoxFirst_ = false;
    return false;
}

bool Scheduler::TakeSlot(int slot) {
    const Slot& s = SlotAt(slot);
    if (s.single) {
        // A read set aside stays raised: it is asked once it is due again.
        if (!IsRaised(*s.single) || ReadSetAside(static_cast<SchedulerState>(s.state), 0)) return false;
        *s.single = False;
        SerialState = s.state;
        if (s.hourglass) host_.SetHourglass(true);
        return true;
    }
    bool taken = false;
    const int side = TakeSide(s.perSide, taken, s.state);
    if (!taken) return false;
    if (side >= 0) {
        CommandSide = static_cast<std::int16_t>(side);
        SerialState = s.state;
    }
    if (s.hourglass) host_.SetHourglass(true);
    return true;
}

void Scheduler::FullRefreshSlot() {
    bool taken = false;
    const int side = TakeSide(CommandReadAll, taken);
    if (side < 0) return;
    CommandSide = static_cast<std::int16_t>(side);
    // A refresh on failure that a later failure joined re-reads only what
    // the box has not reported since it began: reads failing in turn, each
    // once, do not make it read everything over and over.
    const bool joined = RefreshJoined();
    const auto reread = [joined](Bool16& flag, SchedulerState read, int s) {
        if (!joined || !ReadInRefresh(read, s)) flag = True;
    };
    reread(CommandReadVersion, StateReadVersion, 0);
    reread(CommandReadTuner[side], StateReadTuner, side);
    reread(CommandReadChannel, StateReadChannel, 0);
    reread(CommandReadListTuner[side], StateReadListTuner, side);
    reread(CommandReadListChannel[side], StateReadListChannel, side);
    // A version that is no number simply fails the gates below.
    const bool camFirmware = TakesCamWorkingMode();
    const bool camMode = side == 0 ? camFirmware && HasCam() : camFirmware;
    if (camMode)
        reread(CommandReadCamMode, StateReadCamMode, 0);
    else
        CommandReadCamMode = False;
    if (side == 1 && TakesWorkingMode()) reread(CommandReadWorkingMode, StateReadWorkingMode, 0);
    if (ModeReadsOffered()) reread(CommandReadMode, StateReadMode, 0);
    if (NitReadsOffered()) reread(CommandReadNit[side], StateReadNit, side);
}

void Scheduler::StatusSlot() {
    SerialState = StateStatus;
    statusNext_ = false;
    if (TwoInputs()) {
        StatusSide = StatusSide == 0 ? 1 : 0;
        CommandSide = StatusSide;
    }
    if (CiType.isEmpty() || CiType == QStringLiteral("FREE")) {
        CommandReadCamInfo = False;
        CommandReadCamSupport = False;
    } else if (HasCam()) {
        CommandReadCamInfo = True;
        if (CamPresent == 1 && CamState == 2 && CamSupportRead == False) CommandReadCamSupport = True;
    }
    AwaitingReply = False;
    Selezione = -1;
}

void Scheduler::SendPhase() {
    LinkPhase = 3;
    const int side = CommandSide;
    if (const auto refused = RefusedWrite(SerialState, side)) {
        // Its values were read from, or chosen for, another box than the one
        // on the line now (or for no box known): nothing of it goes out, and
        // the operator is told why.
        FailRefusedWrite(SerialState, side);
        SayDropped({{refused->name}, std::nullopt}, refused->cause);
        LinkPhase = 1;
        EndState();
        return;
    }
    const auto command = CommandText(SerialState, side);
    // A write keeps the generation it was raised under until it has gone out
    // or ended here: one whose port write fails is sent again at the next
    // tick, for the same box.
    if (!command) WriteGenerationUsed(SerialState, side);
    if (!command && (SerialState == StateServiceAdd || SerialState == StateServiceRemove)) {
        // A service edit without a valid service id never reaches the device:
        // it ends at once as a failed edit.
        if (SerialState == StateServiceAdd) {
            ClearServiceAddSlot(side);
            CompleteServiceAdd(QString(), side, true);
        } else {
            CompleteServiceRemove(QString(), side, true);
        }
        EndState();
        return;
    }
    if (!command && (SerialState == StateWriteTuner || SerialState == StateWriteChannel)) {
        // Tuning values the line cannot carry never reach the device: the
        // write fails at once instead of waiting for a reply that cannot come.
        CompleteNotSent(SerialState, side);
        EndState();
        return;
    }
    if (command) {
        const QString line = *command + Crlf;
        if (!RS232.Output(line.toLatin1())) {
            // Tried again at the next tick (or the closed port is found there).
            HardwareFailure();
            return;
        }
        WriteGenerationUsed(SerialState, side);
        platform::LogTx(line);
        if (SerialState == StateReset) ForgetWhatTheResetMayChange();
        if (SerialState == StateServiceAdd) ClearServiceAddSlot(side);
    }
    // A command that cannot be built for this device writes nothing and ends
    // through the reply time-out.
    TimerReset.setInterval(ReplyTimeout >= 1 ? ReplyTimeout : 2000);
    TimerReset.start();
    sentAt_.start();
    answerStartMs_ = -1;
    AwaitingReply = True;
}

void Scheduler::WaitPhase() {
    LinkPhase = 4;
    if (Framing.ReplyReady != True) return;
    Framing.ReplyReady = False;
    TimerReset.stop();
    const int state = SerialState;
    const QString reply = Framing.ReplyText();
    const qint64 answeredMs = AnsweredMs();
    try {
        Complete(state, reply);
    } catch (const std::exception&) {
        // The reply is consumed: end the state as a failed exchange rather
        // than wait for a reply that will not come again.
        RefreshOnFailure(CommandSide);
        ShowAlert(HardwareDisconnected);
    }
    AfterReply(reply, answeredMs);
    EndState();
}

void Scheduler::EndState() {
    SerialState = SerialScanning;
    AwaitingReply = False;
    Framing.ClearReply();
}

// ---- Receive and time-out ----

void Scheduler::RS232_OnComm() {
    const QByteArray arrived = RS232.Input();
    if (!arrived.isEmpty()) {
        // The line is not quiet yet: a pause before the next command starts again.
        quietSince_.start();
        // The box's pace is how soon it starts to answer, however long the
        // answer (a long list) takes to come whole.
        if (AwaitingReply == True && sentAt_.isValid() && answerStartMs_ < 0)
            answerStartMs_ = sentAt_.elapsed();
    }
    const QString taken = Framing.Receive(platform::DecodeWindows1252(arrived), SerialState);
    if (!taken.isEmpty()) platform::LogRx(taken);
}

void Scheduler::TimerReset_Timer() {
    // What the box sent before the deadline counts, also when the window was
    // busy and its receive event has not run yet: a whole reply completes
    // its command, which the next tick takes.
    RS232.TakeReceived();
    if (Framing.ReplyReady == True && AwaitingReply == True &&
        ClassifyReply(Framing.ReplyText()) != ReplyKind::TimedOut) {
        TimerReset.stop();
        return;
    }
    Framing.TimeOut();
    if (SerialState == SerialNoPort) {
        // After a failed connect no port is in use: a time-out left over from
        // the port before must not open the newly chosen one behind the
        // operator's back. The port stays closed until a connect succeeds.
        TimerReset.stop();
    } else if (RS232.PortOpen()) {
        ReopenPort(ComPort);
    }
    // A lost port is left to the tick, which opens it again once it is back,
    // without the pause of a reopen.
    platform::LogTimeout();
    // Only a write's own time-out is its result: a read timing out leaves
    // the answer the box gave the write an apply waits on.
    if (ReportsToCommandResult(SerialState)) CommandResult = 3;
}

// ---- Ports ----

int Scheduler::ParseVersionAndLayOut(QString& buffer) {
    const int result = ParseVersion(buffer);
    if (ParseVersionReachedLayout(result)) host_.RefreshLanguage();
    return result;
}

int Scheduler::ProbePort(int n) {
    if (RS232.PortOpen()) RS232.SetPortOpen(false);
    RS232.CommPort = n;
    RS232.Settings = QStringLiteral("57600,N,8,1");
    RS232.RThreshold = 0;
    if (!RS232.SetPortOpen(true)) return ProbeUnusable;
    if (!RS232.Output(QByteArrayLiteral("VERSION\r\n"))) return ProbeUnusable;
    // The device answers well within 200 ms; the wait ends as soon as a
    // whole line is there.
    int result = ProbeSilent;
    if (RS232.WaitForLine(200)) {
        QString text = platform::DecodeWindows1252(RS232.Input());
        const int parsed = ParseVersionAndLayOut(text);
        if (parsed == ParseOk || parsed == ParseNewSerial) result = ProbeAnswered;
    }
    RS232.SetPortOpen(false);
    return result;
}

int Scheduler::ProbePorts() {
    const platform::PortListSnapshot ports;
    ComPortFound = 0;
    for (int n = 1; n <= 16; ++n) {
        const int result = ProbePort(n);
        PortAvailable[n - 1] = result == ProbeUnusable ? False : True;
        if (result == ProbeAnswered) ComPortFound = static_cast<std::int16_t>(n);
    }
    return ComPortFound;
}

bool Scheduler::OpenPort(int n) {
    if (RS232.CommPort == n && RS232.PortOpen()) return true;
    if (RS232.PortOpen()) RS232.SetPortOpen(false);
    RS232.Settings = QStringLiteral("57600, n, 8, 1");
    RS232.CommPort = n;
    RS232.RThreshold = 1;
    return RS232.SetPortOpen(true);
}

bool Scheduler::ClosePort() { return RS232.SetPortOpen(false); }

void Scheduler::DiscardReceived() {
    RS232.DiscardInput();
    Framing.Restart();
}

void Scheduler::StartOnOpenPort() {
    portLost_ = false;
    // A time-out of the exchange the lost port cut short has nothing left
    // to end.
    TimerReset.stop();
    DiscardReceived();
    // The answer to a command written before may still be on its way.
    LetLineFallQuiet();
    inProgressDropped_ = false;
    // The box on this port may be another, or the same one changed while it
    // was away: nothing read before counts as its own until read again.
    ForgetMarksOfTheBox();
    SerialState = SerialScanning;
    AwaitingReply = False;
    // Nothing asked of the box before is asked of the one on this port: it is
    // read afresh, from its version, under the gates its own reply sets.
    ForgetReadsOfTheBox();
    RaiseFullRefresh();
    Selezione = 0;
    ShowAlert(Text(103) + QString::number(ComPort) + QStringLiteral(" ..."));
    host_.SetButtonEnabled(Button::Load, 0, true);
    host_.SetButtonEnabled(Button::Save, 0, true);
}

bool Scheduler::ReopenPort(int n) {
    ClosePort();
    // The device needs the line quiet for a moment before it is opened again.
    QThread::msleep(50);
    if (!OpenPort(n)) return false;
    // A late answer to the command before may still come on the open port.
    LetLineFallQuiet();
    return true;
}

void Scheduler::DisableActionButtons() {
    for (int side = 0; side < 2; ++side) {
        for (Button b : {Button::TuneIn, Button::TuneOut, Button::AddService, Button::RemoveService,
                         Button::RemoveAllService})
            host_.SetButtonEnabled(b, side, false);
    }
}

void Scheduler::cmdCOM_Click(int index) {
    if (index < 0 || index > 16) return;
    host_.SetHourglass(false);
    host_.SetComMenuChecked(index);
    // The operator's choice ends the search for a lost port.
    portLost_ = false;
    if (index >= 1) {
        // What the port before left pending ends here: its time-out would
        // reopen a port of its own choosing, and its "TIMEOUT" or the start
        // of a reply cut short would be taken as (part of) the reply to the
        // first command of this connect.
        TimerReset.stop();
        Framing.Restart();
        // What was asked of the box before is not for the one connected now.
        const DroppedRequests dropped = TakeAllAskedOfTheBox();
        ComPort = static_cast<std::int16_t>(index);
        host_.SetPanelText(QStringLiteral("Serial"), QStringLiteral("COM") + QString::number(ComPort));
        if (OpenPort(ComPort)) {
            StartOnOpenPort();
            if (!dropped.empty()) SayDropped(dropped, DropCause::Disconnected);
            return;
        }
        SerialState = SerialNoPort;
        const int port = ComPort;
        const HeldText failed = [port] { return Text(104) + QString::number(port) + QStringLiteral("."); };
        if (dropped.empty())
            ShowAlert(failed());
        else
            SayDropped(dropped, DropCause::Disconnected, failed);
    } else {
        // What the box was asked and has not answered goes with the port and
        // is said, the command on the line as one the box may have taken.
        const DroppedRequests dropped = TakeAllAskedOfTheBox();
        ComPort = 0;
        host_.SetPanelText(QStringLiteral("Serial"), QStringLiteral("NONE"));
        TimerReset.stop();
        ClosePort();
        // Nothing stays taken: a command taken or written before (on a port
        // that may have been lost since) no longer counts as on its way, and
        // the scheduler idles in its no-port state until a connect.
        SerialState = SerialNoPort;
        AwaitingReply = False;
        Framing.ClearReply();
        const QString title = DeviceTitle;
        const HeldText disconnected = [title] {
            return Text(102) + QStringLiteral(" ") + title + QStringLiteral(".");
        };
        if (dropped.empty())
            ShowAlert(disconnected());
        else
            SayDropped(dropped, DropCause::Disconnected, disconnected);
    }
    host_.SetButtonEnabled(Button::Load, 0, false);
    host_.SetButtonEnabled(Button::Save, 0, false);
    DisableActionButtons();
}

}  // namespace devlink
