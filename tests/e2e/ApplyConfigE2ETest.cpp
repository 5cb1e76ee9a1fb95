// Applying a loaded configuration end to end: the whole program against the
// simulated transmodulator, the apply dialog shown as Load Config shows it,
// at a fast pace. Each case checks the log lines in order, the step icons,
// the Status cells of the service grid and the writes the box received.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/ApplyPace.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/ProgramHome.h"
#include "configfiles/ApplyDialogEntry.h"
#include "configfiles/PendingConfig.h"
#include "configfiles/frmConfig.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/Grid.h"

using namespace model;
using configfiles::PendingConfig;
using configfiles::ServiceEntry;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// The writes of an apply, as the box received them, every one: a step that
// sends its request again while the first is still on its way shows twice.
QStringList Writes(const QStringList& log) {
    static const QRegularExpression write(
        "^(TUNER|CHANNEL|SERVICERESET|SERVICEADD|SETNIT|MODE|SETCAMWORKINGMODE)\\b");
    return log.filter(write);
}

struct Cell {
    QString text;
    QColor colour;
    bool bold;
    bool operator==(const Cell& other) const {
        return text == other.text && colour == other.colour && bold == other.bold;
    }
};

void PrintTo(const Cell& cell, std::ostream* os) {
    *os << cell.text.toStdString() << " " << cell.colour.name().toStdString() << (cell.bold ? " bold" : "");
}

