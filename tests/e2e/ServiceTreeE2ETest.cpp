// The service trees against the simulated transmodulator: the real program
// starts, the scheduler reads the box's lists into the trees, and the
// operator's clicks, the channel-number dialog and the panel buttons end up
// as exactly the service commands in the box's log, with the trees following
// what the box reports afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/ConfigFileDriving.h"
#include "common/Devsim.h"
#include "common/SaveNotes.h"
#include "common/TestSupport.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/TabSet.h"
#include "unit/FileHelpers.h"
#include "widgets/ServiceTreeTestSupport.h"

using testsupport::Devsim;
using testsupport::WaitFor;

namespace {

class ServiceTreeE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        model::ResetToStart();
        app::ResetShutdownState();
        app::SetQuitHandler([] {});
        testsupport::SetNextAnswer(QMessageBox::Yes);
        ASSERT_TRUE(testsupport::WriteQuickConfig(home.path()));
    }
    void TearDown() override {
        op.Stop();
        platform::SetFileDialogAnswerer(nullptr);
        if (app::ChannelForm().isVisible()) app::ChannelForm().hide();
        testsupport::SetNextAnswer(QMessageBox::Ok);
        app::SaveSettingsAndQuit();
        app::SetQuitHandler(nullptr);
        app::ResetShutdownState();
        box.reset();
        qunsetenv("XDG_DATA_HOME");
    }

    // Starts the program connected to a box of this kind on COM3, its window
    // shown and its input trees filled with the box's `services`.
    frmMain& Start(const QStringList& identity, int inputs, int services = 20) {
        box = std::make_unique<Devsim>(dir, 3, identity);
        EXPECT_TRUE(box->Started());
        EXPECT_TRUE(app::StartProgram());
        frmMain& window = app::MainForm();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kDeadlineMs));
        op.Attach(&window);
        for (int side = 0; side < inputs; ++side)
            EXPECT_TRUE(WaitFor([&] { return window.TreeViewInput[side]->Count() == services + 1; }))
                << "side " << side << ": " << window.TreeViewInput[side]->Count();
        return window;
    }

    // The service edits the box received, in order.
    QStringList Edits() const {
        QStringList edits;
        for (const QString& line : box->Log())
            if (line.startsWith("SERVICE")) edits << line;
        return edits;
    }
    bool Received(const QStringList& edits) {
        return WaitFor([&] { return Edits() == edits; });
    }

    // A click and what it must lead to. The scheduler keeps applying lists,
    // and every list empties the selection (as the operator would see it, a
    // click that came just before a list did not count), so the click is
    // made again until it takes.
    template <typename Act, typename Took>
    bool Until(Act act, Took took) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            act();
            if (WaitFor(took, 2000)) return true;
        }
        return false;
    }

    // Opens the channel-number dialog and answers it.
    bool WithDialog(servicetreetest::ChannelAnswer& answer, const std::function<void()>& open) {
        return Until(
            [&] {
                op.Answer(answer);
                open();
            },
            [&] { return answer.shown; });
    }

    // Picks a service on an input tree and presses Add Service, which the
    // box receives as `edit`.
    bool PickAndAdd(frmMain& window, int side, const QString& key, const QString& edit) {
        return Until(
            [&] {
                op.Click(*window.TreeViewInput[side], key);
                if (window.cmdAddService[side]->isEnabled())
                    QTest::mouseClick(window.cmdAddService[side], Qt::LeftButton);
            },
            [&] { return model::IsRaised(model::CommandServiceAdd[side]) || Edits().contains(edit); });
    }

    // Returns just after the box received a command while it answers late:
    // the scheduler waits for that reply, so a request raised now stays
    // pending (its flag up) for about the box's delay.
    void JustSent() {
        const qsizetype before = box->Log().size();
        ASSERT_TRUE(WaitFor([&] { return box->Log().size() > before; }));
    }

    QTemporaryDir home, dir;
    std::unique_ptr<Devsim> box;
    servicetreetest::TreeOperator op;
};

