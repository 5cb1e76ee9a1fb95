#pragma once
// The pictures of the settings windows (module cards, output spectra, the
// input dish), drawn by tools/make-settings-pictures and compiled into the
// program.
#include <QPixmap>
#include <QString>

// A picture by its file name without ".png" ("cam-03", "spectrum-two");
// a null picture for a name that is not there.
QPixmap SettingsPicture(const QString& name);
