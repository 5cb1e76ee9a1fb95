// What keeps the link with its box: each command waits for the line to fall
// quiet when an answer to the command before may still be on its way, and
// what the operator asked of one box is dropped, and said, when the box goes
// or another one answers.
#include <algorithm>

#include "link/LinkTexts.h"
#include "link/ReplyFields.h"
#include "link/Scheduler.h"
#include "link/WriteGate.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

namespace devlink {

using namespace model;

namespace {

// The shortest pause: far longer than the gap between the characters of one
// reply, far shorter than a poll.
constexpr int QuietShortestMs = 50;
// The answers the box's pace is taken from: a slow spell is left behind
// after as many answers at the box's own pace.
constexpr std::size_t PaceAnswers = 4;

int ReplyTimeoutMs() { return ReplyTimeout >= 1 ? ReplyTimeout : 2000; }

}  // namespace

// ---- A quiet line before the next command ----

int Scheduler::QuietWindowMs() const {
    const int pace =
        recentAnswersMs_.empty() ? 0 : *std::max_element(recentAnswersMs_.begin(), recentAnswersMs_.end());
    return std::min(std::max({quietMs_, pace, QuietShortestMs}), ReplyTimeoutMs());
}

qint64 Scheduler::AnsweredMs() const {
    if (!sentAt_.isValid()) return 0;
    return answerStartMs_ >= 0 ? answerStartMs_ : sentAt_.elapsed();
}

void Scheduler::LetLineFallQuiet() {
    quietFirst_ = true;
    quietWindowMs_ = QuietWindowMs();
    quietBegan_.start();
    quietSince_.start();
}

bool Scheduler::LineFellQuiet() const {
    return !quietFirst_ || quietSince_.elapsed() >= quietWindowMs_ ||
           quietBegan_.elapsed() >= ReplyTimeoutMs();
}

bool Scheduler::ReadyToWrite() {
    if (!quietFirst_) return true;
    if (!LineFellQuiet()) return false;
    quietFirst_ = false;
    DiscardReceived();
    return true;
}

void Scheduler::AfterReply(const QString& reply, qint64 answeredMs) {
    const bool unread = unreadReply_;
    unreadReply_ = false;
    readReply_ = unread || ClassifyReply(reply) == ReplyKind::TimedOut ? QString() : reply;
    // Another box answered (its version reply, just read): the pace of the
    // one before is not its own.
    if (paceOfBox_ != BoxChanges) {
        paceOfBox_ = BoxChanges;
        recentAnswersMs_.clear();
        quietMs_ = 0;
    }
    // A time-out says nothing of the box's pace: the reopen that came with
    // it has let the line fall quiet already.
    timedOut_ = ClassifyReply(reply) == ReplyKind::TimedOut;
    if (timedOut_) {
        if (unread) LetLineFallQuiet();
        return;
    }
    // Whatever command a reply answers, it was written no later than the one
    // waiting: the box took at least this long to answer.
    recentAnswersMs_.push_back(static_cast<int>(std::min<qint64>(answeredMs, ReplyTimeoutMs())));
    if (recentAnswersMs_.size() > PaceAnswers) recentAnswersMs_.pop_front();
    if (unread) {
        LetLineFallQuiet();
        quietMs_ = std::min(std::max(quietMs_, QuietShortestMs) * 2, ReplyTimeoutMs());
    } else {
        quietMs_ = quietMs_ / 2 < QuietShortestMs ? 0 : quietMs_ / 2;
    }
}

// ---- Requests dropped with their box ----

DroppedRequests Scheduler::TakeWaitingRequests(bool inProgress, bool forgetSlots) {
    DroppedRequests dropped;
    for (const OperatorRequest& request : OperatorRequests()) {
        bool waited = false;
        if (request.single) {
            waited = IsRaised(*request.single);
            *request.single = False;
        } else {
            for (int side = 0; side < 2; ++side) {
                if (!IsRaised(request.perSide[side])) continue;
                request.perSide[side] = False;
                if (forgetSlots) ForgetEditSlot(request.state, side);
                // A side-B request on a box without input B was never to be sent.
                if (side == 0 || HasInputB()) waited = true;
            }
        }
        if (inProgress && SerialState == request.state) {
            const int side = request.perSide ? CommandSide : -1;
            // Taken but not written yet, it waits like a raised one; written,
            // the box has it, and may have done it without a word back.
            if (RequestNotSent(False, request.state, side))
                waited = true;
            else
                dropped.unanswered = request.name;
            if (request.perSide && forgetSlots) ForgetEditSlot(request.state, CommandSide);
        }
        // Each kind comes once in the table.
        if (waited) dropped.unsent.push_back(request.name);
    }
    return dropped;
}

DroppedRequests Scheduler::TakeAllAskedOfTheBox() {
    DroppedRequests dropped = std::move(lostDrops_);
    lostDrops_ = {};
    dropped.Add(TakeWaitingRequests(!inProgressDropped_));
    return dropped;
}

void Scheduler::SayDropped(const DroppedRequests& dropped, DropCause cause, const HeldText& before) {
    ShowNote([dropped, cause, before] {
        const QString text = RequestsDropped(dropped, cause);
        return before ? before() + QStringLiteral(" ") + text : text;
    });
}

void Scheduler::DropWithClosedPort(bool lost) {
    // The add-service slots stay as the port-closed branch leaves them: the
    // next add fills them anew.
    const DroppedRequests dropped = TakeWaitingRequests(!inProgressDropped_, false);
    inProgressDropped_ = true;
    if (lost) {
        // Said with the lost port, and again once it is back.
        lostDrops_.Add(dropped);
        return;
    }
    lostDrops_ = {};
    if (!dropped.empty()) SayDropped(dropped, DropCause::Disconnected);
}

}  // namespace devlink
