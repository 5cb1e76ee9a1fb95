#pragma once
// Where the program keeps its files: the per-user data folder of the desktop
// (the XDG data folder) holds the product's folder, which holds "config" and
// "help".
#include <QString>

namespace platform {

// The name of the product's folder inside the data folder.
QString ProductFolderName();

// $XDG_DATA_HOME as it is set, when it is an absolute path, else
// ~/.local/share. The folder is created when it does not exist yet, as the
// desktop's rules ask, so that the product's folder can always be made
// inside it. "" when no home folder is known.
QString UserDataFolder();

}  // namespace platform
