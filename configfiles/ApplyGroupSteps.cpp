// The last steps of a run, as the box's versions call for them: the output
// mode, or the NIT identifiers followed by the CAM working mode in the form
// the box takes on the line.
#include <algorithm>

#include "configfiles/ApplySequence.h"
#include "configfiles/ConfigFormat.h"
#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

namespace configfiles {

using namespace model;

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
        BeginStep(Text(222), StateWriteMode, &CommandWriteMode, -1, CommandAnswered);
        emit Log(Text(222) + " : " + QString::number(OutputMode) + " ... ", false);
        // The refresh after a refusal reads the box's mode back into
        // OutputMode: every request sets the file's mode again.
        RetryLoop({[this] {
                       OutputMode = PendingConfig.ModeValue;
                       RaiseWrite(StateWriteMode, 0, boxChanges_);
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

// Only input A's CAM takes a working mode.
bool ApplySequence::CamStepDue() const { return TakesCamWorkingMode() && side_ == 0; }

GroupState ApplySequence::CamFormHeld(bool* longForm) const {
    // The form the box's hardware takes on the line decides which values
    // go out: they must be ones the file holds.
    const bool isLong = CamWorkingModeLongForm().value_or(false);
    if (longForm) *longForm = isLong;
    return isLong ? PendingConfig.CamSettingsGroup : PendingConfig.CamModeGroup;
}

QList<ApplySequence::PlannedWrite> ApplySequence::GroupWrites() const {
    if (!ConnectedBox().Known()) return {};
    if (TakesOutputMode()) {
        if (PendingConfig.OutputModeGroup != GroupState::Held) return {};
        return {{StateWriteMode, -1}};
    }
    if (!TakesNit()) return {};
    QList<PlannedWrite> writes;
    if (PendingConfig.NitGroup == GroupState::Held) writes.append({StateWriteNit, -1});
    if (CamStepDue() && HasCam() && CamFormHeld() == GroupState::Held) writes.append({StateWriteCamMode, -1});
    return writes;
}

QList<ApplySequence::PlannedWrite> ApplySequence::PlanWrites() const {
    QList<PlannedWrite> plan{{StateWriteTuner, -1}, {StateWriteChannel, -1}};
    const QList<ServiceEntry>& services = PendingConfig.Services;
    // The output list is reset only for a file with a service to send.
    if (std::any_of(services.begin(), services.end(), [](const ServiceEntry& e) { return e.IdValid; })) {
        plan.append({StateServiceReset, -1});
        for (int i = 0; i < services.size(); ++i)
            if (services[i].IdValid) plan.append({StateServiceAdd, i});
    }
    return plan + GroupWrites();
}

void ApplySequence::NitStep() {
    const auto camCheck = [this] {
        if (!CamStepDue()) {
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
    BeginStep(Text(223), StateWriteNit, &CommandWriteNit[side_], -1, CommandAnswered);
    emit Log(Text(223) + " ... ", false);
    const int s = side_;
    RetryLoop({[this, s] { RaiseWrite(StateWriteNit, s, boxChanges_); },
               [s] { return RequestInFlight(CommandWriteNit[s], StateWriteNit, s); }},
              [this, camCheck] {
                  EndCommandStep();
                  camCheck();
              });
}

void ApplySequence::CamStep() {
    bool longForm = false;
    const GroupState held = CamFormHeld(&longForm);
    const GroupState other = longForm ? PendingConfig.CamModeGroup : PendingConfig.CamSettingsGroup;
    if (held == GroupState::Absent && other != GroupState::Absent) {
        // The file holds CAM values, but in the form this box does not take:
        // that part of the file cannot be applied.
        emit Log(Text(235) + " ... " +
                     OtherCamFormText(longForm ? ConfigGroup::CamMode : ConfigGroup::CamSettings),
                 false);
        // The verdict names the step as never sent, not as refused by the box.
        NoteFailedStep(OtherCamFormStepText(Text(235)));
        Verdict();
        return;
    }
    if (held != GroupState::Held) {
        SkipGroup(235, held);
        Verdict();
        return;
    }
    const bool shortForm = !longForm;
    BeginStep(Text(235), StateWriteCamMode, &CommandWriteCamMode, -1, CommandAnswered);
    emit Log(Text(235) + " ... ", false);
    // The refresh after a refusal reads the box's CAM settings back: every
    // request copies the file's again.
    RetryLoop({[this, shortForm] {
                   CopyCam(shortForm);
                   RaiseWrite(StateWriteCamMode, 0, boxChanges_);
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
