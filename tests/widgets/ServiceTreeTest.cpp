// The service lists of the device turned into the main window's trees: the
// input trees ("GETLISTTUNER") with their roots, pictures, filters and
// in-place updates, and the output trees ("GETLISTCHANNEL") of remultiplexers
// and of devices that share one output list, with their channel, decrypt and
// new-id marks and the "on output" picture they put on the input nodes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMap>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

#include "app/LanguageTexts.h"
#include "common/TestSupport.h"
#include "link/Commands.h"
#include "main/OutputServiceData.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "widgets/ServiceTreeTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

// A list reply: the header "OK " with the count, then the lines, each ended by CR LF.
using servicetreetest::List;

// One tree entry reduced to what the operator sees plus its key. Equality leaves out parent,
// selection and colours, so a test that cares about those asks the tree for them separately.
struct Node {
    QString key;
    QString text;
    int picture;
    bool operator==(const Node& other) const {
        return key == other.key && text == other.text && picture == other.picture;
    }
};

// GoogleTest finds this function by argument-dependent lookup and uses it in failure messages. It
// has to stay in the namespace of Node, or a failed comparison would print raw bytes instead of
// key, text and picture.
void PrintTo(const Node& node, std::ostream* out) {
    *out << "{" << node.key.toStdString() << ", \"" << node.text.toStdString() << "\", " << node.picture
         << "}";
}

// Copies the tree in index order. The index of a KeyedTree starts at 1 and runs up to and
// including Count(), so the loop differs from the usual zero-based one; the root, when there is
// one, is the first entry.
std::vector<Node> Nodes(const platform::KeyedTree& tree) {
    std::vector<Node> nodes;
    for (int i = 1; i <= tree.Count(); ++i)
        nodes.push_back({tree.Item(i)->Key(), tree.Item(i)->Text(), tree.Item(i)->Image()});
    return nodes;
}

QStringList Keys(const platform::KeyedTree& tree) {
    QStringList keys;
    for (int i = 1; i <= tree.Count(); ++i) keys << tree.Item(i)->Key();
    return keys;
}

// Each test gets a reset model and a window of its own. The tests feed raw reply texts to the
// window's list parsers through Tuner and Channel and then compare the trees, the selection state
// in the model and the returned code.
class ServiceTreeTest : public ::testing::Test {
protected:
    // The model consists of global variables that outlive a test, so they are reset before the
    // window is built on them. Language and decimal separator are pinned because the expected
    // texts are in English and show frequencies such as "506.166".
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        testsupport::ModelValuesReported();
        window = std::make_unique<frmMain>();
    }

    // Applies a "GETLISTTUNER" reply to one input side and returns the parser's result: 0 for a
    // list that was applied, the device's own number for "ERROR n" with n above 0, and 1 or 2 for
    // a reply that could not be used.
    int Tuner(const QString& reply, int side = 0) {
        return servicetreetest::ApplyTunerList(*window, reply, side);
    }
    // The same for a "GETLISTCHANNEL" reply. The side says for which input the list was asked;
    // with a shared list the services land in output tree 0 whichever side is given.
    int Channel(const QString& reply, int side = 0) {
        return servicetreetest::ApplyChannelList(*window, reply, side);
    }
    // The panels show the model's values, as the display draws them before
    // the lists come: the roots name the tuning and the channel they show.
    void DrawPanels() {
        // Both panels of both sides are flagged for redrawing, and the timer's handler is called
        // directly, so the drawing is done when this returns and no event loop has to run.
        for (int side : {0, 1}) model::RedrawInput[side] = model::RedrawOutput[side] = model::True;
        window->TimerRefresh_Timer();
    }
    platform::KeyedTree& In(int side = 0) { return *window->TreeViewInput[side]; }
    platform::KeyedTree& Out(int side = 0) { return *window->TreeViewOutput[side]; }
    // The first index chooses by scrambling: 0 passes all, 1 the types other than t and r, 2 only
    // t and r. The second chooses by kind: 0 passes all, 1 television, 2 radio, 3 the rest. An
    // index of -1 means no choice.
    void Filters(int side, int ca, int kind) {
        window->cmbServiceCA[side]->setCurrentIndex(ca);
        window->cmbServiceType[side]->setCurrentIndex(kind);
    }

    // Rebuilt by SetUp for every test. In, Out and the other helpers dereference it without a
    // check, so they can be used only after SetUp has run.
    std::unique_ptr<frmMain> window;
};

// ---- input trees ----

TEST_F(ServiceTreeTest, EveryTypeCodeGetsItsPictureAndTheNameKeepsItsBlank) {
    model::InputData[0].SatelliteName = "Astra 19.2E";
    EXPECT_EQ(
        Tuner(List({"1201, T, Channel One", "1202, R, Radio Uno", "1203, t, Pay TV", "1204, r, Pay Radio",
                    "1205, D, Guide", "1206,T,NoBlank", "1207, T ,  Two  Blanks  "})),
        0);
    // A key is "S", the side digit and the id as sent, so id 1201 on side 0 gives "S01201". The
    // text is the id in brackets followed by the untrimmed name field: ", Channel One" brings its
    // own blank, while "1206,T,NoBlank" gives "[1206]NoBlank".
    const std::vector<Node> want = {
        {"Root", "DVB-S - [Astra 19.2E]", 8}, {"S01201", "[1201] Channel One", 12},
        {"S01202", "[1202] Radio Uno", 13},   {"S01203", "[1203] Pay TV", 15},
        {"S01204", "[1204] Pay Radio", 16},   {"S01205", "[1205] Guide", 14},
        {"S01206", "[1206]NoBlank", 12},      {"S01207", "[1207]  Two  Blanks  ", 12}};
    EXPECT_EQ(Nodes(In()), want);
    // Services hang below the root, in reply order.
    ASSERT_EQ(In().Item("Root")->Children(), 7);
    EXPECT_EQ(In().Item("Root")->Child(0)->Key(), "S01201");
    EXPECT_TRUE(In().Item("Root")->Expanded());
}

