#pragma once
// The service trees of the main window: a tree of nodes, each with a key, a
// text and a picture from an ImageList, kept in a collection numbered from 1
// in the order the nodes were added (whatever their place in the tree).
//
// Keys are looked up without regard to letter case through a hash kept up to
// date on every add and removal, so filling a tree with thousands of services
// costs no search per node. A non-empty key may be given to one node only
// (exact comparison); keys that differ only in case may coexist, and FindNode
// then gives the one added first.
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTreeWidget>
#include <QVector>

#include "platform/ImageList.h"

namespace platform {

class KeyedTree;

// Where a new node goes, relative to an existing node.
enum class TreeRelationship {
    First = 0,     // first among the relative's siblings
    Last = 1,      // last among the relative's siblings
    Next = 2,      // right after the relative
    Previous = 3,  // right before the relative
    Child = 4      // last child of the relative
};

class KeyedTreeNode : public QTreeWidgetItem {
public:
    ~KeyedTreeNode() override;

    QString Key() const { return key_; }
    QString Text() const { return text(0); }
    void SetText(const QString& text) { setText(0, text); }
    // 1-based picture index into the tree's image list; 0 for none.
    int Image() const { return image_; }
    void SetImage(int image);
    // 1-based position in the tree's collection (order of addition).
    int Index() const;

    bool Selected() const { return isSelected(); }
    void SetSelected(bool selected);
    bool Expanded() const { return isExpanded(); }
    void SetExpanded(bool expanded) { setExpanded(expanded); }
    // Opens every ancestor and scrolls the node into view. The scrolling is
    // done once the current batch of changes is over, so a tree filled node by
    // node is laid out once, not once per node.
    void EnsureVisible();

    QColor ForeColor() const;
    void SetForeColor(const QColor& color);
    QColor BackColor() const;
    void SetBackColor(const QColor& color);

    KeyedTreeNode* Parent() const { return static_cast<KeyedTreeNode*>(parent()); }
    int Children() const { return childCount(); }
    KeyedTreeNode* Child(int i) const { return static_cast<KeyedTreeNode*>(child(i)); }
    KeyedTree* Tree() const { return tree_; }

private:
    friend class KeyedTree;
    KeyedTreeNode(KeyedTree* tree, const QString& key, const QString& text, int image);
    KeyedTree* tree_;
    QString key_;
    int image_ = 0;
    int index_ = 0;  // 0-based; valid while the tree's numbering is fresh
};

class KeyedTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit KeyedTree(QWidget* parent = nullptr);
    ~KeyedTree() override;

    // The pictures that node image indexes refer to; the list is copied.
    void SetImageList(const ImageList& images);
    const ImageList& Images() const { return images_; }

    // Adds a node. Without a relative the node goes last among the top-level
    // nodes, whatever the relationship. Gives nullptr, adding nothing, when
    // the relative is not a node of this tree or the key is already taken.
    KeyedTreeNode* Add(KeyedTreeNode* relative, TreeRelationship relationship, const QString& key,
                       const QString& text, int image = 0);
    // The same with the relative named by its key (FindNode rules); an empty
    // relative key means no relative, an unknown one adds nothing.
    KeyedTreeNode* Add(const QString& relativeKey, TreeRelationship relationship, const QString& key,
                       const QString& text, int image = 0);

    // Empties the tree.
    void Clear();
    // Removes a node with its descendants; false when there was no such node.
    bool Remove(KeyedTreeNode* node);
    bool Remove(int index);
    bool Remove(const QString& key);

    int Count() const { return static_cast<int>(nodes_.size()); }
    // 1-based; nullptr when out of range.
    KeyedTreeNode* Item(int index) const;
    // The node FindNode finds; nullptr when none.
    KeyedTreeNode* Item(const QString& key) const;
    // 1-based index of the first node (in collection order) whose key equals
    // `key` without regard to letter case; 0 when there is none.
    int FindNode(const QString& key) const;

    KeyedTreeNode* SelectedItem() const;
    // The node at a point of the tree's viewport; nullptr over empty space.
    KeyedTreeNode* HitTest(const QPoint& viewportPos) const;

signals:
    // The operator picked a node: a left click on it (also on the node already
    // selected) or a move of the selection with the keyboard. Selecting a
    // node from code does not raise it.
    void NodeClick(platform::KeyedTreeNode* node);
    // A mouse button was released over the tree (position in viewport
    // coordinates), and, for the right button over a node, which node.
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void NodeRightClick(platform::KeyedTreeNode* node);
    // A double click with any button; node is the one under the pointer or nullptr.
    void DblClick(platform::KeyedTreeNode* node);
    void Collapse(platform::KeyedTreeNode* node);
    void Expand(platform::KeyedTreeNode* node);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class KeyedTreeNode;
    void Forget(KeyedTreeNode* node);
    void Renumber() const;
    void ScheduleEnsureVisible(KeyedTreeNode* node);
    void RunEnsureVisible();
    static QString Fold(const QString& key) { return key.toUpper(); }

    ImageList images_;
    QVector<KeyedTreeNode*> nodes_;                      // collection order
    QHash<QString, QList<KeyedTreeNode*>> byFoldedKey_;  // case-folded key -> nodes, collection order
    QHash<QString, KeyedTreeNode*> byExactKey_;          // non-empty keys only
    mutable bool numberingStale_ = false;
    KeyedTreeNode* pendingVisible_ = nullptr;
    bool visibleScheduled_ = false;
    bool clearing_ = false;
};

}  // namespace platform
