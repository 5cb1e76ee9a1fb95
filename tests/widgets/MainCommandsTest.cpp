// The main window's commands driven through its real controls: picking,
// adding, re-numbering and removing services on the trees (the channel-number
// dialog answered while it is up), the panel buttons, Remove All's question,
// the service filters, the Config, Mode and ? menus, and the CI menu
// following the device's module and versions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "app/StartUp.h"
#include "app/frmAbout.h"
#include "common/TestSupport.h"
#include "dialogs/frmChannel.h"
#include "link/Commands.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/MsgBox.h"
#include "platform/OpenDocument.h"
#include "platform/TabSet.h"
#include "widgets/ServiceTreeTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

using platform::KeyedTree;

using servicetreetest::List;

// Puts a real main window, shown and activated, on top of the global state in model. The tests
// work its controls through op or call its handlers, then read the outcome from the request flags,
// slots and selections in model and from the window itself. Since model is global, each test has
// to start from a reset state.
class MainCommandsTest : public ::testing::Test {
protected:
    // The settings come before the window, which is built and activated with them. With the
    // language wizard and the splash switched off, nothing opens in front of it. Waiting for
    // FirstActivationDone keeps the rest of the activation out of the test that follows.
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::DeviceTitle = "Transmodulator";
        model::ShowLanguageWizard = model::ShowSplash = model::AdvancedMode = 0;
        model::InputType[0] = model::InputType[1] = "SAT";
        model::DualInput = model::True;
        window = std::make_unique<frmMain>();
        ASSERT_TRUE(widgettest::Show(*window));
        op.Attach(window.get());
        ASSERT_TRUE(widgettest::WaitFor([&] { return window->FirstActivationDone; }));
        testsupport::ClearBoxes();
    }
    // Runs after a failed test too, so it undoes whatever may be left: an open channel dialog is
    // hidden, and the message box answerer and document handler are replaced, because those set by
    // a test refer to its local variables. op stops first, while the window it is attached to
    // still exists.
    void TearDown() override {
        op.Stop();
        if (app::ChannelForm().isVisible()) app::ChannelForm().hide();
        testsupport::SetNextAnswer(QMessageBox::Ok);
        testsupport::InstallRecordingAnswerer();
        platform::SetOpenDocumentHandler(nullptr);
        window.reset();
    }

    // The device kind, and the window laid out for it.
    void Device(const char* mode, const char* ci = "CAM") {
        // Both words are set first, because RefreshLanguage arranges the window by them.
        model::DeviceModeWord = mode;
        model::CiType = ci;
        window->RefreshLanguage();
    }
    // Applies a device reply as the service list of one input and passes the result on; the tests
    // expect 0 for a list that was taken.
    int Tuner(const QString& reply, int side = 0) {
        return servicetreetest::ApplyTunerList(*window, reply, side);
    }
    // The same for an output list. After the empty reply "OK 0" the tree still has its root, so a
    // test can hang an information node below it.
    int Channel(const QString& reply, int side = 0) {
        return servicetreetest::ApplyChannelList(*window, reply, side);
    }
    // Side 0 is A and side 1 is B, for the inputs and the outputs alike.
    KeyedTree& In(int side = 0) { return *window->TreeViewInput[side]; }
    KeyedTree& Out(int side = 0) { return *window->TreeViewOutput[side]; }
    QString Msg() const { return window->StatusBar->PanelText("Msg"); }
    QString Text(int n) const { return app::GetLanguageString(model::LanguageCode, n); }

    // The slot holds what the next SERVICEADD of a side will carry: the id, the channel number,
    // whether that number counts, and the decrypt value. A click on an input service fills it
    // already, while CommandServiceAdd decides whether it is sent, so tests check the two
    // separately.
    void ExpectSlot(int side, const char* id, int lcn, model::Bool16 withLcn, int decrypt) {
        EXPECT_EQ(model::ServiceAddId[side], id);
        EXPECT_EQ(model::ServiceAddLcn[side], lcn);
        EXPECT_EQ(model::ServiceAddWithLcn[side], withLcn);
        EXPECT_EQ(model::ServiceAddDecrypt[side], decrypt);
    }

    std::unique_ptr<frmMain> window;
    servicetreetest::TreeOperator op;
};

// The fields are id, type letter and name. The mix matters: once both filters are set, only 1201
// is left, which the filter test counts on.
const QStringList InputServices = {"1201, T, Channel One", "1202, t, Pay One", "1203, R, Radio One"};

// ---- picking a service on an input tree ----

TEST_F(MainCommandsTest, AClickOnAnInputServiceSelectsItForAddService) {
    model::InputData[0].SatelliteName = "Astra";
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    // A service key is "S", the digit of the side and the id, so side 0 and service 1202 give
    // S01202.
    op.Click(In(), "S01202");
    EXPECT_TRUE(window->cmdAddService[0]->isEnabled());
    EXPECT_EQ(model::ServiceSelection[0].InputKey, "S01202");
    EXPECT_EQ(model::ServiceSelection[0].InputText, "[1202] Pay One");
    EXPECT_EQ(model::ServiceSelection[0].InputImage, "15");
    // A single click fills in the id alone; a channel number or decryption comes only from the
    // dialog.
    ExpectSlot(0, "1202", 0, model::False, 0);
    EXPECT_EQ(Msg(), "Selected Service Input [1202] Pay One");
    EXPECT_EQ(In().Item("S01202")->BackColor(), window->palette().color(QPalette::Highlight));
    EXPECT_EQ(In().Item("S01202")->ForeColor(), QColor(Qt::white));
    EXPECT_EQ(In().Item("S01201")->BackColor(), QColor(Qt::white));

    // The root gives the selection up.
    op.Click(In(), "Root");
    EXPECT_FALSE(window->cmdAddService[0]->isEnabled());
    EXPECT_EQ(model::ServiceSelection[0].InputKey, "");
    EXPECT_EQ(model::ServiceSelection[0].InputImage, "0");
    EXPECT_EQ(Msg(), "Selected Satellite DVB-S/S2 - [Astra]");
    EXPECT_EQ(In().Item("Root")->BackColor(), QColor(Qt::white)) << "the root is never lit";
    EXPECT_EQ(In().Item("S01202")->BackColor(), QColor(Qt::white));
}

