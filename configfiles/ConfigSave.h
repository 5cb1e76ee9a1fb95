#pragma once
// Writing a configuration file: under the kind of the box's channel, whole,
// and without the temporaries that saves cut short left behind.
#include <QList>
#include <QString>

#include "configfiles/ConfigFormat.h"
#include "platform/Ini.h"

namespace configfiles {

// The path a save of a file of `kind` writes: the chosen path when its
// extension names that kind (in any case), else the kind's extension in place
// of another kind's ("dvbs.s2t" becomes "dvbs.s2s" on a DVB-S box) or after
// any other name ("box.2024" becomes "box.2024.s2s"), so that the file loads
// back on its box. Unchanged when kind is "".
QString PathOfKind(const QString& path, const QString& kind);

// Writes the keys of a file (ComposeConfig) at path in one replacement, then
// removes the temporaries that earlier saves of that same file, cut short,
// left beside it. False, with the reason, when nothing was written.
bool SaveConfigFile(const QString& path, const QList<platform::IniPair>& pairs, QString* failure);

// Removes from the folder of saved configurations the temporaries that saves
// cut short left there: the temporaries (platform::IniLeftoverTarget) of
// configuration files (KindOfFile). Nothing else in the folder is touched.
void RemoveSaveLeftovers(const QString& folder);

}  // namespace configfiles
