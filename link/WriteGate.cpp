/*
 * Ties each operator command to its raised flag, its scheduler state and the name a dropped one is
 * reported under, and handles writes not raised for the present box. Dropping requests and naming
 * a refused write both read the one table. RefusedWrite only judges and changes nothing;
 * FailRefusedWrite changes the shared model state.
 */
#include "link/WriteGate.h"

#include "model/DeviceModel.h"

namespace devlink {

using namespace model;

// Rows point at the live model flags, so clearing one through a row withdraws the request itself.
// Each row sets either the single flag or the per-side array, the other being null.
const OperatorRequest (&OperatorRequests())[10] {
    static const OperatorRequest table[10] = {
        {&CommandReset, nullptr, StateReset, DroppedRequest::Reset},
        {nullptr, CommandWriteTuner, StateWriteTuner, DroppedRequest::TunerWrite},
        {&CommandWriteChannel, nullptr, StateWriteChannel, DroppedRequest::ChannelWrite},
        {nullptr, CommandServiceAdd, StateServiceAdd, DroppedRequest::ServiceAdd},
        {nullptr, CommandServiceRemove, StateServiceRemove, DroppedRequest::ServiceRemove},
        {nullptr, CommandServiceReset, StateServiceReset, DroppedRequest::ServiceReset},
        {&CommandWriteMode, nullptr, StateWriteMode, DroppedRequest::ModeWrite},
        {nullptr, CommandWriteNit, StateWriteNit, DroppedRequest::NitWrite},
        {&CommandWriteCamMode, nullptr, StateWriteCamMode, DroppedRequest::CamSettingsWrite},
        {&CommandWriteWorkingMode, nullptr, StateWriteWorkingMode, DroppedRequest::WorkingModeWrite},
    };
    return table;
}

// The side indexes the arrays unchecked, so it must be 0 or 1; states other than add and remove
// change nothing.
void ForgetEditSlot(SchedulerState state, int side) {
    if (state == StateServiceAdd) {
        ServiceAddId[side].clear();
        ServiceAddLcn[side] = 0;
        ServiceAddDecrypt[side] = 0;
        ServiceAddWithLcn[side] = False;
    } else if (state == StateServiceRemove) {
        ServiceRemoveKey[side].clear();
    }
}

// Empty means either raised for this box or a state absent from the table. A StateWriteNit raised
// for the box before gives NitWrite with AnotherBox.
std::optional<RefusedWriteOf> RefusedWrite(int state, int side) {
    const WriteRaisedFor raisedFor = WriteRaisedForBox(state, side);
    if (raisedFor == WriteRaisedFor::ThisBox) return std::nullopt;
    const DropCause cause = raisedFor == WriteRaisedFor::BoxBefore ? DropCause::AnotherBox : DropCause::NoBox;
    for (const OperatorRequest& request : OperatorRequests())
        if (request.state == state) return RefusedWriteOf{request.name, cause};
    return std::nullopt;
}

void FailRefusedWrite(int state, int side) {
    WriteGenerationUsed(state, side);
    ForgetEditSlot(static_cast<SchedulerState>(state), side);
    // An add reports only here, CommandResult staying untouched.
    if (state == StateServiceAdd)
        ServiceAddResult = 2;
    else if (ReportsToCommandResult(state))
        CommandResult = 2;
}

}  // namespace devlink
