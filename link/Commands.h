#pragma once
// The command line sent to the device for each scheduler state, built from
// the device model. The scheduler appends CR LF. A command is built only from
// numbers and known words: a value that cannot be written as the device
// expects gives no command at all, so nothing read from a file or a catalogue
// can reach the line as text.
#include <QString>
#include <optional>

#include "model/Requests.h"

namespace devlink {

// The scheduler states (model/Requests.h) by their names.
using State = model::SchedulerState;
using enum model::SchedulerState;

QString CmdReset();
QString CmdVersion();
QString CmdGetTuner(int side);
// Nothing for an input type word of no known kind, or tuning values that do
// not give a frequency the line can carry.
std::optional<QString> CmdTuner(int side);
QString CmdGetChannel();
// Always output record 0; nothing for an output type word of no known kind.
std::optional<QString> CmdChannel();
QString CmdGetListTuner(int side);
QString CmdGetListChannel(int side);
// Nothing when the side's service id is empty or not a service number.
std::optional<QString> CmdServiceAdd(int side);
std::optional<QString> CmdServiceRemove(int side);
QString CmdServiceReset(int side);
QString CmdStatus(int side);
QString CmdCamModuleInfo();
QString CmdCamModuleSupport();
QString CmdGetMode();
QString CmdMode();
QString CmdGetNit(int side);
QString CmdSetNit(int side);
QString CmdGetCamWorkingMode();
// Nothing when HardVersion is no number (the form depends on it).
std::optional<QString> CmdSetCamWorkingMode();
QString CmdSetWorkingMode();
QString CmdGetWorkingMode();

// The command of a scheduler state for a side; nothing when it cannot be built.
std::optional<QString> CommandText(int state, int side);

// A service id as the device takes it: decimal digits of a number from 0 to
// 65535 (blanks around it ignored). Nothing for anything else.
std::optional<int> ServiceNumber(const QString& id);
// The service id of the side's selected output node: its key with every "S"
// followed by the side digit removed.
QString ServiceIdOfOutputKey(const QString& key, int side);

}  // namespace devlink
