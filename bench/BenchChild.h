#pragma once
// Whole programs for the process benchmarks. The benchmark binary started as
// `benchmarks --child=program` runs the configurator's own start-up (the
// main window, the scheduler, the probe of the ports); started as
// `benchmarks --child=bare` it runs a bare Qt program: one empty window and
// a 5 ms timer that does nothing. Both are the same binary, so loading it
// costs them the same. Each writes one line "shown" on stdout once its
// window is on the screen, then runs until it is killed. Started as
// `benchmarks --child=waiting-window` it runs the program on the box behind
// COM1 and chooses Config > Working Mode once (see RunWaitingWindow).
//
// The parent side: a home folder whose settings show the main window at
// once, the child's environment, starting a child and waiting for its line,
// and the CPU time a child has used.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace benchchild {

// Gives the exit status when argv asks for a child, else -1.
int RunIfChild(int argc, char** argv);

// A data folder of its own (the settings file: no splash, no language
// wizard, the 5 ms tick) and a screen large enough for start-up's check.
class ProgramHome {
public:
    ProgramHome();
    bool Ready() const { return ready_; }
    // The child's environment: this home, the offscreen screen, message
    // boxes answered and logged; no CONFIGURATOR_COMn unless `com1` names
    // the path of COM1, so the program probes the system's own ports.
    QProcessEnvironment Environment(const QString& com1 = QString()) const;

private:
    QTemporaryDir folder_;
    bool ready_ = false;
};

// Starts the benchmark binary as the child `kind` ("program", "bare" or
// "waiting-window").
void StartChild(QProcess& child, const QString& kind, const QProcessEnvironment& env);
// Waits for the child's "shown" line; false on the deadline or if it ended.
bool WaitShown(QProcess& child, int milliseconds);
void Stop(QProcess& child);

// CPU time the process has used, all its threads, in seconds (-1 when the
// system does not tell).
double ProcessCpuSeconds(qint64 pid);

}  // namespace benchchild
