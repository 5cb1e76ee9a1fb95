// The status texts of panel "Msg" that the link writes: routine reports, the
// news the operator must see, the failures and notes that routine reports
// leave standing until they no longer stand, and the note of a window that
// waits for the values a read brings. Every text the link writes on the
// panel goes through here, and so does every note of the main window.
#include <QStringList>
#include <algorithm>

#include "link/Scheduler.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

namespace devlink {

using namespace model;

// A routine report does not replace a failure while the panel still shows
// it: the operator would otherwise see it only for the moment until the
// reads that follow report their success. Nor does it replace a note (the
// answer to the operator's command). The operator's next command writes the
// panel (or ends the hold, EndHeld) and so ends them; a failure ends too
// with a later answer of the request that failed (an apply that tries a
// step again, a read that succeeds), since it no longer stands, and a note
// that waits for a request with that request's own report.
void Scheduler::ShowMsg(const QString& text) {
    const int by = Requester();
    ForgetSaid(by);
    if (!heldMsg_.isEmpty()) {
        if (!HoldStands()) {
            ClearHold();
        } else if (EndStandingFailure(by)) {
            // The failures still standing are named again, or the report
            // takes the panel.
            if (!heldMsg_.isEmpty()) return;
        } else if (failures_.empty() && heldWaits_ && heldBy_ == by) {
            ClearHold();
        } else {
            return;
        }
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
    // After news every failure is news again.
    said_.clear();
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
    const int by = Requester();
    if (SaidByReadNote()) {
        NoteSaid(by, text);
        return;
    }
    if (!heldMsg_.isEmpty() && !HoldStands()) ClearHold();
    // The answer to the operator's command, and the note of the window he
    // asked for, stand over a failure he was told of before he gave it:
    // only news replaces them.
    const bool noteStands =
        heldText_ ? failures_.empty()
                  : heldMsg_.isEmpty() && readNote_ && host_.PanelText(QStringLiteral("Msg")) == readNoteMsg_;
    if (noteStands && SaidBeforeNote(by, text())) return;
    heldText_ = nullptr;
    heldBy_ = -1;
    heldWaits_ = false;
    const auto same = std::find_if(failures_.begin(), failures_.end(),
                                   [by](const HeldFailure& failure) { return failure.by == by; });
    if (same != failures_.end())
        same->text = text;
    else
        failures_.push_back({by, text});
    NoteSaid(by, text);
    WriteHeld();
}

void Scheduler::EndFailureOf(int requester) {
    ForgetSaid(requester);
    if (!HoldStands() || !EndStandingFailure(requester) || !heldMsg_.isEmpty()) return;
    // A read with a success text of its own writes it next; the others
    // leave the panel empty, or to the note of a window waiting for values.
    if (!ShowReadNoteAgain()) host_.SetPanelText(QStringLiteral("Msg"), QString());
}

bool Scheduler::EndStandingFailure(int requester) {
    const auto failure = std::find_if(failures_.begin(), failures_.end(),
                                      [requester](const HeldFailure& held) { return held.by == requester; });
    if (failure == failures_.end()) return false;
    failures_.erase(failure);
    if (failures_.empty())
        ClearHold();
    else
        WriteHeld();
    return true;
}

void Scheduler::ShowNote(const HeldText& text, int state, int side) {
    ClearHold();
    for (SaidFailure& failure : said_) failure.beforeNote = true;
    heldText_ = text;
    heldBy_ = state < 0 ? -1 : HoldKey(state, side);
    heldWaits_ = state >= 0;
    WriteHeld();
}

QString Scheduler::HeldPanelText() const {
    if (!failures_.empty()) {
        QStringList texts;
        for (const HeldFailure& failure : failures_) texts << failure.text();
        return FailuresStanding(texts);
    }
    return heldText_ ? heldText_() : QString();
}

void Scheduler::WriteHeld() {
    heldMsg_ = HeldPanelText();
    heldUnder_ = BoxChanges;
    host_.SetPanelText(QStringLiteral("Msg"), heldMsg_);
}

void Scheduler::ClearHold() {
    heldMsg_.clear();
    failures_.clear();
    heldText_ = nullptr;
    heldBy_ = -1;
    heldWaits_ = false;
}

bool Scheduler::HoldStands() const {
    if (heldMsg_.isEmpty() || host_.PanelText(QStringLiteral("Msg")) != heldMsg_) return false;
    // The failures of one box no longer stand once another has answered.
    if (!failures_.empty() && AnotherBoxSince(heldUnder_)) return false;
    return !(failures_.empty() && heldWaits_ && HeldRequestDropped());
}

bool Scheduler::SaidBeforeNote(int requester, const QString& text) const {
    return std::any_of(said_.begin(), said_.end(), [&](const SaidFailure& said) {
        return said.by == requester && said.beforeNote && !AnotherBoxSince(said.box) && said.text() == text;
    });
}

void Scheduler::NoteSaid(int requester, const HeldText& text) {
    ForgetSaid(requester);
    said_.push_back({requester, text, false, BoxChanges});
}

void Scheduler::ForgetSaid(int requester) {
    said_.erase(std::remove_if(said_.begin(), said_.end(),
                               [requester](const SaidFailure& said) { return said.by == requester; }),
                said_.end());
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
    } else if (!HoldStands()) {
        EndHeld();
    } else {
        WriteHeld();
    }
}

void Scheduler::ShowReadNote(const HeldText& text, int state, int side) {
    ClearHold();
    for (SaidFailure& failure : said_) failure.beforeNote = true;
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
