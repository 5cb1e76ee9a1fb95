#include "link/Scheduler.h"

#include <QThread>
#include <exception>

#include "link/Commands.h"
#include "link/LinkTexts.h"
#include "link/Parsers.h"
#include "link/ReplyFields.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/DebugLog.h"
#include "platform/Ini.h"

namespace devlink {

using namespace model;

namespace {

const QString Crlf = QStringLiteral("\r\n");
constexpr int FullRefreshSlotNumber = 11;
constexpr int StatusSlotNumber = 22;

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
// input B (a side-B request on a one-input device is dropped). Returns -1
// when neither side is raised or the request was dropped; sets dropped.
int TakeSide(Bool16* pair, bool& taken) {
    taken = false;
    if (!IsRaised(pair[0]) && !IsRaised(pair[1])) return -1;
    taken = true;
    if (IsRaised(pair[0])) {
        pair[0] = False;
        return 0;
    }
    pair[1] = False;
    return HasInputB() ? 1 : -1;
}

// Text of the device's error code of a service-list edit.
int ServiceAddCodeText(std::optional<int> code) {
    switch (code.value_or(-1)) {
        case 17:
            return 133;
        case 61:
            return 134;
        case 62:
            return 135;
        case 63:
            return 130;
        case 64:
            return 136;
        case 99:
            return 137;
        default:
            return 138;
    }
}

int ServiceRemoveCodeText(std::optional<int> code) {
    switch (code.value_or(-1)) {
        case 17:
            return 133;
        case 60:
            return 141;
        case 62:
            return 130;
        case 64:
            return 142;
        case 99:
            return 143;
        default:
            return 138;
    }
}

void ClearServiceAddSlot(int side) {
    ServiceAddId[side].clear();
    ServiceAddLcn[side] = 0;
    ServiceAddDecrypt[side] = 0;
    ServiceAddWithLcn[side] = False;
}

bool HasOk(const QString& reply) { return reply.contains(QStringLiteral("OK")); }
bool TimedOut(const QString& reply) { return ClassifyReply(reply) == ReplyKind::TimedOut; }
// The plain judgement of an edit's reply: an answer with no "ERROR" in it.
bool Accepted(const QString& reply) { return !reply.isEmpty() && !reply.contains(QStringLiteral("ERROR")); }

}  // namespace

Scheduler::Scheduler(LinkHost& host, QObject* parent) : QObject(parent), host_(host) {
    // The tick paces the whole scan: a coarse timer would drift late by up
    // to a twentieth of each period.
    TimerSerial.setTimerType(Qt::PreciseTimer);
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

// A routine report does not replace the failure of an edit or a tuning
// while the panel still shows it: the operator would otherwise see it only
// for the moment until the reads that follow report their success. The
// operator's next command writes the panel and so ends the hold.
void Scheduler::ShowMsg(const QString& text) {
    if (!heldMsg_.isEmpty()) {
        if (host_.PanelText(QStringLiteral("Msg")) == heldMsg_) return;
        heldMsg_.clear();
    }
    host_.SetPanelText(QStringLiteral("Msg"), text);
}

void Scheduler::ShowAlert(const QString& text) {
    heldMsg_.clear();
    host_.SetPanelText(QStringLiteral("Msg"), text);
}

void Scheduler::ShowHeld(const QString& text) {
    host_.SetPanelText(QStringLiteral("Msg"), text);
    heldMsg_ = text;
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
            else
                SendPhase();
        }
    } catch (const std::exception&) {
        HardwareFailure();
        return;
    }
    host_.SetLinkPicture(LinkPhase);
}

void Scheduler::HardwareFailure() {
    CommandReadAll[0] = CommandReadAll[1] = True;
    LinkPhase = 1;
    ShowAlert(QStringLiteral("ERROR !!! Hardware disconnected."));
}

