// The apply sequence's own decisions, against a stand-in for the scheduler
// that takes each raised request at once and answers it as a willing box:
// which version group runs for which versions, which CAM form it fills, and
// how a symbol rate the output record cannot hold is limited. The steps
// against the real link and box are in the end-to-end tests.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <string_view>
#include <vector>

#include "common/Devsim.h"
#include "configfiles/ApplySequence.h"
#include "configfiles/PendingConfig.h"
#include "model/BoxRefusal.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"

using namespace model;
using configfiles::ApplySequence;
using configfiles::PendingConfig;

namespace {

// Takes every raised request of the run on a 1 ms tick and records it.
class WillingBox {
public:
    WillingBox() {
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] { Take(); });
        tick_.start();
    }
    QStringList Taken;
    // The service-list results the box gives in turn, the last one for good
    // (0: the request is taken and never answered).
    QList<int> ListAnswers = {1};
    bool AnswerAdds = true;
    // An add it takes stays on the line this long before its answer, as on
    // a slow box (0: answered at once).
    int LateAddMs = 0;
    int ListReads = 0;
    // Told of every write as it is taken, before the run looks again.
    std::function<void(const QString&)> OnTaken;
    // Told of every service-list read as it is taken, before its answer.
    std::function<void()> OnListRead;

private:
    void Took(const QString& write) {
        Taken << write;
        if (OnTaken) OnTaken(write);
    }
    static bool TakeFlag(Bool16& flag) {
        if (!IsRaised(flag)) return false;
        flag = False;
        return true;
    }
    void Take() {
        // It polls STATUS on every tick, so the lock bytes are always fresh.
        ++StatusReplies[0];
        ++StatusReplies[1];
        for (int s = 0; s < 2; ++s) {
            if (TakeFlag(CommandWriteTuner[s])) {
                Took("tuner");
                CommandResult = 1;
                InputData[s].SatLocked = 1;
            }
            if (TakeFlag(CommandServiceReset[s])) {
                Took("reset");
                CommandResult = 1;
            }
            if (TakeFlag(CommandReadListTuner[s])) {
                const int answer = ListAnswers.size() > 1 ? ListAnswers.takeFirst() : ListAnswers.first();
                ++ListReads;
                if (OnListRead) OnListRead();
                if (answer != 0) ListTunerResult = answer;
            }
            if (TakeFlag(CommandServiceAdd[s])) {
                Took("add " + ServiceAddId[s]);
                if (LateAddMs > 0) {
                    SerialState = StateServiceAdd;
                    CommandSide = static_cast<std::int16_t>(s);
                    QTimer::singleShot(LateAddMs, [] {
                        SerialState = SerialScanning;
                        ServiceAddResult = 1;
                    });
                } else if (AnswerAdds) {
                    ServiceAddResult = 1;
                }
            }
            if (TakeFlag(CommandWriteNit[s])) {
                Took(QString("nit %1").arg(s));
                CommandResult = 1;
            }
        }
        if (TakeFlag(CommandWriteChannel)) {
            Took("channel");
            CommandResult = 1;
            OutputData[0].DvbtLocked = OutputData[1].DvbtLocked = 1;
            OutputData[0].DvbcLocked = OutputData[1].DvbcLocked = 1;
        }
        if (TakeFlag(CommandWriteMode)) {
            Took(QString("mode %1").arg(OutputMode));
            CommandResult = 1;
        }
        if (TakeFlag(CommandWriteCamMode)) {
            Took("cam");
            CommandResult = 1;
        }
    }
    QTimer tick_;
};

class ApplySequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
        LanguageCode = "eng";
        InputType[0] = InputType[1] = "SAT";
        OutputType[0] = OutputType[1] = "DVB-T";
        PendingConfig = configfiles::PendingConfigRecord{};
        configfiles::ServiceEntry entry;
        entry.ServiceId = 1001;
        PendingConfig.Services = {entry};
        PendingConfig.ModeValue = 2;
        PendingConfig.CamMode = 1;
        PendingConfig.CamTimeoutTimer = 4000;
        PendingConfig.OutputModeGroup = PendingConfig.NitGroup = configfiles::GroupState::Held;
        PendingConfig.CamModeGroup = PendingConfig.CamSettingsGroup = configfiles::GroupState::Held;
        // Cycles long enough for the stand-in's 1 ms tick to answer within each.
        sequence.RunPace = {10, 1, 10, 0};
        QObject::connect(&sequence, &ApplySequence::Log, [this](const QString& text, bool append) {
            if (append && !lines.isEmpty())
                lines.last() += text;
            else
                lines << text;
        });
        QObject::connect(&sequence, &ApplySequence::Finished, [this](bool failedRun) {
            finished = true;
            failed = failedRun;
        });
    }
    void TearDown() override { ResetToStart(); }

    bool Run(int side) {
        sequence.Start(side, BoxChanges);
        return testsupport::WaitFor([this] { return finished; });
    }

    ApplySequence sequence;
    WillingBox box;
    QStringList lines;
    bool finished = false;
    bool failed = false;
};

