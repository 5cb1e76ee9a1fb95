// STATUS polling of the whole program (its main window, scheduler and
// timers, started as the child "program") on a simulated transmodulator
// whose reads fail: a service list refused, never answered or unreadable, a
// CAM whose module information cannot be read ("Module, One"), and a line
// that garbles, cuts or leaves the line end off every Nth reply. The box is
// the kind the operator met them on: hardware 3.10, software 3.20, one
// satellite input, DVB-T out, a CAM. Each run counts the STATUS replies the
// program read whole (from its link trace), over the whole run and after
// the first seconds (the connect and the first failures' refreshes);
// ratio is the settled pace against the same box without the fault (for the
// garbled line: sending its replies in the same pieces), run before it.
//
// BM_RefusedReadsMended: the box refuses its tuning and channel reads for a
// while, then reports them again; the figure is how long after that the
// program has them answered (the half minute a read set aside could once
// wait is gone). Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <iterator>

#include "BenchChild.h"
#include "BenchLink.h"

namespace {

struct ReadFault {
    const char* name;
    QStringList options;   // of devsim, besides the box's kind
    const char* word;      // the read that fails, or nullptr
    const char* baseline;  // the row of the same box without the fault; nullptr for a baseline
};

const ReadFault kFaults[] = {
    {"none", {}, nullptr, nullptr},
    {"GETLISTTUNER_refused", {"--refuse-word", "GETLISTTUNER:99"}, "GETLISTTUNER", "none"},
    {"GETLISTTUNER_never_answered", {"--no-reply-word", "GETLISTTUNER"}, "GETLISTTUNER", "none"},
    {"GETLISTTUNER_unreadable", {"--unreadable-word", "GETLISTTUNER"}, "GETLISTTUNER", "none"},
    {"GETLISTCHANNEL_refused", {"--refuse-word", "GETLISTCHANNEL:99"}, "GETLISTCHANNEL", "none"},
    {"GETLISTCHANNEL_never_answered", {"--no-reply-word", "GETLISTCHANNEL"}, "GETLISTCHANNEL", "none"},
    {"CAMMODULEINFO_Module_One", {"--cam-module", "Module, One"}, "CAMMODULEINFO", "none"},
    {"junk_every_5", {"--junk-every", "5"}, nullptr, "none"},
    {"junk_every_6", {"--junk-every", "6"}, nullptr, "none"},
    {"junk_every_7", {"--junk-every", "7"}, nullptr, "none"},
    {"no_eol_every_5", {"--no-eol-every", "5"}, nullptr, "none"},
    {"no_eol_every_6", {"--no-eol-every", "6"}, nullptr, "none"},
    {"no_eol_every_7", {"--no-eol-every", "7"}, nullptr, "none"},
    {"split_16", {"--split", "16"}, nullptr, nullptr},
    {"garbage_every_5_split_16", {"--split", "16", "--garbage-every", "5"}, nullptr, "split_16"},
    {"garbage_every_6_split_16", {"--split", "16", "--garbage-every", "6"}, nullptr, "split_16"},
    {"garbage_every_7_split_16", {"--split", "16", "--garbage-every", "7"}, nullptr, "split_16"},
    {"garbage_every_6", {"--garbage-every", "6"}, nullptr, "none"},
};
constexpr int kFaultCount = static_cast<int>(std::size(kFaults));
const QStringList kBox{"--hard", "3.10", "--soft", "3.20", "--ci", "CAM", "--download-ms", "0"};
// The first seconds hold the connect's reads and the refreshes of the first
// failures.
constexpr double kSettleSeconds = 10;

// The settled pace of each row run so far, by name.
QMap<QString, double> settledPaces;

// Starts the program on the box behind `link`, its link trace (every
// exchange, with the seconds since it started) going to `trace`.
bool StartProgram(QProcess& child, const benchchild::ProgramHome& home, const QString& link,
                  const QString& trace) {
    QProcessEnvironment env = home.Environment(link);
    env.insert("QT_LOGGING_RULES", "configurator.link.debug=true");
    env.insert("QT_MESSAGE_PATTERN", "%{time process} %{message}");
    child.setProcessEnvironment(env);
    child.setStandardErrorFile(trace);
    child.start(QCoreApplication::applicationFilePath(), {"--child=program"});
    return benchchild::WaitShown(child, 60000);
}

struct Polls {
    int all = 0;
    int settled = 0;
};

// The STATUS exchanges of the trace answered with a whole reply (its 15
// fields), all of them and those after the first seconds.
Polls CountPolls(const QString& trace) {
    QFile file(trace);
    Polls polls;
    if (!file.open(QIODevice::ReadOnly)) return polls;
    static const QRegularExpression line(R"(^\s*([\d.]+) (>>>> TX : |<<<< RX : |---- Timeout)(.*)$)");
    bool statusSent = false;
    for (const QString& text : QString::fromLatin1(file.readAll()).split('\n')) {
        const auto m = line.match(text);
        if (!m.hasMatch()) continue;
        const QString kind = m.captured(2), rest = m.captured(3).trimmed();
        if (kind.startsWith(">>>>")) {
            statusSent = rest.startsWith("STATUS");
        } else if (kind.startsWith("<<<<") && statusSent) {
            if (rest.startsWith("OK") && rest.count(',') == 14) {
                ++polls.all;
                if (m.captured(1).toDouble() >= kSettleSeconds) ++polls.settled;
            }
            statusSent = false;
        } else {
            statusSent = false;
        }
    }
    return polls;
}

int Count(const QString& logPath, const QString& word) {
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpression command("^" + QRegularExpression::escape(word) + "( |$)");
    return static_cast<int>(QString::fromLatin1(file.readAll()).split('\n').filter(command).size());
}

void BM_PollOfABoxWithFailingReads(benchmark::State& state) {
    const ReadFault& fault = kFaults[state.range(0)];
    state.SetLabel(fault.name);
    const int runMs = static_cast<int>(state.range(1));
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString link = dir.filePath("com1"), log = dir.filePath("com1.log"),
                      trace = dir.filePath("trace.txt");
        QProcess box;
        if (const QString error = benchlink::StartDevsim(box, link, log, kBox + fault.options); !error.isEmpty()) {
            state.SkipWithError(error.toLocal8Bit().constData());
            return;
        }
        benchchild::ProgramHome home;
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        if (!home.Ready() || !StartProgram(child, home, link, trace)) {
            benchchild::Stop(child);
            state.SkipWithError("the program did not start");
            return;
        }
        benchlink::RunEventsFor(runMs);
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        benchchild::Stop(child);
        const Polls polls = CountPolls(trace);
        const double settled = polls.settled / std::max(1.0, seconds - kSettleSeconds);
        settledPaces[fault.name] = settled;
        state.counters["run_s"] = seconds;
        state.counters["polls"] = polls.all;
        state.counters["settled_polls_per_s"] = settled;
        const double base = fault.baseline ? settledPaces.value(fault.baseline) : settled;
        state.counters["ratio"] = base > 0 ? settled / base : 0;
        if (fault.word) state.counters["read_asked"] = Count(log, fault.word);
        state.counters["versions"] = Count(log, "VERSION");
        state.counters["lists_asked"] = Count(log, "GETLISTTUNER") + Count(log, "GETLISTCHANNEL");
        benchlink::SendControl(box, "quit");
        box.waitForFinished(5000);
    }
}
BENCHMARK(BM_PollOfABoxWithFailingReads)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kFaultCount - 1, 1), {30000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RefusedReadsMended(benchmark::State& state) {
    const int refusedMs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString link = dir.filePath("com1"), log = dir.filePath("com1.log"),
                      trace = dir.filePath("trace.txt");
        QProcess box;
        if (const QString error = benchlink::StartDevsim(
                box, link, log,
                kBox + QStringList{"--refuse-word", "GETTUNER:99", "--refuse-word", "GETCHANNEL:99"});
            !error.isEmpty()) {
            state.SkipWithError(error.toLocal8Bit().constData());
            return;
        }
        benchchild::ProgramHome home;
        QProcess child;
        if (!home.Ready() || !StartProgram(child, home, link, trace)) {
            benchchild::Stop(child);
            state.SkipWithError("the program did not start");
            return;
        }
        benchlink::RunEventsFor(refusedMs);
        const int tunerAsked = Count(log, "GETTUNER"), channelAsked = Count(log, "GETCHANNEL");
        benchlink::SendControl(box, "fault refuse-word GETTUNER:0");
        benchlink::SendControl(box, "fault refuse-word GETCHANNEL:0");
        QElapsedTimer mended;
        mended.start();
        // Both reads asked again, and so answered, since the box mended.
        const bool read = benchlink::RunUntil(
            [&] { return Count(log, "GETTUNER") > tunerAsked && Count(log, "GETCHANNEL") > channelAsked; }, 60000);
        state.counters["refused_s"] = refusedMs / 1000.0;
        state.counters["asked_while_refused"] = tunerAsked + channelAsked;
        state.counters["mended_after_ms"] = read ? static_cast<double>(mended.elapsed()) : -1;
        benchchild::Stop(child);
        benchlink::SendControl(box, "quit");
        box.waitForFinished(5000);
    }
}
BENCHMARK(BM_RefusedReadsMended)->Arg(20000)->Arg(60000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