TEST_F(MainCommandsTest, InformationNodesAreNeverPicked) {
    ASSERT_EQ(Tuner("OK 0\r\n"), 0);
    In().Add("Root", platform::TreeRelationship::Child, "WAITINGSERVICE", "Waiting download services list.",
             7);
    // A marker text: if the click wrote anything to the status bar, "before" would be gone.
    window->StatusBar->SetPanelText("Msg", "before");
    op.Click(In(), "WAITINGSERVICE");
    EXPECT_FALSE(window->cmdAddService[0]->isEnabled());
    EXPECT_EQ(model::ServiceSelection[0].InputKey, "");
    EXPECT_EQ(model::ServiceAddId[0], "");
    EXPECT_EQ(Msg(), "before");

    // While the device reports no transponder no service can be picked either.
    In().Remove("WAITINGSERVICE");
    In().Add("Root", platform::TreeRelationship::Child, "NOTRANSPONDER", "No transponder found.", 7);
    // The services arrive while NOTRANSPONDER is in the tree. They can be clicked, and it is the
    // information node that keeps them from being picked.
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    op.Click(In(), "S01201");
    EXPECT_FALSE(window->cmdAddService[0]->isEnabled());
    EXPECT_EQ(model::ServiceSelection[0].InputKey, "");
    EXPECT_EQ(Msg(), "before");
    // Enabled by force, because a disabled button would swallow the click and the handler's own
    // check would not be reached.
    window->cmdAddService[0]->setEnabled(true);
    QTest::mouseClick(window->cmdAddService[0], Qt::LeftButton);
    EXPECT_EQ(model::CommandServiceAdd[0], model::False) << "nothing selected, nothing sent";
}

TEST_F(MainCommandsTest, AClickUpdatesRemoveAllFromTheOutputTree) {
    Device("REMULTIPLEXER");
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    // An empty output tree leaves the button as it was.
    window->cmdRemoveAllService[0]->setEnabled(true);
    op.Click(In(), "S01201");
    EXPECT_TRUE(window->cmdRemoveAllService[0]->isEnabled());
    ASSERT_EQ(Channel("OK 0\r\n"), 0);
    // The tree now has a root and an information node but no service, so the click on the input
    // switches the button off. With service 9 in the list below, it goes on again.
    Out().Add("Root", platform::TreeRelationship::Child, "NOSERVICE", "No Service on output channel.", 7);
    op.Click(In(), "S01201");
    EXPECT_FALSE(window->cmdRemoveAllService[0]->isEnabled());
    ASSERT_EQ(Channel(List({"9, T, Nine, 0"})), 0);
    op.Click(In(), "S01201");
    EXPECT_TRUE(window->cmdRemoveAllService[0]->isEnabled());
}

// ---- Add Service ----

TEST_F(MainCommandsTest, AddServiceSendsTheSelectedServiceWithoutAChannel) {
    Device("REMULTIPLEXER");
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    ASSERT_EQ(Channel(List({"9, T, Nine, 0"})), 0);
    // Both values are set away from zero, so that a slot nobody had written would fail the check
    // below.
    model::ServiceAddDecrypt[0] = 1;
    model::ServiceAddWithLcn[0] = model::True;
    op.Click(In(), "S01203");
    // Switched off by hand to show that adding a service makes Remove All available again.
    window->cmdRemoveAllService[0]->setEnabled(false);
    QTest::mouseClick(window->cmdAddService[0], Qt::LeftButton);
    EXPECT_EQ(model::CommandServiceAdd[0], model::True);
    EXPECT_EQ(model::CommandServiceAdd[1], model::False);
    // Left-overs of an earlier choice do not ride along.
    ExpectSlot(0, "1203", 0, model::False, 0);
    EXPECT_TRUE(window->cmdRemoveAllService[0]->isEnabled());
    EXPECT_EQ(Msg(), "Add Service on output channel ...");
}

TEST_F(MainCommandsTest, AddServiceWithNothingSelectedSendsNothing) {
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    op.Click(In(), "S01201");
    // A new list empties the selection; the slot the click filled is not sent.
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    window->StatusBar->SetPanelText("Msg", "before");
    // Called directly and not clicked, so the check holds whatever state the button is in.
    window->cmdAddService_Click(0);
    EXPECT_EQ(model::CommandServiceAdd[0], model::False);
    EXPECT_EQ(Msg(), "before");
    // Neither does a selection whose node has gone with the tree.
    op.Click(In(), "S01201");
    // Clear empties the tree but not the selection, which still names S01201. The handler has to
    // look the node up before it sends anything.
    In().Clear();
    window->cmdAddService_Click(0);
    EXPECT_EQ(model::CommandServiceAdd[0], model::False);
}

// ---- double click on an input service: the channel-number dialog ----

TEST_F(MainCommandsTest, DoubleClickAddsTheServiceWithTheChosenChannel) {
    Device("REMULTIPLEXER");
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    servicetreetest::ChannelAnswer answer;
    answer.lcn = 12;
    answer.decrypt = 1;
    // The answer is handed over before the double click, because the dialog runs inside that call.
    // op fills in what the dialog showed, such as service, name and channel, and then answers it.
    op.Answer(answer);
    op.DoubleClick(In(), "S01202");
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(answer.service, "1202");
    EXPECT_EQ(answer.name, "Pay One");
    // The output tree does not hold the service, so it has no channel number yet and the dialog
    // shows "N.D.".
    EXPECT_EQ(answer.channel, "N.D.");
    EXPECT_TRUE(answer.decryptFrame);
    EXPECT_EQ(model::CommandServiceAdd[0], model::True);
    ExpectSlot(0, "1202", 12, model::True, 1);
    EXPECT_EQ(Msg(), "Add Service on output channel ...");
    // The output selection only served the dialog.
    EXPECT_EQ(model::ServiceSelection[0].OutputKey, "");
    EXPECT_EQ(model::ServiceSelection[0].OutputText, "");
    EXPECT_EQ(model::ServiceSelection[0].OutputImage, "0");
}

TEST_F(MainCommandsTest, TheDialogStartsFromWhatTheServiceHasOnTheOutput) {
    // Each row gives one output line and the number the dialog must start with. In the TWIN line
    // the sixth field is the input the service comes from: 1 there makes it a service of input B,
    // and its number 3 is shown.
    struct Case {
        const char* mode;
        int side;
        const char* outputLine;
        const char* channel;
    } cases[] = {
        {"REMULTIPLEXER", 0, "1201, T, Channel One, 5, 1", "5"},
        {"REMULTIPLEXER", 1, "1201, T, Channel One, 8", "8"},
        // A shared list holds input B's services in output tree A.
        {"TWIN", 1, "1201, T, Channel One, 3, 0, 1, 0", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " side " + std::to_string(c.side));
        Device(c.mode);
        // The side's page must be in front, since a tree on a hidden page cannot be clicked.
        window->TableInput->SetTab(c.side);
        ASSERT_EQ(Channel(List({c.outputLine}), c.side), 0);
        ASSERT_EQ(Tuner(List(InputServices), c.side), 0);
        servicetreetest::ChannelAnswer answer;
        // Cancelled on purpose: only what the dialog shows is of interest here, and no request is
        // raised.
        answer.accept = false;
        op.Answer(answer);
        op.DoubleClick(In(c.side), "S" + QString::number(c.side) + "1201");
        ASSERT_TRUE(answer.shown);
        EXPECT_EQ(answer.service, "1201");
        EXPECT_EQ(answer.name, "Channel One");
        EXPECT_EQ(answer.channel, c.channel);
        // Only input A's services go through the CAM.
        EXPECT_EQ(answer.decryptFrame, c.side == 0);
    }
}

