// The output service trees: the services the device puts on its output
// ("GETLISTCHANNEL"), rebuilt from every list, with their channel numbers and
// decrypt marks, and the clicks with which the operator selects a service,
// re-numbers it through the channel-number dialog or removes it. A
// remultiplexer gives each input its own output list and tree; other devices
// feed one list from both inputs, shown in tree 0 with "A - " / "B - " texts.
#include <QPushButton>

#include "app/LanguageTexts.h"
#include "app/ValueTexts.h"
#include "main/OutputServiceData.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/KeyedTree.h"

using platform::KeyedTree;
using platform::KeyedTreeNode;
using platform::TreeRelationship;

namespace {

const QString RootKey = QStringLiteral("Root");
const QString NoServiceKey = QStringLiteral("NOSERVICE");

// A number field of a list line; blanks around it do not count.
bool NumberField(const QString& field, int& value) {
    bool ok = false;
    value = field.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

QString frmMain::OutputRootText(int side) const {
    const model::OutputRecord& output = model::OutputData[side];
    QString head, name;
    float mhz = 0;
    if (model::IsDvbtOutput(side)) {
        head = "DVB-T - [";
        name = output.DvbtChannelName;
        mhz = output.DvbtFrequency;
    } else if (model::IsDvbcOutput(side)) {
        head = "DVB-C - [";
        name = output.DvbcChannelName;
        mhz = output.DvbcFrequency;
    } else if (model::IsDvbsOutput(side)) {
        head = model::DualInput == model::True ? "DVB-S/S2 - [" : "DVB-S - [";
        name = output.DvbsChannelName;
        mhz = output.DvbsFrequency;
    } else {
        return QString();
    }
    const QString frequency = app::FrequencyText(mhz) + " MHz]";
    return name.isEmpty() ? head + frequency : head + name + " - " + frequency;
}

int frmMain::ParseListChannel(QString& buffer, std::int16_t& side) {
    if (side < 0 || side > 1) return 1;
    const int s = side;
    const bool remux = model::IsRemultiplexer();
    const int outputSide = OutputSideOf(s);
    KeyedTree& tree = *TreeViewOutput[outputSide];
    KeyedTree& input = *TreeViewInput[s];

    QStringList lines;
    int count = 0;
    int result = 0;
    const ListReading reading = ReadListReply(buffer, lines, count, result);
    if (reading == ListReading::Done) return result;
    if (reading == ListReading::DeviceError) {
        tree.Clear();
        if (!AddTreeRoot(tree, OutputRootText(outputSide), platform::IconTelevision)) return 1;
        cmdRemoveService[outputSide]->setEnabled(false);
        return DeviceErrorResult(buffer);
    }

    // The output tree is rebuilt from every list.
    tree.Clear();
    KeyedTreeNode* root = AddTreeRoot(tree, OutputRootText(outputSide), platform::IconTelevision);
    if (!root) return 1;

    const QString onChannel = LanguageText(179);
    const QString decryptText = LanguageText(181);
    const QString newIdText = LanguageText(243);
    for (int n = 1; n <= count; ++n) {
        if (n >= lines.size()) return 1;
        const QStringList fields = lines[n].split(',');
        // A remultiplexer lists id, type, name, channel and maybe the decrypt
        // flag; a shared list adds decrypt, source side and the new-id flag.
        if (fields.size() < (remux ? 4 : 7)) return 1;
        int channel = 0, decrypt = 0, source = s, newIdFlag = 0;
        if (!NumberField(fields[3], channel)) return 1;
        if (fields.size() > 4 && !NumberField(fields[4], decrypt)) return 1;
        if (!remux) {
            if (!NumberField(fields[5], source) || !NumberField(fields[6], newIdFlag)) return 1;
            if (newIdFlag != 0 && fields.size() < 8) return 1;
            // Any side but A is input B; the key carries the digit the other
            // handlers look for.
            source = source == 0 ? 0 : 1;
        }

        const QString key = "S" + QString::number(source) + fields[0];
        if (!tree.Item(key)) {
            QString text = remux ? QString() : QString(source == 0 ? "A - " : "B - ");
            text += "[" + fields[0] + "]" + fields[2];
            if (channel != 0) text += " - " + onChannel + " [" + fields[3].trimmed() + "]";
            if (decrypt != 0) text += " - " + decryptText;
            if (!remux && newIdFlag != 0) text += " - " + newIdText + " [" + fields[7].trimmed() + "]";
            const int picture = ServiceTypeOf(fields[1].trimmed()).Picture;
            if (KeyedTreeNode* added = tree.Add(root, TreeRelationship::Child, key, text, picture)) {
                SetOutputServiceData(*added, {fields[0], channel, decrypt, fields[2]});
                added->EnsureVisible();
            }
        }
        // The service is on the output: its input node says so.
        if (KeyedTreeNode* listed = input.Item(key); listed && listed->Image() != platform::IconTelevision)
            listed->SetImage(platform::IconTelevision);
    }

    root->SetSelected(true);
    PaintTree(tree, false);
    cmdRemoveService[outputSide]->setEnabled(false);
    EmptyOutputSelection(outputSide);
    FocusAfterList();
    return 0;
}

void frmMain::EmptyOutputSelection(int record) {
    model::ServiceSelectionRecord& selection = model::ServiceSelection[record];
    // The scheduler takes the id of a removal from this key when it sends it.
    if (!model::IsRaised(model::CommandServiceRemove[record])) selection.OutputKey.clear();
    selection.OutputText.clear();
    selection.OutputImage = "0";
}

void frmMain::TreeViewOutput_Collapse(int /*Index*/, KeyedTreeNode* Node) {
    if (Node && Node->Key() == RootKey) Node->SetExpanded(true);
}

void frmMain::TreeViewOutput_MouseUp(int Index, Qt::MouseButton Button, const QPoint& Pos) {
    KeyedTree& tree = *TreeViewOutput[Index];
    KeyedTreeNode* node = tree.HitTest(Pos);
    if (!node) return;
    const bool remux = model::IsRemultiplexer();
    // A shared output list keeps its selection in record 0.
    model::ServiceSelectionRecord& selected = model::ServiceSelection[remux ? Index : 0];

    if (node->Key() != RootKey) {
        // While the device reports no service, and on the information node,
        // there is nothing to pick.
        if (tree.FindNode(NoServiceKey) == 0 && IsServiceKey(node->Key())) {
            node->SetSelected(true);
            cmdRemoveService[Index]->setEnabled(true);
            selected.OutputKey = node->Key();
            selected.OutputText = node->Text();
            selected.OutputImage = QString::number(node->Image());
            ShowStatus(LanguageText(153) + " " + node->Text());
        }
    } else {
        node->SetSelected(true);
        cmdRemoveService[Index]->setEnabled(false);
        EmptyOutputSelection(Index);
        ShowStatus(LanguageText(152) + " " + node->Text());
    }
    PaintTree(tree, true);
    UpdateRemoveAll(Index);

    if (Button != Qt::RightButton) return;
    const model::ServiceSelectionRecord& record = model::ServiceSelection[Index];
    if (!HoldsService(record.OutputKey, record.OutputImage, record.OutputText) ||
        node->Key().compare(record.OutputKey, Qt::CaseInsensitive) != 0)
        return;
    // Taken now: a list applied while the dialog is open empties the selection.
    const QString key = record.OutputKey;
    const int source = remux ? Index : (key.startsWith("S0") ? 0 : 1);
    std::int16_t channel = 0;
    std::uint8_t decrypt = 0;
    // The device takes a second "SERVICEADD" of a service on the output as
    // its new channel number and decrypt choice. Cancel sends nothing and
    // leaves the add-service slot alone.
    if (!AskChannel(Index, source, key, record.OutputText, record.OutputImage, channel, decrypt)) return;
    model::ServiceAddId[source] = ServiceIdOf(key);
    model::ServiceAddLcn[source] = channel;
    model::ServiceAddDecrypt[source] = decrypt;
    model::ServiceAddWithLcn[source] = model::True;
    model::CommandServiceAdd[source] = model::True;
}

void frmMain::TreeViewOutput_DblClick(int Index, KeyedTreeNode* Node) {
    model::ServiceSelectionRecord& selected = model::ServiceSelection[Index];
    // Only the service under the pointer, the one the first click selected,
    // is removed; a double click on empty space removes nothing.
    if (!Node || Node->Key().compare(selected.OutputKey, Qt::CaseInsensitive) != 0 ||
        !HoldsService(selected.OutputKey, selected.OutputImage, selected.OutputText))
        return;

    if (model::IsRemultiplexer()) {
        model::CommandServiceRemove[Index] = model::True;
    } else {
        // In the shared list a service of input B is removed through side B.
        const int source = selected.OutputKey.startsWith("S0") ? 0 : 1;
        model::ServiceSelection[source].OutputKey = selected.OutputKey;
        model::CommandServiceRemove[source] = model::True;
    }
    const KeyedTree& tree = *TreeViewOutput[Index];
    if (tree.Count() > 0) {
        const bool services = tree.FindNode(NoServiceKey) == 0;
        cmdRemoveAllService[Index]->setEnabled(services);
        cmdRemoveService[Index]->setEnabled(services);
    }
    EmptyInputSelection(Index);
    ShowStatus(LanguageText(108) + " ...");
}
