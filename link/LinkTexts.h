#pragma once
// Status-bar texts of the device link, looked up by their string-table number
// in the operator's language, and the suffixes that tell how an exchange ended.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace devlink {

// String-table text n in the current LanguageCode.
QString Text(int n);

// Text n followed by "." (success or an answer of the device), " !!!" (a failed
// exchange) or " ..." (still in progress).
QString Done(int n);
QString Failed(int n);
QString Pending(int n);

// Several failures standing at once: how many, leading the texts of each
// ("3 failures: ERROR send Tuner info Request !!! ..."), so that the count
// shows where the panel cuts the rest.
QString FailuresStanding(const QStringList& failures);

// Texts of the link that the string table does not hold, in the operator's
// language (English for any other code).
enum class LinkText {
    TunerRefused,    // the box answered a tuner write with an error
    ChannelRefused,  // the same for a channel write
    TunerNotSent,    // the requested tuning cannot be written as a command
    ChannelNotSent,
    TunerNoAnswer,  // the box did not answer a tuner write in time
    ChannelNoAnswer,
    WorkingModeRefused,  // "SETMODE microchip" answered without "OK"
    WorkingModeNoAnswer,
    TunerKindUnknown,    // a tuner write for an input of no known kind
    ChannelKindUnknown,  // a channel write for an output of no known kind
    TunerListRefused,    // the box answered "GETLISTTUNER" with an error of its own
    ChannelListRefused,  // the same for "GETLISTCHANNEL"
    TunerListNoAnswer,   // the box did not answer "GETLISTTUNER" in time
    ChannelListNoAnswer,
};
// The text, with the box's answer (its first line) in brackets when one is
// given, and " !!!".
QString LinkMessage(LinkText text, const QString& reply = QString());

// An add or a removal of a service refused because the one of the same side
// asked before has not been sent yet (a failure text, ending " !!!").
enum class ServiceEdit { Add, Remove };
QString EditStillWaiting(ServiceEdit edit);

// The output service list was applied without `lines` lines that could not
// be read (a failure text, ending " !!!").
QString UnreadListLines(int lines);

// A request of the operator's (a write, an edit of the service list, a reset)
// that was dropped before the box answered it, and why.
enum class DroppedRequest {
    Reset,
    TunerWrite,
    ChannelWrite,
    ServiceAdd,
    ServiceRemove,
    ServiceReset,
    ModeWrite,
    NitWrite,
    CamSettingsWrite,
    WorkingModeWrite,
};
enum class DropCause {
    Disconnected,  // the port was lost, closed, or the operator connected again
    AnotherBox,    // a version reply named another box than the one asked
    NoBox,         // it was raised without the box it was meant for (a fault of the program)
};
// What went of the operator's requests: those still waiting, which never
// reached the box, and the one whose command was written and not answered,
// which the box may have carried out (only one command is on the line at a
// time).
struct DroppedRequests {
    std::vector<DroppedRequest> unsent;
    std::optional<DroppedRequest> unanswered;

    bool empty() const { return unsent.empty() && !unanswered; }
    // Takes in what `more` holds, each unsent kind once.
    void Add(const DroppedRequests& more) {
        for (const DroppedRequest request : more.unsent)
            if (std::find(unsent.begin(), unsent.end(), request) == unsent.end()) unsent.push_back(request);
        if (!unanswered) unanswered = more.unanswered;
    }
};
// Names the dropped requests (a failure text, ending " !!!"): the one
// written first, "Channel write sent, no answer: the box may have taken it",
// then those not sent, in the order given, with the cause, "Service Add not
// sent: the box was disconnected".
QString RequestsDropped(const DroppedRequests& dropped, DropCause cause);

}  // namespace devlink
