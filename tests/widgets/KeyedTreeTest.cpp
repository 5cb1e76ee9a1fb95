/*
 * Checks a tree widget that keeps, beside the visible hierarchy, a collection of its nodes,
 * numbered from 1 in the order of addition and found by key. The KeyedTree tests work on trees
 * that are not shown: placing, refusing, finding, removing and renumbering nodes, then pictures,
 * colours and selection. The tests on the ShownTree fixture send mouse and key events and compare
 * a log of the signals, so the order of the signals is checked along with their content. The
 * scrolling tests look at EnsureVisible, whose scroll is carried out later from the event loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include "platform/ImageList.h"
#include "platform/KeyedTree.h"
#include "widgets/WidgetTestSupport.h"

using platform::KeyedTree;
using platform::KeyedTreeNode;
using platform::TreeRelationship;

namespace {

// Gives the keys of the direct children in display order. The static_cast relies on the nodes
// having been made by KeyedTree::Add; a plain QTreeWidgetItem in the tree would break it.
QStringList ChildKeys(const QTreeWidgetItem* parent) {
    QStringList keys;
    for (int i = 0; i < parent->childCount(); ++i)
        keys << static_cast<const KeyedTreeNode*>(parent->child(i))->Key();
    return keys;
}

// Top-level nodes have no parent item that could be handed to ChildKeys, so they are read from the
// tree itself. The same condition holds for the cast.
QStringList TopLevelKeys(const KeyedTree& tree) {
    QStringList keys;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        keys << static_cast<const KeyedTreeNode*>(tree.topLevelItem(i))->Key();
    return keys;
}

// Walks the collection from 1 to Count, which gives the order of addition and not the order on
// screen.
QStringList CollectionKeys(const KeyedTree& tree) {
    QStringList keys;
    for (int i = 1; i <= tree.Count(); ++i) keys << tree.Item(i)->Key();
    return keys;
}

// A root with the children A, B, C, as the service lists build them.
void BuildRootWithThree(KeyedTree& tree) {
    // The root becomes number 1 and A, B and C become 2, 3 and 4; tests below count on these
    // numbers. The last argument is a picture number, which a node keeps even while the tree has
    // no image list.
    KeyedTreeNode* root = tree.Add(nullptr, TreeRelationship::Last, "Root", "DVB-S - [Hot Bird]", 8);
    for (const char* key : {"A", "B", "C"}) tree.Add(root, TreeRelationship::Child, key, key, 12);
}

// One way of placing X relative to B, with the children expected afterwards under the root and
// under B.
struct RelationshipCase {
    TreeRelationship relationship;
    QStringList rootChildren;  // after adding X relative to B
    QStringList childrenOfB;
};

// The test list names a case by its relationship.
void PrintTo(const RelationshipCase& c, std::ostream* out) {
    // The value of the relationship is the index here, so the names have to follow the order of
    // the enumerators.
    static const char* const kNames[] = {"First", "Last", "Next", "Previous", "Child"};
    *out << kNames[static_cast<int>(c.relationship)];
}

class KeyedTreeRelationship : public ::testing::TestWithParam<RelationshipCase> {};

TEST_P(KeyedTreeRelationship, PlacesTheNodeAndNumbersItByAddition) {
    KeyedTree tree;
    BuildRootWithThree(tree);
    // The relative is given as "b" although the node's key is "B": a relative is looked up without
    // regard to letter case.
    KeyedTreeNode* x = tree.Add("b", GetParam().relationship, "X", "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(ChildKeys(tree.Item("Root")), GetParam().rootChildren);
    EXPECT_EQ(ChildKeys(tree.Item("B")), GetParam().childrenOfB);
    // The collection keeps the order of addition, wherever the node went.
    EXPECT_EQ(x->Index(), 5);
    EXPECT_EQ(CollectionKeys(tree), (QStringList{"Root", "A", "B", "C", "X"}));
}

// The first four make X a sibling of B: First and Last put it at the ends of B's level, Next and
// Previous directly beside B. Only Child puts it below B, which leaves the root's own children as
// they were.
INSTANTIATE_TEST_SUITE_P(
    AllRelationships, KeyedTreeRelationship,
    ::testing::Values(RelationshipCase{TreeRelationship::First, {"X", "A", "B", "C"}, {}},
                      RelationshipCase{TreeRelationship::Last, {"A", "B", "C", "X"}, {}},
                      RelationshipCase{TreeRelationship::Next, {"A", "B", "X", "C"}, {}},
                      RelationshipCase{TreeRelationship::Previous, {"A", "X", "B", "C"}, {}},
                      RelationshipCase{TreeRelationship::Child, {"A", "B", "C"}, {"X"}}));

TEST(KeyedTree, NodesWithoutRelativeGoLastAtTheTopWhateverTheRelationship) {
    KeyedTree tree;
    tree.Add(nullptr, TreeRelationship::Last, "one", "1");
    // Without a relative even First goes to the end. In the next call a null QString counts as no
    // relative too, so Child finds no parent and the node lands at the top.
    tree.Add(nullptr, TreeRelationship::First, "two", "2");
    tree.Add(QString(), TreeRelationship::Child, "three", "3");
    EXPECT_EQ(TopLevelKeys(tree), (QStringList{"one", "two", "three"}));
}

TEST(KeyedTree, RefusesATakenKeyAnUnknownRelativeAndAForeignNode) {
    KeyedTree tree, other;
    BuildRootWithThree(tree);
    // This node is valid but lives in another tree. Accepting it as a relative would put Z into
    // one tree while the other one numbered it.
    KeyedTreeNode* foreign = other.Add(nullptr, TreeRelationship::Last, "F", "f");
    EXPECT_EQ(tree.Add(nullptr, TreeRelationship::Last, "A", "again"), nullptr);
    EXPECT_EQ(tree.Add("NOSUCHNODE", TreeRelationship::Child, "Y", "y"), nullptr);
    EXPECT_EQ(tree.Add(foreign, TreeRelationship::Child, "Z", "z"), nullptr);
    EXPECT_EQ(tree.Count(), 4);
    EXPECT_EQ(other.Count(), 1);
    // The node that already holds the key keeps its text; the refused Add does not overwrite it.
    EXPECT_EQ(tree.Item("A")->Text(), "A");
}

TEST(KeyedTree, FindNodeIgnoresCaseAndGivesTheFirstMatch) {
    KeyedTree tree;
    tree.Add(nullptr, TreeRelationship::Last, "Root", "root");
    tree.Add("Root", TreeRelationship::Child, "S01201", "[1201] Channel One");
    tree.Add("Root", TreeRelationship::Child, "NOSERVICE", "No Service on output channel.");
    // Add compares keys exactly, so "ROOT" is free although "Root" is taken. FindNode cannot tell
    // the two apart and gives the lower number, 1.
    tree.Add("Root", TreeRelationship::Child, "ROOT", "same key in capitals");
    // "S0120" and "S012011" are one character shorter and one longer than a stored key, so a
    // search that compared only the beginning would be caught.
    struct {
        const char* key;
        int index;
    } cases[] = {{"Root", 1}, {"root", 1}, {"ROOT", 1}, {"s01201", 2}, {"S01201", 2},
                 {"NoService", 3}, {"S0120", 0}, {"S012011", 0}, {"", 0}, {"WAITINGSERVICE", 0}};
    for (const auto& c : cases) EXPECT_EQ(tree.FindNode(c.key), c.index) << c.key;
    // Once the first holder of the key goes, the other one is found.
    ASSERT_TRUE(tree.Remove(1));
    EXPECT_EQ(tree.Count(), 0) << "removing the root removes its children";
    tree.Add(nullptr, TreeRelationship::Last, "a", "first");
    tree.Add(nullptr, TreeRelationship::Last, "A", "second");
    // "A" moves up to number 1 and must now answer to "a": the key may not be lost together with
    // its first holder.
    ASSERT_TRUE(tree.Remove("a"));
    EXPECT_EQ(tree.FindNode("a"), 1);
    EXPECT_EQ(tree.Item(1)->Text(), "second");
}

TEST(KeyedTree, NodesWithoutKeysAreAllowedAndFoundByTheEmptyKey) {
    KeyedTree tree;
    tree.Add(nullptr, TreeRelationship::Last, "Root", "root");
    // The empty key is the exception to the rule that a key is used once. Both nodes are added,
    // and the search gives the earlier one, number 2.
    tree.Add("Root", TreeRelationship::Child, "", "no key 1");
    tree.Add("Root", TreeRelationship::Child, "", "no key 2");
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.FindNode(""), 2);
}

TEST(KeyedTree, RemovingRenumbersTheCollectionAndForgetsTheKeys) {
    KeyedTree tree;
    KeyedTreeNode* root = tree.Add(nullptr, TreeRelationship::Last, "Root", "root");
    KeyedTreeNode* group = tree.Add(root, TreeRelationship::Child, "G", "group");
    tree.Add(group, TreeRelationship::Child, "G1", "g1");
    tree.Add(group, TreeRelationship::Child, "G2", "g2");
    tree.Add(root, TreeRelationship::Child, "After", "after");
    // The numbers are now Root 1, G 2, G1 3, G2 4 and After 5. Removing G takes its two children
    // along, so three numbers fall away and After moves from 5 to 2.
    ASSERT_EQ(tree.FindNode("After"), 5);

    EXPECT_TRUE(tree.Remove(group));
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.FindNode("G"), 0);
    EXPECT_EQ(tree.FindNode("G2"), 0);
    EXPECT_EQ(tree.FindNode("After"), 2);
    EXPECT_EQ(tree.Item("After")->Index(), 2);
    EXPECT_EQ(CollectionKeys(tree), (QStringList{"Root", "After"}));

    // The freed keys can be used again.
    EXPECT_NE(tree.Add(root, TreeRelationship::Child, "G", "group again"), nullptr);
    EXPECT_EQ(tree.FindNode("g"), 3);

    // The tree holds Root, After and the new G, so 0 and 4 lie just outside. A miss is reported by
    // false, whether the node is named by number, key or pointer, and removes nothing.
    EXPECT_FALSE(tree.Remove(0));
    EXPECT_FALSE(tree.Remove(4));
    EXPECT_FALSE(tree.Remove("missing"));
    EXPECT_FALSE(tree.Remove(static_cast<KeyedTreeNode*>(nullptr)));
    EXPECT_EQ(tree.Count(), 3);
}

TEST(KeyedTree, ClearEmptiesAndTheNextNodeIsNumberOne) {
    KeyedTree tree;
    BuildRootWithThree(tree);
    // Both the visible tree and the collection with its keys must be emptied; a key left behind
    // would make the Add of "A" at the end fail.
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.FindNode("A"), 0);
    EXPECT_EQ(tree.Item(1), nullptr);
    KeyedTreeNode* root = tree.Add(nullptr, TreeRelationship::Last, "Root", "again");
    EXPECT_EQ(root->Index(), 1);
    EXPECT_NE(tree.Add(root, TreeRelationship::Child, "A", "A"), nullptr) << "keys are free after Clear";
}

TEST(KeyedTree, ItemsDeletedBehindItsBackLeaveTheCollectionConsistent) {
    KeyedTree tree;
    BuildRootWithThree(tree);
    // Qt allows an item to be deleted directly, and it then leaves its parent by itself. The
    // collection has to follow without Remove being called: C was number 4 and moves up to 3.
    delete tree.Item("B");
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.FindNode("C"), 3);
    EXPECT_EQ(tree.FindNode("B"), 0);
    // QTreeWidget::clear is not virtual, so KeyedTree::Clear does not run here and the collection
    // must empty itself as the items go.
    tree.clear();  // the plain QTreeWidget call
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.FindNode("Root"), 0);
}

TEST(KeyedTree, ThousandsOfServicesKeepTheirIndexesThroughRemovals) {
    KeyedTree tree;
    KeyedTreeNode* root = tree.Add(nullptr, TreeRelationship::Last, "Root", "root");
    const int services = 3000;
    for (int id = 0; id < services; ++id) {
        KeyedTreeNode* node =
            tree.Add(root, TreeRelationship::Child, QString("S0%1").arg(id), QString("[%1] Service").arg(id), 12);
        ASSERT_NE(node, nullptr);
        // Asked for on every node, so the test also covers thousands of scroll requests on a tree
        // that is not shown.
        node->EnsureVisible();
    }
    ASSERT_EQ(tree.Count(), services + 1);
    // The root is 1 and service 0 is 2, so service id has the number id + 2. The lower-case "s0"
    // makes each search ignore the case as well.
    for (int id = 0; id < services; id += 97) EXPECT_EQ(tree.FindNode(QString("s0%1").arg(id)), id + 2);
    // 500 nodes leave the middle one at a time, and those behind them move up. 3001 nodes become
    // 2501: service 999 keeps number 1001, while service 1500 drops from 1502 to 1002.
    for (int id = 1000; id < 1500; ++id) ASSERT_TRUE(tree.Remove(QString("S0%1").arg(id)));
    EXPECT_EQ(tree.Count(), services + 1 - 500);
    EXPECT_EQ(tree.FindNode("S0999"), 1001);
    EXPECT_EQ(tree.FindNode("S01000"), 0);
    EXPECT_EQ(tree.FindNode("S01500"), 1002);
    EXPECT_EQ(tree.FindNode(QString("S0%1").arg(services - 1)), services + 1 - 500);
    EXPECT_EQ(root->Children(), services - 500);
}

TEST(KeyedTree, PicturesComeFromTheImageListByIndex) {
    platform::ImageList images;
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    images.Add(red);
    images.Add(blue);
    KeyedTree tree;
    // Picture 2 is asked for before there is a list. The node keeps the number, shows nothing, and
    // gets its picture once SetImageList is called.
    KeyedTreeNode* before = tree.Add(nullptr, TreeRelationship::Last, "before", "added before the list", 2);
    EXPECT_TRUE(before->icon(0).isNull());
    tree.SetImageList(images);
    EXPECT_EQ(before->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    KeyedTreeNode* node = tree.Add(nullptr, TreeRelationship::Last, "n", "n", 1);
    EXPECT_EQ(node->Image(), 1);
    EXPECT_EQ(node->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // Picture 0 means no picture and takes the icon away again.
    node->SetImage(0);
    EXPECT_TRUE(node->icon(0).isNull());
    node->SetImage(99);
    EXPECT_EQ(node->Image(), 99);
    EXPECT_TRUE(node->icon(0).isNull()) << "an index beyond the list shows no picture";
}

TEST(KeyedTree, NodeColoursDefaultToBlackOnWhiteAndReadBack) {
    KeyedTree tree;
    KeyedTreeNode* node = tree.Add(nullptr, TreeRelationship::Last, "n", "n");
    // Plain black and white are expected whatever palette the desktop uses, although no colour has
    // been set on the node.
    EXPECT_EQ(node->ForeColor(), QColor(Qt::black));
    EXPECT_EQ(node->BackColor(), QColor(Qt::white));
    node->SetForeColor(Qt::white);
    node->SetBackColor(QColor(0, 120, 215));
    EXPECT_EQ(node->ForeColor(), QColor(Qt::white));
    EXPECT_EQ(node->BackColor(), QColor(0, 120, 215));
}

TEST(KeyedTree, SelectingFromCodeMovesTheSingleSelection) {
    KeyedTree tree;
    BuildRootWithThree(tree);
    int clicks = 0;
    QObject::connect(&tree, &KeyedTree::NodeClick, [&](KeyedTreeNode*) { ++clicks; });
    tree.Item("A")->SetSelected(true);
    // Selecting C takes the selection away from A, and switching C off leaves nothing selected
    // instead of falling back to A.
    tree.Item("C")->SetSelected(true);
    EXPECT_EQ(tree.SelectedItem(), tree.Item("C"));
    EXPECT_FALSE(tree.Item("A")->Selected());
    tree.Item("C")->SetSelected(false);
    EXPECT_EQ(tree.SelectedItem(), nullptr);
    EXPECT_EQ(clicks, 0) << "only the operator's picks raise NodeClick";
}

// A shown tree with a root and a few services, for the mouse tests.
class ShownTree : public ::testing::Test {
protected:
    // The tree is filled and its root opened before it is shown, so each child has a row from
    // which a mouse position can be taken. The signals are connected last, so nothing from the
    // building reaches the log.
    void SetUp() override {
        tree.resize(300, 300);
        BuildRootWithThree(tree);
        tree.Item("Root")->SetExpanded(true);
        ASSERT_TRUE(widgettest::Show(tree));
        QObject::connect(&tree, &KeyedTree::NodeClick, [this](KeyedTreeNode* n) { log << "click " + n->Key(); });
        QObject::connect(&tree, &KeyedTree::MouseUp, [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
            log << (b == Qt::LeftButton ? "up left" : b == Qt::RightButton ? "up right" : "up other");
        });
        QObject::connect(&tree, &KeyedTree::NodeRightClick,
                         [this](KeyedTreeNode* n) { log << "right " + n->Key(); });
        // DblClick may carry a null node, which is logged as "none".
        QObject::connect(&tree, &KeyedTree::DblClick,
                         [this](KeyedTreeNode* n) { log << "double " + (n ? n->Key() : QString("none")); });
    }
    // The point is in viewport coordinates, which HitTest and the mouse helpers expect. The node
    // must have a visible row, since the rectangle of a hidden item is empty.
    QPoint Centre(const QString& key) { return tree.visualItemRect(tree.Item(key)).center(); }
    // Through the window system, so the application makes the double click
    // out of two quick clicks as it does for a real mouse.
    void DoubleClick(Qt::MouseButton button, const QPoint& viewportPos) {
        // The window handle exists only once the tree has been shown, which SetUp sees to. The
        // position goes from the viewport through screen coordinates to those of the native
        // window.
        QWindow* window = tree.window()->windowHandle();
        const QPoint at = window->mapFromGlobal(tree.viewport()->mapToGlobal(viewportPos));
        QTest::mouseDClick(window, button, {}, at);
    }

    KeyedTree tree;
    QStringList log;
};

TEST_F(ShownTree, HitTestFindsTheNodeUnderAPoint) {
    for (const char* key : {"Root", "A", "B", "C"}) EXPECT_EQ(tree.HitTest(Centre(key)), tree.Item(key)) << key;
    // Four rows fill only the upper part of a tree 300 pixels high, so 40 pixels below the last
    // one is empty viewport.
    const QRect last = tree.visualItemRect(tree.Item("C"));
    EXPECT_EQ(tree.HitTest(QPoint(last.center().x(), last.bottom() + 40)), nullptr);
}

TEST_F(ShownTree, LeftClickSelectsAndReportsTheNodeBeforeTheRelease) {
    // The pick is made on the press, which is why the click is logged ahead of the release.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Centre("B"));
    EXPECT_EQ(log, (QStringList{"click B", "up left"}));
    EXPECT_EQ(tree.SelectedItem(), tree.Item("B"));
    log.clear();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Centre("B"));
    EXPECT_EQ(log, (QStringList{"click B", "up left"})) << "a click on the selected node counts too";
}

TEST_F(ShownTree, RightClickReportsTheNodeWithoutMovingTheSelection) {
    tree.Item("A")->SetSelected(true);
    // With the right button the order turns round: the release comes first and then the node, and
    // no NodeClick is raised.
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, Centre("C"));
    EXPECT_EQ(log, (QStringList{"up right", "right C"}));
    EXPECT_EQ(tree.SelectedItem(), tree.Item("A"));
}

TEST_F(ShownTree, ReleaseOverEmptySpaceReportsNoNode) {
    const QRect last = tree.visualItemRect(tree.Item("C"));
    // The release is reported on its own, because NodeRightClick needs a node under the pointer.
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_EQ(log, (QStringList{"up right"}));
}

TEST_F(ShownTree, DoubleClickFollowsTheClickAndTheRelease) {
    // The events are press, release, double click and release, and each leaves one entry in the
    // log.
    DoubleClick(Qt::LeftButton, Centre("A"));
    // The second press of the pair is no new pick.
    EXPECT_EQ(log, (QStringList{"click A", "up left", "double A", "up left"}));
    log.clear();
    DoubleClick(Qt::RightButton, Centre("B"));
    // Each release of the right button reports its node, so a handler of NodeRightClick runs twice
    // during one double click. No pick is made, and A stays selected from the first half of the
    // test.
    EXPECT_EQ(log, (QStringList{"up right", "right B", "double B", "up right", "right B"}));
    EXPECT_EQ(tree.SelectedItem(), tree.Item("A"));
}

TEST_F(ShownTree, KeyboardMovesRaiseNodeClick) {
    tree.setFocus();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, Centre("A"));
    // Clears the mouse click that set the starting node, so only the arrow key is left in the log.
    // A move by keyboard counts as the operator's pick, unlike a selection made from code.
    log.clear();
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(log, (QStringList{"click B"}));
    EXPECT_EQ(tree.SelectedItem(), tree.Item("B"));
}

TEST_F(ShownTree, CollapseIsReportedAndCanBeUndoneByTheHandler) {
    KeyedTreeNode* root = tree.Item("Root");
    QStringList collapsed;
    // The handler opens the root again while SetExpanded(false) is still running. The root must
    // end up open, with the collapse reported exactly once.
    QObject::connect(&tree, &KeyedTree::Collapse, [&](KeyedTreeNode* node) {
        collapsed << node->Key();
        if (node->Key() == "Root") node->SetExpanded(true);  // the input tree keeps its root open
    });
    root->SetExpanded(false);
    EXPECT_EQ(collapsed, QStringList{"Root"});
    EXPECT_TRUE(root->Expanded());
}

TEST(KeyedTreeScrolling, EnsureVisibleOpensTheBranchAndScrollsOnceTheBatchIsDone) {
    KeyedTree tree;
    tree.resize(250, 200);
    ASSERT_TRUE(widgettest::Show(tree));
    KeyedTreeNode* root = tree.Add(nullptr, TreeRelationship::Last, "Root", "root");
    KeyedTreeNode* last = nullptr;
    for (int i = 0; i < 400; ++i) {
        last = tree.Add(root, TreeRelationship::Child, QString("S0%1").arg(i), QString("service %1").arg(i));
        last->EnsureVisible();
    }
    // The branch opens at once, while the scroll waits for the event loop; hence the wait before
    // the last node is expected in view. 400 rows do not fit into a height of 200, so the scroll
    // bar must have moved.
    EXPECT_TRUE(root->Expanded());
    EXPECT_TRUE(widgettest::WaitFor([&] { return tree.viewport()->rect().contains(tree.visualItemRect(last)); }));
    EXPECT_GT(tree.verticalScrollBar()->value(), 0);
}

TEST(KeyedTreeScrolling, ANodeRemovedBeforeItsScrollIsForgotten) {
    KeyedTree tree;
    tree.resize(250, 200);
    ASSERT_TRUE(widgettest::Show(tree));
    KeyedTreeNode* root = tree.Add(nullptr, TreeRelationship::Last, "Root", "root");
    KeyedTreeNode* node = tree.Add(root, TreeRelationship::Child, "S01", "one");
    node->EnsureVisible();
    // Clear deletes the node while its scroll is still pending. The pending request has to drop
    // it, or a dangling pointer would be used when the events are processed.
    tree.Clear();
    QCoreApplication::processEvents();  // the deferred scroll runs with nothing to do
    EXPECT_EQ(tree.Count(), 0);
}

}  // namespace