TEST_F(MainCommandsTest, ACancelledDialogSendsNothing) {
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    model::CommandServiceAdd[0] = model::False;
    servicetreetest::ChannelAnswer answer;
    answer.lcn = 7;
    answer.decrypt = 1;
    answer.accept = false;
    op.Answer(answer);
    op.DoubleClick(In(), "S01201");
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(model::CommandServiceAdd[0], model::False);
    // The 7 and the 1 of the cancelled dialog are dropped. The slot keeps what the first click of
    // the pair put there.
    ExpectSlot(0, "1201", 0, model::False, 0);
    EXPECT_EQ(Msg(), "Add Service on output channel ...") << "shown after Cancel too";
}

TEST_F(MainCommandsTest, AListAppliedWhileTheDialogIsOpenDoesNotChangeTheService) {
    Device("REMULTIPLEXER");
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    servicetreetest::ChannelAnswer answer;
    answer.lcn = 4;
    // Runs while the dialog is up. Afterwards neither the trees nor the selections know service
    // 1201, so the accepted answer can be sent only if the id was kept aside when the dialog
    // opened.
    answer.meanwhile = [this] {
        // The scheduler keeps running: both lists arrive, the input tree is
        // rebuilt without the service, and both selections are emptied.
        model::ClearInputTree[0] = model::True;
        // A failing ASSERT in a lambda leaves the lambda and not the test, so the dialog is still
        // answered.
        ASSERT_EQ(Tuner(List({"1203, R, Radio One", "1299, T, Other"})), 0);
        ASSERT_EQ(Channel(List({"1299, T, Other, 0"})), 0);
        ASSERT_EQ(model::ServiceSelection[0].InputKey, "");
        ASSERT_EQ(model::ServiceSelection[0].OutputKey, "");
    };
    op.Answer(answer);
    op.DoubleClick(In(), "S01201");
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(model::CommandServiceAdd[0], model::True);
    ExpectSlot(0, "1201", 4, model::True, 0);
}

