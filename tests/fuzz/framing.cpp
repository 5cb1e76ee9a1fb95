// The serial line delivers the device's characters in pieces of any size, in
// any scheduler state, mixed with time-outs and with the scheduler taking
// and clearing replies. Whatever arrives, the framing loses and repeats no
// character, takes only whole lines, and fills the reply mailbox as the
// receive rules say.
#include "link/Framing.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "app/Utilities.h"
#include "common/FuzzSupport.h"
#include "link/ReplyFields.h"
#include "platform/Ini.h"

namespace {

using devlink::ReplyFraming;

// Scanning, one-line commands, the three list commands, the last one-line
// state, states that take nothing, and no port.
const std::int32_t kStates[] = {0, 1, 2, 5, 6, 7, 13, 21, 22, 23, 50, 99, -1};

enum Step : std::uint8_t { Arrive, NewState, TakeReply, ClearReply, TimeOut, SetText, StepCount };

// Whether a list reply collected so far is complete: an error header, or a
// header "OK <n>" and exactly n + 1 line ends.
bool ListComplete(const QString& text) {
    const qsizetype end = text.indexOf(QStringLiteral("\r\n"));
    if (end < 0) return false;
    const QString header = text.left(end + 2);
    if (devlink::ClassifyReply(header) == devlink::ReplyKind::Error) return true;
    const qsizetype blank = header.indexOf(u' ');
    if (blank < 0 || blank >= end) return false;
    const auto announced = devlink::ToInteger(header.mid(blank + 1, end - blank - 1));
    return announced && text.count(QStringLiteral("\r\n")) == *announced + 1;
}

QString Stripped(QString text) {
    app::StripLeadingNewlines(text);
    return text;
}

QString Shown(const QString& text) { return QString(text).replace("\r", "\\r").replace("\n", "\\n"); }

void ReceiveOne(ReplyFraming& framing, const QString& piece, std::int32_t state, QString& takenSoFar) {
    const QString textBefore = framing.ReplyText();
    const auto readyBefore = framing.ReplyReady;
    const QString bufferBefore = framing.ReceiveBuffer();

    const QString taken = framing.Receive(piece, state);
    takenSoFar += taken;
    fuzz::Check(taken + framing.ReceiveBuffer() == bufferBefore + piece, "characters lost or repeated",
                Shown(bufferBefore) + " + " + Shown(piece) + " -> " + Shown(taken) + " | " +
                    Shown(framing.ReceiveBuffer()));
    fuzz::Check(!framing.ReceiveBuffer().contains(QStringLiteral("\r\n")), "a whole line was left waiting",
                Shown(framing.ReceiveBuffer()));
    if (taken.isEmpty()) {
        fuzz::Check(framing.ReplyText() == textBefore && framing.ReplyReady == readyBefore,
                    "an event without a whole line changed the mailbox");
        return;
    }
    fuzz::Check(taken.endsWith(QStringLiteral("\r\n")), "taken text does not end a line", Shown(taken));

    if (state == 0 || state == 99) {
        fuzz::Check(framing.ReplyReady == model::False && framing.ReplyText() == textBefore,
                    "text taken while scanning reached the mailbox");
    } else if (devlink::IsListState(state)) {
        const QString collected = textBefore + taken;
        if (ListComplete(collected)) {
            fuzz::Check(framing.ReplyReady == model::True && framing.ReplyText() == Stripped(collected),
                        "a complete list reply was not handed over", Shown(collected));
        } else {
            fuzz::Check(framing.ReplyReady == readyBefore && framing.ReplyText() == collected,
                        "an incomplete list reply was handed over or lost", Shown(collected));
        }
    } else if (state >= 1 && state <= 22) {
        fuzz::Check(framing.ReplyReady == model::True && framing.ReplyText() == Stripped(taken),
                    "a one-line reply was not handed over", Shown(taken));
    } else {
        fuzz::Check(framing.ReplyReady == readyBefore && framing.ReplyText() == textBefore,
                    "a state without replies changed the mailbox");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    ReplyFraming framing;
    std::int32_t state = input.PickValueInArray(kStates);
    QString arrived;     // every character handed to the framing
    QString takenSoFar;  // every character it took
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange<int>(0, StepCount - 1)) {
            case Arrive:
            default: {
                // Serial bytes are Windows-1252, as the port hands them over.
                const std::string bytes =
                    input.ConsumeBytesAsString(input.ConsumeIntegralInRange<int>(0, 40));
                const QString piece = platform::DecodeWindows1252(QByteArray::fromStdString(bytes));
                arrived += piece;
                ReceiveOne(framing, piece, state, takenSoFar);
                break;
            }
            case NewState:
                state = input.PickValueInArray(kStates);
                break;
            case TakeReply:
                framing.ReplyReady = model::False;
                break;
            case ClearReply:
                framing.ClearReply();
                fuzz::Check(framing.ReplyText().isEmpty(), "the cleared mailbox holds text");
                break;
            case TimeOut:
                framing.TimeOut();
                fuzz::Check(framing.ReplyReady == model::True && framing.ReplyText() == devlink::TimeoutReply,
                            "a time-out did not fill the mailbox");
                break;
            case SetText: {
                const std::string bytes =
                    input.ConsumeBytesAsString(input.ConsumeIntegralInRange<int>(0, 16));
                framing.SetReplyText(platform::DecodeWindows1252(QByteArray::fromStdString(bytes)));
                break;
            }
        }
    }
    fuzz::Check(takenSoFar + framing.ReceiveBuffer() == arrived, "the whole stream is not accounted for");
    return 0;
}
