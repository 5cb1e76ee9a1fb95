// One main for every benchmark: a QApplication (offscreen unless a platform
// is given) so that window, timer and serial benchmarks can run. Started
// with --child=..., the binary is one of the programs that the process
// benchmarks measure instead.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchChild.h"

int main(int argc, char** argv) {
    if (const int status = benchchild::RunIfChild(argc, argv); status >= 0) return status;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
