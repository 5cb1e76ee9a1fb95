// The input service trees: the list of services the device found on an input
// ("GETLISTTUNER"), filtered by the side's two service filters and updated in
// place from one list to the next, and the clicks with which the operator
// picks a service and adds it to the output through the channel-number
// dialog. Also the helpers both kinds of tree share.
#include <QComboBox>
#include <QPalette>
#include <QPushButton>
#include <optional>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "app/Utilities.h"
#include "app/ValueTexts.h"
#include "dialogs/frmChannel.h"
#include "link/LinkTexts.h"
#include "link/ReplyFields.h"
#include "link/Scheduler.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"

using platform::KeyedTree;
using platform::KeyedTreeNode;
using platform::TreeRelationship;

namespace {

const QString RootKey = QStringLiteral("Root");
const QString NoTransponderKey = QStringLiteral("NOTRANSPONDER");
const QString WaitingServiceKey = QStringLiteral("WAITINGSERVICE");

// The positions of the two service filters.
constexpr int FilterAll = 0;
constexpr int FilterFree = 1, FilterScrambled = 2;
constexpr int LastCaFilter = 2, LastKindFilter = 3;

}  // namespace

// ---- shared by both kinds of tree ----

QString frmMain::LanguageText(int number) { return app::GetLanguageString(model::LanguageCode, number); }

int frmMain::FindNode(const KeyedTree& Nodes, const QString& sNodKey) const {
    return Nodes.FindNode(sNodKey);
}

int frmMain::OutputSideOf(int inputSide) { return model::IsRemultiplexer() ? inputSide : 0; }

frmMain::ServiceKind frmMain::ServiceTypeOf(const QString& code) {
    if (code == "T") return {platform::IconVideo, false, 1};
    if (code == "R") return {platform::IconRadio, false, 2};
    if (code == "t") return {platform::IconVideoScrambled, true, 1};
    if (code == "r") return {platform::IconRadioScrambled, true, 2};
    return {platform::IconData, false, 3};
}

bool frmMain::IsServiceKey(const QString& key) {
    return key.size() > 2 && (key.startsWith("S0") || key.startsWith("S1"));
}

QString frmMain::ServiceIdOf(const QString& key) { return key.mid(2); }

bool frmMain::HoldsService(const QString& key, const QString& image, const QString& text) {
    return image.toInt() != 0 && !text.isEmpty() && IsServiceKey(key);
}

// Replies are judged as the link judges every reply, by what stands before
// the "OK " of their first line, so a service whose name holds "ERROR" or
// "TIMEOUT" does not throw the whole list away.
frmMain::ListReading frmMain::ReadListReply(const QString& buffer, QStringList& lines, int& count,
                                            int& result) {
    result = 1;
    switch (devlink::ClassifyReply(buffer)) {
        case devlink::ReplyKind::TimedOut:
            return ListReading::Done;
        case devlink::ReplyKind::Error:
            if (devlink::BeginsWithError(buffer)) return ListReading::DeviceError;
            result = 2;
            return ListReading::Done;
        case devlink::ReplyKind::Answer:
            break;
    }
    // The header is "OK " and the count.
    lines = app::TrimBeforeOk(buffer).split("\r\n");
    bool counted = false;
    count = lines.first().mid(2).trimmed().toInt(&counted);
    if (!counted || count < 0) return ListReading::Done;
    return ListReading::Apply;
}

int frmMain::DeviceErrorResult(const QString& reply) {
    const std::optional<int> code = devlink::DeviceErrorCode(reply);
    if (!code) return 1;
    return *code == 0 ? 2 : *code;
}

KeyedTreeNode* frmMain::AddTreeRoot(KeyedTree& tree, const QString& text, int picture) {
    if (text.isEmpty()) return nullptr;
    KeyedTreeNode* root = tree.Add(nullptr, TreeRelationship::Last, RootKey, text, picture);
    if (root) {
        root->SetExpanded(true);
        root->EnsureVisible();
    }
    return root;
}

