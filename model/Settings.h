#pragma once
// Program settings and paths: read from config.ini at start-up, changed by
// their menus and dialogs, written back at shutdown.
#include <QString>
#include <cstdint>

namespace model {

inline QString DeviceTitle;  // "Transmodulator"
inline QString AppTitle;     // "Configurator"
inline QString Author1, Author2, AuthorUrl1, AuthorUrl2;

inline QString LanguageCode;      // "eng", "ita" or "fra"
inline QString DecimalSeparator;  // the system locale's decimal separator

// The data folder always ends in "/"; the config folder holds config.ini and
// the two catalogues.
inline QString DataFolder, ConfigFolder, ConfigIniPath, TransponderIniPath, TerrestrialIniPath;
inline QString HelpFile[3];  // English, Italian, French; "" when missing

inline std::int16_t PollInterval = 0;  // ms, 5..1000
inline std::int16_t ReplyTimeout = 0;  // ms, 1000..30000
inline std::int16_t ShowLanguageWizard = 0;
inline std::int16_t ShowSplash = 0;
inline std::int16_t AdvancedMode = 0;

}  // namespace model
