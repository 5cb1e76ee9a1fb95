#pragma once
// A recording stand-in for the main window, for driving the device link
// without widgets: it keeps what the link shows (status texts, picture,
// pointer, buttons, menu check) and small service trees made of node keys.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <ostream>

#include "link/LinkHost.h"

namespace testsupport {

class LinkHostFake : public devlink::LinkHost {
public:
    void SetPanelText(const QString& key, const QString& text) override;
    QString PanelText(const QString& key) const override { return panels.value(key); }
    void SetLinkPicture(int linkPhase) override { picture = linkPhase; }
    void SetHourglass(bool on) override { hourglass = on; }
    void SetComMenuChecked(int index) override { comChecked = index; }
    void SetButtonEnabled(devlink::Button button, int side, bool enabled) override;
    bool ModeMenuEnabled() const override { return modeMenu; }
    bool NitMenuEnabled() const override { return nitMenu; }
    int ShownInputTab() const override { return shownTab; }
    bool ApplyRunning() const override { return applyRunning; }
    void ResetDeviceData() override;
    void RefreshLanguage() override { ++refreshLanguageCalls; }
    void ClearTree(devlink::Tree tree, int side) override { Nodes(tree, side).clear(); }
    int TreeNodeCount(devlink::Tree tree, int side) const override;
    bool TreeHasKey(devlink::Tree tree, int side, const QString& key) const override;
    void AddInformationNode(devlink::Tree tree, int side, const QString& key, const QString& text) override;
    // A plain list parser: the error code of an "ERROR" reply (leaving the
    // root), else one node per announced line keyed "S", side digit, id.
    int ParseListTuner(QString& buffer, std::int16_t& side) override;
    int ParseListChannel(QString& buffer, std::int16_t& side) override;

    QStringList& Nodes(devlink::Tree tree, int side);
    bool Enabled(devlink::Button button, int side) const;

    QMap<QString, QString> panels;  // "Msg", "Serial"
    QStringList messages;           // every "Msg" text in order
    int picture = 0;
    bool hourglass = false;
    int comChecked = -1;
    bool modeMenu = false;
    bool nitMenu = false;
    int shownTab = 0;
    bool applyRunning = false;
    int refreshLanguageCalls = 0;
    int resetCalls = 0;
    int listTunerCalls = 0;
    int listChannelCalls = 0;
    // When set, replaces the plain list parsers (tests of the completions).
    std::function<int(QString&, int)> listTunerResult;
    std::function<int(QString&, int)> listChannelResult;

private:
    int ParseList(devlink::Tree tree, QString& buffer, int side);
    QMap<QString, bool> buttons_;
    QStringList trees_[2][2];
};

// Collects the serial trace (">>>> TX : ...", "<<<< RX : ...", "---- Timeout
// !!!") while it lives, the line ends cut as the logger cuts them.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    QStringList lines;
};

}  // namespace testsupport

// Readable QString and QStringList values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}
