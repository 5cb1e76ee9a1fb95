#include "configfiles/ApplySequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/LanguageTexts.h"
#include "app/ValueLimits.h"
#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "model/BoxRefusal.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace configfiles {

using namespace model;

namespace {

constexpr int kRetryCycles = 5;     // requests of a retry loop
constexpr int kResetCycles = 5;     // re-requests of the output-list reset (six requests in all)
constexpr int kListFailures = 5;    // "not ready", error or no-transponder answers of the list wait
constexpr int kServiceRetries = 5;  // attempts after the first one
constexpr int kResultPollMs = 5;    // how often an add's result is looked at
// How long a request may stay in flight (waiting for its slot or for its
// answer) before its step stops waiting for it, in reply time-outs. The
// scheduler answers or times out every request it takes; this bounds the
// wait should it never take one.
constexpr int kInFlightReplyTimeouts = 30;

const QColor Black(0, 0, 0);
const QColor Green(0, 255, 0);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

bool SatelliteType(const QString& type) { return type.isEmpty() || type == "SAT" || type == "DVB-SAT"; }
bool TerrestrialType(const QString& type) { return type == "DTT" || type == "DVB-DTT"; }

std::int32_t WholeMHz(double MHz) {
    if (!(MHz > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (MHz >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::lround(MHz));
}

// The 16-bit value of a pending symbol rate: as it is when it fits, else
// limited to the range the output's dialog allows rather than wrapped.
std::int16_t SymbolRateField(std::int32_t rate, app::Range range, bool& limited) {
    limited =
        rate < std::numeric_limits<std::int16_t>::min() || rate > std::numeric_limits<std::int16_t>::max();
    if (!limited) return static_cast<std::int16_t>(rate);
    return static_cast<std::int16_t>(
        std::clamp(rate, static_cast<std::int32_t>(range.Low), static_cast<std::int32_t>(range.High)));
}

bool InputLocked(int side) {
    const InputRecord& in = InputData[side];
    return in.SatLocked == 1 || in.DttLocked == 1 || in.AsiLocked == 1;
}

bool OutputLocked(int side) {
    const OutputRecord& out = OutputData[side];
    return out.DvbtLocked == 1 || out.DvbcLocked == 1 || out.DvbsLocked == 1;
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
    // Every step moves on here: nothing more is raised for another box, and
    // a request still waiting while the port is closed is taken back.
    if (BoxChanges != boxChanges_) {
        EndOnAnotherBox();
        return;
    }
    if (!LinkUp()) {
        linkLost_ = true;
        DropOwnRequest();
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

void ApplySequence::BeginStep(const QString& name, int state, Bool16* flag) {
    stepName_ = name;
    stepState_ = state;
    stepFlag_ = flag;
    stepOpen_ = true;
    linkLost_ = false;
    if (state >= 0 && state < kRefusalStates) LastRefusalCode[state].reset();
}

void ApplySequence::MarkStepFailed() {
    Fail();
    if (!stepOpen_) return;
    stepOpen_ = false;
    const std::optional<int> code =
        stepState_ >= 0 && stepState_ < kRefusalStates ? LastRefusalCode[stepState_] : std::nullopt;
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

// The box the run started on is gone and another answers in its place: the
// step under way fails, and the verdict follows at once.
void ApplySequence::EndOnAnotherBox() {
    timer_.stop();
    next_ = nullptr;
    DropOwnRequest();
    MarkStepFailed();
    emit Log(Text(87) + " !!!", false);
    running_ = false;
    emit FailedSteps(BoxChangedText(SerialNumber), failedSteps_);
    emit Finished(true);
}

// ---- the run ----

void ApplySequence::Start(int side) {
    if (running_) return;
    running_ = true;
    if (Started) Started();
    side_ = side == 1 ? 1 : 0;
    for (int i = 0; i < PendingConfig.Services.size(); ++i) emit ServiceCell(i + 1, "-", Black, false);
    failed_ = false;
    serviceRetry_ = 0;
    failedSteps_.clear();
    stepOpen_ = false;
    stepFlag_ = nullptr;
    boxChanges_ = BoxChanges;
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
    if (!raisePending_) request.raise();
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
    } else if (raisePending_ && !Blocked(request) && LinkUp()) {
        request.raise();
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

namespace {

// A read of the box that puts its own values into the fields a write sends:
// the read itself, or a full refresh or version read that raises it.
bool ReadPending(Bool16 read, SchedulerState state) {
    return RequestInFlight(read, state) || IsRaised(CommandReadAll[0]) || IsRaised(CommandReadAll[1]) ||
           RequestInFlight(CommandReadVersion, StateReadVersion);
}

}  // namespace

void ApplySequence::TunerStep() {
    const int s = side_;
    BeginStep(Text(80), StateWriteTuner, &CommandWriteTuner[s]);
    emit Log(Text(80) + " ... ", false);
    // Every lock byte counts, whatever the input's type.
    RetryLoop({[s] { CommandWriteTuner[s] = True; },
               [s] { return RequestInFlight(CommandWriteTuner[s], StateWriteTuner, s); }},
              [this] {
                  EndLockedStep(
                      InputIcon, [this] { return InputLocked(side_); }, [this] { ChannelStep(); });
              });
}

void ApplySequence::ChannelStep() {
    const QString note = CopyOutput();
    BeginStep(Text(81), StateWriteChannel, &CommandWriteChannel);
    emit StepIcon(OutputIcon, StepRunning);
    emit Log(Text(81) + note + " ... ", false);
    // The channel request carries no side: the scheduler sends output
    // record 0, which CopyOutput fills. A read of the channel after a
    // refusal overwrites the record with what the box has, so every new
    // request copies the file's values again.
    RetryLoop({[this] {
                   CopyOutput();
                   CommandWriteChannel = True;
               },
               [] { return RequestInFlight(CommandWriteChannel, StateWriteChannel); },
               [] { return ReadPending(CommandReadChannel, StateReadChannel); }},
              [this] {
                  EndLockedStep(
                      OutputIcon, [this] { return OutputLocked(side_); },
                      [this] {
                          // Without services the box's own stay as they are.
                          if (PendingConfig.Services.isEmpty())
                              VersionGroup();
                          else
                              ResetStep();
                      });
              });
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
    if (CommandResult == 1) {
        MarkStepDone();
        emit Log("OK", true);
    } else {
        AppendFailure();
        MarkStepFailed();
    }
}

void ApplySequence::ResetStep() {
    BeginStep(Text(82), StateServiceReset, &CommandServiceReset[side_]);
    CommandResult = 0;
    Raise(ResetRequest());
    emit Log(Text(82) + ".", false);
    cycle_ = 0;
    Wait(CycleMs(), [this] { ResetCycle(); });
}

ApplySequence::Request ApplySequence::ResetRequest() const {
    const int s = side_;
    return {[s] { CommandServiceReset[s] = True; },
            [s] { return RequestInFlight(CommandServiceReset[s], StateServiceReset, s); }};
}

void ApplySequence::ResetCycle() {
    bool again = true;
    if (CommandResult == 1) {
        again = false;
    } else if (!InFlight(ResetRequest())) {
        CommandResult = 0;
        Raise(ResetRequest());
        if (++cycle_ >= kResetCycles) again = false;
    }
    if (again) {
        Wait(CycleMs(), [this] { ResetCycle(); });
        return;
    }
    Wait(CycleMs(), [this] {
        if (CommandResult != 1) {
            AppendFailure();
            MarkStepFailed();
            Verdict();
            return;
        }
        MarkStepDone();
        ListStep();
    });
}

ApplySequence::Request ApplySequence::ListRequest() const {
    const int s = side_;
    return {[s] { CommandReadListTuner[s] = True; },
            [s] { return RequestInFlight(CommandReadListTuner[s], StateReadListTuner, s); }};
}

void ApplySequence::ListStep() {
    BeginStep(Text(83), StateReadListTuner, &CommandReadListTuner[side_]);
    emit Log(Text(83) + " ... ", false);
    ListTunerResult = 0;
    Raise(ListRequest());
    cycle_ = 0;
    listCycles_ = 0;
    Wait(CycleMs(), [this] { ListCycle(); });
}

void ApplySequence::ListCycle() {
    const int result = ListTunerResult;
    if (result == 1) {
        MarkStepDone();
        emit Log("OK.", true);
        ServiceAttempt(0);
        return;
    }
    ++listCycles_;
    const bool capped = listCycles_ >= std::max(1, RunPace.ListCapCycles);
    if (result == 0 && InFlight(ListRequest()) && !capped) {
        // The read is still on its way: it is not asked for again.
        Wait(CycleMs(), [this] { ListCycle(); });
        return;
    }
    ListTunerResult = 0;
    Raise(ListRequest());
    // "Not ready", an error reply and "no transponder" count towards the
    // five failures; "downloading" and no answer yet only towards the cap.
    const bool counted = result == 2 || result == 3 || result == 4;
    if ((counted && ++cycle_ >= kListFailures) || capped) {
        AppendFailure();
        MarkStepFailed();
        Verdict();
        return;
    }
    Wait(CycleMs(), [this] { ListCycle(); });
}

void ApplySequence::ServiceAttempt(int index) {
    Wait(std::max(0, RunPace.ServiceMs), [this, index] { ServiceSend(index); });
}

void ApplySequence::ServiceSend(int index) {
    const ServiceEntry& entry = PendingConfig.Services.at(index);
    const int s = side_;
    BeginStep(Text(88) + " : " + (entry.IdValid ? QString::number(entry.ServiceId) : QStringLiteral("?")),
              StateServiceAdd, &CommandServiceAdd[s]);
    if (!entry.IdValid) {
        // An id the file did not give as a number is never sent.
        emit Log(Text(88) + " : ? ... ", false);
        ServiceOutcome(index, 0);
        return;
    }
    emit Log(Text(88) + " : " + QString::number(entry.ServiceId) + " ... ", false);
    if (!LinkUp()) {
        // Not raised: the box that answers once the port is back may be
        // another.
        linkLost_ = true;
        ServiceOutcome(index, 2);
        return;
    }
    ServiceAddResult = 0;
    ServiceAddId[s] = QString::number(entry.ServiceId);
    if (entry.Lcn != 0) {
        ServiceAddLcn[s] = entry.Lcn;
        ServiceAddWithLcn[s] = True;
    } else {
        ServiceAddLcn[s] = 0;
        ServiceAddWithLcn[s] = False;
    }
    ServiceAddDecrypt[s] = static_cast<std::uint8_t>(entry.DecryptFlag);
    CommandServiceAdd[s] = True;
    raisedAt_.start();
    Wait(kResultPollMs, [this, index] { ServiceResult(index); });
}

void ApplySequence::ServiceResult(int index) {
    const int result = ServiceAddResult;
    if (result != 0) {
        ServiceOutcome(index, result);
        return;
    }
    // No result yet. While the add waits for its slot or its answer, the
    // reply time-out bounds the wait; one that is no longer on its way (the
    // port closed and the scheduler dropped it) will get none.
    const int s = side_;
    const bool onItsWay = LinkUp() && RequestInFlight(CommandServiceAdd[s], StateServiceAdd, s);
    const int limit = RunPace.ServiceDeadlineMs > 0 ? RunPace.ServiceDeadlineMs : InFlightLimitMs();
    if (!onItsWay || raisedAt_.elapsed() >= limit) {
        CommandServiceAdd[s] = False;
        ServiceOutcome(index, 2);
        return;
    }
    Wait(kResultPollMs, [this, index] { ServiceResult(index); });
}

// result: 1 added, 3 already on the output, 0 never sent, anything else a
// failed attempt.
void ApplySequence::ServiceOutcome(int index, int result) {
    const int row = index + 1;
    if (result == 1 || result == 3) MarkStepDone();
    if (result == 1) {
        emit Log("OK.", true);
        emit ServiceCell(row, "OK", Green, true);
    } else if (result == 3) {
        emit Log(Text(84) + ".", true);
        emit ServiceCell(row, Text(84), Blue, true);
    } else if (result != 0 && serviceRetry_ < kServiceRetries) {
        ++serviceRetry_;
        ServiceAttempt(index);
        return;
    } else {
        // A service that is not on the output fails the run; one the output
        // already carries does not.
        emit Log(Text(85) + " !!!", true);
        emit ServiceCell(row, Text(85), Red, true);
        MarkStepFailed();
    }
    serviceRetry_ = 0;
    emit ServiceTopRow(row);
    if (index + 1 < PendingConfig.Services.size())
        ServiceAttempt(index + 1);
    else
        VersionGroup();
}

void ApplySequence::VersionGroup() {
    // A version that is no number (no answer of the box yet, or a lost link)
    // leaves it open whether the box takes a mode or NIT and CAM: nothing is
    // sent and the run does not count as successful.
    if (!ConnectedBox().Known()) {
        NoteFailedStep(VersionUnknownStepText());
        Verdict();
        return;
    }
    if (TakesOutputMode()) {
        if (PendingConfig.OutputModeGroup != GroupState::Held) {
            SkipGroup(222, PendingConfig.OutputModeGroup);
            Verdict();
            return;
        }
        OutputMode = PendingConfig.ModeValue;
        BeginStep(Text(222), StateWriteMode, &CommandWriteMode);
        emit Log(Text(222) + " : " + QString::number(OutputMode) + " ... ", false);
        // The refresh after a refusal reads the box's mode back into
        // OutputMode: every request sets the file's mode again.
        RetryLoop({[] {
                       OutputMode = PendingConfig.ModeValue;
                       CommandWriteMode = True;
                   },
                   [] { return RequestInFlight(CommandWriteMode, StateWriteMode); },
                   [] { return ReadPending(CommandReadMode, StateReadMode); }},
                  [this] {
                      EndCommandStep();
                      Verdict();
                  });
        return;
    }
    if (TakesNit()) {
        NitStep();
        return;
    }
    Verdict();
}

void ApplySequence::NitStep() {
    const auto camCheck = [this] {
        // Only input A's CAM takes a working mode.
        if (!TakesCamWorkingMode() || side_ != 0) {
            Verdict();
        } else if (HasCam()) {
            Wait(CycleMs(), [this] { CamStep(); });
        } else {
            // CAM settings of the file that a box without a slot cannot
            // take: the operator learns why they were not sent.
            if (PendingConfig.CamModeGroup != GroupState::Absent ||
                PendingConfig.CamSettingsGroup != GroupState::Absent)
                emit Log(Text(235) + " ... " + NoCamSlotText(), false);
            Verdict();
        }
    };
    if (PendingConfig.NitGroup != GroupState::Held) {
        SkipGroup(223, PendingConfig.NitGroup);
        camCheck();
        return;
    }
    NitRecord& nit = NitData[side_];
    nit.RequestedNetworkIdState = PendingConfig.NetworkIdState;
    nit.RequestedNetworkId = PendingConfig.NetworkId;
    nit.RequestedTransportIdState = PendingConfig.TransportIdState;
    nit.RequestedTransportId = PendingConfig.TransportId;
    BeginStep(Text(223), StateWriteNit, &CommandWriteNit[side_]);
    emit Log(Text(223) + " ... ", false);
    const int s = side_;
    RetryLoop({[s] { CommandWriteNit[s] = True; },
               [s] { return RequestInFlight(CommandWriteNit[s], StateWriteNit, s); }},
              [this, camCheck] {
                  EndCommandStep();
                  camCheck();
              });
}

void ApplySequence::CamStep() {
    // The form the box's hardware takes on the line decides which values
    // go out: they must be ones the file holds.
    const bool longForm = CamWorkingModeLongForm().value_or(false);
    const GroupState held = longForm ? PendingConfig.CamSettingsGroup : PendingConfig.CamModeGroup;
    const GroupState other = longForm ? PendingConfig.CamModeGroup : PendingConfig.CamSettingsGroup;
    if (held == GroupState::Absent && other != GroupState::Absent) {
        // The file holds CAM values, but in the form this box does not take:
        // that part of the file cannot be applied.
        emit Log(Text(235) + " ... " +
                     OtherCamFormText(longForm ? ConfigGroup::CamMode : ConfigGroup::CamSettings),
                 false);
        NoteFailedStep(Text(235));
        Verdict();
        return;
    }
    if (held != GroupState::Held) {
        SkipGroup(235, held);
        Verdict();
        return;
    }
    const bool shortForm = !longForm;
    BeginStep(Text(235), StateWriteCamMode, &CommandWriteCamMode);
    emit Log(Text(235) + " ... ", false);
    // The refresh after a refusal reads the box's CAM settings back: every
    // request copies the file's again.
    RetryLoop({[this, shortForm] {
                   CopyCam(shortForm);
                   CommandWriteCamMode = True;
               },
               [] { return RequestInFlight(CommandWriteCamMode, StateWriteCamMode); },
               [] { return ReadPending(CommandReadCamMode, StateReadCamMode); }},
              [this] {
                  EndCommandStep();
                  Verdict();
              });
}

void ApplySequence::SkipGroup(int stepText, GroupState state) {
    emit Log(Text(stepText) + " ... " + SkippedText(state), false);
    // A group the file holds only in part is a part of the file not applied.
    if (state == GroupState::Incomplete) NoteFailedStep(Text(stepText));
}

void ApplySequence::Verdict() {
    Wait(CycleMs(), [this] {
        if (failed_)
            emit Log(Text(87) + " !!!", false);
        else
            emit Log(Text(86) + ".", false);
        running_ = false;
        if (failed_) emit FailedSteps(QString(), failedSteps_);
        emit Finished(failed_);
    });
}

// ---- what the run copies into the device model ----

void ApplySequence::CopyInput() {
    const PendingConfigRecord& p = PendingConfig;
    // The run's log names first what the file held that does not go out.
    if (const RefusalNote note = RefusalNoteOf(p); !note.Line.isEmpty()) emit Log(note.Line, false);
    InputRecord& in = InputData[side_];
    const QString& type = InputType[side_];
    if (SatelliteType(type)) {
        in.RequestedSatFrequency = WholeMHz(p.InFrequency);
        in.RequestedSatSymbolRate = p.InSymbolRate;
        in.RequestedSatPolarization = p.InPolarization;
        in.RequestedSatTone = p.InTone;
        in.RequestedSatOscillator = p.InOscillator;
    } else if (TerrestrialType(type)) {
        in.RequestedDttFrequency = static_cast<float>(p.InFrequency);
        in.RequestedDttBand = p.InBand;
    }
}

QString ApplySequence::CopyOutput() {
    const PendingConfigRecord& p = PendingConfig;
    // Output record 0, which the channel command carries on either side, so
    // that what the dialog shows is what the box receives.
    OutputRecord& out = OutputData[0];
    const QString& type = OutputType[0];
    bool limited = false;
    std::int16_t rate = 0;
    if (type.isEmpty() || type == "DVB-T") {
        out.DvbtFrequency = p.OutFrequency[0];
        out.DvbtChannelName = p.OutChannelName[0];
        out.DvbtFec = p.OutFec;
        out.DvbtMapping = p.OutMapping;
        out.DvbtMode = p.OutMode;
        out.DvbtGuard = p.OutGuard;
        out.DvbtBand = p.OutBand;
        out.DvbtInDepth = p.OutInDepth;
        out.DvbtCellIdStatus = p.OutCellIdStatus;
        out.DvbtCellIdValue = p.OutCellIdValue;
    } else if (type == "DVB-C") {
        out.DvbcFrequency = p.OutFrequency[0];
        out.DvbcMapping = p.OutMapping;
        out.DvbcRolloff = p.OutRolloff;
        rate = out.DvbcSymbolRate = SymbolRateField(p.OutSymbolRate, app::limits::CableSymbolRate, limited);
    } else if (type == "DVB-S") {
        out.DvbsFrequency = p.OutFrequency[0];
        out.DvbsFec = p.OutFec;
        out.DvbsRolloff = p.OutRolloff;
        rate = out.DvbsSymbolRate = SymbolRateField(p.OutSymbolRate, app::limits::SatOutSymbolRate, limited);
    }
    // The operator learns that the box gets another symbol rate than the file holds.
    if (!limited) return QString();
    return " (" + Text(17) + " " + QString::number(p.OutSymbolRate) + " -> " + QString::number(rate) +
           " Ksym/s)";
}

void ApplySequence::CopyCam(bool shortForm) {
    const PendingConfigRecord& p = PendingConfig;
    if (shortForm) {
        CamMode = p.CamMode;
        return;
    }
    CamCommandMode = p.ModeValue;
    CamMonitor = p.CamMonitor;
    CamTimeoutTimer = p.CamTimeoutTimer;
    CamPollingTimer = p.CamPollingTimer;
    CamPmtToCaPmtDelay = p.CamPmtToCaPmtDelay;
    CamCaPmtToCaPmtDelay = p.CamCaPmtToCaPmtDelay;
}

}  // namespace configfiles