TEST_F(ServiceTreeE2ETest, RemultiplexerServicesAreAddedRenumberedAndRemoved) {
    frmMain& window = Start({"--mode", "REMULTIPLEXER", "--services", "20"}, 1);
    platform::KeyedTree& input = *window.TreeViewInput[0];
    platform::KeyedTree& output = *window.TreeViewOutput[0];
    // The box's list as the tree shows it, the awkward names included.
    EXPECT_EQ(input.Item("S01001")->Text(), "[1001] Channel One");
    EXPECT_EQ(input.Item("S01010")->Text(), "[1010] News");
    EXPECT_EQ(input.Item("S01022")->Text(), QString::fromUtf8("[1022] Süd Regional"));
    EXPECT_EQ(input.Item("S01046")->Text(), "[1046] The ERROR Show");
    EXPECT_NE(input.Item("S040005"), nullptr);
    EXPECT_EQ(input.Item("S01004")->Image(), 15);
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("NOSERVICE") != 0; }));

    // Double click: the dialog's channel 12 with the CAM descrambling.
    servicetreetest::ChannelAnswer add;
    add.lcn = 12;
    add.decrypt = 1;
    ASSERT_TRUE(WithDialog(add, [&] { op.DoubleClick(input, "S01004"); }));
    ASSERT_TRUE(Received({"SERVICEADD 1004, 12, 1"})) << Edits().join(" / ").toStdString();
    ASSERT_TRUE(
        WaitFor([&] { return output.FindNode("S01004") != 0 && input.Item("S01004")->Image() == 9; }));
    EXPECT_EQ(output.Item("S01004")->Text(), "[1004] Channel Two HD - on Channel [12] - Decrypt");

    // Right click on the output: a new channel number, descrambling off.
    servicetreetest::ChannelAnswer renumber;
    renumber.lcn = 7;
    renumber.decrypt = 0;
    ASSERT_TRUE(WithDialog(renumber, [&] { op.Click(output, "S01004", Qt::RightButton); }));
    EXPECT_EQ(renumber.channel, "12");
    ASSERT_TRUE(Received({"SERVICEADD 1004, 12, 1", "SERVICEADD 1004, 7, 0"}));
    ASSERT_TRUE(WaitFor(
        [&] { return output.FindNode("S01004") != 0 && !output.Item("S01004")->Text().contains("12"); }));
    EXPECT_EQ(output.Item("S01004")->Text(), "[1004] Channel Two HD - on Channel [7]");

    // Add Service: the picked service without a channel number.
    ASSERT_TRUE(PickAndAdd(window, 0, "S01001", "SERVICEADD 1001, 0, 0"));
    ASSERT_TRUE(Received({"SERVICEADD 1004, 12, 1", "SERVICEADD 1004, 7, 0", "SERVICEADD 1001, 0, 0"}));
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01001") != 0; }));

    // Double click on the output removes; the input node gets its type picture back.
    ASSERT_TRUE(
        Until([&] { op.DoubleClick(output, "S01001"); },
              [&] { return model::IsRaised(model::CommandServiceRemove[0]) || Edits().size() == 4; }));
    ASSERT_TRUE(Received(
        {"SERVICEADD 1004, 12, 1", "SERVICEADD 1004, 7, 0", "SERVICEADD 1001, 0, 0", "SERVICEREMOVE 1001"}));
    ASSERT_TRUE(
        WaitFor([&] { return output.FindNode("S01001") == 0 && input.Item("S01001")->Image() == 12; }));
    EXPECT_NE(output.FindNode("S01004"), 0);

    // Remove All, answered Yes.
    ASSERT_TRUE(WaitFor([&] { return window.cmdRemoveAllService[0]->isEnabled(); }));
    QTest::mouseClick(window.cmdRemoveAllService[0], Qt::LeftButton);
    ASSERT_TRUE(Received({"SERVICEADD 1004, 12, 1", "SERVICEADD 1004, 7, 0", "SERVICEADD 1001, 0, 0",
                          "SERVICEREMOVE 1001", "SERVICERESET"}));
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("NOSERVICE") != 0 && output.FindNode("S01004") == 0; }));
    // The next input list takes the "on output" picture back.
    EXPECT_TRUE(WaitFor([&] { return input.Item("S01004")->Image() == 15; }));
}

