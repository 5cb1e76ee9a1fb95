#include "configfiles/ConfigFormat.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "app/Catalogues.h"
#include "app/IniHelpers.h"
#include "app/TerrestrialCatalogue.h"
#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"

namespace configfiles {

using namespace model;

namespace {

QString InputLetter(const QString& type) {
    if (type.isEmpty() || type == "SAT" || type == "DVB-SAT") return "s";
    if (type == "DTT" || type == "DVB-DTT") return "t";
    if (type == "ASI") return "a";
    return QString();
}

QString OutputLetter(const QString& type) {
    if (type.isEmpty() || type == "DVB-T") return "t";
    if (type == "DVB-C") return "c";
    if (type == "DVB-S") return "s";
    return QString();
}

QString Number(qint64 value) { return QString::number(value); }

// ---- Reading ----

// A whole number as the file may write it: digits, maybe with a fraction,
// which rounds to the nearest whole number (halves to the even one); the
// locale's decimal separator is taken as well as ".". Nothing for text that
// is no number or a value outside [low, high].
std::optional<qint64> WholeNumber(const QString& text, qint64 low, qint64 high) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (!DecimalSeparator.isEmpty() && DecimalSeparator != ".") t.replace(DecimalSeparator, ".");
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const double rounded = std::nearbyint(value);  // the default rounding: halves to even
    if (rounded < double(low) || rounded > double(high)) return std::nullopt;
    return static_cast<qint64>(rounded);
}

// A decimal number written with "." (or the locale's separator).
std::optional<double> DecimalNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (!DecimalSeparator.isEmpty() && DecimalSeparator != ".") t.replace(DecimalSeparator, ".");
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The current value of a field as the default text of its key: a key the
// file does not hold reads back as that value.
QString DefaultText(double value) { return QString::number(value, 'g', 17); }

// One file, read key by key with the box's current values as defaults.
class Reader {
public:
    explicit Reader(const QString& path) : path_(path) {}

    QString Text(const QString& section, const QString& key, const QString& fallback) const {
        return app::GetIniString(path_, section, key, fallback);
    }
    // Each Read* leaves the field as it was when the text is no value of its
    // range (an empty value included).
    template <typename Field>
    bool Read(const QString& section, const QString& key, double current, Field& field) const {
        return ReadText(Text(section, key, DefaultText(current)), field);
    }
    template <typename Field>
    void ReadFixed(const QString& section, const QString& key, const char* fallback, Field& field) const {
        ReadText(Text(section, key, QString::fromLatin1(fallback)), field);
    }
    void ReadDecimal(const QString& section, const QString& key, double current, double& field) const {
        if (const auto v = DecimalNumber(Text(section, key, DefaultText(current)))) field = *v;
    }
    void ReadDecimal(const QString& section, const QString& key, float current, float& field) const {
        const auto v = DecimalNumber(Text(section, key, DefaultText(current)));
        if (v && std::abs(*v) <= std::numeric_limits<float>::max()) field = static_cast<float>(*v);
    }
    QStringList Keys(const QString& section) const {
        return app::SplitKeyNames(app::GetIniString(path_, section, QString(), QString()));
    }

    template <typename Field>
    static bool ReadText(const QString& text, Field& field) {
        const auto v =
            WholeNumber(text, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max());
        if (v) field = static_cast<Field>(*v);
        return v.has_value();
    }

private:
    QString path_;
};

// The catalogue name of a frequency; "" when no entry has it.
QString CatalogueName(const QStringList& entries, float mhz) {
    const auto at = app::FindChannelByFrequency(entries, mhz);
    return at ? app::ChannelEntryName(entries[*at]) : QString();
}

// One [service] value: id, LCN, descrambling flag and name, or the older
// id, LCN and name. The name is the rest of the line, commas included.
ServiceEntry ReadService(const QString& value, bool keepDecrypt) {
    ServiceEntry entry;
    const QStringList pieces = value.split(u',');
    if (const auto id = WholeNumber(pieces.value(0), 0, 65535))
        entry.ServiceId = static_cast<std::uint16_t>(*id);
    else
        entry.IdValid = false;
    if (pieces.size() > 1) Reader::ReadText(pieces[1], entry.Lcn);
    if (pieces.size() < 4) {
        entry.ServiceName = pieces.value(2);
        return entry;
    }
    if (keepDecrypt) Reader::ReadText(pieces[2], entry.DecryptFlag);
    entry.ServiceName = pieces.mid(3).join(u',');
    return entry;
}

}  // namespace