TEST_F(MainCommandsTest, DoubleClicksThatPickNoServiceOpenNoDialog) {
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    servicetreetest::ChannelAnswer answer;
    op.Answer(answer);
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"right button on a service", [this] { op.DoubleClick(In(), "S01201", Qt::RightButton); }},
        {"left button on the root", [this] { op.DoubleClick(In(), "Root"); }},
        {"empty space after picking a service",
         [this] {
             // A service is selected first, so a handler that went by the selection instead of the
             // place under the pointer would open the dialog.
             op.Click(In(), "S01202");
             op.DoubleClick(In(), op.Below(In()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled by hand so that the last two checks can show the selection being emptied.
        model::ServiceSelection[0].OutputKey = "S09";
        model::ServiceSelection[0].OutputText = "[9] Nine";
        model::ServiceSelection[0].OutputImage = "12";
        c.act();
        // A dialog that must not come gives nothing to wait for, so the event loop gets 50 ms in
        // which a wrong one could open.
        QTest::qWait(50);
        EXPECT_FALSE(answer.shown);
        EXPECT_EQ(model::CommandServiceAdd[0], model::False);
    }
    // A left double click that picks nothing still empties the output selection of the side.
    EXPECT_EQ(model::ServiceSelection[0].OutputKey, "");
    EXPECT_EQ(model::ServiceSelection[0].OutputImage, "0");
}

// ---- output trees: select, re-number, remove ----

const QStringList RemuxOutput = {"1201, T, Channel One, 0", "1202, t, Pay One, 5, 1"};
// After the name come the channel number, the decrypt value and, in a shared list, the input of
// the service. Service 77 has number 3, no decryption and input 1, which gives the key S177 and
// the text "B - [77] Radio Two - on Channel [3]". A number of 0 is shown as "N.D.".
const QStringList SharedOutput = {"1201, T, Channel One, 0, 0, 0, 0", "77, r, Radio Two, 3, 0, 1, 0"};

TEST_F(MainCommandsTest, AClickOnAnOutputServiceSelectsItForRemoveService) {
    // tree is where the click goes and record is the selection it must land in. In the TWIN row
    // both are 0 although the service belongs to input B: the selection follows the tree, and only
    // the key S177 tells the side.
    struct Case {
        const char* mode;
        int tree;
        int record;
        const char* key;
        const char* text;
    } cases[] = {
        {"REMULTIPLEXER", 0, 0, "S01202", "[1202] Pay One - on Channel [5] - Decrypt"},
        {"REMULTIPLEXER", 1, 1, "S11202", "[1202] Pay One - on Channel [5] - Decrypt"},
        {"TWIN", 0, 0, "S177", "B - [77] Radio Two - on Channel [3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Device(c.mode);
        window->TableOutput->SetTab(c.tree);
        ASSERT_EQ(Channel(List(model::IsRemultiplexer() ? RemuxOutput : SharedOutput), c.tree), 0);
        op.Click(Out(c.tree), c.key);
        EXPECT_TRUE(window->cmdRemoveService[c.tree]->isEnabled());
        EXPECT_TRUE(window->cmdRemoveAllService[c.tree]->isEnabled());
        EXPECT_EQ(model::ServiceSelection[c.record].OutputKey, c.key);
        EXPECT_EQ(model::ServiceSelection[c.record].OutputText, c.text);
        EXPECT_EQ(Msg(), QString("Selected Service Output ") + c.text);
        EXPECT_EQ(Out(c.tree).Item(c.key)->BackColor(), window->palette().color(QPalette::Highlight));

        op.Click(Out(c.tree), "Root");
        EXPECT_FALSE(window->cmdRemoveService[c.tree]->isEnabled());
        EXPECT_EQ(model::ServiceSelection[c.tree].OutputKey, "");
        EXPECT_EQ(Msg(), "Selected Terrestrial " + Out(c.tree).Item("Root")->Text());
    }
}

TEST_F(MainCommandsTest, NothingIsSelectedWhileTheOutputHasNoService) {
    Device("REMULTIPLEXER");
    ASSERT_EQ(Channel("OK 0\r\n"), 0);
    Out().Add("Root", platform::TreeRelationship::Child, "NOSERVICE", "No Service on output channel.", 7);
    window->StatusBar->SetPanelText("Msg", "before");
    // Switched on by hand, so that the last check shows the click switching it off.
    window->cmdRemoveAllService[0]->setEnabled(true);
    // On a service the right button would start the re-numbering; on an information node not even
    // a selection is made.
    op.Click(Out(), "NOSERVICE", Qt::RightButton);
    EXPECT_FALSE(window->cmdRemoveService[0]->isEnabled());
    EXPECT_EQ(model::ServiceSelection[0].OutputKey, "");
    EXPECT_EQ(Msg(), "before");
    EXPECT_FALSE(window->cmdRemoveAllService[0]->isEnabled());
}

TEST_F(MainCommandsTest, RightClickRenumbersTheServiceThroughTheDialog) {
    struct Case {
        const char* mode;
        const char* key;
        int side;
        const char* id;
        const char* channelShown;
    } cases[] = {
        {"REMULTIPLEXER", "S01202", 0, "1202", "5"},
        {"TWIN", "S177", 1, "77", "3"},
        {"TWIN", "S01201", 0, "1201", "N.D."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The slots and requests are global, and a flag left by the row before would satisfy the
        // checks of this one.
        model::ClearServiceAddSlots();
        model::ClearAllRequests();
        Device(c.mode);
        ASSERT_EQ(Channel(List(model::IsRemultiplexer() ? RemuxOutput : SharedOutput)), 0);
        servicetreetest::ChannelAnswer answer;
        answer.lcn = 7;
        op.Answer(answer);
        op.Click(Out(), c.key, Qt::RightButton);
        ASSERT_TRUE(answer.shown);
        EXPECT_EQ(answer.channel, c.channelShown);
        // For S177 the request goes to side 1 although the click was on tree 0: the digit after
        // the "S" gives the side and the rest, 77, the id.
        EXPECT_EQ(model::CommandServiceAdd[c.side], model::True);
        EXPECT_EQ(model::CommandServiceAdd[1 - c.side], model::False);
        EXPECT_EQ(model::ServiceAddId[c.side], c.id);
        EXPECT_EQ(model::ServiceAddLcn[c.side], 7);
        EXPECT_EQ(model::ServiceAddWithLcn[c.side], model::True);
    }
}

TEST_F(MainCommandsTest, ACancelledRenumberingLeavesTheAddServiceSlotAlone) {
    Device("REMULTIPLEXER");
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    ASSERT_EQ(Channel(List(RemuxOutput)), 0);
    // The slot now holds 1203 for Add Service. Re-numbering uses the same slot, so it may write
    // there only after its dialog has been accepted.
    op.Click(In(), "S01203");
    servicetreetest::ChannelAnswer answer;
    answer.lcn = 9;
    answer.accept = false;
    op.Answer(answer);
    op.Click(Out(), "S01202", Qt::RightButton);
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(model::CommandServiceAdd[0], model::False);
    ExpectSlot(0, "1203", 0, model::False, 0);
    // Add Service still adds the service picked on the input.
    QTest::mouseClick(window->cmdAddService[0], Qt::LeftButton);
    EXPECT_EQ(model::CommandServiceAdd[0], model::True);
    ExpectSlot(0, "1203", 0, model::False, 0);
}

TEST_F(MainCommandsTest, RenumberingKeepsTheServiceWhenAListArrivesMeanwhile) {
    Device("REMULTIPLEXER");
    ASSERT_EQ(Channel(List(RemuxOutput)), 0);
    servicetreetest::ChannelAnswer answer;
    answer.lcn = 2;
    // The new list no longer holds 1202, so the node that was clicked is gone before the dialog is
    // answered.
    answer.meanwhile = [this] { ASSERT_EQ(Channel(List({"1201, T, Channel One, 0"})), 0); };
    op.Answer(answer);
    op.Click(Out(), "S01202", Qt::RightButton);
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(model::CommandServiceAdd[0], model::True);
    // The answer sets only the number 2. The decrypt value 1 is the one the service had in the
    // first list, "1202, t, Pay One, 5, 1".
    ExpectSlot(0, "1202", 2, model::True, 1);
}

TEST_F(MainCommandsTest, RightClickOnTheRootOpensNoDialog) {
    Device("REMULTIPLEXER");
    ASSERT_EQ(Channel(List(RemuxOutput)), 0);
    // With a service selected beforehand, the right click on the root has something it could
    // wrongly re-number.
    op.Click(Out(), "S01202");
    servicetreetest::ChannelAnswer answer;
    op.Answer(answer);
    op.Click(Out(), "Root", Qt::RightButton);
    QTest::qWait(50);
    EXPECT_FALSE(answer.shown);
    EXPECT_EQ(model::ServiceSelection[0].OutputKey, "");
    EXPECT_EQ(model::CommandServiceAdd[0], model::False);
}

TEST_F(MainCommandsTest, DoubleClickOnAnOutputServiceRemovesIt) {
    struct Case {
        const char* mode;
        int tree;
        const char* key;
        int side;
    } cases[] = {
        {"REMULTIPLEXER", 0, "S01202", 0},
        {"REMULTIPLEXER", 1, "S11201", 1},
        {"TWIN", 0, "S01201", 0},
        // In the shared list a service of input B goes through side B.
        {"TWIN", 0, "S177", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        model::ClearAllRequests();
        Device(c.mode);
        window->TableOutput->SetTab(c.tree);
        window->TableInput->SetTab(c.tree);
        ASSERT_EQ(Tuner(List(InputServices), c.tree), 0);
        ASSERT_EQ(Channel(List(model::IsRemultiplexer() ? RemuxOutput : SharedOutput), c.tree), 0);
        // An input service is picked first, because the removal has to give that selection up and
        // switch Add Service off. Remove All is switched off for the opposite reason: it must come
        // back on.
        op.Click(In(c.tree), "S" + QString::number(c.tree) + "1201");
        window->cmdRemoveAllService[c.tree]->setEnabled(false);
        op.DoubleClick(Out(c.tree), c.key);
        EXPECT_EQ(model::CommandServiceRemove[c.side], model::True);
        EXPECT_EQ(model::CommandServiceRemove[1 - c.side], model::False);
        EXPECT_EQ(model::ServiceRemoveKey[c.side], c.key);
        EXPECT_TRUE(window->cmdRemoveService[c.tree]->isEnabled());
        EXPECT_TRUE(window->cmdRemoveAllService[c.tree]->isEnabled());
        EXPECT_EQ(model::ServiceSelection[c.tree].InputKey, "");
        EXPECT_FALSE(window->cmdAddService[c.tree]->isEnabled());
        // The release that ends the double click selects the node again and says so.
        EXPECT_EQ(Msg(), "Selected Service Output " + Out(c.tree).Item(c.key)->Text());
        // Another removal of the side before the scheduler sent this one is refused.
        window->TreeViewOutput_DblClick(c.tree, Out(c.tree).Item(c.key));
        EXPECT_EQ(Msg(), "Wait: the Service Remove asked before is not sent yet !!!");
        EXPECT_EQ(model::ServiceRemoveKey[c.side], c.key);
        // Lowering the flag by hand marks the first request as sent. The same double click,
        // refused a moment ago, is then accepted.
        model::CommandServiceRemove[c.side] = model::False;
        window->TreeViewOutput_DblClick(c.tree, Out(c.tree).Item(c.key));
        EXPECT_EQ(Msg(), "Remove Service on output channel ...");

        // The key the scheduler will send survives the list that arrives before it is sent.
        ASSERT_EQ(Channel(List(model::IsRemultiplexer() ? RemuxOutput : SharedOutput), c.tree), 0);
        EXPECT_EQ(model::ServiceRemoveKey[c.side], c.key);
    }
}

// A removal waits for the scheduler; a service added meanwhile through the
// channel dialog does not change what the removal will send.
TEST_F(MainCommandsTest, AnAddWhileARemovalWaitsKeepsTheServiceTheRemovalSends) {
    for (const char* mode : {"REMULTIPLEXER", "TWIN"}) {
        SCOPED_TRACE(mode);
        model::ClearAllRequests();
        Device(mode);
        ASSERT_EQ(Tuner(List(InputServices)), 0);
        ASSERT_EQ(Channel(List(model::IsRemultiplexer() ? RemuxOutput : SharedOutput)), 0);
        op.DoubleClick(Out(), "S01201");
        ASSERT_EQ(model::CommandServiceRemove[0], model::True);

        // The removal of 1201 is still waiting when the dialog opens for 1203. The two requests
        // keep their services in different places, ServiceRemoveKey and ServiceAddId, so neither
        // overwrites the other.
        servicetreetest::ChannelAnswer answer;
        answer.lcn = 7;
        op.Answer(answer);
        op.DoubleClick(In(), "S01203");
        ASSERT_TRUE(answer.shown);
        EXPECT_EQ(answer.service, "1203");
        EXPECT_EQ(answer.name, "Radio One");
        EXPECT_EQ(model::CommandServiceAdd[0], model::True);
        ExpectSlot(0, "1203", 7, model::True, 0);
        // What the scheduler sends for the two requests.
        EXPECT_EQ(devlink::CommandText(devlink::StateServiceRemove, 0), QString("SERVICEREMOVE 0, 1201"));
        // The fields are side, id, channel number and decrypt value, here 0, 1203, 7 and 0.
        EXPECT_EQ(devlink::CommandText(devlink::StateServiceAdd, 0), QString("SERVICEADD 0, 1203, 7, 0"));
    }
}

TEST_F(MainCommandsTest, DoubleClickOnEmptySpaceRemovesNothing) {
    Device("REMULTIPLEXER");
    ASSERT_EQ(Channel(List(RemuxOutput)), 0);
    // The service stays selected, so the double click below the rows would remove it if the
    // handler went by the selection and not by the node under the pointer.
    op.Click(Out(), "S01202");
    op.DoubleClick(Out(), op.Below(Out()));
    EXPECT_EQ(model::CommandServiceRemove[0], model::False);
    // A double click on the root empties the selection first.
    op.DoubleClick(Out(), "Root");
    EXPECT_EQ(model::CommandServiceRemove[0], model::False);
}

TEST_F(MainCommandsTest, RemoveServiceTakesTheSideFromTheSelectedKey) {
    // button is the side of the button pressed and side the one whose request must be raised. They
    // differ only for S177 in TWIN mode, where button 0 serves the services of both inputs.
    struct Case {
        const char* mode;
        int button;
        const char* key;
        int side;
    } cases[] = {
        {"TWIN", 0, "S01201", 0},
        {"TWIN", 0, "S177", 1},
        {"REMULTIPLEXER", 0, "S01202", 0},
        {"REMULTIPLEXER", 1, "S11202", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        model::ClearAllRequests();
        Device(c.mode);
        window->TableOutput->SetTab(c.button);
        ASSERT_EQ(Channel(List(model::IsRemultiplexer() ? RemuxOutput : SharedOutput), c.button), 0);
        op.Click(Out(c.button), c.key);
        QTest::mouseClick(window->cmdRemoveService[c.button], Qt::LeftButton);
        EXPECT_EQ(model::CommandServiceRemove[c.side], model::True);
        EXPECT_EQ(model::CommandServiceRemove[1 - c.side], model::False);
        EXPECT_EQ(model::ServiceRemoveKey[c.side], c.key);
        EXPECT_EQ(Msg(), "Remove Service on output channel ...");
    }
    // Nothing selected: nothing to remove, not even a stray information node.
    model::ClearAllRequests();
    // Written by hand, since a click on the information node would not select it.
    model::ServiceSelection[0].OutputKey = "NOSERVICE";
    model::ServiceSelection[1].OutputKey = "";
    window->cmdRemoveService_Click(0);
    window->cmdRemoveService_Click(1);
    EXPECT_EQ(model::CommandServiceRemove[0], model::False);
    EXPECT_EQ(model::CommandServiceRemove[1], model::False);
}

TEST_F(MainCommandsTest, RemoveAllAsksFirstWithNoAsTheDefault) {
    std::vector<platform::MsgBoxRequest> asked;
    QMessageBox::StandardButton reply = QMessageBox::No;
    // Takes the place of the message box: it records the question and gives back reply, which each
    // row sets before its click. It refers to locals of this test, so TearDown has to install
    // another one.
    platform::SetMsgBoxAnswerer([&](const platform::MsgBoxRequest& request) {
        asked.push_back(request);
        return reply;
    });
    // In REMULTIPLEXER mode the button resets its own side alone. In TWIN mode one list holds the
    // services of both inputs, so a single Yes raises both resets.
    struct Case {
        const char* mode;
        int button;
        QMessageBox::StandardButton answer;
        bool resetA, resetB;
    } cases[] = {
        {"REMULTIPLEXER", 0, QMessageBox::No, false, false},
        {"REMULTIPLEXER", 1, QMessageBox::Yes, false, true},
        {"REMULTIPLEXER", 0, QMessageBox::Yes, true, false},
        {"TWIN", 0, QMessageBox::Yes, true, true},
        {"TWIN", 0, QMessageBox::No, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.button) +
                     (c.answer == QMessageBox::Yes ? " Yes" : " No"));
        model::ClearAllRequests();
        Device(c.mode);
        window->TableOutput->SetTab(c.button);
        window->StatusBar->SetPanelText("Msg", "before");
        window->cmdRemoveAllService[c.button]->setEnabled(true);
        asked.clear();
        reply = c.answer;
        QTest::mouseClick(window->cmdRemoveAllService[c.button], Qt::LeftButton);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, "Are you sure you want to remove all Services ?");
        EXPECT_EQ(asked[0].title, "Remove All Services");
        EXPECT_EQ(asked[0].icon, QMessageBox::Question);
        EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(asked[0].defaultButton, QMessageBox::No);
        EXPECT_EQ(model::CommandServiceReset[0], c.resetA ? model::True : model::False);
        EXPECT_EQ(model::CommandServiceReset[1], c.resetB ? model::True : model::False);
        // Yes switches the button off along with raising the request; No leaves the button and the
        // status text as they were.
        const bool yes = c.answer == QMessageBox::Yes;
        EXPECT_EQ(window->cmdRemoveAllService[c.button]->isEnabled(), !yes);
        EXPECT_EQ(Msg(), yes ? "Clear all output Services ..." : "before");
    }
}

// The question is a message box, not one of the program's windows: coming
// back from it, whatever the answer, is no activation of the main window and
// reads nothing again.
TEST_F(MainCommandsTest, ReturningFromRemoveAllsQuestionIsNoActivation) {
    Device("REMULTIPLEXER");
    // The window must be the active one before the box comes up, or the return from the box could
    // not be told from a first activation.
    window->activateWindow();
    ASSERT_TRUE(widgettest::WaitFor([&] { return QApplication::activeWindow() == window.get(); }));
    platform::SetMsgBoxAnswerer({});  // the real box, answered by a click
    for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        model::ClearAllRequests();
        window->cmdRemoveAllService[0]->setEnabled(true);
        bool asked = false;
        // The click below does not return until the box is closed, so the answer is arranged
        // beforehand and given from the box's own event loop.
        QTimer::singleShot(0, window.get(), [&] {
            // The box is always answered, so its exec() cannot hang the test.
            widgettest::WaitFor(
                [&] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); });
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // True only if the box became the active window, which means that the main window
            // really lost the focus and later gets it back.
            asked = box && widgettest::WaitFor([&] { return QApplication::activeWindow() == box; });
            if (box) box->button(answer)->click();
        });
        QTest::mouseClick(window->cmdRemoveAllService[0], Qt::LeftButton);
        ASSERT_TRUE(asked);
        EXPECT_EQ(model::CommandServiceReset[0], answer == QMessageBox::Yes ? model::True : model::False);
        // The desktop gives the focus back to the window.
        window->activateWindow();
        ASSERT_TRUE(widgettest::WaitFor([&] { return QApplication::activeWindow() == window.get(); }));
        // Handles whatever is still queued, so that a late activation would have raised its read
        // requests before they are checked.
        QApplication::processEvents();
        EXPECT_EQ(model::CommandReadTuner[0], model::False);
        EXPECT_EQ(model::CommandReadListTuner[0], model::False);
        EXPECT_EQ(model::CommandReadListChannel[0], model::False);
    }
}

TEST_F(MainCommandsTest, TheRootsOfTheTreesStayOpen) {
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    ASSERT_EQ(Channel(List(SharedOutput)), 0);
    for (KeyedTree* tree : {&In(), &Out()}) {
        // The window undoes the collapse while this call is still running, so the root is open
        // again on the next line without any event being processed.
        tree->Item("Root")->SetExpanded(false);
        EXPECT_TRUE(tree->Item("Root")->Expanded());
    }
}

// ---- filters ----

TEST_F(MainCommandsTest, AFilterChoiceReadsTheListAgainIntoAnEmptyTree) {
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    for (QComboBox* filter : {window->cmbServiceCA[0], window->cmbServiceType[0]}) {
        SCOPED_TRACE(filter->itemText(1).toStdString());
        model::ClearAllRequests();
        model::ClearInputTree[0] = model::False;
        // The choice is made with the Down key, as an operator would make it, and not by setting
        // the index from code.
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Down);
        EXPECT_EQ(filter->currentIndex(), 1);
        // The list is asked for again and the tree is marked to be emptied; without the mark,
        // services that the new filter leaves out could remain from the list before.
        EXPECT_EQ(model::CommandReadListTuner[0], model::True);
        EXPECT_EQ(model::ClearInputTree[0], model::True);
        EXPECT_EQ(model::CommandReadListTuner[1], model::False);
        EXPECT_EQ(model::ClearInputTree[1], model::False);
    }
    // Free to Air and Video: the next list is applied to an empty tree.
    ASSERT_EQ(Tuner(List(InputServices)), 0);
    // The root and one service: Pay One falls to the first filter and Radio One to the second.
    EXPECT_EQ(In().Count(), 2);
    EXPECT_EQ(In().Item(2)->Key(), "S01201");
}

