/*
 * Reads the box's replies into the device model. A parser first sorts out time-outs and errors and
 * checks the shape of the reply, and only a reply that passes touches the model; the caller's text
 * may be cut down to its OK on the way. Fields go straight into shared records, so a reply that
 * fails part way can leave its earlier fields stored, and flags such as those in OwnValues tell
 * whether values came from a whole reply. ParseVersion sets the type words and versions, and
 * ParseStatus can raise new reads of the tuning and the service lists.
 */
#include "link/Parsers.h"

#include <cmath>

#include "app/TerrestrialCatalogue.h"
#include "app/Utilities.h"
#include "link/ReplyFields.h"
#include "link/ReplyShapes.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"

namespace devlink {

using namespace model;

namespace {

// Result 1 or 2 for a time-out or an error reply; nothing when the reply is
// an answer to read. Replies that carry names (the version's type words, the
// module name) are judged by their first line before "OK "; replies of
// numbers only by their whole text.
std::optional<int> Classify(ReplyKind kind) {
    switch (kind) {
        case ReplyKind::TimedOut:
            return ParseFailed;
        case ReplyKind::Error:
            return ParseError;
        case ReplyKind::Answer:
            break;
    }
    return std::nullopt;
}
std::optional<int> Classify(const QString& reply) { return Classify(ClassifyReply(reply)); }
std::optional<int> ClassifyNumeric(const QString& reply) { return Classify(ClassifyNumericReply(reply)); }

// The comma-separated fields of the reply from "OK " on, field 0 without the "OK".
FieldReader CommaFields(QString& reply) {
    // The reply is the caller's own string, so the cut shows there too: ParseChannel, ParseStatus,
    // ParseNit and ParseCamWorkingMode check the shape of the text as it is left here.
    reply = app::TrimBeforeOk(reply);
    FieldReader reader(reply.split(','));
    reader.DropLeadingOk();
    return reader;
}

// Codes 0 to 3 mean 8, 7, 6 and 5 MHz. Any other code gives 0, which puts output B on the
// frequency of output A.
float ChannelBandwidthMhz(std::uint8_t band) {
    switch (band) {
        case 0:
            return 8;
        case 1:
            return 7;
        case 2:
            return 6;
        case 3:
            return 5;
        default:
            return 0;
    }
}

int ParseDvbtChannel(FieldReader& f) {
    const auto older = DvbtTakesModeAndInDepth();
    if (!older) return ParseFailed;
    // With mode and in-depth in the reply the fields run mode 4, guard 5, in-depth 6, cell id
    // status 7, cell id 8. Without them guard moves up to 4, the status to 5 and the cell id to 6.
    // Fields 0 to 3 are the same in both.
    const bool below3 = *older;
    const bool mirror = DualInput == True;
    OutputRecord& a = OutputData[0];
    OutputRecord& b = OutputData[1];
    // Mirrors every value of output A onto output B of a two-input device.
    auto both = [&](auto member, auto value) {
        a.*member = value;
        if (mirror) b.*member = value;
    };
    // Emptied first: if the band or the frequency cannot be read, the name is left empty rather
    // than kept from the last reply.
    both(&OutputRecord::DvbtChannelName, QString());
    std::uint8_t band = 0;
    // Field 3 is read ahead of field 0 because the frequency of output B depends on the bandwidth.
    if (!f.Byte(3, band)) return ParseFailed;
    both(&OutputRecord::DvbtBand, band);
    float khz = 0;
    if (!f.Single(0, khz)) return ParseFailed;
    a.DvbtFrequency = khz / 1000.0f;
    // Output B takes the channel next above: 474000 kHz with band 0 gives 474 MHz for A and 474 +
    // 8 = 482 MHz for B.
    if (mirror) b.DvbtFrequency = a.DvbtFrequency + ChannelBandwidthMhz(band);
    a.DvbtChannelName = CatalogueName(a.DvbtChannelEntries, a.DvbtFrequency);
    // Output B's name is looked up in output A's entries, not in a list of its own.
    if (mirror) b.DvbtChannelName = CatalogueName(a.DvbtChannelEntries, b.DvbtFrequency);
    std::uint8_t byte = 0;
    if (!f.Byte(1, byte)) return ParseFailed;
    both(&OutputRecord::DvbtFec, byte);
    if (!f.Byte(2, byte)) return ParseFailed;
    both(&OutputRecord::DvbtMapping, byte);
    if (below3) {
        if (!f.Byte(4, byte)) return ParseFailed;
        both(&OutputRecord::DvbtMode, byte);
    }
    if (!f.Byte(below3 ? 5 : 4, byte)) return ParseFailed;
    both(&OutputRecord::DvbtGuard, byte);
    if (below3) {
        if (!f.Byte(6, byte)) return ParseFailed;
        both(&OutputRecord::DvbtInDepth, byte);
    }
    if (!f.Byte(below3 ? 7 : 5, byte)) return ParseFailed;
    both(&OutputRecord::DvbtCellIdStatus, byte);
    std::int32_t cellId = 0;
    if (!f.Long(below3 ? 8 : 6, cellId)) return ParseFailed;
    both(&OutputRecord::DvbtCellIdValue, cellId);
    return ParseOk;
}

int ParseDvbcChannel(FieldReader& f) {
    const bool mirror = DualInput == True;
    OutputRecord& a = OutputData[0];
    OutputRecord& b = OutputData[1];
    a.DvbcChannelName.clear();
    if (mirror) b.DvbcChannelName.clear();
    float khz = 0;
    if (!f.Single(0, khz)) return ParseFailed;
    a.DvbcFrequency = khz / 1000.0f;
    // No band is read for DVB-C, so the step to output B is a fixed 8 MHz: 306000 kHz gives 306
    // and 314 MHz.
    if (mirror) b.DvbcFrequency = a.DvbcFrequency + 8.0f;
    a.DvbcChannelName = CatalogueName(a.DvbcChannelEntries, a.DvbcFrequency);
    if (mirror) b.DvbcChannelName = CatalogueName(a.DvbcChannelEntries, b.DvbcFrequency);
    std::uint8_t byte = 0;
    if (!f.Byte(1, byte)) return ParseFailed;
    a.DvbcMapping = byte;
    if (mirror) b.DvbcMapping = byte;
    if (!f.Byte(2, byte)) return ParseFailed;
    a.DvbcRolloff = byte;
    if (mirror) b.DvbcRolloff = byte;
    // Read into a local, like the bytes above, so that both outputs get the same value and neither
    // is touched when the field cannot be read.
    std::int16_t rate = 0;
    if (!f.Integer(3, rate)) return ParseFailed;
    a.DvbcSymbolRate = rate;
    if (mirror) b.DvbcSymbolRate = rate;
    DvbcSymbolRateRead = true;
    return ParseOk;
}

int ParseDvbsChannel(FieldReader& f) {
    OutputRecord& a = OutputData[0];
    // No catalogue lookup follows, so the name stays empty. Output B is left alone here even on a
    // two-input device.
    a.DvbsChannelName.clear();
    float khz = 0;
    if (!f.Single(0, khz)) return ParseFailed;
    a.DvbsFrequency = khz / 1000.0f;
    if (!f.Byte(1, a.DvbsFec) || !f.Byte(2, a.DvbsRolloff) || !f.Integer(3, a.DvbsSymbolRate))
        return ParseFailed;
    DvbsSymbolRateRead = true;
    return ParseOk;
}

// The output values of STATUS (fields 2 to 5) for the output kind of the side.
struct OutputStatus {
    // These point into the side's OutputData record and own nothing: reading a field through them
    // stores it in the model at once.
    std::int32_t* bitrate;
    std::uint8_t* overflow;
    std::int16_t* fifoAverage;
    std::int16_t* fifoMax;
    std::uint8_t* locked;
};

std::optional<OutputStatus> OutputStatusOf(int side) {
    OutputRecord& o = OutputData[side];
    if (IsDvbtOutput(side))
        return OutputStatus{&o.DvbtBitrate, &o.DvbtOverflow, &o.DvbtFifoAverage, &o.DvbtFifoMax,
                            &o.DvbtLocked};
    if (IsDvbcOutput(side))
        return OutputStatus{&o.DvbcBitrate, &o.DvbcOverflow, &o.DvbcFifoAverage, &o.DvbcFifoMax,
                            &o.DvbcLocked};
    if (IsDvbsOutput(side))
        return OutputStatus{&o.DvbsBitrate, &o.DvbsOverflow, &o.DvbsFifoAverage, &o.DvbsFifoMax,
                            &o.DvbsLocked};
    // ParseStatus then skips fields 2 to 5 and 14 and still reads the input's values.
    return std::nullopt;
}

// The fields of "GETTUNER" into the side's input record, by the input's kind.
int ParseTunerFields(QString& reply, int side) {
    FieldReader f = CommaFields(reply);
    InputRecord& in = InputData[side];
    if (IsSatelliteInput(side)) {
        // The oscillator comes first because the frequency in field 0 is an intermediate one, and
        // turning it into the real one needs to know which oscillator was mixed in.
        if (!f.Byte(3, in.SatTone) || !f.Byte(5, in.SatOscillator)) return ParseFailed;
        std::int32_t ifKhz = 0;
        if (!f.Long(0, ifKhz)) return ParseFailed;
        // 1236000 kHz is 1236 MHz: oscillator 0 gives 1236 + 9750 = 10986 MHz, oscillator 1 gives
        // 11836 MHz. Oscillator 2 lies above the signal, so the value is subtracted: 5150 - 1236 =
        // 3914 MHz.
        const double ifMhz = ifKhz / 1000.0;
        std::optional<double> mhz;
        switch (in.SatOscillator) {
            case 0:
                mhz = ifMhz + 9750;
                break;
            case 1:
                mhz = ifMhz + 10600;
                break;
            case 2:
                mhz = 5150 - ifMhz;
                break;
            default:
                break;
        }
        // An oscillator other than 0 to 2 leaves the old frequency in place. In the default
        // rounding mode a half goes to the even number, so 10986.5 becomes 10986.
        if (mhz) in.SatFrequency = static_cast<std::int32_t>(std::nearbyint(*mhz));
        if (!f.Long(1, in.SatSymbolRate) || !f.Byte(4, in.SatPolarization)) return ParseFailed;
        return ParseOk;
    }
    if (IsTerrestrialInput(side)) {
        in.DttChannelName.clear();
        float khz = 0;
        if (!f.Single(0, khz)) return ParseFailed;
        in.DttFrequency = khz / 1000.0f;
        in.DttChannelName = CatalogueName(in.DttChannelEntries, in.DttFrequency);
        // The chain stops at the first field that cannot be read. Those before it are already
        // stored, which is why ParseTuner clears its mark on any failure.
        if (!f.Byte(1, in.DttBand) || !f.Single(2, in.DttOffset) || !f.Byte(3, in.DttFec) ||
            !f.Byte(4, in.DttReplyField4) || !f.Byte(5, in.DttReplyField5) || !f.Byte(6, in.DttMapping) ||
            !f.Byte(7, in.DttMode) || !f.Byte(8, in.DttGuard) || !f.Byte(9, in.DttReplyField9) ||
            !f.Byte(10, in.DttReplyField10) || !f.Byte(11, in.DttReplyField11) || !f.Long(12, in.DttCellId))
            return ParseFailed;
        return ParseOk;
    }
    if (IsAsiInput(side)) {
        if (!f.Long(0, in.AsiBitrate) || !f.Byte(1, in.AsiLocked) || !f.Integer(2, in.AsiPacketSize))
            return ParseFailed;
        return ParseOk;
    }
    // An input of no known kind stores nothing and still counts as read; ParseTuner leaves the
    // mark alone for it.
    return ParseOk;
}

}  // namespace

QString CatalogueName(const QStringList& entries, float freqMhz) {
    // The same lookup the tuning dialogs name their frequency with.
    const auto match = app::FindChannelByFrequency(entries, freqMhz);
    // A frequency that matches no entry gives an empty name, not an error.
    return match ? app::ChannelEntryName(entries[*match]) : QString();
}

int ParseTuner(QString& reply, int side) {
    if (const auto early = ClassifyNumeric(reply)) return *early;
    // A reply of another shape stores nothing: what the box reported before stays its own.
    if (!IsTunerReply(reply, side)) return ParseFailed;
    const int result = ParseTunerFields(reply, side);
    // A satellite reply that fails at the polarization has already stored its frequency and symbol
    // rate. The mark goes false then, so this mix does not count as the box's report.
    if (IsSatelliteInput(side) || IsTerrestrialInput(side) || IsAsiInput(side))
        OwnValues[side].Tuner = result == ParseOk;
    return result;
}

int ParseChannel(QString& reply) {
    if (const auto early = ClassifyNumeric(reply)) return *early;
    FieldReader f = CommaFields(reply);
    if (!IsChannelReply(reply)) return ParseFailed;
    int result = ParseOk;
    if (IsDvbtOutput(0))
        result = ParseDvbtChannel(f);
    else if (IsDvbcOutput(0))
        result = ParseDvbcChannel(f);
    else if (IsDvbsOutput(0))
        result = ParseDvbsChannel(f);
    else
        return ParseOk;  // an output of no known kind: nothing stored
    // Both sides are gone through because one reply can fill output B as well as A. A failure part
    // way clears the mark for each side it applies to.
    for (int side = 0; side < 2; ++side)
        if (OutputChannelReported(side)) OwnValues[side].Channel = result == ParseOk;
    return result;
}

int ParseStatus(QString& reply, int side, int shownInputTab) {
    if (const auto early = ClassifyNumeric(reply)) return *early;
    FieldReader f = CommaFields(reply);
    if (!IsStatusReply(reply, side)) return ParseFailed;
    InputRecord& in = InputData[side];
    ServiceSelectionRecord& sel = ServiceSelection[side];
    const bool sat = IsSatelliteInput(side), dtt = IsTerrestrialInput(side), asi = IsAsiInput(side);
    // Leaves before the mark is cleared: for an input of no known kind nothing below is stored, so
    // the mark keeps its value.
    if (!sat && !dtt && !asi) return ParseOk;
    // Set again once the reply was stored whole.
    OwnValues[side].Status = false;
    const auto out = OutputStatusOf(side);

    // References to the members of the input's kind let the common fields 0, 6, 7 and 9 be read
    // once for all three kinds. They write straight into the record.
    std::int32_t& inBitrate = sat ? in.SatBitrate : dtt ? in.DttBitrate : in.AsiBitrate;
    std::int16_t& listState = sat ? in.SatListState : dtt ? in.DttListState : in.AsiListState;
    std::int16_t& listPercent = sat ? in.SatListPercent : dtt ? in.DttListPercent : in.AsiListPercent;
    std::uint8_t& locked = sat ? in.SatLocked : dtt ? in.DttLocked : in.AsiLocked;

    if (!f.Long(0, inBitrate) || !f.Long(1, sel.RemuxBitrate)) return ParseFailed;
    // Skipping these for an output of no known kind does not move the others: positions are fixed,
    // and the list state is still field 6.
    if (out && (!f.Long(2, *out->bitrate) || !f.Byte(3, *out->overflow) || !f.Integer(4, *out->fifoAverage) ||
                !f.Integer(5, *out->fifoMax)))
        return ParseFailed;
    if (!f.Integer(6, listState) || !f.Integer(7, listPercent) || !f.Long(8, sel.OverflowCount) ||
        !f.Byte(9, locked))
        return ParseFailed;
    // Fields 10 to 13 depend on the input's kind. Satellite reads level and quality as long
    // values, terrestrial as 16-bit ones, and ASI takes only field 13, its packet size.
    if (sat) {
        if (!f.Long(10, in.SatLevel) || !f.Long(11, in.SatQuality) || !f.Long(12, in.SatStatusField12) ||
            !f.Integer(13, in.SatStatusField13))
            return ParseFailed;
    } else if (dtt) {
        if (!f.Integer(10, in.DttLevel) || !f.Integer(11, in.DttQuality) ||
            !f.Long(12, in.DttStatusField12) || !f.Integer(13, in.DttStatusField13))
            return ParseFailed;
    } else if (!f.Integer(13, in.AsiPacketSize)) {
        return ParseFailed;
    }
    if (out && !f.Byte(14, *out->locked)) return ParseFailed;
    OwnValues[side].Status = true;

    // The tuning and both service lists of the side the operator looks at are
    // read again whenever its input locks or loses lock.
    if (shownInputTab == side && locked != LastLockState) {
        // One remembered state serves both sides. With side 0 locked (1) and the operator turning
        // to an unlocked side 1 (0), the values differ and the reads are raised for side 1 as
        // well. Storing the state here keeps the next equal status from raising them again.
        LastLockState = locked;
        CommandReadTuner[side] = True;
        CommandReadListTuner[side] = True;
        CommandReadListChannel[side] = True;
    }
    return ParseOk;
}

int ParseVersion(QString& buffer) {
    if (const auto early = Classify(buffer)) return *early;
    buffer = app::TrimBeforeOk(buffer);
    if (!IsVersionReply(buffer)) return ParseFailed;
    if (buffer.size() < 3) return ParseFailed;
    buffer = buffer.mid(3);
    const QStringList fields = buffer.split(',');
    // Does not check the index, so each use below must come after a check of the count. Field 0
    // needs none, as split() gives at least one element.
    auto field = [&](int i) { return Cleaned(fields[i]); };

    HardVersion = field(0);
    // A version that is no number or lies outside 0 to 10 fails the reply, and "0.00" takes its
    // place: 12.5 would not be kept.
    const auto hard = VersionValue(HardVersion);
    if (!hard || *hard < 0.0f || *hard > 10.0f) {
        HardVersion = QStringLiteral("0.00");
        return ParseFailed;
    }
    if (fields.size() < 2) return ParseFailed;
    SoftVersion = field(1);
    if (fields.size() < 3) return ParseFailed;
    QString serial = field(2);
    // This word is taken as no serial number; such a box is told from others by its types alone.
    if (serial == QStringLiteral("xxxxx")) serial.clear();

    const qsizetype count = fields.size();
    // The count picks the layout. Six fields are hardware, software, serial, input, output and CI
    // type. Seven carry a second input after the first, which moves the output to field 5 and the
    // CI type to 6. An eighth adds the mode word, which is otherwise "REMULTIPLEXER".
    if (count <= 6) {
        if (count < 4) return ParseFailed;
        InputType[0] = field(3);
        InputType[1] = QStringLiteral("NONE");
        if (count < 5) return ParseFailed;
        OutputType[0] = field(4);
        if (count < 6) return ParseFailed;
        CiType = field(5);
        DualInput = False;
        DeviceModeWord = QStringLiteral("REMULTIPLEXER");
    } else if (count <= 8) {
        InputType[0] = field(3);
        InputType[1] = field(4);
        OutputType[0] = field(5);
        // The reply has one output word, which holds for both outputs.
        OutputType[1] = field(5);
        CiType = field(6);
        // DualInput is also what makes ParseDvbtChannel and ParseDvbcChannel fill output B from
        // output A's values.
        DualInput = InputType[1] != QStringLiteral("NONE") ? True : False;
        DeviceModeWord = count == 8 ? field(7) : QStringLiteral("REMULTIPLEXER");
    } else {
        InputType[0] = QStringLiteral("SAT");
        OutputType[0] = QStringLiteral("DVB-T");
        CiType = QStringLiteral("FREE");
    }
    // The serial number and the types name the box; a box with other types
    // on the same serial is another box too.
    const QString identity =
        QStringList{serial, InputType[0], InputType[1], OutputType[0], OutputType[1]}.join(QLatin1Char('|'));
    // A reply of more fields is no version reply the box sends (another
    // command's answer read out of step, say): it names no box.
    const bool anotherBox = count <= 8 && NoteBoxIdentity(identity);
    // Both tests are needed: the same serial with other types is another box and must go on to
    // ParseNewSerial. So must a known box whose SerialNumber no longer matches.
    if (serial == SerialNumber && !anotherBox) return ParseOk;
    // Another box, or the first reply since the device data was forgotten.
    // The same box back gives nothing back: what it reported before a pull,
    // a connect or a reset counts again only once it is read again
    // (model/OwnValues.h). Another box has every value of the one before
    // forgotten here, the values a reset keeps (the DVB-S channel, the NIT,
    // the CAM settings) too.
    if (anotherBox) {
        ForgetCamSettings();
        ForgetValuesOfAnotherBox();
    }
    SerialNumber = serial;
    return ParseNewSerial;
}

int ParseCamModuleInfo(QString& reply) {
    if (const auto early = Classify(reply)) return *early;
    reply = app::TrimBeforeOk(reply);
    if (!IsCamModuleInfoReply(reply)) return ParseFailed;
    FieldReader f(From(reply, 3).split(','));
    // Takes the converter as an argument, so a field can be held to a byte's range though it is
    // stored in 32 bits. The target is written only after the conversion worked.
    auto cleanedLong = [&](int i, auto convert, std::int32_t& out) {
        const auto raw = f.Raw(i);
        if (!raw) return false;
        const auto value = convert(Cleaned(*raw));
        if (!value) return false;
        out = *value;
        return true;
    };
    // Newer firmware sends the three identifiers with their bytes exchanged.
    auto identifier = [&](int i, std::int32_t& out) {
        std::int32_t value = 0;
        if (!cleanedLong(i, ToLong, value)) return false;
        // An identifier sent as 0x3412 by such firmware is stored as 0x1234. When it cannot be
        // told which order applies, the reply fails rather than storing a guess.
        const auto swapped = CamIdentifiersSwapped();
        if (!swapped) return false;
        out = *swapped ? app::SwapWordBytes(value) : value;
        return true;
    };
    if (!cleanedLong(0, ToByte, CamState) || !cleanedLong(1, ToByte, CamPresent) ||
        !cleanedLong(2, ToLong, CamBufferSize) || !identifier(3, CamManufacturerId) ||
        !identifier(4, CamDeviceId) || !cleanedLong(5, ToByte, CamInfoField5) ||
        !cleanedLong(6, ToLong, CamApplication) || !identifier(7, CamManufacturer))
        return ParseFailed;
    const auto name = f.Raw(8);
    if (!name) return ParseFailed;
    CamModuleName = Cleaned(*name);
    // Whether the box sends a reset counter is a matter of which box it is, so the question is not
    // put while none is known.
    if (!ConnectedBox().Known()) return ParseFailed;
    if (ReportsCamResetCounter() && f.Count() >= 10) {
        if (!cleanedLong(9, ToLong, CamResetCounter)) return ParseFailed;
    } else {
        // Set to 0 when no counter is sent, so that the count of an earlier reply does not stay.
        CamResetCounter = 0;
    }
    return ParseOk;
}

int ParseCamModuleSupport(QString& reply) {
    if (const auto early = Classify(reply)) return *early;
    reply = app::TrimBeforeOk(reply);
    if (!IsCamModuleSupportReply(reply)) return ParseFailed;
    const QStringList lines = reply.split(QStringLiteral("\r\n"));
    const auto count = ToInteger(From(lines[0], 2));
    if (!count || *count <= 0) return ParseFailed;
    // The old list is replaced at the announced size before the lines are read, so after
    // ParseFailed the entries from the failing line on are 0.
    CaSystemIds.assign(static_cast<std::size_t>(*count), 0);
    for (int i = 0; i < *count; ++i) {
        if (i + 1 >= lines.size()) return ParseFailed;
        const auto id = ToHexLong(Cleaned(lines[i + 1]));
        if (!id) return ParseFailed;
        CaSystemIds[static_cast<std::size_t>(i)] = *id;
    }
    app::SortLongArray(CaSystemIds);
    // The list can end up shorter than the count the box announced.
    app::RemoveDuplicateLongs(CaSystemIds);
    return ParseOk;
}

int ParseMode(QString& reply) {
    if (const auto early = ClassifyNumeric(reply)) return *early;
    reply = app::TrimBeforeOk(reply);
    if (!IsModeReply(reply)) return ParseFailed;
    const auto mode = ToByte(From(reply.split(QStringLiteral("\r\n"))[0], 2));
    if (!mode) return ParseFailed;
    // Stored only once the number was read, so a failed reply keeps the mode known before.
    OutputMode = *mode;
    OutputModeRead = true;
    return ParseOk;
}

int ParseNit(QString& reply, int side) {
    if (const auto early = ClassifyNumeric(reply)) return *early;
    FieldReader f = CommaFields(reply);
    if (!IsNitReply(reply)) return ParseFailed;
    NitRecord& nit = NitData[side];
    // A reply cut short leaves the record half new: not a reported NIT.
    NitRead[side] = OwnValues[side].Nit = false;
    // Stops at the first unreadable field. The mark stays false then, though the fields before it
    // already hold new values.
    if (!f.Byte(0, nit.NetworkIdState) || !f.Long(1, nit.NetworkId) || !f.Byte(2, nit.TransportIdState) ||
        !f.Long(3, nit.TransportId) || !f.Long(4, nit.InputNetworkId) || !f.Long(5, nit.InputTransportId))
        return ParseFailed;
    NitRead[side] = OwnValues[side].Nit = true;
    return ParseOk;
}

int ParseCamWorkingMode(QString& reply) {
    if (const auto early = ClassifyNumeric(reply)) return *early;
    FieldReader f = CommaFields(reply);
    if (!IsCamWorkingModeReply(reply)) return ParseFailed;
    const auto longForm = CamWorkingModeLongForm();
    if (!longForm) return ParseFailed;
    // The short form is a single byte, so its own result serves as the mark. The long form has six
    // fields and a mark of its own, CamSettingsRead; reading one form leaves the other's mark
    // alone.
    if (!*longForm) {
        CamModeRead = f.Byte(0, CamMode);
        return CamModeRead ? ParseOk : ParseFailed;
    }
    // Cleared before the first field is stored and set again after the last, so a reply that
    // breaks off cannot pass for the box's settings.
    CamSettingsRead = false;
    if (!f.Byte(0, CamCommandMode) || !f.Byte(1, CamMonitor) || !f.Long(2, CamTimeoutTimer) ||
        !f.Long(3, CamPollingTimer) || !f.Long(4, CamPmtToCaPmtDelay) || !f.Long(5, CamCaPmtToCaPmtDelay))
        return ParseFailed;
    CamSettingsRead = true;
    return ParseOk;
}

int ParseWorkingMode(QString& buffer) {
    if (const auto early = ClassifyNumeric(buffer)) return *early;
    buffer = app::TrimBeforeOk(buffer);
    if (!IsWorkingModeReply(buffer)) return ParseFailed;
    // Split here without CommaFields, so the line end is still on the last field: "1,0" and CR LF
    // splits into "1" and "0" with the line end, which is taken off before the numbers are read.
    QStringList fields = From(buffer, 3).split(',');
    for (QString& field : fields) field.remove(QStringLiteral("\r\n"));
    const FieldReader f(fields);
    // A reply cut short leaves the bytes half new: not the box's report.
    WorkingModeRead = false;
    if (!f.Byte(0, WorkingMode[0]) || !f.Byte(1, WorkingMode[1])) return ParseFailed;
    WorkingModeRead = true;
    return ParseOk;
}

}  // namespace devlink