QString ConfigKind(const QString& inputType, const QString& outputType) {
    const QString in = InputLetter(inputType), out = OutputLetter(outputType);
    if (in.isEmpty() || out.isEmpty()) return QString();
    return in + "2" + out;
}

QString KindFilter(const QString& kind) { return "Text File (*." + kind + ")|*." + kind; }

std::optional<int> VersionGroup(const QString& hardVersion, const QString& softVersion) {
    const auto a = VersionValue(hardVersion), b = VersionValue(softVersion);
    if (!a || !b) return std::nullopt;
    if (*a >= 2.2f) {
        if (*b >= 2.21f && *b < 2.26f) return 1;
        if (*b >= 2.26f && *b < 2.33f) return 2;
        if ((*b >= 2.33f && *b < 2.5f) || (*b >= 3.0f && *b < 3.1f)) return 3;
    }
    return 4;
}

QString FileFrequency(float mhz) { return QString::number(double(mhz), 'f', 3); }

int OutputIndexOf(int side) { return IsRemultiplexer() ? side : 0; }

QString ServiceLine(const SavedService& service) {
    return service.Id + ", " + Number(service.Lcn) + ", " + (service.Decrypt ? "1" : "0") + ", " +
           service.Name;
}

std::optional<SavedService> ServiceFromNodeText(const QString& key, const QString& text,
                                                const QString& onChannel, const QString& decryptText,
                                                bool hasCam) {
    SavedService service;
    service.Id = key.mid(2);
    const QString marker = onChannel + " [";
    const qsizetype at = text.indexOf(marker);
    const qsizetype nameAt = text.indexOf("] ");
    if (at >= 0) {
        const qsizetype from = at + marker.size();
        const qsizetype close = text.indexOf(u']', from);
        if (close >= 0) {
            bool ok = false;
            service.Lcn = text.mid(from, close - from).trimmed().toInt(&ok);
            if (!ok) return std::nullopt;
        }
        if (nameAt >= 0) {
            const qsizetype end = text.indexOf(" - ", nameAt + 2);
            service.Name = text.mid(nameAt + 2, end < 0 ? -1 : end - nameAt - 2);
        } else {
            service.Name = "N.D.";
        }
    } else {
        service.Name = nameAt >= 0 ? text.mid(nameAt + 2) : QStringLiteral("N.D.");
    }
    service.Decrypt = hasCam && text.contains(decryptText, Qt::CaseInsensitive);
    return service;
}

