#include "configfiles/ApplySequence.h"

#include <algorithm>
#include <optional>

#include "app/LanguageTexts.h"
#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "model/BoxRefusal.h"
#include "model/DeviceModel.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"

// The run's machinery: the timer that moves it on, the step under way and
// its outcome, the retry loop every write goes through, and the verdict. The
// steps themselves: ApplyTuningSteps.cpp (tuner and channel),
// ApplyServiceSteps.cpp (output list and services), ApplyGroupSteps.cpp
// (output mode, NIT and CAM).

namespace configfiles {

using namespace model;

namespace {

constexpr int kRetryCycles = 5;  // requests of a retry loop
// How long a request may stay in flight (waiting for its slot or for its
// answer) before its step stops waiting for it, in reply time-outs. The
// scheduler answers or times out every request it takes; this bounds the
// wait should it never take one.
constexpr int kInFlightReplyTimeouts = 30;
// How long the verdict waits for the box to answer its output list again,
// when the last try failed and another is on its way, in reply time-outs:
// a try that times out, and the reopen after it.
constexpr int kVerdictListReplyTimeouts = 3;

// Why Apply sends nothing once another box has answered since the load.
QString LoadedForAnotherBoxText(const QString& serial) {
    // Not in the string table: English, Italian, French.
    static const char* const texts[3] = {
        "Another box (serial %1) answered after the file was loaded: nothing was sent to it",
        ("Un altro apparato (serie %1) ha risposto dopo il caricamento del file: non gli è stato "
         "inviato nulla"),
        "Un autre appareil (série %1) a répondu après le chargement du fichier : rien ne lui a été envoyé",
    };
    return QString::fromUtf8(texts[app::OwnTextLanguage(LanguageCode)]).arg(serial) + " !!!";
}

}  // namespace

ApplySequence::ApplySequence(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ApplySequence::OnTimer);
}

QString ApplySequence::Text(int n) { return app::GetLanguageString(LanguageCode, n); }

int ApplySequence::CycleMs() const { return std::max(0, RunPace.CycleMs); }

void ApplySequence::Wait(int ms, Step then) {
    next_ = std::move(then);
    timer_.start(std::max(0, ms));
}

void ApplySequence::OnTimer() {
    if (!running_ || !next_) return;
    // Every step moves on here: nothing more is raised for another box, nor
    // once the port has gone, closed now or lost and back since (whatever
    // box answers then is read anew). Once no step is left to run, a loss
    // cuts nothing: the verdict says how the steps went.
    if (BoxChanges != boxChanges_) {
        EndCut(BoxChangedText(SerialNumber));
        return;
    }
    if (!verdictDue_ && (!LinkUp() || PortLosses != portLosses_)) {
        linkLost_ = true;
        EndCut(LinkLostText());
        return;
    }
    Step step = std::move(next_);
    next_ = nullptr;
    step();
}

void ApplySequence::Exit() {
    timer_.stop();
    next_ = nullptr;
    running_ = false;
}

void ApplySequence::Fail() { failed_ = true; }

void ApplySequence::BeginStep(const QString& name, int state, Bool16* flag, int icon, Answered answered) {
    stepName_ = name;
    stepState_ = state;
    stepFlag_ = flag;
    stepOpen_ = true;
    stepIcon_ = icon;
    stepAnswered_ = answered;
    stepService_ = -1;
    stepSent_ = false;
    serviceRow_ = 0;
    linkLost_ = false;
    if (state >= 0 && state < kRefusalStates) LastRefusalCode[state].reset();
}

void ApplySequence::MarkStepDone() {
    if (stepOpen_ && stepState_ == StateServiceReset) resetAnswered_ = true;
    stepOpen_ = false;
}

bool ApplySequence::MarkDoneIfAnswered(const ResultCodes& results) {
    if (!stepOpen_ || !stepSent_ || !stepAnswered_ || !stepAnswered_(results)) return false;
    MarkStepDone();
    return true;
}

bool ApplySequence::CommandAnswered(const ResultCodes& results) { return results.Command == 1; }

void ApplySequence::MarkSent() {
    stepSent_ = true;
    for (PlannedWrite& write : plan_)
        if (write.state == stepState_ && write.service == stepService_) write.sent = true;
}

QStringList ApplySequence::NotSentSteps() const {
    QStringList steps, services;
    const auto endServices = [&] {
        if (!services.isEmpty()) steps << ServicesNotSentText(Text(88), services);
        services.clear();
    };
    for (const PlannedWrite& write : plan_) {
        if (write.sent) continue;
        if (write.state == StateServiceAdd) {
            services << ServiceIdText(write.service);
            continue;
        }
        endServices();
        switch (write.state) {
            case StateWriteTuner:
                steps << Text(80);
                break;
            case StateWriteChannel:
                steps << Text(81);
                break;
            case StateServiceReset:
                steps << Text(82);
                break;
            case StateWriteMode:
                steps << Text(222);
                break;
            case StateWriteNit:
                steps << Text(223);
                break;
            case StateWriteCamMode:
                steps << Text(235);
                break;
            default:
                break;
        }
    }
    endServices();
    return steps;
}

