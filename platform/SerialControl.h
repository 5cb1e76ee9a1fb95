#pragma once
// The one serial port that talks to the transmodulator, with the small
// interface the link uses: open flag, port number, line settings, what is
// waiting, read everything, write a command, and one event for arriving data
// or a failing line.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class SerialControl : public QObject {
    Q_OBJECT
public:
    explicit SerialControl(QObject* parent = nullptr);
    ~SerialControl() override;

    bool PortOpen() const;
    // Opens or closes the port COM<CommPort> with Settings; false when the
    // port cannot be opened (no such port, in use, settings refused).
    bool SetPortOpen(bool open);
    int CommPort = 0;  // 1..16
    // "baud,parity,data,stop", e.g. "57600,N,8,1"; blanks and letter case do
    // not matter. Taken when the port opens.
    QString Settings = QStringLiteral("57600,N,8,1");
    // 0: no receive events (the start-up probe reads by waiting); 1 or more:
    // an event as soon as a character has arrived.
    int RThreshold = 0;

    int InBufferCount() const;
    QByteArray Input();  // everything waiting
    bool Output(const QByteArray& text);
    // For tests: the next `count` writes fail as a line that refuses a write
    // does (Output gives false), the port staying open.
    void FailNextWrites(int count) { writesToFail_ = count; }
    // Drops every character the port has received and not yet handed over.
    void DiscardInput();
    // Takes at once what the system has received for the port and not yet
    // handed over, with the event that tells it (OnComm), as a receive event
    // would when the window is next free: a caller can judge what came
    // before a moment on all of it.
    void TakeReceived();
    // Blocks until a line end has arrived or the time is up (the start-up
    // probe only); true when something is waiting.
    bool WaitForLine(int milliseconds);
    // The last failure, for a status text or a log.
    QString ErrorText() const { return errorText_; }

signals:
    // Data arrived (with RThreshold >= 1), or the line failed and was closed.
    void OnComm();

private:
    void LineFailed(QSerialPort::SerialPortError error);
    bool ApplySettings();

    QSerialPort port_;
    QString errorText_;
    int writesToFail_ = 0;
};

// The device path of COMn (1..16). When CONFIGURATOR_COM<n> is set it names
// the path, and when any such variable is set only those ports exist;
// otherwise COM1..COM16 are the system's serial ports sorted by path, as the
// system listed them the first time they were asked for (the start-up
// probe): the numbers stay those of that list for the whole run. A port
// whose adapter the system reported an identity for names that adapter
// wherever the system now puts it ("" while it is away, and never a device
// of another identity on its old path); an adapter without a serial number
// only on its own path, and a port without any identity (an on-board port)
// keeps its path. Empty when there is no such port. While a
// PortListSnapshot lives, the paths are those it took.
QString PortPath(int n);

// One serial port as the system lists it: its device path and the identity
// of the adapter behind it, "vendor:product:serial" (ids in four hex digits)
// as far as the system reports them, "" when it reports none of them.
struct SystemPort {
    QString path;
    QString identity;
};

// Where the system's serial ports come from: the system itself, or a list
// of the caller's (empty function: the system again). The list kept for the
// run is dropped and taken anew from the new source at the next need.
void SetSystemPortSource(std::function<QList<SystemPort>()> source);

// Ports named by CONFIGURATOR_COM<n> are read again at every open; the start-
// up probe opens COM1 to COM16 in turn, and with a snapshot around it the
// names are read once, not once per port. Snapshots do not nest; the outer
// one holds.
class PortListSnapshot {
public:
    PortListSnapshot();
    ~PortListSnapshot();
    PortListSnapshot(const PortListSnapshot&) = delete;
    PortListSnapshot& operator=(const PortListSnapshot&) = delete;

private:
    bool owner_ = false;
};

// How many times the port list has been made (from the environment or from
// the system, also to find where an adapter is now) since the program
// started.
int PortListsMade();

}  // namespace platform
