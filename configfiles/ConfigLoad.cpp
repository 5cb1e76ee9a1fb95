// Load Config's reading of a file into the pending configuration. Every key
// is read into the range that the dialog editing its value allows; a value
// outside it, or one that is no number, is refused and the box's current
// value stands in for it, as for a key the file does not hold. The output's
// symbol rate as the box reported it counts as within the range: sending it
// back changes nothing, as Tune Out sends it back untouched. A version
// group is taken only as far as the file holds it, and a refused or missing
// value of it is filled only from a value the box reported; only a key the
// CAM settings lack takes a fixed default instead.
#include <QHash>
#include <QSet>
#include <cmath>
#include <functional>
#include <limits>

#include "app/Catalogues.h"
#include "app/IniHelpers.h"
#include "app/TerrestrialCatalogue.h"
#include "app/ValueLimits.h"
#include "configfiles/ConfigFormat.h"
#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"

namespace configfiles {

using namespace model;

namespace {

using app::Range;
using app::SatFrequencyRange;
namespace limits = app::limits;

// The whole value of a number, rounded to the nearest (halves to even), when
// it lies in the range.
std::optional<qint64> WholeIn(double value, Range range) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= double(range.Low) && rounded <= double(range.High))) return std::nullopt;
    return static_cast<qint64>(rounded);
}

std::optional<qint64> WholeIn(const QString& text, Range range) {
    const auto value = FileNumber(text);
    return value ? WholeIn(*value, range) : std::nullopt;
}

// A value the box reported, as the fallback of a key.
std::optional<qint64> Reported(bool read, qint64 value) {
    return read ? std::optional<qint64>(value) : std::nullopt;
}

constexpr Range kAnyLong{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};

// Within the range, or the value the box reported: sending that back
// changes nothing, also beyond what the dialogs allow.
bool Sendable(qint64 value, Range range, std::optional<qint64> own) {
    return range.Contains(value) || (own && *own == value);
}

// The output symbol rate the box's channel reply gave (output A's, which
// output B copies); nothing while no channel reply since the connect gave it.
std::optional<qint64> OwnCableRate(std::int16_t rate) { return Reported(DvbcSymbolRateRead, rate); }
std::optional<qint64> OwnSatRate(std::int16_t rate) { return Reported(DvbsSymbolRateRead, rate); }

template <typename Field>
std::function<void(qint64)> Into(Field& field) {
    return [&field](qint64 value) { field = static_cast<Field>(value); };
}

// One key of a version group: its range, the value it falls back on (none
// when the box never reported one), the field it fills and, when a key the
// file lacks takes another value than a refused one, that value.
struct GroupKey {
    const char* section;
    const char* key;
    Range range;
    std::optional<qint64> fallback;
    std::function<void(qint64)> set;
    std::optional<qint64> whenMissing = std::nullopt;
};

// One file, read key by key; what it refuses goes into the pending record.
class Reader {
public:
    Reader(const QString& path, PendingConfigRecord& pending) : path_(path), p_(pending) {}

    // The text of a key; nothing when the file does not hold it. A key that
    // is read for the box (`forBox`, not only looked at to tell the operator
    // that the box does not take it) and whose value reads as a number (a
    // service line: its service id) counts as something the file holds for
    // the box, also when the value is out of range; "abc" does not.
    std::optional<QString> Value(const QString& section, const QString& key, bool forBox = true) {
        if (forBox && !lookedIn_.contains(section)) lookedIn_ << section;
        auto names = keys_.find(section);
        if (names == keys_.end()) names = keys_.insert(section, Keys(section));
        if (!names->contains(key, Qt::CaseInsensitive)) return std::nullopt;
        QString text = app::GetIniString(path_, section, key, QString());
        const bool service = section.compare("service", Qt::CaseInsensitive) == 0;
        if (forBox && FileNumber(service ? text.section(u',', 0, 0) : text)) held_.insert(Held(section, key));
        return text;
    }
    // The key names of a section read for the box, in file order.
    QStringList Listed(const QString& section) {
        if (!lookedIn_.contains(section)) lookedIn_ << section;
        return Keys(section);
    }

    // Whether the file holds any key read for the box whose value is a
    // number, within range or not (a refused one is named to the operator
    // before Apply).
    bool HeldAny() const { return !held_.isEmpty(); }
    const QStringList& LookedIn() const { return lookedIn_; }

    void Refuse(const QString& section, const QString& key, const QString& text,
                RefusedValue::Part part = RefusedValue::Part::Whole) {
        p_.Refused.append({section, key, part, text, false});
    }