ResultCodes ApplySequence::ResultsBeforeCut() const {
    if (PortLosses == portLosses_) return CurrentResults();
    // Lost once since the run began: the codes as the box left them then.
    if (ResultsAtPortLossCount == portLosses_ + 1) return ResultsAtPortLoss;
    // Lost again since: which answer came before the first loss is not known.
    return {};
}

QStringList ApplySequence::VerdictNotes() const {
    QStringList notes;
    if (resetAnswered_ && servicesOnOutput_ == 0) notes << OutputListEmptiedText();
    // The output list the run's writes have the box list again.
    const ReadOutcome list = LastReadOutcome(StateReadListChannel, side_);
    switch (list.Failure) {
        case ReadFailure::NotAnswered:
            notes << OutputListNotAnsweredText();
            break;
        case ReadFailure::Refused:
            notes << OutputListRefusedText(list.Code);
            break;
        case ReadFailure::Unreadable:
            notes << OutputListUnreadableText();
            break;
        case ReadFailure::None:
            break;
    }
    return notes;
}

void ApplySequence::MarkStepFailed() {
    Fail();
    if (!stepOpen_) return;
    // A write said failed is not carried out later.
    if (IsWrite(stepState_)) DropOwnRequest();
    stepOpen_ = false;
    // A step the lost link cut is named for that, not for an answer the box
    // gave it before (a list still downloading, a try before the retry).
    const std::optional<int> code = !linkLost_ && stepState_ >= 0 && stepState_ < kRefusalStates
                                        ? LastRefusalCode[stepState_]
                                        : std::nullopt;
    failedSteps_ << FailedStepText(stepName_, code, linkLost_);
}

void ApplySequence::NoteFailedStep(const QString& name) {
    Fail();
    stepOpen_ = false;
    failedSteps_ << name;
}

void ApplySequence::DropOwnRequest() {
    if (stepFlag_ && IsRaised(*stepFlag_)) *stepFlag_ = False;
    raisePending_ = false;
}

// The box the run started on is gone (its port lost, or another box answers
// in its place): the step under way fails, and the verdict follows at once.
void ApplySequence::EndCut(const QString& reason) {
    timer_.stop();
    next_ = nullptr;
    DropOwnRequest();
    // A step the box has answered is not named as failed: its answer from
    // before the port went, not one of the box read anew after.
    const ResultCodes results = ResultsBeforeCut();
    if (MarkDoneIfAnswered(results) && serviceRow_ > 0) ShowServiceTaken(serviceRow_, results.ServiceAdd);
    if (stepOpen_ && !stepSent_) {
        // Its request never went out: one of the writes not sent, no step cut.
        stepOpen_ = false;
        if (stepIcon_ >= 0) emit StepIcon(stepIcon_, 0);
    }
    RunOutcome outcome;
    outcome.everySentAnswered = !stepOpen_;
    if (stepOpen_) {
        // Its log line ends as a failed step's does, and its icon or its
        // service row shows the failure.
        if (serviceRow_ > 0) {
            if (!serviceLineShown_) emit Log(ServiceStepName(serviceRow_ - 1) + " ... ", false);
            emit Log(Text(85) + " !!!", true);
            FailServiceRow(serviceRow_);
        } else {
            AppendFailure();
        }
        if (stepIcon_ >= 0) emit StepIcon(stepIcon_, StepFailed);
    }
    MarkStepFailed();
    emit Log(Text(87) + " !!!", false);
    running_ = false;
    if (outcome.everySentAnswered) outcome.notSent = NotSentSteps();
    if (resetAnswered_ && servicesOnOutput_ == 0) outcome.notes << OutputListEmptiedText();
    emit FailedSteps(reason, failedSteps_, outcome);
    emit Finished(true);
}

// ---- the run ----

void ApplySequence::Start(int side, std::uint32_t loadedUnder) {
    if (running_) return;
    // The file took the values of the box it was loaded for wherever it
    // holds none: none of it goes to another box.
    if (AnotherBoxSince(loadedUnder)) {
        emit Log(LoadedForAnotherBoxText(SerialNumber), false);
        emit Finished(true);
        return;
    }
    running_ = true;
    if (Started) Started();
    side_ = side == 1 ? 1 : 0;
    BlankServiceCells();
    failed_ = false;
    serviceRetry_ = 0;
    failedSteps_.clear();
    stepOpen_ = false;
    stepFlag_ = nullptr;
    stepSent_ = false;
    resetAnswered_ = false;
    servicesOnOutput_ = 0;
    verdictDue_ = false;
    boxChanges_ = loadedUnder;
    portLosses_ = PortLosses;
    plan_ = PlanWrites();
    CopyInput();
    emit StepIcon(InputIcon, StepRunning);
    TunerStep();
}

bool ApplySequence::LinkUp() const { return !LinkOpen || LinkOpen(); }

bool ApplySequence::InFlight(const Request& request) const {
    if (!LinkUp() || raisedAt_.elapsed() >= InFlightLimitMs()) return false;
    return raisePending_ || request.inFlight() || Blocked(request);
}

