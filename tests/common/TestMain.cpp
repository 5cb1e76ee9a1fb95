// One main for every test binary: a QApplication for widgets and timers, and a
// message-box answerer that records boxes instead of showing them.
#include <QApplication>
#include <gtest/gtest.h>

#include "common/TestSupport.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testsupport::InstallRecordingAnswerer();
    return RUN_ALL_TESTS();
}
