// config.ini is written at shutdown, and a shutdown can be cut short at any
// moment (power, a kill, a crash). A writer process writing the settings over
// and over is killed again and again; after every kill the file must hold
// either the old or the new settings, all nineteen keys of one run, byte for
// byte as a whole write leaves it, and the rest of the file untouched. A
// Save Config can be cut short the same way: the temporaries such kills
// leave in the save folder are gone after the next start.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "app/StartUp.h"
#include "common/ProgramHome.h"
#include "model/Settings.h"
#include "platform/Ini.h"

namespace {

// The nineteen settings in file order with the values of the two sets the
// writer alternates between. The port reads back as 0 in both: the program
// takes its port from the probe, not from the file.
struct Row {
    const char* section;
    const char* key;
    const char* first;
    const char* second;
};
const Row kRows[] = {
    {"serial", "port", "0", "0"},
    {"serial", "timer", "5", "250"},
    {"serial", "timeout", "2000", "9000"},
    {"config", "language", "eng", "fra"},
    {"config", "languageselect", "1", "0"},
    {"config", "splash", "1", "0"},
    {"config", "advanced", "0", "-1"},
    {"input a", "satellite", "74", "12"},
    {"input a", "transponder", "51", "7"},
    {"input a", "region", "146", "150"},
    {"input a", "channel", "8", "40"},
    {"input b", "satellite", "74", "13"},
    {"input b", "transponder", "51", "8"},
    {"input b", "region", "146", "151"},
    {"input b", "channel", "8", "41"},
    {"terrestrial a", "region", "146", "147"},
    {"terrestrial a", "channel", "8", "22"},
    {"terrestrial b", "region", "146", "148"},
    {"terrestrial b", "channel", "8", "23"},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));
const QString kMissing = QStringLiteral("<missing>");

// Lines of the operator's own after the settings: a write must keep them, and
// they make every write long enough to be caught in the middle.
QByteArray Notes() {
    QByteArray notes = "[notes]\r\n";
    for (int i = 0; i < 400; ++i)
        notes += "note" + QByteArray::number(i) + "=kept as written, whatever happens to the settings\r\n";
    return notes;
}

// The file a whole write of these values leaves.
QByteArray FileWith(const std::vector<QString>& values) {
    QByteArray bytes;
    QByteArray section;
    for (int i = 0; i < kRowCount; ++i) {
        if (section != kRows[i].section) {
            section = kRows[i].section;
            bytes += "[" + section + "]\r\n";
        }
        bytes += QByteArray(kRows[i].key) + "=" + values[i].toLatin1() + "\r\n";
    }
    return bytes + Notes();
}

std::vector<QString> SetValues(bool second) {
    std::vector<QString> values;
    for (const Row& row : kRows) values.push_back(QString::fromLatin1(second ? row.second : row.first));
    return values;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Waits until the writer has reported `writes` whole writes.
bool WaitForWrites(QProcess& writer, int writes, QByteArray& output) {
    QDeadlineTimer deadline(30000);
    while (output.count('\n') < writes) {
        if (deadline.hasExpired() || writer.state() != QProcess::Running) return false;
        writer.waitForReadyRead(200);
        output += writer.readAllStandardOutput();
    }
    return true;
}

// What the file holds after a kill: empty when it is a whole write's file, or
// what is wrong with it.
QString Problem(const QString& path) {
    const QByteArray bytes = ReadBytes(path);
    platform::IniClearCache();
    std::vector<QString> values;
    std::vector<int> sets;  // per key that differs between the sets: 1 or 2
    for (const Row& row : kRows) {
        const QString value = platform::IniGetString(path, row.section, row.key, kMissing);
        if (value != QLatin1String(row.first) && value != QLatin1String(row.second))
            return QStringLiteral("[%1] %2 holds \"%3\"").arg(row.section, row.key, value);
        values.push_back(value);
        if (qstrcmp(row.first, row.second) != 0) sets.push_back(value == QLatin1String(row.first) ? 1 : 2);
    }
    if (bytes != FileWith(values)) return QStringLiteral("the file is not what a whole write leaves");
    // All the settings of one run: a kill between two keys must not leave
    // some of the old set beside some of the new.
    if (std::count(sets.begin(), sets.end(), 1) != 0 && std::count(sets.begin(), sets.end(), 2) != 0)
        return QStringLiteral("the keys hold some of the old settings and some of the new");
    return {};
}

QString WriterPath() { return QFileInfo(QStringLiteral(CONFIGURATOR_PATH)).dir().filePath("ini-writer"); }

// How long one whole write takes on this machine and build, in nanoseconds:
// the time between the writer's reports of its second and fifth writes, over
// three. A sanitizer build writes many times slower than a release build, and
// the kills must spread over a whole write whatever its pace.
qint64 WriteDurationNs(const QStringList& arguments) {
    QProcess writer;
    writer.start(WriterPath(), arguments);
    if (!writer.waitForStarted(10000)) return 0;
    QByteArray output;
    qint64 duration = 0;
    if (WaitForWrites(writer, 2, output)) {
        QElapsedTimer timer;
        timer.start();
        if (WaitForWrites(writer, 5, output)) duration = timer.nsecsElapsed() / 3;
    }
    writer.kill();
    writer.waitForFinished(10000);
    return duration;
}

}  // namespace