// A refused or unanswered edit leaves its text on the status bar while the
// lists are read again after it; the operator's next command replaces it.
TEST_F(ServiceTreeE2ETest, AFailedEditKeepsItsTextUntilTheOperatorsNextCommand) {
    frmMain& window = Start({"--mode", "REMULTIPLEXER", "--services", "20"}, 1);
    platform::KeyedTree& input = *window.TreeViewInput[0];
    platform::KeyedTree& output = *window.TreeViewOutput[0];
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("NOSERVICE") != 0; }));
    servicetreetest::ChannelAnswer add;
    add.lcn = 12;
    add.decrypt = 1;
    ASSERT_TRUE(WithDialog(add, [&] { op.DoubleClick(input, "S01004"); }));
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01004") != 0; }));

    const auto msg = [&] { return window.StatusBar->PanelText("Msg"); };
    // The failure shows, and stays through the list reads that follow it.
    const auto stays = [&](const QString& failure) {
        EXPECT_TRUE(WaitFor([&] { return msg() == failure; })) << msg().toStdString();
        const qsizetype from = box->Log().size();
        EXPECT_TRUE(WaitFor([&] {
            const QStringList after = box->LogFrom(from);
            return after.contains("GETLISTCHANNEL") && after.contains("GETLISTTUNER") &&
                   after.count("STATUS") >= 3;
        }));
        EXPECT_EQ(msg().toStdString(), failure.toStdString());
    };

    {
        SCOPED_TRACE("the same channel number again: already on the output");
        servicetreetest::ChannelAnswer same;
        same.lcn = 12;
        same.decrypt = 1;
        ASSERT_TRUE(WithDialog(same, [&] { op.Click(output, "S01004", Qt::RightButton); }));
        stays("Service already on channel output.");
    }
    {
        SCOPED_TRACE("an add while the box is busy");
        box->Control("fault add-refuse 1");
        ASSERT_TRUE(PickAndAdd(window, 0, "S01001", "SERVICEADD 1001, 0, 1"));
        stays("Waiting add Service on channel output.");
    }
    {
        SCOPED_TRACE("a removal without an answer");
        box->Control("fault remove-no-reply 1");
        ASSERT_TRUE(Until([&] { op.DoubleClick(output, "S01004"); },
                          [&] { return box->Log().contains("SERVICEREMOVE 1004"); }));
        stays("Impossible Remove Service on channel output.");
    }
    // The operator's next command writes the panel; the link's reports
    // follow it again.
    op.Click(input, "S01001");
    ASSERT_TRUE(WaitFor([&] { return msg().startsWith("Selected"); })) << msg().toStdString();
    window.cmdRefresh->trigger();
    EXPECT_TRUE(WaitFor([&] { return msg().endsWith("OK."); })) << msg().toStdString();
}

