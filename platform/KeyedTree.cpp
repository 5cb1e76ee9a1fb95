/*
 * Keeps a QTreeWidget's nodes in side structures as well: a vector in order of addition, a hash by
 * upper-cased key and, for non-empty keys, a hash by exact key. Add checks its arguments, places
 * the node in the widget and then enters it in them; a node's destructor calls Forget, which takes
 * it out again. Removal only marks the stored positions stale, and Index renumbers them when one
 * is next asked for. Clear and the tree's destructor cut the nodes' back pointers first, so mass
 * deletion skips Forget. The mouse and key handlers turn Qt events into the tree's own signals.
 */
#include "platform/KeyedTree.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QtDebug>

namespace platform {

// ---- node ----

KeyedTreeNode::KeyedTreeNode(KeyedTree* tree, const QString& key, const QString& text, int image)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), tree_(tree), key_(key) {
    setText(0, text);
    SetImage(image);
}

KeyedTreeNode::~KeyedTreeNode() {
    // Any way a node goes (Remove, its parent's removal, QTreeWidget's own
    // clear) takes it out of the collection and the key index.
    if (tree_) tree_->Forget(this);
}

// The number is stored beside the icon because SetImageList looks it up again when the list is
// replaced. A node cut off from its tree gets an empty icon.
void KeyedTreeNode::SetImage(int image) {
    image_ = image;
    setIcon(0, tree_ ? tree_->Images().Icon(image) : QIcon());
}

int KeyedTreeNode::Index() const {
    if (!tree_) return 0;
    // Positions are put right only here, so removing many nodes in a row costs one renumbering.
    // With A, B and C added and A removed, B still holds 1 until this runs, then 0, and the result
    // is 1.
    if (tree_->numberingStale_) tree_->Renumber();
    return index_ + 1;
}

void KeyedTreeNode::SetSelected(bool selected) {
    if (selected && treeWidget()) {
        // One selected node at a time: selecting moves the selection here.
        treeWidget()->setCurrentItem(this);
    }
    // Deselecting only drops the mark; the current item stays where it was.
    setSelected(selected);
}

void KeyedTreeNode::EnsureVisible() {
    // The ancestors open at once and only the scroll waits, so a closed ancestor raises Expand
    // before this returns.
    for (QTreeWidgetItem* up = parent(); up; up = up->parent()) up->setExpanded(true);
    if (tree_) tree_->ScheduleEnsureVisible(this);
}

QColor KeyedTreeNode::ForeColor() const {
    // A colour that was never set comes back as a brush without a style, so black stands in for
    // it; BackColor does the same with white.
    const QBrush brush = foreground(0);
    return brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color();
}

void KeyedTreeNode::SetForeColor(const QColor& color) { setForeground(0, color); }

QColor KeyedTreeNode::BackColor() const {
    const QBrush brush = background(0);
    return brush.style() == Qt::NoBrush ? QColor(Qt::white) : brush.color();
}

void KeyedTreeNode::SetBackColor(const QColor& color) { setBackground(0, color); }

// ---- tree ----

KeyedTree::KeyedTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    setUniformRowHeights(true);  // keeps layout linear for long service lists
    setIconSize(QSize(16, 16));
    setAnimated(false);
    // Add works out exact sibling positions, and sorting would move the nodes away from them.
    setSortingEnabled(false);
    // These two connections also fire when code opens or closes a node, not just the operator.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (auto* node = dynamic_cast<KeyedTreeNode*>(item)) emit Collapse(node);
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (auto* node = dynamic_cast<KeyedTreeNode*>(item)) emit Expand(node);
    });
}

KeyedTree::~KeyedTree() {
    // The base class deletes the items after this body; they must not call
    // back into a tree that is half gone.
    for (KeyedTreeNode* node : nodes_) node->tree_ = nullptr;
    nodes_.clear();
}

void KeyedTree::SetImageList(const ImageList& images) {
    images_ = images;
    for (KeyedTreeNode* node : nodes_) node->SetImage(node->image_);
}

