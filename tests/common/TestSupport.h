#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "model/DeviceModel.h"
#include "model/OwnValues.h"

namespace testsupport {

// The values a test puts in the device model stand for what the box
// reported: the tuning, channel, status and NIT of both sides, the CAM
// settings and the working mode count as its own.
inline void ModelValuesReported() {
    for (model::OwnValuesRecord& own : model::OwnValues) own = {true, true, true, true};
    model::CamSettingsRead = model::WorkingModeRead = true;
}

// Boxes shown since the last ClearBoxes(), as "title|text".
QStringList& Boxes();
void ClearBoxes();
// The button the recording answerer gives (Ok by default).
void SetNextAnswer(QMessageBox::StandardButton button);
void InstallRecordingAnswerer();

// Writes <home>/Configurator/config/config.ini for a whole-program test: a
// 5 ms poll (or the given one), the given reply time-out, English, no splash
// and no wizard. False when the file cannot be written.
bool WriteQuickConfig(const QString& home, int replyTimeoutMs = 1000, int pollMs = 5);

}  // namespace testsupport
