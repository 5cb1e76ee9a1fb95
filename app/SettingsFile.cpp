#include "app/SettingsFile.h"

#include <QFileInfo>
#include <cmath>
#include <functional>

#include "app/IniHelpers.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/Ini.h"

namespace app {

namespace {

using namespace model;

// One numeric setting: where it lives, its default and how it is stored.
struct NumericKey {
    const char* section;
    const char* key;
    std::int16_t defaultValue;
    std::int16_t* value;
};

// The keys in the order the file is written. "language" sits between
// "timeout" and "languageselect" and is handled apart because it is text.
std::vector<NumericKey> SerialKeys() {
    return {{"serial", "port", 0, &ComPort},
            {"serial", "timer", 5, &PollInterval},
            {"serial", "timeout", 2000, &ReplyTimeout}};
}

std::vector<NumericKey> LaterKeys(const CatalogueRows& rows) {
    std::vector<NumericKey> keys = {{"config", "languageselect", 1, &ShowLanguageWizard},
                                    {"config", "splash", 1, &ShowSplash},
                                    {"config", "advanced", 0, &AdvancedMode}};
    const char* inputSections[2] = {"input a", "input b"};
    for (int s = 0; s < 2; ++s) {
        keys.push_back({inputSections[s], "satellite", rows.Satellite, &InputData[s].SatelliteRow});
        keys.push_back({inputSections[s], "transponder", rows.Transponder, &InputData[s].TransponderRow});
        keys.push_back({inputSections[s], "region", rows.Region, &InputData[s].DttRegionRow});
        keys.push_back({inputSections[s], "channel", rows.Channel, &InputData[s].DttChannelRow});
    }
    const char* outputSections[2] = {"terrestrial a", "terrestrial b"};
    for (int s = 0; s < 2; ++s) {
        keys.push_back({outputSections[s], "region", rows.Region, &OutputData[s].DvbtRegionRow});
        keys.push_back({outputSections[s], "channel", rows.Channel, &OutputData[s].DvbtChannelRow});
    }
    return keys;
}

std::int16_t ReadNumber(const QString& iniPath, const NumericKey& k) {
    const QString text = GetIniString(iniPath, k.section, k.key, QString::number(k.defaultValue));
    return ToInt16(text).value_or(0);
}

}  // namespace

std::optional<std::int16_t> ToInt16(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    // Halves go to the even neighbour, as the settings were always rounded.
    const double rounded = std::nearbyint(value);
    if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

namespace {

// The nineteen keys in file order with the texts given for the numbers and
// the language.
QList<platform::IniPair> SettingsDocument(const std::function<QString(const NumericKey&)>& number,
                                          const QString& language, const CatalogueRows& rows) {
    QList<platform::IniPair> pairs;
    for (const auto& k : SerialKeys()) pairs.append({k.section, k.key, number(k)});
    pairs.append({"config", "language", language});
    for (const auto& k : LaterKeys(rows)) pairs.append({k.section, k.key, number(k)});
    return pairs;
}

}  // namespace

void CreateDefaultSettings(const QString& iniPath, const QString& localeLanguage, const CatalogueRows& rows) {
    SaveIniStrings(iniPath,
                   SettingsDocument([](const NumericKey& k) { return QString::number(k.defaultValue); },
                                    localeLanguage, rows));
}

void ReadSettings(const QString& iniPath, const QString& localeLanguage, const CatalogueRows& rows) {
    // The port setting is read but has no effect: the start-up probe
    // decides the port in use.
    const std::int16_t portInUse = ComPort;
    for (const auto& k : SerialKeys()) *k.value = ReadNumber(iniPath, k);
    ComPort = portInUse;
    if (PollInterval < 5) PollInterval = 5;
    if (PollInterval > 1000) PollInterval = 1000;
    if (ReplyTimeout < 1000 || ReplyTimeout > 30000) ReplyTimeout = 1000;

    const QString language = GetIniString(iniPath, "config", "language", localeLanguage);
    LanguageCode = (language == "eng" || language == "ita" || language == "fra") ? language : QString("eng");

    for (const auto& k : LaterKeys(rows)) *k.value = ReadNumber(iniPath, k);
}

void WriteSettings(const QString& iniPath) {
    // One replacement of the whole file: a shutdown cut short leaves the
    // settings of the run before or of this one, never some of each.
    // The defaults play no part: every key is written from its value.
    SaveIniStrings(iniPath, SettingsDocument([](const NumericKey& k) { return QString::number(*k.value); },
                                             LanguageCode, CatalogueRows{}));
}

void RemoveLeftoverTemporaries(const QString& iniPath) {
    const QFileInfo target(iniPath);
    platform::RemoveIniLeftoversOf(target.absolutePath(), target.fileName());
}

}  // namespace app