KeyedTreeNode* KeyedTree::Add(KeyedTreeNode* relative, TreeRelationship relationship, const QString& key,
                              const QString& text, int image) {
    // Both checks come before the node is made, so a refused call leaves nothing to undo. An empty
    // key is not checked: many nodes may go without one.
    if (!key.isEmpty() && byExactKey_.contains(key)) {
        qWarning() << "KeyedTree: key already in use:" << key;
        return nullptr;
    }
    if (relative && relative->tree_ != this) {
        qWarning() << "KeyedTree: relative node is not in this tree";
        return nullptr;
    }
    auto* node = new KeyedTreeNode(this, key, text, image);
    QTreeWidgetItem* parent = relative ? relative->parent() : nullptr;
    auto insertAmongSiblings = [this, parent, node](int position) {
        if (parent)
            parent->insertChild(position, node);
        else
            insertTopLevelItem(position, node);
    };
    // Positions count among the siblings, not in the collection. With the relative at 2, Next
    // inserts at 3, while Previous inserts at 2 and pushes the relative to 3.
    auto siblingPosition = [this, parent](QTreeWidgetItem* item) {
        return parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    };
    if (!relative) {
        addTopLevelItem(node);
    } else {
        switch (relationship) {
            case TreeRelationship::First:
                insertAmongSiblings(0);
                break;
            case TreeRelationship::Last:
                insertAmongSiblings(parent ? parent->childCount() : topLevelItemCount());
                break;
            case TreeRelationship::Next:
                insertAmongSiblings(siblingPosition(relative) + 1);
                break;
            case TreeRelationship::Previous:
                insertAmongSiblings(siblingPosition(relative));
                break;
            case TreeRelationship::Child:
                relative->addChild(node);
                break;
        }
    }
    // The size before the append is the new node's position, which holds even while older nodes
    // have stale numbers, so adding needs no renumbering.
    node->index_ = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    // Appending keeps each list in order of addition, which Item relies on when it takes the
    // first. "Abc" and then "ABC" share the list under "ABC", and a lookup of "abc" gives the
    // "Abc" node.
    byFoldedKey_[Fold(key)].append(node);
    if (!key.isEmpty()) byExactKey_.insert(key, node);
    return node;
}

KeyedTreeNode* KeyedTree::Add(const QString& relativeKey, TreeRelationship relationship, const QString& key,
                              const QString& text, int image) {
    KeyedTreeNode* relative = nullptr;
    if (!relativeKey.isEmpty()) {
        relative = Item(relativeKey);
        if (!relative) {
            qWarning() << "KeyedTree: no relative node with key" << relativeKey;
            return nullptr;
        }
    }
    return Add(relative, relationship, key, text, image);
}

void KeyedTree::Clear() {
    // With the back pointers cut, the destructors run by clear() do not call Forget, which would
    // otherwise search the collection for node after node and touch the hashes emptied below.
    for (KeyedTreeNode* node : nodes_) node->tree_ = nullptr;
    nodes_.clear();
    byFoldedKey_.clear();
    byExactKey_.clear();
    // A scroll already queued still runs, finds no node and does nothing.
    pendingVisible_ = nullptr;
    numberingStale_ = false;
    clear();
}

bool KeyedTree::Remove(KeyedTreeNode* node) {
    if (!node || node->tree_ != this) return false;
    delete node;  // the destructors of the node and its descendants forget them
    return true;
}

bool KeyedTree::Remove(int index) { return Remove(Item(index)); }

bool KeyedTree::Remove(const QString& key) { return Remove(Item(key)); }

// Runs from the body of the node's destructor, while its key and position can still be read. A
// parent is forgotten before its descendants, because the base destructor deletes the children
// afterwards.
void KeyedTree::Forget(KeyedTreeNode* node) {
    // A fresh position is used directly, once the slot is seen to hold this node. After one
    // removal the numbering is stale, so the next ones search the vector until Index renumbers.
    int position = (!numberingStale_ && node->index_ < nodes_.size() && nodes_[node->index_] == node)
                       ? node->index_
                       : static_cast<int>(nodes_.indexOf(node));
    if (position >= 0) nodes_.remove(position);
    numberingStale_ = true;
    auto folded = byFoldedKey_.find(Fold(node->key_));
    if (folded != byFoldedKey_.end()) {
        folded->removeOne(node);
        if (folded->isEmpty()) byFoldedKey_.erase(folded);
    }
    auto exact = byExactKey_.find(node->key_);
    // A node without a key was never entered here, so nothing is found for it.
    if (exact != byExactKey_.end() && exact.value() == node) byExactKey_.erase(exact);
    if (pendingVisible_ == node) pendingVisible_ = nullptr;
    node->tree_ = nullptr;
}