const QColor Black(0, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Red(255, 0, 0);

struct ApplyCase {
    const char* name;
    QStringList faultsBefore;  // control lines sent to the box before Apply
    QList<ServiceEntry> services;
    // During the run: once `when` holds, `then` runs (no `when`: nothing).
    std::function<bool(Devsim&, frmConfig&)> when;
    std::function<void(Devsim&, frmConfig&)> then;
    QStringList lines;  // every log line of the run, in order
    int inputIcon, outputIcon;
    QList<Cell> cells;                        // Status column, rows 1..n
    QStringList writes;                       // the box's writes from Apply on
    bool finished = true;                     // the run reaches its verdict
    const char* output = "DVB-T";             // the box's output kind
    std::function<void()> pending = nullptr;  // changes to the pending configuration
    int replyTimeoutMs = 1000;                // the program's reply time-out
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

ServiceEntry Service(int id, int lcn, const char* name, bool valid = true) {
    ServiceEntry entry;
    entry.ServiceId = static_cast<std::uint16_t>(id);
    entry.IdValid = valid;
    entry.Lcn = static_cast<std::int16_t>(lcn);
    entry.DecryptFlag = 0;
    entry.ServiceName = name;
    return entry;
}

const QList<ServiceEntry> ThreeServices = {Service(1001, 1, " Channel One"), Service(1004, 0, " Two"),
                                           Service(40005, 7, " Above 32767")};

const QString Tuner = "TUNER 2016000, 27500, 999, 0, 1, 0";
const QString Channel = "CHANNEL 506000, 2, 2, 0, 0, 0, 0";
const QString Reset = "SERVICERESET";
const QString Nit = "SETNIT 1, 1234, 0, 56";
const QString Cam = "SETCAMWORKINGMODE 1, 1, 4000, 2000, 300, 50";
QString Add(int id, int lcn) { return QString("SERVICEADD %1, %2, 0").arg(id).arg(lcn); }
// A write the box refuses each time: a step asks five times, no more.
QStringList FiveTimes(const QString& write) { return QStringList(5, write); }

const QString TunerOk = "Send Tuner Parameter ... OK.";
const QString ChannelOk = "Send Channel Parameter ... OK.";
const QString ResetLine = "Reset Output List.";
const QString ListOk = "Waiting Service List ... OK.";
const QString NitOk = "Send NIT ... OK";
const QString CamOk = "Send CAM Reset Mode ... OK";
const QString Success = "Configuration Successfull.";
const QString Failure = "Configuration Error !!!";
QString AddLine(int id, const QString& end) { return QString("Add Service : %1 ... ").arg(id) + end; }

const Cell Ok{"OK", Green, true};
const Cell Failed{"Error", Red, true};

const ApplyCase kCases[] = {
    {"FullRun",
     {},
     ThreeServices,
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "OK."), AddLine(1004, "OK."),
      AddLine(40005, "OK."), NitOk, CamOk, Success},
     20,
     20,
     {Ok, Ok, Ok},
     {Tuner, Channel, Reset, Add(1001, 1), Add(1004, 0), Add(40005, 7), Nit, Cam}},
    {"NoLock",
     {"fault no-lock 1"},
     ThreeServices,
     {},
     {},
     {"Send Tuner Parameter ... Error.", Failure},
     21,
     0,
     {{"-", Black, false}, {"-", Black, false}, {"-", Black, false}},
     {Tuner}},
    {"ListNotReadyFiveTimes",
     {"fault list-not-ready 1000"},
     ThreeServices,
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, "Waiting Service List ... Error.", Failure},
     20,
     20,
     {{"-", Black, false}, {"-", Black, false}, {"-", Black, false}},
     {Tuner, Channel, Reset}},
    {"ListDownloadingThenReady",
     {"fault list-downloading 6"},
     {Service(1001, 1, " Channel One")},
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "OK."), NitOk, CamOk, Success},
     20,
     20,
     {Ok},
     {Tuner, Channel, Reset, Add(1001, 1), Nit, Cam}},
    {"ServiceAlreadyPresent",
     {},
     {Service(1001, 1, " Channel One"), Service(1001, 1, " Channel One")},
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "OK."), AddLine(1001, "Already."), NitOk, CamOk,
      Success},
     20,
     20,
     {Ok, {"Already", Blue, true}},
     {Tuner, Channel, Reset, Add(1001, 1), Add(1001, 1), Nit, Cam}},
    {"ServiceFailsTwiceThenAdded",
     {"fault add-refuse 2"},
     {Service(1001, 1, " Channel One"), Service(1004, 0, " Two")},
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "OK."), AddLine(1004, "OK."), NitOk, CamOk,
      Success},
     20,
     20,
     {Ok, Ok},
     {Tuner, Channel, Reset, Add(1001, 1), Add(1001, 1), Add(1001, 1), Add(1004, 0), Nit, Cam}},
    {"ServiceAddTimesOut",
     {"fault add-no-reply 1"},
     {Service(1001, 1, " Channel One")},
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "OK."), NitOk, CamOk, Success},
     20,
     20,
     {Ok},
     {Tuner, Channel, Reset, Add(1001, 1), Add(1001, 1), Nit, Cam}},
    // A service the input does not carry fails six times, 2 s apart in the
    // program; the run goes on, and ends with the error verdict: a service
    // is missing from the output. One already there is no failure.
    {"MixedResults",
     {},
     {Service(1001, 1, " Channel One"), Service(1001, 1, " Channel One"), Service(9999, 2, " Not here")},
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "OK."), AddLine(1001, "Already."),
      AddLine(9999, "Error !!!"), NitOk, CamOk, Failure},
     20,
     20,
     {Ok, {"Already", Blue, true}, Failed},
     {Tuner, Channel, Reset, Add(1001, 1), Add(1001, 1), Add(9999, 2), Add(9999, 2), Add(9999, 2),
      Add(9999, 2), Add(9999, 2), Add(9999, 2), Nit, Cam}},
    // The box vanishes while it holds the first add unanswered: the run ends
    // there, that service failed, the others not tried, and nothing more is
    // sent.
    {"PortPulledDuringServices",
     {"fault add-no-reply 1000"},
     ThreeServices,
     [](Devsim& box, frmConfig&) { return box.Log().contains(Add(1001, 1)); },
     [](Devsim& box, frmConfig&) {
         box.Control("unplug");
         // The pulled box's pty number is free for the next pty opened on the
         // machine: the program must not find another test's box when its
         // reply time-out opens COM1 again.
         qputenv("CONFIGURATOR_COM1", "/nonexistent/configurator-pulled-port");
     },
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "Error !!!"), Failure},
     20,
     20,
     {Failed, {"-", Black, false}, {"-", Black, false}},
     {Tuner, Channel, Reset, Add(1001, 1)}},
    // An id the file did not give as a number is marked failed, never sent.
    {"UnreadableIdNeverSent",
     {},
     {Service(0, 3, " Bad id", false), Service(1004, 0, " Two")},
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, "Add Service : ? ... Error !!!", AddLine(1004, "OK."), NitOk,
      CamOk, Failure},
     20,
     20,
     {Failed, Ok},
     {Tuner, Channel, Reset, Add(1004, 0), Nit, Cam}},
    // No id of the file can be sent: the output list is not reset, so the
    // box keeps its services; every row is marked failed, the NIT and CAM
    // settings still go out, and the run is no success.
    {"NoIdSendable",
     {},
     {Service(0, 3, " Bad id", false), Service(0, 4, " Worse id", false)},
     {},
     {},
     {TunerOk, ChannelOk,
      "Add Service ... none sent: no service id of the file can be sent; the box keeps its services.", NitOk,
      CamOk, Failure},
     20,
     20,
     {Failed, Failed},
     {Tuner, Channel, Nit, Cam}},
    // Exit while the output list is being reset: the reset raised just
    // before is still sent, and nothing after it.
    {"ExitInTheMiddle",
     {},
     ThreeServices,
     [](Devsim&, frmConfig& dialog) { return dialog.lblStatus->text() == ResetLine; },
     [](Devsim&, frmConfig& dialog) { QTest::mouseClick(dialog.cmdExit, Qt::LeftButton); },
     {TunerOk, ChannelOk, ResetLine},
     20,
     20,
     {{"-", Black, false}, {"-", Black, false}, {"-", Black, false}},
     {Tuner, Channel, Reset},
     false},
    // A box that never answers an add: every attempt ends with the reply
    // time-out, the row is red, NIT and CAM are still sent, and the run is
    // no success.
    {"NoAddEverAnswered",
     {"fault add-no-reply 1000"},
     {Service(1001, 1, " Channel One")},
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "Error !!!"), NitOk, CamOk, Failure},
     20,
     20,
     {Failed},
     {Tuner, Channel, Reset, Add(1001, 1), Add(1001, 1), Add(1001, 1), Add(1001, 1), Add(1001, 1),
      Add(1001, 1), Nit, Cam}},
    // The box refuses the channel (a frequency below zero, code rate 9):
    // the step fails instead of reporting success.
    {"ChannelRefused",
     {},
     ThreeServices,
     {},
     {},
     {TunerOk, "Send Channel Parameter ... Error.", Failure},
     20,
     21,
     {{"-", Black, false}, {"-", Black, false}, {"-", Black, false}},
     QStringList{Tuner} + FiveTimes("CHANNEL -5000, 9, 2, 0, 0, 0, 0"),
     true,
     "DVB-T",
     [] {
         PendingConfig.OutFrequency[0] = -5;
         PendingConfig.OutFec = 9;
     }},
    // The box refuses the CAM settings (a time-out below its 10 ms): the
    // refresh after each refusal reads the box's own settings back, yet
    // every new request sends the file's, and the step fails.
    {"CamRefused",
     {},
     {Service(1001, 1, " Channel One")},
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "OK."), NitOk, "Send CAM Reset Mode ... Error.",
      Failure},
     20,
     20,
     {Ok},
     QStringList{Tuner, Channel, Reset, Add(1001, 1), Nit} +
         FiveTimes("SETCAMWORKINGMODE 1, 1, 5, 2000, 300, 50"),
     true,
     "DVB-T",
     [] { PendingConfig.CamTimeoutTimer = 5; }},
    // A tuning that cannot be written as a command is never sent, and the
    // step fails.
    {"TuningNeverSent",
     {},
     ThreeServices,
     {},
     {},
     {"Send Tuner Parameter ... Error.", Failure},
     21,
     0,
     {{"-", Black, false}, {"-", Black, false}, {"-", Black, false}},
     {},
     true,
     "DVB-T",
     [] { PendingConfig.InFrequency = 1e12; }},
    // A box that answers every command 1.5 s late, slower than a cycle of
    // the run but well inside the program's reply time-out: each write is
    // sent once, and the run succeeds.
    {"SlowBox",
     {"fault delay-ms 1500"},
     {Service(1001, 1, " Channel One")},
     {},
     {},
     {TunerOk, ChannelOk, ResetLine, ListOk, AddLine(1001, "OK."), NitOk, CamOk, Success},
     20,
     20,
     {Ok},
     {Tuner, Channel, Reset, Add(1001, 1), Nit, Cam},
     true,
     "DVB-T",
     nullptr,
     6000},
    // A symbol rate the output record cannot hold goes out limited to the
    // cable output's range, and the log says so. Without services the NIT
    // and CAM settings still follow the channel.
    {"CableSymbolRateLimited",
     {},
     {},
     {},
     {},
     {TunerOk, "Send Channel Parameter (Symbol Rate 40000 -> 7200 Ksym/s) ... OK.", NitOk, CamOk, Success},
     20,
     20,
     {},
     {Tuner, "CHANNEL 346000, 2, 1, 7200", Nit, Cam},
     true,
     "DVB-C",
     [] {
         PendingConfig.OutFrequency[0] = 346;
         PendingConfig.OutMapping = 2;
         PendingConfig.OutRolloff = 1;
         PendingConfig.OutSymbolRate = 40000;
     }},
};

