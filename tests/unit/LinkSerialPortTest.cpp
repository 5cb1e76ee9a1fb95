// The serial control: which device path each COM number names, the line
// settings text, and what the program reads and writes on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSerialPortInfo>
#include <algorithm>
#include <ostream>

#include "platform/SerialControl.h"

using platform::PortPath;
using platform::SerialControl;

namespace {

// Removes every CONFIGURATOR_COMn for the test and puts them back after it.
class PortEnvironment {
public:
    PortEnvironment() {
        for (int n = 1; n <= 16; ++n) {
            const QByteArray name = "CONFIGURATOR_COM" + QByteArray::number(n);
            if (qEnvironmentVariableIsSet(name.constData())) saved_.append({name, qgetenv(name.constData())});
            qunsetenv(name.constData());
        }
    }
    ~PortEnvironment() {
        for (int n = 1; n <= 16; ++n) qunsetenv(("CONFIGURATOR_COM" + QByteArray::number(n)).constData());
        for (const auto& [name, value] : saved_) qputenv(name.constData(), value);
    }

private:
    QList<QPair<QByteArray, QByteArray>> saved_;
};

struct Pty {
    int master = -1, slave = -1;
    QByteArray path;
    Pty() {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    QByteArray ReadAll() {
        QByteArray all;
        char buffer[256];
        ssize_t n;
        while ((n = read(master, buffer, sizeof buffer)) > 0) all += QByteArray(buffer, static_cast<int>(n));
        return all;
    }
};

// Ports the system reports without an identity: on-board ports, as the
// system lists them.
QList<platform::SystemPort> Unidentified(const QStringList& paths) {
    QList<platform::SystemPort> ports;
    for (const QString& path : paths) ports.append({path, QString()});
    return ports;
}

// The system's port list when the program first asks for it and later, when
// a lost COM number is opened again, and the path each COM number then names.
struct ReopenCase {
    const char* name;
    QList<platform::SystemPort> first, now;
    QStringList paths;  // COM1, COM2, ...
};
void PrintTo(const ReopenCase& c, std::ostream* os) { *os << c.name; }

const QString U0 = "/nonexistent/ttyUSB0", U1 = "/nonexistent/ttyUSB1", U2 = "/nonexistent/ttyUSB2",
              S0 = "/nonexistent/ttyS0";
const QString Box = "0403:6001:FT4711",
              Other = "067b:2303:", Alike = "1a86:7523:", Second = "067b:2303:PL0042";

class PortIdentityTest : public ::testing::TestWithParam<ReopenCase> {};

}  // namespace

// COMn names the adapter it was first listed with, found by its identity
// wherever the system now puts it, and never a device of another identity on
// its old path; a port the system gives no identity keeps its path.
TEST_P(PortIdentityTest, AReopenedPortNamesItsOwnAdapter) {
    PortEnvironment env;
    const ReopenCase& c = GetParam();
    QList<platform::SystemPort> present = c.first;
    platform::SetSystemPortSource([&] { return present; });
    for (int n = 1; n <= static_cast<int>(c.first.size()); ++n)
        EXPECT_EQ(PortPath(n).toStdString(), c.first[n - 1].path.toStdString());
    present = c.now;
    for (int n = 1; n <= static_cast<int>(c.paths.size()); ++n)
        EXPECT_EQ(PortPath(n).toStdString(), c.paths[n - 1].toStdString()) << "COM" << n;
    platform::SetSystemPortSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, PortIdentityTest,
    ::testing::Values(
        ReopenCase{"TwoAdaptersSwapPaths", {{U0, Box}, {U1, Second}}, {{U0, Second}, {U1, Box}}, {U1, U0}},
        // An adapter without a serial number is only taken on its own path,
        // also when it is the only one of its model: another device of that
        // model may be the one on another path.
        ReopenCase{"AnAdapterWithoutSerialIsNotFollowedToANewPath",
                   {{U0, Box}, {U1, Other}},
                   {{U0, Other}, {U1, Box}},
                   {U1, ""}},
        ReopenCase{"ALoneAdapterWithoutSerialKeepsItsPath", {{U0, Alike}}, {{U2, Alike}}, {""}},
        ReopenCase{"ALoneAdapterWithoutSerialBackOnItsPath", {{U0, Alike}}, {{U2, Box}, {U0, Alike}}, {U0}},
        ReopenCase{"AnotherAdapterOnTheOldPathIsNotOpened", {{U0, Box}}, {{U0, Other}}, {""}},
        ReopenCase{"BackOnANewPath", {{U0, Box}, {U1, Other}}, {{U1, Other}, {U2, Box}}, {U2, U1}},
        ReopenCase{"AwayAltogether", {{U0, Box}}, {}, {""}},
        ReopenCase{"APortWithoutIdentityKeepsItsPath", {{S0, ""}, {U0, Box}}, {{U0, Box}}, {S0, U0}},
        // Two adapters alike, with no serial number, cannot be told apart by
        // their identity: each keeps its own path, and only while a device
        // of that identity is on it.
        ReopenCase{
            "AlikeAdaptersKeepTheirPaths", {{U0, Alike}, {U1, Alike}}, {{U1, Alike}, {U2, Alike}}, {"", U1}},
        ReopenCase{"AlikeAdapterReplacedByAnother",
                   {{U0, Alike}, {U1, Alike}},
                   {{U0, Other}, {U1, Alike}},
                   {"", U1}}),
    [](const ::testing::TestParamInfo<ReopenCase>& info) { return info.param.name; });

// An adapter whose properties the system has not all set yet when it lists
// it (just plugged in) is listed for a moment without its serial number or
// without any identity. Each list, the path each COM number names then.
struct SettlingCase {
    const char* name;
    QList<QList<platform::SystemPort>> lists;  // the first list, then one per reopen
    QStringList com1;                          // COM1 after each reopen
};
void PrintTo(const SettlingCase& c, std::ostream* os) { *os << c.name; }

class SettlingAdapterTest : public ::testing::TestWithParam<SettlingCase> {};

TEST_P(SettlingAdapterTest, AnAdapterSeenWithoutItsIdentityIsLookedForAgain) {
    PortEnvironment env;
    const SettlingCase& c = GetParam();
    QList<platform::SystemPort> present = c.lists.front();
    platform::SetSystemPortSource([&] { return present; });
    EXPECT_EQ(PortPath(1).toStdString(), c.lists.front().front().path.toStdString());
    for (qsizetype i = 1; i < c.lists.size(); ++i) {
        present = c.lists[i];
        EXPECT_EQ(PortPath(1).toStdString(), c.com1[i - 1].toStdString()) << "reopen " << i;
    }
    platform::SetSystemPortSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, SettlingAdapterTest,
    ::testing::Values(
        // First listed before its serial number was read: the adapter on
        // that path with it is the same one, and from then on it is known by
        // its serial number wherever it goes.
        SettlingCase{"FirstListedWithoutItsSerialNumber",
                     {{{U0, "0403:6001:"}}, {{U0, Box}}, {{U2, Box}}, {{U0, "0403:6001:FT0001"}, {U2, Box}}},
                     {U0, U2, U2}},
        // Listed for a moment without any identity after a plug: not opened
        // then (it might be another device), looked for again at the next
        // reopen and found wherever it is.
        SettlingCase{"ListedForAMomentWithoutAnyIdentity",
                     {{{U0, Box}}, {{U0, ""}}, {{U0, Box}}, {{U2, ""}}, {{U2, Box}}},
                     {"", U0, "", U2}},
        SettlingCase{"ListedForAMomentWithoutItsSerialNumber",
                     {{{U0, Box}}, {{U1, "0403:6001:"}}, {{U1, Box}}},
                     {"", U1}}),
    [](const ::testing::TestParamInfo<SettlingCase>& info) { return info.param.name; });

TEST(LinkSerialPortTest, PortPathsFollowTheEnvironmentOrTheSystem) {
    PortEnvironment env;
    QStringList system;
    for (const auto& info : QSerialPortInfo::availablePorts()) system << info.systemLocation();
    std::sort(system.begin(), system.end());
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(PortPath(n), n <= system.size() ? system[n - 1] : QString()) << n;

    qputenv("CONFIGURATOR_COM2", "/tmp/devsim-a");
    qputenv("CONFIGURATOR_COM9", "/tmp/devsim-b");
    EXPECT_EQ(PortPath(2), "/tmp/devsim-a");
    EXPECT_EQ(PortPath(9), "/tmp/devsim-b");
    EXPECT_EQ(PortPath(1), "");  // only the named ports exist
    EXPECT_EQ(PortPath(16), "");
    EXPECT_EQ(PortPath(0), "");
    EXPECT_EQ(PortPath(17), "");

    // A snapshot keeps the list it took until it goes.
    {
        const platform::PortListSnapshot snapshot;
        qputenv("CONFIGURATOR_COM2", "/tmp/devsim-c");
        EXPECT_EQ(PortPath(2), "/tmp/devsim-a");
    }
    EXPECT_EQ(PortPath(2), "/tmp/devsim-c");
}

TEST(LinkSerialPortTest, OpensWithEitherSettingsTextAndRefusesABadOne) {
    PortEnvironment env;
    Pty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    qputenv("CONFIGURATOR_COM3", pty.path);
    SerialControl port;
    port.CommPort = 3;
    for (const char* settings : {"57600,N,8,1", "57600, n, 8, 1"}) {
        port.Settings = settings;
        EXPECT_TRUE(port.SetPortOpen(true)) << settings;
        EXPECT_TRUE(port.PortOpen());
        EXPECT_TRUE(port.SetPortOpen(false));
        EXPECT_FALSE(port.PortOpen());
    }
    for (const char* settings : {"fast", "57600,X,8,1", "57600,N,9,1", "57600,N,8"}) {
        port.Settings = settings;
        EXPECT_FALSE(port.SetPortOpen(true)) << settings;
        EXPECT_FALSE(port.PortOpen()) << settings;
    }
    port.Settings = "57600,N,8,1";
    port.CommPort = 4;  // no such port
    EXPECT_FALSE(port.SetPortOpen(true));
    EXPECT_FALSE(port.ErrorText().isEmpty());
}

TEST(LinkSerialPortTest, WritesCommandsAndReportsArrivalsOnlyWithAThreshold) {
    PortEnvironment env;
    Pty pty;
    termios raw{};
    tcgetattr(pty.slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(pty.slave, TCSANOW, &raw);
    qputenv("CONFIGURATOR_COM1", pty.path);
    SerialControl port;
    port.CommPort = 1;
    int events = 0;
    QObject::connect(&port, &SerialControl::OnComm, [&] { ++events; });
    ASSERT_TRUE(port.SetPortOpen(true));
    EXPECT_TRUE(port.Output("VERSION\r\n"));
    QDeadlineTimer deadline(5000);
    QByteArray written;
    while (!written.contains("\r\n") && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        written += pty.ReadAll();
    }
    EXPECT_EQ(written, "VERSION\r\n");

    // Threshold 0 (the probe): the program waits and reads, no event.
    (void)!write(pty.master, "OK 1\r\n", 6);
    EXPECT_TRUE(port.WaitForLine(5000));
    EXPECT_EQ(port.InBufferCount(), 6);
    EXPECT_EQ(port.Input(), "OK 1\r\n");
    EXPECT_EQ(events, 0);

    port.RThreshold = 1;
    (void)!write(pty.master, "OK 2\r\n", 6);
    deadline = QDeadlineTimer(5000);
    while (events == 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GE(events, 1);
    EXPECT_EQ(port.Input(), "OK 2\r\n");
    EXPECT_EQ(port.Input(), "");

    port.SetPortOpen(false);
    EXPECT_FALSE(port.Output("STATUS\r\n"));
    EXPECT_EQ(port.Input(), "");
    EXPECT_EQ(port.InBufferCount(), 0);
}

// The system's list closes up when an adapter goes: the numbers stay those
// of the list the program took first, so the box's COM number keeps naming
// the box's path, missing or not, and never the adapter after it.
TEST(LinkSerialPortTest, SystemPortNumbersStayThoseOfTheFirstListForTheWholeRun) {
    PortEnvironment env;
    QStringList present{"/nonexistent/ttyUSB1", "/nonexistent/ttyACM0", "/nonexistent/ttyUSB0"};
    int asked = 0;
    platform::SetSystemPortSource([&] {
        ++asked;
        return Unidentified(present);
    });
    const QStringList first{"/nonexistent/ttyACM0", "/nonexistent/ttyUSB0", "/nonexistent/ttyUSB1", ""};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(PortPath(n), first[n - 1]) << n;

    present.removeAll("/nonexistent/ttyUSB0");  // the box's adapter is pulled
    present << "/nonexistent/ttyUSB2";          // and another one plugged in
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(PortPath(n), first[n - 1]) << n;
    SerialControl port;
    port.CommPort = 2;
    EXPECT_FALSE(port.SetPortOpen(true));  // its own path is missing
    EXPECT_EQ(asked, 1);

    // A list of the system's taken anew only when its source changes.
    platform::SetSystemPortSource([&] { return Unidentified(present); });
    EXPECT_EQ(PortPath(2), "/nonexistent/ttyUSB1");
    platform::SetSystemPortSource(nullptr);
}
