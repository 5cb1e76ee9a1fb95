#pragma once
// The pace of the STATUS poll of the running program: how many STATUS
// replies of input A it read in a while. Two such counts of the same box,
// taken one after the other over the same while, compare like with like on a
// busy machine: what slows one slows the other.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdint>

#include "model/DeviceModel.h"

namespace testsupport {

// Lets the program run for `milliseconds` (its ticks, replies and time-outs
// at their own pace) and gives the STATUS replies of input A it read
// meanwhile. This is a measuring window, not a wait for something to happen.
inline std::uint32_t StatusRepliesIn(int milliseconds) {
    const std::uint32_t before = model::StatusReplies[0];
    QDeadlineTimer end(milliseconds);
    while (!end.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return model::StatusReplies[0] - before;
}

// The pace of the second count against the first.
inline double PaceRatio(std::uint32_t clean, std::uint32_t faulty) {
    return clean == 0 ? 0.0 : static_cast<double>(faulty) / static_cast<double>(clean);
}

}  // namespace testsupport