TEST_F(ServiceTreeE2ETest, OneOutputListFedByBothInputs) {
    frmMain& window = Start({"--input2", "SAT", "--mode", "MULTIPLEXER", "--services", "20"}, 2);
    platform::KeyedTree& output = *window.TreeViewOutput[0];
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("NOSERVICE") != 0; }));

    // A service of input A through the dialog, one of input B through Add Service.
    servicetreetest::ChannelAnswer add;
    add.lcn = 5;
    ASSERT_TRUE(WithDialog(add, [&] { op.DoubleClick(*window.TreeViewInput[0], "S01001"); }));
    EXPECT_TRUE(add.decryptFrame);
    ASSERT_TRUE(Received({"SERVICEADD 0, 1001, 5, 0"})) << Edits().join(" / ").toStdString();

    window.TableInput->SetTab(1);
    platform::KeyedTree& inputB = *window.TreeViewInput[1];
    ASSERT_TRUE(PickAndAdd(window, 1, "S12001", "SERVICEADD 1, 2001, 0, 0"));
    ASSERT_TRUE(Received({"SERVICEADD 0, 1001, 5, 0", "SERVICEADD 1, 2001, 0, 0"}));
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S12001") != 0 && output.FindNode("S01001") != 0; }));
    EXPECT_EQ(output.Item("S01001")->Text(), "A - [1001] Channel One - on Channel [5]");
    EXPECT_EQ(output.Item("S12001")->Text(), "B - [2001] Channel One");
    ASSERT_TRUE(WaitFor([&] { return inputB.Item("S12001")->Image() == 9; }));

    // The shared list removes input B's service through side B.
    window.TableInput->SetTab(0);
    ASSERT_TRUE(
        Until([&] { op.DoubleClick(output, "S12001"); },
              [&] { return model::IsRaised(model::CommandServiceRemove[1]) || Edits().size() == 3; }));
    ASSERT_TRUE(Received({"SERVICEADD 0, 1001, 5, 0", "SERVICEADD 1, 2001, 0, 0", "SERVICEREMOVE 1, 2001"}));
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S12001") == 0; }));
    EXPECT_NE(output.FindNode("S01001"), 0);
}

// The box answers late, so that every click below comes while the add or
// removal asked just before still waits for the scheduler: each edit goes
// out with the service and channel number the operator chose when asking,
// and a second one of the same side meanwhile is refused with a text that
// says to wait.
TEST_F(ServiceTreeE2ETest, AClickWhileAnEditWaitsChangesNothingItSends) {
    ASSERT_TRUE(testsupport::WriteQuickConfig(home.path(), 6000));
    frmMain& window = Start({"--mode", "REMULTIPLEXER", "--services", "20"}, 1);
    platform::KeyedTree& input = *window.TreeViewInput[0];
    platform::KeyedTree& output = *window.TreeViewOutput[0];
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("NOSERVICE") != 0; }));
    const auto msg = [&] { return window.StatusBar->PanelText("Msg"); };
    const auto pending = [](const model::Bool16* flags) { return model::IsRaised(flags[0]); };
    box->Control("fault delay-ms 1500");
    JustSent();
    JustSent();

    {
        SCOPED_TRACE("click 1001, Add, click 1004, Add again");
        JustSent();
        op.Click(input, "S01001");
        QTest::mouseClick(window.cmdAddService[0], Qt::LeftButton);
        ASSERT_TRUE(pending(model::CommandServiceAdd));
        op.Click(input, "S01004");
        ASSERT_EQ(model::ServiceSelection[0].InputKey.toStdString(), "S01004");
        QTest::mouseClick(window.cmdAddService[0], Qt::LeftButton);
        EXPECT_EQ(msg().toStdString(), "Wait: the Service Add asked before is not sent yet !!!");
        ASSERT_TRUE(pending(model::CommandServiceAdd)) << "the clicks came while the add waited";
        ASSERT_TRUE(Received({"SERVICEADD 1001, 0, 0"})) << Edits().join(" / ").toStdString();
        // The refusal stands through the reports of the reads until the
        // waiting add says how it went.
        QStringList shown;
        ASSERT_TRUE(WaitFor([&] {
            if (shown.isEmpty() || shown.last() != msg()) shown << msg();
            return msg().startsWith("Service Add on output channel");
        })) << shown.join(" / ").toStdString();
        EXPECT_EQ(shown.first().toStdString(), "Wait: the Service Add asked before is not sent yet !!!");
        EXPECT_EQ(shown.size(), 2) << shown.join(" / ").toStdString();
    }
    {
        SCOPED_TRACE("double click 1007 with channel 7, click 1004");
        servicetreetest::ChannelAnswer add;
        add.lcn = 7;
        add.decrypt = 0;
        // Changed once the scheduler has just written a command.
        add.meanwhile = [&] { JustSent(); };
        ASSERT_TRUE(WithDialog(add, [&] { op.DoubleClick(input, "S01007"); }));
        ASSERT_TRUE(pending(model::CommandServiceAdd));
        op.Click(input, "S01004");
        ASSERT_EQ(model::ServiceSelection[0].InputKey.toStdString(), "S01004");
        ASSERT_TRUE(pending(model::CommandServiceAdd)) << "the click came while the add waited";
        ASSERT_TRUE(Received({"SERVICEADD 1001, 0, 0", "SERVICEADD 1007, 7, 0"}))
            << Edits().join(" / ").toStdString();
    }
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01001") != 0 && output.FindNode("S01007") != 0; }));
    {
        SCOPED_TRACE("Remove Service on 1001, click 1007, Remove Service again");
        JustSent();
        op.Click(output, "S01001");
        QTest::mouseClick(window.cmdRemoveService[0], Qt::LeftButton);
        ASSERT_TRUE(pending(model::CommandServiceRemove));
        op.Click(output, "S01007");
        ASSERT_EQ(model::ServiceSelection[0].OutputKey.toStdString(), "S01007");
        QTest::mouseClick(window.cmdRemoveService[0], Qt::LeftButton);
        EXPECT_EQ(msg().toStdString(), "Wait: the Service Remove asked before is not sent yet !!!");
        ASSERT_TRUE(pending(model::CommandServiceRemove)) << "the clicks came while the removal waited";
        ASSERT_TRUE(Received({"SERVICEADD 1001, 0, 0", "SERVICEADD 1007, 7, 0", "SERVICEREMOVE 1001"}))
            << Edits().join(" / ").toStdString();
    }
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01001") == 0 && output.FindNode("S01007") != 0; }));
    EXPECT_EQ(output.Item("S01007")->Text().toStdString(), "[1007] Radio Classic - on Channel [7]");
}