void Scheduler::PortClosedBranch() {
    host_.ResetDeviceData();
    ClearAllRequests();
    CommandReadAll[0] = CommandReadAll[1] = True;
    LinkPhase = 1;
}

void Scheduler::ScanStep() {
    host_.SetHourglass(false);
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

void Scheduler::TakeSlot(int slot) {
    const Slot& s = SlotAt(slot);
    if (s.single) {
        if (!IsRaised(*s.single)) return;
        *s.single = False;
        SerialState = s.state;
        if (s.hourglass) host_.SetHourglass(true);
        return;
    }
    bool taken = false;
    const int side = TakeSide(s.perSide, taken);
    if (!taken) return;
    if (side >= 0) {
        CommandSide = static_cast<std::int16_t>(side);
        SerialState = s.state;
    }
    if (s.hourglass) host_.SetHourglass(true);
}

void Scheduler::FullRefreshSlot() {
    bool taken = false;
    const int side = TakeSide(CommandReadAll, taken);
    if (side < 0) return;
    CommandSide = static_cast<std::int16_t>(side);
    CommandReadVersion = True;
    CommandReadTuner[side] = True;
    CommandReadChannel = True;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
    // A version that is no number simply fails the gates below.
    const bool camFirmware = VersionAtLeast(HardVersion, 2.2f) && VersionAtLeast(SoftVersion, 2.33f);
    if (side == 0) {
        CommandReadCamMode = camFirmware && HasCam() ? True : False;
    } else {
        CommandReadCamMode = camFirmware ? True : False;
        if (camFirmware && VersionAtLeast(HardVersion, 4.0f)) CommandReadWorkingMode = True;
    }
    if (host_.ModeMenuEnabled()) CommandReadMode = True;
    if (host_.NitMenuEnabled()) CommandReadNit[side] = True;
}

void Scheduler::StatusSlot() {
    SerialState = StateStatus;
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
    const auto command = CommandText(SerialState, side);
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
        LinkPhase = 1;
        ShowHeld(
            LinkMessage(SerialState == StateWriteTuner ? LinkText::TunerNotSent : LinkText::ChannelNotSent));
        CommandResult = 2;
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
        platform::LogTx(line);
        if (SerialState == StateServiceAdd) ClearServiceAddSlot(side);
    }
    // A command that cannot be built for this device writes nothing and ends
    // through the reply time-out.
    TimerReset.setInterval(ReplyTimeout >= 1 ? ReplyTimeout : 2000);
    TimerReset.start();
    AwaitingReply = True;
}

void Scheduler::WaitPhase() {
    LinkPhase = 4;
    if (Framing.ReplyReady != True) return;
    Framing.ReplyReady = False;
    TimerReset.stop();
    const int state = SerialState;
    const QString reply = Framing.ReplyText();
    try {
        Complete(state, reply);
    } catch (const std::exception&) {
        // The reply is consumed: end the state as a failed exchange rather
        // than wait for a reply that will not come again.
        RefreshOnFailure(CommandSide);
        ShowAlert(QStringLiteral("ERROR !!! Hardware disconnected."));
    }
    EndState();
}

void Scheduler::EndState() {
    SerialState = SerialScanning;
    AwaitingReply = False;
    Framing.ClearReply();
}

// ---- Receive and time-out ----

void Scheduler::RS232_OnComm() {
    const QString taken = Framing.Receive(platform::DecodeWindows1252(RS232.Input()), SerialState);
    if (!taken.isEmpty()) platform::LogRx(taken);
}