bool ApplySequence::Blocked(const Request& request) { return request.blocked && request.blocked(); }

int ApplySequence::InFlightLimitMs() const {
    if (RunPace.InFlightLimitMs > 0) return RunPace.InFlightLimitMs;
    return kInFlightReplyTimeouts * (ReplyTimeout >= 1 ? ReplyTimeout : 2000);
}

// A request whose values a pending read of the box would overwrite before
// the scheduler sends them waits until that read is done.
void ApplySequence::Raise(const Request& request) {
    raisedAt_.start();
    // Whatever box answers once the port is back may not be the run's.
    if (!LinkUp()) {
        linkLost_ = true;
        raisePending_ = false;
        return;
    }
    raisePending_ = Blocked(request);
    if (!raisePending_) {
        request.raise();
        MarkSent();
    }
}

void ApplySequence::RetryLoop(Request request, Step after) {
    CommandResult = 0;
    Raise(request);
    cycle_ = 0;
    Wait(CycleMs(), [this, request, after] { RetryCycle(request, after); });
}

// A request still waiting for its slot or for its answer is neither raised
// again nor counted as a failed cycle: a slow box gets each write once.
void ApplySequence::RetryCycle(Request request, Step after) {
    bool again = true;
    if (CommandResult == 1) {
        again = false;
        statusAtResult_ = StatusReplies[side_];
        MarkDoneIfAnswered(CurrentResults());
    } else if (raisePending_ && !Blocked(request) && LinkUp()) {
        request.raise();
        MarkSent();
        raisePending_ = false;
    } else if (InFlight(request)) {
        // waits on
    } else if (++cycle_ >= kRetryCycles) {
        again = false;
    } else {
        CommandResult = 0;
        Raise(request);
    }
    if (again)
        Wait(CycleMs(), [this, request, after] { RetryCycle(request, after); });
    else
        Wait(CycleMs(), after);  // the final wait
}

// A read of the box that puts its own values into the fields a write sends:
// the read itself, or a full refresh or version read that raises it. A read
// the box refused or left unanswered again is set aside, its flag raised
// only to ask it once it is due: it holds up no write meanwhile.
bool ApplySequence::ReadPending(Bool16 read, SchedulerState state) {
    const bool readWaits = RequestInFlight(read, state) && !ReadSetAside(state, 0);
    return readWaits || IsRaised(CommandReadAll[0]) || IsRaised(CommandReadAll[1]) ||
           RequestInFlight(CommandReadVersion, StateReadVersion);
}

// The lock is judged on a STATUS of the side that came after the write was
// done: a slow box may not have been polled since, and the lock bytes would
// still tell of the tuning before.
void ApplySequence::EndLockedStep(int icon, std::function<bool()> locked, Step next) {
    if (CommandResult == 1 && StatusReplies[side_] == statusAtResult_ && LinkUp() &&
        raisedAt_.elapsed() < InFlightLimitMs()) {
        Wait(CycleMs(), [this, icon, locked, next] { EndLockedStep(icon, locked, next); });
        return;
    }
    if (CommandResult == 1 && locked()) {
        MarkStepDone();
        emit StepIcon(icon, StepDone);
        emit Log("OK.", true);
        Wait(CycleMs(), std::move(next));
    } else {
        emit StepIcon(icon, StepFailed);
        AppendFailure();
        MarkStepFailed();
        Verdict();
    }
}

void ApplySequence::EndCommandStep() {
    // Done once the box's answer was seen, whatever a later exchange sets.
    if (!stepOpen_ || CommandResult == 1) {
        MarkStepDone();
        emit Log("OK", true);
    } else {
        AppendFailure();
        MarkStepFailed();
    }
}

void ApplySequence::Verdict() {
    verdictDue_ = true;
    raisedAt_.start();
    Wait(CycleMs(), [this] { FinishVerdict(); });
}

// The box's output list failed its last read while another is on its way:
// the verdict waits a while for that one.
bool ApplySequence::OutputListReadDue() const {
    const int s = side_;
    if (!LinkUp() || LastReadOutcome(StateReadListChannel, s).Failure == ReadFailure::None) return false;
    const int limit = kVerdictListReplyTimeouts * (ReplyTimeout >= 1 ? ReplyTimeout : 2000);
    return raisedAt_.elapsed() < limit && RequestInFlight(CommandReadListChannel[s], StateReadListChannel, s) &&
           !ReadSetAside(StateReadListChannel, s);
}

void ApplySequence::FinishVerdict() {
    if (OutputListReadDue()) {
        Wait(CycleMs(), [this] { FinishVerdict(); });
        return;
    }
    RunOutcome outcome;
    outcome.notes = VerdictNotes();
    if (failed_) {
        emit Log(Text(87) + " !!!", false);
    } else {
        emit Log(Text(86) + ".", false);
        if (!outcome.notes.isEmpty()) emit Log(" " + outcome.notes.join(" "), true);
    }
    running_ = false;
    if (failed_) emit FailedSteps(QString(), failedSteps_, outcome);
    emit Finished(failed_);
}

}  // namespace configfiles