// The scheduler takes an add or a removal at one tick and writes it at the
// next. With the ticks driven by hand, a click and a second edit of the side
// between the two change nothing it sends, and the second edit is refused
// with the text that says to wait.
TEST_F(ServiceTreeE2ETest, AnEditTakenButNotYetWrittenIsStillTheOperators) {
    frmMain& window = Start({"--mode", "REMULTIPLEXER", "--services", "20"}, 1);
    platform::KeyedTree& input = *window.TreeViewInput[0];
    platform::KeyedTree& output = *window.TreeViewOutput[0];
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("NOSERVICE") != 0; }));
    const auto msg = [&] { return window.StatusBar->PanelText("Msg").toStdString(); };
    // Ticks until the scheduler has taken the edit and not yet written it.
    const auto taken = [&](int state) {
        return WaitFor([&] {
            window.Link->TimerSerial_Timer();
            return model::SerialState == state && model::AwaitingReply != model::True;
        });
    };
    servicetreetest::ChannelAnswer dialog;
    dialog.accept = false;

    window.TimerSerial.stop();
    op.Click(input, "S01001");
    QTest::mouseClick(window.cmdAddService[0], Qt::LeftButton);
    ASSERT_TRUE(model::IsRaised(model::CommandServiceAdd[0]));
    ASSERT_TRUE(taken(model::StateServiceAdd));
    op.Click(input, "S01004");
    ASSERT_EQ(model::ServiceSelection[0].InputKey.toStdString(), "S01004");
    QTest::mouseClick(window.cmdAddService[0], Qt::LeftButton);
    EXPECT_EQ(msg(), "Wait: the Service Add asked before is not sent yet !!!");
    op.Answer(dialog);
    window.TreeViewInput_DblClick(0, input.Item("S01004"));
    EXPECT_FALSE(dialog.shown);
    EXPECT_EQ(msg(), "Wait: the Service Add asked before is not sent yet !!!");
    window.Link->TimerSerial_Timer();  // writes the add
    window.TimerSerial.start();
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01001") != 0; }));
    EXPECT_EQ(Edits(), QStringList{"SERVICEADD 1001, 0, 0"});
    ASSERT_TRUE(PickAndAdd(window, 0, "S01007", "SERVICEADD 1007, 0, 0"));
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01007") != 0; }));

    window.TimerSerial.stop();
    op.Click(output, "S01001");
    QTest::mouseClick(window.cmdRemoveService[0], Qt::LeftButton);
    ASSERT_TRUE(model::IsRaised(model::CommandServiceRemove[0]));
    ASSERT_TRUE(taken(model::StateServiceRemove));
    op.Click(output, "S01007");
    ASSERT_EQ(model::ServiceSelection[0].OutputKey.toStdString(), "S01007");
    QTest::mouseClick(window.cmdRemoveService[0], Qt::LeftButton);
    EXPECT_EQ(msg(), "Wait: the Service Remove asked before is not sent yet !!!");
    window.Link->TimerSerial_Timer();  // writes the removal
    window.TimerSerial.start();
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01001") == 0; }));
    const qsizetype from = box->Log().size();
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(from).count("STATUS") >= 3; }));
    EXPECT_EQ(Edits(), (QStringList{"SERVICEADD 1001, 0, 0", "SERVICEADD 1007, 0, 0", "SERVICEREMOVE 1001"}));
    EXPECT_NE(output.FindNode("S01007"), 0);
}