    // A key that must be sent with some value within range, and has none;
    // `missing`: the file does not hold it.
    void Need(bool ok, const char* section, const char* key, bool missing = false) {
        if (!ok) p_.Unsendable.append({section, key, RefusedValue::Part::Whole, QString(), missing});
    }

    // A whole-number key of the tuning or the output channel: the file's
    // value when it lies in the range, else the fallback (the box's current
    // value) when that does; else the key cannot be sent. A value equal to
    // `own`, one the box reported, counts as in range.
    template <typename Field>
    void Take(const char* section, const char* key, Range range, qint64 fallback, Field& field,
              std::optional<qint64> own = std::nullopt) {
        const auto text = Value(section, key);
        if (text) {
            if (const auto v = WholeIn(*text, kAnyLong); v && Sendable(*v, range, own)) {
                field = static_cast<Field>(*v);
                return;
            }
            Refuse(section, key, *text);
        }
        const bool sendable = Sendable(fallback, range, own);
        if (sendable) field = static_cast<Field>(fallback);
        Need(sendable, section, key, !text);
    }
    // A frequency in MHz with its decimals, its whole value in the range of
    // the frequency boxes.
    template <typename Field>
    void TakeFrequency(const char* section, const char* key, double fallback, Field& field) {
        const auto text = Value(section, key);
        if (text) {
            const auto v = FileNumber(*text);
            if (v && WholeIn(*v, limits::ChannelFrequency)) {
                field = static_cast<Field>(*v);
                return;
            }
            Refuse(section, key, *text);
        }
        const bool inRange = WholeIn(fallback, limits::ChannelFrequency).has_value();
        if (inRange) field = static_cast<Field>(fallback);
        Need(inRange, section, key, !text);
    }

    // The keys of a version group. Absent when the file holds none of them;
    // Held when every key has a value, its own or its fallback; Incomplete
    // when one has neither: a missing key is then listed too. Without
    // `take`, only how much of the group the file holds is told: no field
    // is set and nothing is listed as refused.
    GroupState Group(const QList<GroupKey>& keys, bool take = true) {
        QList<std::optional<QString>> texts;
        bool any = false;
        for (const GroupKey& k : keys) {
            texts.append(Value(k.section, k.key, take));
            any = any || texts.back().has_value();
        }
        bool complete = true;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const GroupKey& k = keys[i];
            const std::optional<QString>& text = texts[i];
            std::optional<qint64> value;
            std::optional<qint64> fallback = k.fallback;
            if (text) {
                value = WholeIn(*text, k.range);
                if (!value && take) Refuse(k.section, k.key, *text);
            } else if (k.whenMissing) {
                fallback = k.whenMissing;
            }
            if (!value && fallback && k.range.Contains(*fallback)) value = fallback;
            if (value) {
                if (take) k.set(*value);
                continue;
            }
            complete = false;
            if (!text && any && take)
                p_.Refused.append({k.section, k.key, RefusedValue::Part::Whole, QString(), true});
        }
        if (!any) return GroupState::Absent;
        return complete ? GroupState::Held : GroupState::Incomplete;
    }

private:
    QStringList Keys(const QString& section) const {
        return app::SplitKeyNames(app::GetIniString(path_, section, QString(), QString()));
    }
    static QString Held(const QString& section, const QString& key) {
        return (section + "\n" + key).toLower();
    }

    QString path_;
    PendingConfigRecord& p_;
    QHash<QString, QStringList> keys_;
    QStringList lookedIn_;  // sections read for the box, in the order first read
    QSet<QString> held_;    // keys read for the box that the file holds as numbers
};

// The catalogue name of a frequency; "" when no entry has it.
QString CatalogueName(const QStringList& entries, float mhz) {
    const auto at = app::FindChannelByFrequency(entries, mhz);
    return at ? app::ChannelEntryName(entries[*at]) : QString();
}

