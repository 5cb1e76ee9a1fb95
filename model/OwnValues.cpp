/*
 * Puts the box-reported part of the global model back to start values, in a narrower form for a
 * device data reset and a wider one for another box. Both clear the records of sides 0 and 1 in a
 * loop and then drop the marks that call values the box's own. The marks matter because a cleared
 * zero looks like a real reading. Fields holding the operator's requests are not touched.
 */
#include "model/OwnValues.h"

namespace model {

namespace {

// The satellite and terrestrial values the box reports by "GETTUNER" and
// "STATUS". The oscillator band and the list states stay (the reset keeps
// them; another box has them forgotten with the rest of its input).
void ForgetSatelliteAndTerrestrial(InputRecord& in) {
    in.SatFrequency = 0;
    in.SatSymbolRate = 0;
    // Zero is also the code for vertical, 13 V, so the value alone cannot tell "not read" from a
    // real setting; the Tuner mark in OwnValues does that.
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

// The DVB-T and DVB-C values of "GETCHANNEL" and "STATUS"; the catalogue
// names stay.
void ForgetTerrestrialAndCable(OutputRecord& out) {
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

}  // namespace

// With outputKept true, a DvbtFrequency of 474 stays for the waiting write, yet the side's Channel
// mark still falls, so 474 no longer counts as reported. The bit rates and working-mode bytes go
// either way.
void ForgetValuesOfReset(bool outputKept) {
    for (int side = 0; side < 2; ++side) {
        ForgetSatelliteAndTerrestrial(InputData[side]);
        if (!outputKept) ForgetTerrestrialAndCable(OutputData[side]);
        ServiceSelection[side].RemuxBitrate = 0;
        WorkingMode[side] = 0;
    }
    ForgetMarksOfTheBox();
}

void ForgetValuesOfAnotherBox() {
    for (int side = 0; side < 2; ++side) {
        InputRecord& in = InputData[side];
        ForgetSatelliteAndTerrestrial(in);
        in.SatOscillator = 0;
        in.SatListState = in.DttListState = 0;
        in.DttChannelName.clear();
        in.AsiBitrate = 0;
        in.AsiLocked = 0;
        in.AsiPacketSize = 0;
        in.AsiListState = in.AsiListPercent = 0;

        OutputRecord& out = OutputData[side];
        ForgetTerrestrialAndCable(out);
        out.DvbtChannelName.clear();
        out.DvbcChannelName.clear();
        out.DvbsChannelName.clear();
        out.DvbsFrequency = 0.0f;
        out.DvbsFec = out.DvbsRolloff = 0;
        out.DvbsSymbolRate = 0;
        out.DvbsBitrate = 0;
        out.DvbsOverflow = 0;
        out.DvbsFifoAverage = out.DvbsFifoMax = 0;
        out.DvbsLocked = 0;

        ServiceSelection[side].RemuxBitrate = 0;
        // The reset path leaves this count standing; only a change of box clears it here. The
        // selected service keys, images and texts stay in both.
        ServiceSelection[side].OverflowCount = 0;

        NitRecord& nit = NitData[side];
        // Only the identifiers read go back to 0; the four Requested fields of the record keep
        // what was asked for.
        nit.NetworkIdState = nit.TransportIdState = 0;
        nit.NetworkId = nit.TransportId = nit.InputNetworkId = nit.InputTransportId = 0;
        WorkingMode[side] = 0;
    }
    OutputMode = 0;
    ForgetCamModule();
    ForgetMarksOfTheBox();
}

// The read flag falls together with the list, so the emptied CaSystemIds does not pass for a
// module that reported no CA systems.
void ForgetCamModule() {
    CamState = CamPresent = CamBufferSize = CamManufacturerId = CamDeviceId = 0;
    CamInfoField5 = CamApplication = CamManufacturer = CamResetCounter = 0;
    CamModuleName.clear();
    CaSystemIds.clear();
    CamSupportRead = False;
}

void ForgetCaSystemsUnlessModuleReady() {
    // Present 1 with state 2 keeps a raised flag; if the state drops to 1, the flag falls.
    // CaSystemIds itself keeps its entries, so the flag must be checked before the list is used.
    if (!(CamPresent == 1 && CamState == 2 && CamSupportRead == True)) CamSupportRead = False;
}

void ForgetMarksOfTheBox() {
    // Assigning a fresh record lowers every flag at once, including one added to the struct later
    // with a false default. No stored value changes here.
    for (OwnValuesRecord& own : OwnValues) own = OwnValuesRecord{};
    ForgetGroupReads();
    CamSupportRead = False;
}

}  // namespace model