// With CONFIGURATOR_SCREENSHOT_DIR set, the dialog after the run with mixed
// results is saved there (tools/screenshot-apply.sh).
void SaveScreenshot(frmConfig& dialog, const char* name) {
    const QByteArray folder = qgetenv("CONFIGURATOR_SCREENSHOT_DIR");
    if (folder.isEmpty() || QString(name) != "MixedResults") return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    const QString path = QString::fromLocal8Bit(folder) + "/apply-dialog.png";
    EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
}

class ApplyConfigE2ETest : public ::testing::TestWithParam<ApplyCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(dir.isValid());
        if (GetParam().replyTimeoutMs != 1000) {
            ASSERT_TRUE(home.SetReplyTimeout(GetParam().replyTimeoutMs));
        }
        // A one-input satellite box with a CAM, new firmware (NIT and the
        // long CAM form), locked and with its list at once after a tune: the
        // waits of the list come from the faults alone.
        ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
            box, dir,
            QStringList{"--input1", "SAT", "--output", GetParam().output, "--ci", "CAM", "--hard", "3.10",
                        "--soft", "4.00", "--download-ms", "0"}));
        ASSERT_TRUE(WaitFor([] {
            return InputData[0].SatLocked == 1 &&
                   (OutputData[0].DvbtLocked == 1 || OutputData[0].DvbcLocked == 1);
        }));
        // The reads of the connection are through, so a run's first request
        // does not queue behind them.
        ASSERT_TRUE(WaitFor([this] { return box->Log().count("STATUS") >= 4; }));
    }
    void TearDown() override {
        app::SaveSettingsAndQuit();
        box.reset();
    }

    // 11766 MHz on the 9750 MHz oscillator, 27500 Ksym/s, 18 V, no tone;
    // DVB-T 506 MHz; NIT replacing the network id; the long CAM form.
    static void FillPending(const QList<ServiceEntry>& services) {
        PendingConfig.InFrequency = 11766;
        PendingConfig.InSymbolRate = 27500;
        PendingConfig.InPolarization = 1;
        PendingConfig.InTone = 0;
        PendingConfig.InOscillator = 0;
        PendingConfig.OutFrequency[0] = 506;
        PendingConfig.OutChannelName[0] = "";
        PendingConfig.OutFec = 2;
        PendingConfig.OutMapping = 2;
        PendingConfig.OutMode = 0;
        PendingConfig.OutGuard = 0;
        PendingConfig.OutBand = 0;
        PendingConfig.OutInDepth = 0;
        PendingConfig.OutCellIdStatus = 0;
        PendingConfig.OutCellIdValue = 0;
        PendingConfig.NetworkIdState = 1;
        PendingConfig.NetworkId = 1234;
        PendingConfig.TransportIdState = 0;
        PendingConfig.TransportId = 56;
        PendingConfig.ModeValue = 1;
        PendingConfig.CamMonitor = 1;
        PendingConfig.CamTimeoutTimer = 4000;
        PendingConfig.CamPollingTimer = 2000;
        PendingConfig.CamPmtToCaPmtDelay = 300;
        PendingConfig.CamCaPmtToCaPmtDelay = 50;
        PendingConfig.Services = services;
        PendingConfig.NitGroup = PendingConfig.CamSettingsGroup = configfiles::GroupState::Held;
    }

    testsupport::ProgramHome home;
    QTemporaryDir dir;
    std::unique_ptr<Devsim> box;
};

}  // namespace