void Scheduler::TimerReset_Timer() {
    Framing.TimeOut();
    if (SerialState == SerialNoPort) {
        // After a failed connect no port is in use: a time-out left over from
        // the port before must not open the newly chosen one behind the
        // operator's back. The port stays closed until a connect succeeds.
        TimerReset.stop();
    } else {
        ReopenPort(ComPort);
    }
    platform::LogTimeout();
    CommandResult = 3;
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

bool Scheduler::ReopenPort(int n) {
    ClosePort();
    // The device needs the line quiet for a moment before it is opened again.
    QThread::msleep(50);
    return OpenPort(n);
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
    if (index >= 1) {
        // What the port before left pending ends here: its time-out would
        // reopen a port of its own choosing, and its "TIMEOUT" would be taken
        // as the reply to the first command of this connect.
        TimerReset.stop();
        Framing.EmptyMailbox();
        ComPort = static_cast<std::int16_t>(index);
        host_.SetPanelText(QStringLiteral("Serial"), QStringLiteral("COM") + QString::number(ComPort));
        if (OpenPort(ComPort)) {
            SerialState = SerialScanning;
            AwaitingReply = False;
            RaiseFullRefresh();
            Selezione = 0;
            ShowAlert(Text(103) + QString::number(ComPort) + QStringLiteral(" ..."));
            host_.SetButtonEnabled(Button::Load, 0, true);
            host_.SetButtonEnabled(Button::Save, 0, true);
            return;
        }
        SerialState = SerialNoPort;
        ShowAlert(Text(104) + QString::number(ComPort) + QStringLiteral("."));
    } else {
        ComPort = 0;
        host_.SetPanelText(QStringLiteral("Serial"), QStringLiteral("NONE"));
        TimerReset.stop();
        ClosePort();
        ShowAlert(Text(102) + QStringLiteral(" ") + DeviceTitle + QStringLiteral("."));
    }
    host_.SetButtonEnabled(Button::Load, 0, false);
    host_.SetButtonEnabled(Button::Save, 0, false);
    DisableActionButtons();
}

// ---- Completions ----

void Scheduler::RaiseFullRefresh() {
    CommandReadVersion = True;
    CommandReadAll[0] = True;
    if (HasInputB()) CommandReadAll[1] = True;
}

void Scheduler::RefreshOnFailure(int side) {
    CommandReadVersion = True;
    CommandReadAll[side] = True;
    Selezione = 0;
    LinkPhase = 1;
}

void Scheduler::InformationNode(Tree tree, int side, const QString& key, int textNumber) {
    if (host_.TreeNodeCount(tree, side) != 1 || host_.TreeHasKey(tree, side, key)) return;
    host_.AddInformationNode(tree, side, key, Done(textNumber));
}

void Scheduler::Complete(int state, const QString& replyText) {
    QString reply = replyText;
    const int side = CommandSide;
    switch (state) {
        case StateReset:
            return CompleteReset(reply);
        case StateReadVersion:
            return CompleteVersion(reply);
        case StateReadTuner:
            return CompleteReadTuner(reply, side);
        case StateWriteTuner:
            return CompleteWriteTuner(reply, side);
        case StateReadChannel:
            return CompleteReadChannel(reply, side);
        case StateWriteChannel:
            return CompleteWriteChannel(reply);
        case StateReadListTuner:
            return CompleteListTuner(reply, side);
        case StateReadListChannel:
            return CompleteListChannel(reply, side);
        case StateServiceAdd:
            return CompleteServiceAdd(reply, side, false);
        case StateServiceRemove:
            return CompleteServiceRemove(reply, side, false);
        case StateServiceReset:
            return CompleteServiceReset(reply, side);
        case StateStatus:
            return CompleteStatus(reply, side);
        default:
            return CompleteMore(state, reply, side);
    }
}

void Scheduler::CompleteReset(const QString& reply) {
    if (HasOk(reply)) {
        LinkPhase = 5;
        ShowMsg(Done(112));
        RaiseFullRefresh();
        Selezione = 0;
    } else {
        LinkPhase = 1;
        ShowAlert(Failed(113));
    }
}

void Scheduler::CompleteVersion(QString& reply) {
    const int result = ParseVersionAndLayOut(reply);
    if (result == ParseOk) {
        LinkPhase = 5;
    } else if (result == ParseNewSerial) {
        // Another device: its service lists are read afresh into empty trees.
        LinkPhase = 5;
        for (int s = 0; s < 2; ++s) {
            if (s == 1 && !HasInputB()) break;
            CommandReadListTuner[s] = True;
            CommandReadListChannel[s] = True;
            if (host_.NitMenuEnabled()) CommandReadNit[s] = True;
            ClearInputTree[s] = True;
        }
    } else {
        host_.ResetDeviceData();
        RaiseFullRefresh();
        Selezione = 0;
        LinkPhase = 1;
        ShowAlert(Failed(149));
    }
}

void Scheduler::CompleteReadTuner(QString& reply, int side) {
    host_.SetButtonEnabled(Button::TuneIn, side, true);
    switch (ParseTuner(reply, side)) {
        case ParseOk:
            RedrawInput[side] = True;
            LinkPhase = 5;
            ShowMsg(Done(114));
            break;
        case ParseFailed:
            RefreshOnFailure(side);
            ShowAlert(Failed(115));
            break;
        case ParseError:
            RefreshOnFailure(side);
            ShowAlert(Failed(116));
            break;
        default:
            break;
    }
}

void Scheduler::CompleteWriteTuner(const QString& reply, int side) {
    if (ClassifyReply(reply) == ReplyKind::Error) {
        // The box kept its tuning: nothing to clear, only what it has to read back.
        CommandReadTuner[side] = True;
        LinkPhase = 5;
        ShowHeld(LinkMessage(LinkText::TunerRefused, reply));
        CommandResult = 2;
        return;
    }
    // An answer, or no answer in time: a slow tune may answer late, and the
    // reads that follow show whether the device took the tuning.
    host_.ClearTree(Tree::Input, side);
    CommandReadTuner[side] = True;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
    if (host_.NitMenuEnabled()) CommandReadNit[side] = True;
    RedrawInput[side] = True;
    LinkPhase = 5;
    ShowMsg(Done(117));
    CommandResult = 1;
}

void Scheduler::CompleteReadChannel(QString& reply, int side) {
    if (side == 0)
        host_.SetButtonEnabled(Button::TuneOut, 0, true);
    else
        host_.SetButtonEnabled(Button::TuneOut, 1, false);
    const int result = ParseChannel(reply);
    if (result == ParseOk) {
        RedrawOutput[0] = True;
        if (TwoInputs()) RedrawOutput[1] = True;
        LinkPhase = 5;
        ShowMsg(Done(118));
    } else if (result == ParseFailed || result == ParseError) {
        CommandReadVersion = True;
        CommandReadAll[0] = True;
        if (TwoInputs()) CommandReadAll[1] = True;
        Selezione = 0;
        LinkPhase = 1;
        ShowAlert(Failed(result == ParseFailed ? 119 : 120));
    }
}

void Scheduler::CompleteWriteChannel(const QString& reply) {
    if (ClassifyReply(reply) == ReplyKind::Error) {
        CommandReadChannel = True;
        LinkPhase = 5;
        ShowHeld(LinkMessage(LinkText::ChannelRefused, reply));
        CommandResult = 2;
        return;
    }
    host_.ClearTree(Tree::Output, 0);
    if (TwoInputs()) host_.ClearTree(Tree::Output, 1);
    CommandReadChannel = True;
    CommandReadListChannel[0] = True;
    if (TwoInputs()) CommandReadListChannel[1] = True;
    RedrawOutput[0] = True;
    if (TwoInputs()) RedrawOutput[1] = True;
    LinkPhase = 5;
    ShowMsg(Done(121));
    CommandResult = 1;
}

void Scheduler::CompleteListTuner(QString& reply, int side) {
    std::int16_t parserSide = static_cast<std::int16_t>(side);
    const int result = host_.ParseListTuner(reply, parserSide);
    auto listStateDownloading = [side] {
        InputRecord& in = InputData[side];
        if (IsSatelliteInput(side))
            in.SatListState = 2;
        else if (IsTerrestrialInput(side))
            in.DttListState = 2;
        else if (IsAsiInput(side))
            in.AsiListState = 2;
    };
    switch (result) {
        case 0:
            LinkPhase = 5;
            ShowMsg(Done(122));
            ListTunerResult = 1;
            if (host_.NitMenuEnabled()) CommandReadNit[side] = True;
            break;
        case 1:
        case 2:
            LinkPhase = 1;
            ShowAlert(Failed(127));
            ListTunerResult = 2;
            break;
        case 12:
            listStateDownloading();
            LinkPhase = 5;
            ShowMsg(Done(123));
            InformationNode(Tree::Input, side, QStringLiteral("NOTRANSPONDER"), 124);
            ListTunerResult = 3;
            break;
        case 16:
            LinkPhase = 5;
            ShowMsg(Done(123));
            InformationNode(Tree::Input, side, QStringLiteral("WAITINGSERVICE"), 125);
            ListTunerResult = 4;
            if (host_.NitMenuEnabled()) CommandReadNit[side] = True;
            break;
        case 40:
        case 41:
            listStateDownloading();
            LinkPhase = 5;
            ShowMsg(Pending(126));
            InformationNode(Tree::Input, side, QStringLiteral("WAITINGSERVICE"), 125);
            ListTunerResult = 5;
            break;
        default:
            break;
    }
}

void Scheduler::CompleteListChannel(QString& reply, int side) {
    std::int16_t parserSide = static_cast<std::int16_t>(side);
    const int result = host_.ParseListChannel(reply, parserSide);
    if (result == 0) {
        LinkPhase = 5;
        // Lines of the list that could not be read are news, whatever stands
        // on the panel.
        const int unread = host_.UnreadListChannelLines(side);
        if (unread > 0)
            ShowAlert(UnreadListLines(unread));
        else
            ShowMsg(Done(128));
    } else if (result == 1 || result == 2) {
        LinkPhase = 1;
        ShowAlert(Failed(131));
    } else if (result == 16) {
        LinkPhase = 5;
        ShowMsg(Done(129));
        InformationNode(Tree::Output, IsRemultiplexer() ? side : 0, QStringLiteral("NOSERVICE"), 130);
    }
    if (!IsRemultiplexer()) CommandSide = 0;
    const int treeSide = CommandSide;
    if (host_.TreeNodeCount(Tree::Output, treeSide) >= 1)
        host_.SetButtonEnabled(Button::RemoveAllService, treeSide,
                               !host_.TreeHasKey(Tree::Output, treeSide, QStringLiteral("NOSERVICE")));
}

void Scheduler::CompleteServiceAdd(const QString& reply, int side, bool notSent) {
    // A time-out is no answer of the device, so it cannot count as an added
    // service although its text holds no "ERROR".
    if (notSent || TimedOut(reply) || (!Accepted(reply) && !BeginsWithError(reply))) {
        ShowHeld(Done(139));
        ServiceAddResult = 2;
    } else if (Accepted(reply)) {
        ShowMsg(Done(132));
        ServiceAddResult = 1;
    } else {
        const auto code = DeviceErrorCode(reply);
        ShowHeld(Done(ServiceAddCodeText(code)));
        ServiceAddResult = code == 62 ? 3 : 2;
    }
    LinkPhase = 5;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
}

void Scheduler::CompleteServiceRemove(const QString& reply, int side, bool notSent) {
    if (notSent || TimedOut(reply) || (!Accepted(reply) && !BeginsWithError(reply)))
        ShowHeld(Done(144));
    else if (Accepted(reply))
        ShowMsg(Done(140));
    else
        ShowHeld(Done(ServiceRemoveCodeText(DeviceErrorCode(reply))));
    LinkPhase = 5;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
}

void Scheduler::CompleteServiceReset(const QString& reply, int side) {
    if (TimedOut(reply)) {
        ShowHeld(Done(147));  // CommandResult keeps the time-out's 3
    } else if (Accepted(reply)) {
        ShowMsg(Done(145));
        CommandResult = 1;
    } else if (BeginsWithError(reply)) {
        const bool busy = DeviceErrorCode(reply) == 64;
        ShowHeld(Done(busy ? 146 : 138));
        CommandResult = busy ? 4 : 2;
    } else {
        ShowHeld(Done(147));
        CommandResult = 2;
    }
    LinkPhase = 5;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
}

void Scheduler::CompleteStatus(QString& reply, int side) {
    if (ParseStatus(reply, side, host_.ShownInputTab()) == ParseOk) {
        ++StatusReplies[side];
        LinkPhase = 5;
        return;
    }
    ReopenPort(ComPort);
    host_.ResetDeviceData();
    RaiseFullRefresh();
    Selezione = 0;
    LinkPhase = 1;
    DisableActionButtons();
    ShowAlert(Failed(148));
}

void Scheduler::CompleteMore(int state, QString& reply, int side) {
    switch (state) {
        case StateReadCamInfo:
            if (ParseCamModuleInfo(reply) == ParseOk) {
                LinkPhase = 5;
            } else {
                RefreshOnFailure(0);
                ShowAlert(Failed(185));
            }
            break;
        case StateReadCamSupport: {
            const int result = ParseCamModuleSupport(reply);
            if (result == ParseOk || result == ParseError) {
                // An error reply asks again at the next STATUS slot.
                CamSupportRead = result == ParseOk ? True : False;
                LinkPhase = 5;
            } else {
                RefreshOnFailure(0);
                ShowAlert(Failed(186));
            }
            break;
        }
        case StateReadMode:
            if (ParseMode(reply) == ParseOk) {
                LinkPhase = 5;
                RedrawModeMenu = True;
            } else {
                RefreshOnFailure(0);
                ShowAlert(Failed(217));
            }
            break;
        case StateWriteMode:
            if (HasOk(reply)) {
                CommandReadMode = True;
                CommandResult = 1;
                LinkPhase = 5;
                ShowMsg(Done(216));
            } else {
                RefreshOnFailure(0);
                ShowAlert(Failed(217));
            }
            break;
        case StateReadNit:
            if (ParseNit(reply, side) == ParseOk) {
                LinkPhase = 5;
                RedrawNit[side] = True;
            } else {
                RefreshOnFailure(side);
                ShowAlert(Failed(219));
            }
            break;
        case StateWriteNit:
            if (HasOk(reply)) {
                CommandReadNit[side] = True;
                CommandResult = 1;
                LinkPhase = 5;
                ShowMsg(Done(218));
            } else {
                RefreshOnFailure(side);
                ShowAlert(Failed(219));
            }
            break;
        case StateReadCamMode:
            if (ParseCamWorkingMode(reply) == ParseOk) {
                LinkPhase = 5;
            } else {
                RefreshOnFailure(0);
                ShowAlert(Failed(233));
            }
            break;
        case StateWriteCamMode:
            if (HasOk(reply)) {
                CommandReadCamMode = True;
                CommandResult = 1;
                LinkPhase = 5;
                ShowMsg(Done(234));
            } else {
                RefreshOnFailure(0);
                ShowAlert(Failed(233));
            }
            break;
        case StateWriteWorkingMode:
            if (HasOk(reply)) {
                CommandReadWorkingMode = True;
                LinkPhase = 5;
            } else {
                CommandReadVersion = True;
                Selezione = 0;
                LinkPhase = 1;
            }
            break;
        case StateReadWorkingMode:
            if (ParseWorkingMode(reply) == ParseOk) {
                LinkPhase = 5;
            } else {
                CommandReadVersion = True;
                Selezione = 0;
                LinkPhase = 1;
                ShowAlert(Failed(233));
            }
            break;
        default:
            break;
    }
}

}  // namespace devlink
