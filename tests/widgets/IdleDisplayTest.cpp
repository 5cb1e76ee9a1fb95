// What the main window does while the box it shows is quiet: the 200 ms
// display tick repaints nothing when no value changed, and the link's
// hourglass, asked for on every 5 ms tick, changes the pointer only when it
// changes state.
#include <gtest/gtest.h>

#include <QEvent>
#include <QSet>
#include <QStringList>
#include <memory>

#include "main/frmMain.h"
#include "main/frmMainLink.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/LedBar.h"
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
    QSet<const QObject*> ignored;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != type_ || !watched->isWidgetType() || ignored.contains(watched)) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != &window_ && !window_.isAncestorOf(widget)) return false;
        ++count;
        widgets << widget->metaObject()->className();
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
        window = std::make_unique<frmMain>();
        window->RefreshLanguage();
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<frmMain> window;
};

TEST_F(IdleDisplayTest, ATickWithNothingChangedRepaintsNothing) {
    // A quiet, locked box whose list is complete, as its STATUS replies leave it.
    model::InputRecord& in = model::InputData[0];
    in.SatFrequency = 11766;
    in.SatLevel = 30000;
    in.SatQuality = 40000;
    in.SatLocked = 1;
    in.SatListPercent = 100;
    in.SatBitrate = 38012345;
    model::OutputData[0].DvbtFifoAverage = 40;
    model::OutputData[0].DvbtLocked = 1;
    model::LinkPhase = 5;
    // Shown and active: the activation (which writes the status bar and
    // starts the window's timers) is behind us; the test ticks by hand.
    ASSERT_TRUE(widgettest::Show(*window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), widgettest::kDeadlineMs));
    window->TimerRefresh.stop();
    window->TimerCam.stop();
    window->TimerRefresh_Timer();

    // A marker in a corner of the window tells when the window has painted
    // whatever was dirty; it and the window under it are not counted.
    auto* marker = new QWidget(window.get());
    marker->setGeometry(window->width() - 6, window->height() - 6, 6, 6);
    marker->setAttribute(Qt::WA_OpaquePaintEvent);
    marker->show();
    widgettest::PaintCount markerPaints(marker);
    auto catchUp = [&] {
        const int before = markerPaints.paints;
        marker->update();
        return widgettest::WaitFor([&] { return markerPaints.paints > before; });
    };
    ASSERT_TRUE(catchUp());

    EventCount paints(*window, QEvent::Paint);
    paints.ignored = {marker, window.get()};
    for (int tick = 0; tick < 5; ++tick) window->TimerRefresh_Timer();
    ASSERT_TRUE(catchUp());
    EXPECT_EQ(paints.count, 0) << paints.widgets.join(", ");

    // A level that lights other segments does repaint its meter.
    in.SatLevel = 60000;
    window->TimerRefresh_Timer();
    ASSERT_TRUE(catchUp());
    EXPECT_TRUE(paints.widgets.contains("platform::LedBar")) << paints.widgets.join(", ");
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
