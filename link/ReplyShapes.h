#pragma once
// What the answer of each command looks like. A slow box that got out of step
// sends the answer of one command while the program waits for another's: the
// reader of each command asks here first whether the answer is of its
// command's shape, and takes nothing of one that is not. An answer is judged
// as its reader reads it: from the "OK " marker on, split at ",", the "OK"
// left out of field 0, blanks and line ends around each field ignored; each
// field read must fit the width of the value it goes to.
//
// The replies are answers already: a time-out or an error reply is told
// apart before (ClassifyReply, ClassifyNumericReply).
#include <QString>

namespace devlink {

// "VERSION": the hardware version, the software version and the serial
// number (texts as the box sends them), then at least the input, output and
// Common Interface type words, any of them empty: no type word is a number.
// (Whether the hardware version is one the program takes is ParseVersion's
// rule.)
bool IsVersionReply(const QString& reply);
// "GETTUNER" of the side, by its input kind: six numbers for a satellite
// input, thirteen for a terrestrial one, three for ASI. Any answer for an
// input of no known kind, of which nothing is read.
bool IsTunerReply(const QString& reply, int side);
// "GETCHANNEL", by the kind of output A: nine numbers for DVB-T below
// hardware 3.0 and seven from 3.0 (none when the hardware version is no
// number), four for DVB-C and DVB-S; any answer for an output of no known
// kind.
bool IsChannelReply(const QString& reply);
// "STATUS" of the side: fifteen fields, numbers where the side's input and
// output kinds have values (an ASI input has none in fields 10 to 12, an
// output of no known kind none in fields 2 to 5 and 14); any answer for an
// input of no known kind.
bool IsStatusReply(const QString& reply, int side);
// "CAMMODULEINFO": eight numbers and the module name, which may hold commas,
// then the reset counter (a number) on the firmware that sends it.
bool IsCamModuleInfoReply(const QString& reply);
// "CAMMODULESUPPORT": a count line "OK N" (N at least 1), then N lines of one
// hexadecimal identifier each.
bool IsCamModuleSupportReply(const QString& reply);
// "GETMODE": one number, the output mode.
bool IsModeReply(const QString& reply);
// "GETNIT": six numbers.
bool IsNitReply(const QString& reply);
// "GETCAMWORKINGMODE", in the form the hardware version calls for: six
// numbers in the long form, one in the short one (none when the version is
// no number).
bool IsCamWorkingModeReply(const QString& reply);
// "GETMODE microchip": two numbers, the working-mode bytes.
bool IsWorkingModeReply(const QString& reply);

}  // namespace devlink
