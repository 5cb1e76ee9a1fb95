#pragma once
// Some behaviour shows only in another process: the locale a program starts
// with, or a lock held by a process that is then killed. The unit-test binary
// doubles as that other process: started with CONFIGURATOR_TEST_PROBE set, it
// runs the probe before any test and ends.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace childprobe {

// "locale": prints the system locale's language code and decimal separator
// as "CODE|SEP" and ends.
// "lock:<folder>": takes the single-instance lock in folder, prints "locked"
// (or "busy"), and then waits to be killed.
void Start(QProcess& process, const QString& probe, const QProcessEnvironment& environment);

}  // namespace childprobe
