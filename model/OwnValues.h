#pragma once
// Whose the values of each side are. A value the box reported is shown as the
// box's; a value put back to its start (by a device data reset, or because
// another box answered), kept from before a pull or a reset, or never read
// is no box's report, and the windows show a blank for it instead of a zero
// or a value the box may no longer hold.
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
// bytes. The ASI input, the DVB-S output and the NIT, which the reset keeps,
// stay in the model; none of them counts as the box's (ForgetMarksOfTheBox).
void ForgetValuesOfReset(bool outputKept);
// Another box answered: nothing it did not report is shown or sent as its
// own. Every value read from the box before goes back to its program-start
// value (the tuning and status of both inputs, the channel of every kind of
// both outputs with its catalogue name, the NIT identifiers read, the output
// and working modes, the Common Interface module and its CA systems) and
// every mark is forgotten. What the operator chose (requested values,
// catalogue rows, the selections) stays.
void ForgetValuesOfAnotherBox();

// Every mark that a value is this box's (the flags above, the group reads
// of model/DeviceModel.h, CamSupportRead) lasts only while the box stays on
// the line as it was read: a pull of its port, a connect or reopen, a device
// data reset, a reset of the box, or another box answering ends them all.
// A box that was away or reset may have been changed meanwhile (retuned by
// other means, its settings put back), and its version reply does not say
// so: a value counts as the box's again only once the read that brings it
// has been answered again, whichever box answers its version. Values kept
// in the model (the DVB-S channel and the NIT through a device data reset)
// are offered by no window and sent by no write as the box's until then;
// the full refresh raised at each such event reads them again.
void ForgetMarksOfTheBox();
// The Common Interface module's information and CA systems back to their
// program-start values, so that both are read again.
void ForgetCamModule();
// The CA systems stay read only while the same module stays ready: a pulled
// or restarting module has them read again once it is back. Asked at every
// module-information reply and by the CI menu upkeep, so that a module
// swapped between two upkeep ticks does not keep the list of the one before.
void ForgetCaSystemsUnlessModuleReady();

}  // namespace model