// ---- Config, Mode, Refresh, Exit ----

TEST_F(MainCommandsTest, LanguageAndSplashFollowTheirCheckMarks) {
    struct Item {
        QAction* action;
        std::int16_t* setting;
    } items[] = {{window->cmdLanguageSelect, &model::ShowLanguageWizard},
                 {window->cmdSplash, &model::ShowSplash}};
    for (const Item& item : items) {
        SCOPED_TRACE(item.action->text().toStdString());
        ASSERT_FALSE(item.action->isChecked());
        item.action->trigger();
        EXPECT_TRUE(item.action->isChecked());
        // These settings are stored as 1 and 0, unlike the request flags, whose True is -1.
        EXPECT_EQ(*item.setting, 1);
        item.action->trigger();
        EXPECT_FALSE(item.action->isChecked());
        EXPECT_EQ(*item.setting, 0);
    }
    // Switching a setting asks nothing of the device, so no read request may have been raised.
    for (model::Bool16 flag : {model::CommandReadVersion, model::CommandReadAll[0]})
        EXPECT_EQ(flag, model::False);
}

TEST_F(MainCommandsTest, RefreshAndAdvancedReadEverythingAgain) {
    struct Case {
        const char* inputB;
        bool advanced;
    } cases[] = {{"SAT", false}, {"NONE", false}, {"SAT", true}, {"NONE", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inputB) + (c.advanced ? " Advanced" : " Refresh"));
        model::InputType[1] = c.inputB;
        model::ClearAllRequests();
        // Any value other than 0 would do; it makes the reset visible.
        model::Selezione = 9;
        // The rows share one window, so the mark carries over: the first Advanced row switches it
        // on and the second switches it off again.
        const bool wasAdvanced = window->cmdAdvanced->isChecked();
        (c.advanced ? window->cmdAdvanced : window->cmdRefresh)->trigger();
        EXPECT_EQ(model::CommandReadVersion, model::True);
        EXPECT_EQ(model::CommandReadAll[0], model::True);
        // An input B of type "NONE" is not read. The version and input A are read in each row.
        EXPECT_EQ(model::CommandReadAll[1], QString(c.inputB) == "NONE" ? model::False : model::True);
        EXPECT_EQ(model::Selezione, 0);
        if (c.advanced) {
            EXPECT_EQ(window->cmdAdvanced->isChecked(), !wasAdvanced);
            EXPECT_EQ(model::AdvancedMode, wasAdvanced ? 0 : 1);
        }
    }
}

