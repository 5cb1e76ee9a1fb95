#pragma once
// The satellite and terrestrial catalogues the program ships with.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace app {

// The two catalogue files, as named in the config folder.
inline const QStringList CatalogueFileNames = {"transponder.ini", "terrestrial.ini"};

// Copies "transponder.ini" and "terrestrial.ini" from the program's resources
// into the config folder when they are missing there, as an installer would.
// A file of that name that is already there is the operator's and is never
// replaced, whatever it holds. Returns true when both catalogues are in the
// folder afterwards; a copy that cannot be made (missing or read-only folder,
// a folder in the file's place) goes to the debug log and leaves the program
// without that catalogue, which its readers handle as an empty one.
bool InstallCatalogues(const QString& configFolder);

// The shipped content of a catalogue (one of CatalogueFileNames), "" for any
// other name.
QByteArray ShippedCatalogue(const QString& fileName);

}  // namespace app
