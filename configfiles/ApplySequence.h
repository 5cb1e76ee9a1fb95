#pragma once
// The apply sequence: sends the pending configuration of one side to the box,
// step by step, through the device model only. It copies pending values into
// the fields the scheduler sends, raises one request flag at a time, waits,
// and reads the result codes and lock bytes the scheduler and its parsers
// store.
//
// The steps: tuner, channel, output-list reset, service-list wait, one add
// per listed service, then the group the box's versions call for (output
// mode, or NIT followed by the CAM working mode), then the verdict. A file
// without services leaves the box's services as they are: after the channel
// step it goes on with the mode, NIT and CAM steps.
//
// A run is for the box the file was loaded for: every request it raises
// carries the box generation of the load (model::RaiseWrite). Once the port
// is found lost (closed now, or lost and back since: model::PortLosses), or
// a version reply names another box, the run ends at once: the step under
// way fails, its request still waiting is withdrawn, the verdict says why,
// and nothing more is raised, also once the port is back. A step said
// failed leaves no request of its own behind. What the box answered before
// its port went counts (model::ResultsAtPortLoss), nothing read after: a cut
// with no step waiting for its answer says that every step sent was
// answered, and names the writes it did not send.
//
// A step is judged by the answer to its own request and its own checks
// (the lock): a read of the poll leaves no result a write's step reads.
//
// Every wait is a state: one single-shot timer is armed for the wait, and
// its expiry moves the run on. Nothing nests an event loop, so the window,
// the scheduler and Exit keep working through a run, and every wait has an
// end: a service add that gets no result counts as a failed attempt, and the
// service-list wait gives up after a cap while the list keeps downloading.
#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

namespace configfiles {

// How long the sequence waits. The program runs the box's own pace; tests
// run it faster.
struct Pace {
    int CycleMs = 1000;    // one cycle of a retry loop, and every single wait
    int ServiceMs = 2000;  // before every service attempt
    // Cycles the service-list wait goes on while the box keeps answering
    // "downloading" (or nothing) before the step fails.
    int ListCapCycles = 120;
    // How long an add may stay without a result before it counts as failed;
    // 0 takes the in-flight limit.
    int ServiceDeadlineMs = 0;
    // How long a step waits on a request that is still waiting for its slot
    // or its answer; 0 takes thirty reply time-outs of the settings.
    int InFlightLimitMs = 0;
};

// The step icons' pictures of the main window's picture list (1-based).
constexpr int StepDone = 20;
constexpr int StepFailed = 21;
constexpr int StepRunning = 22;

class ApplySequence : public QObject {
    Q_OBJECT
public:
    enum Icon { InputIcon = 0, OutputIcon = 1 };

    explicit ApplySequence(QObject* parent = nullptr);

    Pace RunPace;
    // False when the serial port is closed: the scheduler then drops every
    // request, so an add still without a result never gets one. Unset means
    // the port is taken as open.
    std::function<bool()> LinkOpen;
    // Told when a run starts: the operator's command, which ends a text the
    // main window's status bar held. Unset tells no one.
    std::function<void()> Started;

    // Starts a run for side 0 (A) or 1 (B) of the configuration loaded under
    // the box generation `loadedUnder` (model::BoxChanges when the load took
    // the box's values); a run in progress is left alone. Once another box
    // has answered since, nothing is raised: the log says so and the run
    // finishes failed at once.
    void Start(int side, std::uint32_t loadedUnder);
    // Abandons a run at once: no further step, no further request. A request
    // raised before stays raised and is still sent.
    void Exit();
    bool Running() const { return running_; }

signals:
    // The log line: replaced (append false) or continued (append true).
    void Log(const QString& text, bool append);
    // A step icon's picture; 0 empties it.
    void StepIcon(int icon, int picture);
    // The Status cell of a service row (row 1 is service 0).
    void ServiceCell(int row, const QString& text, const QColor& colour, bool bold);
    // The service row to bring to the top of the grid.
    void ServiceTopRow(int row);
    void Finished(bool failed);
    // Right after the verdict of a failed run: why it stopped (another box
    // answered; empty when it ran to its end), the steps that failed, each
    // with what the box answered, and what else the verdict says.
    void FailedSteps(const QString& reason, const QStringList& steps,
                     const configfiles::RunOutcome& outcome = {});

private:
    using Step = std::function<void()>;
    // A request of a step: how to raise it, and whether it is still on its
    // way (raised and waiting for its slot, or its command on the line).
    // A write may also be blocked: a read of the box is pending that would
    // put the box's own values into the fields the write sends.
    struct Request {
        Step raise;
        std::function<bool()> inFlight;
        std::function<bool()> blocked = nullptr;
    };

    // A write the run sends, in the order it sends them, and whether its
    // request has been raised.
    struct PlannedWrite {
        int state;
        int service;  // the index of a service add, -1 for the other writes
        bool sent = false;
    };

    void Wait(int ms, Step then);
    void OnTimer();
    int CycleMs() const;

