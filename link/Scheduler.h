#pragma once
// The command scheduler: the one writer to the serial port. Every part of the
// program raises request flags (model/Requests.h); at each tick of TimerSerial
// the scheduler looks at one of 23 request slots, turns a raised flag into
// that command's state, writes the command, arms the reply time-out
// (TimerReset), waits for the framing to complete the reply, runs the
// command's completion and returns to scanning. The last slot always polls
// "STATUS".
//
// The link's namespace is devlink: a namespace named link cannot exist beside
// the POSIX link() function that the Qt headers declare.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "link/Framing.h"
#include "link/LinkHost.h"
#include "link/LinkTexts.h"
#include "platform/SerialControl.h"

namespace devlink {

// Probe results of one port.
constexpr int ProbeAnswered = 1;
constexpr int ProbeSilent = 0;
constexpr int ProbeUnusable = -1;

class Scheduler : public QObject {
    Q_OBJECT
public:
    explicit Scheduler(LinkHost& host, QObject* parent = nullptr);

    QTimer TimerSerial;  // the tick, every PollInterval ms
    QTimer TimerReset;   // the reply time-out, ReplyTimeout ms after each command
    platform::SerialControl RS232;
    ReplyFraming Framing;  // ReceiveBuffer and the ReplyText / ReplyReady mailbox

    // The main window's load: no port yet, error picture, scan from slot 0,
    // no request pending, add-service slots empty.
    void Load();
    // Sets TimerSerial's period from PollInterval and starts it (5 ms when
    // the setting holds no period yet).
    void Start();

    // Handlers of the tick, of the serial control's event and of the reply
    // time-out; the timers and RS232 are connected to them.
    void TimerSerial_Timer();
    void RS232_OnComm();
    void TimerReset_Timer();

    // Start-up probe: COM1..COM16 in turn; fills PortAvailable and
    // ComPortFound (the highest port that answered) and returns ComPortFound.
    int ProbePorts();
    int ProbePort(int n);
    bool OpenPort(int n);
    bool ClosePort();
    bool ReopenPort(int n);
    // The Serial menu: 0 disconnects, 1..16 connects to COMn.
    void cmdCOM_Click(int index);

    // Runs the completion of a state on a reply, as the wait phase does (tests
    // drive completions through it).
    void Complete(int state, const QString& reply);

    // ParseVersion followed, for an accepted reply, by the window's re-layout
    // (RefreshLanguage): what the probe and the VERSION completion run.
    int ParseVersionAndLayOut(QString& buffer);

    // Whether a command taken now would be written at once: no pause for the
    // line to fall quiet is under way, or it is over (see LetLineFallQuiet).
    bool LineFellQuiet() const;
    // How long nothing may arrive before the next command is written, when
    // a pause for the line to fall quiet begins now.
    int QuietWindowMs() const;

    // A text that routine reports leave standing, made again in the
    // operator's language whenever the language changes.
    using HeldText = std::function<QString()>;
    // Writes panel "Msg" with a note the operator must read (a save that left
    // values out, an edit refused while another waits), which routine reports
    // leave standing like a failure until the operator's next command or, when
    // a request of the box (state, and side for a per-side one) is named,
    // until its own report or until that request is dropped unsent (a closed
    // port clears every request).
    void ShowNote(const HeldText& text, int state = -1, int side = 0);
    // The operator's next command, where it writes no text of its own
    // (Refresh, Reset, Mode, Working Mode, Load Config, an apply): a held
    // failure or note no longer stands and leaves the panel.
    void EndHeld();
    // After a language change: a held text still on the panel is written
    // again in the new language.
    void RetranslateHeld();
    // A window that waits for values a read of the box brings (state, and
    // side for a per-side one) says why on the panel: the note stands over
    // every routine report, also the read's own, and over the read's own
    // failures, which it says in their stead (its text is made again then).
    // Another failure the panel must show may stand over it for a while;
    // once that no longer stands the note is back in place of the routine
    // report. It ends only with EndReadNote (the window opens, or the
    // operator's next command, or the box it waits for goes).
    void ShowReadNote(const HeldText& text, int state, int side);
    // Makes the note again when what it says has changed (the read was
    // refused, is asked again ...).
    void RetellReadNote();
    // Ends the note; the panel is left empty when it still shows it.
    void EndReadNote();

private:
    void ScanStep();
    // Takes the slot's request when one is raised and due (a per-side one
    // of a side the box lacks is dropped); true when a flag was taken.
    bool TakeSlot(int slot);
    void FullRefreshSlot();
    void StatusSlot();
    void SendPhase();
    void WaitPhase();
    void PortClosedBranch();
    // The reset command has gone to the box (ForgetMarksOfTheBox).
    void ForgetWhatTheResetMayChange();
    void ReopenLostPort();
    // What a connect does once the port is open: the scan starts afresh with
    // the version read and a full refresh, and nothing received before counts
    // (DiscardReceived now, and the line falls quiet before the first command
    // is written).
    void StartOnOpenPort();
    void DiscardReceived();
    void HardwareFailure();
    void EndState();