// With a 200 ms tick the add waits a whole tick between being taken and
// being written; the operator clicks other services until it has gone out,
// and it goes out with the service chosen.
TEST_F(ServiceTreeE2ETest, WithASlowTickAnAddClickedAwayFromGoesOutAsChosen) {
    ASSERT_TRUE(testsupport::WriteQuickConfig(home.path(), 2000, 200));
    frmMain& window = Start({"--mode", "REMULTIPLEXER", "--services", "20"}, 1);
    platform::KeyedTree& input = *window.TreeViewInput[0];
    ASSERT_TRUE(WaitFor([&] { return window.TreeViewOutput[0]->FindNode("NOSERVICE") != 0; }));
    ASSERT_TRUE(Until(
        [&] {
            op.Click(input, "S01010");
            if (window.cmdAddService[0]->isEnabled())
                QTest::mouseClick(window.cmdAddService[0], Qt::LeftButton);
        },
        [&] { return model::IsRaised(model::CommandServiceAdd[0]) || !Edits().isEmpty(); }));
    const char* const others[] = {"S01004", "S01007", "S01013"};
    for (int n = 0; Edits().isEmpty() && n < 2000; ++n) {
        // A list the box sends meanwhile may rebuild the tree.
        if (input.Item(others[n % 3])) op.Click(input, others[n % 3]);
        QTest::qWait(5);
    }
    ASSERT_TRUE(WaitFor([&] { return window.TreeViewOutput[0]->FindNode("S01010") != 0; }));
    EXPECT_EQ(Edits(), QStringList{"SERVICEADD 1010, 0, 0"});
}