TEST(IniKill, AKilledWriteLeavesTheOldOrTheNewSettingsNeverAPartialFile) {
    ASSERT_TRUE(QFileInfo(WriterPath()).isExecutable())
        << "build the ini-writer tool: " << WriterPath().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("config.ini");
    const QString first = dir.filePath("first.ini");
    const QString second = dir.filePath("second.ini");
    ASSERT_TRUE(WriteBytes(ini, FileWith(SetValues(false))));
    ASSERT_TRUE(WriteBytes(first, FileWith(SetValues(false))));
    ASSERT_TRUE(WriteBytes(second, FileWith(SetValues(true))));

    // Kills spread over the span of a whole write and a little more, and at
    // least over three milliseconds.
    const qint64 spanUs = std::max<qint64>(3000, WriteDurationNs({ini, first, second}) * 5 / 4 / 1000);
    ASSERT_TRUE(WriteBytes(ini, FileWith(SetValues(false))));

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", kills spread over " + std::to_string(spanUs) + " us");
    constexpr int kKills = 80;
    int heldFirst = 0, heldSecond = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess writer;
        // The first write of a run changes the file: it gets the set it does
        // not hold yet.
        const bool holdsSecond = ReadBytes(ini).contains("timer=250");
        writer.start(WriterPath(), {ini, holdsSecond ? first : second, holdsSecond ? second : first});
        ASSERT_TRUE(writer.waitForStarted(10000)) << writer.errorString().toStdString();
        QByteArray output;
        const int writes = random.bounded(0, 3);
        ASSERT_TRUE(WaitForWrites(writer, writes, output))
            << "the writer stopped: " << writer.readAllStandardError().toStdString();
        // A few hundred microseconds more or less move the kill across every
        // step of the write under way (a busy wait: a sleep is far coarser).
        QElapsedTimer jitter;
        jitter.start();
        const qint64 jitterNs = random.bounded(0, static_cast<int>(spanUs)) * qint64{1000};
        while (jitter.nsecsElapsed() < jitterNs) {
        }
        ASSERT_EQ(writer.state(), QProcess::Running)
            << "the writer stopped: " << writer.readAllStandardError().toStdString();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));

        const QString problem = Problem(ini);
        ASSERT_TRUE(problem.isEmpty()) << "after kill " << kill << ": " << problem.toStdString() << "\n"
                                       << ReadBytes(ini).left(600).toStdString();
        const QByteArray now = ReadBytes(ini);
        ASSERT_TRUE(now == FileWith(SetValues(false)) || now == FileWith(SetValues(true)));
        (now == FileWith(SetValues(true)) ? heldSecond : heldFirst) += 1;
    }
    // Kills came both before and after writes had replaced the file, or the
    // test proved nothing about the moment of a kill.
    EXPECT_GT(heldFirst, 0);
    EXPECT_GT(heldSecond, 0);
}

namespace {

// Busy-waits a random time below spanUs microseconds: a sleep is far coarser
// than the steps of a write.
void Jitter(QRandomGenerator& random, qint64 spanUs) {
    QElapsedTimer jitter;
    jitter.start();
    const qint64 jitterNs = random.bounded(0, static_cast<int>(spanUs)) * qint64{1000};
    while (jitter.nsecsElapsed() < jitterNs) {
    }
}

// The files in folder whose names are those of the temporaries of a write.
QStringList Leftovers(const QString& folder) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (!platform::IniLeftoverTarget(name).isEmpty()) names << name;
    return names;
}

