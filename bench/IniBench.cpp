// Reading a catalogue section the way the tuning dialogs do, one INI read per
// key: the first read of a file (parse included) against reads from the
// parsed file that is kept while the file is unchanged; and the cost of the
// settings writes at shutdown. Figures only.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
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

}  // namespace
