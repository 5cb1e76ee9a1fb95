#pragma once
// The main window as the device link sees it: status-bar panels, pictures,
// buttons, trees and the list parsers, forwarded to frmMain's controls.
#include "link/LinkHost.h"

class frmMain;

class MainLinkHost : public devlink::LinkHost {
public:
    explicit MainLinkHost(frmMain& window) : window_(window) {}

    void SetPanelText(const QString& key, const QString& text) override;
    QString PanelText(const QString& key) const override;
    void SetLinkPicture(int linkPhase) override;
    void SetHourglass(bool hourglass) override;
    void SetComMenuChecked(int index) override;
    void SetButtonEnabled(devlink::Button button, int side, bool enabled) override;
    bool ModeMenuEnabled() const override;
    bool NitMenuEnabled() const override;
    int ShownInputTab() const override;
    void ResetDeviceData() override;
    void RefreshLanguage() override;
    void ClearTree(devlink::Tree tree, int side) override;
    int TreeNodeCount(devlink::Tree tree, int side) const override;
    bool TreeHasKey(devlink::Tree tree, int side, const QString& key) const override;
    void AddInformationNode(devlink::Tree tree, int side, const QString& key, const QString& text) override;
    int ParseListTuner(QString& buffer, std::int16_t& side) override;
    int ParseListChannel(QString& buffer, std::int16_t& side) override;
    int UnreadListChannelLines(int side) const override;
    bool ApplyRunning() const override;

private:
    frmMain& window_;
    bool hourglass_ = false;  // the pointer the window shows now
};
