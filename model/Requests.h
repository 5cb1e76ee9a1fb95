#pragma once
// Request flags, the add-service slot and the scheduler state: the hand-off
// between everything that wants something from the device and the one
// scheduler that writes to the serial port.
#include <QString>
#include <cstdint>

#include "model/DeviceModel.h"

namespace model {

// Scheduler state.
// The state each request slot leads to while its command is on the line.
enum SchedulerState : std::int32_t {
    StateReset = 1,
    StateReadTuner = 2,
    StateWriteTuner = 3,
    StateReadChannel = 4,
    StateWriteChannel = 5,
    StateReadListTuner = 6,
    StateReadListChannel = 7,
    StateServiceAdd = 8,
    StateServiceRemove = 9,
    StateServiceReset = 10,
    StateStatus = 11,
    StateReadCamInfo = 12,
    StateReadCamSupport = 13,
    StateReadMode = 14,
    StateWriteMode = 15,
    StateReadNit = 16,
    StateWriteNit = 17,
    StateReadCamMode = 18,
    StateWriteCamMode = 19,
    StateWriteWorkingMode = 20,
    StateReadWorkingMode = 21,
    StateReadVersion = 22,
};
constexpr std::int32_t SerialScanning = 0;
constexpr std::int32_t SerialNoPort = 99;
inline std::int32_t SerialState = 0;  // 0 scanning, 1..22 command in progress, 99 no port
inline std::int16_t Selezione = 0;    // next request slot to examine, 0..22
inline Bool16 AwaitingReply = False;  // 0 send phase, -1 wait phase
inline std::int16_t CommandSide = 0;  // side of the command in progress
inline std::int16_t StatusSide = 0;   // side of the last STATUS poll, 0 or 1
inline std::int32_t LinkPhase = 0;    // status picture: 1 error, 3 sent, 4 waiting, 5 answered

// Request flags.
inline Bool16 CommandReset = False;
inline Bool16 CommandReadVersion = False;
inline Bool16 CommandReadTuner[2] = {False, False};
inline Bool16 CommandWriteTuner[2] = {False, False};
inline Bool16 CommandReadChannel = False;
inline Bool16 CommandWriteChannel = False;
inline Bool16 CommandReadListChannel[2] = {False, False};
inline Bool16 CommandReadListTuner[2] = {False, False};
inline Bool16 CommandServiceAdd[2] = {False, False};
inline Bool16 CommandServiceRemove[2] = {False, False};
inline Bool16 CommandServiceReset[2] = {False, False};
inline Bool16 CommandReadAll[2] = {False, False};
inline Bool16 CommandReadCamInfo = False;
inline Bool16 CommandReadCamSupport = False;
inline Bool16 CommandReadMode = False;
inline Bool16 CommandWriteMode = False;
inline Bool16 CommandReadNit[2] = {False, False};
inline Bool16 CommandWriteNit[2] = {False, False};
inline Bool16 CommandReadCamMode = False;
inline Bool16 CommandWriteCamMode = False;
inline Bool16 CommandWriteWorkingMode = False;
inline Bool16 CommandReadWorkingMode = False;

// Add-service slot, filled before CommandServiceAdd of the side is raised.
inline QString ServiceAddId[2];
inline std::int16_t ServiceAddLcn[2] = {0, 0};
inline Bool16 ServiceAddWithLcn[2] = {False, False};
inline std::uint8_t ServiceAddDecrypt[2] = {0, 0};

// Removal slot: the output node key ("S", the source side digit, the id) of
// the service to remove through the side, filled before CommandServiceRemove
// of the side is raised. The output tree's selection moves on freely while
// the removal waits.
inline QString ServiceRemoveKey[2];

// Serial ports: the one in use (0 = none) and those the start-up probe opened.
inline std::int16_t ComPort = 0;
inline std::int16_t ComPortFound = 0;
inline Bool16 PortAvailable[16] = {};

// Whether a request is still to be answered: its flag is raised and waits for
// its slot, or its command (state, and side for a per-side one) is the one
// in progress. A request in flight gets an answer or the reply time-out.
bool RequestInFlight(Bool16 flag, SchedulerState state, int side = -1);
// Whether a request is still to be written: its flag is raised, or the
// scheduler has taken it (state, and side for a per-side one) and writes its
// command at its next tick. Until then the values it sends may not change.
bool RequestNotSent(Bool16 flag, SchedulerState state, int side = -1);

// Clears every request flag of both sides (the full-refresh flags included).
void ClearAllRequests();

// ---- The write gate ----
// Every write to the box (a reset, a tuning, a channel, a service edit, a
// mode, NIT, CAM or working-mode setting) is raised through RaiseWrite with
// the box generation (BoxChanges) under which the values it sends were read
// and shown, or chosen by the operator. The scheduler writes it only while
// that generation is still the current one: a write meant for the box before
// another one answered, or one whose flag was raised without a generation,
// never reaches the line. `state` names the write (StateWriteTuner ...);
// `side` counts for the writes of a side only.
void RaiseWrite(SchedulerState state, int side, std::uint32_t shownUnder);
// Lowers the write's flag: one still waiting is withdrawn (a Cancel).
void WithdrawWrite(SchedulerState state, int side);
// Whether the state is one of the writes the gate keeps.
bool IsWrite(int state);
// Whether the outcome of the write of the state goes to CommandResult: every
// write but the service adds (ServiceAddResult) and removals (no result). A
// read's never does, its time-out neither: what the poll reads meanwhile
// leaves the result of the write an apply waits on as the box answered it.
bool ReportsToCommandResult(int state);
// Whom the write of the state (and side) that the scheduler is about to
// send was raised for: the box on the line now, the box before another one
// answered, or no box at all (its flag was raised without a generation, as
// no part of the program does). Any other state counts as for this box.
enum class WriteRaisedFor { ThisBox, BoxBefore, NoBox };
WriteRaisedFor WriteRaisedForBox(int state, int side);
// The write has gone out, or has ended without reaching the line (refused by
// the gate, or a command that cannot be built): its generation is used up,
// unless the write has been raised again meanwhile (it then goes out once
// more, with the values and the generation of that raise). A write whose
// command could not be written to the port keeps it for its retry.
void WriteGenerationUsed(int state, int side);
// No write holds a generation any more (every request was cleared).
void ForgetWriteGenerations();

// The operator's command waits for the read of the state (StateReadTuner
// ...) for the side: raises it, unless it is on its way already; a read set
// aside after failing again goes out once at its slot's next visit.
void RaiseReadUnlessOnItsWay(SchedulerState read, int side);
// Whether that read is on its way: raised, or taken and not yet answered.
bool ReadOnItsWay(SchedulerState read, int side);
// Raises the read of the state for the side (a single-flag read for either).
void RaiseRead(SchedulerState read, int side);
// The display asks for the input's service list of the side, and for the
// output list with it, while the input's tree waits for them. While the
// input list is set aside after failing again, neither is asked: the link
// asks the input list again once it is due, and the display both of them
// then.
void AskForServiceLists(int side);
// Clears the request flags of every read (the full refresh's included): what
// was to be read of one box is not asked of another.
void ClearReadRequests();
// The request flags of every read as they stand, taken (cleared) so that
// what is raised next is told apart from them, and put back (raised again
// where they were raised) when they still count.
struct ReadRequestFlags {
    Bool16 flags[12][2];  // each read's, per side (a single flag at side 0)
};
ReadRequestFlags TakeReadRequests();
void RestoreReadRequests(const ReadRequestFlags& flags);
// While a refresh on failure that a later failure joined is under way
// (model/ReadOutcomes.h): of the reads raised since `before` was taken,
// those the box has reported in it are lowered again, as the refresh
// itself raises only what it has not read yet.
void LowerReadsReadInRefresh(const ReadRequestFlags& before);
// Clears the add-service ids, channel numbers and channel-number switches,
// and the keys of the removal slots.
void ClearServiceAddSlots();

}  // namespace model
