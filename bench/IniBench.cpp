// Reading a catalogue section the way the tuning dialogs do, one INI read per
// key: the first read of a file (parse included) against reads from the
// parsed file that is kept while the file is unchanged; the cost of the
// settings writes at shutdown, also of a settings file of 40 MiB against its
// start-up read; the memory that large files of anything, read as Load
// Config reads them and refused, leave behind, and the most a Load Config
// read of a 50 MiB file takes. Figures only.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "app/CatalogueDefaults.h"
#include "app/SettingsFile.h"
#include "configfiles/ConfigFormat.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Ini.h"
#include "platform/MsgBox.h"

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

// A line of /proc/self/status in MB (Linux): "VmRSS:" the resident memory
// now, "VmHWM:" the most it reached.
double StatusMb(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray name(field);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

double ResidentMb() { return StatusMb("VmRSS:"); }

// Makes the most resident memory count from now on (Linux): the peak of what
// follows is then read from VmHWM.
bool ResetPeakMemory() {
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lines of the operator's own, appended to a file until it has `size` bytes:
// notes kept in the file by hand or by another tool, or, with shortKeys, short
// keys of another tool ("k123=1").
void AppendNotes(QByteArray& bytes, qsizetype size, bool shortKeys = false) {
    bytes += "[notes]\r\n";
    for (int n = 0; bytes.size() < size; ++n)
        bytes += shortKeys ? "k" + QByteArray::number(n) + "=1\r\n"
                           : "note" + QByteArray::number(n) + "=kept as written by the operator, line " +
                                 QByteArray::number(n) + "\r\n";
}

bool WriteOld(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

// A settings file of 40 MiB: the nineteen settings, then notes (0: lines of
// about 50 bytes, 1: of about 12). Its start-up
// read (the nineteen reads of ReadSettings, the program then back in its
// event loop) against the shutdown's write of the nineteen settings with one
// of them changed (WriteSettings). The file's time stamp is set an hour back
// before each start, as for a file written by the run before. Medians of
// three rounds.
void BM_LargeSettingsShutdown(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    QByteArray bytes =
        "[serial]\r\nport=0\r\ntimer=5\r\ntimeout=2000\r\n[config]\r\nlanguage=eng\r\nlanguageselect=0\r\n"
        "splash=0\r\nadvanced=0\r\n[input a]\r\nsatellite=74\r\ntransponder=51\r\nregion=146\r\nchannel=8\r\n"
        "[input b]\r\nsatellite=74\r\ntransponder=51\r\nregion=146\r\nchannel=8\r\n[terrestrial a]\r\n"
        "region=146\r\nchannel=8\r\n[terrestrial b]\r\nregion=146\r\nchannel=8\r\n";
    AppendNotes(bytes, 40LL * 1024 * 1024, state.range(0) == 1);
    if (!WriteOld(path, bytes)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    const qsizetype size = bytes.size();
    bytes = QByteArray();
    int failures = 0;
    platform::SetMsgBoxAnswerer([&failures](const platform::MsgBoxRequest&) {
        ++failures;
        return QMessageBox::Ok;
    });
    std::vector<double> reads, writes;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            platform::IniClearCache();
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            app::ReadSettings(path, "eng", app::CatalogueRows{});
            reads.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            QCoreApplication::processEvents();
            model::AdvancedMode = model::AdvancedMode == 0 ? 1 : 0;
            timer.restart();
            app::WriteSettings(path);
            writes.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            QCoreApplication::processEvents();
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite) ||
                !file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime))
                state.SkipWithError("cannot set the file's time");
        }
    }
    platform::SetMsgBoxAnswerer(nullptr);
    const double read = Median(reads), write = Median(writes);
    state.counters["file_MB"] = static_cast<double>(size) / (1024 * 1024);
    state.counters["startup_read_ms"] = read;
    state.counters["shutdown_write_ms"] = write;
    state.counters["write_per_read"] = read > 0 ? write / read : 0;
    state.counters["write_failures"] = failures;
}
BENCHMARK(BM_LargeSettingsShutdown)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Load Config of a 50 MiB file on a satellite / DVB-T box: 0, random bytes
// (anything picked by mistake); 1, a configuration file with notes of many
// short lines after it. The most resident memory the read took beyond what
// the process held before it, against the file's size, and the time of the
// read (the window is frozen that long).
void BM_LoadConfigPeak(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.s2t");
    constexpr qsizetype kSize = 50LL * 1024 * 1024;
    {
        QByteArray bytes;
        if (state.range(0) == 0) {
            bytes = QByteArray(kSize, Qt::Uninitialized);
            QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        } else {
            bytes =
                "[input]\r\nfrequency=11766\r\nsymbolrate=27500\r\npolarization=1\r\ntone=0\r\n"
                "oscillator=1\r\n[output]\r\nfrequency=538.000\r\nfec=2\r\nmapping=2\r\nband=0\r\n"
                "mode=1\r\nguard=0\r\n[service]\r\nSID1=1001, 5, 0, Channel One\r\n";
            AppendNotes(bytes, kSize);
        }
        if (!WriteOld(path, bytes)) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    model::ResetToStart();
    model::InputType[0] = "SAT";
    model::InputType[1] = "NONE";
    model::OutputType[0] = model::OutputType[1] = "DVB-T";
    model::HardVersion = "3.10";
    model::SoftVersion = "4.00";
    model::DecimalSeparator = ".";
    platform::IniClearCache();
    QCoreApplication::processEvents();
    const double before = ResidentMb();
    const bool peakKnown = ResetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) benchmark::DoNotOptimize(configfiles::LoadConfigFile(path, 0, 0));
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double peak = StatusMb("VmHWM:") - before;
    QCoreApplication::processEvents();
    state.counters["file_MB"] = static_cast<double>(kSize) / (1024 * 1024);
    state.counters["peak_MB"] = peakKnown ? peak : -1;
    state.counters["peak_per_size"] = peakKnown ? peak / 50 : -1;
    state.counters["load_ms"] = ms;
    state.counters["rss_after_MB"] = ResidentMb() - before;
}
BENCHMARK(BM_LoadConfigPeak)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
