// What the status bar holds, end to end: the whole program against the
// simulated transmodulator, the panel sampled while the link runs. The
// answer to Save Config stands until the operator's next command on a box
// that fails one read again and again: the failure was said before the save,
// and said again after it, it does not replace the answer, nor do the
// routine reports; a lost link and a failure not said before do. The note
// of a window the operator asked for stands the same way. Several reads the
// box refuses at once are all named, each until it succeeds.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <ostream>

#include "app/Forms.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "common/PortLoss.h"
#include "common/SaveNotes.h"
#include "link/LinkTexts.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

constexpr int kLongMs = testsupport::kDeadlineMs * 3;

QString Msg() { return app::MainForm().StatusBar->PanelText("Msg"); }

// Records the panel every 20 ms while it lives.
class PanelSampler {
public:
    PanelSampler() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { samples_ << Msg(); });
        timer_.start(20);
    }
    QStringList Shown() const {
        QStringList shown = samples_;
        shown.removeDuplicates();
        return shown;
    }
    qsizetype Count() const { return samples_.size(); }
    void Stop() { timer_.stop(); }

private:
    QStringList samples_;
    QTimer timer_;
};

// Whether the box was asked `word` after line `from` of its log and the
// exchange is over: another command followed it, which the program writes
// only after the time-out of the one the box left unanswered.
bool AskedAgainAndOver(const testsupport::Devsim& box, qsizetype from, const QString& word) {
    const QStringList log = box.LogFrom(from);
    const QRegularExpression asked("^" + word + "( |$)");
    const qsizetype at = log.indexOf(asked);
    return at >= 0 && at + 1 < log.size();
}

// A box that never answers one read: what else it is, the read's command
// word and state, and the failure text the program says.
struct NeverAnsweredCase {
    const char* name;
    QStringList box;
    const char* word;
    SchedulerState read;
    int failure;
};

void PrintTo(const NeverAnsweredCase& row, std::ostream* out) { *out << row.name; }

class AnswerStandsE2ETest : public testsupport::BoxProgramTest,
                            public ::testing::WithParamInterface<NeverAnsweredCase> {};

}  // namespace

TEST_P(AnswerStandsE2ETest, TheSaveAnswerStandsWhileTheReadFailsAgainUntilTheLinkIsLost) {
    const NeverAnsweredCase& row = GetParam();
    ASSERT_TRUE(home.SetReplyTimeout(1000));
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
        box, dir, row.box + QStringList{"--no-reply-word", row.word, "--download-ms", "0"}));
    frmMain& window = app::MainForm();
    testsupport::ChooseItem(window.cmdAdvanced);
    ASSERT_EQ(AdvancedMode, 1);

    // The read failed, and failed again: it is set aside, and its failure was
    // said.
    const QString failure = devlink::Failed(row.failure);
    ASSERT_TRUE(WaitFor([&] { return LastReadOutcome(row.read, 0).FailuresInARow >= 2 && Msg() == failure; },
                        kLongMs))
        << Msg().toStdString() << "\n"
        << Joined(box->Log());

    // The refresh that the first failure started has read the rest.
    const qsizetype failed = box->Log().size();
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(failed).count("STATUS") >= 3; }, kLongMs))
        << Joined(box->LogFrom(failed));

    const QString path = DataFolder + "save/answer.s2t";
    const QString answer = testsupport::SaveConfig({path});
    ASSERT_TRUE(testsupport::SavedIn(answer, path)) << answer.toStdString();
    PanelSampler sampler;
    const qsizetype saved = box->Log().size();

    // The box is asked the read again and leaves it unanswered; the polls
    // and reads go on.
    ASSERT_TRUE(WaitFor([&] { return AskedAgainAndOver(*box, saved, row.word); }, kLongMs))
        << Joined(box->LogFrom(saved));
    const qsizetype over = box->Log().size();
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(over).count("STATUS") >= 3; }, kLongMs))
        << Joined(box->LogFrom(saved));
    sampler.Stop();
    EXPECT_EQ(Joined(sampler.Shown()), Joined(QStringList{answer}));
    EXPECT_EQ(Msg(), answer);

    // A lost link is news: it replaces the answer.
    testsupport::Unplug(*box, dir.filePath("com1"));
    EXPECT_TRUE(WaitFor([] { return Msg().startsWith("ERROR !!! Hardware disconnected."); }))
        << Msg().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Reads, AnswerStandsE2ETest,
    ::testing::Values(NeverAnsweredCase{"Nit", {"--ci", "CAM"}, "GETNIT", StateReadNit, 219},
                      NeverAnsweredCase{"Tuning", {}, "GETTUNER", StateReadTuner, 115},
                      NeverAnsweredCase{"Channel", {}, "GETCHANNEL", StateReadChannel, 119},
                      NeverAnsweredCase{"CamInfo", {"--ci", "CAM"}, "CAMMODULEINFO", StateReadCamInfo, 185}),
    [](const ::testing::TestParamInfo<NeverAnsweredCase>& info) { return std::string(info.param.name); });

namespace {

class AnswerGivesWayE2ETest : public testsupport::BoxProgramTest {};

}  // namespace