// Frequency and oscillator go together: a frequency outside the band of the
// oscillator is refused, and when the box's frequency does not fit the
// file's oscillator either, the box's own pair stands in.
void ReadSatellite(Reader& file, PendingConfigRecord& p, const InputRecord& in) {
    const auto boxOscillator = limits::Oscillator.Contains(in.SatOscillator)
                                   ? std::optional<qint64>(in.SatOscillator)
                                   : std::nullopt;
    const auto oscillatorText = file.Value("input", "oscillator");
    std::optional<qint64> oscillator = boxOscillator;
    bool oscillatorRefused = false;
    if (oscillatorText) {
        oscillator = WholeIn(*oscillatorText, limits::Oscillator);
        oscillatorRefused = !oscillator;
        if (!oscillator) oscillator = boxOscillator;
    }
    const auto fits = [](std::optional<qint64> band, qint64 mhz) {
        return band && SatFrequencyRange(static_cast<int>(*band)).Contains(mhz);
    };
    std::optional<qint64> frequency;
    const auto frequencyText = file.Value("input", "frequency");
    if (frequencyText) {
        const auto v = WholeIn(*frequencyText, kAnyLong);
        if (v && fits(oscillator, *v))
            frequency = v;
        else
            file.Refuse("input", "frequency", *frequencyText);
    }
    if (!frequency && fits(oscillator, in.SatFrequency)) frequency = in.SatFrequency;
    if (!frequency && fits(boxOscillator, in.SatFrequency)) {
        frequency = in.SatFrequency;
        oscillatorRefused = oscillatorRefused || oscillator != boxOscillator;
        oscillator = boxOscillator;
    }
    if (frequency) p.InFrequency = static_cast<double>(*frequency);
    file.Need(frequency.has_value(), "input", "frequency", !frequencyText);
    file.Take("input", "symbolrate", limits::SatSymbolRate, in.SatSymbolRate, p.InSymbolRate);
    file.Take("input", "polarization", limits::LnbPower, in.SatPolarization, p.InPolarization);
    file.Take("input", "tone", limits::Flag, in.SatTone, p.InTone);
    if (oscillatorRefused && oscillatorText) file.Refuse("input", "oscillator", *oscillatorText);
    if (oscillator) p.InOscillator = static_cast<std::uint8_t>(*oscillator);
    file.Need(oscillator.has_value(), "input", "oscillator", !oscillatorText);
}

void ReadInput(Reader& file, PendingConfigRecord& p, int side) {
    const InputRecord& in = InputData[side];
    if (IsSatelliteInput(side)) {
        ReadSatellite(file, p, in);
    } else if (IsTerrestrialInput(side)) {
        // Kept with its decimals: a channel at 177.500 MHz is tuned there.
        file.TakeFrequency("input", "frequency", in.DttFrequency, p.InFrequency);
        p.InChannelName = CatalogueName(in.DttChannelEntries, static_cast<float>(p.InFrequency));
        file.Take("input", "band", limits::Bandwidth, in.DttBand, p.InBand);
    }
}

bool InRange(double value, Range range) { return WholeIn(value, range).has_value(); }

// Output B of a two-input box: the channel command carries output A's
// values whichever tab it comes from, and the box reports output B only as
// a copy of output A (a DVB-S output B not at all). Nothing is read from the
// file: output A's current values go out again, and element 1 holds output
// B's frequency where the box reports one.
void FollowOutputA(Reader& file, PendingConfigRecord& p) {
    const OutputRecord& outA = OutputData[0];
    const OutputRecord& outB = OutputData[1];
    if (IsDvbtOutput(1)) {
        p.OutFrequency[0] = outA.DvbtFrequency;
        p.OutFrequency[1] = outB.DvbtFrequency;
        for (int i = 0; i < 2; ++i)
            p.OutChannelName[i] = CatalogueName(outA.DvbtChannelEntries, p.OutFrequency[i]);
        p.OutFec = outA.DvbtFec;
        p.OutMapping = outA.DvbtMapping;
        p.OutMode = outA.DvbtMode;
        p.OutGuard = outA.DvbtGuard;
        p.OutBand = outA.DvbtBand;
        p.OutInDepth = outA.DvbtInDepth;
        p.OutCellIdStatus = outA.DvbtCellIdStatus;
        p.OutCellIdValue = outA.DvbtCellIdValue;
        file.Need(InRange(p.OutFrequency[0], limits::ChannelFrequency), "output", "frequency");
    } else if (IsDvbcOutput(1)) {
        p.OutFrequency[0] = outA.DvbcFrequency;
        p.OutFrequency[1] = outB.DvbcFrequency;
        for (int i = 0; i < 2; ++i)
            p.OutChannelName[i] = CatalogueName(outA.DvbcChannelEntries, p.OutFrequency[i]);
        p.OutMapping = outA.DvbcMapping;
        p.OutRolloff = outA.DvbcRolloff;
        p.OutSymbolRate = outA.DvbcSymbolRate;
        file.Need(InRange(p.OutFrequency[0], limits::ChannelFrequency), "output", "frequency");
        file.Need(Sendable(p.OutSymbolRate, limits::CableSymbolRate, OwnCableRate(outA.DvbcSymbolRate)),
                  "output", "symbolrate");
    } else if (IsDvbsOutput(1)) {
        p.OutFrequency[0] = outA.DvbsFrequency;
        p.OutChannelName[0].clear();
        p.OutFec = outA.DvbsFec;
        p.OutRolloff = outA.DvbsRolloff;
        p.OutSymbolRate = outA.DvbsSymbolRate;
        file.Need(InRange(p.OutFrequency[0], limits::ChannelFrequency), "output", "frequency");
        file.Need(Sendable(p.OutSymbolRate, limits::SatOutSymbolRate, OwnSatRate(outA.DvbsSymbolRate)),
                  "output", "symbolrate");
    }
}

