#pragma once
// What the device link needs of the main window. The window implements it and
// owns the Scheduler; the link never touches a widget itself.
#include <QString>
#include <cstdint>

namespace devlink {

enum class Button { TuneIn, TuneOut, AddService, RemoveService, RemoveAllService, Load, Save };
enum class Tree { Input, Output };  // TreeViewInput(side), TreeViewOutput(side)

class LinkHost {
public:
    virtual ~LinkHost() = default;

    // Status-bar panel "Msg" (status texts) or "Serial" (the port).
    virtual void SetPanelText(const QString& key, const QString& text) = 0;
    virtual QString PanelText(const QString& key) const = 0;
    // Status-bar panel "Status": the IconList picture whose 1-based number is linkPhase.
    virtual void SetLinkPicture(int linkPhase) = 0;
    // The main window's mouse pointer: hourglass while a command the operator
    // waits for is in progress, else the default one.
    virtual void SetHourglass(bool hourglass) = 0;
    // Serial menu: the check mark on cmdCOM(index) only (0 = "None").
    virtual void SetComMenuChecked(int index) = 0;
    // cmdTuneIn, cmdTuneOut, cmdAddService, cmdRemoveService, cmdRemoveAllService
    // of the side; cmdLoad and cmdSave ignore the side.
    virtual void SetButtonEnabled(Button button, int side, bool enabled) = 0;
    // Whether the menus menuMode and cmdNIT are enabled (they gate reads).
    virtual bool ModeMenuEnabled() const = 0;
    virtual bool NitMenuEnabled() const = 0;
    // The input tab the operator sees (TableInput): 0 or 1.
    virtual int ShownInputTab() const = 0;

    // Returns the device identity and read-back values to zero and empties
    // the panels, labels and trees that show them.
    virtual void ResetDeviceData() = 0;
    // Lays the window out for the device's types and raises the reads and
    // redraws that go with it (run after a good "VERSION" reply).
    virtual void RefreshLanguage() = 0;

    // Service trees: empty one, count its nodes, find a key (any letter case),
    // add an information node (last child of "Root", picture 7, scrolled into view).
    virtual void ClearTree(Tree tree, int side) = 0;
    virtual int TreeNodeCount(Tree tree, int side) const = 0;
    virtual bool TreeHasKey(Tree tree, int side, const QString& key) const = 0;
    virtual void AddInformationNode(Tree tree, int side, const QString& key, const QString& text) = 0;

    // The list parsers of the trees: 0 applied, 1 time-out or failed parse,
    // 2 error or empty reply, else the device's error code.
    virtual int ParseListTuner(QString& buffer, std::int16_t& side) = 0;
    virtual int ParseListChannel(QString& buffer, std::int16_t& side) = 0;
    // How many lines of the output list last applied for the side could not
    // be read (the parser leaves them out); 0 when it was read whole.
    virtual int UnreadListChannelLines(int /*side*/) const { return 0; }
    // Whether the apply dialog is sending a configuration to the box: it
    // counts a service already on the output as added.
    virtual bool ApplyRunning() const { return false; }
};

}  // namespace devlink
