#pragma once
// How a read whose values a window waits for went, as its reply shows it:
// made when the read's completion begins, it notes the outcome when the
// completion is over, unless the completion has noted one itself. A reply
// that begins with "ERROR" is a refusal (with the box's code), the time-out's
// "TIMEOUT" no answer, one that is no number reply at all unreadable, any
// other an answer.
#include <QString>

#include "link/ReplyFields.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"

namespace devlink {

class ReadOutcomeWatch {
public:
    ReadOutcomeWatch(int state, int side, const QString& reply)
        : state_(static_cast<model::SchedulerState>(state)), side_(side), reply_(reply) {
        watched_ = state == model::StateReadTuner || state == model::StateReadChannel ||
                   state == model::StateReadNit || state == model::StateReadCamMode ||
                   state == model::StateReadWorkingMode;
        if (watched_) before_ = model::LastReadOutcome(state_, side_);
    }
    ~ReadOutcomeWatch() {
        if (!watched_) return;
        const model::ReadOutcome now = model::LastReadOutcome(state_, side_);
        if (now.Failure != before_.Failure || now.Code != before_.Code ||
            now.FailuresInARow != before_.FailuresInARow)
            return;
        if (BeginsWithError(reply_))
            model::NoteReadFailed(state_, side_, model::ReadFailure::Refused, DeviceErrorCode(reply_));
        else if (ClassifyReply(reply_) == ReplyKind::TimedOut)
            model::NoteReadFailed(state_, side_, model::ReadFailure::NotAnswered);
        else if (ClassifyNumericReply(reply_) != ReplyKind::Answer)
            model::NoteReadFailed(state_, side_, model::ReadFailure::Unreadable);
        else
            model::NoteReadSucceeded(state_, side_);
    }
    ReadOutcomeWatch(const ReadOutcomeWatch&) = delete;
    ReadOutcomeWatch& operator=(const ReadOutcomeWatch&) = delete;

private:
    model::SchedulerState state_;
    int side_;
    QString reply_;
    bool watched_ = false;
    model::ReadOutcome before_;
};

}  // namespace devlink
