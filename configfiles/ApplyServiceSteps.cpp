// The service steps of a run: the output list's reset, the wait for the
// input's service list, and one add per service of the file, each with its
// row in the dialog's grid.
#include <QColor>
#include <algorithm>

#include "configfiles/ApplySequence.h"
#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

namespace configfiles {

using namespace model;

namespace {

constexpr int kResetCycles = 5;     // re-requests of the output-list reset (six requests in all)
constexpr int kListFailures = 5;    // "not ready", error or no-transponder answers of the list wait
constexpr int kServiceRetries = 5;  // attempts after the first one
constexpr int kResultPollMs = 5;    // how often an add's result is looked at

const QColor Black(0, 0, 0);
const QColor Green(0, 255, 0);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

}  // namespace

void ApplySequence::BlankServiceCells() {
    for (int i = 0; i < PendingConfig.Services.size(); ++i) emit ServiceCell(i + 1, "-", Black, false);
}

void ApplySequence::ResetStep() {
    // A list of which no service can be sent would only empty the output:
    // the box keeps the services it has, as with a file that lists none, and
    // the rows the file could not give stay named as failed.
    const QList<ServiceEntry>& services = PendingConfig.Services;
    if (std::none_of(services.begin(), services.end(), [](const ServiceEntry& e) { return e.IdValid; })) {
        emit Log(Text(88) + " ... " + NoServiceSendableText(), false);
        for (int i = 0; i < services.size(); ++i) emit ServiceCell(i + 1, Text(85), Red, true);
        NoteFailedStep(NoServiceSendableStepText(Text(88)));
        VersionGroup();
        return;
    }
    BeginStep(Text(82), StateServiceReset, &CommandServiceReset[side_], -1, CommandAnswered);
    CommandResult = 0;
    Raise(ResetRequest());
    emit Log(Text(82) + ".", false);
    cycle_ = 0;
    Wait(CycleMs(), [this] { ResetCycle(); });
}

ApplySequence::Request ApplySequence::ResetRequest() const {
    const int s = side_;
    return {[s, loadedUnder = boxChanges_] { RaiseWrite(StateServiceReset, s, loadedUnder); },
            [s] { return RequestInFlight(CommandServiceReset[s], StateServiceReset, s); }};
}

void ApplySequence::ResetCycle() {
    bool again = true;
    if (CommandResult == 1) {
        again = false;
        MarkStepDone();
    } else if (!InFlight(ResetRequest())) {
        CommandResult = 0;
        Raise(ResetRequest());
        if (++cycle_ >= kResetCycles) again = false;
    }
    if (again) {
        Wait(CycleMs(), [this] { ResetCycle(); });
        return;
    }
    Wait(CycleMs(), [this] { EndResetStep(); });
}

// A last request still on its way is waited for: a reset said failed is
// never carried out after.
void ApplySequence::EndResetStep() {
    // Done once the box's answer was seen, whatever a later exchange sets.
    const bool done = !stepOpen_ || CommandResult == 1;
    if (!done && InFlight(ResetRequest())) {
        Wait(CycleMs(), [this] { EndResetStep(); });
        return;
    }
    if (!done) {
        AppendFailure();
        MarkStepFailed();
        Verdict();
        return;
    }
    MarkStepDone();
    ListStep();
}

ApplySequence::Request ApplySequence::ListRequest() const {
    const int s = side_;
    return {[s] { CommandReadListTuner[s] = True; },
            [s] { return RequestInFlight(CommandReadListTuner[s], StateReadListTuner, s); }};
}

void ApplySequence::ListStep() {
    BeginStep(Text(83), StateReadListTuner, &CommandReadListTuner[side_], -1,
              [](const ResultCodes& results) { return results.ListTuner == 1; });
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

// The wait before an attempt belongs to the service's step: a run cut then
// names the service.
void ApplySequence::ServiceAttempt(int index) {
    BeginStep(ServiceStepName(index), StateServiceAdd, &CommandServiceAdd[side_]);
    stepService_ = index;
    // A retry's service has gone out before: a cut in its wait cuts it.
    stepSent_ = serviceRetry_ > 0;
    serviceRow_ = index + 1;
    serviceLineShown_ = false;
    Wait(std::max(0, RunPace.ServiceMs), [this, index] { ServiceSend(index); });
}

QString ApplySequence::ServiceStepName(int index) const { return Text(88) + " : " + ServiceIdText(index); }

QString ApplySequence::ServiceIdText(int index) const {
    const ServiceEntry& entry = PendingConfig.Services.at(index);
    if (entry.IdValid) return QString::number(entry.ServiceId);
    return entry.IdText.isEmpty() ? QStringLiteral("?") : entry.IdText;
}

void ApplySequence::ShowServiceTaken(int row, int result) {
    ++servicesOnOutput_;
    if (result == 1) {
        emit Log("OK.", true);
        emit ServiceCell(row, "OK", Green, true);
    } else {
        emit Log(Text(84) + ".", true);
        emit ServiceCell(row, Text(84), Blue, true);
    }
}

void ApplySequence::FailServiceRow(int row) { emit ServiceCell(row, Text(85), Red, true); }

void ApplySequence::ServiceSend(int index) {
    const ServiceEntry& entry = PendingConfig.Services.at(index);
    const int s = side_;
    emit Log(ServiceStepName(index) + " ... ", false);
    serviceLineShown_ = true;
    if (!entry.IdValid) {
        // An id the file did not give as a number is never sent.
        ServiceOutcome(index, 0);
        return;
    }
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
    RaiseWrite(StateServiceAdd, s, boxChanges_);
    MarkSent();
    // Its answer is in once the box has taken it, or carries it already.
    stepAnswered_ = [](const ResultCodes& results) { return results.ServiceAdd == 1 || results.ServiceAdd == 3; };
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
    if (result == 1 || result == 3) {
        MarkStepDone();
        ShowServiceTaken(row, result);
    } else if (result != 0 && serviceRetry_ < kServiceRetries) {
        ++serviceRetry_;
        ServiceAttempt(index);
        return;
    } else {
        // A service that is not on the output fails the run; one the output
        // already carries does not.
        emit Log(Text(85) + " !!!", true);
        FailServiceRow(row);
        MarkStepFailed();
    }
    serviceRetry_ = 0;
    emit ServiceTopRow(row);
    if (index + 1 < PendingConfig.Services.size())
        ServiceAttempt(index + 1);
    else
        VersionGroup();
}

}  // namespace configfiles