// The box's service 1061 is named "Rai, 1, 2": on a remultiplexer with a
// CAM its output line "1061, T, Rai, 1, 2, 7, 0" is read in the box's own
// form, so the tree and Save Config show the whole name and channel 7.
TEST_F(ServiceTreeE2ETest, ANameEndingInNumbersIsShownAndSavedWhole) {
    frmMain& window = Start({"--mode", "REMULTIPLEXER", "--services", "21"}, 1, 21);
    const platform::KeyedTree& output = *window.TreeViewOutput[0];
    ASSERT_EQ(window.TreeViewInput[0]->Item("S01061")->Text(), "[1061] Rai");
    model::ServiceAddId[0] = "1061";
    model::ServiceAddLcn[0] = 7;
    model::ServiceAddDecrypt[0] = 0;
    model::ServiceAddWithLcn[0] = model::True;
    model::RaiseWrite(model::StateServiceAdd, 0, model::BoxChanges);
    ASSERT_TRUE(Received({"SERVICEADD 1061, 7, 0"}));
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01061") != 0; }))
        << box->Log().join(" / ").toStdString();
    EXPECT_EQ(output.Item("S01061")->Text().toStdString(), "[1061] Rai, 1, 2 - on Channel [7]");

    const QString path = model::DataFolder + "save/numbers.s2t";
    const QString saved = testsupport::SaveConfig({path});
    EXPECT_TRUE(testsupport::SavedIn(saved, path)) << saved.toStdString();
    const QByteArray file = filehelpers::ReadBytes(path);
    EXPECT_TRUE(file.contains("[service]\r\nSID1=1061, 7, 0, Rai, 1, 2\r\n")) << file.toStdString();
    EXPECT_FALSE(file.contains("SID2")) << file.toStdString();
}

// A remultiplexer whose output lines carry fields 6 to 8, as the shared
// list's do: every service keeps its name, channel number and decrypt flag
// in the tree and in the file Save Config writes, the names with commas and
// with trailing numbers too.
TEST_F(ServiceTreeE2ETest, ARemultiplexerSendingFieldsSixToEightIsShownAndSavedWhole) {
    frmMain& window = Start({"--mode", "REMULTIPLEXER", "--remux-full-lines", "--services", "21"}, 1, 21);
    const platform::KeyedTree& output = *window.TreeViewOutput[0];
    struct Add {
        const char* id;
        int lcn;
        int decrypt;
    };
    QStringList sent;
    for (const Add& add : {Add{"1004", 12, 1}, Add{"1010", 2, 1}, Add{"1061", 7, 0}}) {
        model::ServiceAddId[0] = add.id;
        model::ServiceAddLcn[0] = static_cast<std::int16_t>(add.lcn);
        model::ServiceAddDecrypt[0] = static_cast<std::uint8_t>(add.decrypt);
        model::ServiceAddWithLcn[0] = model::True;
        model::RaiseWrite(model::StateServiceAdd, 0, model::BoxChanges);
        sent << QString("SERVICEADD %1, %2, %3").arg(add.id).arg(add.lcn).arg(add.decrypt);
        ASSERT_TRUE(Received(sent)) << Edits().join(" / ").toStdString();
    }
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01061") != 0 && output.FindNode("S01010") != 0; }))
        << box->Log().join(" / ").toStdString();
    EXPECT_EQ(output.Item("S01004")->Text().toStdString(),
              "[1004] Channel Two HD - on Channel [12] - Decrypt");
    EXPECT_EQ(output.Item("S01010")->Text().toStdString(),
              "[1010] News, Weather & Sport - on Channel [2] - Decrypt");
    EXPECT_EQ(output.Item("S01061")->Text().toStdString(), "[1061] Rai, 1, 2 - on Channel [7]");

    const QString path = model::DataFolder + "save/full.s2t";
    const QString saved = testsupport::SaveConfig({path});
    EXPECT_TRUE(testsupport::SavedIn(saved, path)) << saved.toStdString();
    const QByteArray file = filehelpers::ReadBytes(path);
    EXPECT_TRUE(
        file.contains("[service]\r\nSID1=1004, 12, 1, Channel Two HD\r\n"
                      "SID2=1010, 2, 1, News, Weather & Sport\r\nSID3=1061, 7, 0, Rai, 1, 2\r\n"))
        << file.toStdString();
    EXPECT_FALSE(file.contains("SID4")) << file.toStdString();
}

}  // namespace
