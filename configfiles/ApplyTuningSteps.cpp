// The first two steps of a run: the input tuning and the output channel, each
// done when the box has taken it and locks on it, and what they copy of the
// pending configuration into the fields the scheduler sends.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/LanguageTexts.h"
#include "app/ValueLimits.h"
#include "configfiles/ApplySequence.h"
#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

namespace configfiles {

using namespace model;

namespace {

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

void ApplySequence::TunerStep() {
    const int s = side_;
    BeginStep(Text(80), StateWriteTuner, &CommandWriteTuner[s], InputIcon);
    emit Log(Text(80) + " ... ", false);
    // Every lock byte counts, whatever the input's type.
    RetryLoop({[this, s] { RaiseWrite(StateWriteTuner, s, boxChanges_); },
               [s] { return RequestInFlight(CommandWriteTuner[s], StateWriteTuner, s); }},
              [this] {
                  EndLockedStep(
                      InputIcon, [this] { return InputLocked(side_); }, [this] { ChannelStep(); });
              });
}

void ApplySequence::ChannelStep() {
    const QString note = CopyOutput();
    BeginStep(Text(81), StateWriteChannel, &CommandWriteChannel, OutputIcon);
    emit StepIcon(OutputIcon, StepRunning);
    emit Log(Text(81) + note + " ... ", false);
    // The channel request carries no side: the scheduler sends output
    // record 0, which CopyOutput fills. A read of the channel after a
    // refusal overwrites the record with what the box has, so every new
    // request copies the file's values again.
    RetryLoop({[this] {
                   CopyOutput();
                   RaiseWrite(StateWriteChannel, 0, boxChanges_);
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

}  // namespace configfiles