struct VersionCase {
    const char* hard;
    const char* soft;
    const char* ci;
    int side;
    QStringList group;  // what the run sends after the services
    bool failed;
    int camForm;  // 0 no CAM step, 1 short form filled, 2 long form filled
};

}  // namespace

TEST_F(ApplySequenceTest, TheVersionsChooseModeOrNitAndCam) {
    const VersionCase cases[] = {
        {"2.20", "2.21", "CAM", 0, {"mode 2"}, false, 0},
        {"2.20", "2.25", "FREE", 0, {"mode 2"}, false, 0},
        {"2.20", "2.255", "CAM", 0, {}, false, 0},
        {"2.20", "2.26", "CAM", 0, {"nit 0"}, false, 0},
        {"2.10", "2.40", "CAM", 0, {}, false, 0},
        {"2.40", "2.40", "CAM", 0, {"nit 0", "cam"}, false, 1},
        {"2.50", "2.40", "CAM", 0, {"nit 0", "cam"}, false, 2},
        {"3.10", "3.00", "CAM", 0, {"nit 0", "cam"}, false, 2},
        // Hardware 3.10 takes the long form on the line, whatever the software.
        {"3.10", "3.05", "CAM", 0, {"nit 0", "cam"}, false, 2},
        {"3.10", "4.00", "FREE", 0, {"nit 0"}, false, 0},
        // Only input A's CAM takes a working mode.
        {"3.10", "4.00", "CAM", 1, {"nit 1"}, false, 0},
        // Versions the box has not given as numbers: nothing is sent, and
        // the run does not end as a success.
        {"", "", "CAM", 0, {}, true, 0},
        {"2.20", "", "CAM", 0, {}, true, 0},
        {"x.y", "4.00", "CAM", 0, {}, true, 0},
        // What a lost link leaves: the reset device data.
        {"0.00", "", "CAM", 0, {}, true, 0},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + " / " + c.soft + " " + c.ci + " side " + std::to_string(c.side));
        HardVersion = c.hard;
        SoftVersion = c.soft;
        CiType = c.ci;
        CamMode = 0;
        CamTimeoutTimer = 0;
        box.Taken.clear();
        lines.clear();
        finished = false;
        ASSERT_TRUE(Run(c.side));
        EXPECT_EQ(box.Taken, QStringList({"tuner", "channel", "reset", "add 1001"}) + c.group);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(lines.last(), c.failed ? "Configuration Error !!!" : "Configuration Successfull.");
        EXPECT_EQ(CamMode, c.camForm == 1 ? 1 : 0);
        EXPECT_EQ(CamTimeoutTimer, c.camForm == 2 ? 4000 : 0);
    }
}

// A configuration loaded for the box before another one answered is never
// applied to the one on the line now: the run raises nothing and its log
// says why. The same configuration loaded again is applied.
TEST_F(ApplySequenceTest, AConfigurationLoadedForTheBoxBeforeAnotherAnsweredRaisesNothing) {
    HardVersion = "3.10";
    SoftVersion = "4.00";
    NoteBoxIdentity("box A");
    const std::uint32_t loaded = BoxChanges;
    NoteBoxIdentity("box B");
    SerialNumber = "22222";
    sequence.Start(0, loaded);
    ASSERT_TRUE(testsupport::WaitFor([this] { return finished; }));
    EXPECT_TRUE(failed);
    EXPECT_EQ(
        lines,
        QStringList{
            "Another box (serial 22222) answered after the file was loaded: nothing was sent to it !!!"});
    EXPECT_FALSE(sequence.Running());
    // Nothing is raised later either, for several cycles of the run's pace.
    testsupport::WaitFor([] { return false; }, 50);
    EXPECT_TRUE(box.Taken.isEmpty()) << box.Taken.join(", ").toStdString();

    lines.clear();
    finished = false;
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(box.Taken.mid(0, 2), QStringList({"tuner", "channel"}));
}

