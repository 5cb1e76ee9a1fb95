// An apply whose adapter is pulled at one of its steps, end to end: the
// whole program against the simulated transmodulator, File > Load Config
// answered through the file-dialog seam, the apply dialog's Apply button
// clicked, and the same box plugged in again as soon as the program has
// found its port gone. The run ends failed at the step under way, its
// verdict names the lost link, and the box that comes back receives nothing
// of the run; the status bar keeps saying that the command on the line when
// the port went may have been taken. Pulled after the box answered a step,
// the verdict says that every step sent was answered and names the writes
// not sent; a reset answered with no service put back says that the box's
// output list was emptied.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "app/Forms.h"
#include "common/ApplyPace.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/Devsim.h"
#include "common/PortLoss.h"
#include "configfiles/frmConfig.h"
#include "main/frmMain.h"
#include "platform/FileDialog.h"
#include "platform/Grid.h"
#include "platform/KeyedStatusBar.h"
#include "unit/FileHelpers.h"

using testsupport::ApplyWrites;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// A one-input satellite box with a CAM that takes the NIT and the long CAM
// form; its input locks and lists at once after a tune.
const QStringList kBox{"--input1", "SAT",    "--output", "DVB-T",         "--ci", "CAM",           "--hard",
                       "3.10",     "--soft", "3.20",     "--download-ms", "0",    "--strict-gates"};

// Every step of a run: tuning, channel, three services, NIT, CAM settings.
const QByteArray kFile =
    "[input]\r\nfrequency=11766\r\nsymbolrate=27500\r\npolarization=1\r\ntone=0\r\noscillator=0\r\n"
    "[output]\r\nfrequency=506.000\r\nfec=2\r\nmapping=2\r\nband=0\r\nmode=0\r\nguard=0\r\nindepth=0\r\n"
    "cellidstatus=0\r\ncellidvalue=0\r\n"
    "[service]\r\nSID1=1001, 0, 0, One\r\nSID2=1004, 0, 0, Two\r\nSID3=1007, 0, 0, Three\r\n"
    "[networkid]\r\nstate=1\r\nvalue=1234\r\n[transportid]\r\nstate=0\r\nvalue=56\r\n"
    "[camconfig]\r\nmode=1\r\nmonitor=1\r\ntimeouttimer=4000\r\npollingtimer=2000\r\n"
    "pmttocapmtdelay=300\r\ncapmttocapmtdelay=50\r\n";

const QString Tuner = "TUNER 2016000, 27500, 999, 0, 1, 0";
const QString Channel = "CHANNEL 506000, 2, 2, 0, 0, 0, 0";
const QString Reset = "SERVICERESET";
QString Add(int id) { return QString("SERVICEADD %1, 0, 0").arg(id); }
const QString Nit = "SETNIT 1, 1234, 0, 56";
const QString Cam = "SETCAMWORKINGMODE 1, 1, 4000, 2000, 300, 50";

struct PullCase {
    const char* name;
    // The word whose command pulls the adapter the moment the box gets it;
    // none: the adapter is pulled while the log line begins with `pullAt`.
    const char* pullOn;
    const char* pullAt;
    QStringList faults;  // devsim faults before the load
    QStringList sent;    // the run's writes the box got before the pull
    QString verdict;     // after "Configuration Error !!! " and the lost link's reason
    int inputIcon, outputIcon;
    QStringList cells;   // the service rows' Status cells after the run
    QString unanswered;  // the request the status bar says may have been taken ("" none)
    // `pullOn` is aimed only once the box has got this write and answered it
    // (its next command has come), at the program's own pace of the run: the
    // pull then falls in the wait after that write's answer.
    const char* armAfter = nullptr;
    // From the log line beginning with this on, the run waits long cycles,
    // and the faults after the pull are set before the box is plugged back:
    // the box back and read anew answers before the run looks again.
    const char* slowFrom = nullptr;
    QStringList beforeReplug = {};
    // What the line shows of the verdict when it cannot hold it whole ("":
    // the whole verdict); the tooltip holds it whole.
    QString shown = {};
};

void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }

const QStringList kUntouched{"-", "-", "-"};
const QString kEmptied = " The box's output list was emptied.";

