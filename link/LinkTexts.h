#pragma once
// Status-bar texts of the device link, looked up by their string-table number
// in the operator's language, and the suffixes that tell how an exchange ended.
#include <QString>
#include <vector>

namespace devlink {

// String-table text n in the current LanguageCode.
QString Text(int n);

// Text n followed by "." (success or an answer of the device), " !!!" (a failed
// exchange) or " ..." (still in progress).
QString Done(int n);
QString Failed(int n);
QString Pending(int n);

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
};
// Names the dropped requests, in the order given, and the cause (a failure
// text, ending " !!!"): "Channel write not sent: the box was disconnected !!!".
QString RequestsDropped(const std::vector<DroppedRequest>& requests, DropCause cause);

}  // namespace devlink