// A group the file does not hold at all is skipped and the run can still
// succeed; one it holds in part, or holds only in the CAM form the box does
// not take, is not sent and fails the run, its log line saying why.
TEST_F(ApplySequenceTest, AGroupTheFileHoldsButCannotBeSentFailsTheRun) {
    using configfiles::GroupState;
    const GroupState A = GroupState::Absent, H = GroupState::Held, I = GroupState::Incomplete;
    const QString incomplete = "not sent: a value is missing or out of range, and the box gave none.";
    const QString otherForm =
        "not sent: the file holds the other CAM form (%1), which the box does not take.";
    const QString notInFile = "not in the file, not sent.";
    const QString success = "Configuration Successfull.", failure = "Configuration Error !!!";
    struct Case {
        const char* hard;
        const char* soft;
        GroupState mode, nit, camMode, camSettings;
        QStringList lines;  // the log after the services, the verdict last
        QStringList sent;   // what the run sends after the services
        const char* ci = "CAM";
        const char* language = "eng";
    };
    const QString noSlot = "Send CAM Reset Mode ... not sent: the box has no CAM slot.";
    const Case cases[] = {
        {"2.20", "2.25", I, H, H, H, {"Send Mode ... " + incomplete, failure}, {}},
        {"2.20", "2.25", A, H, H, H, {"Send Mode ... " + notInFile, success}, {}},
        {"3.10",
         "4.00",
         H,
         I,
         A,
         H,
         {"Send NIT ... " + incomplete, "Send CAM Reset Mode ... OK", failure},
         {"cam"}},
        {"3.10",
         "4.00",
         H,
         H,
         A,
         I,
         {"Send NIT ... OK", "Send CAM Reset Mode ... " + incomplete, failure},
         {"nit 0"}},
        {"3.10",
         "4.00",
         H,
         A,
         A,
         A,
         {"Send NIT ... " + notInFile, "Send CAM Reset Mode ... " + notInFile, success},
         {}},
        // Hardware 3.00 takes the short form, while software 3.20 has the
        // file hold the long one; hardware 3.20 with software 3.05 the other
        // way round.
        {"3.00",
         "3.20",
         H,
         H,
         A,
         H,
         {"Send NIT ... OK", "Send CAM Reset Mode ... " + otherForm.arg("CAM settings"), failure},
         {"nit 0"}},
        {"3.20",
         "3.05",
         H,
         H,
         H,
         A,
         {"Send NIT ... OK", "Send CAM Reset Mode ... " + otherForm.arg("CAM mode"), failure},
         {"nit 0"}},
        {"3.00",
         "3.20",
         H,
         H,
         H,
         A,
         {"Send NIT ... OK", "Send CAM Reset Mode ... OK", success},
         {"nit 0", "cam"}},
        // A box without a CAM slot takes no CAM settings, whichever form the
        // file holds them in: the log says why, in the operator's language,
        // and the run goes on. A file without them says nothing of them.
        {"3.10", "4.00", H, H, A, H, {"Send NIT ... OK", noSlot, success}, {"nit 0"}, "FREE"},
        {"2.40", "2.40", H, H, H, A, {"Send NIT ... OK", noSlot, success}, {"nit 0"}, "FREE"},
        {"3.20", "3.05", H, H, H, A, {"Send NIT ... OK", noSlot, success}, {"nit 0"}, "FREE"},
        // A type word the box does not give counts as no slot.
        {"3.10", "4.00", H, H, A, H, {"Send NIT ... OK", noSlot, success}, {"nit 0"}, ""},
        {"3.10", "4.00", H, H, A, A, {"Send NIT ... OK", success}, {"nit 0"}, "FREE"},
        {"3.10",
         "4.00",
         H,
         H,
         A,
         H,
         {"Invia NIT ... OK", "Invia modalità reset CAM ... non inviato: l'apparato non ha uno slot CAM.",
          "Configurazione riuscita."},
         {"nit 0"},
         "FREE",
         "ita"},
        {"3.10",
         "4.00",
         H,
         H,
         A,
         H,
         {"Envoyer la NIT ... OK",
          "Envoyer le mode de réinitialisation CAM ... non envoyé : l'appareil n'a pas d'emplacement CAM.",
          "Configuration réussie."},
         {"nit 0"},
         "FREE",
         "fra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + " / " + c.soft + " " + c.ci + ": " +
                     c.lines.join(" / ").toStdString());
        CiType = c.ci;
        LanguageCode = c.language;
        HardVersion = c.hard;
        SoftVersion = c.soft;
        PendingConfig.OutputModeGroup = c.mode;
        PendingConfig.NitGroup = c.nit;
        PendingConfig.CamModeGroup = c.camMode;
        PendingConfig.CamSettingsGroup = c.camSettings;
        box.Taken.clear();
        lines.clear();
        finished = false;
        ASSERT_TRUE(Run(0));
        EXPECT_EQ(box.Taken.mid(4).join(" / ").toStdString(), c.sent.join(" / ").toStdString());
        EXPECT_EQ(lines.mid(5).join(" / ").toStdString(), c.lines.join(" / ").toStdString());
        EXPECT_EQ(failed, c.lines.last() == failure);
    }
    LanguageCode = "eng";
}

