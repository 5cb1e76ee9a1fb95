// The completions of the scheduler's states: what each reply does to the
// device model, the status bar, the result codes and the requests that follow,
// and the refreshes a failed exchange raises.
#include "link/Commands.h"
#include "link/LinkTexts.h"
#include "link/Parsers.h"
#include "link/ReplyFields.h"
#include "link/Scheduler.h"
#include "model/BoxRefusal.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace devlink {

using namespace model;

namespace {

bool TwoInputs() { return DualInput == True; }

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

bool HasOk(const QString& reply) { return reply.contains(QStringLiteral("OK")); }
bool TimedOut(const QString& reply) { return ClassifyReply(reply) == ReplyKind::TimedOut; }
// The plain judgement of an edit's reply: an answer with no "ERROR" in it.
bool Accepted(const QString& reply) { return !reply.isEmpty() && !reply.contains(QStringLiteral("ERROR")); }

// Held texts, made again in the operator's language when it changes.
Scheduler::HeldText HeldDone(int n) {
    return [n] { return Done(n); };
}
Scheduler::HeldText HeldFailed(int n) {
    return [n] { return Failed(n); };
}
Scheduler::HeldText HeldLink(LinkText text, const QString& reply = QString()) {
    return [text, reply] { return LinkMessage(text, reply); };
}

}  // namespace

void Scheduler::RaiseFullRefresh() {
    CommandReadVersion = True;
    CommandReadAll[0] = True;
    if (HasInputB()) CommandReadAll[1] = True;
}

