#pragma once
// Helpers for the widget tests: showing a widget offscreen and waiting for a
// condition with a generous deadline.
#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>
#include <ostream>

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

}  // namespace widgettest
