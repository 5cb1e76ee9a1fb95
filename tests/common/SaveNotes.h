#pragma once
// The status bar's note after Save Config, in English.
#include <QString>

namespace testsupport {

// Whether `status` is the note of a save that wrote `path`, with or without
// groups left out of it.
inline bool SavedIn(const QString& status, const QString& path) {
    return status == "Config file saved in " + path + "." ||
           (status.startsWith("Config file saved without ") && status.endsWith(" in " + path + "."));
}

}  // namespace testsupport
