// What the main window does while the box it shows is quiet: the 200 ms
// display tick repaints nothing when no value changed, and the link's
// hourglass, asked for on every 5 ms tick, changes the pointer only when it
// changes state.
#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QSet>
#include <QStringList>
#include <memory>

#include "common/TestSupport.h"
#include "main/frmMain.h"
#include "main/frmMainLink.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/LedBar.h"
#include "platform/LedRound.h"
#include "widgets/WidgetTestSupport.h"

namespace {

// Events of one type that reach the window or any widget inside it.
class EventCount : public QObject {
public:
    EventCount(QWidget& window, QEvent::Type type) : window_(window), type_(type) {
        qApp->installEventFilter(this);
    }
    ~EventCount() override { qApp->removeEventFilter(this); }
    int count = 0;
    QStringList widgets;  // class of each widget that got one
    QSet<const QObject*> got;
    QSet<const QObject*> ignored;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != type_ || !watched->isWidgetType() || ignored.contains(watched)) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != &window_ && !window_.isAncestorOf(widget)) return false;
        ++count;
        widgets << widget->metaObject()->className();
        got.insert(widget);
        return false;
    }

private:
    QWidget& window_;
    QEvent::Type type_;
};

class IdleDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::AppTitle = "Configurator";
        model::HardVersion = "3.10";
        model::SoftVersion = "4.00";
        model::SerialNumber = "000123";
        model::InputType[0] = "SAT";
        model::InputType[1] = "NONE";
        model::OutputType[0] = "DVB-T";
        model::CiType = "FREE";
        testsupport::ModelValuesReported();
        window = std::make_unique<frmMain>();
        window->RefreshLanguage();
    }
    void TearDown() override { window.reset(); }

    // A quiet, locked box whose list is complete, as its STATUS replies leave
    // it, shown and active: the activation (which writes the status bar and
    // starts the window's timers) is behind us; the test ticks by hand.
    void ShowQuietBox() {
        model::InputRecord& in = model::InputData[0];
        in.SatFrequency = 11766;
        in.SatLevel = 30000;
        in.SatQuality = 40000;
        in.SatLocked = 1;
        in.SatListPercent = 100;
        in.SatBitrate = 38012345;
        model::OutputData[0].DvbtFifoAverage = 40;
        model::OutputData[0].DvbtLocked = 1;
        model::OutputData[0].DvbtBitrate = 24128000;
        model::LinkPhase = 5;
        ASSERT_TRUE(widgettest::Show(*window));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), widgettest::kDeadlineMs));
        window->TimerRefresh.stop();
        window->TimerCam.stop();
        window->TimerRefresh_Timer();

        // A marker in a corner of the window tells when the window has painted
        // whatever was dirty; it is not counted.
        marker = new QWidget(window.get());
        marker->setGeometry(window->width() - 6, window->height() - 6, 6, 6);
        marker->setAttribute(Qt::WA_OpaquePaintEvent);
        marker->show();
        markerPaints = std::make_unique<widgettest::PaintCount>(marker);
        ASSERT_TRUE(CatchUp());
    }
    bool CatchUp() {
        const int before = markerPaints->paints;
        marker->update();
        return widgettest::WaitFor([&] { return markerPaints->paints > before; });
    }

    std::unique_ptr<frmMain> window;
    QWidget* marker = nullptr;
    std::unique_ptr<widgettest::PaintCount> markerPaints;
};

TEST_F(IdleDisplayTest, ATickWithNothingChangedRepaintsNothing) {
    ShowQuietBox();
    EventCount paints(*window, QEvent::Paint);
    paints.ignored = {marker, window.get()};
    for (int tick = 0; tick < 5; ++tick) window->TimerRefresh_Timer();
    ASSERT_TRUE(CatchUp());
    EXPECT_EQ(paints.count, 0) << paints.widgets.join(", ");

    // A level that lights other segments does repaint its meter.
    model::InputData[0].SatLevel = 60000;
    window->TimerRefresh_Timer();
    ASSERT_TRUE(CatchUp());
    EXPECT_TRUE(paints.widgets.contains("platform::LedBar")) << paints.widgets.join(", ");
}

// A quiet box's poll moves its meters, lamps and bit rates and nothing else:
// each of those repaints alone (the input bit rate with the caption that
// shares its row, drawn over it), and neither the tab sets nor the window
// beneath them paint.
TEST_F(IdleDisplayTest, ATickRepaintsOnlyTheControlsWhoseValuesChanged) {
    ShowQuietBox();
    const InputPanelControls& input = window->InputPanel[0];
    const OutputPanelControls& output = window->OutputPanel[0];
    EventCount paints(*window, QEvent::Paint);
    paints.ignored = {marker};
    model::InputData[0].SatLevel = 40000;
    model::InputData[0].SatQuality = 20000;
    model::InputData[0].SatLocked = 0;
    model::InputData[0].SatBitrate = 38112345;
    model::OutputData[0].DvbtFifoAverage = 80;
    model::OutputData[0].DvbtLocked = 0;
    model::OutputData[0].DvbtBitrate = 24028000;
    window->TimerRefresh_Timer();
    ASSERT_TRUE(CatchUp());
    QSet<const QObject*> changed;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             input.ledLevel, input.ledQuality, input.ledTunerLocked, input.lblInputBitrateInput,
             input.lblTunerIndex[7], output.ledFifoLevelMed, output.ledChannelLocked,
             output.lblInputBitrateOutput})
        changed.insert(control);
    EXPECT_EQ(paints.got, changed) << paints.widgets.join(", ");
    EXPECT_EQ(paints.count, changed.size()) << paints.widgets.join(", ");
}

TEST_F(IdleDisplayTest, TheHourglassChangesThePointerOnlyWhenItsStateChanges) {
    EventCount changes(*window, QEvent::CursorChange);
    MainLinkHost& host = *window->LinkAdapter;
    struct Row {
        bool hourglass;
        bool changes;
        Qt::CursorShape shape;
    } rows[] = {
        {false, false, Qt::ArrowCursor}, {false, false, Qt::ArrowCursor}, {true, true, Qt::WaitCursor},
        {true, false, Qt::WaitCursor},   {false, true, Qt::ArrowCursor},  {false, false, Qt::ArrowCursor},
    };
    for (const Row& row : rows) {
        const int before = changes.count;
        host.SetHourglass(row.hourglass);
        EXPECT_EQ(changes.count > before, row.changes) << &row - rows;
        EXPECT_EQ(window->cursor().shape(), row.shape);
    }
}

}  // namespace