const PullCase kCases[] = {
    {"Tuner", "TUNER", nullptr, {}, {Tuner}, "Failed: Send Tuner Parameter (link lost)", 21, 0, kUntouched,
     "Tuner write"},
    {"Channel",
     "CHANNEL",
     nullptr,
     {},
     {Tuner, Channel},
     "Failed: Send Channel Parameter (link lost)",
     20,
     21,
     kUntouched,
     "Channel write"},
    {"Reset",
     "SERVICERESET",
     nullptr,
     {},
     {Tuner, Channel, Reset},
     "Failed: Reset Output List (link lost)",
     20,
     20,
     kUntouched,
     "Remove All Services"},
    // The box answered the reset: the output list is empty, and nothing of
    // the file's services, NIT and CAM settings went out. The line counts
    // the writes not sent, and keeps what became of the output list.
    {"ResetAnswered",
     "STATUS",
     nullptr,
     {},
     {Tuner, Channel, Reset},
     "Every step sent was answered; not sent: Add Service : 1001, 1004, 1007; Send NIT; Send CAM Reset "
     "Mode." +
         kEmptied,
     20,
     20,
     kUntouched,
     "",
     "SERVICERESET",
     nullptr,
     {},
     "Every step sent was answered; not sent: 3 steps." + kEmptied},
    // The list keeps downloading: the run waits for it when the adapter goes.
    {"ListWait",
     nullptr,
     "Waiting Service List ...",
     {"fault list-downloading 100000"},
     {Tuner, Channel, Reset},
     "Failed: Waiting Service List (link lost)." + kEmptied,
     20,
     20,
     kUntouched,
     ""},
    // The same, and the box back lists its services at once: the list of the
    // box read anew is no answer to the run's list wait.
    {"ListWaitListedOnceBack",
     nullptr,
     "Waiting Service List ...",
     {"fault list-downloading 100000"},
     {Tuner, Channel, Reset},
     "Failed: Waiting Service List (link lost)." + kEmptied,
     20,
     20,
     kUntouched,
     "",
     nullptr,
     "Reset Output List.",
     {"fault list-downloading 0"}},
    {"ServiceAdd",
     "SERVICEADD",
     nullptr,
     {},
     {Tuner, Channel, Reset, Add(1001)},
     "Failed: Add Service : 1001 (link lost)." + kEmptied,
     20,
     20,
     {"Error", "-", "-"},
     "Service Add"},
    {"Nit",
     "SETNIT",
     nullptr,
     {},
     {Tuner, Channel, Reset, Add(1001), Add(1004), Add(1007), Nit},
     "Failed: Send NIT (link lost)",
     20,
     20,
     {"OK", "OK", "OK"},
     "NIT write"},
    // The box answered the NIT: only the CAM settings were not sent.
    {"NitAnswered",
     "STATUS",
     nullptr,
     {},
     {Tuner, Channel, Reset, Add(1001), Add(1004), Add(1007), Nit},
     "Every step sent was answered; not sent: Send CAM Reset Mode.",
     20,
     20,
     {"OK", "OK", "OK"},
     "",
     "SETNIT"},
    {"Cam",
     "SETCAMWORKINGMODE",
     nullptr,
     {},
     {Tuner, Channel, Reset, Add(1001), Add(1004), Add(1007), Nit, Cam},
     "Failed: Send CAM Reset Mode (link lost)",
     20,
     20,
     {"OK", "OK", "OK"},
     "Common Interface settings write"},
    // The box answered the last write, and the run is cut in its last wait.
    {"CamAnswered",
     "STATUS",
     nullptr,
     {},
     {Tuner, Channel, Reset, Add(1001), Add(1004), Add(1007), Nit, Cam},
     "Every step was sent and answered.",
     20,
     20,
     {"OK", "OK", "OK"},
     "",
     "SETCAMWORKINGMODE"},
};

class ApplyPortLossE2ETest : public testsupport::BoxProgramTest,
                             public ::testing::WithParamInterface<PullCase> {
protected:
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        BoxProgramTest::TearDown();
    }
};

}  // namespace