// The type field is trimmed but not folded in case: " R " is radio with picture 13, "r" is pay
// radio with 16. Whatever is not exactly T, R, t or r, the empty field and "TV" included, falls to
// the data picture 14.
TEST_F(ServiceTreeTest, TypeCodesAreComparedWithTheirCaseAndWithoutBlanks) {
    struct Case {
        const char* code;
        int picture;
    } cases[] = {{"T", 12}, {" R ", 13}, {"t", 15}, {"r", 16}, {"TV", 14}, {"", 14}, {"x", 14}, {"d", 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // All cases use id 5. Without the clear request the node of the case before would only be
        // updated; with it each case goes through the path that creates a node.
        model::ClearInputTree[0] = model::True;
        ASSERT_EQ(Tuner(List({QString("5,%1, Name").arg(c.code)})), 0);
        EXPECT_EQ(In().Item("S05")->Image(), c.picture);
    }
}

// The root text depends on the input type with or without its "DVB-" prefix, and an empty type
// counts as satellite. The dual flag adds "/S2" to satellite only. A terrestrial input shows the
// channel name, if it has one, and the frequency with three decimals: 90.5 with a comma as
// separator becomes "90,500 MHz".
TEST_F(ServiceTreeTest, TheRootNamesTheInput) {
    struct Case {
        const char* inputType;
        model::Bool16 dual;
        const char* channelName;
        float mhz;
        const char* separator;
        const char* text;
        int picture;
    } cases[] = {
        {"", model::False, "", 0, ".", "DVB-S - [Hot Bird]", 8},
        {"SAT", model::True, "", 0, ".", "DVB-S/S2 - [Hot Bird]", 8},
        {"DVB-SAT", model::False, "", 0, ".", "DVB-S - [Hot Bird]", 8},
        {"DTT", model::False, "Mux 1", 506.166f, ".", "DVB-T - [Mux 1 - 506.166 MHz]", 9},
        {"DVB-DTT", model::True, "", 482.0f, ".", "DVB-T - [482.000 MHz]", 9},
        {"DTT", model::False, "", 90.5f, ",", "DVB-T - [90,500 MHz]", 9},
        {"ASI", model::False, "", 0, ".", "DVB-ASI", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inputType) + " " + c.text);
        model::InputType[1] = c.inputType;
        model::DualInput = c.dual;
        model::DecimalSeparator = c.separator;
        model::InputData[1].SatelliteName = "Hot Bird";
        model::InputData[1].DttChannelName = c.channelName;
        model::InputData[1].DttFrequency = c.mhz;
        // The panels have to be drawn after the model values are set and before the list is
        // applied, because the terrestrial root takes its tuning from what is displayed.
        DrawPanels();
        // Drops the root of the case before, so that the list has to create one for the current
        // input type.
        In(1).Clear();
        ASSERT_EQ(Tuner(List({"7, T, Seven"}), 1), 0);
        // Side 1 is used here, so id 7 gets the key "S17": the digit after the "S" is the side,
        // not a part of the id.
        EXPECT_EQ(Nodes(In(1)), (std::vector<Node>{{"Root", c.text, c.picture}, {"S17", "[7] Seven", 12}}));
        EXPECT_EQ(window->InputRootText(1), c.text);
    }
}

// Services need a root to hang from. When the input type yields no root text the parser returns 1
// and adds nothing, and a list with no services fails in the same way.
TEST_F(ServiceTreeTest, AnInputTypeWithoutARootFailsTheList) {
    model::InputType[0] = "NONE";
    EXPECT_EQ(Tuner(List({"1, T, One"})), 1);
    EXPECT_EQ(In().Count(), 0);
    EXPECT_EQ(Tuner(List({})), 1);
    EXPECT_EQ(window->InputRootText(0), "");
}

TEST_F(ServiceTreeTest, NamesWithErrorTimeoutOrCommasAndLargeIds) {
    const QString reply = List({"1, T, ERROR TV", "2, R, Radio TIMEOUT", "3, T, Name, with, commas, 99",
                                "40000, T, Large", "4294967296, t, Larger still", " 9 , R, Blank id"});
    EXPECT_EQ(Tuner(reply), 0);
    const std::vector<Node> want = {
        {"Root", "DVB-S - []", 8},        {"S01", "[1] ERROR TV", 12},
        {"S02", "[2] Radio TIMEOUT", 13}, {"S03", "[3] Name", 12},
        {"S040000", "[40000] Large", 12}, {"S04294967296", "[4294967296] Larger still", 15},
        {"S0 9 ", "[ 9 ] Blank id", 13}};
    EXPECT_EQ(Nodes(In()), want);
}

// A count of 0 is no order to empty the tree. Only the "WAITINGSERVICE" node goes, since the wait
// is over; services already shown and the "NOTRANSPONDER" node stay, and the selection moves to
// the root.
TEST_F(ServiceTreeTest, CountZeroKeepsTheRootAndDropsOnlyTheWaitingNode) {
    ASSERT_EQ(Tuner(List({"1, T, One"})), 0);
    In().Add("Root", platform::TreeRelationship::Child, "WAITINGSERVICE", "Waiting download services list.",
             7);
    In().Add("Root", platform::TreeRelationship::Child, "NOTRANSPONDER", "No transponder found.", 7);
    EXPECT_EQ(Tuner("OK 0\r\n"), 0);
    EXPECT_EQ(Keys(In()), (QStringList{"Root", "S01", "NOTRANSPONDER"}));
    EXPECT_TRUE(In().Item("Root")->Selected());

    // On an empty tree the same reply must first create the root, as there would be nothing to
    // select otherwise.
    In().Clear();
    EXPECT_EQ(Tuner("OK 0\r\n"), 0);
    EXPECT_EQ(Keys(In()), QStringList{"Root"});
    EXPECT_TRUE(In().Item(1)->Selected());
}

// An error reply removes the services but keeps the root, and the parser hands the device's number
// back unchanged. The tree is filled again for each code so that every round has something to
// remove.
TEST_F(ServiceTreeTest, ErrorCodesEmptyTheTreeToItsRoot) {
    for (int code : {12, 16, 40, 41, 99}) {
        SCOPED_TRACE(code);
        In().Clear();
        ASSERT_EQ(Tuner(List({"1, T, One", "2, t, Two"})), 0);
        EXPECT_EQ(Tuner(QString("ERROR %1\r\n").arg(code)), code);
        EXPECT_EQ(Keys(In()), QStringList{"Root"});
    }
}

// The two information nodes together are the one state that an error reply leaves as it is. Both
// keys have to be present, in either order.
TEST_F(ServiceTreeTest, AnErrorWithBothInformationNodesLeavesTheTreeAlone) {
    ASSERT_EQ(Tuner("OK 0\r\n"), 0);
    In().Add("Root", platform::TreeRelationship::Child, "NOTRANSPONDER", "No transponder found.", 7);
    In().Add("Root", platform::TreeRelationship::Child, "WAITINGSERVICE", "Waiting download services list.",
             7);
    EXPECT_EQ(Tuner("ERROR 40\r\n"), 40);
    EXPECT_EQ(Keys(In()), (QStringList{"Root", "NOTRANSPONDER", "WAITINGSERVICE"}));
    // With only one of them the tree goes back to its root.
    In().Remove("WAITINGSERVICE");
    EXPECT_EQ(Tuner("ERROR 41\r\n"), 41);
    EXPECT_EQ(Keys(In()), QStringList{"Root"});
}

