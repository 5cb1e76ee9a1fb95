// Forgetting the device: when the link is lost or a basic exchange fails,
// what the device last reported is cleared from the model and from the
// screen, so that no stale value stays up until the device answers again.
// What the operator chose (requested values, catalogue rows, NIT settings,
// CAM settings, output mode) and the window's layout are kept.
#include <QLabel>

#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/KeyedTree.h"

namespace {

void ForgetInput(model::InputRecord& in) {
    in.SatFrequency = 0;
    in.SatSymbolRate = 0;
    in.SatPolarization = 0;
    in.SatTone = 0;
    in.SatBitrate = 0;
    in.SatLocked = 0;
    in.SatLevel = 0;
    in.SatQuality = 0;
    in.SatStatusField12 = 0;
    in.SatStatusField13 = 0;
    in.SatListPercent = 0;

    in.DttFrequency = 0.0f;
    in.DttBand = 0;
    in.DttOffset = 0.0f;
    in.DttFec = 0;
    in.DttReplyField4 = 0;
    in.DttReplyField5 = 0;
    in.DttMapping = 0;
    in.DttMode = 0;
    in.DttGuard = 0;
    in.DttReplyField9 = 0;
    in.DttReplyField10 = 0;
    in.DttReplyField11 = 0;
    in.DttCellId = 0;
    in.DttBitrate = 0;
    in.DttLocked = 0;
    in.DttLevel = 0;
    in.DttQuality = 0;
    in.DttStatusField12 = 0;
    in.DttStatusField13 = 0;
    in.DttListPercent = 0;
}

// The DVB-S part has no read-back of its own to forget: it stays as it is.
void ForgetOutput(model::OutputRecord& out) {
    out.DvbtFrequency = 0.0f;
    out.DvbtFec = 0;
    out.DvbtMapping = 0;
    out.DvbtMode = 0;
    out.DvbtGuard = 0;
    out.DvbtBand = 0;
    out.DvbtInDepth = 0;
    out.DvbtCellIdStatus = 0;
    out.DvbtCellIdValue = 0;
    out.DvbtBitrate = 0;
    out.DvbtOverflow = 0;
    out.DvbtFifoAverage = 0;
    out.DvbtFifoMax = 0;
    out.DvbtLocked = 0;

    out.DvbcFrequency = 0.0f;
    out.DvbcMapping = 0;
    out.DvbcRolloff = 0;
    out.DvbcSymbolRate = 0;
    out.DvbcBitrate = 0;
    out.DvbcOverflow = 0;
    out.DvbcFifoAverage = 0;
    out.DvbcFifoMax = 0;
    out.DvbcLocked = 0;
}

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
    for (int side = 0; side < 2; ++side) {
        ForgetInput(model::InputData[side]);
        if (!channelWriteWaits) ForgetOutput(model::OutputData[side]);
        model::ServiceSelection[side].RemuxBitrate = 0;
        model::WorkingMode[side] = 0;
    }
    // "0.00" rather than "": the displays that compare versions keep a number to read.
    // The NIT, mode and CAM values stay, but no longer count as this box's;
    // the DVB-S channel stays as the box reported it, and so does its rate.
    model::ForgetGroupReadsOfReset();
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
        Empty(TreeViewInput[side]);
        Empty(TreeViewOutput[side]);
    }
}