void ReadOutput(Reader& file, PendingConfigRecord& p, int side) {
    if (DualInput == True && side == 1) {
        FollowOutputA(file, p);
        return;
    }
    const OutputRecord& outA = OutputData[0];
    const OutputRecord& out = OutputData[side];
    if (IsDvbtOutput(side)) {
        file.TakeFrequency("output", "frequency", out.DvbtFrequency, p.OutFrequency[0]);
        p.OutChannelName[0] = CatalogueName(outA.DvbtChannelEntries, p.OutFrequency[0]);
        file.Take("output", "fec", limits::CodeRate, out.DvbtFec, p.OutFec);
        file.Take("output", "mapping", limits::TerrestrialConstellation, out.DvbtMapping, p.OutMapping);
        file.Take("output", "mode", limits::TransmissionMode, out.DvbtMode, p.OutMode);
        file.Take("output", "guard", limits::GuardInterval, out.DvbtGuard, p.OutGuard);
        file.Take("output", "band", limits::Bandwidth, out.DvbtBand, p.OutBand);
        file.Take("output", "indepth", limits::Flag, out.DvbtInDepth, p.OutInDepth);
        file.Take("output", "cellidstatus", limits::Flag, out.DvbtCellIdStatus, p.OutCellIdStatus);
        file.Take("output", "cellidvalue", limits::Identifier, out.DvbtCellIdValue, p.OutCellIdValue);
    } else if (IsDvbcOutput(side)) {
        file.TakeFrequency("output", "frequency", out.DvbcFrequency, p.OutFrequency[0]);
        p.OutChannelName[0] = CatalogueName(outA.DvbcChannelEntries, p.OutFrequency[0]);
        file.Take("output", "mapping", limits::CableConstellation, out.DvbcMapping, p.OutMapping);
        file.Take("output", "rolloff", limits::Rolloff, out.DvbcRolloff, p.OutRolloff);
        file.Take("output", "symbolrate", limits::CableSymbolRate, out.DvbcSymbolRate, p.OutSymbolRate,
                  OwnCableRate(out.DvbcSymbolRate));
    } else if (IsDvbsOutput(side)) {
        file.TakeFrequency("output", "frequency", out.DvbsFrequency, p.OutFrequency[0]);
        p.OutChannelName[0].clear();
        file.Take("output", "fec", limits::CodeRate, out.DvbsFec, p.OutFec);
        file.Take("output", "rolloff", limits::Rolloff, out.DvbsRolloff, p.OutRolloff);
        file.Take("output", "symbolrate", limits::SatOutSymbolRate, out.DvbsSymbolRate, p.OutSymbolRate,
                  OwnSatRate(out.DvbsSymbolRate));
    }
}

// One [service] value: id, LCN, descrambling flag and name, or the older
// id, LCN and name. The name is the rest of the line, commas included. A
// field out of its range is refused: an id makes the entry one that is
// never sent, an LCN or a flag counts as 0.
ServiceEntry ReadService(Reader& file, const QString& key, const QString& value, bool keepDecrypt) {
    ServiceEntry entry;
    entry.Key = key;
    const QStringList pieces = value.split(u',');
    entry.IdText = pieces.value(0).trimmed();
    if (const auto id = WholeIn(pieces.value(0), limits::Identifier)) {
        entry.ServiceId = static_cast<std::uint16_t>(*id);
    } else {
        entry.IdValid = false;
        file.Refuse("service", key, pieces.value(0).trimmed(), RefusedValue::Part::ServiceId);
    }
    if (pieces.size() > 1) {
        if (const auto lcn = WholeIn(pieces[1], limits::ChannelNumber))
            entry.Lcn = static_cast<std::int16_t>(*lcn);
        else
            file.Refuse("service", key, pieces[1].trimmed(), RefusedValue::Part::Lcn);
    }
    if (pieces.size() < 4) {
        entry.ServiceName = pieces.value(2);
        return entry;
    }
    if (keepDecrypt) {
        if (const auto flag = WholeIn(pieces[2], limits::Flag))
            entry.DecryptFlag = static_cast<std::int16_t>(*flag);
        else
            file.Refuse("service", key, pieces[2].trimmed(), RefusedValue::Part::Decrypt);
    }
    entry.ServiceName = pieces.mid(3).join(u',');
    return entry;
}

