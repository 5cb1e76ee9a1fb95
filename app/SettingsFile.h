#pragma once
// config.ini: six sections, nineteen keys, created with defaults when missing,
// read with clamps at start-up and written whole at shutdown.
#include <QString>
#include <cstdint>
#include <optional>

#include "app/CatalogueDefaults.h"

namespace app {

// A stored text read as a 16-bit signed integer, a fraction going to the
// nearest whole number; nothing when it is no number or out of range.
std::optional<std::int16_t> ToInt16(const QString& text);

// Writes all nineteen keys with their defaults, in file order. The language
// key gets the locale's code as it is (for example "deu"); the catalogue rows
// of both inputs and both terrestrial outputs are `rows`.
void CreateDefaultSettings(const QString& iniPath, const QString& localeLanguage, const CatalogueRows& rows);

// Reads the nineteen settings into the model, with their defaults and clamps;
// a catalogue row that the file does not hold is the one of `rows`.
void ReadSettings(const QString& iniPath, const QString& localeLanguage, const CatalogueRows& rows);

// Writes the nineteen settings from their current values, in file order, in
// one replacement of the file: the other lines of the file stay as they are.
void WriteSettings(const QString& iniPath);

// Removes the temporary files that a write of the settings file cut short
// between making its temporary file and renaming it left beside it
// (".config.ini.configurator-tmp-AbXyZq", platform::IniLeftoverTarget).
// Nothing else in the folder is touched, whatever its name.
void RemoveLeftoverTemporaries(const QString& iniPath);

}  // namespace app