TEST_F(ApplySequenceTest, ASymbolRateTheOutputCannotHoldIsLimitedAndLogged) {
    struct Case {
        const char* output;
        std::int32_t pending;
        std::int16_t sent;
        QString channelLine;
    };
    const Case cases[] = {
        {"DVB-C", 6900, 6900, "Send Channel Parameter ... OK."},
        {"DVB-C", 40000, 7200, "Send Channel Parameter (Symbol Rate 40000 -> 7200 Ksym/s) ... OK."},
        {"DVB-C", -40000, 870, "Send Channel Parameter (Symbol Rate -40000 -> 870 Ksym/s) ... OK."},
        {"DVB-S", 70000, 16000, "Send Channel Parameter (Symbol Rate 70000 -> 16000 Ksym/s) ... OK."},
    };
    HardVersion = "2.00";
    SoftVersion = "2.00";
    PendingConfig.Services.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.output) + " " + std::to_string(c.pending));
        OutputType[0] = c.output;
        OutputData[0].DvbsLocked = 1;
        PendingConfig.OutSymbolRate = c.pending;
        lines.clear();
        finished = false;
        ASSERT_TRUE(Run(0));
        const bool cable = QString(c.output) == "DVB-C";
        EXPECT_EQ(cable ? OutputData[0].DvbcSymbolRate : OutputData[0].DvbsSymbolRate, c.sent);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[1], c.channelLine);
        // Without services, and with versions that call for no mode, NIT or
        // CAM step, the channel step is followed by the verdict.
        EXPECT_EQ(lines.size(), 3) << lines.join(" / ").toStdString();
    }
}

TEST_F(ApplySequenceTest, TheServiceListWaitEnds) {
    HardVersion = "2.00";
    SoftVersion = "2.00";
    struct Case {
        QList<int> answers;
        bool listed;
        int reads;
    };
    const Case cases[] = {
        {{4, 4, 4, 4, 1}, true, 5},
        // Errors and "no transponder" count like "not ready": five end it.
        {{2, 3, 4, 2, 3}, false, 6},
        {{5, 5, 2, 5, 3, 4, 1}, true, 7},
        // Downloading, or no answer at all, for good: the cap of 10 cycles.
        {{5}, false, 11},
        {{0}, false, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.answers.begin(), c.answers.end())));
        box.ListAnswers = c.answers;
        box.ListReads = 0;
        box.Taken.clear();
        lines.clear();
        finished = false;
        ASSERT_TRUE(Run(0));
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[3], c.listed ? "Waiting Service List ... OK." : "Waiting Service List ... Error.");
        EXPECT_EQ(failed, !c.listed);
        EXPECT_EQ(box.Taken.contains("add 1001"), c.listed);
        EXPECT_EQ(box.ListReads, c.reads);
    }
}