void ReadGroups(Reader& file, PendingConfigRecord& p, int inputSide, int outputSide) {
    p.OutputModeGroup = p.NitGroup = p.CamModeGroup = p.CamSettingsGroup = GroupState::Absent;
    // The commands check that the versions are known before they get here.
    const int group = VersionGroup(HardVersion, SoftVersion).value_or(1);
    if (group == 1) {
        p.OutputModeGroup = file.Group(
            {{"mode", "setup", limits::OutputMode, Reported(OutputModeRead, OutputMode), Into(p.ModeValue)}});
        return;
    }
    const NitRecord& nit = NitData[inputSide];
    const bool nitRead = NitRead[inputSide];
    p.NitGroup = file.Group({
        {"networkid", "state", limits::Flag, Reported(nitRead, nit.NetworkIdState), Into(p.NetworkIdState)},
        {"networkid", "value", limits::Identifier, Reported(nitRead, nit.NetworkId), Into(p.NetworkId)},
        {"transportid", "state", limits::Flag, Reported(nitRead, nit.TransportIdState),
         Into(p.TransportIdState)},
        {"transportid", "value", limits::Identifier, Reported(nitRead, nit.TransportId), Into(p.TransportId)},
    });
    // The CAM form the box takes on the line is read. Of the other form only
    // whether the file holds it is told, for the apply to say that the box
    // does not take it; a [camconfig] counts only on output A.
    const auto cam = CamSectionOf(group, outputSide);
    if (!cam) return;
    const bool longForm = *cam == ConfigGroup::CamSettings;
    p.CamModeGroup = file.Group(
        {{"cammode", "value", limits::Flag, Reported(CamModeRead, CamMode), Into(p.CamMode)}}, !longForm);
    if (outputSide == 0) {
        // A key the file lacks takes a fixed default, not the box's current
        // setting; a refused value keeps the box's own, as the apply dialog
        // tells the operator.
        const auto box = [](qint64 value) { return Reported(CamSettingsRead, value); };
        p.CamSettingsGroup = file.Group(
            {
                {"camconfig", "mode", limits::CamCommandMode, box(CamCommandMode), Into(p.ModeValue), 0},
                {"camconfig", "monitor", limits::Flag, box(CamMonitor), Into(p.CamMonitor), 1},
                {"camconfig", "timeouttimer", limits::CamTimer, box(CamTimeoutTimer), Into(p.CamTimeoutTimer),
                 2000},
                {"camconfig", "pollingtimer", limits::CamTimer, box(CamPollingTimer), Into(p.CamPollingTimer),
                 100},
                {"camconfig", "pmttocapmtdelay", limits::CamDelay, box(CamPmtToCaPmtDelay),
                 Into(p.CamPmtToCaPmtDelay), 1000},
                {"camconfig", "capmttocapmtdelay", limits::CamDelay, box(CamCaPmtToCaPmtDelay),
                 Into(p.CamCaPmtToCaPmtDelay), 1000},
            },
            longForm);
    }
}

}  // namespace

LoadResult LoadConfigFile(const QString& path, int inputSide, int outputSide) {
    platform::IniReadFailure failure;
    platform::IniGetString(path, "input", QString(), QString(), platform::IniBufferSize, &failure);
    if (failure.code != 0) {
        app::GetIniString(path, "input", QString(), QString());
        return {LoadResult::Outcome::Unreadable, {}};
    }
    // Read into a copy: a file refused whole leaves the pending configuration
    // as it was.
    PendingConfigRecord p = PendingConfig;
    p.Refused.clear();
    p.Unsendable.clear();
    Reader file(path, p);
    ReadInput(file, p, inputSide);
    ReadOutput(file, p, outputSide);
    p.OutputSide = outputSide == 1 ? 1 : 0;

    // A four-field line of output B's file on a two-input box is never
    // descrambled: that output has no CAM.
    const bool keepDecrypt = !(DualInput == True && outputSide == 1);
    QList<ServiceEntry> services;
    for (const QString& key : file.Listed("service"))
        services.append(ReadService(file, key, file.Value("service", key).value_or(QString()), keepDecrypt));
    p.Services = services;

    ReadGroups(file, p, inputSide, outputSide);
    if (!file.HeldAny()) return {LoadResult::Outcome::HoldsNothing, file.LookedIn()};
    PendingConfig = std::move(p);
    return {};
}

}  // namespace configfiles
