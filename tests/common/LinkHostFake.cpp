/*
 * Records what the device link tells its host and answers the link's questions from those records.
 * Replies to the list commands pass through the two ParseList… entry points, which count the call
 * and then hand over to a test's own function if one is set, or else to ParseList, which rebuilds
 * one tree. ResetDeviceData also writes the shared device model, so its effects outlive the
 * object. TraceCapture works apart from this, through Qt's process-wide message handler and two
 * file globals, so one capture may live at a time.
 */
#include "common/LinkHostFake.h"

#include <QLoggingCategory>

#include "app/Utilities.h"
#include "link/ReplyFields.h"
#include "model/DeviceModel.h"

namespace testsupport {

using devlink::Button;
using devlink::Tree;

namespace {
QString ButtonKey(Button b, int side) {
    return QString::number(static_cast<int>(b)) + ":" + QString::number(side);
}
}  // namespace

void LinkHostFake::SetPanelText(const QString& key, const QString& text) {
    panels[key] = text;
    if (key == "Msg") messages << text;
}

void LinkHostFake::SetButtonEnabled(Button button, int side, bool enabled) {
    // Load and Save share one state for both sides, kept under side 0; ask Enabled for them with
    // side 0.
    if (button == Button::Load || button == Button::Save) side = 0;
    buttons_[ButtonKey(button, side)] = enabled;
}

bool LinkHostFake::Enabled(Button button, int side) const {
    return buttons_.value(ButtonKey(button, side), false);
}

QStringList& LinkHostFake::Nodes(Tree tree, int side) { return trees_[tree == Tree::Input ? 0 : 1][side]; }

int LinkHostFake::TreeNodeCount(Tree tree, int side) const {
    return static_cast<int>(trees_[tree == Tree::Input ? 0 : 1][side].size());
}

bool LinkHostFake::TreeHasKey(Tree tree, int side, const QString& key) const {
    return trees_[tree == Tree::Input ? 0 : 1][side].contains(key, Qt::CaseInsensitive);
}

void LinkHostFake::AddInformationNode(Tree tree, int side, const QString& key, const QString&) {
    Nodes(tree, side) << key;
}

void LinkHostFake::ResetDeviceData() {
    using namespace model;
    ++resetCalls;
    HardVersion = "0.00";
    SoftVersion.clear();
    SerialNumber.clear();
    DeviceModeWord.clear();
    WorkingMode[0] = WorkingMode[1] = 0;
    for (int s = 0; s < 2; ++s) {
        InputData[s].SatFrequency = InputData[s].SatSymbolRate = 0;
        InputData[s].SatLocked = InputData[s].DttLocked = 0;
        InputData[s].DttFrequency = 0;
        ServiceSelection[s].RemuxBitrate = 0;
        // Here `side` runs over the two trees, while `s` is the box's side.
        for (auto& side : trees_) side[s].clear();
    }
}

// Returns 0 on success. A time-out or an unreadable count gives 1 and leaves the old nodes alone,
// as does the 2 for an error reply without the error prefix.
int LinkHostFake::ParseList(Tree tree, QString& buffer, int side) {
    using devlink::ReplyKind;
    const ReplyKind kind = devlink::ClassifyReply(buffer);
    if (kind == ReplyKind::TimedOut) return 1;
    QStringList& nodes = Nodes(tree, side);
    if (kind == ReplyKind::Error) {
        if (!devlink::BeginsWithError(buffer)) return 2;
        nodes = QStringList{"Root"};
        return devlink::DeviceErrorCode(buffer).value_or(1);
    }
    const QStringList lines = app::TrimBeforeOk(buffer).split("\r\n");
    const auto count = devlink::ToInteger(devlink::From(lines[0], 2));
    if (!count) return 1;
    nodes = QStringList{"Root"};
    for (int i = 1; i <= *count; ++i) {
        // The count line is lines[0], so entries start at 1. With a count of 3 but lines.size() of
        // 3, i = 3 ends in 1, and the root and two nodes stay.
        if (i >= lines.size()) return 1;
        // On side 1 the line "5,abc" becomes "S15".
        nodes << "S" + QString::number(side) + lines[i].section(',', 0, 0);
    }
    return 0;
}

int LinkHostFake::ParseListTuner(QString& buffer, std::int16_t& side) {
    ++listTunerCalls;
    if (listTunerResult) return listTunerResult(buffer, side);
    return ParseList(Tree::Input, buffer, side);
}

int LinkHostFake::ParseListChannel(QString& buffer, std::int16_t& side) {
    ++listChannelCalls;
    if (listChannelResult) return listChannelResult(buffer, side);
    // Without a remultiplexer both inputs share the output tree of side 0.
    return ParseList(Tree::Output, buffer, model::IsRemultiplexer() ? side : 0);
}

namespace {
TraceCapture* g_capture = nullptr;
QtMessageHandler g_previous = nullptr;

void CaptureTrace(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Captured lines stop here; other categories go on to the handler that was installed before.
    if (g_capture && context.category && QByteArray(context.category) == "configurator.link") {
        g_capture->lines << message;
        return;
    }
    if (g_previous) g_previous(type, context, message);
}
}  // namespace

TraceCapture::TraceCapture() {
    g_capture = this;
    g_previous = qInstallMessageHandler(CaptureTrace);
    // Debug output of this category must be switched on, or its messages may never reach the
    // handler.
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.link.debug=true"));
}

TraceCapture::~TraceCapture() {
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(g_previous);
    g_capture = nullptr;
}

}  // namespace testsupport
