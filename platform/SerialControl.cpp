#include "platform/SerialControl.h"

#include <QDeadlineTimer>
#include <QSerialPortInfo>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

namespace platform {

namespace {
constexpr int MaxPorts = 16;

QByteArray EnvName(int n) { return "CONFIGURATOR_COM" + QByteArray::number(n); }

bool AnyPortOverride() {
    for (int n = 1; n <= MaxPorts; ++n)
        if (qEnvironmentVariableIsSet(EnvName(n).constData())) return true;
    return false;
}

int g_listsMade = 0;
std::optional<QStringList> g_snapshot;
std::function<QStringList()> g_systemSource;
// The system's ports as COM1..COM16, taken once and kept for the whole run:
// when an adapter goes away the system's list closes up, and a list made
// again would give its COM number to the adapter after it.
std::optional<QStringList> g_systemPorts;

QStringList SystemPortPaths() {
    if (g_systemSource) return g_systemSource();
    QStringList paths;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) paths << info.systemLocation();
    return paths;
}

// The paths of COM1..COM16 in order, "" where there is no such port.
QStringList MakePortList() {
    if (AnyPortOverride()) {
        ++g_listsMade;
        QStringList paths;
        for (int n = 1; n <= MaxPorts; ++n) paths << qEnvironmentVariable(EnvName(n).constData());
        return paths;
    }
    if (!g_systemPorts) {
        ++g_listsMade;
        QStringList paths = SystemPortPaths();
        std::sort(paths.begin(), paths.end());
        while (paths.size() < MaxPorts) paths << QString();
        g_systemPorts = paths;
    }
    return *g_systemPorts;
}
}  // namespace

QString PortPath(int n) {
    if (n < 1 || n > MaxPorts) return QString();
    return (g_snapshot ? *g_snapshot : MakePortList()).value(n - 1);
}

void SetSystemPortSource(std::function<QStringList()> source) {
    g_systemSource = std::move(source);
    g_systemPorts.reset();
}

PortListSnapshot::PortListSnapshot() {
    if (g_snapshot) return;
    g_snapshot = MakePortList();
    owner_ = true;
}

PortListSnapshot::~PortListSnapshot() {
    if (owner_) g_snapshot.reset();
}

int PortListsMade() { return g_listsMade; }

SerialControl::SerialControl(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        if (RThreshold >= 1) emit OnComm();
    });
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialControl::LineFailed);
}

SerialControl::~SerialControl() {
    if (port_.isOpen()) port_.close();
}

bool SerialControl::PortOpen() const { return port_.isOpen(); }

void SerialControl::LineFailed(QSerialPort::SerialPortError error) {
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) return;
    // A pulled adapter or a closed far end keeps reporting the error for as
    // long as the port stays open: close it at the first one and tell once.
    if (!port_.isOpen()) return;
    errorText_ = port_.errorString();
    port_.close();
    emit OnComm();
}

bool SerialControl::ApplySettings() {
    const QStringList parts = Settings.split(',');
    if (parts.size() != 4) return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0) return false;
    const QString parity = parts[1].trimmed().toUpper();
    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8) return false;
    const QString stop = parts[3].trimmed();
    QSerialPort::Parity p = QSerialPort::NoParity;
    if (parity == "E")
        p = QSerialPort::EvenParity;
    else if (parity == "O")
        p = QSerialPort::OddParity;
    else if (parity == "M")
        p = QSerialPort::MarkParity;
    else if (parity == "S")
        p = QSerialPort::SpaceParity;
    else if (parity != "N")
        return false;
    QSerialPort::StopBits s = QSerialPort::OneStop;
    if (stop == "2")
        s = QSerialPort::TwoStop;
    else if (stop == "1.5")
        s = QSerialPort::OneAndHalfStop;
    else if (stop != "1")
        return false;
    return port_.setBaudRate(baud) && port_.setParity(p) &&
           port_.setDataBits(static_cast<QSerialPort::DataBits>(data)) && port_.setStopBits(s) &&
           port_.setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialControl::SetPortOpen(bool open) {
    if (!open) {
        if (port_.isOpen()) port_.close();
        return true;
    }
    if (port_.isOpen()) return true;
    const QString path = PortPath(CommPort);
    if (path.isEmpty()) {
        errorText_ = QStringLiteral("COM%1 does not exist").arg(CommPort);
        return false;
    }
    port_.setPortName(path);
    if (!port_.open(QIODevice::ReadWrite)) {
        errorText_ = port_.errorString();
        return false;
    }
    if (!ApplySettings()) {
        errorText_ = port_.errorString();
        port_.close();
        return false;
    }
    port_.clearError();
    return true;
}

int SerialControl::InBufferCount() const {
    return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0;
}

QByteArray SerialControl::Input() { return port_.isOpen() ? port_.readAll() : QByteArray(); }

void SerialControl::DiscardInput() {
    if (port_.isOpen()) port_.clear(QSerialPort::Input);
}

bool SerialControl::Output(const QByteArray& text) {
    if (!port_.isOpen()) return false;
    if (port_.write(text) != text.size()) {
        errorText_ = port_.errorString();
        return false;
    }
    port_.flush();
    return true;
}

bool SerialControl::WaitForLine(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (port_.isOpen()) {
        // peek leaves the characters for Input().
        if (port_.peek(port_.bytesAvailable()).contains("\r\n")) return true;
        const qint64 left = deadline.remainingTime();
        if (left <= 0) break;
        port_.waitForReadyRead(static_cast<int>(left));
    }
    return InBufferCount() > 0;
}

}  // namespace platform
