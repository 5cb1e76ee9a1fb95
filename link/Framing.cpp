#include "link/Framing.h"

#include "link/ReplyFields.h"

namespace devlink {

bool IsListState(std::int32_t serialState) {
    return serialState == 6 || serialState == 7 || serialState == 13;
}

QString DecodeDeviceText(const QByteArray& bytes) {
    // Windows-1252 differs from Latin-1 only in 0x80..0x9F.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return text;
}

QString ReplyFraming::Receive(const QString& arrived, std::int32_t serialState) {
    const qsizetype before = receiveBuffer_.size();
    receiveBuffer_ += arrived;
    // Only the new characters (and a CR left at the end of the old ones) can
    // hold a new CR LF.
    const qsizetype from = before > 0 ? before - 1 : 0;
    const qsizetype last = receiveBuffer_.lastIndexOf(QStringLiteral("\r\n"));
    if (last < from) return {};
    const QString taken = receiveBuffer_.left(last + 2);
    receiveBuffer_.remove(0, last + 2);

    if (serialState == 0 || serialState == 99) {
        ReplyReady = model::False;
    } else if (IsListState(serialState)) {
        AppendToList(taken);
    } else if (serialState >= 1 && serialState <= 22) {
        QString reply = taken;
        SetReplyText(StripLeadingNewlines(reply));
        ReplyReady = model::True;
    }
    return taken;
}

void ReplyFraming::AppendToList(const QString& taken) {
    if (replyText_.endsWith('\r') && taken.startsWith('\n')) ++crlfPairs_;
    replyText_ += taken;
    crlfPairs_ += static_cast<int>(taken.count(QStringLiteral("\r\n")));
    if (!headerRead_) ReadHeader();
    bool complete = headerIsError_;
    if (!complete && announced_) complete = crlfPairs_ == *announced_ + 1;
    if (!complete) return;
    SetReplyText(StripLeadingNewlines(replyText_));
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

}  // namespace devlink
