/*
 * Answers questions about the connected box from state the whole program shares: the kinds of its
 * inputs and outputs, its version texts as numbers, and how far a request has come. The remaining
 * functions clear that state in groups or count changes of box and port losses, which other code
 * compares with counts it kept earlier. ResetToStart calls several of the group clears and empties
 * the rest itself, so new shared state needs a place in one of them.
 */
#include "model/DeviceModel.h"

#include <cmath>

#include "model/BoxRefusal.h"
#include "model/OwnValues.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace model {

// An empty type counts as satellite, so exactly one input kind holds before the type is known.
bool IsSatelliteInput(int side) {
    const QString& t = InputType[side];
    return t.isEmpty() || t == "SAT" || t == "DVB-SAT";
}
bool IsTerrestrialInput(int side) { return InputType[side] == "DTT" || InputType[side] == "DVB-DTT"; }
bool IsAsiInput(int side) { return InputType[side] == "ASI"; }
// Only "NONE" denies input B; an empty type, as after ResetToStart, still counts as present.
bool HasInputB() { return InputType[1] != "NONE"; }
bool IsDvbtOutput(int side) { return OutputType[side].isEmpty() || OutputType[side] == "DVB-T"; }
bool IsDvbcOutput(int side) { return OutputType[side] == "DVB-C"; }
bool IsDvbsOutput(int side) { return OutputType[side] == "DVB-S"; }
bool HasCam() { return CiType == "CAM"; }
bool IsRemultiplexer() { return DeviceModeWord == "REMULTIPLEXER"; }

std::optional<float> VersionValue(const QString& text) {
    // The device always writes "." as its decimal point. Replacing it by the
    // locale's separator and reading with that separator as the decimal point
    // gives the same number in every locale.
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QString sep = DecimalSeparator.isEmpty() ? QStringLiteral(".") : DecimalSeparator;
    // With "," as separator "2.25" becomes "2,25" and then "2.25" again, so a text already written
    // "2,25" reads the same. toFloat takes only the point.
    t.replace('.', sep);
    t.replace(sep, QStringLiteral("."));
    bool ok = false;
    const float value = t.toFloat(&ok);
    // toFloat also accepts "inf" and "nan", which would otherwise pass or fail thresholds as if
    // they were versions.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool VersionAtLeast(const QString& text, float threshold) {
    const auto v = VersionValue(text);
    return v && *v >= threshold;
}

// Not the opposite of VersionAtLeast: both are false for a text that is no number.
bool VersionBelow(const QString& text, float threshold) {
    const auto v = VersionValue(text);
    return v && *v < threshold;
}

// A request counts from its raised flag until the scheduler leaves its state; a negative side
// matches either side.
bool RequestInFlight(Bool16 flag, SchedulerState state, int side) {
    if (IsRaised(flag)) return true;
    return SerialState == state && (side < 0 || CommandSide == side);
}

// Still true once the flag is down, as long as the scheduler is in the state but awaits no reply.
bool RequestNotSent(Bool16 flag, SchedulerState state, int side) {
    return IsRaised(flag) || (RequestInFlight(flag, state, side) && AwaitingReply != True);
}

// Side B needs two inputs and a DVB-T or DVB-C output A; an output A of empty type passes as
// DVB-T.
bool OutputChannelReported(int side) {
    if (side == 0) return true;
    return side == 1 && DualInput == True && (IsDvbtOutput(0) || IsDvbcOutput(0));
}

void ClearAllRequests() {
    CommandReset = CommandReadVersion = CommandReadChannel = CommandWriteChannel = False;
    CommandReadCamInfo = CommandReadCamSupport = CommandReadMode = CommandWriteMode = False;
    CommandReadCamMode = CommandWriteCamMode = CommandWriteWorkingMode = CommandReadWorkingMode = False;
    for (int s = 0; s < 2; ++s) {
        CommandReadTuner[s] = CommandWriteTuner[s] = CommandReadListChannel[s] = False;
        CommandReadListTuner[s] = CommandServiceAdd[s] = CommandServiceRemove[s] = False;
        CommandServiceReset[s] = CommandReadAll[s] = CommandReadNit[s] = CommandWriteNit[s] = False;
    }
    ForgetWriteGenerations();
}

void ClearServiceAddSlots() {
    for (int s = 0; s < 2; ++s) {
        ServiceAddId[s].clear();
        ServiceAddLcn[s] = 0;
        ServiceAddWithLcn[s] = False;
        ServiceAddDecrypt[s] = 0;
        ServiceRemoveKey[s].clear();
    }
}

// The first identity after a reset is no change: "A", "A", "B" raises BoxChanges once, at "B".
bool NoteBoxIdentity(const QString& identity) {
    const bool another = !BoxIdentity.isEmpty() && identity != BoxIdentity;
    BoxIdentity = identity;
    if (another) ++BoxChanges;
    return another;
}

// Lowers the marks only; the values read stay in place.
void ForgetGroupReads() {
    NitRead[0] = NitRead[1] = false;
    OutputModeRead = CamModeRead = CamSettingsRead = WorkingModeRead = false;
    DvbcSymbolRateRead = DvbsSymbolRateRead = false;
}

void ForgetCamSettings() {
    CamMode = CamCommandMode = CamMonitor = 0;
    CamTimeoutTimer = CamPollingTimer = CamPmtToCaPmtDelay = CamCaPmtToCaPmtDelay = 0;
}

void NotePortLost() {
    // Counted first, so the snapshot carries the number of this loss and can be matched to it.
    ++PortLosses;
    ResultsAtPortLoss = CurrentResults();
    ResultsAtPortLossCount = PortLosses;
}

void ResetToStart() {
    HardVersion.clear();
    SoftVersion.clear();
    SerialNumber.clear();
    // With the identity empty, the next box to answer is not counted as another one.
    BoxIdentity.clear();
    BoxChanges = 0;
    PortLosses = 0;
    for (auto& code : LastRefusalCode) code.reset();
    ForgetReadOutcomes();
    for (int s = 0; s < 2; ++s) {
        InputType[s].clear();
        OutputType[s].clear();
        InputData[s] = InputRecord{};
        OutputData[s] = OutputRecord{};
        ServiceSelection[s] = ServiceSelectionRecord{};
        NitData[s] = NitRecord{};
        RedrawInput[s] = RedrawOutput[s] = RedrawNit[s] = ClearInputTree[s] = False;
        WorkingMode[s] = 0;
    }
    CiType.clear();
    DualInput = False;
    DeviceModeWord.clear();
    ForgetCamModule();
    ForgetCamSettings();
    OutputMode = 0;
    ForgetMarksOfTheBox();
    RedrawModeMenu = False;
    CommandResult = ListTunerResult = ServiceAddResult = 0;
    ResultsAtPortLoss = {};
    ResultsAtPortLossCount = 0;
    StatusReplies[0] = StatusReplies[1] = 0;

    SerialState = 0;
    Selezione = 0;
    AwaitingReply = False;
    CommandSide = 0;
    StatusSide = 0;
    LinkPhase = 0;
    ClearAllRequests();
    ClearServiceAddSlots();
    ComPort = ComPortFound = 0;
    for (auto& p : PortAvailable) p = False;
}

}  // namespace model