// Only a reply that starts with "ERROR" touches the tree, and it does so even when its number is
// missing or unreadable. "BUSY ERROR 16" has the word further on, so it returns 2 instead of 16
// and leaves the service in place. A header without a usable count, such as "OK x" or "OK -1",
// gives 1 and changes nothing.
TEST_F(ServiceTreeTest, RepliesThatAreNoListChangeNothingOrOnlyWhatTheySay) {
    struct Case {
        const char* reply;
        int result;
        QStringList keysAfter;
    } cases[] = {
        {"TIMEOUT\r\n", 1, {"Root", "S01"}},
        {"", 2, {"Root", "S01"}},
        {"BUSY ERROR 16\r\n", 2, {"Root", "S01"}},
        {"OK x\r\n1, T, One\r\n", 1, {"Root", "S01"}},
        {"OK -1\r\n", 1, {"Root", "S01"}},
        {"OK\r\n", 1, {"Root", "S01"}},
        {"garbage\r\n", 1, {"Root", "S01"}},
        // "ERROR" with no number, and a code of 0, which must not read as a list applied.
        {"ERROR\r\n", 1, {"Root"}},
        {"ERROR 0\r\n", 2, {"Root"}},
        {"ERROR 1x\r\n", 1, {"Root"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        In().Clear();
        ASSERT_EQ(Tuner(List({"1, T, One"})), 0);
        EXPECT_EQ(Tuner(c.reply), c.result);
        EXPECT_EQ(Keys(In()), c.keysAfter);
    }
}

// A tuner list is applied line by line and not taken back when it breaks off. The caller gets 1
// although some services are already in the tree.
TEST_F(ServiceTreeTest, AShortReplyFailsAfterTheServicesItHolds) {
    EXPECT_EQ(Tuner("OK 2\r\n1, T, One\r\n"), 1);
    EXPECT_EQ(Keys(In()), (QStringList{"Root", "S01"}));
    In().Clear();
    // The second line has no name field, and reading stops there: service 3 is well formed but is
    // not added. Output lists behave differently and go on after such a line.
    EXPECT_EQ(Tuner("OK 3\r\n1, T, One\r\n2, T\r\n3, T, Three\r\n"), 1);
    EXPECT_EQ(Keys(In()), (QStringList{"Root", "S01"}));
    // Junk before the header does not count.
    In().Clear();
    // The escape ends before the "n", which is no hexadecimal digit, so the string begins with one
    // control character and then "noise". The parser looks for the header behind it.
    EXPECT_EQ(Tuner("\x01noise OK 1\r\n4, R, Four\r\n"), 0);
    EXPECT_EQ(Keys(In()), (QStringList{"Root", "S04"}));
}

TEST_F(ServiceTreeTest, TheTwoFiltersPassTheServicesTheyName) {
    // One service for each type code, the last with an unknown one, so the ids that pass show
    // directly which types a filter pair lets through.
    const QString reply = List({"1, T, Tv", "2, t, Pay tv", "3, R, Radio", "4, r, Pay radio", "5, x, Data"});
    struct Case {
        int ca;
        int kind;
        QStringList passed;
    } cases[] = {
        {0, 0, {"S01", "S02", "S03", "S04", "S05"}},
        {1, 0, {"S01", "S03", "S05"}},
        {2, 0, {"S02", "S04"}},
        {0, 1, {"S01", "S02"}},
        {0, 2, {"S03", "S04"}},
        {0, 3, {"S05"}},
        {2, 1, {"S02"}},
        {1, 3, {"S05"}},
        {2, 3, {}},
        {1, 2, {"S03"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ca) + "/" + std::to_string(c.kind));
        Filters(0, c.ca, c.kind);
        // The filters decide only about new nodes. Without this request the services of the case
        // before would stay in the tree and be counted as passed.
        model::ClearInputTree[0] = model::True;
        ASSERT_EQ(Tuner(reply), 0);
        EXPECT_EQ(Keys(In()), QStringList{"Root"} + c.passed);
        // The list that empties the tree also takes the request back; otherwise each later list
        // would start from an empty tree again.
        EXPECT_EQ(model::ClearInputTree[0], model::False);
    }
}

// An index of -1 in either box lets no new service in. It is not the same as index 0, which passes
// everything.
TEST_F(ServiceTreeTest, WithoutAFilterChoiceNoServiceIsTouched) {
    ASSERT_EQ(Tuner(List({"1, T, One"})), 0);
    window->cmbServiceCA[0]->setCurrentIndex(-1);
    // Service 2 is new and is held back, while service 1 has a node already and only changes from
    // T to t, which turns its picture from 12 to 15.
    EXPECT_EQ(Tuner(List({"1, t, One", "2, T, Two"})), 0);
    EXPECT_EQ(Keys(In()), (QStringList{"Root", "S01"}));
    EXPECT_EQ(In().Item("S01")->Image(), 15) << "an existing node still follows its type";
    // The first box gets a valid choice again, so that the second box alone is what keeps service
    // 2 out.
    window->cmbServiceCA[0]->setCurrentIndex(0);
    window->cmbServiceType[0]->setCurrentIndex(-1);
    EXPECT_EQ(Tuner(List({"2, T, Two"})), 0);
    EXPECT_EQ(Keys(In()), (QStringList{"Root", "S01"}));
}

// An input list is merged into the tree: known keys get a new picture but keep their text,
// unlisted keys stay, and only unknown keys pass through the filters. A list after a clear request
// starts from nothing, so the filters then apply to all its services.
TEST_F(ServiceTreeTest, LaterListsUpdateNodesInPlaceUntilTheTreeIsCleared) {
    ASSERT_EQ(Tuner(List({"1, T, One", "2, R, Two"})), 0);
    // The scrambling filter is not applied to a node that already exists.
    Filters(0, 1, 0);
    ASSERT_EQ(Tuner(List({"1, t, Renamed", "3, r, Three"})), 0);
    EXPECT_EQ(Nodes(In()),
              (std::vector<Node>{{"Root", "DVB-S - []", 8}, {"S01", "[1] One", 15}, {"S02", "[2] Two", 13}}))
        << "the node of 1 keeps its text, 2 stays though not listed, 3 fails the filter";

    // A filter change asks for an empty tree; the flag is taken by the next list.
    model::ClearInputTree[0] = model::True;
    // Service 1 is now scrambled and the filter passes only unscrambled types. Its node survived
    // the list before because it existed; after the clearing it counts as new and is left out.
    ASSERT_EQ(Tuner(List({"1, t, Renamed", "3, R, Three"})), 0);
    EXPECT_EQ(Nodes(In()), (std::vector<Node>{{"Root", "DVB-S - []", 8}, {"S03", "[3] Three", 13}}));
    EXPECT_EQ(model::ClearInputTree[0], model::False);
    // A list that repeats a key keeps the first line's node.
    ASSERT_EQ(Tuner(List({"3, R, Three", "3, T, Again"})), 0);
    EXPECT_EQ(Keys(In()), (QStringList{"Root", "S03"}));
    EXPECT_EQ(In().Item("S03")->Text(), "[3] Three");
}

// The clear request is taken only by a reply that is a list. After an error or a timeout it has to
// stay set, so that the next good list still starts from an empty tree.
TEST_F(ServiceTreeTest, AnErrorReplyKeepsTheClearRequest) {
    model::ClearInputTree[0] = model::True;
    EXPECT_EQ(Tuner("ERROR 16\r\n"), 16);
    EXPECT_EQ(model::ClearInputTree[0], model::True);
    EXPECT_EQ(Tuner("TIMEOUT\r\n"), 1);
    EXPECT_EQ(model::ClearInputTree[0], model::True);
}

// A service found in the output tree gets picture 9 on its input node in place of its type
// picture. The lookup goes by key, which holds the input side, so in a shared output tree "S15"
// can only mean service 5 of input B.
TEST_F(ServiceTreeTest, ServicesOnTheOutputCarryTheTelevisionPicture) {
    struct Case {
        const char* mode;
        int side;
        int outputTree;
        const char* outputKey;
    } cases[] = {
        {"REMULTIPLEXER", 0, 0, "S05"},
        {"REMULTIPLEXER", 1, 1, "S15"},
        // One shared output list: input B's services are looked up in output tree A.
        {"TWIN", 1, 0, "S15"},
        {"", 0, 0, "S05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " side " + std::to_string(c.side));
        model::DeviceModeWord = c.mode;
        // Both trees of both sides are emptied, because the cases use different output trees and a
        // node left from an earlier case could decide the lookup.
        for (int s = 0; s < 2; ++s) {
            In(s).Clear();
            Out(s).Clear();
        }
        // The output tree is filled by hand and not through Channel, since an output list marks
        // input nodes itself and would hide whether the tuner list does its own lookup.
        Out(c.outputTree).Add(nullptr, platform::TreeRelationship::Last, "Root", "out", 9);
        Out(c.outputTree).Add("Root", platform::TreeRelationship::Child, c.outputKey, "[5] Five", 12);
        ASSERT_EQ(Tuner(List({"5, t, Five", "6, t, Six"}), c.side), 0);
        const QString prefix = QString("S%1").arg(c.side);
        // Type t alone would give 15, which is what service 6 gets; being on the output takes
        // precedence.
        EXPECT_EQ(In(c.side).Item(prefix + "5")->Image(), 9);
        EXPECT_EQ(In(c.side).Item(prefix + "6")->Image(), 15);

        // Once the service has left the output, the next list gives its type picture back.
        Out(c.outputTree).Remove(c.outputKey);
        ASSERT_EQ(Tuner(List({"5, t, Five"}), c.side), 0);
        EXPECT_EQ(In(c.side).Item(prefix + "5")->Image(), 15);
    }
}

TEST_F(ServiceTreeTest, AnAppliedListLeavesNothingSelected) {
    ASSERT_EQ(Tuner(List({"1, T, One", "2, T, Two"})), 0);
    // Sets by hand the state of a picked service: the three selection fields in the model, the
    // enabled add button and the highlighted node. The list that follows has to undo all of it, or
    // the button could act on a selection the tree no longer shows.
    model::ServiceSelection[0].InputKey = "S01";
    model::ServiceSelection[0].InputImage = "12";
    model::ServiceSelection[0].InputText = "[1] One";
    window->cmdAddService[0]->setEnabled(true);
    In().Item("S01")->SetSelected(true);
    In().Item("S01")->SetBackColor(Qt::blue);
    In().Item("S01")->SetForeColor(Qt::white);

    ASSERT_EQ(Tuner(List({"1, T, One"})), 0);
    EXPECT_TRUE(In().Item("Root")->Selected());
    EXPECT_FALSE(In().Item("S01")->Selected());
    EXPECT_EQ(In().Item("S01")->BackColor(), QColor(Qt::white));
    EXPECT_EQ(In().Item("S01")->ForeColor(), QColor(Qt::black));
    EXPECT_FALSE(window->cmdAddService[0]->isEnabled());
    EXPECT_EQ(model::ServiceSelection[0].InputKey, "");
    // The picture number is kept as text, and its unselected value is "0", whereas key and text
    // become empty.
    EXPECT_EQ(model::ServiceSelection[0].InputImage, "0");
    EXPECT_EQ(model::ServiceSelection[0].InputText, "");
}

// FindNode returns the index counted from 1, and 0 when there is no such key. Root is at 1, so
// "s02" is found at 3. The tree accepts "s01" beside "S01" and puts it at 4, yet a search for
// either gives the earlier node at 2.
TEST_F(ServiceTreeTest, FindNodeIgnoresCaseAndGivesTheFirstOfEqualKeys) {
    ASSERT_EQ(Tuner(List({"1, T, One", "2, T, Two"})), 0);
    EXPECT_EQ(window->FindNode(In(), "root"), 1);
    EXPECT_EQ(window->FindNode(In(), "s02"), 3);
    EXPECT_EQ(window->FindNode(In(), "S03"), 0);
    In().Add("Root", platform::TreeRelationship::Child, "s01", "same key, other case", 7);
    EXPECT_EQ(window->FindNode(In(), "S01"), 2);
}

// ---- output trees ----

TEST_F(ServiceTreeTest, RemultiplexerListsShowChannelAndDecrypt) {
    model::DeviceModeWord = "REMULTIPLEXER";
    // Channel name and frequency must be in the model before the panels are drawn, as the output
    // root is built from the displayed values.
    model::OutputData[0].DvbtChannelName = "CH 40";
    model::OutputData[0].DvbtFrequency = 626.0f;
    DrawPanels();
    // The lines carry id, type, name, channel number and an optional decrypt flag. A channel
    // number of 0 adds nothing to the text, any other adds "on Channel [n]", and blanks around
    // numbers are dropped: " 12 " is shown as [12].
    EXPECT_EQ(Channel(List({"1201, T, Channel One, 0", "1202, T, Channel Two, 5", "1203, t, Pay One, 5, 1",
                            "1204, r, Pay Radio,  12 , 0", "1205, x, Data, 0, 3", "1206, R, Radio, 0, 0"})),
              0);
    const std::vector<Node> want = {{"Root", "DVB-T - [CH 40 - 626.000 MHz]", 9},
                                    {"S01201", "[1201] Channel One", 12},
                                    {"S01202", "[1202] Channel Two - on Channel [5]", 12},
                                    {"S01203", "[1203] Pay One - on Channel [5] - Decrypt", 15},
                                    {"S01204", "[1204] Pay Radio - on Channel [12]", 16},
                                    // A decrypt field other than 0 or 1 is no
                                    // flag: the name ends in a number.
                                    {"S01205", "[1205] Data, 0 - on Channel [3]", 14},
                                    {"S01206", "[1206] Radio", 13}};
    EXPECT_EQ(Nodes(Out(0)), want);
    // Side B of a remultiplexer has its own tree and keys.
    EXPECT_EQ(Channel(List({"77, R, Radio Two, 3"}), 1), 0);
    // Nothing was set for side 1, so its root has no channel name and shows a frequency of 0. Id
    // 77 gets the key "S177", made of side 1 and the id.
    EXPECT_EQ(Nodes(Out(1)), (std::vector<Node>{{"Root", "DVB-T - [0.000 MHz]", 9},
                                                {"S177", "[77] Radio Two - on Channel [3]", 13}}));
    // The root and six services of side A are still there: a list for one side of a remultiplexer
    // leaves the other side's tree alone.
    EXPECT_EQ(Out(0).Count(), 7);
}

TEST_F(ServiceTreeTest, ASharedListNamesTheInputOfEveryService) {
    model::DeviceModeWord = "TWIN";
    DrawPanels();
    // After the decrypt flag these lines name the source input, a new-id flag and, if given, the
    // new id. Service 77 comes from both inputs and gets two nodes, "S177" and "S077", which
    // differ only in the side digit. A source of 2 is shown as B like 1, and the blank in " 13"
    // stays in key and text.
    const QString reply =
        List({"77, r, Radio Two, 0, 1, 1, 1, 901", "77, r, Radio Two, 0, 1, 0, 1, 901",
              "12, T, Tv, 4, 0, 0, 0", " 13, t, Pay, 0, 0, 2, 0", "14, T, Mixed,  7 , 1 , 1 , 1 , 20 "});
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        // The second round asks for side 1 and must give the same nodes in output tree 0, rebuilt
        // and not appended.
        EXPECT_EQ(Channel(reply, side), 0);
        const std::vector<Node> want = {{"Root", "DVB-T - [0.000 MHz]", 9},
                                        {"S177", "B - [77] Radio Two - Decrypt - New [901]", 16},
                                        {"S077", "A - [77] Radio Two - Decrypt - New [901]", 16},
                                        {"S012", "A - [12] Tv - on Channel [4]", 12},
                                        {"S1 13", "B - [ 13] Pay", 15},
                                        {"S114", "B - [14] Mixed - on Channel [7] - Decrypt - New [20]", 12}};
        EXPECT_EQ(Nodes(Out(0)), want);
        EXPECT_EQ(Out(1).Count(), 0) << "output tree B is not used";
    }
}

// The words around the channel number and the decrypt mark are taken from the language table when
// the list is parsed, as entries 179 and 181, and are stored in the node's text.
TEST_F(ServiceTreeTest, ChannelTextsFollowTheLanguage) {
    model::DeviceModeWord = "REMULTIPLEXER";
    for (const char* language : {"eng", "ita", "fra"}) {
        SCOPED_TRACE(language);
        model::LanguageCode = language;
        ASSERT_EQ(Channel(List({"9, t, Nine, 5, 1"})), 0);
        EXPECT_EQ(Out(0).Item("S09")->Text(), "[9] Nine - " + app::GetLanguageString(language, 179) +
                                                  " [5] - " + app::GetLanguageString(language, 181));
    }
    // A text made before a language change stays until the next list.
    model::LanguageCode = "eng";
    // The loop ended with "fra", so the node still has the French words although the language code
    // is English again.
    EXPECT_EQ(Out(0).Item("S09")->Text(), "[9] Nine - " + app::GetLanguageString("fra", 179) + " [5] - " +
                                              app::GetLanguageString("fra", 181));
}

// Each output type reads its own frequency, and its own name where it has one; the satellite root
// shows no name. An empty type counts as DVB-T, and the dual flag turns "DVB-S" into "DVB-S/S2".
TEST_F(ServiceTreeTest, TheOutputRootFollowsTheOutputType) {
    struct Case {
        const char* type;
        model::Bool16 dual;
        const char* text;
    } cases[] = {
        {"", model::False, "DVB-T - [T name - 474.000 MHz]"},
        {"DVB-T", model::False, "DVB-T - [T name - 474.000 MHz]"},
        {"DVB-C", model::False, "DVB-C - [C name - 346.125 MHz]"},
        {"DVB-S", model::True, "DVB-S/S2 - [12345.678 MHz]"},
        {"DVB-S", model::False, "DVB-S - [12345.678 MHz]"},
    };
    model::OutputData[0].DvbtChannelName = "T name";
    model::OutputData[0].DvbtFrequency = 474.0f;
    model::OutputData[0].DvbcChannelName = "C name";
    model::OutputData[0].DvbcFrequency = 346.125f;
    // A float holds this value only to about a thousandth, the nearest one being near 12345.6777,
    // which still rounds to 12345.678 with the three decimals shown.
    model::OutputData[0].DvbsFrequency = 12345.678f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        model::OutputType[0] = c.type;
        model::DualInput = c.dual;
        DrawPanels();
        ASSERT_EQ(Channel(List({})), 0);
        EXPECT_EQ(Nodes(Out(0)), (std::vector<Node>{{"Root", c.text, 9}}));
        EXPECT_EQ(window->OutputRootText(0), c.text);
    }
    // No root text exists for this type, so the list fails with 1. The root of the last case is
    // gone too: the tree is emptied before the new root is attempted.
    model::OutputType[0] = "DVB-X";
    EXPECT_EQ(Channel(List({"1, T, One, 0, 0, 0, 0"})), 1);
    EXPECT_EQ(Out(0).Count(), 0);
}

// An output list replaces the tree instead of being merged into it. The old nodes vanish, so the
// selection that pointed at one of them and the remove button that acts on it must be reset as
// well.
TEST_F(ServiceTreeTest, EveryListRebuildsTheOutputTree) {
    model::DeviceModeWord = "REMULTIPLEXER";
    ASSERT_EQ(Channel(List({"1, T, One, 0", "2, T, Two, 0"})), 0);
    window->cmdRemoveService[0]->setEnabled(true);
    model::ServiceSelection[0].OutputKey = "S02";
    model::ServiceSelection[0].OutputImage = "12";
    model::ServiceSelection[0].OutputText = "[2] Two";
    ASSERT_EQ(Channel(List({"3, T, Three, 0"})), 0);
    EXPECT_EQ(Keys(Out(0)), (QStringList{"Root", "S03"}));
    EXPECT_TRUE(Out(0).Item("Root")->Selected());
    EXPECT_FALSE(window->cmdRemoveService[0]->isEnabled());
    EXPECT_EQ(model::ServiceSelection[0].OutputKey, "");
    EXPECT_EQ(model::ServiceSelection[0].OutputImage, "0");
    EXPECT_EQ(model::ServiceSelection[0].OutputText, "");

    // Count 0 leaves only the root, selected.
    ASSERT_EQ(Channel("OK 0\r\n"), 0);
    EXPECT_EQ(Keys(Out(0)), QStringList{"Root"});
    EXPECT_TRUE(Out(0).Item(1)->Selected());
}

// A removal may still wait to be sent when the next list arrives and wipes the selection. The key
// to send is therefore kept apart in ServiceRemoveKey, and the command text is made from that:
// "S02" without the "S" and the side digit gives "SERVICEREMOVE 2".
TEST_F(ServiceTreeTest, APendingRemovalKeepsTheKeyItWillSend) {
    model::DeviceModeWord = "REMULTIPLEXER";
    ASSERT_EQ(Channel(List({"1, T, One, 0", "2, T, Two, 0"})), 0);
    model::ServiceSelection[0].OutputKey = "S02";
    model::ServiceSelection[0].OutputImage = "12";
    model::ServiceSelection[0].OutputText = "[2] Two";
    model::ServiceRemoveKey[0] = "S02";
    model::CommandServiceRemove[0] = model::True;
    ASSERT_EQ(Channel(List({"1, T, One, 0", "2, T, Two, 0"})), 0);
    EXPECT_EQ(devlink::CommandText(devlink::StateServiceRemove, 0), QString("SERVICEREMOVE 2"));
    // Nothing is selected for the next click.
    EXPECT_EQ(model::ServiceSelection[0].OutputKey, "");
    EXPECT_EQ(model::ServiceSelection[0].OutputImage, "0");
    EXPECT_EQ(model::ServiceSelection[0].OutputText, "");
}

// The marking also works from the output side: a channel list changes pictures on input nodes that
// are already there. The tuner lists therefore have to be applied first.
TEST_F(ServiceTreeTest, OutputListsMarkTheServicesOfTheirOwnInput) {
    model::DeviceModeWord = "TWIN";
    ASSERT_EQ(Tuner(List({"5, T, Five", "6, t, Six"}), 0), 0);
    ASSERT_EQ(Tuner(List({"5, r, Five B", "7, R, Seven B"}), 1), 0);
    const QString shared =
        List({"5, T, Five, 0, 0, 0, 0", "5, r, Five B, 0, 0, 1, 0", "7, R, Seven B, 0, 0, 1, 0"});
    // A list parsed for side A marks only input A's services.
    ASSERT_EQ(Channel(shared, 0), 0);
    // Service 5 of input A is on the output and goes from 12 to 9. Service 6 is not and keeps 15.
    // "S15" is in the same list but belongs to input B, so it keeps its type picture 16 until the
    // list is parsed for side 1.
    EXPECT_EQ(In(0).Item("S05")->Image(), 9);
    EXPECT_EQ(In(0).Item("S06")->Image(), 15);
    EXPECT_EQ(In(1).Item("S15")->Image(), 16);
    ASSERT_EQ(Channel(shared, 1), 0);
    EXPECT_EQ(In(1).Item("S15")->Image(), 9);
    EXPECT_EQ(In(1).Item("S17")->Image(), 9);
}

// A line that cannot be read is left out and counted; the lines after it
// are read all the same. A reply that is no list at all changes nothing.
TEST_F(ServiceTreeTest, UnreadableOutputLinesAreSkippedAndCounted) {
    // The last field is the number of lines that could not be read. It includes lines the header
    // announced but the reply lacks: "OK 2" with one line counts one. An empty line counts as
    // well, so the reply with an empty line and a channel number "x" gives two.
    struct Case {
        const char* mode;
        const char* reply;
        int result;
        QStringList keys;
        int unread;
    } cases[] = {
        {"REMULTIPLEXER", "OK 2\r\n1, T, One, 0\r\n", 0, {"Root", "S01"}, 1},
        {"REMULTIPLEXER",
         "OK 3\r\n1, T, One, 0\r\n2, T, Two\r\n3, T, Three, 0\r\n",
         0,
         {"Root", "S01", "S03"},
         1},
        {"REMULTIPLEXER",
         "OK 3\r\n1, T, One, 0\r\n2, T, Two, x\r\n3, T, Three, 0\r\n",
         0,
         {"Root", "S01", "S03"},
         1},
        {"REMULTIPLEXER", "OK 2\r\n1, T, One, 0\r\n2, T, Two, 1, yes\r\n", 0, {"Root", "S01"}, 1},
        {"REMULTIPLEXER", "OK 3\r\n\r\n2, T, Two, x\r\n3, T, Three, 0\r\n", 0, {"Root", "S03"}, 2},
        {"TWIN",
         "OK 3\r\n1, T, One, 0, 0, 0, 0\r\n2, T, Two, 0, 0\r\n3, T, Three, 0, 0, 1, 0\r\n",
         0,
         {"Root", "S01", "S13"},
         1},
        // A new-id flag without the new id, a source side that is no number.
        {"TWIN", "OK 2\r\n1, T, One, 0, 0, 0, 0\r\n2, T, Two, 0, 0, 1, 1\r\n", 0, {"Root", "S01"}, 1},
        {"TWIN", "OK 2\r\n1, T, One, 0, 0, 0, 0\r\n2, T, Two, 0, 0, B, 0\r\n", 0, {"Root", "S01"}, 1},
        {"TWIN", "OK x\r\n", 1, {"Root", "S09"}, 0},
        {"TWIN", "TIMEOUT\r\n", 1, {"Root", "S09"}, 0},
        {"TWIN", "NAK ERROR\r\n", 2, {"Root", "S09"}, 0},
        {"TWIN", "", 2, {"Root", "S09"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.reply);
        model::DeviceModeWord = c.mode;
        // Puts service 9 in the tree first. Where the reply is no list, "S09" must still be there
        // afterwards; where it is one, the rebuilt tree must have lost it. The line has seven
        // fields, which both modes can read.
        ASSERT_EQ(Channel(List({"9, T, Nine, 0, 0, 0, 0"})), 0);
        ASSERT_EQ(window->OutputLinesUnread(0), 0);
        EXPECT_EQ(Channel(c.reply), c.result);
        EXPECT_EQ(Keys(Out(0)), c.keys);
        EXPECT_EQ(window->OutputLinesUnread(0), c.unread);
    }
    // The next list that reads whole forgets the lost lines; so does an
    // error reply, which leaves only the root.
    model::DeviceModeWord = "REMULTIPLEXER";
    // The header promises two services and one follows, which leaves a count of one for the next
    // reply to reset. The same is done again before the error reply.
    ASSERT_EQ(Channel("OK 2\r\n1, T, One, 0\r\n"), 0);
    ASSERT_EQ(window->OutputLinesUnread(0), 1);
    ASSERT_EQ(Channel(List({"1, T, One, 0"})), 0);
    EXPECT_EQ(window->OutputLinesUnread(0), 0);
    ASSERT_EQ(Channel("OK 2\r\n1, T, One, 0\r\n"), 0);
    EXPECT_EQ(Channel("ERROR 16\r\n"), 16);
    EXPECT_EQ(window->OutputLinesUnread(0), 0);
}

// A line is read with the name as its third field wherever its numbers fit
// that: the channel number a number, the decrypt flag, the source side and
// the new-id flag 0 or 1 (a remultiplexer's fields 6 to 8 are not read). A
// name holds commas only where that does not fit, and then the line has as
// many fields after the name as the list's other lines: without fields 6 to
// 8 ("short" lines without the decrypt field, "decrypt" lines with it), with
// them ("full", the new id included; "full7" without it on a shared list),
// or the line alone in its list.
TEST_F(ServiceTreeTest, ANameHoldsCommasOnlyWhereTheLineDoesNotFitWithoutThem) {
    // The companion lines that set how many fields the list carries after a name. Each set reads
    // without doubt: its names have no commas and its numbers fit their places.
    const QMap<QString, QStringList> others = {
        {"short", {"1, T, One, 0", "2, T, Two, 3"}},
        {"decrypt", {"1, T, One, 0, 0", "2, T, Two, 3, 1"}},
        {"full", {"1, T, One, 0, 0, 0, 0, 0", "2, T, Two, 3, 1, 0, 0, 0"}},
        {"full7", {"1, T, One, 0, 0, 0, 0", "2, T, Two, 3, 1, 0, 0"}},
        {"alone", {}},
    };
    // The name is the raw field with its leading blank, while the text is what the tree shows. As
    // a trace, take "101, T, News, 24, 5, 0, 0, 0" on a shared list: with "News" as the name, 24
    // would be the channel and 5 the decrypt flag, which 5 cannot be. So the name takes in 24 and
    // the channel is 5.
    struct Case {
        const char* mode;
        const char* others;
        const char* line;
        const char* key;
        const char* text;
        const char* name;
        int lcn;
        int decrypt;
    } cases[] = {
        // A remultiplexer's lines without fields 6 to 8.
        {"REMULTIPLEXER", "decrypt", "1010, T, News, Weather & Sport, 0, 1", "S01010",
         "[1010] News, Weather & Sport - Decrypt", " News, Weather & Sport", 0, 1},
        {"REMULTIPLEXER", "short", "1010, T, News, Weather & Sport, 0", "S01010",
         "[1010] News, Weather & Sport", " News, Weather & Sport", 0, 0},
        {"REMULTIPLEXER", "short", "1011, T, Top, 40, 5", "S01011", "[1011] Top, 40 - on Channel [5]",
         " Top, 40", 5, 0},
        {"REMULTIPLEXER", "decrypt", "1011, T, Top, 40, 5, 1", "S01011",
         "[1011] Top, 40 - on Channel [5] - Decrypt", " Top, 40", 5, 1},
        // A line without the decrypt field among lines with it.
        {"REMULTIPLEXER", "decrypt", "1012, T, Top, 40", "S01012", "[1012] Top - on Channel [40]", " Top", 40,
         0},
        {"REMULTIPLEXER", "short", "1013, T,A, B,, 7 ", "S01013", "[1013]A, B, - on Channel [7]", "A, B,", 7,
         0},
        {"REMULTIPLEXER", "short", "1201, T, Rai, 1, 2, 7", "S01201", "[1201] Rai, 1, 2 - on Channel [7]",
         " Rai, 1, 2", 7, 0},
        {"REMULTIPLEXER", "decrypt", "1201, T, Rai, 1, 2, 7, 1", "S01201",
         "[1201] Rai, 1, 2 - on Channel [7] - Decrypt", " Rai, 1, 2", 7, 1},
        {"REMULTIPLEXER", "alone", "1201, T, Rai, 1, 2, 7, 0", "S01201", "[1201] Rai, 1, 2 - on Channel [7]",
         " Rai, 1, 2", 7, 0},
        // A decrypt field that is no flag: the channel number alone.
        {"REMULTIPLEXER", "decrypt", "1202, T, Rai, 1, 2", "S01202", "[1202] Rai, 1 - on Channel [2]",
         " Rai, 1", 2, 0},
        // Where the other lines carry two fields after the name, so does
        // this one: its name ends in the numbers before them.
        {"REMULTIPLEXER", "decrypt", "1010, T, News, Weather & Sport, 2, 1, 1, 0, 0", "S01010",
         "[1010] News, Weather & Sport, 2, 1, 1", " News, Weather & Sport, 2, 1, 1", 0, 0},
        // A remultiplexer's lines with fields 6 to 8: the channel number and
        // the decrypt flag count, whatever the other lines carry.
        {"REMULTIPLEXER", "full", "120, T, Juniper TV 1, 10, 0, 0, 0, 0", "S0120",
         "[120] Juniper TV 1 - on Channel [10]", " Juniper TV 1", 10, 0},
        {"REMULTIPLEXER", "short", "120, T, Juniper TV 1, 10, 1, 0, 0, 0", "S0120",
         "[120] Juniper TV 1 - on Channel [10] - Decrypt", " Juniper TV 1", 10, 1},
        {"REMULTIPLEXER", "full", "1001, T, One, 5, 0, 0, 0", "S01001", "[1001] One - on Channel [5]", " One",
         5, 0},
        {"REMULTIPLEXER", "full", "1010, T, News, Weather & Sport, 2, 1, 1, 0, 0", "S01010",
         "[1010] News, Weather & Sport - on Channel [2] - Decrypt", " News, Weather & Sport", 2, 1},
        {"REMULTIPLEXER", "alone", "1010, T, News, Weather & Sport, 2, 1, 1, 0, 0", "S01010",
         "[1010] News, Weather & Sport - on Channel [2] - Decrypt", " News, Weather & Sport", 2, 1},
        {"REMULTIPLEXER", "full", "1201, T, Rai, 1, 2, 7, 0, 0, 0, 0", "S01201",
         "[1201] Rai, 1, 2 - on Channel [7]", " Rai, 1, 2", 7, 0},
        {"REMULTIPLEXER", "full", "1203, T, Hits, 1, 0, 5, 1, 1, 0, 0", "S01203",
         "[1203] Hits, 1, 0 - on Channel [5] - Decrypt", " Hits, 1, 0", 5, 1},
        // The shared list's lines.
        {"TWIN", "full", "1010, T, News, Weather & Sport, 2, 1, 1, 0, 0", "S11010",
         "B - [1010] News, Weather & Sport - on Channel [2] - Decrypt", " News, Weather & Sport", 2, 1},
        {"TWIN", "full", "77, r, Radio, Two, 0, 1, 1, 1, 901", "S177",
         "B - [77] Radio, Two - Decrypt - New [901]", " Radio, Two", 0, 1},
        // Without the new id, when the new-id flag is 0.
        {"TWIN", "full", "12, T, Tv, 4 You, 4, 0, 0, 0", "S012", "A - [12] Tv, 4 You - on Channel [4]",
         " Tv, 4 You", 4, 0},
        {"TWIN", "full", "13, t, Pay, 2, 0, 0, 1, 0", "S013", "A - [13] Pay - on Channel [2] - New [0]",
         " Pay", 2, 0},
        // Names that end in numbers: read with the name as the third field,
        // a number of the name would be the channel and the channel number
        // a decrypt flag.
        {"TWIN", "full", "101, T, News, 24, 5, 0, 0, 0", "S0101", "A - [101] News, 24 - on Channel [5]",
         " News, 24", 5, 0},
        {"TWIN", "full", "14, T, Hits, 1, 2, 1, 0, 0", "S014", "A - [14] Hits, 1 - on Channel [2] - Decrypt",
         " Hits, 1", 2, 1},
        // The same line among lines with or without the new id.
        {"TWIN", "full", "101, T, News, 24, 5, 0, 0, 0, 0", "S0101", "A - [101] News, 24 - on Channel [5]",
         " News, 24", 5, 0},
        {"TWIN", "full7", "101, T, News, 24, 5, 0, 0, 0, 0", "S0101", "A - [101] News, 24, 5", " News, 24, 5",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.others + " " + c.line);
        model::DeviceModeWord = c.mode;
        // The line under test comes last, and an unknown width gives an empty companion list. The
        // companions can decide the result: "101, T, News, 24, 5, 0, 0, 0, 0" keeps five fields
        // after the name among "full" lines and gives channel 5, but only four among "full7"
        // lines, which makes the name "News, 24, 5" and the channel 0.
        const QStringList list = others.value(c.others) + QStringList{c.line};
        ASSERT_EQ(Channel(List(list)), 0);
        EXPECT_EQ(window->OutputLinesUnread(0), 0);
        // One node for each line plus the root. A line that was dropped, or one that got the key
        // of another, would show here before the node is looked up.
        ASSERT_EQ(Out(0).Count(), list.size() + 1);
        const platform::KeyedTreeNode* node = Out(0).Item(c.key);
        ASSERT_NE(node, nullptr) << Keys(Out(0)).join(" ").toStdString();
        EXPECT_EQ(node->Text(), c.text);
        // Besides its text, a node carries the parsed values. They are checked separately, because
        // a comma put on the wrong side of the split could still give a plausible text.
        const std::optional<OutputServiceData> data = OutputServiceDataOf(*node);
        ASSERT_TRUE(data);
        // The first two characters of the key are the "S" and the side digit; the rest is the id
        // as it was sent.
        EXPECT_EQ(data->Id, QString(c.key).mid(2));
        EXPECT_EQ(data->Name, c.name);
        EXPECT_EQ(data->Lcn, c.lcn);
        EXPECT_EQ(data->Decrypt, c.decrypt);
        // The other lines read with the name as their third field.
        if (const platform::KeyedTreeNode* two = Out(0).Item("S02")) {
            // The ambiguous line must not change how its companions are read. Only the end of the
            // text is compared, because a shared list puts "A - " in front. An "alone" list has no
            // service 2, hence the condition around this check.
            EXPECT_TRUE(two->Text().endsWith(QString(c.others) == "short" ? "Two - on Channel [3]"
                                                                          : "Two - on Channel [3] - Decrypt"))
                << two->Text().toStdString();
        }
    }
}

// The scheduler's completion of the list: the status bar says that lines of
// it could not be read, in the operator's language, instead of the plain OK.
TEST_F(ServiceTreeTest, TheStatusBarSaysThatLinesOfTheListCouldNotBeRead) {
    model::DeviceModeWord = "REMULTIPLEXER";
    // The completion is not given a side as an argument, so the side of the running command is set
    // here to match output tree 0, which is checked below.
    model::CommandSide = 0;
    struct Case {
        const char* language;
        const char* reply;
        const char* msg;
    } cases[] = {
        {"eng", "OK 3\r\n1, T, One, 0\r\n2, T, Two\r\n3, T, Three, 0\r\n",
         "Channel Service list: 1 line could not be read and is not shown !!!"},
        {"eng", "OK 3\r\n1, T, One, 0\r\n2, T, Two\r\n",
         "Channel Service list: 2 lines could not be read and are not shown !!!"},
        {"ita", "OK 2\r\n1, T, One, 0\r\n2, T, Two\r\n",
         "Lista servizi del canale: 1 riga illeggibile, non mostrata !!!"},
        {"ita", "OK 3\r\n1, T, One, 0\r\n",
         "Lista servizi del canale: 2 righe illeggibili, non mostrate !!!"},
        {"fra", "OK 2\r\n1, T, One, 0\r\n2, T, Two\r\n",
         "Liste des services du canal : 1 ligne illisible, non affichée !!!"},
        {"fra", "OK 3\r\n1, T, One, 0\r\n",
         "Liste des services du canal : 2 lignes illisibles, non affichées !!!"},
        {"eng", "OK 1\r\n1, T, One, 0\r\n", "Channel Service Request OK."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.reply);
        model::LanguageCode = c.language;
        // The reply goes in where a finished command is handled, not straight to the parser, so
        // the parser and the choice of the message are tested together. In the second case one
        // line has no channel number and one is absent, which makes 2 lines and the plural
        // wording.
        window->Link->Complete(devlink::StateReadListChannel, QString::fromLatin1(c.reply));
        EXPECT_EQ(window->StatusBar->PanelText("Msg"), QString::fromUtf8(c.msg));
        // The phase is the same for whole and for damaged lists: lost lines change the message but
        // do not make the command fail.
        EXPECT_EQ(model::LinkPhase, 5);
        EXPECT_NE(Out(0).FindNode("S01"), 0);
    }
}

// Runs on side 1 to show that an error reply empties the tree and disables the remove button of
// the side it was asked for. Each round first adds a service and enables the button, so that both
// changes can be seen.
TEST_F(ServiceTreeTest, OutputErrorCodesLeaveOnlyTheRoot) {
    model::DeviceModeWord = "REMULTIPLEXER";
    for (int code : {16, 17, 60}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(Channel(List({"1, T, One, 0"}), 1), 0);
        window->cmdRemoveService[1]->setEnabled(true);
        EXPECT_EQ(Channel(QString("ERROR %1\r\n").arg(code), 1), code);
        EXPECT_EQ(Keys(Out(1)), QStringList{"Root"});
        EXPECT_FALSE(window->cmdRemoveService[1]->isEnabled());
    }
    // A code of 0 must not come back as 0, which would read as success, so it gives 2. A missing
    // number gives 1. Input lists follow the same rule.
    EXPECT_EQ(Channel("ERROR 0\r\n", 1), 2);
    EXPECT_EQ(Channel("ERROR\r\n", 1), 1);
}

// Only the start of the reply decides whether it is an error or a timeout. "ERROR 16" as a name
// inside an "OK" list is plain text, and both services are added.
TEST_F(ServiceTreeTest, AServiceNamedErrorStaysInTheOutputList) {
    model::DeviceModeWord = "REMULTIPLEXER";
    EXPECT_EQ(Channel(List({"1, T, ERROR 16, 0", "2, T, TIMEOUT news, 2"})), 0);
    EXPECT_EQ(Keys(Out(0)), (QStringList{"Root", "S01", "S02"}));
    EXPECT_EQ(Out(0).Item("S02")->Text(), "[2] TIMEOUT news - on Channel [2]");
}

// 2 and -1 lie just outside the two valid sides. The parsers must refuse them before they index a
// tree or create a root, which is why even the roots are absent afterwards.
TEST_F(ServiceTreeTest, SidesOutOfRangeAreRefused) {
    QString buffer = List({"1, T, One"});
    std::int16_t side = 2;
    EXPECT_EQ(window->ParseListTuner(buffer, side), 1);
    side = -1;
    EXPECT_EQ(window->ParseListChannel(buffer, side), 1);
    for (int s = 0; s < 2; ++s) EXPECT_EQ(In(s).Count() + Out(s).Count(), 0);
}

}  // namespace
