// The status texts of panel "Msg" that the link writes: routine reports, the
// failures the operator must see, the failures and notes that routine
// reports leave standing until they no longer stand, and the note of a
// window that waits for the values a read brings.
#include "link/Scheduler.h"
#include "model/Requests.h"

namespace devlink {

using namespace model;

// A routine report does not replace the failure of an edit, a tuning or a
// settings write while the panel still shows it: the operator would
// otherwise see it only for the moment until the reads that follow report
// their success. The operator's next command writes the panel (or ends the
// hold, EndHeld) and so ends it; so does a later success of the request that
// failed (an apply that tries a step again), since the failure no longer
// stands.
void Scheduler::ShowMsg(const QString& text) {
    if (!heldMsg_.isEmpty()) {
        if (HoldStands() && heldBy_ != Requester()) return;
        ClearHold();
    }
    // A window waiting for its values says so in place of every routine
    // report, also that of the read it waits for: it opens shortly after.
    if (ShowReadNoteAgain()) return;
    host_.SetPanelText(QStringLiteral("Msg"), text);
}

void Scheduler::ShowAlert(const QString& text) {
    // A failure of the read a window waits for is what its note says.
    if (completing_ >= 0 && SaidByReadNote()) return;
    ClearHold();
    host_.SetPanelText(QStringLiteral("Msg"), text);
}

bool Scheduler::SaidByReadNote() {
    if (!ReadNoteOf(Requester())) return false;
    // Another failure standing keeps its place; the note comes back after it.
    if (HoldStands()) return true;
    ClearHold();
    // What the note says of the failure is made once the completion has
    // noted it (RetellReadNote): until then it says what it said.
    ShowReadNoteAgain(false);
    return true;
}

void Scheduler::ShowHeld(const HeldText& text) {
    if (SaidByReadNote()) return;
    heldText_ = text;
    heldMsg_ = text();
    heldBy_ = Requester();
    heldWaits_ = false;
    host_.SetPanelText(QStringLiteral("Msg"), heldMsg_);
}

void Scheduler::ShowNote(const HeldText& text, int state, int side) {
    heldText_ = text;
    heldMsg_ = text();
    heldBy_ = state < 0 ? -1 : HoldKey(state, side);
    heldWaits_ = state >= 0;
    host_.SetPanelText(QStringLiteral("Msg"), heldMsg_);
}

void Scheduler::ClearHold() {
    heldMsg_.clear();
    heldText_ = nullptr;
    heldBy_ = -1;
    heldWaits_ = false;
}

bool Scheduler::HoldStands() const {
    if (heldMsg_.isEmpty() || host_.PanelText(QStringLiteral("Msg")) != heldMsg_) return false;
    return !(heldWaits_ && HeldRequestDropped());
}

void Scheduler::EndHeld() {
    if (!heldMsg_.isEmpty() && host_.PanelText(QStringLiteral("Msg")) == heldMsg_)
        host_.SetPanelText(QStringLiteral("Msg"), QString());
    ClearHold();
}

void Scheduler::RetranslateHeld() {
    RetellReadNote();
    if (heldMsg_.isEmpty()) return;
    if (host_.PanelText(QStringLiteral("Msg")) != heldMsg_) {
        ClearHold();  // the operator's command has written over it
    } else if (!HoldStands() || !heldText_) {
        EndHeld();
    } else {
        heldMsg_ = heldText_();
        host_.SetPanelText(QStringLiteral("Msg"), heldMsg_);
    }
}

void Scheduler::ShowReadNote(const HeldText& text, int state, int side) {
    ClearHold();
    readNote_ = text;
    readNoteBy_ = HoldKey(state, side);
    ShowReadNoteAgain();
}

bool Scheduler::ShowReadNoteAgain(bool remake) {
    if (!readNote_) return false;
    if (remake || readNoteMsg_.isEmpty()) readNoteMsg_ = readNote_();
    if (host_.PanelText(QStringLiteral("Msg")) != readNoteMsg_)
        host_.SetPanelText(QStringLiteral("Msg"), readNoteMsg_);
    return true;
}

void Scheduler::RetellReadNote() {
    // Only where it stands: a failure shown over it keeps its place.
    if (readNote_ && host_.PanelText(QStringLiteral("Msg")) == readNoteMsg_) ShowReadNoteAgain();
}

void Scheduler::EndReadNote() {
    if (readNote_ && host_.PanelText(QStringLiteral("Msg")) == readNoteMsg_)
        host_.SetPanelText(QStringLiteral("Msg"), QString());
    readNote_ = nullptr;
    readNoteBy_ = -1;
    readNoteMsg_.clear();
}

int Scheduler::Requester() const {
    // A command refused before it reached the line ends in the send phase,
    // outside any completion.
    const int state = completing_ >= 0 ? completing_ : SerialState;
    return HoldKey(state, CommandSide);
}

}  // namespace devlink
