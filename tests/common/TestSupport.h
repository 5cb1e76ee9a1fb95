#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace testsupport {

// Boxes shown since the last ClearBoxes(), as "title|text".
QStringList& Boxes();
void ClearBoxes();
// The button the recording answerer gives (Ok by default).
void SetNextAnswer(QMessageBox::StandardButton button);
void InstallRecordingAnswerer();

}  // namespace testsupport
