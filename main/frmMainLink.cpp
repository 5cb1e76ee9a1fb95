/*
 * Carries out what the device link asks of the main window and answers its questions from the
 * state the controls hold. The picture and pointer setters compare with the last value and drop
 * repeats, while the tree methods go through TreeOf, which yields null for a side other than 0 or
 * 1. The list parsers and the reset and language calls are handed on to frmMain, which does the
 * work.
 */
#include "main/frmMainLink.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include "app/Forms.h"
#include "configfiles/frmConfig.h"
#include "link/Scheduler.h"
#include "main/frmMain.h"
#include "platform/ImageList.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/TabSet.h"

void MainLinkHost::SetPanelText(const QString& key, const QString& text) {
    window_.StatusBar->SetPanelText(key, text);
}

QString MainLinkHost::PanelText(const QString& key) const { return window_.StatusBar->PanelText(key); }

void MainLinkHost::SetLinkPicture(int linkPhase) {
    // Redrawn only when it changes: the scheduler sets it on every tick.
    if (window_.ShownLinkPhase == linkPhase) return;
    window_.ShownLinkPhase = linkPhase;
    // The phase number also picks the picture: phase 5 shows picture 5 of IconList.
    window_.StatusBar->SetPanelPicture("Status", window_.IconList.Picture(linkPhase));
}

void MainLinkHost::SetHourglass(bool hourglass) {
    // The scheduler asks on every tick; each change is an event and a
    // request to the window system, so only a change is passed on.
    if (hourglass == hourglass_) return;
    // Starts false, so a first request for the normal pointer does nothing.
    hourglass_ = hourglass;
    if (hourglass)
        window_.setCursor(Qt::WaitCursor);
    else
        window_.unsetCursor();
}

// Makes the port items behave as one choice: index 0 ticks "None", and an index outside 0 to 16
// leaves every item unticked. setChecked does not emit triggered, so cmdCOM_Click does not run
// from here.
void MainLinkHost::SetComMenuChecked(int index) {
    for (int i = 0; i <= 16; ++i)
        if (window_.cmdCOM[i] != nullptr) window_.cmdCOM[i]->setChecked(i == index);
}

void MainLinkHost::SetButtonEnabled(devlink::Button button, int side, bool enabled) {
    using devlink::Button;
    // The side indexes the button pairs below. The check comes first, so Load and Save, which have
    // no side, also need 0 or 1 here.
    if (side < 0 || side > 1) return;
    switch (button) {
        case Button::TuneIn:
            window_.cmdTuneIn[side]->setEnabled(enabled);
            break;
        case Button::TuneOut:
            window_.cmdTuneOut[side]->setEnabled(enabled);
            break;
        case Button::AddService:
            window_.cmdAddService[side]->setEnabled(enabled);
            break;
        case Button::RemoveService:
            window_.cmdRemoveService[side]->setEnabled(enabled);
            break;
        case Button::RemoveAllService:
            window_.cmdRemoveAllService[side]->setEnabled(enabled);
            break;
        case Button::Load:
            window_.cmdLoad->setEnabled(enabled);
            break;
        case Button::Save:
            window_.cmdSave->setEnabled(enabled);
            break;
    }
}

// The gates are the menus' actions, which the version gates switch: the
// QMenu widget behind a menu-bar entry stays enabled whatever its action says.
bool MainLinkHost::ModeMenuEnabled() const { return window_.menuMode->menuAction()->isEnabled(); }
// This entry is a plain action on the menu bar, so its own state is the gate.
bool MainLinkHost::NitMenuEnabled() const { return window_.cmdNIT->isEnabled(); }
int MainLinkHost::ShownInputTab() const { return window_.TableInput->Tab(); }

void MainLinkHost::ResetDeviceData() { window_.ResetDeviceData(); }

void MainLinkHost::RefreshLanguage() { window_.RefreshLanguage(); }

namespace {
platform::KeyedTree* TreeOf(frmMain& window, devlink::Tree tree, int side) {
    if (side < 0 || side > 1) return nullptr;
    return tree == devlink::Tree::Input ? window.TreeViewInput[side] : window.TreeViewOutput[side];
}
}  // namespace

void MainLinkHost::ClearTree(devlink::Tree tree, int side) {
    if (auto* t = TreeOf(window_, tree, side)) t->Clear();
}

int MainLinkHost::TreeNodeCount(devlink::Tree tree, int side) const {
    auto* t = TreeOf(window_, tree, side);
    // 0 stands both for an empty tree and for a side without one.
    return t ? t->Count() : 0;
}

bool MainLinkHost::TreeHasKey(devlink::Tree tree, int side, const QString& key) const {
    auto* t = TreeOf(window_, tree, side);
    return t && t->FindNode(key) != 0;
}

void MainLinkHost::AddInformationNode(devlink::Tree tree, int side, const QString& key, const QString& text) {
    auto* t = TreeOf(window_, tree, side);
    if (!t) return;
    // The node hangs under "Root", so the tree's root has to be there first.
    if (auto* node = t->Add(QStringLiteral("Root"), platform::TreeRelationship::Child, key, text, 7))
        node->EnsureVisible();
}

int MainLinkHost::ParseListTuner(QString& buffer, std::int16_t& side) {
    return window_.ParseListTuner(buffer, side);
}

// Gives 0 once the list is shown, and 1 for a side other than 0 or 1 or when the tree root cannot
// be added.
int MainLinkHost::ParseListChannel(QString& buffer, std::int16_t& side) {
    return window_.ParseListChannel(buffer, side);
}

int MainLinkHost::UnreadListChannelLines(int side) const {
    // The count sits on the root of the output tree that this input feeds. With 10 services
    // announced, 8 lines received and 1 of them unreadable, it is 3; without a root it is 0.
    return window_.OutputLinesUnread(frmMain::OutputSideOf(side));
}

// Asked only once the apply dialog exists: the question must not create it.
bool MainLinkHost::ApplyRunning() const {
    return app::ConfigFormVisible() && app::ConfigForm().Sequence.Running();
}