void Scheduler::RefreshOnFailure(int side) {
    // A refresh that another failure began and that is still under way is
    // joined: it re-reads only what it has not read yet (FullRefreshSlot).
    BeginRefreshOnFailure();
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
    // While the completion runs, its state names the request whose texts it
    // writes, whether or not the scheduler's own state is that one.
    struct Completing {
        int& current;
        ~Completing() { current = -1; }
    } completing{completing_};
    completing_ = state;
    QString reply = replyText;
    completingReply_ = replyText;
    const int side = CommandSide;
    if (const auto code = DeviceErrorCode(reply); code && state >= 0 && state < kRefusalStates)
        LastRefusalCode[state] = *code;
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

// The box resets once it has the command, whatever it answers: what it
// reported before may be put back by its reset, so none of it counts as its
// own until it is read again, and the panels leave it blank meanwhile.
void Scheduler::ForgetWhatTheResetMayChange() {
    ForgetMarksOfTheBox();
    for (int s = 0; s < 2; ++s) RedrawInput[s] = RedrawOutput[s] = RedrawNit[s] = True;
}

void Scheduler::CompleteReset(const QString& reply) {
    if (HasOk(reply)) {
        LinkPhase = 5;
        ShowMsg(Done(112));
        RaiseFullRefresh();
        Selezione = 0;
    } else {
        NotItsAnswer();
        LinkPhase = 1;
        ShowHeld(HeldFailed(113));
        // The box had the command: what it reported is read again, whether
        // or not it reset.
        RaiseFullRefresh();
    }
}

void Scheduler::CompleteVersion(QString& reply) {
    const std::uint32_t boxChanges = BoxChanges;
    // The reads raised for the box heard from before this reply, apart from
    // those the layout for the box it names raises.
    const ReadRequestFlags raisedBefore = TakeReadRequests();
    const int result = ParseVersionAndLayOut(reply);
    const bool anotherBox = BoxChanges != boxChanges;
    // Another box answered: nothing read of, or raised for, the one before
    // counts for it.
    if (anotherBox) {
        ForgetReadOutcomesOfTheBox();
    } else {
        // The layout asks for the input's tuning and both lists again; a
        // refresh on failure that a later failure joined reads only what
        // it has not read yet.
        LowerReadsReadInRefresh(raisedBefore);
        RestoreReadRequests(raisedBefore);
    }
    if (ParseVersionReachedLayout(result)) NoteReadSucceeded(StateReadVersion, 0);
    if (result == ParseOk) {
        LinkPhase = 5;
    } else if (result == ParseNewSerial) {
        // Another device: its service lists are read afresh into empty trees.
        LinkPhase = 5;
        for (int s = 0; s < 2; ++s) {
            if (s == 1 && !HasInputB()) break;
            CommandReadListTuner[s] = True;
            CommandReadListChannel[s] = True;
            if (NitReadsOffered()) CommandReadNit[s] = True;
            ClearInputTree[s] = True;
        }
    } else {
        NotItsAnswer();
        ResetDeviceData();
        NoteRead(StateReadVersion, 0, reply, result);
        RaiseFullRefresh();
        Selezione = 0;
        LinkPhase = 1;
        ShowAlert(Failed(149));
    }
    // Another box answered: what was asked of the one before is not for it;
    // this one is read afresh under the gates of its own versions, its
    // output records first.
    if (anotherBox) {
        const DroppedRequests dropped = TakeWaitingRequests(false);
        if (!dropped.empty()) SayDropped(dropped, DropCause::AnotherBox);
        ReadAnotherBoxFirst();
        RaiseFullRefresh();
    }
}

// The values of the box before are forgotten (ParseVersion) and its service
// trees go: until the new box has reported them the windows show blanks, and
// Tune Out and the NIT dialog start values. Its channel and NIT, what Tune
// Out and the NIT dialog start from, are read before the rest of the pass
// (its NIT reads are raised with its service lists').
void Scheduler::ReadAnotherBoxFirst() {
    for (int s = 0; s < 2; ++s) {
        host_.ClearTree(Tree::Input, s);
        host_.ClearTree(Tree::Output, s);
    }
    CommandReadChannel = True;
    anotherBoxFirst_ = true;
}

void Scheduler::CompleteReadTuner(QString& reply, int side) {
    host_.SetButtonEnabled(Button::TuneIn, side, true);
    const int result = ParseTuner(reply, side);
    switch (result) {
        case ParseOk:
            ReadSucceeded(StateReadTuner, side);
            RedrawInput[side] = True;
            LinkPhase = 5;
            ShowMsg(Done(114));
            break;
        case ParseFailed:
        case ParseError:
            NotItsAnswer();
            if (ReadFailedStartsOver(StateReadTuner, side, reply, result)) RefreshOnFailure(side);
            ShowHeld(HeldFailed(result == ParseFailed ? 115 : 116));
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
        ShowHeld(HeldLink(LinkText::TunerRefused, reply));
        CommandResult = 2;
        return;
    }
    // An answer, or no answer in time: a slow tune may answer late, and the
    // reads that follow show whether the device took the tuning. The apply
    // judges it by the lock that follows; the operator is told that the box
    // did not answer.
    host_.ClearTree(Tree::Input, side);
    CommandReadTuner[side] = True;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
    if (NitReadsOffered()) CommandReadNit[side] = True;
    RedrawInput[side] = True;
    LinkPhase = 5;
    if (TimedOut(reply))
        ShowHeld(HeldLink(LinkText::TunerNoAnswer));
    else
        ShowMsg(Done(117));
    CommandResult = 1;
}

void Scheduler::CompleteReadChannel(QString& reply, int side) {
    if (side == 0)
        host_.SetButtonEnabled(Button::TuneOut, 0, true);
    else
        host_.SetButtonEnabled(Button::TuneOut, 1, false);
    // While a channel write waits, the output records hold the values it is
    // to send: the box's channel from before the write does not replace them.
    const bool writeWaits = RequestNotSent(CommandWriteChannel, StateWriteChannel);
    const OutputRecord chosen[2] = {OutputData[0], OutputData[1]};
    const bool chosenOwn[2] = {OwnValues[0].Channel, OwnValues[1].Channel};
    const int result = ParseChannel(reply);
    if (writeWaits) {
        for (int s = 0; s < 2; ++s) {
            OutputData[s] = chosen[s];
            OwnValues[s].Channel = chosenOwn[s];
        }
    }
    if (result == ParseOk) {
        ReadSucceeded(StateReadChannel, side);
        RedrawOutput[0] = True;
        if (TwoInputs()) RedrawOutput[1] = True;
        LinkPhase = 5;
        ShowMsg(Done(118));
    } else if (result == ParseFailed || result == ParseError) {
        NotItsAnswer();
        if (ReadFailedStartsOver(StateReadChannel, side, reply, result)) {
            RefreshOnFailure(0);
            if (TwoInputs()) CommandReadAll[1] = True;
        }
        ShowHeld(HeldFailed(result == ParseFailed ? 119 : 120));
    }
}

void Scheduler::CompleteWriteChannel(const QString& reply) {
    if (ClassifyReply(reply) == ReplyKind::Error) {
        CommandReadChannel = True;
        LinkPhase = 5;
        ShowHeld(HeldLink(LinkText::ChannelRefused, reply));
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
    if (TimedOut(reply))
        ShowHeld(HeldLink(LinkText::ChannelNoAnswer));
    else
        ShowMsg(Done(121));
    CommandResult = 1;
}

void Scheduler::CompleteNotSent(int state, int side) {
    const bool tuner = state == StateWriteTuner;
    const bool kindKnown = tuner ? IsSatelliteInput(side) || IsTerrestrialInput(side) || IsAsiInput(side)
                                 : IsDvbtOutput(0) || IsDvbcOutput(0) || IsDvbsOutput(0);
    LinkText text = tuner ? LinkText::TunerNotSent : LinkText::ChannelNotSent;
    if (!kindKnown) text = tuner ? LinkText::TunerKindUnknown : LinkText::ChannelKindUnknown;
    LinkPhase = 1;
    ShowHeld(HeldLink(text));
    CommandResult = 2;
}

// A list read that failed is said as the other reads' failures are: not
// answered, refused with the box's answer, or a reply that could not be
// read; the text stands like theirs. It starts nothing over, as it never
// has, but is asked again by itself until it is read: at the next visit of
// its slot, and once due when it failed again (ReadFailedAgain).
void Scheduler::ListReadFailed(int state, int side, const QString& reply, int parsed) {
    const auto read = static_cast<SchedulerState>(state);
    ReadFailedAgain(state, side, reply, parsed);
    RaiseRead(read, side);
    const bool tunerList = state == StateReadListTuner;
    switch (LastReadOutcome(read, side).Failure) {
        case ReadFailure::NotAnswered:
            NotItsAnswer();
            ShowHeld(HeldLink(tunerList ? LinkText::TunerListNoAnswer : LinkText::ChannelListNoAnswer));
            break;
        case ReadFailure::Refused:
            ShowHeld(HeldLink(tunerList ? LinkText::TunerListRefused : LinkText::ChannelListRefused, reply));
            break;
        default:
            NotItsAnswer();
            ShowHeld(HeldFailed(tunerList ? 127 : 131));
            break;
    }
}

void Scheduler::CompleteListTuner(QString& reply, int side) {
    std::int16_t parserSide = static_cast<std::int16_t>(side);
    const int result = host_.ParseListTuner(reply, parserSide);
    // No transponder, a list not ready or still downloading: the box's
    // answers all the same. Any other code is a refusal.
    if (result != 0 && result != 12 && result != 16 && result != 40 && result != 41) {
        ListReadFailed(StateReadListTuner, side, reply, result);
        ListTunerResult = 2;
        return;
    }
    NoteRead(StateReadListTuner, side, reply, result, true);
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
            if (NitReadsOffered()) CommandReadNit[side] = True;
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
            if (NitReadsOffered()) CommandReadNit[side] = True;
            break;
        default:  // 40 or 41
            listStateDownloading();
            LinkPhase = 5;
            ShowMsg(Pending(126));
            InformationNode(Tree::Input, side, QStringLiteral("WAITINGSERVICE"), 125);
            ListTunerResult = 5;
            break;
    }
}

void Scheduler::CompleteListChannel(QString& reply, int side) {
    std::int16_t parserSide = static_cast<std::int16_t>(side);
    const int result = host_.ParseListChannel(reply, parserSide);
    // Lines of the list that could not be read are news, whatever stands
    // on the panel: the list is shown without them, and read again, as a
    // reply that could not be read, until it comes whole.
    const int unread = result == 0 ? host_.UnreadListChannelLines(side) : 0;
    if (result == 0 && unread == 0) {
        NoteRead(StateReadListChannel, side, reply, result);
        LinkPhase = 5;
        ShowMsg(Done(128));
    } else if (result == 0) {
        ReadFailedAgain(StateReadListChannel, side, reply, ParseFailed);
        RaiseRead(StateReadListChannel, side);
        LinkPhase = 5;
        ShowHeld([unread] { return UnreadListLines(unread); });
    } else if (result == 16) {  // no service on the output
        NoteRead(StateReadListChannel, side, reply, result, true);
        LinkPhase = 5;
        ShowMsg(Done(129));
        InformationNode(Tree::Output, IsRemultiplexer() ? side : 0, QStringLiteral("NOSERVICE"), 130);
    } else {
        ListReadFailed(StateReadListChannel, side, reply, result);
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
        ShowHeld(HeldDone(139));
        ServiceAddResult = 2;
    } else if (Accepted(reply)) {
        ShowMsg(Done(132));
        ServiceAddResult = 1;
    } else {
        const auto code = DeviceErrorCode(reply);
        // The apply counts a service already on the output as added.
        if (code == 62 && host_.ApplyRunning())
            ShowMsg(Done(ServiceAddCodeText(code)));
        else
            ShowHeld(HeldDone(ServiceAddCodeText(code)));
        ServiceAddResult = code == 62 ? 3 : 2;
    }
    LinkPhase = 5;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
}

void Scheduler::CompleteServiceRemove(const QString& reply, int side, bool notSent) {
    if (notSent || TimedOut(reply) || (!Accepted(reply) && !BeginsWithError(reply)))
        ShowHeld(HeldDone(144));
    else if (Accepted(reply))
        ShowMsg(Done(140));
    else
        ShowHeld(HeldDone(ServiceRemoveCodeText(DeviceErrorCode(reply))));
    LinkPhase = 5;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
}

void Scheduler::CompleteServiceReset(const QString& reply, int side) {
    if (TimedOut(reply)) {
        ShowHeld(HeldDone(147));  // CommandResult keeps the time-out's 3
    } else if (Accepted(reply)) {
        ShowMsg(Done(145));
        CommandResult = 1;
    } else if (BeginsWithError(reply)) {
        const bool busy = DeviceErrorCode(reply) == 64;
        ShowHeld(HeldDone(busy ? 146 : 138));
        CommandResult = busy ? 4 : 2;
    } else {
        ShowHeld(HeldDone(147));
        CommandResult = 2;
    }
    LinkPhase = 5;
    CommandReadListTuner[side] = True;
    CommandReadListChannel[side] = True;
}

void Scheduler::CompleteStatus(QString& reply, int side) {
    const int result = ParseStatus(reply, side, host_.ShownInputTab());
    if (result == ParseOk) {
        NoteReadSucceeded(StateStatus, side);
        // The box answers again: a refresh on failure under way is over once
        // nothing it re-reads is left to ask.
        RefreshMayEnd();
        ++StatusReplies[side];
        LinkPhase = 5;
        return;
    }
    NotItsAnswer();
    ReopenPort(ComPort);
    ResetDeviceData();
    NoteRead(StateStatus, side, reply, result);
    // Failed again before it last succeeded: polled again right after the
    // version read (ScanStep).
    statusNext_ = LastReadOutcome(StateStatus, side).FailuresInARow >= 2;
    RaiseFullRefresh();
    Selezione = 0;
    LinkPhase = 1;
    DisableActionButtons();
    ShowAlert(Failed(148));
}

void Scheduler::CompleteMore(int state, QString& reply, int side) {
    switch (state) {
        case StateReadCamInfo: {
            const int result = ParseCamModuleInfo(reply);
            if (result == ParseOk) {
                ReadSucceeded(state, side);
                LinkPhase = 5;
                ForgetCaSystemsUnlessModuleReady();
            } else {
                NotItsAnswer();
                if (ReadFailedStartsOver(state, side, reply, result)) RefreshOnFailure(0);
                ShowHeld(HeldFailed(185));
            }
            break;
        }
        case StateReadCamSupport: {
            const int result = ParseCamModuleSupport(reply);
            if (result == ParseOk || result == ParseError) {
                // An error reply asks again at the next STATUS slot.
                if (result == ParseOk)
                    ReadSucceeded(state, side);
                else
                    NoteRead(state, side, reply, result);
                CamSupportRead = result == ParseOk ? True : False;
                LinkPhase = 5;
            } else {
                NotItsAnswer();
                if (ReadFailedStartsOver(state, side, reply, result)) RefreshOnFailure(0);
                ShowHeld(HeldFailed(186));
            }
            break;
        }
        case StateReadMode: {
            const int result = ParseMode(reply);
            if (result == ParseOk) {
                ReadSucceeded(state, side);
                LinkPhase = 5;
                RedrawModeMenu = True;
            } else {
                NotItsAnswer();
                if (ReadFailedStartsOver(state, side, reply, result)) RefreshOnFailure(0);
                ShowHeld(HeldFailed(217));
            }
            break;
        }
        case StateWriteMode:
        case StateWriteNit:
        case StateWriteCamMode:
        case StateWriteWorkingMode:
            CompleteWriteSettings(state, reply, side);
            break;
        case StateReadNit: {
            const int result = ParseNit(reply, side);
            if (result == ParseOk) {
                ReadSucceeded(state, side);
                LinkPhase = 5;
                RedrawNit[side] = True;
            } else {
                NotItsAnswer();
                if (ReadFailedStartsOver(state, side, reply, result)) RefreshOnFailure(side);
                ShowHeld(HeldFailed(219));
            }
            break;
        }
        case StateReadCamMode: {
            const int result = ParseCamWorkingMode(reply);
            if (result == ParseOk) {
                ReadSucceeded(state, side);
                LinkPhase = 5;
            } else {
                NotItsAnswer();
                if (ReadFailedStartsOver(state, side, reply, result)) RefreshOnFailure(0);
                ShowHeld(HeldFailed(233));
            }
            break;
        }
        case StateReadWorkingMode: {
            const int result = ParseWorkingMode(reply);
            if (result == ParseOk) {
                ReadSucceeded(state, side);
                LinkPhase = 5;
            } else {
                NotItsAnswer();
                // The version read alone.
                if (ReadFailedStartsOver(state, side, reply, result)) {
                    CommandReadVersion = True;
                    Selezione = 0;
                }
                ShowHeld(HeldFailed(233));
            }
            break;
        }
        default:
            break;
    }
}

// The settings writes: mode, NIT, CAM working mode and the working-mode
// bytes. A write the box refuses or leaves unanswered did not happen; its
// failure stays on the panel while the refresh that follows reads the box's
// own values back.
void Scheduler::CompleteWriteSettings(int state, const QString& reply, int side) {
    if (HasOk(reply)) {
        LinkPhase = 5;
        switch (state) {
            case StateWriteMode:
                CommandReadMode = True;
                CommandResult = 1;
                ShowMsg(Done(216));
                break;
            case StateWriteNit:
                CommandReadNit[side] = True;
                CommandResult = 1;
                ShowMsg(Done(218));
                break;
            case StateWriteCamMode:
                CommandReadCamMode = True;
                CommandResult = 1;
                ShowMsg(Done(234));
                break;
            default:
                CommandReadWorkingMode = True;
                // It writes no text of its own: its refusal before leaves
                // the panel.
                EndFailureOf(Requester());
                break;
        }
        return;
    }
    switch (state) {
        case StateWriteMode:
            RefreshOnFailure(0);
            ShowHeld(HeldFailed(217));
            break;
        case StateWriteNit:
            RefreshOnFailure(side);
            ShowHeld(HeldFailed(219));
            break;
        case StateWriteCamMode:
            RefreshOnFailure(0);
            ShowHeld(HeldFailed(233));
            break;
        default:
            // The version read alone: its reply carries the mode word that
            // the working mode sets.
            CommandReadVersion = True;
            Selezione = 0;
            LinkPhase = 1;
            ShowHeld(TimedOut(reply) ? HeldLink(LinkText::WorkingModeNoAnswer)
                                     : HeldLink(LinkText::WorkingModeRefused, reply));
            break;
    }
}

}  // namespace devlink
