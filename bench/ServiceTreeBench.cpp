// How long the main window takes to apply a long service list: a simulated
// "GETLISTTUNER" reply of 2000 services filling an empty input tree, the
// same list applied again over the filled tree (the usual case between filter
// changes), and a "GETLISTCHANNEL" reply of 500 services rebuilding the
// output tree. The window is shown, so the tree's layout and the scroll to
// its last node are part of the figure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedTree.h"

namespace {

const char* const TypeCodes[] = {"T", "t", "R", "r", "D"};

QString TunerList(int services) {
    QString reply = QString("OK %1\r\n").arg(services);
    for (int i = 0; i < services; ++i)
        reply += QString("%1, %2, Service number %1\r\n").arg(1000 + i).arg(TypeCodes[i % 5]);
    return reply;
}

QString ChannelList(int services) {
    QString reply = QString("OK %1\r\n").arg(services);
    for (int i = 0; i < services; ++i)
        reply += QString("%1, %2, Service number %1, %3, %4\r\n")
                     .arg(1000 + i)
                     .arg(TypeCodes[i % 5])
                     .arg(i + 1)
                     .arg(i % 2);
    return reply;
}

std::unique_ptr<frmMain> ShownWindow() {
    model::ResetToStart();
    model::LanguageCode = "eng";
    model::DecimalSeparator = ".";
    model::DeviceModeWord = "REMULTIPLEXER";
    auto window = std::make_unique<frmMain>();
    window->show();
    QApplication::processEvents();
    return window;
}

void Apply(frmMain& window, const QString& reply, bool clear) {
    QString buffer = reply;
    std::int16_t side = 0;
    if (clear) model::ClearInputTree[0] = model::True;
    const int result = window.ParseListTuner(buffer, side);
    if (result != 0) throw std::runtime_error("the list was not applied");
    // The layout and the scroll to the last node run once the parser is done.
    QApplication::processEvents();
}

void BM_InputTreeFill2000(benchmark::State& state) {
    auto window = ShownWindow();
    const QString reply = TunerList(2000);
    for (auto _ : state) Apply(*window, reply, true);
    state.counters["nodes"] = window->TreeViewInput[0]->Count();
}
BENCHMARK(BM_InputTreeFill2000)->Unit(benchmark::kMillisecond);

void BM_InputTreeUpdate2000(benchmark::State& state) {
    auto window = ShownWindow();
    const QString reply = TunerList(2000);
    Apply(*window, reply, true);
    for (auto _ : state) Apply(*window, reply, false);
    state.counters["nodes"] = window->TreeViewInput[0]->Count();
}
BENCHMARK(BM_InputTreeUpdate2000)->Unit(benchmark::kMillisecond);

void BM_OutputTreeRebuild500(benchmark::State& state) {
    auto window = ShownWindow();
    Apply(*window, TunerList(2000), true);
    const QString reply = ChannelList(500);
    for (auto _ : state) {
        QString buffer = reply;
        std::int16_t side = 0;
        if (window->ParseListChannel(buffer, side) != 0) throw std::runtime_error("the list was not applied");
        QApplication::processEvents();
    }
    state.counters["nodes"] = window->TreeViewOutput[0]->Count();
}
BENCHMARK(BM_OutputTreeRebuild500)->Unit(benchmark::kMillisecond);

}  // namespace