// What the writer's save holds whole: its input first, its last service last.
bool WholeSave(const QByteArray& bytes) {
    return bytes.startsWith("[input]\r\nfrequency=") &&
           bytes.endsWith("SID400=1399, 99, 0, Service number 399\r\n");
}

}  // namespace

// A writer saving a configuration file as Save Config does is killed again
// and again at any moment of a save, each time while saving a file of its
// own name; every file is whole after the kill. Temporaries of the form the
// writes give theirs stand beside what the kills left, so that the clean-up
// is seen however few the kills left. The next start of the program removes
// every temporary of a configuration file, and only those: the files, a
// temporary of a file that is no configuration file, the operator's copies of
// files whatever their names and names of other forms stay.
TEST(IniKill, ASaveKilledInTheMiddleLeavesNoTemporaryAfterTheNextStart) {
    ASSERT_TRUE(QFileInfo(WriterPath()).isExecutable())
        << "build the ini-writer tool: " << WriterPath().toStdString();
    testsupport::ProgramHome home;
    ASSERT_TRUE(home.Ready());
    const QString folder = QDir::cleanPath(home.ConfigFolder() + "../save");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString probe = folder + "/probe.s2t";
    const qint64 spanUs = std::max<qint64>(3000, WriteDurationNs({"--save", probe}) * 5 / 4 / 1000);
    QFile::remove(probe);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", kills spread over " + std::to_string(spanUs) + " us");
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        const QString path = folder + QString("/box%1.s2t").arg(kill);
        QProcess writer;
        writer.start(WriterPath(), {"--save", path});
        ASSERT_TRUE(writer.waitForStarted(10000)) << writer.errorString().toStdString();
        QByteArray output;
        ASSERT_TRUE(WaitForWrites(writer, random.bounded(1, 3), output))
            << "the writer stopped: " << writer.readAllStandardError().toStdString();
        Jitter(random, spanUs);
        ASSERT_EQ(writer.state(), QProcess::Running)
            << "the writer stopped: " << writer.readAllStandardError().toStdString();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_TRUE(WholeSave(ReadBytes(path))) << "after kill " << kill;
    }
    const QStringList leftByKills = Leftovers(folder);
    QStringList leftovers =
        leftByKills + QStringList{".box0.s2t.configurator-tmp-GPriIW", ".box1.s2t.configurator-tmp-a1B2c3",
                                  ".BOX.S2C.configurator-tmp-Zz09aQ"};
    for (const QString& name : leftovers.mid(leftByKills.size()))
        ASSERT_TRUE(WriteBytes(folder + "/" + name, ReadBytes(folder + "/box0.s2t")));

    // Beside them: names that are no temporary of a configuration file, the
    // operator's copies of files among them, and the older form
    // "<file>.XXXXXX", which no rule tells from such a copy.
    const QStringList others{".notes.txt.configurator-tmp-GPriIW",
                             ".config.ini.configurator-tmp-GPriIW",
                             ".box.s2t.configurator-tmp-GPriI",
                             ".box.s2t.configurator-tmp-GPriIW7",
                             "box0.s2t.GPriIW",
                             "box.s2t.backup",
                             "mybox.s2t.abc123",
                             "Plant.S2C.OLD001",
                             "site-a.t2s.before",
                             "archive.a2t.2024v1",
                             "box.s2t.bak",
                             "box.s2t"};
    for (const QString& name : others) ASSERT_TRUE(WriteBytes(folder + "/" + name, "kept\r\n"));
    ASSERT_TRUE(QDir().mkpath(folder + "/.box.s2t.configurator-tmp-Folder"));
    QStringList before =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);

    ASSERT_TRUE(app::StartProgram());
    ASSERT_EQ((model::DataFolder + "save").toStdString(), folder.toStdString());
    const QStringList after =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : leftovers) before.removeAll(name);
    EXPECT_EQ(after.join(", ").toStdString(), before.join(", ").toStdString())
        << "left by kills: " << leftByKills.join(", ").toStdString();
    app::SaveSettingsAndQuit();
}