// Colours only the nodes whose colours change, so that a long list is not
// repainted node by node after every reply.
void frmMain::PaintTree(KeyedTree& tree, bool highlightSelection) {
    const QColor highlight = palette().color(QPalette::Highlight);
    for (int i = 1; i <= tree.Count(); ++i) {
        KeyedTreeNode* node = tree.Item(i);
        const bool lit = highlightSelection && node->Selected() && node->Key() != RootKey;
        const QColor back = lit ? highlight : QColor(Qt::white);
        const QColor fore = lit ? QColor(Qt::white) : QColor(Qt::black);
        if (node->BackColor() != back) node->SetBackColor(back);
        if (node->ForeColor() != fore) node->SetForeColor(fore);
    }
}

void frmMain::UpdateRemoveAll(int side) {
    const KeyedTree& tree = *TreeViewOutput[side];
    if (tree.Count() > 0) cmdRemoveAllService[side]->setEnabled(tree.FindNode("NOSERVICE") == 0);
}

// An add or a removal stays as the operator asked it until its command is
// on the line: from the click that raised it, through the tick at which the
// scheduler takes it, to the tick that writes it.
bool frmMain::AddNotSent(int side) {
    return model::RequestNotSent(model::CommandServiceAdd[side], model::StateServiceAdd, side);
}

// The refusal stays on the panel until the waiting edit reports how it went.
bool frmMain::AddStillWaiting(int side) {
    if (!AddNotSent(side)) return false;
    ShowCommandNote([] { return devlink::EditStillWaiting(devlink::ServiceEdit::Add); },
                    model::StateServiceAdd, side);
    return true;
}

bool frmMain::AskRemoval(int Index, const QString& key) {
    // In the shared list a service of input B is removed through side B.
    const int side = model::IsRemultiplexer() ? Index : (key.startsWith("S0") ? 0 : 1);
    if (model::RequestNotSent(model::CommandServiceRemove[side], model::StateServiceRemove, side)) {
        ShowCommandNote([] { return devlink::EditStillWaiting(devlink::ServiceEdit::Remove); },
                        model::StateServiceRemove, side);
        return false;
    }
    model::ServiceRemoveKey[side] = key;
    // The output tree shows the services of the box on the line.
    model::RaiseWrite(model::StateServiceRemove, side, model::BoxChanges);
    return true;
}

// The apply dialog of a loaded configuration keeps the focus while it runs.
bool frmMain::ApplyDialogVisible() const { return app::ConfigFormVisible(); }

void frmMain::FocusAfterList() {
    if (!ApplyDialogVisible()) cmdFocus->setFocus(Qt::OtherFocusReason);
}

// ---- the input tree ----

QString frmMain::InputRootText(int side) const {
    const model::InputRecord& input = model::InputData[side];
    if (model::IsSatelliteInput(side))
        return (model::DualInput == model::True ? "DVB-S/S2 - [" : "DVB-S - [") + input.SatelliteName + "]";
    if (model::IsTerrestrialInput(side)) {
        // No channel is named while the box has not reported its tuning, nor
        // while the panel does not show it.
        if (!model::OwnValues[side].Tuner || !inputTuningShown_[side]) return "DVB-T";
        const QString mhz = app::FrequencyText(input.DttFrequency) + " MHz]";
        if (input.DttChannelName.isEmpty()) return "DVB-T - [" + mhz;
        return "DVB-T - [" + input.DttChannelName + " - " + mhz;
    }
    if (model::IsAsiInput(side)) return "DVB-ASI";
    return QString();
}

// A satellite or ASI input shows the dish, a terrestrial one the television.
KeyedTreeNode* frmMain::AddInputRoot(int side) {
    const int picture = model::IsTerrestrialInput(side) ? platform::IconTelevision : platform::IconSatellite;
    return AddTreeRoot(*TreeViewInput[side], InputRootText(side), picture);
}