QList<platform::IniPair> ComposeConfig(int side, const QList<SavedService>& services) {
    QList<platform::IniPair> pairs;
    const auto put = [&pairs](const char* section, const char* key, const QString& value) {
        pairs.append({QString::fromLatin1(section), QString::fromLatin1(key), value});
    };
    const InputRecord& in = InputData[side];
    if (IsSatelliteInput(side)) {
        put("input", "frequency", Number(in.SatFrequency));
        put("input", "symbolrate", Number(in.SatSymbolRate));
        put("input", "polarization", Number(in.SatPolarization));
        put("input", "tone", Number(in.SatTone));
        put("input", "oscillator", Number(in.SatOscillator));
    } else if (IsTerrestrialInput(side)) {
        put("input", "frequency", FileFrequency(in.DttFrequency));
        put("input", "band", Number(in.DttBand));
    }

    const int index = OutputIndexOf(side);
    const OutputRecord& out = OutputData[index];
    if (IsDvbtOutput(index)) {
        put("output", "frequency", FileFrequency(out.DvbtFrequency));
        put("output", "fec", Number(out.DvbtFec));
        put("output", "mapping", Number(out.DvbtMapping));
        put("output", "band", Number(out.DvbtBand));
        put("output", "mode", Number(out.DvbtMode));
        put("output", "guard", Number(out.DvbtGuard));
        put("output", "indepth", Number(out.DvbtInDepth));
        put("output", "cellidstatus", Number(out.DvbtCellIdStatus));
        put("output", "cellidvalue", Number(out.DvbtCellIdValue));
    } else if (IsDvbcOutput(index)) {
        put("output", "frequency", FileFrequency(out.DvbcFrequency));
        put("output", "mapping", Number(out.DvbcMapping));
        put("output", "rolloff", Number(out.DvbcRolloff));
        put("output", "symbolrate", Number(out.DvbcSymbolRate));
    } else if (IsDvbsOutput(index)) {
        put("output", "frequency", FileFrequency(out.DvbsFrequency));
        put("output", "fec", Number(out.DvbsFec));
        put("output", "rolloff", Number(out.DvbsRolloff));
        put("output", "symbolrate", Number(out.DvbsSymbolRate));
    }

    for (qsizetype n = 0; n < services.size(); ++n)
        pairs.append({"service", "SID" + Number(n + 1), ServiceLine(services[n])});

    const int group = VersionGroup(HardVersion, SoftVersion).value_or(4);
    if (group == 1) {
        put("mode", "setup", Number(OutputMode));
        return pairs;
    }
    const NitRecord& nit = NitData[side];
    put("networkid", "state", Number(nit.NetworkIdState));
    put("networkid", "value", Number(nit.NetworkId));
    put("transportid", "state", Number(nit.TransportIdState));
    put("transportid", "value", Number(nit.TransportId));
    if (group == 3) put("cammode", "value", Number(CamMode));
    if (group == 4 && index == 0) {
        put("camconfig", "mode", Number(CamCommandMode));
        put("camconfig", "monitor", Number(CamMonitor));
        put("camconfig", "timeouttimer", Number(CamTimeoutTimer));
        put("camconfig", "pollingtimer", Number(CamPollingTimer));
        put("camconfig", "pmttocapmtdelay", Number(CamPmtToCaPmtDelay));
        put("camconfig", "capmttocapmtdelay", Number(CamCaPmtToCaPmtDelay));
    }
    return pairs;
}

