#pragma once
// Whose the values of each side are. A value the box reported is shown as the
// box's; a value put back to its start (by a device data reset, or because
// another box answered) or never read is no box's report, and the windows
// show a blank for it instead of a zero or a value of the box before.
#include "model/DeviceModel.h"

namespace model {

// Per side; each flag is set by the parser of its reply when it stored the
// reply whole, and lowered by one that fails part-way (it may leave the
// record half new).
struct OwnValuesRecord {
    bool Tuner = false;    // the input's tuning, from "GETTUNER"
    bool Channel = false;  // the output channel, from "GETCHANNEL"
    bool Status = false;   // what "STATUS" reports of the side's input, output and remultiplexer
    bool Nit = false;      // the NIT identifiers, from "GETNIT"
};
inline OwnValuesRecord OwnValues[2];

// What a device data reset forgets of the box it may be talking to again:
// the satellite and terrestrial read-back values of both inputs, the DVB-T
// and DVB-C values of both outputs (not while a channel write still waits to
// send them: outputKept), the remultiplexer bit rates and the working-mode
// bytes, and with them their flags. The ASI input and the DVB-S output, which the reset keeps,
// keep theirs; so does the NIT, which the reset keeps too.
void ForgetValuesOfReset(bool outputKept);
// Another box answered: nothing it did not report is shown or sent as its
// own. Every value read from the box before goes back to its program-start
// value (the tuning and status of both inputs, the channel of every kind of
// both outputs with its catalogue name, the NIT identifiers read, the output
// and working modes, the Common Interface module and its CA systems) and
// every flag is lowered. What the operator chose (requested values,
// catalogue rows, the selections) stays.
void ForgetValuesOfAnotherBox();
// Program start: no value is the box's, and no mark is held aside.
void ForgetOwnValues();

// Every mark that a value is this box's (the flags above, the group reads
// of model/DeviceModel.h, CamSupportRead) stops counting with the box: from
// a pull of its port, a connect or reopen, or a device data reset, until
// the box's next version reply that names a box. HoldMarksUntilVersion
// sets the marks standing then aside, so that every reader finds them
// lowered meanwhile (the panels show blanks, the dialogs wait, a save or a
// load takes nothing as the box's); the version parser gives them back with
// MarksOfTheSameBox when the reply names the box heard from before, and
// another box has them forgotten with its values (ForgetValuesOfAnotherBox).
// A mark that a read raises meanwhile counts at once: its value came from
// the box on the line.
void HoldMarksUntilVersion();
void MarksOfTheSameBox();
// The Common Interface module's information and CA systems back to their
// program-start values, so that both are read again.
void ForgetCamModule();
// The CA systems stay read only while the same module stays ready: a pulled
// or restarting module has them read again once it is back. Asked at every
// module-information reply and by the CI menu upkeep, so that a module
// swapped between two upkeep ticks does not keep the list of the one before.
void ForgetCaSystemsUnlessModuleReady();

}  // namespace model
