// Reading a catalogue section the way the tuning dialogs do, one INI read per
// key: the first read of a file (parse included) against reads from the
// parsed file that is kept while the file is unchanged; the cost of the
// settings writes at shutdown; and the memory that large files of anything,
// read as Load Config reads them and refused, leave behind. Figures only.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/Ini.h"

namespace {

constexpr int kKeys = 600;

// A catalogue of twelve satellites, the last with 600 transponders, its time
// stamp an hour old as for an installed file.
struct Catalogue {
    QTemporaryDir dir;
    QString path;
    QStringList keys;
    Catalogue() {
        path = dir.filePath("transponder.ini");
        QByteArray text = "; catalogue\r\n[List]\r\n";
        for (int s = 0; s < 12; ++s)
            text += QByteArray::number(1000 + s) + "=Satellite " + QByteArray::number(s) + "\r\n";
        for (int s = 0; s < 12; ++s) {
            const int count = s == 11 ? kKeys : 60;
            text += "[" + QByteArray::number(1000 + s) + "]\r\n0=" + QByteArray::number(count) + "\r\n";
            for (int i = 1; i <= count; ++i)
                text += QByteArray::number(i) + "=" + QByteArray::number(10700 + i) +
                        ",V,27500,DVBS,3/4,QPSK,V\r\n";
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text);
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        }
        keys.append("0");
        for (int i = 1; i <= kKeys; ++i) keys.append(QString::number(i));
    }
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

void ReadSection(const Catalogue& c) {
    for (const QString& key : c.keys)
        benchmark::DoNotOptimize(platform::IniGetString(c.path, "1011", key, ""));
}

void BM_SectionFirstRead(benchmark::State& state) {
    const Catalogue& c = TheCatalogue();
    for (auto _ : state) {
        platform::IniClearCache();
        ReadSection(c);
    }
    state.counters["reads/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * c.keys.size(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SectionFirstRead)->Unit(benchmark::kMicrosecond);

void BM_SectionCached(benchmark::State& state) {
    const Catalogue& c = TheCatalogue();
    ReadSection(c);
    const int parsesBefore = platform::IniParseCount();
    for (auto _ : state) ReadSection(c);
    state.counters["reads/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * c.keys.size(),
                                                   benchmark::Counter::kIsRate);
    state.counters["parses"] = platform::IniParseCount() - parsesBefore;
}
BENCHMARK(BM_SectionCached)->Unit(benchmark::kMicrosecond);

void BM_KeyListCached(benchmark::State& state) {
    const Catalogue& c = TheCatalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::IniGetString(c.path, "List", QString(), QString()));
}
BENCHMARK(BM_KeyListCached)->Unit(benchmark::kMicrosecond);

// The nineteen settings writes of a shutdown, each a rewrite of the file
// through a temporary file.
void BM_SettingsWrites(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QStringList sections = {"serial", "config", "input a", "input b", "terrestrial a", "terrestrial b"};
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < 19; ++k)
            platform::IniWriteString(path, sections[k % sections.size()], "key" + QString::number(k),
                                     QString::number(round));
    }
    state.counters["writes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 19, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SettingsWrites)->Unit(benchmark::kMillisecond);

// The resident memory of the process, in MB (Linux).
double ResidentMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// Six files of 50 MB of random bytes, each read as Load Config reads a file
// (the key lists of the sections it looks in) and then left, the program back
// in its event loop: the resident memory after each, the most it reached, and
// the time of a load.
void BM_RefusedLargeFiles(benchmark::State& state) {
    QTemporaryDir dir;
    QStringList paths;
    for (quint32 n = 0; n < 6; ++n) {
        QByteArray bytes(50 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(n + 1).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        paths << dir.filePath(QString("random%1.s2t").arg(n));
        QFile file(paths.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the files");
            return;
        }
    }
    const QStringList sections = {"input", "output", "service", "camconfig", "networkid", "mode"};
    platform::IniClearCache();
    QCoreApplication::processEvents();
    const double before = ResidentMb();
    double most = before, after = before;
    qint64 loadNs = 0;
    for (auto _ : state) {
        for (int n = 0; n < paths.size(); ++n) {
            QElapsedTimer timer;
            timer.start();
            for (const QString& section : sections)
                benchmark::DoNotOptimize(platform::IniGetString(paths[n], section, QString(), QString()));
            loadNs += timer.nsecsElapsed();
            most = std::max(most, ResidentMb());
            QCoreApplication::processEvents();
            after = ResidentMb();
            state.counters["rss_after_" + std::to_string(n + 1) + "_MB"] = after;
        }
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_most_MB"] = most;
    state.counters["cache_MB"] = static_cast<double>(platform::IniCacheBytes()) / (1024 * 1024);
    state.counters["load_ms"] = loadNs / 1e6 / (static_cast<double>(state.iterations()) * paths.size());
}
BENCHMARK(BM_RefusedLargeFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
