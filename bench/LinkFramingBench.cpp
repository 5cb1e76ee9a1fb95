// Framing a service list that arrives a few characters per receive event, as
// with a receive threshold of 1: the cost per line must stay the same however
// long the list (200 and 2000 lines), so a long list never slows the window.
// Figures only.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include "link/Framing.h"
#include "link/Parsers.h"
#include "model/DeviceModel.h"

namespace {

// "OK n" and n service lines, each ended by CR LF.
QString ListReply(int lines) {
    QString text = QStringLiteral("OK %1\r\n").arg(lines);
    for (int i = 0; i < lines; ++i)
        text +=
            QStringLiteral("%1, %2, Service number %1 of the list\r\n").arg(1000 + i).arg(i % 2 ? "T" : "r");
    return text;
}

// The reply cut into receive events of `chunk` characters.
QStringList Pieces(const QString& text, int chunk) {
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); at += chunk) pieces << text.mid(at, chunk);
    return pieces;
}

void BM_FrameListFewBytesPerEvent(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int chunk = static_cast<int>(state.range(1));
    const QStringList pieces = Pieces(ListReply(lines), chunk);
    for (auto _ : state) {
        devlink::ReplyFraming framing;
        for (const QString& piece : pieces) framing.Receive(piece, 6);
        if (framing.ReplyReady != model::True) state.SkipWithError("list not complete");
        benchmark::DoNotOptimize(framing.ReplyText().size());
    }
    state.counters["lines"] = lines;
    state.counters["events"] = static_cast<double>(pieces.size());
    // Seconds per line of the list: equal figures for 200 and 2000 lines mean linear framing.
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameListFewBytesPerEvent)->Args({200, 4})->Args({2000, 4})->Args({200, 16})->Args({2000, 16});

void BM_ParseStatus(benchmark::State& state) {
    model::ResetToStart();
    model::InputType[0] = "SAT";
    const QString reply =
        QStringLiteral("OK 38000000, 30000000, 24000000, 0, 40, 50, 0, 100, 0, 1, 80, 90, 0, 0, 1\r\n");
    for (auto _ : state) {
        QString text = reply;
        benchmark::DoNotOptimize(devlink::ParseStatus(text, 0, -1));
    }
}
BENCHMARK(BM_ParseStatus);

}  // namespace
