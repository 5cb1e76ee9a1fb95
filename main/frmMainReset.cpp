// Forgetting the device: when the link is lost or a basic exchange fails,
// what the device last reported is cleared from the model and from the
// screen, so that no stale value stays up until the device answers again.
// What the operator chose (requested values, catalogue rows, NIT settings,
// CAM settings, output mode) and the window's layout are kept. Until the box
// reports a value again its label stays blank, also where the model keeps
// the value (model/OwnValues.h).
#include <QLabel>

#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "platform/KeyedTree.h"

namespace {

// Labels and trees are only touched when they still show something, so a
// reset of a display that is already empty writes no widget at all.
void Empty(QLabel* label) {
    if (!label->text().isEmpty()) label->clear();
}

void Empty(platform::KeyedTree* tree) {
    if (tree->Count() > 0) tree->Clear();
}

}  // namespace

void frmMain::ResetDeviceData() {
    // A channel write still to be sent takes its values from the output
    // records, where Tune Out (or an apply) put what the operator chose:
    // they are not the box's to forget, and the box must not get zeros.
    const bool channelWriteWaits =
        model::RequestNotSent(model::CommandWriteChannel, model::StateWriteChannel);
    // The DVB-S channel, the NIT, mode and CAM values stay, but none of them
    // counts as this box's until the box has reported it again: the box may
    // have been changed while it was away.
    model::ForgetValuesOfReset(channelWriteWaits);
    // A window waiting for the values of a box whose port is lost does not
    // open for the box that comes next; the status bar says the box went.
    if (!RS232.PortOpen()) DropWaitingWindow();
    // "0.00" rather than "": the displays that compare versions keep a number to read.
    model::HardVersion = QStringLiteral("0.00");
    model::SoftVersion.clear();
    model::SerialNumber.clear();
    model::DeviceModeWord.clear();

    for (int side = 0; side < 2; ++side) {
        InputPanelControls& in = InputPanel[side];
        for (QLabel* label : in.lblTuner) Empty(label);
        for (QLabel* label : {in.lblInputBitrateInput, in.lblNetworkIdInput, in.lblTransportIdInput})
            Empty(label);
        OutputPanelControls& out = OutputPanel[side];
        for (QLabel* label : out.lblModulator) Empty(label);
        for (QLabel* label : {out.lblInputBitrateRemux, out.lblInputBitrateOutput, out.lblNetworkIdOutput,
                              out.lblTransportIdOutput})
            Empty(label);
        inputTuningShown_[side] = outputChannelShown_[side] = false;
        Empty(TreeViewInput[side]);
        Empty(TreeViewOutput[side]);
    }
}