int frmMain::ParseListTuner(QString& buffer, std::int16_t& side) {
    if (side < 0 || side > 1) return 1;
    const int s = side;
    KeyedTree& tree = *TreeViewInput[s];
    const KeyedTree& output = *TreeViewOutput[OutputSideOf(s)];

    QStringList lines;
    int count = 0;
    int result = 0;
    const ListReading reading = ReadListReply(buffer, lines, count, result);
    if (reading == ListReading::Done) return result;
    if (reading == ListReading::DeviceError) {
        if (tree.FindNode(NoTransponderKey) == 0 || tree.FindNode(WaitingServiceKey) == 0) {
            tree.Clear();
            // The selected service went with the tree.
            EmptyInputSelection(s);
            if (!AddInputRoot(s)) return 1;
        }
        return DeviceErrorResult(buffer);
    }

    const bool clearing = model::IsRaised(model::ClearInputTree[s]);
    if (clearing) tree.Clear();
    KeyedTreeNode* root = tree.Item(RootKey);
    if (!root) root = AddInputRoot(s);
    tree.Remove(WaitingServiceKey);
    if (!root) return 1;

    const int caFilter = cmbServiceCA[s]->currentIndex();
    const int kindFilter = cmbServiceType[s]->currentIndex();
    const QString prefix = "S" + QString::number(s);
    for (int n = 1; n <= count; ++n) {
        if (n >= lines.size()) return 1;
        const QStringList fields = lines[n].split(',');
        if (fields.size() < 3) return 1;
        const ServiceKind type = ServiceTypeOf(fields[1].trimmed());
        const QString key = prefix + fields[0];
        const int picture = output.FindNode(key) != 0 ? int(platform::IconTelevision) : type.Picture;
        KeyedTreeNode* node = tree.Item(key);

        // Between filter changes a listed service keeps its node; only its
        // picture follows the service on and off the output.
        if (!clearing && node) {
            if (node->Image() != picture) node->SetImage(picture);
            continue;
        }
        if (caFilter < FilterAll || caFilter > LastCaFilter) continue;
        const bool caPasses = caFilter == FilterAll || (caFilter == FilterFree && !type.Scrambled) ||
                              (caFilter == FilterScrambled && type.Scrambled);
        if (!caPasses) {
            if (node) tree.Remove(node);
            continue;
        }
        if (kindFilter < FilterAll || kindFilter > LastKindFilter) continue;
        const bool kindPasses = kindFilter == FilterAll || kindFilter == type.Kind;
        if (kindPasses && !node) {
            if (KeyedTreeNode* added =
                    tree.Add(root, TreeRelationship::Child, key, "[" + fields[0] + "]" + fields[2], picture))
                added->EnsureVisible();
        } else if (!kindPasses && node) {
            tree.Remove(node);
        }
    }

    if (clearing) model::ClearInputTree[s] = model::False;
    tree.Item(1)->SetSelected(true);
    PaintTree(tree, false);
    EmptyInputSelection(s);
    FocusAfterList();
    return 0;
}

void frmMain::EmptyInputSelection(int side) {
    cmdAddService[side]->setEnabled(false);
    model::ServiceSelectionRecord& selection = model::ServiceSelection[side];
    selection.InputKey.clear();
    selection.InputImage = "0";
    selection.InputText.clear();
}

// The root of an input tree always stays open.
void frmMain::TreeViewInput_Collapse(int /*Index*/, KeyedTreeNode* Node) {
    if (Node && Node->Key() == RootKey) Node->SetExpanded(true);
}

void frmMain::TreeViewInput_MouseUp(int Index, Qt::MouseButton Button) {
    LeftClickInput[Index] = Button == Qt::LeftButton ? -1 : 0;
}