    void TunerStep();
    void ChannelStep();
    void ResetStep();
    void ResetCycle();
    Request ResetRequest() const;
    Request ListRequest() const;
    void ListStep();
    void ListCycle();
    // Every service row's Status cell back to "-" as a run starts.
    void BlankServiceCells();
    void ServiceAttempt(int index);
    void ServiceSend(int index);
    void ServiceResult(int index);
    void ServiceOutcome(int index, int result);
    void VersionGroup();
    void NitStep();
    void CamStep();
    // Whether the run's side sends a CAM working mode after the NIT, as the
    // box's versions and CAM slot call for it, and which of the file's two
    // CAM groups (the form the box takes) it would send.
    bool CamStepDue() const;
    GroupState CamFormHeld(bool* longForm = nullptr) const;
    // The writes the run sends, as the file and the box's versions call for
    // them: fixed when the run starts.
    QList<PlannedWrite> PlanWrites() const;
    QList<PlannedWrite> GroupWrites() const;
    // The request of the step under way has been raised: the step is sent.
    void MarkSent();
    // The writes the run did not send, as the verdict names them.
    QStringList NotSentSteps() const;
    // The result codes the box left for the run's steps: as they stand, or
    // as they stood when the port was lost (nothing read after counts).
    model::ResultCodes ResultsBeforeCut() const;
    // What the verdict says of the box after the run: its output list
    // emptied and none put back, its output list not given.
    QStringList VerdictNotes() const;
    void FinishVerdict();
    bool OutputListReadDue() const;
    // A group that is not sent: its log line says why. One the file does
    // not hold is skipped; one it holds in part fails the run.
    void SkipGroup(int stepText, GroupState state);
    void Verdict();

    // The retry loop with one-cycle waits of the tuner, channel, mode, NIT
    // and CAM steps: the request at most five times, then a final wait, then
    // `after`, which reads CommandResult. Cycles in which the request is
    // still on its way neither raise it again nor count.
    void RetryLoop(Request request, Step after);
    void RetryCycle(Request request, Step after);
    void Raise(const Request& request);
    bool InFlight(const Request& request) const;
    static bool Blocked(const Request& request);
    // A read of the box is pending that would put the box's own values into
    // the fields a write sends.
    static bool ReadPending(model::Bool16 read, model::SchedulerState state);
    int InFlightLimitMs() const;
    bool LinkUp() const;

    // The end of the tuner and channel steps: success needs the exchange
    // done and a lock seen in a STATUS reply after it; `next` follows one
    // cycle after success, the verdict follows a failure.
    void EndLockedStep(int icon, std::function<bool()> locked, Step next);
    // The end of the mode, NIT and CAM steps: "OK", or the failure.
    void EndCommandStep();
    // The end of the output-list reset, once its last request is answered
    // or no longer on its way.
    void EndResetStep();

    void CopyInput();
    // Returns the note for the log when the symbol rate had to be limited.
    QString CopyOutput();
    void CopyCam(bool shortForm);

    void Fail();
    // The step under way: its text in the verdict, the scheduler state of
    // its request, the request flag the run raises for it, the step icon
    // that shows it running (-1 none) and, for a step whose outcome the
    // box's answer alone tells, whether that answer is in and OK.
    using Answered = bool (*)(const model::ResultCodes&);
    void BeginStep(const QString& name, int state, model::Bool16* flag, int icon = -1,
                   Answered answered = nullptr);
    void MarkStepDone();
    // The step is done once the box's answer that alone tells its outcome is
    // in, also when the run is cut before the step has looked at it.
    // Returns whether it marked it so.
    bool MarkDoneIfAnswered(const model::ResultCodes& results);
    static bool CommandAnswered(const model::ResultCodes& results);
    // The step under way failed: the failure flag, its write still waiting
    // withdrawn, and the step named for the verdict with the box's error
    // code or the lost link.
    void MarkStepFailed();
    void NoteFailedStep(const QString& name);
    // The step's request, raised by this run and still waiting for its
    // slot, is taken back.
    void DropOwnRequest();
    // The run is cut (the port lost, another box): the step under way fails
    // with its icon or service row, and the verdict follows at once, with
    // `reason`.
    void EndCut(const QString& reason);
    // A service row's Status cell as failed.
    void FailServiceRow(int row);
    // A service's step as the log and the verdict name it: "Add Service : 1001",
    // its id as the file writes it when the file gives it as no id.
    QString ServiceStepName(int index) const;
    QString ServiceIdText(int index) const;
    // The log and the service row of an add the box took (1) or already
    // carried (3).
    void ShowServiceTaken(int row, int result);
    void AppendFailure() { emit Log(Text(85) + ".", true); }
    static QString Text(int n);

    QTimer timer_;
    Step next_;
    bool running_ = false;
    int side_ = 0;
    bool failed_ = false;
    int cycle_ = 0;                     // failed cycles of the current retry loop
    int listCycles_ = 0;                // every cycle of the service-list wait
    int serviceRetry_ = 0;              // failed attempts of the current service
    QElapsedTimer raisedAt_;            // when the current request was raised
    bool raisePending_ = false;         // the request waits for a read to be done
    std::uint32_t statusAtResult_ = 0;  // STATUS replies of the side when the write was seen done
    std::uint32_t boxChanges_ = 0;      // BoxChanges when the file was loaded
    std::uint32_t portLosses_ = 0;      // PortLosses when the run started
    bool verdictDue_ = false;           // no step is left to run: only the verdict
    QString stepName_;
    int stepState_ = -1;
    model::Bool16* stepFlag_ = nullptr;
    bool stepOpen_ = false;             // the step under way has no outcome yet
    int stepIcon_ = -1;                 // its step icon, -1 none
    Answered stepAnswered_ = nullptr;   // its answer is in and OK (nullptr: told otherwise)
    int serviceRow_ = 0;                // its service row, 0 none
    bool serviceLineShown_ = false;     // the log shows the attempt's line
    bool linkLost_ = false;             // the port was seen closed during the step
    QStringList failedSteps_;
    QList<PlannedWrite> plan_;
    int stepService_ = -1;            // the service index of the step under way, -1 none
    bool stepSent_ = false;           // the request of the step under way has been raised
    bool resetAnswered_ = false;      // the box answered the output-list reset OK
    int servicesOnOutput_ = 0;        // services the box took (or carried) after the reset
};

}  // namespace configfiles
