#pragma once
// Reply framing: the characters that arrive from the device are cut into
// complete replies and handed to the scheduler through a one-slot mailbox
// (ReplyText, ReplyReady).
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "model/DeviceModel.h"

namespace devlink {

// Scheduler states whose reply spans a count line and that many lines:
// "GETLISTTUNER", "GETLISTCHANNEL", "CAMMODULESUPPORT".
bool IsListState(std::int32_t serialState);

class ReplyFraming {
public:
    // Runs one receive event on the characters that arrived. Returns the text
    // taken through the last CR LF (written to the debug log by the caller),
    // or an empty text when no line was completed.
    QString Receive(const QString& arrived, std::int32_t serialState);

    // The reply time-out: the mailbox holds "TIMEOUT" and CR LF, ready.
    void TimeOut();
    // The scheduler empties the mailbox when a command's state ends.
    void ClearReply();
    // A connect starts with nothing received: the characters kept after the
    // last line end are dropped (the start of a reply cut short by a pulled
    // box), and the mailbox is empty, neither a reply nor the time-out of an
    // exchange before ready.
    void Restart();

    const QString& ReceiveBuffer() const { return receiveBuffer_; }
    const QString& ReplyText() const { return replyText_; }
    void SetReplyText(const QString& text);
    model::Bool16 ReplyReady = model::False;

private:
    void AppendToList(const QString& taken);
    void ReadHeader();

    QString receiveBuffer_;
    QString replyText_;
    // Kept up to date as lines arrive, so a long list costs the same per line
    // however many lines came before.
    int crlfPairs_ = 0;
    bool headerRead_ = false;
    bool headerIsError_ = false;
    std::optional<std::int16_t> announced_;
};

}  // namespace devlink
