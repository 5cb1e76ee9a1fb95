// The output service trees: the services the device puts on its output
// ("GETLISTCHANNEL"), rebuilt from every list, with their channel numbers and
// decrypt marks, and the clicks with which the operator selects a service,
// re-numbers it through the channel-number dialog or removes it. A
// remultiplexer gives each input its own output list and tree; other devices
// feed one list from both inputs, shown in tree 0 with "A - " / "B - " texts.
#include <QPushButton>
#include <algorithm>
#include <optional>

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

// One service line of an output list, as read.
struct ListedService {
    QString Id;    // the first field exactly as listed
    QString Type;  // trimmed
    QString Name;  // as listed: its commas and its leading blank kept
    int Channel = 0;
    QString ChannelText;  // trimmed
    int Decrypt = 0;
    int Source = 0;  // shared lists only
    int NewIdFlag = 0;
    QString NewId;  // trimmed; shared lists only
};

// The fields after the name are numbers, so a line is read from its end: the
// id and the type are its first two fields, the last `numbers` fields are
// numbers (the channel number first), and the name is everything between,
// commas included. Nothing when the line has too few fields or one of those
// is no number.
std::optional<ListedService> ReadFromTheEnd(const QStringList& fields, int numbers, QList<int>& values) {
    const qsizetype name = fields.size() - numbers;
    if (name < 3) return std::nullopt;
    values.clear();
    for (qsizetype i = name; i < fields.size(); ++i) {
        int value = 0;
        if (!NumberField(fields[i], value)) return std::nullopt;
        values.append(value);
    }
    ListedService line;
    line.Id = fields[0];
    line.Type = fields[1].trimmed();
    line.Name = fields.mid(2, name - 2).join(',');
    line.Channel = values[0];
    line.ChannelText = fields[name].trimmed();
    return line;
}

bool IsFlag(int value) { return value == 0 || value == 1; }

// The forms a box sends its output list lines in, by the numbers after the
// name:
// - the full form: channel number, decrypt flag, source side, new-id flag
//   and new id, the new id left out when the new-id flag is 0; sent for a
//   shared list, and by a box that names no working mode (which counts as
//   a remultiplexer);
// - a remultiplexer's short forms: channel number and decrypt flag, or the
//   channel number alone. A box whose Common Interface is "FREE" has no CAM
//   and sends no decrypt flag; any other box is read with it first.
enum class LineForms { Full, FullThenShort, Short };

// A line is read in the forms of its box, in that order, first only where
// the flags are 0 or 1: a name whose last comma pieces are numbers thus
// keeps them, instead of giving one of them as the channel number and the
// channel number as a flag. A line that fits no form so is read in the
// first that gives numbers (any source side but 0 is input B, any decrypt
// value but 0 descrambles).
std::optional<ListedService> ReadOutputLine(const QString& text, LineForms forms, bool decryptSent) {
    const QStringList fields = text.split(',');
    QList<int> v;
    for (const bool strict : {true, false}) {
        if (forms != LineForms::Short) {
            for (const bool newId : {true, false}) {
                std::optional<ListedService> line = ReadFromTheEnd(fields, newId ? 5 : 4, v);
                if (!line || (!newId && v[3] != 0)) continue;
                if (strict && !(IsFlag(v[1]) && IsFlag(v[2]) && IsFlag(v[3]))) continue;
                line->Decrypt = v[1];
                line->Source = v[2];
                line->NewIdFlag = v[3];
                if (newId) line->NewId = fields.last().trimmed();
                return line;
            }
        }
        if (forms == LineForms::Full) continue;
        for (const bool decrypt : {decryptSent, !decryptSent}) {
            std::optional<ListedService> line = ReadFromTheEnd(fields, decrypt ? 2 : 1, v);
            if (!line || (strict && decrypt && !IsFlag(v[1]))) continue;
            line->Decrypt = decrypt ? v[1] : 0;
            return line;
        }
    }
    return std::nullopt;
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
    if (OutputValuesUnknown(side)) return head.chopped(4);  // no " - [" without a channel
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
    const bool decryptSent = model::CiType != QStringLiteral("FREE");
    const LineForms forms =
        !remux ? LineForms::Full : (model::DeviceModeNamed ? LineForms::Short : LineForms::FullThenShort);
    // A line that cannot be read is left out, and so is one the reply lacks;
    // the others are all shown, and the root keeps the count.
    const int listed = std::min(count, static_cast<int>(lines.size()) - 1);
    int unread = count - listed;
    for (int n = 1; n <= listed; ++n) {
        const std::optional<ListedService> line = ReadOutputLine(lines[n], forms, decryptSent);
        if (!line) {
            ++unread;
            continue;
        }
        // Any side but A is input B; the key carries the digit the other
        // handlers look for.
        const int source = remux ? s : (line->Source == 0 ? 0 : 1);
        const QString key = "S" + QString::number(source) + line->Id;
        if (!tree.Item(key)) {
            QString text = remux ? QString() : QString(source == 0 ? "A - " : "B - ");
            text += "[" + line->Id + "]" + line->Name;
            if (line->Channel != 0) text += " - " + onChannel + " [" + line->ChannelText + "]";
            if (line->Decrypt != 0) text += " - " + decryptText;
            if (!remux && line->NewIdFlag != 0) text += " - " + newIdText + " [" + line->NewId + "]";
            const int picture = ServiceTypeOf(line->Type).Picture;
            if (KeyedTreeNode* added = tree.Add(root, TreeRelationship::Child, key, text, picture)) {
                SetOutputServiceData(*added, {line->Id, line->Channel, line->Decrypt, line->Name});
                added->EnsureVisible();
            }
        }
        // The service is on the output: its input node says so.
        if (KeyedTreeNode* onInput = input.Item(key); onInput && onInput->Image() != platform::IconTelevision)
            onInput->SetImage(platform::IconTelevision);
    }
    SetUnreadLines(*root, unread);

    root->SetSelected(true);
    PaintTree(tree, false);
    cmdRemoveService[outputSide]->setEnabled(false);
    EmptyOutputSelection(outputSide);
    FocusAfterList();
    return 0;
}

int frmMain::OutputLinesUnread(int outputSide) const {
    if (outputSide < 0 || outputSide > 1) return 0;
    const KeyedTreeNode* root = TreeViewOutput[outputSide]->Item(RootKey);
    return root ? UnreadLinesOf(*root) : 0;
}

void frmMain::EmptyOutputSelection(int record) {
    model::ServiceSelectionRecord& selection = model::ServiceSelection[record];
    selection.OutputKey.clear();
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
    if (AddStillWaiting(source)) return;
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

    if (!AskRemoval(Index, selected.OutputKey)) return;
    const KeyedTree& tree = *TreeViewOutput[Index];
    if (tree.Count() > 0) {
        const bool services = tree.FindNode(NoServiceKey) == 0;
        cmdRemoveAllService[Index]->setEnabled(services);
        cmdRemoveService[Index]->setEnabled(services);
    }
    EmptyInputSelection(Index);
    ShowStatus(LanguageText(108) + " ...");
}