void frmMain::TreeViewInput_NodeClick(int Index, KeyedTreeNode* Node) {
    if (!Node) return;
    KeyedTree& tree = *TreeViewInput[Index];
    model::ServiceSelectionRecord& selection = model::ServiceSelection[Index];
    if (Node->Key() != RootKey) {
        // While the device reports no transponder, and on an information
        // node, there is no service to pick.
        if (tree.FindNode(NoTransponderKey) == 0 && IsServiceKey(Node->Key())) {
            cmdAddService[Index]->setEnabled(true);
            selection.InputKey = Node->Key();
            selection.InputText = Node->Text();
            selection.InputImage = QString::number(Node->Image());
            // An add still to be sent keeps the service it was asked for.
            if (!AddNotSent(Index)) {
                model::ServiceAddId[Index] = ServiceIdOf(Node->Key());
                model::ServiceAddLcn[Index] = 0;
            }
            ShowStatus(LanguageText(151) + " " + Node->Text());
        }
    } else {
        EmptyInputSelection(Index);
        ShowStatus(LanguageText(150) + " " + Node->Text());
    }
    PaintTree(tree, true);
    UpdateRemoveAll(Index);
}

void frmMain::TreeViewInput_DblClick(int Index, KeyedTreeNode* Node) {
    if (LeftClickInput[Index] != -1) return;
    LeftClickInput[Index] = 0;

    model::ServiceSelectionRecord& selection = model::ServiceSelection[Index];
    // Only the service under the pointer, the one the first click picked,
    // is added; a double click on empty space adds nothing.
    const bool onSelected = Node && Node->Key().compare(selection.InputKey, Qt::CaseInsensitive) == 0;
    if (onSelected && HoldsService(selection.InputKey, selection.InputImage, selection.InputText) &&
        !AddStillWaiting(Index)) {
        // Taken now: a list applied while the dialog is open empties the
        // selection. The dialog gets the node in its own record, so the
        // output selection stays the output tree's.
        const QString key = selection.InputKey;
        // The dialog starts from the channel number and decrypt choice the
        // service already has on the output, wherever that output tree is.
        const KeyedTreeNode* onOutput = TreeViewOutput[OutputSideOf(Index)]->Item(key);
        const QString text = onOutput ? onOutput->Text() : selection.InputText;

        std::int16_t channel = 0;
        std::uint8_t decrypt = 0;
        if (AskChannel(Index, Index, key, text, selection.InputImage, channel, decrypt)) {
            model::ServiceAddWithLcn[Index] = model::True;
            model::ServiceAddId[Index] = ServiceIdOf(key);
            model::ServiceAddLcn[Index] = channel;
            model::ServiceAddDecrypt[Index] = decrypt;
            model::RaiseWrite(model::StateServiceAdd, Index, app::ChannelForm().ShownUnder());
            UpdateRemoveAll(Index);
        }
        if (!app::ChannelForm().LeftForAnotherBox()) ShowStatus(LanguageText(101) + " ...");
    }
    EmptyOutputSelection(Index);
    // The output selection is emptied (a waiting removal keeps its key);
    // where it is an output tree's, that tree has nothing selected for
    // Remove Service now.
    if (model::IsRemultiplexer() || Index == 0) cmdRemoveService[Index]->setEnabled(false);
}

// Asked when the operator adds a service or re-numbers one on the output. The
// window is made active again once the dialog is gone: the activation reads
// the lists back, and a headless session does not do it by itself.
bool frmMain::AskChannel(int list, int service, const QString& key, const QString& text, const QString& image,
                         std::int16_t& channel, std::uint8_t& decrypt) {
    frmChannel& dialog = app::ChannelForm();
    dialog.Node = {key, text, image};
    dialog.ChannelSelectList = static_cast<std::int16_t>(list);
    dialog.ChannelSelectService = static_cast<std::int16_t>(service);
    dialog.ShowModal(this);
    activateWindow();
    channel = dialog.Channel;
    decrypt = dialog.Decrypt;
    SaysNothingWentToAnotherBox(dialog.LeftForAnotherBox());
    return dialog.PressCancel == model::False;
}
