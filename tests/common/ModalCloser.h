#pragma once
// Hides every modal window that comes up while it lives, so that a command
// that ends in a modal dialog (Load Config's apply dialog) returns in a test.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace testsupport {

class ModalCloser {
public:
    ModalCloser() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

}  // namespace testsupport
