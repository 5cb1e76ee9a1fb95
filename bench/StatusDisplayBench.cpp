// What the 200 ms status display costs: one tick of a two-input
// remultiplexer whose every value changes from one tick to the next, with
// every redraw flag raised (the worst tick: all labels rewritten), alone and
// with the repaint it causes; the ticks of a quiet box, on which nothing
// changed or only its meters and bit rates drift, with the paint events they
// cause counted over the window and over the tab sets beneath the panels'
// controls; and the reset of the device data that the link runs on every
// scheduler tick while the port is closed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <memory>

#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedTree.h"
#include "platform/TabSet.h"

namespace {

std::unique_ptr<frmMain> MakeWindow() {
    model::ResetToStart();
    model::LanguageCode = "eng";
    model::DecimalSeparator = ".";
    model::AppTitle = "Configurator";
    model::AdvancedMode = 1;
    model::HardVersion = "4.00";
    model::SoftVersion = "4.10";
    model::SerialNumber = "12345";
    model::InputType[0] = "SAT";
    model::InputType[1] = "DTT";
    model::OutputType[0] = "DVB-C";
    model::OutputType[1] = "DVB-S";
    model::DeviceModeWord = "REMULTIPLEXER";
    model::DualInput = model::True;
    auto window = std::make_unique<frmMain>();
    window->RefreshLanguage();
    // After the window's Load, which starts without a port: bit rates are
    // written only after a good exchange.
    model::LinkPhase = 5;
    window->show();
    QApplication::processEvents();
    return window;
}

// Trees as a listed device leaves them: the tick searches them, the reset empties them.
void FillTrees(frmMain& window) {
    for (int side = 0; side < 2; ++side) {
        for (platform::KeyedTree* tree : {window.TreeViewInput[side], window.TreeViewOutput[side]}) {
            tree->Clear();
            tree->Add(nullptr, platform::TreeRelationship::Last, "Root", "root", 8);
            for (int i = 0; i < 200; ++i)
                tree->Add("Root", platform::TreeRelationship::Child, QString("S%1%2").arg(side).arg(i),
                          "service", 12);
        }
    }
}

// New values on both sides, as a STATUS poll and the read-backs would bring.
void ChangeModel(int n) {
    for (int side = 0; side < 2; ++side) {
        model::InputRecord& in = model::InputData[side];
        in.SatFrequency = 10700 + n % 2000;
        in.SatSymbolRate = 27500 + n % 7;
        in.SatPolarization = static_cast<std::uint8_t>(n % 3);
        in.SatTone = static_cast<std::uint8_t>(n % 2);
        in.SatOscillator = static_cast<std::uint8_t>(n % 3);
        in.SatLevel = 25 + n % 200;
        in.SatQuality = 1000 + n % 8000;
        in.SatLocked = static_cast<std::uint8_t>(n % 2);
        in.SatListState = static_cast<std::int16_t>(n % 3);
        in.SatListPercent = static_cast<std::int16_t>(n % 101);
        in.SatBitrate = 38000000 + n;
        in.DttFrequency = 474.0f + static_cast<float>(n % 400);
        in.DttChannelName = n % 2 ? "C21" : "";
        in.DttBand = static_cast<std::uint8_t>(n % 4);
        in.DttOffset = static_cast<float>(n % 250) - 125.0f;
        in.DttLevel = static_cast<std::int16_t>(n % 100);
        in.DttQuality = static_cast<std::int16_t>(n % 100);
        in.DttLocked = static_cast<std::uint8_t>(n % 2);
        in.DttListPercent = static_cast<std::int16_t>(n % 101);
        in.DttBitrate = 24000000 + n;
        model::OutputRecord& out = model::OutputData[side];
        out.DvbcFrequency = out.DvbsFrequency = 306.0f + static_cast<float>(n % 500);
        out.DvbcMapping = static_cast<std::uint8_t>(n % 5);
        out.DvbcRolloff = out.DvbsRolloff = static_cast<std::uint8_t>(n % 3);
        out.DvbcSymbolRate = out.DvbsSymbolRate = static_cast<std::int16_t>(6900 + n % 100);
        out.DvbsFec = static_cast<std::uint8_t>(n % 5);
        out.DvbcFifoAverage = out.DvbsFifoAverage = static_cast<std::int16_t>(n % 100);
        out.DvbcFifoMax = out.DvbsFifoMax = static_cast<std::int16_t>((n + 7) % 100);
        out.DvbcLocked = out.DvbsLocked = static_cast<std::uint8_t>(n % 2);
        out.DvbcOverflow = out.DvbsOverflow = static_cast<std::uint8_t>((n / 2) % 2);
        out.DvbcBitrate = out.DvbsBitrate = 30000000 + n;
        model::ServiceSelection[side].RemuxBitrate = 20000000 + n;
        model::ServiceSelection[side].OverflowCount = n;
        model::NitData[side].NetworkId = n;
        model::NitData[side].NetworkIdState = static_cast<std::uint8_t>(n % 2);
        model::RedrawInput[side] = model::RedrawOutput[side] = model::RedrawNit[side] = model::True;
    }
    model::OutputMode = static_cast<std::uint8_t>(n % 7);
    model::RedrawModeMenu = model::True;
}

void BM_StatusDisplayTick(benchmark::State& state) {
    const bool repaint = state.range(0) != 0;
    auto window = MakeWindow();
    FillTrees(*window);
    int n = 0;
    for (auto _ : state) {
        ChangeModel(++n);
        window->TimerRefresh_Timer();
        if (repaint) QApplication::processEvents();
    }
    state.SetLabel(repaint ? "tick and repaint, ms of CPU per tick" : "tick alone, ms of CPU per tick");
}
BENCHMARK(BM_StatusDisplayTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Paint events of every widget of the program, and of the tab sets among
// them (what lies beneath the panels' controls).
class PaintCounter : public QObject {
public:
    long long paints = 0;
    long long tabSetPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        ++paints;
        if (qobject_cast<platform::TabSet*>(watched)) ++tabSetPaints;
        return false;
    }
};

// The quiet box's poll as STATUS brings it: no redraw flag, the tuning as it
// was, only the level, quality, FIFO fill and bit rates drifting, enough to
// light other segments and change the bit-rate texts.
void Drift(int direction) {
    for (int side = 0; side < 2; ++side) {
        model::InputRecord& in = model::InputData[side];
        in.SatLevel += 2000 * direction;
        in.SatQuality += 2000 * direction;
        in.DttLevel = static_cast<std::int16_t>(in.DttLevel + 20 * direction);
        in.DttQuality = static_cast<std::int16_t>(in.DttQuality + 20 * direction);
        in.SatBitrate += 1000 * direction;
        in.DttBitrate += 1000 * direction;
        model::OutputRecord& out = model::OutputData[side];
        out.DvbcFifoAverage = out.DvbsFifoAverage =
            static_cast<std::int16_t>(out.DvbcFifoAverage + 20 * direction);
        out.DvbcBitrate = out.DvbsBitrate = out.DvbcBitrate + 1000 * direction;
    }
}

// Ticks of a quiet box after one set of values has been drawn: nothing new,
// or the values that drift from one poll to the next. The lists are
// complete, so no download lamp blinks.
void QuietTicks(benchmark::State& state, bool drifting) {
    auto window = MakeWindow();
    FillTrees(*window);
    ChangeModel(1);
    for (model::InputRecord& in : model::InputData) {
        in.SatListState = in.DttListState = 0;
        in.SatListPercent = in.DttListPercent = 100;
    }
    window->TimerRefresh_Timer();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    long long ticks = 0;
    for (auto _ : state) {
        if (drifting) Drift(ticks % 2 == 0 ? 1 : -1);
        window->TimerRefresh_Timer();
        QApplication::processEvents();
        ++ticks;
    }
    qApp->removeEventFilter(&counter);
    const auto perTick = [&](long long count) { return ticks > 0 ? static_cast<double>(count) / ticks : 0; };
    state.counters["paints_per_tick"] = perTick(counter.paints);
    state.counters["tabset_paints_per_tick"] = perTick(counter.tabSetPaints);
    state.counters["paints"] = static_cast<double>(counter.paints);
    state.SetLabel(drifting ? "tick and repaint, meters and bit rates drifting, ms of CPU per tick"
                            : "tick and repaint, nothing changed, ms of CPU per tick");
}

void BM_StatusDisplayTickUnchanged(benchmark::State& state) { QuietTicks(state, false); }
BENCHMARK(BM_StatusDisplayTickUnchanged)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StatusDisplayTickDrifting(benchmark::State& state) { QuietTicks(state, true); }
BENCHMARK(BM_StatusDisplayTickDrifting)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ResetDeviceData(benchmark::State& state) {
    const bool alreadyClear = state.range(0) != 0;
    auto window = MakeWindow();
    int n = 0;
    for (auto _ : state) {
        if (!alreadyClear) {
            state.PauseTiming();
            ChangeModel(++n);
            window->TimerRefresh_Timer();
            FillTrees(*window);
            state.ResumeTiming();
        }
        window->ResetDeviceData();
    }
    state.SetLabel(alreadyClear ? "nothing left to clear" : "live values and four trees of 201 nodes");
}
BENCHMARK(BM_ResetDeviceData)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