TEST_F(MainCommandsTest, ResetAndModeRaiseTheirWrites) {
    window->cmdReset->trigger();
    EXPECT_EQ(model::CommandReset, model::True);
    // The index of the menu item is itself the value written to OutputMode, and 0 is a mode like
    // the others.
    for (int i : {6, 0, 3}) {
        SCOPED_TRACE(i);
        model::CommandWriteMode = model::False;
        window->cmdMode[i]->trigger();
        EXPECT_EQ(model::OutputMode, i);
        EXPECT_EQ(model::CommandWriteMode, model::True);
        // The marks show what the device reports, not what was asked for.
        EXPECT_FALSE(window->cmdMode[i]->isChecked());
    }
}

TEST_F(MainCommandsTest, ExitShutsTheProgramDown) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Leaving the program saves the settings, so the path is pointed into a temporary folder that
    // vanishes with its object. The file's presence afterwards shows that they were written.
    model::ConfigIniPath = folder.path() + "/config.ini";
    int quits = 0;
    app::ResetShutdownState();
    // Counts the quit instead of ending the test program.
    app::SetQuitHandler([&] { ++quits; });
    window->cmdExit->trigger();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(QFile::exists(model::ConfigIniPath));
    // The handler refers to the local counter and the shutdown state is global, so both are put
    // back before another test runs.
    app::SetQuitHandler(nullptr);
    app::ResetShutdownState();
}

