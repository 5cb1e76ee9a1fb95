// How soon a window that waits for the box's values opens after one click:
// the whole program on a simulated transmodulator that answers at once
// (hardware 3.10, software 4.00, one input), whose working mode the connect
// does not read. Once the box is connected and its status polled, Config >
// Working Mode is chosen once; the figure is the time from that click until
// the window is up, the median and the longest of several starts, with how
// many of them found the working mode read before the click. Figures only;
// nothing is asserted.
#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "BenchChild.h"
#include "BenchLink.h"

namespace {

constexpr int kDeadlineMs = 60000;

// The child's next line, or "" at the deadline or once it ended.
QByteArray NextLine(QProcess& child, const QDeadlineTimer& deadline) {
    while (!child.canReadLine()) {
        if (child.state() != QProcess::Running || deadline.hasExpired()) return {};
        child.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    return child.readLine().trimmed();
}

// One start: whether the working mode was read before the click, and the
// milliseconds from the click to the window, -1 when it did not open.
struct Start {
    bool readBefore = false;
    double openedMs = -1;
};

Start OneStart() {
    Start start;
    QTemporaryDir dir;
    const QString link = dir.filePath("com1"), log = dir.filePath("com1.log");
    QProcess box;
    if (!benchlink::StartDevsim(box, link, log, {"--hard", "3.10", "--soft", "4.00", "--ci", "FREE"})
             .isEmpty())
        return start;
    benchchild::ProgramHome home;
    QProcess child;
    if (home.Ready()) {
        benchchild::StartChild(child, "waiting-window", home.Environment(link));
        const QDeadlineTimer deadline(kDeadlineMs);
        if (child.waitForStarted(kDeadlineMs)) {
            const QByteArray read = NextLine(child, deadline);
            start.readBefore = read == "read 1";
            const QByteArray opened = NextLine(child, deadline);
            if (opened.startsWith("opened ")) start.openedMs = opened.mid(7).toDouble();
        }
        benchchild::Stop(child);
    }
    benchlink::SendControl(box, "quit");
    box.waitForFinished(5000);
    return start;
}

void BM_WaitingWindowOpensAfterOneClick(benchmark::State& state) {
    const int starts = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<double> opened;
        int readBefore = 0;
        for (int i = 0; i < starts; ++i) {
            const Start start = OneStart();
            if (start.openedMs < 0) break;
            opened.push_back(start.openedMs);
            if (start.readBefore) ++readBefore;
        }
        if (static_cast<int>(opened.size()) < starts) {
            state.SkipWithError("a window did not open after its click");
            break;
        }
        std::sort(opened.begin(), opened.end());
        state.counters["click_to_window_median_ms"] = opened[opened.size() / 2];
        state.counters["click_to_window_max_ms"] = opened.back();
        state.counters["read_before_click"] = readBefore;
    }
}
BENCHMARK(BM_WaitingWindowOpensAfterOneClick)
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