TEST_P(ApplyPortLossE2ETest, TheRunEndsFailedAndTheBoxBackGetsNothingOfIt) {
    const PullCase& c = GetParam();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString path = files.filePath("own.s2t");
    ASSERT_TRUE(filehelpers::WriteBytes(path, kFile));
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(box, dir, kBox));
    for (const QString& fault : c.faults) box->Control(fault.toLatin1());
    if (c.pullOn && !c.armAfter) box->Control(QByteArray("fault unplug-on ") + c.pullOn);

    frmMain& window = app::MainForm();
    frmConfig& dialog = app::ConfigForm();
    QStringList lines;
    const QMetaObject::Connection logged = testsupport::CollectApplyLog(dialog, lines);
    platform::SetFileDialogAnswerer(
        [path](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
    qsizetype applyFrom = 0, replugFrom = 0;
    bool pulled = false, back = false, finished = false;
    QString verdict, verdictTip;
    QStringList cells;
    const auto run = [&] {
        configfiles::Pace pace = testsupport::FastApplyPace();
        pace.ListCapCycles = 1000;  // the list wait lasts until the pull
        if (c.armAfter) {
            // The program's own pace: the wait after the write's answer lasts
            // well past the moment the pull is aimed at.
            pace.CycleMs = configfiles::Pace{}.CycleMs;
        }
        dialog.Sequence.RunPace = pace;
        applyFrom = box->Log().size();
        QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
        if (c.armAfter) {
            // Armed once the write is in the box's log: the box answers at
            // once, so its next command (the pull's) follows the answer.
            const QRegularExpression write(QString("^") + c.armAfter + "\\b");
            ASSERT_TRUE(WaitFor([&] { return !box->LogFrom(applyFrom).filter(write).isEmpty(); }, 60000))
                << Joined(lines);
            box->Control(QByteArray("fault unplug-on ") + c.pullOn);
        }
        if (c.slowFrom) {
            ASSERT_TRUE(WaitFor([&] { return dialog.lblStatus->text().startsWith(c.slowFrom); }, 60000))
                << Joined(lines);
            dialog.Sequence.RunPace.CycleMs = 5000;
        }
        if (!c.pullOn) {
            ASSERT_TRUE(WaitFor([&] { return dialog.lblStatus->text().startsWith(c.pullAt); }, 60000))
                << Joined(lines);
            testsupport::Unplug(*box, dir.filePath("com1"));
        }
        pulled = WaitFor([&] { return !window.RS232.PortOpen(); }, 60000);
        ASSERT_TRUE(pulled) << Joined(lines);
        for (const QString& fault : c.beforeReplug) box->Control(fault.toLatin1());
        // The same box, back at once: the program opens its port again while
        // a run that went on would still be under way.
        replugFrom = box->Log().size();
        ASSERT_TRUE(box->Replug());
        back = WaitFor(
            [&] { return window.RS232.PortOpen() && box->LogFrom(replugFrom).contains("VERSION"); }, 60000);
        finished = WaitFor([&] { return dialog.cmdApply->isEnabled(); }, 60000);
        // The box is read anew and polled on a while: nothing of the run follows.
        const auto polls = [&] { return box->LogFrom(replugFrom).count("STATUS"); };
        const qsizetype seen = polls();
        WaitFor([&] { return polls() >= seen + 8; });
        verdict = dialog.lblStatus->text();
        verdictTip = dialog.lblStatus->toolTip();
        for (int row = 1; row <= 3; ++row) cells << dialog.gridService->TextMatrix(row, 2);
    };
    QTimer::singleShot(0, &dialog, [&] {
        run();
        QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
    });
    window.cmdLoad->trigger();
    QObject::disconnect(logged);

    ASSERT_TRUE(pulled) << Joined(lines);
    ASSERT_TRUE(back) << Joined(box->LogFrom(replugFrom));
    ASSERT_TRUE(finished) << Joined(lines);
    EXPECT_EQ(lines.value(lines.size() - 1).toStdString(), "Configuration Error !!!") << Joined(lines);
    const QString cut = "Configuration Error !!! The link to the box was lost: nothing more is sent. ";
    EXPECT_EQ(verdictTip.toStdString(), (cut + c.verdict).toStdString()) << Joined(lines);
    EXPECT_EQ(verdict.toStdString(), (cut + (c.shown.isEmpty() ? c.verdict : c.shown)).toStdString())
        << Joined(lines);
    const QStringList log = box->Log();
    EXPECT_EQ(Joined(ApplyWrites(log.mid(applyFrom, replugFrom - applyFrom))), Joined(c.sent));
    EXPECT_TRUE(ApplyWrites(box->LogFrom(replugFrom)).isEmpty()) << Joined(box->LogFrom(replugFrom));
    EXPECT_EQ(dialog.StepPicture(0), c.inputIcon);
    EXPECT_EQ(dialog.StepPicture(1), c.outputIcon);
    EXPECT_EQ(Joined(cells), Joined(c.cells));
    // What went with the port is said, and stays said after the run.
    if (!c.unanswered.isEmpty()) {
        EXPECT_EQ(window.StatusBar->PanelText("Msg").toStdString(),
                  (c.unanswered + " sent, no answer: the box may have taken it !!!").toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ApplyPortLossE2ETest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PullCase>& info) {
                             return std::string(info.param.name);
                         });