// ---- ? ----

TEST_F(MainCommandsTest, HelpOpensTheDocumentOfTheLanguage) {
    QStringList opened;
    // Records the path that would have been opened, so no viewer is started during the test.
    platform::SetOpenDocumentHandler([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString names[3] = {"english.pdf", "italiano.pdf", "francais.pdf"};
    // The three files are really created, though empty, so the paths in HelpFile lead to something
    // that exists.
    for (int i = 0; i < 3; ++i) {
        QFile file(folder.path() + "/" + names[i]);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        model::HelpFile[i] = file.fileName();
    }
    model::DataFolder = folder.path() + "/";
    // The status text is written even when the language has no document set, as in the second
    // "ita" row. For "deu" nothing is opened and the text ends up empty.
    struct Case {
        const char* language;
        bool missing;
        QString document;
        const char* status;
    } cases[] = {
        {"eng", false, model::HelpFile[0], "Help"},
        {"ita", false, model::HelpFile[1], "Aiuto"},
        {"fra", false, model::HelpFile[2], "Aide"},
        {"ita", true, QString(), "Aiuto"},
        {"deu", false, QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        model::LanguageCode = c.language;
        // The path is put back right after the click, so the row without a document does not spoil
        // the ones after it.
        const QString kept = model::HelpFile[1];
        if (c.missing) model::HelpFile[1].clear();
        opened.clear();
        window->cmdHelp->trigger();
        model::HelpFile[1] = kept;
        EXPECT_EQ(opened, c.document.isEmpty() ? QStringList() : QStringList{c.document});
        EXPECT_EQ(Msg(), c.status);
    }
}

TEST_F(MainCommandsTest, CiModeItemsWriteTheShortCamMode) {
    struct Case {
        QAction* item;
        int mode;
        const char* status;
    } cases[] = {{window->cmdCamModeReset, 1, "Common Interface Reset Mode ..."},
                 {window->cmdCamModeNormal, 0, "Common Interface Normale Mode ..."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        model::CommandWriteCamMode = model::False;
        // Triggering a checkable action flips its mark by itself. The mark must be back where it
        // was, since it shows the mode the device reports and not the one just asked for.
        const bool marked = c.item->isChecked();
        c.item->trigger();
        EXPECT_EQ(model::CamMode, c.mode);
        EXPECT_EQ(model::CommandWriteCamMode, model::True);
        EXPECT_EQ(Msg(), c.status);
        EXPECT_EQ(c.item->isChecked(), marked) << "the upkeep sets the marks from the device";
    }
}

// ---- the CI menu ----

struct CiCase {
    const char* ciType;
    const char* hard;
    const char* soft;
    int camMode;
    // menu tells whether the CI menu is offered at all; mode and config tell which of its two
    // entries is visible.
    bool menu, mode, config;
};

// The versions pick whether an entry is offered; which one, the form the
// hardware takes on the line (the short form below 2.5 and from 3.0 to below
// 3.1, the long form otherwise).
TEST_F(MainCommandsTest, TheCiMenuFollowsTheModuleAndTheVersions) {
    // Hardware 2.43 lies below 2.5 and takes the short form, so the Mode entry is offered; 2.5 and
    // 3.1 take the long form and get Config. With 2.2 and 2.21 the menu is there but offers
    // neither. In "3.0" with "3.1" the hardware decides, which gives Mode.
    const CiCase cases[] = {
        {"CAM", "2.43", "2.43", 1, true, true, false},
        {"CAM", "2.2", "2.21", 0, true, false, false},
        {"CAM", "2.33", "2.33", 0, true, true, false},
        {"CAM", "2.5", "2.5", 0, true, false, true},
        {"CAM", "3.1", "3.1", 0, true, false, true},
        {"CAM", "3.0", "3.05", 1, true, true, false},
        {"FREE", "2.43", "2.43", 0, false, false, false},
        {"", "2.43", "2.43", 0, false, false, false},
        // Where the versions' rule and the line's form differ, the line's form.
        {"CAM", "2.0", "2.0", 1, true, true, false},
        {"CAM", "3.0", "3.1", 0, true, true, false},
        {"CAM", "3.00", "3.20", 1, true, true, false},
        {"CAM", "3.1", "3.0", 0, true, false, true},
        {"CAM", "3.20", "3.05", 0, true, false, true},
        {"CAM", "2.90", "2.43", 0, true, false, true},
    };
    for (const CiCase& c : cases) {
        SCOPED_TRACE(std::string(c.ciType) + " " + c.hard + "/" + c.soft);
        model::CiType = c.ciType;
        model::HardVersion = c.hard;
        model::SoftVersion = c.soft;
        model::CamMode = static_cast<std::uint8_t>(c.camMode);
        // The timer's handler is called directly, so no row has to wait for a tick.
        window->TimerCam_Timer();
        EXPECT_EQ(window->menuCI->menuAction()->isVisible(), c.menu);
        EXPECT_EQ(window->menuCI->menuAction()->isEnabled(), c.menu);
        // When the menu itself is hidden, nothing is demanded of the entries inside it.
        if (!c.menu) continue;
        EXPECT_TRUE(window->cmdCamInfo->isVisible());
        EXPECT_EQ(window->cmdCamMode->menuAction()->isVisible(), c.mode);
        EXPECT_EQ(window->cmdCamConfig->isVisible(), c.config);
        if (c.mode) {
            EXPECT_EQ(window->cmdCamModeNormal->isChecked(), c.camMode == 0);
            EXPECT_EQ(window->cmdCamModeReset->isChecked(), c.camMode != 0);
        }
    }
}

TEST_F(MainCommandsTest, TheCiEntriesKeepTheirStateWithoutAVersion) {
    // Real versions come first, so there is a state to keep: Mode visible, Config hidden and the
    // Normal mark set.
    model::CiType = "CAM";
    model::HardVersion = "2.43";
    model::SoftVersion = "2.43";
    window->TimerCam_Timer();
    ASSERT_TRUE(window->cmdCamMode->menuAction()->isVisible());
    ASSERT_FALSE(window->cmdCamConfig->isVisible());
    for (const char* soft : {"", "beta", "2,5x"}) {
        SCOPED_TRACE(soft);
        // None of the software texts is a version. CamMode changes to 1 at the same time, so a
        // mark that followed it would move from Normal to Reset.
        model::HardVersion = "0.00";
        model::SoftVersion = soft;
        model::CamMode = 1;
        window->TimerCam_Timer();
        EXPECT_TRUE(window->menuCI->menuAction()->isVisible());
        EXPECT_TRUE(window->cmdCamMode->menuAction()->isVisible());
        EXPECT_FALSE(window->cmdCamConfig->isVisible());
        EXPECT_TRUE(window->cmdCamModeNormal->isChecked()) << "marks are written only with a version";
    }
    // An unknown type word leaves the menu as it is.
    model::CiType = "CI+";
    window->TimerCam_Timer();
    EXPECT_TRUE(window->menuCI->menuAction()->isVisible());
    // The unknown word was tried on a visible menu. FREE now hides it, and the same word must
    // leave it hidden, so the word neither shows nor hides the menu.
    model::CiType = "FREE";
    window->TimerCam_Timer();
    model::CiType = "CI+";
    window->TimerCam_Timer();
    EXPECT_FALSE(window->menuCI->menuAction()->isVisible());
}

TEST_F(MainCommandsTest, TheCaListIsReadAgainAfterAModuleChange) {
    // before is put into CamSupportRead and after is what the handler must leave there. With type
    // CAM the mark survives only if present is 1, state is 2 and the mark was exactly True; with
    // the other types in the table it is not changed.
    struct Case {
        const char* ciType;
        int present, state;
        model::Bool16 before, after;
    } cases[] = {
        {"CAM", 1, 2, model::True, model::True},    // the same module stays ready
        {"CAM", 0, 2, model::True, model::False},   // pulled
        {"CAM", 1, 1, model::True, model::False},   // not ready
        {"CAM", 1, 2, model::False, model::False},  // back: stays 0 until the list is read
        {"CAM", 1, 2, 1, model::False},             // only exactly -1 counts
        {"FREE", 0, 0, model::True, model::True},   // no CAM slot: not touched
        {"", 0, 0, model::True, model::True},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ciType) + " " + std::to_string(c.present) + "/" + std::to_string(c.state));
        model::CiType = c.ciType;
        model::CamPresent = c.present;
        model::CamState = c.state;
        model::CamSupportRead = c.before;
        window->TimerCam_Timer();
        EXPECT_EQ(model::CamSupportRead, c.after);
    }
}

TEST_F(MainCommandsTest, TheCamTimerKeepsTheMenuUpEverySecond) {
    EXPECT_TRUE(window->TimerCam.isActive()) << "started by the activation";
    EXPECT_EQ(window->TimerCam.interval(), 1000);
    model::CiType = "CAM";
    model::HardVersion = "2.5";
    model::SoftVersion = "2.5";
    // Here the timer fires by itself, so the menu may take up to 1000 ms to appear and has to be
    // waited for.
    EXPECT_TRUE(widgettest::WaitFor([&] { return window->menuCI->menuAction()->isVisible(); }));
    EXPECT_TRUE(window->cmdCamConfig->isVisible());
    EXPECT_FALSE(window->cmdCamMode->menuAction()->isVisible());
}

// ---- About, through the windows of the start-up ----

TEST(MainCommandsAbout, AboutShowsTheHelpTextAfterTheBoxCloses) {
    // This test does not use the fixture: the About form belongs to the windows that
    // RunWindowStartUp makes. It therefore sets its own state here and unloads the forms at the
    // end.
    model::ResetToStart();
    model::LanguageCode = "ita";
    model::DecimalSeparator = ".";
    model::ShowSplash = model::ShowLanguageWizard = 0;
    app::RunWindowStartUp();
    frmMain& window = app::MainForm();
    ASSERT_TRUE(widgettest::WaitFor([&] { return window.FirstActivationDone; }));
    ASSERT_NE(app::AboutForm(), nullptr);
    bool boxShown = false;
    // The trigger below does not return while the box is open, so a timer looks for the box from
    // inside its event loop. Once the box is visible, the timer checks that the status text is not
    // written yet and closes the box with Return.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        frmAbout* about = app::AboutForm();
        if (!about->isVisible()) return;
        boxShown = true;
        EXPECT_NE(window.StatusBar->PanelText("Msg"), "Aiuto") << "written once the box has closed";
        QTest::keyClick(about, Qt::Key_Return);
    });
    poll.start(5);
    window.cmdAbout->trigger();
    poll.stop();
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(app::AboutForm()->isVisible());
    EXPECT_EQ(window.StatusBar->PanelText("Msg"), "Aiuto");
    app::UnloadForms();
    // Lets anything that the unloading left in the queue run within this test.
    QApplication::processEvents();
}

}  // namespace
