// The main window's status bar during an apply, end to end: the whole
// program against the simulated transmodulator, the apply dialog shown as
// Load Config shows it, at a fast pace. A service already on the output is
// no failure of the run, and an add or a mode that goes through on its retry
// ends the failure of the attempt before it: neither is left standing on the
// panel.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/ApplyPace.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "configfiles/ApplyDialogEntry.h"
#include "configfiles/PendingConfig.h"
#include "configfiles/frmConfig.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using configfiles::PendingConfig;
using configfiles::ServiceEntry;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// The STATUS polls among the lines, of either side.
qsizetype Polls(const QStringList& log) { return log.filter(QRegularExpression("^STATUS")).size(); }

ServiceEntry Service(int id) {
    ServiceEntry entry;
    entry.ServiceId = static_cast<std::uint16_t>(id);
    entry.IdValid = true;
    entry.Lcn = 1;
    entry.ServiceName = " Channel One";
    return entry;
}

struct StatusCase {
    const char* name;
    const char* fault;  // set on the box before Apply; empty for none
    QList<ServiceEntry> services;
    const char* passing;  // the text of a step that is no failure of the run
    int adds;             // the "SERVICEADD" lines the box receives
    QStringList box = {"--input1", "SAT", "--input2", "NONE"};
    int mode = -1;  // the file's output mode; -1 the file holds none
};

void PrintTo(const StatusCase& row, std::ostream* out) { *out << row.name; }

class ApplyStatusE2E : public testsupport::BoxProgramTest,
                       public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ApplyStatusE2E, WhatTheRunGotPastDoesNotStayOnTheStatusBar) {
    const StatusCase& row = GetParam();
    box = std::make_unique<Devsim>(
        dir, 1, row.box + QStringList{"--output", "DVB-T", "--ci", "FREE", "--download-ms", "0"});
    ASSERT_TRUE(box->Started());
    ASSERT_TRUE(app::StartProgram());
    ASSERT_TRUE(WaitFor([] { return InputData[0].SatLocked == 1 && OutputData[0].DvbtLocked == 1; }));
    ASSERT_TRUE(WaitFor([this] { return Polls(box->Log()) >= 4; }));

    // The box's own tuning (11766 MHz, 27500 Ksym/s) and a DVB-T channel.
    PendingConfig = configfiles::PendingConfigRecord{};
    PendingConfig.InFrequency = 11766;
    PendingConfig.InSymbolRate = 27500;
    PendingConfig.InPolarization = 1;
    PendingConfig.OutFrequency[0] = 506;
    PendingConfig.OutFec = 2;
    PendingConfig.OutMapping = 2;
    PendingConfig.Services = row.services;
    if (row.mode >= 0) {
        PendingConfig.OutputModeGroup = configfiles::GroupState::Held;
        PendingConfig.ModeValue = static_cast<std::uint8_t>(row.mode);
    }
    frmConfig& dialog = app::ConfigForm();
    dialog.Sequence.RunPace = testsupport::FastApplyPace();
    bool finished = false;
    QObject::connect(&dialog.Sequence, &configfiles::ApplySequence::Finished, &dialog,
                     [&] { finished = true; });
    QStringList panel;  // every text the status bar showed during the run
    QTimer::singleShot(0, &dialog, [&] {
        if (*row.fault) box->Control(row.fault);
        QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
        EXPECT_TRUE(WaitFor(
            [&] {
                const QString text = app::MainForm().StatusBar->PanelText("Msg");
                if (panel.isEmpty() || panel.last() != text) panel << text;
                return finished;
            },
            testsupport::kDeadlineMs * 6));
        if (dialog.isVisible()) QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
    });
    configfiles::ShowApplyDialog(0, &app::MainForm(), model::BoxChanges);
    ASSERT_TRUE(finished);
    // The step was shown, and routine reports replaced it afterwards.
    EXPECT_TRUE(panel.contains(row.passing)) << Joined(panel);
    const qsizetype after = box->Log().size();
    ASSERT_TRUE(WaitFor([&] { return Polls(box->LogFrom(after)) >= 2; }));
    EXPECT_NE(app::MainForm().StatusBar->PanelText("Msg").toStdString(), row.passing) << Joined(panel);
    EXPECT_EQ(box->Log().filter(QRegularExpression("^SERVICEADD")).size(), row.adds) << Joined(box->Log());
}

INSTANTIATE_TEST_SUITE_P(Runs, ApplyStatusE2E,
                         ::testing::Values(StatusCase{"AlreadyOnTheOutput",
                                                      "",
                                                      {Service(1001), Service(1001)},
                                                      "Service already on channel output.",
                                                      2},
                                           StatusCase{"AddedOnTheRetry",
                                                      "fault add-refuse 1",
                                                      {Service(1001)},
                                                      "Waiting add Service on channel output.",
                                                      2},
                                           // The mode has no side, while the polls of a
                                           // two-input box change the side of the link.
                                           StatusCase{"ModeWrittenOnTheRetryOfATwoInputBox",
                                                      "fault mode-refuse 1",
                                                      {Service(1001)},
                                                      "ERROR send Mode status Request !!!",
                                                      1,
                                                      {"--input1", "SAT", "--input2", "DTT", "--hard", "2.20",
                                                       "--soft", "2.21"},
                                                      2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