// A failure not said before the save is news: the box starts refusing its
// tuning, which the program reads again once the input loses its lock.
TEST_F(AnswerGivesWayE2ETest, AFailureNotSaidBeforeReplacesTheSaveAnswer) {
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(box, dir, {"--download-ms", "0"}));
    ASSERT_TRUE(WaitFor([] { return OwnValues[0].Tuner && OwnValues[0].Channel; }));
    const QString path = DataFolder + "save/answer.s2t";
    const QString answer = testsupport::SaveConfig({path});
    ASSERT_TRUE(testsupport::SavedIn(answer, path)) << answer.toStdString();

    const qsizetype saved = box->Log().size();
    box->Control("fault refuse-word GETTUNER:99");
    box->Control("fault no-lock 1");
    EXPECT_TRUE(WaitFor([] { return Msg() == devlink::Failed(116); })) << Msg().toStdString() << "\n"
                                                                       << Joined(box->LogFrom(saved));
}

// The box refuses its tuning, its channel and its NIT at once: the status
// bar names each, through the routine reports and the reads asked again,
// until that read succeeds.
TEST_F(AnswerGivesWayE2ETest, SeveralReadsRefusedAtOnceAreEachNamed) {
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgramOnBox(box, dir,
                                       {"--ci", "CAM", "--download-ms", "0", "--refuse-word", "GETTUNER:99",
                                        "--refuse-word", "GETCHANNEL:99", "--refuse-word", "GETNIT:99"}));
    frmMain& window = app::MainForm();
    testsupport::ChooseItem(window.cmdAdvanced);
    const QString tuner = devlink::Failed(116), channel = devlink::Failed(120), nit = devlink::Failed(219);
    const auto names = [&](const QStringList& failures) {
        const QString text = Msg();
        if (!text.startsWith(QString::number(failures.size()) + " failures: ")) return false;
        for (const QString& failure : {tuner, channel, nit})
            if (text.contains(failure) != failures.contains(failure)) return false;
        return true;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            return names({tuner, channel, nit});
        },
        kLongMs))
        << Msg().toStdString() << "\n"
        << Joined(box->Log());

    // They stand while the box is polled and each read is asked again.
    PanelSampler sampler;
    const qsizetype named = box->Log().size();
    ASSERT_TRUE(WaitFor(
        [&] {
            const QStringList after = box->LogFrom(named);
            return after.count("STATUS") >= 10 && after.count("GETTUNER") >= 1 &&
                   after.count("GETCHANNEL") >= 1 && after.count("GETNIT") >= 1;
        },
        kLongMs))
        << Joined(box->LogFrom(named));
    sampler.Stop();
    for (const QString& text : sampler.Shown())
        EXPECT_TRUE(text.contains(tuner) && text.contains(channel) && text.contains(nit))
            << text.toStdString();

    // The tuning is read again once the box reports it: its failure goes,
    // the others stand.
    box->Control("fault refuse-word GETTUNER:0");
    EXPECT_TRUE(WaitFor(
        [&] {
            return OwnValues[0].Tuner && names({channel, nit});
        },
        kLongMs))
        << Msg().toStdString() << "\n"
        << Joined(box->LogFrom(named));

    // The operator's next command ends them.
    testsupport::ChooseItem(window.cmdRefresh);
    EXPECT_FALSE(Msg().contains(channel) || Msg().contains(nit)) << Msg().toStdString();
}

// The box never answers its tuning and refuses its channel; Tune In waits
// for the tuning. From the click on, the channel's refusal, said before it,
// does not replace the note of the window the operator asked for.
TEST_F(AnswerGivesWayE2ETest, TheWaitingNoteStandsOverAFailureSaidBeforeTheClick) {
    ASSERT_TRUE(home.SetReplyTimeout(1000));
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
        box, dir, {"--download-ms", "0", "--no-reply-word", "GETTUNER", "--refuse-word", "GETCHANNEL:99"}));
    frmMain& window = app::MainForm();
    const QString channel = devlink::Failed(120);
    ASSERT_TRUE(WaitFor(
        [&] {
            return LastReadOutcome(StateReadChannel, 0).FailuresInARow >= 2 && Msg().contains(channel) &&
                   window.cmdTuneIn[0]->isEnabled();
        },
        kLongMs))
        << Msg().toStdString() << "\n"
        << Joined(box->Log());

    QTest::mouseClick(window.cmdTuneIn[0], Qt::LeftButton);
    ASSERT_TRUE(Msg().startsWith("The window opens once the box reports the tuning of input A"))
        << Msg().toStdString();
    PanelSampler sampler;
    const qsizetype clicked = box->Log().size();
    ASSERT_TRUE(WaitFor(
        [&] {
            const QStringList after = box->LogFrom(clicked);
            return after.count("GETCHANNEL") >= 2 && after.count("GETTUNER") >= 2 &&
                   after.count("STATUS") >= 3;
        },
        kLongMs))
        << Joined(box->LogFrom(clicked));
    sampler.Stop();
    for (const QString& text : sampler.Shown())
        EXPECT_TRUE(text.startsWith("The window opens once the box reports the tuning of input A"))
            << text.toStdString();
}