// An add without a result yet: while the scheduler holds it on the line the
// run waits for its answer, however late; once it is no longer on its way
// (taken and dropped, or the port closed) the attempt fails at once, and
// every attempt failing fails the run. While the port stays closed, the
// attempts after it are not raised: the box that answers once the port is
// back may be another.
TEST_F(ApplySequenceTest, AnAddWaitsWhileOnTheLineAndFailsOnceDropped) {
    HardVersion = "2.00";
    SoftVersion = "2.00";
    sequence.RunPace.ServiceDeadlineMs = 600000;
    {
        SCOPED_TRACE("answered late");
        box.LateAddMs = 200;
        ASSERT_TRUE(Run(0));
        EXPECT_EQ(box.Taken.count("add 1001"), 1);
        EXPECT_EQ(lines.last(), "Configuration Successfull.") << lines.join(" / ").toStdString();
    }
    box.LateAddMs = 0;
    box.AnswerAdds = false;
    for (const bool portOpen : {true, false}) {
        SCOPED_TRACE(portOpen ? "dropped, port open" : "dropped, port closed");
        // The port closes once the box has taken the first add.
        sequence.LinkOpen = [this, portOpen] { return portOpen || !box.Taken.contains("add 1001"); };
        box.Taken.clear();
        lines.clear();
        finished = false;
        ASSERT_TRUE(Run(0));
        EXPECT_EQ(box.Taken.count("add 1001"), portOpen ? 6 : 1);
        EXPECT_EQ(lines.last(), "Configuration Error !!!");
        EXPECT_TRUE(lines.contains("Add Service : 1001 ... Error !!!")) << lines.join(" / ").toStdString();
    }
}

// The port lost and back since the run's last wait, the link open again when
// it looks: the run ends at once and nothing more is taken. A step still
// waiting for the box's answer when the port went is named for the lost
// link; a step the box had answered OK is not, and the verdict then says
// that every step sent was answered and which writes were not sent. What
// answers once the port is back counts for nothing: the list the box read
// anew lists is not the list step's answer. A reset answered with no
// service put back says that the output list was emptied.
TEST_F(ApplySequenceTest, APortLostAndBackSinceTheLastWaitEndsTheRun) {
    HardVersion = "2.00";
    SoftVersion = "2.00";
    QString reason;
    QStringList steps;
    configfiles::RunOutcome outcome;
    QObject::connect(&sequence, &ApplySequence::FailedSteps,
                     [&](const QString& why, const QStringList& named, const configfiles::RunOutcome& more) {
                         reason = why;
                         steps = named;
                         outcome = more;
                     });
    const QString emptied = "The box's output list was emptied.";
    struct Case {
        const char* name;
        const char* lostAfter;  // the write whose answer the port goes after ("" none)
        int listAnswer;         // the list read's answer, the port lost as it is taken (0: not lost then)
        const char* failed;     // the steps the verdict names
        bool everyAnswered;
        QStringList notSent, notes, taken;
    };
    const Case cases[] = {
        // Answered, but its lock not judged yet.
        {"tuner answered", "tuner", 0, "Send Tuner Parameter (link lost)", false, {}, {}, {"tuner"}},
        {"reset answered",
         "reset",
         0,
         "",
         true,
         {"Add Service : 1001"},
         {emptied},
         {"tuner", "channel", "reset"}},
        // The box had said its list is still downloading ("ERROR 41"): the
        // step is named for the lost link all the same.
        {"list downloading", "", 5, "Waiting Service List (link lost)", false, {}, {emptied},
         {"tuner", "channel", "reset"}},
        {"list of the box read anew", "", 1, "Waiting Service List (link lost)", false, {}, {emptied},
         {"tuner", "channel", "reset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.Taken.clear();
        lines.clear();
        finished = false;
        reason.clear();
        outcome = {};
        const QString lostAfter = c.lostAfter;
        box.OnTaken = [lostAfter](const QString& write) {
            // The box answers what it took, then its port goes.
            if (write == lostAfter) QTimer::singleShot(0, [] { NotePortLost(); });
        };
        box.ListAnswers = {c.listAnswer != 0 ? c.listAnswer : 1};
        box.OnListRead = [&c] {
            if (c.listAnswer == 0) return;
            if (c.listAnswer == 5) LastRefusalCode[StateReadListTuner] = 41;
            NotePortLost();
        };
        ASSERT_TRUE(Run(0));
        EXPECT_TRUE(failed);
        EXPECT_EQ(lines.last().toStdString(), "Configuration Error !!!");
        EXPECT_EQ(reason.toStdString(), "The link to the box was lost: nothing more is sent.");
        EXPECT_EQ(steps.join("; ").toStdString(), c.failed);
        EXPECT_EQ(outcome.everySentAnswered, c.everyAnswered);
        EXPECT_EQ(outcome.notSent.join("; ").toStdString(), c.notSent.join("; ").toStdString());
        EXPECT_EQ(outcome.notes.join(" ").toStdString(), c.notes.join(" ").toStdString());
        EXPECT_EQ(box.Taken.join(" ").toStdString(), c.taken.join(" ").toStdString());
    }
}