bool LoadConfigFile(const QString& path, int inputSide, int outputSide) {
    platform::IniReadFailure failure;
    platform::IniGetString(path, "input", QString(), QString(), platform::IniBufferSize, &failure);
    if (failure.code != 0) {
        app::GetIniString(path, "input", QString(), QString());
        return false;
    }
    const Reader file(path);
    PendingConfigRecord& p = PendingConfig;

    const InputRecord& in = InputData[inputSide];
    if (IsSatelliteInput(inputSide)) {
        std::int32_t frequency = 0;
        if (file.Read("input", "frequency", in.SatFrequency, frequency)) p.InFrequency = frequency;
        file.Read("input", "symbolrate", in.SatSymbolRate, p.InSymbolRate);
        file.Read("input", "polarization", in.SatPolarization, p.InPolarization);
        file.Read("input", "tone", in.SatTone, p.InTone);
        file.Read("input", "oscillator", in.SatOscillator, p.InOscillator);
    } else if (IsTerrestrialInput(inputSide)) {
        // Kept with its decimals: a channel at 177.500 MHz is tuned there.
        file.ReadDecimal("input", "frequency", double(in.DttFrequency), p.InFrequency);
        p.InChannelName = CatalogueName(in.DttChannelEntries, static_cast<float>(p.InFrequency));
        file.Read("input", "band", in.DttBand, p.InBand);
    }

    const OutputRecord& outA = OutputData[0];
    const OutputRecord& out = OutputData[outputSide];
    const bool outputB = DualInput == True && outputSide == 1;
    if (IsDvbtOutput(outputSide) && outputB) {
        // Output B of a two-input box follows output A: nothing is read.
        p.OutFrequency[0] = outA.DvbtFrequency;
        p.OutFrequency[1] = OutputData[1].DvbtFrequency;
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
    } else if (IsDvbcOutput(outputSide) && outputB) {
        p.OutFrequency[0] = outA.DvbcFrequency;
        p.OutFrequency[1] = OutputData[1].DvbcFrequency;
        for (int i = 0; i < 2; ++i)
            p.OutChannelName[i] = CatalogueName(outA.DvbcChannelEntries, p.OutFrequency[i]);
        p.OutMapping = outA.DvbcMapping;
        p.OutRolloff = outA.DvbcRolloff;
        p.OutSymbolRate = outA.DvbcSymbolRate;
    } else if (IsDvbtOutput(outputSide)) {
        file.ReadDecimal("output", "frequency", out.DvbtFrequency, p.OutFrequency[0]);
        p.OutChannelName[0] = CatalogueName(outA.DvbtChannelEntries, p.OutFrequency[0]);
        file.Read("output", "fec", out.DvbtFec, p.OutFec);
        file.Read("output", "mapping", out.DvbtMapping, p.OutMapping);
        file.Read("output", "mode", out.DvbtMode, p.OutMode);
        file.Read("output", "guard", out.DvbtGuard, p.OutGuard);
        file.Read("output", "band", out.DvbtBand, p.OutBand);
        file.Read("output", "indepth", out.DvbtInDepth, p.OutInDepth);
        file.Read("output", "cellidstatus", out.DvbtCellIdStatus, p.OutCellIdStatus);
        file.Read("output", "cellidvalue", out.DvbtCellIdValue, p.OutCellIdValue);
    } else if (IsDvbcOutput(outputSide)) {
        file.ReadDecimal("output", "frequency", out.DvbcFrequency, p.OutFrequency[0]);
        p.OutChannelName[0] = CatalogueName(outA.DvbcChannelEntries, p.OutFrequency[0]);
        file.Read("output", "mapping", out.DvbcMapping, p.OutMapping);
        file.Read("output", "rolloff", out.DvbcRolloff, p.OutRolloff);
        file.Read("output", "symbolrate", out.DvbcSymbolRate, p.OutSymbolRate);
    } else if (IsDvbsOutput(outputSide)) {
        file.ReadDecimal("output", "frequency", out.DvbsFrequency, p.OutFrequency[0]);
        p.OutChannelName[0].clear();
        file.Read("output", "fec", out.DvbsFec, p.OutFec);
        file.Read("output", "rolloff", out.DvbsRolloff, p.OutRolloff);
        file.Read("output", "symbolrate", out.DvbsSymbolRate, p.OutSymbolRate);
    }

    // A four-field line of output B's file on a two-input box is never
    // descrambled: that output has no CAM.
    const bool keepDecrypt = !outputB;
    QList<ServiceEntry> services;
    for (const QString& key : file.Keys("service"))
        services.append(ReadService(file.Text("service", key, QString()), keepDecrypt));
    p.Services = services;

    // The commands check that the versions are known before they get here.
    const int group = VersionGroup(HardVersion, SoftVersion).value_or(1);
    if (group == 1) {
        file.Read("mode", "setup", OutputMode, p.ModeValue);
        return true;
    }
    const NitRecord& nit = NitData[inputSide];
    file.Read("networkid", "state", nit.NetworkIdState, p.NetworkIdState);
    file.Read("networkid", "value", nit.NetworkId, p.NetworkId);
    file.Read("transportid", "state", nit.TransportIdState, p.TransportIdState);
    file.Read("transportid", "value", nit.TransportId, p.TransportId);
    if (group == 3) file.Read("cammode", "value", CamMode, p.CamMode);
    if (group == 4 && outputSide == 0) {
        // Fixed defaults, not the box's current CAM settings.
        file.ReadFixed("camconfig", "mode", "0", p.ModeValue);
        file.ReadFixed("camconfig", "monitor", "1", p.CamMonitor);
        file.ReadFixed("camconfig", "timeouttimer", "2000", p.CamTimeoutTimer);
        file.ReadFixed("camconfig", "pollingtimer", "100", p.CamPollingTimer);
        file.ReadFixed("camconfig", "pmttocapmtdelay", "1000", p.CamPmtToCaPmtDelay);
        file.ReadFixed("camconfig", "capmttocapmtdelay", "1000", p.CamCaPmtToCaPmtDelay);
    }
    return true;
}

}  // namespace configfiles
