/*
 * Collects characters until at least one CR LF has arrived, then takes the text up to the last one
 * for the mailbox. For states 1 to 22 outside the list ones a single such piece is the reply,
 * while list states keep adding pieces until the announced count of lines is in. SetReplyText is
 * the one place that replaces the mailbox text, so the counters kept beside it stay in step.
 */
#include "link/Framing.h"

#include "app/Utilities.h"
#include "link/ReplyFields.h"

namespace devlink {

bool IsListState(std::int32_t serialState) {
    return serialState == 6 || serialState == 7 || serialState == 13;
}

QString ReplyFraming::Receive(const QString& arrived, std::int32_t serialState) {
    const qsizetype before = receiveBuffer_.size();
    receiveBuffer_ += arrived;
    // Only the new characters (and a CR left at the end of the old ones) can
    // hold a new CR LF.
    const qsizetype from = before > 0 ? before - 1 : 0;
    const qsizetype last = receiveBuffer_.lastIndexOf(QStringLiteral("\r\n"));
    // With a CR kept at index 4 and its LF arriving now, before is 5 and from is 4, so the pair
    // found at 4 counts as new.
    if (last < from) return {};
    const QString taken = receiveBuffer_.left(last + 2);
    receiveBuffer_.remove(0, last + 2);

    if (serialState == 0 || serialState == 99) {
        ReplyReady = model::False;
    } else if (IsListState(serialState)) {
        AppendToList(taken);
    } else if (serialState >= 1 && serialState <= 22) {
        QString reply = taken;
        app::StripLeadingNewlines(reply);
        SetReplyText(reply);
        ReplyReady = model::True;
    }
    return taken;
}

void ReplyFraming::AppendToList(const QString& taken) {
    // The count below sees only pairs inside the new text, so one split across the join is added
    // here.
    if (replyText_.endsWith('\r') && taken.startsWith('\n')) ++crlfPairs_;
    replyText_ += taken;
    crlfPairs_ += static_cast<int>(taken.count(QStringLiteral("\r\n")));
    if (!headerRead_) ReadHeader();
    bool complete = headerIsError_;
    // A header announcing 3 lines needs 4 pairs: its own and one for each line.
    if (!complete && announced_) complete = crlfPairs_ == *announced_ + 1;
    if (!complete) return;
    QString reply = replyText_;
    app::StripLeadingNewlines(reply);
    SetReplyText(reply);
    ReplyReady = model::True;
}

void ReplyFraming::ReadHeader() {
    const qsizetype end = replyText_.indexOf(QStringLiteral("\r\n"));
    if (end < 0) return;
    headerRead_ = true;
    const QString header = replyText_.left(end + 2);
    // Only the header line tells a device error; the lines that follow are
    // service and module names, which may hold any word.
    headerIsError_ = ClassifyReply(header) == ReplyKind::Error;
    const qsizetype blank = header.indexOf(' ');
    announced_.reset();
    // For "OK 12" and CR LF the blank is at 2 and the end at 5, so two characters from index 3
    // give 12.
    if (blank >= 0 && blank < end) announced_ = ToInteger(header.mid(blank + 1, end - blank - 1));
}

void ReplyFraming::SetReplyText(const QString& text) {
    replyText_ = text;
    crlfPairs_ = static_cast<int>(replyText_.count(QStringLiteral("\r\n")));
    headerRead_ = false;
    headerIsError_ = false;
    announced_.reset();
}

void ReplyFraming::TimeOut() {
    ReplyReady = model::True;
    SetReplyText(TimeoutReply);
}

void ReplyFraming::ClearReply() { SetReplyText(QString()); }

void ReplyFraming::Restart() {
    receiveBuffer_.clear();
    ReplyReady = model::False;
    ClearReply();
}

}  // namespace devlink