TEST_P(ApplyConfigE2ETest, RunsTheStepsInOrder) {
    const ApplyCase& c = GetParam();
    FillPending(c.services);
    if (c.pending) c.pending();
    frmConfig& dialog = app::ConfigForm();
    dialog.Sequence.RunPace = testsupport::FastApplyPace();

    // The log as a list of lines: a replaced line starts a new entry, but a
    // service's attempt after a failed one shows its same line again.
    QStringList lines;
    QList<int> inputIcons, outputIcons;
    QObject::connect(&dialog.Sequence, &configfiles::ApplySequence::Log, &dialog,
                     [&](const QString& text, bool append) {
                         if (append && !lines.isEmpty())
                             lines.last() += text;
                         else if (lines.isEmpty() || lines.last() != text)
                             lines << text;
                     });
    QObject::connect(&dialog.Sequence, &configfiles::ApplySequence::StepIcon, &dialog,
                     [&](int icon, int picture) { (icon == 0 ? inputIcons : outputIcons) << picture; });
    bool finished = false;
    QObject::connect(&dialog.Sequence, &configfiles::ApplySequence::Finished, &dialog,
                     [&] { finished = true; });

    for (const QString& fault : c.faultsBefore) box->Control(fault.toLatin1());
    qsizetype before = 0;
    QList<Cell> cells;
    bool shown = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.isVisible();
        EXPECT_TRUE(dialog.cmdApply->isEnabled());
        // No services: one row of dashes.
        EXPECT_EQ(dialog.gridService->Rows(), std::max<qsizetype>(2, c.services.size() + 1));
        before = box->Log().size();
        QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
        EXPECT_FALSE(dialog.cmdApply->isEnabled());
        if (c.when) {
            EXPECT_TRUE(WaitFor([&] { return c.when(*box, dialog); })) << Joined(lines);
            c.then(*box, dialog);
        }
        if (c.finished) {
            EXPECT_TRUE(WaitFor([&] { return finished; }, testsupport::kDeadlineMs * 6)) << Joined(lines);
            EXPECT_TRUE(dialog.cmdApply->isEnabled());
        } else {
            // Nothing moves on after Exit: the scheduler polls on, the run does not.
            const qsizetype polls = box->Log().count("STATUS");
            EXPECT_TRUE(WaitFor([&] { return box->Log().count("STATUS") >= polls + 8; }));
            EXPECT_FALSE(dialog.isVisible());
        }
        for (int row = 1; row <= c.services.size(); ++row)
            cells << Cell{dialog.gridService->TextMatrix(row, 2), dialog.gridService->CellForeColor(row, 2),
                          dialog.gridService->CellBold(row, 2)};
        SaveScreenshot(dialog, c.name);
        EXPECT_EQ(dialog.StepPicture(0), c.inputIcon);
        EXPECT_EQ(dialog.StepPicture(1), c.outputIcon);
        if (dialog.isVisible()) QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
    });
    configfiles::ShowApplyDialog(0, &app::MainForm(), model::BoxChanges);

    ASSERT_TRUE(shown);
    EXPECT_EQ(lines.join("\n").toStdString(), c.lines.join("\n").toStdString());
    EXPECT_EQ(finished, c.finished);
    // A step icon shows "running" before its outcome.
    if (c.inputIcon != 0) {
        EXPECT_EQ(inputIcons.mid(inputIcons.indexOf(22)), QList<int>({22, c.inputIcon}));
    }
    if (c.outputIcon != 0) {
        EXPECT_EQ(outputIcons.mid(outputIcons.indexOf(22)), QList<int>({22, c.outputIcon}));
    }
    EXPECT_EQ(cells, c.cells);
    const QStringList log = box->LogFrom(before);
    EXPECT_EQ(Writes(log).join("\n").toStdString(), c.writes.join("\n").toStdString()) << Joined(log);
    EXPECT_FALSE(dialog.Sequence.Running());
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplyConfigE2ETest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ApplyCase>& info) {
                             return std::string(info.param.name);
                         });
