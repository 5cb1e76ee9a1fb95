/*
 * Turns a link state and an input side into the command line for the device, reading the values
 * from the shared device model at the moment of the call. CommandText picks the builder for the
 * state; the builders gather their numbers and leave spacing, commas and the side digit mostly to
 * WithSideDigit and WithValues. Nothing here sends text or changes the model, so the model must
 * hold the wanted values before CommandText is called. A builder that can't form a valid command
 * returns nullopt instead of a partial line.
 */
#include "link/Commands.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "link/Parsers.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

namespace devlink {

using namespace model;

namespace {

bool TwoInputs() { return DualInput == True; }

QString N(long long value) { return QString::number(value); }

// "WORD" on a one-input device, "WORD d" with the side digit on a two-input one.
QString WithSideDigit(const char* word, int side) {
    QString text = QString::fromLatin1(word);
    if (TwoInputs()) text += ' ' + N(side);
    return text;
}

// "WORD v1, v2, ..." with the side digit first on a two-input device.
QString WithValues(const char* word, QStringList values, bool sideDigit, int side) {
    // The side becomes the first list value, so a comma follows it: side 1 with service 257 gives
    // "SERVICEREMOVE 1, 257". The list is a copy, so the caller's stays as it was.
    if (sideDigit && TwoInputs()) values.prepend(N(side));
    return QString::fromLatin1(word) + ' ' + values.join(QStringLiteral(", "));
}

// Passes on what a signed 32-bit number can hold; anything else becomes nullopt, so the command is
// dropped instead of carrying a wrapped number.
std::optional<long long> Fits32(long long value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

// A frequency held in MHz, in kHz: times 1000, rounded halves to even.
std::optional<long long> Khz(float mhz) {
    // NaN would slip through the range comparison below, and converting it to an integer is
    // undefined.
    if (!std::isfinite(mhz)) return std::nullopt;
    // Widening before the multiplication keeps the float's small error below half a kHz at
    // broadcast frequencies: 177.143 gives 177143. A true half goes to the even side under the
    // default rounding mode: 0.0625 gives 62.
    const double khz = std::nearbyint(static_cast<double>(mhz) * 1000.0);
    // The range is checked while the value is still a double, because converting one too large for
    // the integer type is undefined.
    if (std::fabs(khz) > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return Fits32(static_cast<long long>(khz));
}

// The difference between the requested frequency and the oscillator, in kHz: 11000 MHz with
// oscillator 0 gives 11000000 - 9750000 = 1250000.
std::optional<long long> SatIntermediateKhz(const InputRecord& in) {
    const long long f = static_cast<long long>(in.RequestedSatFrequency) * 1000;
    switch (in.RequestedSatOscillator) {
        case 0:
            return Fits32(f - 9750000);
        case 1:
            return Fits32(f - 10600000);
        // This oscillator lies above the received band, so the subtraction is turned round to stay
        // positive: 4000 MHz gives 1150000.
        case 2:
            return Fits32(5150000 - f);
        // An oscillator index outside the table yields 0, not nullopt, so CmdTuner still builds a
        // command.
        default:
            return 0;
    }
}

}  // namespace

// Accepts one to five digits up to 65535, with blanks around them ignored: " 00257 " gives 257,
// while "", "-1" and "65536" give nullopt. The five-digit limit also keeps toInt from overflowing.
std::optional<int> ServiceNumber(const QString& id) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,5}$"));
    const QString text = id.trimmed();
    if (!digits.match(text).hasMatch()) return std::nullopt;
    const int value = text.toInt();
    if (value > 65535) return std::nullopt;
    return value;
}

// For side 1, "S1257" becomes "257". A key of the other side keeps its "S", so ServiceNumber then
// refuses it.
QString ServiceIdOfOutputKey(const QString& key, int side) {
    QString id = key;
    id.remove(QStringLiteral("S") + N(side));
    return id;
}

QString CmdReset() { return QStringLiteral("RESET"); }
QString CmdVersion() { return QStringLiteral("VERSION"); }
QString CmdGetTuner(int side) { return WithSideDigit("GETTUNER", side); }

// Sends the Requested fields, not the reported ones the diagram shows. The input type decides the
// value list; a side with no known type gives nullopt.
std::optional<QString> CmdTuner(int side) {
    const InputRecord& in = InputData[side];
    if (IsSatelliteInput(side)) {
        const auto ifKhz = SatIntermediateKhz(in);
        if (!ifKhz) return std::nullopt;
        return WithValues("TUNER",
                          {N(*ifKhz), N(in.RequestedSatSymbolRate), N(999), N(in.RequestedSatTone),
                           N(in.RequestedSatPolarization), N(in.RequestedSatOscillator)},
                          true, side);
    }
    // Unlike the satellite form, this one carries no side digit, even on a two-input device.
    if (IsTerrestrialInput(side)) {
        const auto khz = Khz(in.RequestedDttFrequency);
        if (!khz) return std::nullopt;
        return WithValues("TUNER", {N(*khz), N(in.RequestedDttBand)}, false, side);
    }
    if (IsAsiInput(side)) return QStringLiteral("TUNER");
    return std::nullopt;
}

QString CmdGetChannel() { return QStringLiteral("GETCHANNEL"); }

// Describes output 0 only, whatever side CommandText was given.
std::optional<QString> CmdChannel() {
    const OutputRecord& o = OutputData[0];
    if (IsDvbtOutput(0)) {
        const auto khz = Khz(o.DvbtFrequency);
        const auto full = DvbtTakesModeAndInDepth();
        // An empty answer leaves open how many values the device expects, so no command is built.
        if (!khz || !full) return std::nullopt;
        const bool below3 = *full;
        // Values are told apart by position alone, so the order must stay. The full form has nine;
        // the short one has seven, leaving out mode and in-depth.
        QStringList values{N(*khz), N(o.DvbtFec), N(o.DvbtMapping), N(o.DvbtBand)};
        if (below3) values << N(o.DvbtMode);
        values << N(o.DvbtGuard);
        if (below3) values << N(o.DvbtInDepth);
        values << N(o.DvbtCellIdStatus) << N(o.DvbtCellIdValue);
        return WithValues("CHANNEL", values, false, 0);
    }
    if (IsDvbcOutput(0)) {
        const auto khz = Khz(o.DvbcFrequency);
        if (!khz) return std::nullopt;
        return WithValues("CHANNEL", {N(*khz), N(o.DvbcMapping), N(o.DvbcRolloff), N(o.DvbcSymbolRate)},
                          false, 0);
    }
    if (IsDvbsOutput(0)) {
        const auto khz = Khz(o.DvbsFrequency);
        if (!khz) return std::nullopt;
        return WithValues("CHANNEL", {N(*khz), N(o.DvbsFec), N(o.DvbsRolloff), N(o.DvbsSymbolRate)}, false,
                          0);
    }
    return std::nullopt;
}

QString CmdGetListTuner(int side) { return WithSideDigit("GETLISTTUNER", side); }

QString CmdGetListChannel(int side) {
    // Outside REMULTIPLEXER mode both inputs feed the one output list of side 0.
    return WithSideDigit("GETLISTCHANNEL", IsRemultiplexer() ? side : 0);
}

std::optional<QString> CmdServiceAdd(int side) {
    const auto id = ServiceNumber(ServiceAddId[side]);
    if (!id) return std::nullopt;
    // Without a requested LCN a 0 holds its place, so a decrypt value after it doesn't move up.
    const int lcn = ServiceAddWithLcn[side] == True ? ServiceAddLcn[side] : 0;
    QStringList values{N(*id), N(lcn)};
    if (HasCam()) values << N(ServiceAddDecrypt[side]);
    return WithValues("SERVICEADD", values, true, side);
}

std::optional<QString> CmdServiceRemove(int side) {
    const auto id = ServiceNumber(ServiceIdOfOutputKey(ServiceRemoveKey[side], side));
    if (!id) return std::nullopt;
    return WithValues("SERVICEREMOVE", {N(*id)}, true, side);
}

QString CmdServiceReset(int side) { return WithSideDigit("SERVICERESET", side); }
QString CmdStatus(int side) { return WithSideDigit("STATUS", side); }
QString CmdCamModuleInfo() { return QStringLiteral("CAMMODULEINFO"); }
QString CmdCamModuleSupport() { return QStringLiteral("CAMMODULESUPPORT"); }
QString CmdGetMode() { return QStringLiteral("GETMODE"); }
QString CmdMode() { return QStringLiteral("MODE ") + N(OutputMode); }
QString CmdGetNit(int side) { return WithSideDigit("GETNIT", side); }

QString CmdSetNit(int side) {
    const NitRecord& nit = NitData[side];
    return WithValues("SETNIT",
                      {N(nit.RequestedNetworkIdState), N(nit.RequestedNetworkId),
                       N(nit.RequestedTransportIdState), N(nit.RequestedTransportId)},
                      true, side);
}

QString CmdGetCamWorkingMode() { return QStringLiteral("GETCAMWORKINGMODE"); }

// The short form sends CamMode alone; the long form sends six other fields and leaves CamMode out.
// While the form is undecided there is no command.
std::optional<QString> CmdSetCamWorkingMode() {
    const auto longForm = CamWorkingModeLongForm();
    if (!longForm) return std::nullopt;
    if (!*longForm) return QStringLiteral("SETCAMWORKINGMODE ") + N(CamMode);
    return WithValues("SETCAMWORKINGMODE",
                      {N(CamCommandMode), N(CamMonitor), N(CamTimeoutTimer), N(CamPollingTimer),
                       N(CamPmtToCaPmtDelay), N(CamCaPmtToCaPmtDelay)},
                      false, 0);
}

// Both bytes go out each time, so the second must hold what the device reported or a mode change
// would overwrite it. Bytes 1 and 0 give "SETMODE microchip, 1 ,0", a spacing WithValues would not
// produce.
QString CmdSetWorkingMode() {
    return QStringLiteral("SETMODE microchip, ") + N(WorkingMode[0]) + QStringLiteral(" ,") +
           N(WorkingMode[1]);
}

QString CmdGetWorkingMode() { return QStringLiteral("GETMODE microchip"); }

// The side indexes the model arrays unchecked, so it must be valid; commands without a side ignore
// it. A nullopt means there is nothing to send, either for an unlisted state or because a builder
// refused its values.
std::optional<QString> CommandText(int state, int side) {
    switch (state) {
        case StateReset:
            return CmdReset();
        case StateReadTuner:
            return CmdGetTuner(side);
        case StateWriteTuner:
            return CmdTuner(side);
        case StateReadChannel:
            return CmdGetChannel();
        case StateWriteChannel:
            return CmdChannel();
        case StateReadListTuner:
            return CmdGetListTuner(side);
        case StateReadListChannel:
            return CmdGetListChannel(side);
        case StateServiceAdd:
            return CmdServiceAdd(side);
        case StateServiceRemove:
            return CmdServiceRemove(side);
        case StateServiceReset:
            return CmdServiceReset(side);
        case StateStatus:
            return CmdStatus(side);
        case StateReadCamInfo:
            return CmdCamModuleInfo();
        case StateReadCamSupport:
            return CmdCamModuleSupport();
        case StateReadMode:
            return CmdGetMode();
        case StateWriteMode:
            return CmdMode();
        case StateReadNit:
            return CmdGetNit(side);
        case StateWriteNit:
            return CmdSetNit(side);
        case StateReadCamMode:
            return CmdGetCamWorkingMode();
        case StateWriteCamMode:
            return CmdSetCamWorkingMode();
        case StateWriteWorkingMode:
            return CmdSetWorkingMode();
        case StateReadWorkingMode:
            return CmdGetWorkingMode();
        case StateReadVersion:
            return CmdVersion();
        default:
            return std::nullopt;
    }
}

}  // namespace devlink
