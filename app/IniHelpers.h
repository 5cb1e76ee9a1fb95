#pragma once
// The program's access to INI files and to the file system: the settings file,
// the catalogues, the saved configurations, the data folder and the help
// documents all go through these helpers. The INI helpers report their own
// failures in fixed Italian message boxes, whatever the language of the texts.
#include <QList>
#include <QString>
#include <cstdint>

#include "platform/Ini.h"

namespace app {

// The program's booleans: -1 true, 0 false.
using IniBool = std::int16_t;
inline constexpr IniBool IniTrue = -1;
inline constexpr IniBool IniFalse = 0;

// The identifier of the machine-wide application-data folder.
inline constexpr std::int32_t CSIDL_COMMON_APPDATA = 35;

// The value of Key in Section of FileName, at most 8191 characters. A missing
// file, section or key gives Default (a null Default gives ""). A null Key
// gives the section's key names in file order, each followed by one NUL.
// A file that is there but cannot be read shows the reading error box and
// gives "".
QString GetIniString(const QString& FileName, const QString& Section, const QString& Key,
                     const QString& Default);

// Writes Value as the value of Key in Section of FileName, creating the file
// and the section when needed. A failed write shows the writing error box
// (error number 1001) and gives IniFalse; IniTrue otherwise.
IniBool SaveIniString(const QString& FileName, const QString& Section, const QString& Key,
                      const QString& Value);

// Writes all the keys of Pairs into FileName in one replacement of the file:
// afterwards it holds every one of them or, after a failure or an
// interruption at any moment, the file as it was. A failed write shows the
// writing error box once for each key and gives IniFalse.
IniBool SaveIniStrings(const QString& FileName, const QList<platform::IniPair>& Pairs);

// IniTrue when Path names an existing file that is not a folder; every
// failure (missing, empty or malformed path) reads as IniFalse.
IniBool FileExists(const QString& Path);
// IniTrue when Path names an existing folder; a trailing "/" is allowed.
IniBool FolderExists(const QString& Path);

// The path of the special folder FolderId: CSIDL_COMMON_APPDATA gives the
// per-user data folder (platform::UserDataFolder); any other identifier "".
QString GetSpecialFolderPath(std::int32_t FolderId);
// The application-data folder with leading and trailing blanks removed and
// without one trailing "/"; "" when there is none.
QString GetCommonAppDataFolder();

}  // namespace app