void KeyedTree::Renumber() const {
    for (int i = 0; i < nodes_.size(); ++i) nodes_[i]->index_ = i;
    numberingStale_ = false;
}

KeyedTreeNode* KeyedTree::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    // The vector itself is in order at all times; only the positions stored in the nodes go stale,
    // so no renumbering is needed here.
    return nodes_[index - 1];
}

KeyedTreeNode* KeyedTree::Item(const QString& key) const {
    auto found = byFoldedKey_.constFind(Fold(key));
    if (found == byFoldedKey_.cend() || found->isEmpty()) return nullptr;
    return found->first();
}

int KeyedTree::FindNode(const QString& key) const {
    KeyedTreeNode* node = Item(key);
    return node ? node->Index() : 0;
}

KeyedTreeNode* KeyedTree::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<KeyedTreeNode*>(selected.first());
}

KeyedTreeNode* KeyedTree::HitTest(const QPoint& viewportPos) const {
    return dynamic_cast<KeyedTreeNode*>(itemAt(viewportPos));
}

// One queued call serves a whole batch, and the last node asked for wins: requests for A, B and C
// before the event loop runs give a single scroll, to C. Forget and Clear drop the pending node,
// so the call never meets a deleted one.
void KeyedTree::ScheduleEnsureVisible(KeyedTreeNode* node) {
    pendingVisible_ = node;
    if (visibleScheduled_) return;
    visibleScheduled_ = true;
    QMetaObject::invokeMethod(this, &KeyedTree::RunEnsureVisible, Qt::QueuedConnection);
}

void KeyedTree::RunEnsureVisible() {
    visibleScheduled_ = false;
    if (pendingVisible_) scrollToItem(pendingVisible_);
    pendingVisible_ = nullptr;
}

void KeyedTree::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right click does not move the selection; the window decides what
        // the node under the pointer means from the release (MouseUp).
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
    // The second press of a double click is no new pick: DblClick follows.
    if (event->button() != Qt::LeftButton || event->type() != QEvent::MouseButtonPress ||
        (event->flags() & Qt::MouseEventCreatedDoubleClick))
        return;
    const QPoint pos = event->position().toPoint();
    KeyedTreeNode* node = HitTest(pos);
    // A press on the expand/collapse mark only opens or closes the branch.
    if (node && visualItemRect(node).contains(pos)) emit NodeClick(node);
}

void KeyedTree::mouseReleaseEvent(QMouseEvent* event) {
    // The base class did not see the right button's press, so it is not given the release either.
    if (event->button() != Qt::RightButton) QTreeWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    // MouseUp goes out first and the node is looked up afterwards, so a handler that changes the
    // tree cannot leave NodeRightClick with a removed node.
    emit MouseUp(button, event->modifiers(), pos);
    if (button == Qt::RightButton) {
        if (KeyedTreeNode* node = HitTest(pos)) emit NodeRightClick(node);
    }
}

void KeyedTree::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) QTreeWidget::mouseDoubleClickEvent(event);
    // Looked up after the base class, whose expand or collapse may have run
    // handlers that changed the tree.
    emit DblClick(HitTest(event->position().toPoint()));
}

void KeyedTree::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    auto* now = dynamic_cast<KeyedTreeNode*>(currentItem());
    // The old item is only compared, never followed, since handlers run by the base class may have
    // deleted it. A key that leaves the current item in place, such as Up on the first node,
    // raises nothing.
    if (now && now != before) emit NodeClick(now);
}

}  // namespace platform
