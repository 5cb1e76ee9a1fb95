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
std::function<QList<SystemPort>()> g_systemSource;
// The system's ports as COM1..COM16, taken once and kept for the whole run:
// when an adapter goes away the system's list closes up, and a list made
// again would give its COM number to the adapter after it.
std::optional<QList<SystemPort>> g_systemPorts;

// Vendor id, product id and serial number, as far as the system reports
// them; empty for a port it reports none of them for.
QString AdapterIdentity(const QSerialPortInfo& info) {
    const auto hex = [](quint16 id) { return QString::number(id, 16).rightJustified(4, u'0'); };
    const QString vendor = info.hasVendorIdentifier() ? hex(info.vendorIdentifier()) : QString();
    const QString product = info.hasProductIdentifier() ? hex(info.productIdentifier()) : QString();
    const QString serial = info.serialNumber();
    if (vendor.isEmpty() && product.isEmpty() && serial.isEmpty()) return QString();
    return vendor + u':' + product + u':' + serial;
}

QList<SystemPort> SystemPorts() {
    ++g_listsMade;
    if (g_systemSource) return g_systemSource();
    QList<SystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.systemLocation(), AdapterIdentity(info)});
    return ports;
}

// The system's ports of the first list, sorted by path, 16 entries ("" where
// there is no such port); made at the first need.
const QList<SystemPort>& FirstSystemList() {
    if (!g_systemPorts) {
        QList<SystemPort> ports = SystemPorts();
        std::sort(ports.begin(), ports.end(),
                  [](const SystemPort& a, const SystemPort& b) { return a.path < b.path; });
        while (ports.size() < MaxPorts) ports.append(SystemPort{});
        ports.resize(MaxPorts);
        g_systemPorts = ports;
    }
    return *g_systemPorts;
}

// An identity the system reported without a serial number, "vendor:product:":
// every adapter of that model looks the same.
bool WithoutSerial(const QString& identity) { return identity.endsWith(u':'); }

// Where the adapter of a port of the first list is now, among the ports
// listed now: found by its identity wherever it is, on its old path while
// that still carries it. An adapter without a serial number cannot be told
// from another of its model by its identity: it is only taken on its own
// path, alone or not; when the system reports a serial number for the device
// there (its properties were not all set when it was first listed), that is
// the adapter's identity from then on. A device of another identity is never
// taken.
QString WhereNow(SystemPort& listed, const QList<SystemPort>& now) {
    if (WithoutSerial(listed.identity)) {
        for (const SystemPort& port : now) {
            if (port.path != listed.path || !port.identity.startsWith(listed.identity)) continue;
            listed.identity = port.identity;
            return listed.path;
        }
        return QString();
    }
    QStringList carrying;
    for (const SystemPort& port : now)
        if (port.identity == listed.identity) carrying << port.path;
    if (carrying.contains(listed.path)) return listed.path;
    const auto& first = *g_systemPorts;
    const auto alike = std::count_if(
        first.begin(), first.end(), [&](const SystemPort& port) { return port.identity == listed.identity; });
    return alike == 1 && carrying.size() == 1 ? carrying.first() : QString();
}

QStringList OverridePaths() {
    ++g_listsMade;
    QStringList paths;
    for (int n = 1; n <= MaxPorts; ++n) paths << qEnvironmentVariable(EnvName(n).constData());
    return paths;
}

// The paths of COM1..COM16 now, "" where there is no such port.
QStringList MakePortList() {
    if (AnyPortOverride()) return OverridePaths();
    const bool firstTime = !g_systemPorts;
    FirstSystemList();
    QStringList paths;
    std::optional<QList<SystemPort>> now;
    for (SystemPort& port : *g_systemPorts) {
        // The list just made tells where every adapter is now; a port the
        // system gives no identity (an on-board port) keeps its path.
        if (firstTime || port.identity.isEmpty()) {
            paths << port.path;
            continue;
        }
        if (!now) now = SystemPorts();
        paths << WhereNow(port, *now);
    }
    return paths;
}

}  // namespace

QString PortPath(int n) {
    if (n < 1 || n > MaxPorts) return QString();
    return (g_snapshot ? *g_snapshot : MakePortList()).value(n - 1);
}

void SetSystemPortSource(std::function<QList<SystemPort>()> source) {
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

void SerialControl::TakeReceived() {
    if (!port_.isOpen()) return;
    // Nothing waiting is no failure of the line.
    if (!port_.waitForReadyRead(0) && port_.error() == QSerialPort::TimeoutError) port_.clearError();
}

bool SerialControl::Output(const QByteArray& text) {
    if (!port_.isOpen()) return false;
    if (writesToFail_ > 0) {
        --writesToFail_;
        errorText_ = QStringLiteral("write refused");
        return false;
    }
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
