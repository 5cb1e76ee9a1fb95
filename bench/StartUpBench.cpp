// Start-up with the system's own serial ports: from starting the process to
// the main window on the screen, against a bare Qt program from its start to
// its empty window, the two started in turn so that both meet the same
// machine. The medians of several starts and their ratio are printed, with
// what the system offers: its serial ports and how many of them open. The
// probe waits up to 200 ms on a port that opens and does not answer, so each
// of those adds up to 200 ms that no change of the program can save.
// Figures only; nothing is asserted.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <vector>

#include "BenchChild.h"

namespace {

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds from starting the child to its window being shown, or -1.
double StartToShown(const QString& kind, const QProcessEnvironment& env) {
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    benchchild::StartChild(child, kind, env);
    const bool shown = benchchild::WaitShown(child, 60000);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    benchchild::Stop(child);
    return shown ? ms : -1;
}

void BM_StartUpAgainstBareQt(benchmark::State& state) {
    const auto ports = QSerialPortInfo::availablePorts();
    int opening = 0;
    for (const QSerialPortInfo& info : ports) {
        QSerialPort port(info);
        if (port.open(QIODevice::ReadWrite)) ++opening;
    }
    const int starts = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<double> program, bare;
        for (int i = 0; i < starts; ++i) {
            // A home per start: nothing left behind by the start before.
            benchchild::ProgramHome home;
            if (!home.Ready()) break;
            const double p = StartToShown("program", home.Environment());
            const double b = StartToShown("bare", home.Environment());
            if (p < 0 || b < 0) break;
            program.push_back(p);
            bare.push_back(b);
        }
        if (static_cast<int>(program.size()) < starts) {
            state.SkipWithError("a child did not show its window");
            break;
        }
        const double p = Median(program), b = Median(bare);
        state.counters["program_ms"] = p;
        state.counters["bare_ms"] = b;
        state.counters["ratio"] = b > 0 ? p / b : 0;
        state.counters["system_ports"] = static_cast<double>(ports.size());
        state.counters["ports_opening"] = opening;
    }
}
BENCHMARK(BM_StartUpAgainstBareQt)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
