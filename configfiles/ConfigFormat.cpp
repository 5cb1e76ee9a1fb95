/*
 * Turns what the device model holds about one channel into the ordered section, key and value
 * entries of a configuration file, and converts the file's kinds, numbers and service texts.
 * ComposeConfig first asks GroupsLeftOut which groups lack reported values, then appends the rest
 * in file order. Both derive the output index, version group and CAM section through the same
 * helpers, so a change to one function's conditions has to be matched in the other. The code here
 * reads the shared model state without changing it, and leaves writing the entries to its caller.
 */
#include "configfiles/ConfigFormat.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Settings.h"

namespace configfiles {

using namespace model;

namespace {

// An empty type counts as satellite, while an unknown one gives an empty letter, which ConfigKind
// turns into no kind at all.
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

}  // namespace

QString ConfigKind(const QString& inputType, const QString& outputType) {
    const QString in = InputLetter(inputType), out = OutputLetter(outputType);
    if (in.isEmpty() || out.isEmpty()) return QString();
    return in + "2" + out;
}

QString KindOfFile(const QString& path) {
    static const QRegularExpression kind("^[sta]2[tcs]$");
    // Only the text after the last dot counts: "north.v2.S2T" gives "s2t", while "north.s2t.txt"
    // gives "txt" and so no kind.
    const QString extension = QFileInfo(path).suffix().toLower();
    return kind.match(extension).hasMatch() ? extension : QString();
}

QString KindFilter(const QString& kind) { return "Text File (*." + kind + ")|*." + kind; }

std::optional<int> VersionGroup(const QString& hardVersion, const QString& softVersion) {
    return FileVersionGroup(VersionsOf(hardVersion, softVersion));
}

// QString::number ignores the locale, so the point is certain; 474.5 becomes "474.500".
QString FileFrequency(float mhz) { return QString::number(double(mhz), 'f', 3); }

std::optional<double> FileNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Parsing below uses the C locale, so a local separator is turned into a point first: with
    // ",", both "474,5" and "474.5" give 474.5.
    if (!DecimalSeparator.isEmpty() && DecimalSeparator != ".") t.replace(DecimalSeparator, ".");
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // The conversion accepts "inf" and "nan" as valid numbers, so success alone does not prove a
    // usable value.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

int OutputIndexOf(int side) { return IsRemultiplexer() ? side : 0; }

QString ServiceLine(const SavedService& service) {
    return service.Id + ", " + Number(service.Lcn) + ", " + (service.Decrypt ? "1" : "0") + ", " +
           service.Name;
}

// For "[101] News - on Channel [5] - Decrypt", with "on Channel" as onChannel, the first "] " is
// at 4, so the name starts at 6 and ends before the " - " at 10: "News". The text between the
// marker and the next "]" gives LCN 5. The id comes from the key less its first two characters,
// not from the text.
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
        // Without a closing bracket the LCN stays 0, meaning none; an empty or non-numeric text
        // inside closed brackets rejects the whole service.
        if (close >= 0) {
            bool ok = false;
            service.Lcn = text.mid(from, close - from).trimmed().toInt(&ok);
            if (!ok) return std::nullopt;
        }
        if (nameAt >= 0) {
            const qsizetype end = text.indexOf(" - ", nameAt + 2);
            // A length of -1 takes everything to the end when no " - " follows the name.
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

std::optional<ConfigGroup> CamSectionOf(int group, int outputIndex) {
    if (group != 3 && group != 4) return std::nullopt;
    // While the box's form is not known, group 4 is taken as long and group 3 as short. A known
    // form overrides this: group 3 with the long form gives CamSettings on output 0. The short
    // form applies to either output, hence the index test comes after it.
    if (!CamWorkingModeLongForm().value_or(group == 4)) return ConfigGroup::CamMode;
    if (outputIndex != 0) return std::nullopt;
    return ConfigGroup::CamSettings;
}

QList<ConfigGroup> GroupsLeftOut(int side, bool servicesReported) {
    QList<ConfigGroup> groups;
    // Anything but 1 becomes 0, which keeps the array accesses below in range.
    side = side == 1 ? 1 : 0;
    if ((IsSatelliteInput(side) || IsTerrestrialInput(side)) && !OwnValues[side].Tuner)
        groups << ConfigGroup::Tuning;
    const int index = OutputIndexOf(side);
    const bool outputKnown = IsDvbtOutput(index) || IsDvbcOutput(index) || IsDvbsOutput(index);
    // An output that is never reported is not listed here, since no read could supply it;
    // ComposeConfig tests that case itself.
    if (outputKnown && OutputChannelReported(index) && !OwnValues[index].Channel)
        groups << ConfigGroup::Channel;
    if (!servicesReported) groups << ConfigGroup::Services;
    // Unknown versions are treated as group 4, the same fallback ComposeConfig uses, so both
    // consider the same sections.
    const int group = VersionGroup(HardVersion, SoftVersion).value_or(4);
    if (group == 1) {
        if (!OutputModeRead) groups << ConfigGroup::OutputMode;
        return groups;
    }
    if (!NitRead[side]) groups << ConfigGroup::Nit;
    // The box is read in the form it takes on the line, as the file holds it.
    const auto cam = CamSectionOf(group, OutputIndexOf(side));
    if (cam == ConfigGroup::CamMode && !CamModeRead) groups << ConfigGroup::CamMode;
    if (cam == ConfigGroup::CamSettings && !CamSettingsRead) groups << ConfigGroup::CamSettings;
    return groups;
}

QList<platform::IniPair> ComposeConfig(int side, const QList<SavedService>& services, bool servicesReported) {
    QList<platform::IniPair> pairs;
    const auto put = [&pairs](const char* section, const char* key, const QString& value) {
        pairs.append({QString::fromLatin1(section), QString::fromLatin1(key), value});
    };
    // Only values this box reported go into the file: a group left out
    // takes the current value of the box the file is applied on.
    const QList<ConfigGroup> leftOut = GroupsLeftOut(side, servicesReported);
    // Here side indexes the model directly, without the clamping GroupsLeftOut does, so it has to
    // be 0 or 1.
    const InputRecord& in = InputData[side];
    const bool tuningReported = !leftOut.contains(ConfigGroup::Tuning);
    if (tuningReported && IsSatelliteInput(side)) {
        // Satellite frequencies are written as whole numbers, unlike the three-decimal terrestrial
        // and output ones.
        put("input", "frequency", Number(in.SatFrequency));
        put("input", "symbolrate", Number(in.SatSymbolRate));
        put("input", "polarization", Number(in.SatPolarization));
        put("input", "tone", Number(in.SatTone));
        put("input", "oscillator", Number(in.SatOscillator));
    } else if (tuningReported && IsTerrestrialInput(side)) {
        put("input", "frequency", FileFrequency(in.DttFrequency));
        put("input", "band", Number(in.DttBand));
    }

    // An output the box never reports (output B of a DVB-S remultiplexer)
    // writes no [output].
    const int index = OutputIndexOf(side);
    const OutputRecord& out = OutputData[index];
    // Both tests are needed: an output that is never reported is absent from leftOut, so leftOut
    // alone would let its unreported values into the file.
    const bool outputReported = OutputChannelReported(index) && !leftOut.contains(ConfigGroup::Channel);
    if (outputReported && IsDvbtOutput(index)) {
        const bool modeReported = DvbtModeAndInDepthReported();
        put("output", "frequency", FileFrequency(out.DvbtFrequency));
        put("output", "fec", Number(out.DvbtFec));
        put("output", "mapping", Number(out.DvbtMapping));
        put("output", "band", Number(out.DvbtBand));
        if (modeReported) put("output", "mode", Number(out.DvbtMode));
        put("output", "guard", Number(out.DvbtGuard));
        if (modeReported) put("output", "indepth", Number(out.DvbtInDepth));
        put("output", "cellidstatus", Number(out.DvbtCellIdStatus));
        put("output", "cellidvalue", Number(out.DvbtCellIdValue));
    } else if (outputReported && IsDvbcOutput(index)) {
        put("output", "frequency", FileFrequency(out.DvbcFrequency));
        put("output", "mapping", Number(out.DvbcMapping));
        put("output", "rolloff", Number(out.DvbcRolloff));
        put("output", "symbolrate", Number(out.DvbcSymbolRate));
    } else if (outputReported && IsDvbsOutput(index)) {
        put("output", "frequency", FileFrequency(out.DvbsFrequency));
        put("output", "fec", Number(out.DvbsFec));
        put("output", "rolloff", Number(out.DvbsRolloff));
        put("output", "symbolrate", Number(out.DvbsSymbolRate));
    }

    // Keys count from SID1 without gaps, in list order. A list reported as empty writes no key, so
    // the file looks the same as when the list was not read.
    if (!leftOut.contains(ConfigGroup::Services))
        for (qsizetype n = 0; n < services.size(); ++n)
            pairs.append({"service", "SID" + Number(n + 1), ServiceLine(services[n])});

    const int group = VersionGroup(HardVersion, SoftVersion).value_or(4);
    if (group == 1) {
        if (!leftOut.contains(ConfigGroup::OutputMode)) put("mode", "setup", Number(OutputMode));
        return pairs;
    }
    // The NIT values follow the input side, while the CAM section below follows the output index.
    // On a remultiplexer, side 1 therefore has its own NIT entries but no long-form CAM section;
    // on other boxes both sides use index 0.
    const NitRecord& nit = NitData[side];
    if (!leftOut.contains(ConfigGroup::Nit)) {
        put("networkid", "state", Number(nit.NetworkIdState));
        put("networkid", "value", Number(nit.NetworkId));
        put("transportid", "state", Number(nit.TransportIdState));
        put("transportid", "value", Number(nit.TransportId));
    }
    const auto cam = CamSectionOf(group, index);
    if (cam == ConfigGroup::CamMode && !leftOut.contains(ConfigGroup::CamMode))
        put("cammode", "value", Number(CamMode));
    if (cam == ConfigGroup::CamSettings && !leftOut.contains(ConfigGroup::CamSettings)) {
        put("camconfig", "mode", Number(CamCommandMode));
        put("camconfig", "monitor", Number(CamMonitor));
        put("camconfig", "timeouttimer", Number(CamTimeoutTimer));
        put("camconfig", "pollingtimer", Number(CamPollingTimer));
        put("camconfig", "pmttocapmtdelay", Number(CamPmtToCaPmtDelay));
        put("camconfig", "capmttocapmtdelay", Number(CamCaPmtToCaPmtDelay));
    }
    return pairs;
}

}  // namespace configfiles