    // A reply belongs to its command. After a connect, a reopen, or a reply
    // that could not be read as its command's answer (a slow box's answer to
    // the command before may still be on its way), the next command waits
    // until nothing has arrived for a while (never longer, all told, than the
    // reply time-out); what arrived meanwhile is dropped when it is written.
    // The while is at least as long as the box took to start answering in
    // its last few answers (its pace), so a late answer falls into it;
    // besides, it doubles with each unreadable reply and halves back with
    // each readable one. A box that has got out of step by a late answer is
    // thus back in step at the next exchange, a box in step is polled without
    // any pause, and a box that was slow for a while is paced by its answers
    // since. Another box starts afresh.
    void LetLineFallQuiet();
    // Whether the command of the state may be written now (dropping what
    // arrived during the pause when there was one).
    bool ReadyToWrite();
    // A completion's reply was not its command's answer.
    void NotItsAnswer() { unreadReply_ = true; }
    // After a completion: a pause before the next command when the reply
    // was not read as its command's answer, and the length of the next one.
    // answeredMs: how long after the command was written the box started
    // answering (the first character of the reply came).
    void AfterReply(const QString& reply, qint64 answeredMs);
    // How long after the write of the command waiting the box started to
    // answer; while nothing has arrived, how long it has been waited for.
    qint64 AnsweredMs() const;

    // Requests that do not outlive the box they were asked of. Takes the
    // operator's requests still waiting (raised, and with inProgress the one
    // taken or on the line), with forgetSlots also their add and removal
    // slots; returns what was dropped, each unsent kind once, in scan order,
    // and apart from them the one whose command was written unanswered.
    DroppedRequests TakeWaitingRequests(bool inProgress, bool forgetSlots = true);
    // What the box in use was asked and has not answered, when the operator
    // closes its port or connects again: what went with its lost port, what
    // still waits, and the command on the line unless said already.
    DroppedRequests TakeAllAskedOfTheBox();
    // Says the dropped requests as a note that routine reports leave standing
    // until the operator's next command; `before` leads the text when given.
    void SayDropped(const DroppedRequests& dropped, DropCause cause, const HeldText& before = nullptr);
    // The port-closed branch's part: what the operator asked while the port
    // is closed, or had waiting when it was lost, is dropped and said.
    void DropWithClosedPort(bool lost);
    // What the status bar says while the port in use is lost.
    QString LostPortText() const;

    void CompleteReset(const QString& reply);
    void CompleteVersion(QString& reply);
    void CompleteReadTuner(QString& reply, int side);
    void CompleteWriteTuner(const QString& reply, int side);
    void CompleteReadChannel(QString& reply, int side);
    void CompleteWriteChannel(const QString& reply);
    void CompleteListTuner(QString& reply, int side);
    void CompleteListChannel(QString& reply, int side);
    // notSent: the command was refused before it reached the line.
    void CompleteServiceAdd(const QString& reply, int side, bool notSent);
    void CompleteServiceRemove(const QString& reply, int side, bool notSent);
    void CompleteServiceReset(const QString& reply, int side);
    void CompleteStatus(QString& reply, int side);
    void CompleteMore(int state, QString& reply, int side);
    void CompleteWriteSettings(int state, const QString& reply, int side);
    // A tuner or channel write whose command cannot be built: it fails at
    // once, saying what is wrong with it.
    void CompleteNotSent(int state, int side);

