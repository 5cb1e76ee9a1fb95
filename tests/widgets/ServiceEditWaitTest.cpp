// An add or a removal of a service waits for the scheduler, which reads its
// slot only when it writes the command, a tick after it has taken it. Until
// then every click and button of the trees leaves the slot as the operator
// filled it: a click only selects, and another add or removal of the same
// side is refused with a text, in the operator's language, that says to wait.
#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>
#include <memory>

#include "app/Forms.h"
#include "dialogs/frmChannel.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "widgets/ServiceTreeTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

using platform::KeyedTree;
using servicetreetest::List;

class ServiceEditWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::InputType[0] = "SAT";
        model::DeviceModeWord = "REMULTIPLEXER";
        model::CiType = "CAM";
        window = std::make_unique<frmMain>();
        ASSERT_TRUE(widgettest::Show(*window));
        op.Attach(window.get());
        ASSERT_TRUE(widgettest::WaitFor([&] { return window->FirstActivationDone; }));
        window->RefreshLanguage();
    }
    void TearDown() override {
        op.Stop();
        if (app::ChannelForm().isVisible()) app::ChannelForm().hide();
        window.reset();
    }

public:  // the cases' actions reach the window and the operator's hand
    KeyedTree& In() { return *window->TreeViewInput[0]; }
    KeyedTree& Out() { return *window->TreeViewOutput[0]; }

    std::unique_ptr<frmMain> window;
    servicetreetest::TreeOperator op;
};

TEST_F(ServiceEditWaitTest, NothingTheOperatorDoesChangesAWaitingEdit) {
    const char* const addWaits[] = {
        "Wait: the Service Add asked before is not sent yet !!!",
        "Attendere: l'aggiunta del servizio richiesta prima non è ancora inviata !!!",
        "Patientez : l'ajout de service demandé avant n'est pas encore envoyé !!!"};
    const char* const removalWaits[] = {
        "Wait: the Service Remove asked before is not sent yet !!!",
        "Attendere: la rimozione del servizio richiesta prima non è ancora inviata !!!",
        "Patientez : la suppression de service demandée avant n'est pas encore envoyée !!!"};
    const char* const languages[] = {"eng", "ita", "fra"};
    struct Case {
        const char* name;
        bool removal;  // the edit waiting: a removal, else an add
        std::function<void(ServiceEditWaitTest&)> act;
        bool refused;  // the status bar says to wait
    } cases[] = {
        {"a click on another input service", false,
         [](ServiceEditWaitTest& t) { t.op.Click(t.In(), "S01202"); }, false},
        {"Add Service on another input service", false,
         [](ServiceEditWaitTest& t) {
             t.op.Click(t.In(), "S01202");
             QTest::mouseClick(t.window->cmdAddService[0], Qt::LeftButton);
         },
         true},
        {"a double click on another input service", false,
         [](ServiceEditWaitTest& t) {
             t.op.Click(t.In(), "S01202");
             t.window->TreeViewInput_DblClick(0, t.In().Item("S01202"));
         },
         true},
        {"a right click on an output service", false,
         [](ServiceEditWaitTest& t) { t.op.Click(t.Out(), "S01202", Qt::RightButton); }, true},
        {"a click on another output service", true,
         [](ServiceEditWaitTest& t) { t.op.Click(t.Out(), "S01202"); }, false},
        {"Remove Service on another output service", true,
         [](ServiceEditWaitTest& t) {
             t.op.Click(t.Out(), "S01202");
             QTest::mouseClick(t.window->cmdRemoveService[0], Qt::LeftButton);
         },
         true},
        {"a double click on another output service", true,
         [](ServiceEditWaitTest& t) {
             t.op.Click(t.Out(), "S01202");
             t.window->TreeViewOutput_DblClick(0, t.Out().Item("S01202"));
         },
         true},
    };
    int n = 0;
    // The edit waits with its flag raised, or taken by the scheduler, whose
    // next tick writes it.
    for (const bool taken : {false, true})
        for (const Case& c : cases) {
            const int language = n++ % 3;
            SCOPED_TRACE(std::string(c.name) + " in " + languages[language] +
                         (taken ? ", taken" : ", raised"));
            model::LanguageCode = languages[language];
            model::ClearAllRequests();
            model::SerialState = model::SerialScanning;
            ASSERT_EQ(
                servicetreetest::ApplyTunerList(
                    *window, List({"1201, T, Channel One", "1202, t, Pay One", "1203, R, Radio One"}), 0),
                0);
            ASSERT_EQ(servicetreetest::ApplyChannelList(
                          *window, List({"1201, T, Channel One, 0, 0", "1202, t, Pay One, 3, 1"}), 0),
                      0);
            // What the operator asked for before.
            model::ServiceAddId[0] = "1203";
            model::ServiceAddLcn[0] = 9;
            model::ServiceAddWithLcn[0] = model::True;
            model::ServiceAddDecrypt[0] = 1;
            model::ServiceRemoveKey[0] = "S01201";
            if (taken) {
                model::SerialState = c.removal ? model::StateServiceRemove : model::StateServiceAdd;
                model::AwaitingReply = model::False;
                model::CommandSide = 0;
            } else {
                (c.removal ? model::CommandServiceRemove : model::CommandServiceAdd)[0] = model::True;
            }
            window->StatusBar->SetPanelText("Msg", "");

            servicetreetest::ChannelAnswer dialog;
            dialog.accept = false;
            op.Answer(dialog);
            c.act(*this);
            EXPECT_FALSE(dialog.shown);
            const char* const waits = c.removal ? removalWaits[language] : addWaits[language];
            const QString msg = window->StatusBar->PanelText("Msg");
            if (c.refused)
                EXPECT_EQ(msg, QString::fromUtf8(waits));
            else  // a click alone selects and says so
                EXPECT_TRUE(msg.contains("[1202] Pay One")) << msg.toStdString();
            EXPECT_EQ(model::CommandServiceAdd[0], !taken && !c.removal ? model::True : model::False);
            EXPECT_EQ(model::CommandServiceRemove[0], !taken && c.removal ? model::True : model::False);
            EXPECT_EQ(model::ServiceAddId[0], "1203");
            EXPECT_EQ(model::ServiceAddLcn[0], 9);
            EXPECT_EQ(model::ServiceAddWithLcn[0], model::True);
            EXPECT_EQ(model::ServiceAddDecrypt[0], 1);
            EXPECT_EQ(model::ServiceRemoveKey[0], "S01201");
            op.Stop();
        }
    model::SerialState = model::SerialScanning;
}

}  // namespace
