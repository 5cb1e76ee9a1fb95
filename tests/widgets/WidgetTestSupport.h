#pragma once
// Helpers for the widget tests: showing a widget offscreen, waiting for a
// condition with a generous deadline, and counting the repaints a change
// asks of a widget.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>
#include <ostream>
#include <vector>

// Readable QString values in test failure messages.
inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace widgettest {

constexpr int kDeadlineMs = 10000;

inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kDeadlineMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

inline bool Show(QWidget& widget) {
    widget.show();
    return QTest::qWaitForWindowExposed(&widget, kDeadlineMs);
}

// What the widget draws, as an image of its own size.
inline QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// Counts the paint events that reach one widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Repaints that a change asks of a widget. A marker beside it (a small
// widget of the same window, apart from it) is dirtied after the change, and
// the widget's paints are counted once the marker has been painted: the
// window paints everything dirty at once, so a repaint the change asked for
// can no longer be pending.
class RepaintWatch {
public:
    // The widget, at its present size, goes into the watch's window, which owns it.
    explicit RepaintWatch(QWidget* widget) : marker_(new QWidget(&window)), count_(widget) {
        widget->setParent(&window);
        widget->move(0, 0);
        window.resize(widget->width() + 20, widget->height() + 20);
        marker_->setGeometry(widget->width() + 5, widget->height() + 5, 10, 10);
    }
    bool Shown() { return Show(window) && CatchUp(); }
    // Paint events of the widget caused by `change`.
    int PaintsAfter(const std::function<void()>& change) {
        if (!CatchUp()) return -1;
        const int before = count_.paints;
        change();
        if (!CatchUp()) return -1;
        return count_.paints - before;
    }

    QWidget window;

private:
    bool CatchUp() {
        const int before = markerCount_.paints;
        marker_->update();
        return WaitFor([&] { return markerCount_.paints > before; });
    }

    QWidget* marker_;
    PaintCount count_;
    PaintCount markerCount_{marker_};
};

// Changes made one after the other to a widget in a RepaintWatch, each as
// the rows before left the widget, and whether each must repaint it.
template <class Widget>
struct RepaintRow {
    const char* what;
    std::function<void(Widget&)> change;
    bool repaints;
};

template <class Widget>
void ExpectRepaints(Widget* widget, const std::vector<RepaintRow<Widget>>& rows) {
    RepaintWatch watch(widget);
    ASSERT_TRUE(watch.Shown());
    for (const RepaintRow<Widget>& row : rows) {
        SCOPED_TRACE(row.what);
        const int paints = watch.PaintsAfter([&] { row.change(*widget); });
        if (row.repaints)
            EXPECT_GE(paints, 1);
        else
            EXPECT_EQ(paints, 0);
    }
}

}  // namespace widgettest