    void RefreshOnFailure(int side);
    // Whether the NIT and the output mode are read: their menus are enabled
    // (they follow the versions and the advanced mode) and the versions of
    // the box on the line take them. Until the display has set the menus
    // from another box's version reply, they may still be those of the box
    // before.
    bool NitReadsOffered() const;
    bool ModeReadsOffered() const;

    // ---- The outcome of each read (model/ReadOutcomes.h) ----
    // Notes the read's outcome from its reply and what its parser gave
    // (ParseOk, ParseFailed, ParseError or a list's code; `answered` tells
    // that a list code other than 0 is an answer of the box all the same).
    void NoteRead(int state, int side, const QString& reply, int parsed, bool answered = false);
    // A read succeeded: noted, and its failure held on the panel ends.
    void ReadSucceeded(int state, int side);
    // A read failed: noted, and true when it failed again before it last
    // succeeded (refused, unanswered or unreadable, in any mix): it is then
    // set aside (see ReadAsideMs) and asked again once due; after a
    // time-out the version is read next, out of turn.
    bool ReadFailedAgain(int state, int side, const QString& reply, int parsed);
    // A read that restarts the scan when it fails (its refresh on failure,
    // or the version read alone) failed: true when the scan starts over as
    // it always has, on the read's first failure; false when it failed
    // again and is set aside (ReadFailedAgain).
    bool ReadFailedStartsOver(int state, int side, const QString& reply, int parsed);
    // A service list read failed: said, and asked again by itself until it
    // is read (ReadFailedAgain); no refresh on failure.
    void ListReadFailed(int state, int side, const QString& reply, int parsed);
    // How long a read is set aside after failing again, when the last
    // failed tries of the reads set aside (its own included) cost the scan
    // `triesMs` together.
    static qint64 ReadAsideMs(qint64 triesMs);
    // What the link knew of the box's reads goes with it: no read raised for
    // it is left to ask (the full refresh's included), none is set aside,
    // and no outcome is kept.
    void ForgetReadsOfTheBox();
    // The outcomes alone (and no version read out of turn is left pending).
    void ForgetReadOutcomesOfTheBox();
    // The device data reset of the link (the port found closed, a failed
    // version or status exchange): the window forgets the box's values; the
    // link keeps the outcomes of its reads until another box answers (a
    // port found closed forgets them besides), and re-reads the box.
    void ResetDeviceData();
    void RaiseFullRefresh();
    // Another box answered: its trees go, its channel is asked for, and the
    // channel and NIT reads are taken before anything else the pass holds
    // (TakeAnotherBoxFirst).
    void ReadAnotherBoxFirst();
    // A scan step while anotherBoxFirst_ stands: takes the first of those
    // reads still raised, without moving the scan on; false (and the stand
    // ends) once none is left.
    bool TakeAnotherBoxFirst();
    void InformationNode(Tree tree, int side, const QString& key, int textNumber);
    void DisableActionButtons();
    // Status texts of panel "Msg": a routine report, news the operator must
    // see (always written: a lost link, another box, a failed version or
    // status exchange), and the failure of a request (a read, an edit, a
    // tuning or a settings write), which routine reports leave standing
    // until the operator's next command or a later success of the same
    // request. Several failures standing at once are all named. A note
    // standing (the answer to the operator's command, ShowNote) is replaced
    // by news and by a failure not said before it, never by a routine report
    // nor by a failure said before it and said again.
    void ShowMsg(const QString& text);
    void ShowAlert(const QString& text);
    void ShowHeld(const HeldText& text);
    // A request succeeded: its failure no longer stands (the panel names the
    // failures still standing, or is left empty for the request's own
    // report), and a failure of it from now on is news.
    void EndFailureOf(int requester);
    // The request whose reply is being handled, as HoldKey names it.
    int Requester() const;
    // Names a request: state * 2, plus the side for a request that has one
    // (a single-flag request is the same request whatever CommandSide holds).
    static int HoldKey(int state, int side);
    // Whether the note names a request that is no longer asked for.
    bool HeldRequestDropped() const;
    // Whether the held texts still stand on the panel.
    bool HoldStands() const;
    void ClearHold();
    // What the held texts put on the panel, in the operator's language, and
    // writing it there.
    QString HeldPanelText() const;
    void WriteHeld();
    // Takes the request's failure off the panel; false when none of it stands.
    bool EndStandingFailure(int requester);
    // Whether the failure was said before the note standing (or the note of
    // the window waiting for values) was shown.
    bool SaidBeforeNote(int requester, const QString& text) const;
    void NoteSaid(int requester, const HeldText& text);
    void ForgetSaid(int requester);

