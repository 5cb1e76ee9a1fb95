// The output service trees: the services the device puts on its output
// ("GETLISTCHANNEL"), rebuilt from every list, with their channel numbers and
// decrypt marks, and the clicks with which the operator selects a service,
// re-numbers it through the channel-number dialog or removes it. A
// remultiplexer gives each input its own output list and tree; other devices
// feed one list from both inputs, shown in tree 0 with "A - " / "B - " texts.
#include <QPushButton>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "app/ValueTexts.h"
#include "dialogs/frmChannel.h"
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

bool IsFlag(int value) { return value == 0 || value == 1; }

// After its name a line carries the channel number, the decrypt flag, the
// source side, the new-id flag and the new id. A shared list's line carries
// the first four, and the new id too when its flag is set; a
// remultiplexer's line needs the channel number only, and its fields 6 to 8,
// when it carries them, are not read: they only have to have the shared
// list's shape, so that the numbers of a name are not taken for them.
constexpr int kMostAfterName = 5;

// The line read with `after` fields after the name, the name being
// everything between the type and them, commas included. `strict` wants
// the decrypt flag, the source side and the new-id flag 0 or 1; otherwise
// any number passes (any source side but 0 is input B, any decrypt value but
// 0 descrambles). Nothing when the line does not fit so.
std::optional<ListedService> ReadWithFieldsAfterName(const QStringList& fields, int after, bool shared,
                                                     bool strict) {
    const qsizetype name = fields.size() - after;
    if (after < (shared ? 4 : 1) || after > kMostAfterName || name < 3) return std::nullopt;
    QList<int> v;
    for (qsizetype i = name; i < fields.size(); ++i) {
        bool ok = false;
        v.append(fields[i].trimmed().toInt(&ok));
        if (!ok) return std::nullopt;
    }
    for (int i = 1; strict && i < std::min(after, 4); ++i)
        if (!IsFlag(v[i])) return std::nullopt;
    if (shared && after == 4 && v[3] != 0) return std::nullopt;  // the new id is missing
    ListedService line;
    line.Id = fields[0];
    line.Type = fields[1].trimmed();
    line.Name = fields.mid(2, name - 2).join(',');
    line.Channel = v[0];
    line.ChannelText = fields[name].trimmed();
    line.Decrypt = after >= 2 ? v[1] : 0;
    if (shared) {
        line.Source = v[2];
        line.NewIdFlag = v[3];
        if (after == 5) line.NewId = fields.last().trimmed();
    }
    return line;
}

// The lines of one output list. A line is read with the name as its third
// field wherever its numbers fit that (the channel number a number, the flags
// 0 or 1). Only a line that does not fit so has a name holding commas; it is
// read with as many fields after its name as the list's other lines carry
// (the most usual count first), else in the forms its kind of box sends (the
// longest first), and only then with flags that are no 0 or 1. Nothing for
// a line that cannot be read at all.
std::vector<std::optional<ListedService>> ReadOutputLines(const QStringList& lines, bool shared) {
    std::vector<QStringList> fields;
    std::vector<std::optional<ListedService>> read;
    std::map<int, int> carried;  // fields after the name -> lines that carry so many
    for (const QString& line : lines) {
        fields.push_back(line.split(','));
        const int after = static_cast<int>(fields.back().size()) - 3;
        read.push_back(ReadWithFieldsAfterName(fields.back(), after, shared, true));
        if (read.back()) ++carried[after];
    }
    // The counts of fields after the name to try, in order.
    std::vector<int> tried;
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) tried.push_back(it->first);
    std::stable_sort(tried.begin(), tried.end(), [&](int a, int b) { return carried.at(a) > carried.at(b); });
    const std::vector<int> forms = shared ? std::vector<int>{5, 4} : std::vector<int>{5, 4, 2, 1};
    for (const int after : forms)
        if (std::find(tried.begin(), tried.end(), after) == tried.end()) tried.push_back(after);

    for (std::size_t n = 0; n < read.size(); ++n) {
        if (read[n]) continue;
        const int own = static_cast<int>(fields[n].size()) - 3;
        for (const bool strict : {true, false}) {
            if (!strict) read[n] = ReadWithFieldsAfterName(fields[n], own, shared, false);
            for (auto after = tried.begin(); !read[n] && after != tried.end(); ++after)
                read[n] = ReadWithFieldsAfterName(fields[n], *after, shared, strict);
            if (read[n]) break;
        }
    }
    return read;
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
    // No " - [" without a channel: none the box has not reported, nor one
    // the panel does not show.
    if (OutputValuesUnknown(side) || !outputChannelShown_[side]) return head.chopped(4);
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
    // A line that cannot be read is left out, and so is one the reply lacks;
    // the others are all shown, and the root keeps the count.
    const int listed = std::min(count, static_cast<int>(lines.size()) - 1);
    const std::vector<std::optional<ListedService>> read = ReadOutputLines(lines.mid(1, listed), !remux);
    int unread = count - listed;
    for (const std::optional<ListedService>& line : read) {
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
    model::RaiseWrite(model::StateServiceAdd, source, app::ChannelForm().ShownUnder());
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
