// A warning of the status bar stands like a failure, end to end: the whole
// program against the simulated transmodulator, the panel sampled while the
// link runs. The box lists one line of its output list cut short: after the
// operator's Refresh the status bar says that a line could not be read, and
// the routine reports of the reads that follow leave it standing; a later
// read of that list with every line whole ends it.
#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include "app/Forms.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "link/LinkTexts.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"

using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class StandingWarningE2ETest : public testsupport::BoxProgramTest {
protected:
    static QString Msg() { return app::MainForm().StatusBar->PanelText("Msg"); }
};

}  // namespace

TEST_F(StandingWarningE2ETest, AnUnreadableOutputListLineStandsOverTheRoutineReports) {
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnLockedBox(box, dir, {"--download-ms", "0"}));
    frmMain& window = app::MainForm();
    for (const char* id : {"1007", "1013"}) {
        ASSERT_TRUE(testsupport::PutOnOutput(*box, id)) << id << " " << Joined(box->Log());
    }
    ASSERT_TRUE(WaitFor([&] { return window.TreeViewOutput[0]->Count() == 3; })) << Joined(box->Log());

    box->Control("fault output-list-line-cut 100000000");
    const QString warning = devlink::UnreadListLines(1);
    const int first = static_cast<int>(box->Log().size());
    testsupport::ChooseItem(window.cmdRefresh);
    ASSERT_TRUE(WaitFor([&] { return Msg() == warning; })) << Joined(box->LogFrom(first));

    // The reads of the refresh go on and report; the warning stands.
    QStringList shown;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { shown << Msg(); });
    sample.start(20);
    const int warned = static_cast<int>(box->Log().size());
    ASSERT_TRUE(WaitFor([&] {
        const QStringList after = box->LogFrom(warned);
        return after.count("GETLISTTUNER") >= 1 && after.count("STATUS") >= 4 && shown.size() >= 100;
    })) << Joined(box->LogFrom(warned));
    sample.stop();
    shown.removeDuplicates();
    EXPECT_EQ(Joined(shown), Joined(QStringList{warning}));

    // The list is read again, whole this time (the input loses its lock and
    // the program reads its lists again): the warning no longer holds.
    box->Control("fault output-list-line-cut 0");
    box->Control("fault no-lock 1");
    EXPECT_TRUE(WaitFor([&] { return window.OutputLinesUnread(0) == 0 && Msg() != warning; }))
        << Joined(box->LogFrom(warned));
    EXPECT_EQ(window.TreeViewOutput[0]->Count(), 3);
}