    LinkHost& host_;
    QString heldMsg_;  // what the held texts last wrote on the panel
    // The box they are of (model::BoxChanges): the failures of one box do
    // not stand once another has answered.
    std::uint32_t heldUnder_ = 0;
    // The failures routine reports leave standing, in the order they came.
    struct HeldFailure {
        int by;  // the request that failed (HoldKey)
        HeldText text;
    };
    std::vector<HeldFailure> failures_;
    // The note standing, when no failure does (ShowNote).
    HeldText heldText_;       // makes it in the operator's language
    int heldBy_ = -1;         // the request it names (HoldKey); -1 none
    bool heldWaits_ = false;  // a note that waits for heldBy_ to be sent
    // The failures said since their request last answered (or since news
    // cleared the panel): one said again while a note shown after it stands
    // (ShowNote, ShowReadNote) is no news.
    struct SaidFailure {
        int by;
        HeldText text;
        bool beforeNote;    // said before the note standing was shown
        std::uint32_t box;  // model::BoxChanges when it was said
    };
    std::vector<SaidFailure> said_;
    // The note of a window waiting for a read (ShowReadNote): what makes it,
    // the read (HoldKey), and what it said last.
    HeldText readNote_;
    int readNoteBy_ = -1;
    QString readNoteMsg_;
    // Shows the read note, made again (remake) or as it was last made, when
    // it is not on the panel already; false when there is none.
    bool ShowReadNoteAgain(bool remake = true);
    // A failure of the read the note waits for: the note says it (it is
    // made again), unless another failure stands; false for any other request.
    bool SaidByReadNote();
    // Whether the read whose reply is being handled is the one the read note waits for.
    bool ReadNoteOf(int requester) const { return readNote_ && readNoteBy_ == requester; }
    int completing_ = -1;  // the state whose completion runs; -1 outside one

    bool portLost_ = false;    // the port in use was found closed
    QDeadlineTimer reopenAt_;  // next try to open it again

    bool quietFirst_ = false;   // the next command waits for the line to fall quiet
    int quietWindowMs_ = 0;     // how long nothing may arrive before it is written
    int quietMs_ = 0;           // the while of the next pause (0: the shortest)
    QElapsedTimer quietSince_;  // since the pause began or something last arrived
    QElapsedTimer quietBegan_;  // since the pause began
    QElapsedTimer sentAt_;      // since the command waiting for its reply was written
    // How long after the write of the command waiting its reply's first
    // character came; -1 while none has.
    qint64 answerStartMs_ = -1;
    // How long the box took to start answering, in its last few answers,
    // oldest first, and the box they are of (BoxChanges).
    std::deque<int> recentAnswersMs_;
    std::uint32_t paceOfBox_ = 0;
    bool unreadReply_ = false;  // set by a completion, see NotItsAnswer
    // The reply the running completion reads, as it came, and the last reply
    // read as its own command's answer (see ReadFailedAgain).
    QString completingReply_;
    QString readReply_;

    bool anotherBoxFirst_ = false;  // see ReadAnotherBoxFirst
    bool timedOut_ = false;         // the last exchange timed out (until the version read is taken)
    bool versionFirst_ = false;     // a read set aside timed out: the version is read at the next scan step
    bool statusNext_ = false;       // STATUS failed again: it is polled next once the version is read

    DroppedRequests lostDrops_;       // dropped while the port in use is lost
    bool inProgressDropped_ = false;  // the command on the line when it closed is said
};

}  // namespace devlink
