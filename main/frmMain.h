#pragma once
// The configurator's main window: input tab set on the left, output tab set on
// the right, one panel per side on each, the menu bar, the status bar and the
// timers that drive the link and the display. Control names are the designed
// ones; controls that exist once per side are C++ arrays indexed 0 for A and 1
// for B, or pairs named _A and _B.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

#include "app/ValueTexts.h"
#include "dialogs/DialogFrame.h"
#include "link/Scheduler.h"
#include "main/frmMainLink.h"
#include "platform/ImageList.h"

class DialogFrame;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace platform {
class KeyedStatusBar;
class KeyedTree;
class KeyedTreeNode;
class LedBar;
class LedRound;
class SevenSegment;
class TabSet;
}  // namespace platform

// The controls of one input panel that the design names with _A and _B.
struct InputPanelControls {
    QLabel* lblTunerIndex[8] = {};  // caption labels of rows 1 to 8
    QLabel* lblTuner[8] = {};       // value labels of rows 1 to 8
    platform::LedRound* ledTunerLocked = nullptr;
    QLabel* lblLockSat = nullptr;
    QLabel* lblInputBitrateInput_index = nullptr;
    QLabel* lblInputBitrateInput = nullptr;
    QLabel* lblNetworkIdInput_index = nullptr;
    QLabel* lblNetworkIdInput = nullptr;
    QLabel* lblTransportIdInput_index = nullptr;
    QLabel* lblTransportIdInput = nullptr;
    QLabel* lblLevel = nullptr;
    platform::LedBar* ledLevel = nullptr;
    QLabel* lblQuality = nullptr;
    platform::LedBar* ledQuality = nullptr;
    QLabel* lblDownload_index = nullptr;
    platform::LedBar* ledDownload = nullptr;
    platform::LedRound* ledTunerDownload = nullptr;
    QLabel* lblDownload = nullptr;
    QGroupBox* frmServiceFilter = nullptr;
};

// The controls of one output panel that the design names with _A and _B.
struct OutputPanelControls {
    QLabel* lblModulatorIndex[8] = {};
    QLabel* lblModulator[8] = {};
    platform::LedRound* ledChannelLocked = nullptr;
    QLabel* lblLockChannel = nullptr;
    platform::LedRound* ledChannelOverflow = nullptr;
    QLabel* lblOverflowChannel = nullptr;
    QLabel* lblInputBitrateRemux_index = nullptr;
    QLabel* lblInputBitrateRemux = nullptr;
    QLabel* lblInputBitrateOutput_index = nullptr;
    QLabel* lblInputBitrateOutput = nullptr;
    QLabel* lblNetworkIdOutput_index = nullptr;
    QLabel* lblNetworkIdOutput = nullptr;
    QLabel* lblTransportIdOutput_index = nullptr;
    QLabel* lblTransportIdOutput = nullptr;
    QLabel* lblFIFOLevel = nullptr;
    platform::LedBar* ledFifoLevelMed = nullptr;
    QLabel* lblFIFOMax = nullptr;
    platform::LedBar* ledFifoLevelMax = nullptr;
    QGroupBox* frmOverflow = nullptr;
    platform::SevenSegment* counterChannelOverflow = nullptr;
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Device link: the scheduler owns the serial control RS232, its tick
    // TimerSerial and the reply time-out TimerReset; the window lends it its
    // controls through the adapter.
    std::unique_ptr<MainLinkHost> LinkAdapter;
    std::unique_ptr<devlink::Scheduler> Link;
    QTimer& TimerSerial;
    QTimer& TimerReset;
    platform::SerialControl& RS232;
    int ShownLinkPhase = 0;  // picture now in the "Status" panel

    // Controls without a face.
    QTimer TimerRefresh;           // 200 ms status display
    QTimer TimerCam;               // 1000 ms Common Interface menu upkeep
    platform::ImageList IconList;  // 22 pictures, numbered from 1

    platform::KeyedStatusBar* StatusBar = nullptr;  // panels "Caption", "Msg", "Serial", "Status"

    platform::TabSet* TableInput = nullptr;   // tab 0 input A, tab 1 input B
    platform::TabSet* TableOutput = nullptr;  // tab 0 output A, tab 1 output B

    // Control arrays of the panels, index 0 on tab 0 (A), 1 on tab 1 (B).
    QPushButton* cmdTuneIn[2] = {};
    QPushButton* cmdAddService[2] = {};
    QComboBox* cmbServiceCA[2] = {};    // "All", "Free to Air", "Scrambled  "
    QComboBox* cmbServiceType[2] = {};  // "All", "Video", "Radio", "Data "
    platform::KeyedTree* TreeViewInput[2] = {};
    QPushButton* cmdTuneOut[2] = {};
    QPushButton* cmdRemoveService[2] = {};
    QPushButton* cmdRemoveAllService[2] = {};
    platform::KeyedTree* TreeViewOutput[2] = {};

    // Takes the keyboard focus after a service list was rebuilt; does nothing when pressed.
    QPushButton* cmdFocus = nullptr;

    // The _A / _B controls, stored per side so that code can walk both sides;
    // the designed names below refer into these.
    InputPanelControls InputPanel[2];
    OutputPanelControls OutputPanel[2];

    // Menu bar.
    QMenu* menuFile = nullptr;
    QAction* cmdLoad = nullptr;
    QAction* cmdSave = nullptr;
    QAction* cmdExit = nullptr;
    QMenu* menuSerial = nullptr;
    QAction* cmdCOM[17] = {};       // 0 "None"; 1 to 16 made by the first activation
    QAction* cmdRefresh = nullptr;  // an item on the bar itself
    QMenu* menuConfig = nullptr;
    QAction* cmdLanguageSelect = nullptr;
    QAction* cmdSplash = nullptr;
    QAction* cmdReset = nullptr;
    QAction* cmdWorkingMode = nullptr;
    QAction* cmdAdvanced = nullptr;
    QMenu* menuMode = nullptr;
    QAction* cmdMode[7] = {};   // 0 normal, 1 to 6 module 1 to 6
    QAction* cmdNIT = nullptr;  // an item on the bar itself
    QMenu* menuCI = nullptr;
    QAction* cmdCamInfo = nullptr;
    QMenu* cmdCamMode = nullptr;
    QAction* cmdCamModeNormal = nullptr;
    QAction* cmdCamModeReset = nullptr;
    QAction* cmdCamConfig = nullptr;
    QMenu* menuLanguage = nullptr;
    QAction* cmdLanguage[3] = {};  // English, Italian, French
    QMenu* menuHelp = nullptr;
    QAction* cmdHelp = nullptr;
    QAction* cmdAbout = nullptr;

    // False until the first activation has built the Serial menu and connected.
    bool FirstActivationDone = false;

    // Lays the window out for InputType, OutputType and DeviceModeWord, writes
    // every caption and menu text in LanguageCode and raises the tuner and
    // list reads and the redraw flags of the sides present.
    void RefreshLanguage();

    void Form_Load();
    void Form_Activate();
    void Form_Unload();

    void TableInput_Click(int PreviousTab);
    void TableOutput_Click(int PreviousTab);
    void cmdLanguage_Click(int Index);
    // The Serial menu: check marks, the "Serial" and "Msg" panels and the
    // controls that need a device; the device link opens and closes the port.
    void cmdCOM_Click(int Index);

    // Tune In
    // The input panel's Tune In: opens the tuning dialog of the side's input
    // kind and, once it has closed, raises or withdraws the side's tuner
    // write and reports it in the status bar.
    void cmdTuneIn_Click(int Index);
    // Connects cmdTuneIn[0] and cmdTuneIn[1] to cmdTuneIn_Click.
    void ConnectTuneIn();
    // Shows a tuning dialog modally for a side and, once it has closed,
    // writes status text n + " ..." and raises the write of WriteState under
    // the generation the dialog showed its values under (Tune), or
    // withdraws a pending one (Cancel). A dialog not shown, as the box has
    // not reported its values yet, changes no request; `open`, the
    // command's handler, opens it once they are read (SaysValuesNotRead).
    void RunTuningDialog(DialogFrame& dialog, int Index, int StatusText, int WriteState,
                         const std::function<void()>& open);
    // Tune In (end)

    // What was asked of one box never goes to another: a dialog left because
    // another box answered while it was open (DialogFrame::LeftForAnotherBox),
    // or a question answered after another box answered, sends nothing. When
    // `anotherBoxAnswered`, the status bar says so until the operator's next
    // command, and the caller writes no text of its own; returns it.
    bool SaysNothingWentToAnotherBox(bool anotherBoxAnswered);
    // A dialog that was not shown because the box has not reported the
    // values it shows yet (DialogFrame::NotShownUntilRead) sends nothing:
    // its read is raised unless it is on its way, and the command waits for
    // it (WaitForValues). Returns whether the dialog was not shown.
    bool SaysValuesNotRead(const DialogFrame& dialog, const std::function<void()>& open);
    // A command whose window waits for the values of `read`: the status bar
    // says what the box has not reported and how its read stands (being
    // read, refused with the box's code, not answered ...), as that changes,
    // and once nothing is missing any more (`waits` gives no read) `open`,
    // the command's own handler, runs again and opens the window, as soon as
    // no other modal window or menu is up. Another command of the operator
    // ends the wait; so do a lost port and another box answering, which the
    // status bar then says.
    using ValuesWait = std::function<std::optional<DialogFrame::BoxRead>()>;
    void WaitForValues(const DialogFrame::BoxRead& read, ValuesWait waits, std::function<void()> open);
    // The operator's command: a window waiting for its values no longer
    // opens by itself, and its note leaves the panel. Every item of the
    // menus but a language and every button of the window pass here before
    // their own handler (WatchOperatorCommands), and so do the window's
    // status text (ShowStatus), the end of what the panel holds
    // (EndHeldTexts), its notes (ShowCommandNote), the Serial menu's ports
    // and the service filters.
    void OperatorCommand();
    // A command that writes no status text of its own (Refresh, Reset,
    // Mode, Working Mode, Load Config, an apply): what the panel holds ends.
    void EndHeldTexts();
    // A note of the operator's command, held as the link's notes are
    // (devlink::Scheduler::ShowNote).
    void ShowCommandNote(const devlink::Scheduler::HeldText& text, int state = -1, int side = 0);

    // NIT and CI > Config
    // The NIT menu: the NIT dialog for side A, or on a remultiplexer for the
    // input on view; an accepted dialog raises the side's NIT write and says
    // so in the status bar, a cancelled one withdraws it quietly.
    void cmdNIT_Click();
    // CI > Config: the CAM settings dialog on CamSettings; an accepted dialog
    // copies its values back and raises the CAM working-mode write.
    void cmdCamConfig_Click();
    // Connects cmdNIT and cmdCamConfig to their handlers.
    void ConnectNitCam();
    // NIT and CI > Config (end)

    // CI > Info and Config > Working Mode
    // Shows the module information window, then the status text.
    void cmdCamInfo_Click();
    // Shows the working-mode dialog with the device's mode; an applied
    // dialog's mode becomes WorkingMode(0) and raises its write.
    void cmdWorkingMode_Click();
    void ConnectCamInfoAndWorkingMode();
    // CI > Info and Config > Working Mode (end)

    // Configuration files
    // File > Save Config: one file per channel (two on a two-input box),
    // each through its save dialog; File > Load Config: a file of the
    // selected tabs' kind into the pending configuration, then the apply
    // dialog. Both pause TimerCam while they run.
    void cmdSave_Click();
    // Loads nothing while this box has not reported the tuning and the
    // channel that a file falls back on (the status bar says so, the read
    // is raised), nor once another box has answered while the file dialog
    // was open.
    void cmdLoad_Click();
    // The first of those: says why and returns true while the box's values
    // are not read.
    bool SaysLoadWaits(int inputSide);
    // Asks for a file name and saves channel Side into it; FileSuffix goes
    // into the proposed name (" Channel A").
    void WriteConfigFile(int Side, const QString& FileSuffix);
    // Connects cmdSave and cmdLoad.
    void ConnectConfigFiles();
    // Configuration files (end)

    // Tune Out
    // The output panel's Tune Out: opens the channel dialog of the side's
    // output kind (one function per kind) and, once it has closed, raises or
    // withdraws the channel write and reports it in the status bar. Any
    // other output kind does nothing.
    void cmdTuneOut_Click(int Index);
    void ConnectTuneOut();
    void TuneOutDvbt(int Index);
    void TuneOutCable(int Index);
    void TuneOutSatellite(int Index);
    // Tune Out (end)

    // Timer handlers; the scheduler, the reply time-out, the status display
    // and the Common Interface menu upkeep fill them in.
    void TimerSerial_Timer();
    void TimerReset_Timer();
    void TimerRefresh_Timer();
    void TimerCam_Timer();

    // ---- Service trees, commands and CI menu ----------------------------
    // The list parsers that the scheduler calls with a complete reply of
    // "GETLISTTUNER" / "GETLISTCHANNEL" for a side. Result: 0 applied, 1 a
    // time-out or a parse that failed part-way, 2 an error or empty reply,
    // else the device's error code (the number after "ERROR"). An output
    // list is applied without the lines that cannot be read.
    int ParseListTuner(QString& buffer, std::int16_t& side);
    int ParseListChannel(QString& buffer, std::int16_t& side);
    // How many lines of the list that output tree shows could not be read.
    int OutputLinesUnread(int outputSide) const;

    // 1-based position of the first node whose key equals sNodKey in any
    // letter case; 0 when there is none.
    int FindNode(const platform::KeyedTree& Nodes, const QString& sNodKey) const;

    // The root texts of the trees as the device's tuning reads now; the
    // display rewrites the roots with these when it redraws a side. A root
    // names the input's tuning or the output's channel only while the side's
    // panel shows it, so that a value the panel has forgotten is not named in
    // the tree either, and one it shows again is named there at once.
    QString InputRootText(int side) const;
    QString OutputRootText(int side) const;
    // An output whose channel the box has not reported: after a reset, before
    // the first read, or output B of a two-input box whose channel reply
    // describes output A only (a DVB-S output). Its record holds nothing the
    // box said, so the window names no channel and shows no modulator value
    // for it.
    static bool OutputValuesUnknown(int side);
    // The output tree that shows the services of an input side: its own on a
    // remultiplexer, else the one shared tree 0.
    static int OutputSideOf(int inputSide);

    // Tree events; Index is the side of the tree.
    void TreeViewInput_Collapse(int Index, platform::KeyedTreeNode* Node);
    void TreeViewInput_NodeClick(int Index, platform::KeyedTreeNode* Node);
    void TreeViewInput_MouseUp(int Index, Qt::MouseButton Button);
    void TreeViewInput_DblClick(int Index, platform::KeyedTreeNode* Node);
    void TreeViewOutput_Collapse(int Index, platform::KeyedTreeNode* Node);
    void TreeViewOutput_MouseUp(int Index, Qt::MouseButton Button, const QPoint& Pos);
    void TreeViewOutput_DblClick(int Index, platform::KeyedTreeNode* Node);

    // The channel-number dialog for the service held in the output selection
    // of ServiceSelection(list), a service of input `service`. True when the
    // operator accepted it; channel and decrypt then hold the choice.
    // The node (key, text, picture index) goes to the dialog in its own record.
    bool AskChannel(int list, int service, const QString& key, const QString& text, const QString& image,
                    std::int16_t& channel, std::uint8_t& decrypt);

    // Menu and button handlers. The Language, Splash and Advanced items of
    // the Config menu have their check mark toggled by the menu itself; the
    // handlers take the setting from the mark. Add Service and the two
    // removals send only a service that is selected (never the root or an
    // information node); without one they do nothing, and while an edit of
    // the same kind and side still waits to be sent they refuse.
    void cmdExit_Click();
    void cmdRefresh_Click();
    void cmdLanguageSelect_Click();
    void cmdSplash_Click();
    void cmdReset_Click();
    void cmdAdvanced_Click();
    void cmdMode_Click(int Index);
    void cmdCamModeNormal_Click();
    void cmdCamModeReset_Click();
    void cmdHelp_Click();
    void cmdAbout_Click();
    void cmdAddService_Click(int Index);
    void cmdRemoveService_Click(int Index);
    void cmdRemoveAllService_Click(int Index);
    void cmbServiceCA_Click(int Index);
    void cmbServiceType_Click(int Index);

    // What a list line's type code tells: the node picture, whether the
    // service is scrambled, and its kind as the cmbServiceType positions
    // count it (1 video, 2 radio, 3 data).
    struct ServiceKind {
        int Picture;
        bool Scrambled;
        int Kind;
    };
    static ServiceKind ServiceTypeOf(const QString& code);
    // A key that names a service ("S", a side digit and an id), as opposed
    // to the root, an information node or nothing.
    static bool IsServiceKey(const QString& key);
    // The service id of a service key: what follows "S" and the side digit.
    static QString ServiceIdOf(const QString& key);

private:
    void ConnectTreesAndCommands();
    // One tick of the CI menu upkeep (TimerCam): the menu by CiType, its
    // entries by the versions, the CAM mode marks, the CA list re-arm.
    void CamMenuUpkeep();
    static QString LanguageText(int number);
    // A selection record holds a service when its picture is a number other
    // than 0 and its key names a service and its text is not empty.
    static bool HoldsService(const QString& key, const QString& image, const QString& text);
    // Makes the root of an emptied tree, open and scrolled into view; no
    // root (nullptr) for an empty text, the text of an unknown device type.
    static platform::KeyedTreeNode* AddTreeRoot(platform::KeyedTree& tree, const QString& text, int picture);
    // How a list reply reads. Apply: `lines` holds the header and the
    // service lines and `count` the number of services announced.
    // DeviceError: the reply begins with "ERROR". Done: nothing to apply, the
    // parser returns `result`.
    enum class ListReading { Apply, DeviceError, Done };
    static ListReading ReadListReply(const QString& buffer, QStringList& lines, int& count, int& result);
    // The parser's result for a reply that begins with "ERROR": the device's
    // code, 1 when there is no number, 2 for a code of 0 (which would read as
    // a list applied).
    static int DeviceErrorResult(const QString& reply);
    void ShowStatus(const QString& text);
    // Keeps the Remove All button of output `side` in step with its tree.
    void UpdateRemoveAll(int side);
    // Empties the input selection of a side; Add Service has nothing to add.
    void EmptyInputSelection(int side);
    platform::KeyedTreeNode* AddInputRoot(int side);
    // Empties the output selection of ServiceSelection(record); a removal
    // waiting for the scheduler has its key in its own slot.
    void EmptyOutputSelection(int record);
    // True, with the status text that says to wait, while an add of `side`
    // asked before is still to be sent: another one now would replace the
    // service and channel number the first is to send.
    bool AddStillWaiting(int side);
    // Whether an add of `side` is still to be written (raised, or taken by
    // the scheduler and not yet on the line); its slot must not change.
    bool AddNotSent(int side);
    // Asks the box to remove the output service `key` of tree `Index` (a
    // service of input B of the shared list goes through side B); false, with
    // the status text that says to wait, while a removal of that side asked
    // before is still to be sent.
    bool AskRemoval(int Index, const QString& key);
    void PaintTree(platform::KeyedTree& tree, bool highlightSelection);
    bool ApplyDialogVisible() const;
    void FocusAfterList();

    // -1 when the last button released over input tree `side` was the left one.
    std::int16_t LeftClickInput[2] = {0, 0};

public:
    // ---- end of service trees, commands and CI menu ---------------------

    // Status display -----------------------------------------------------------------------------
    // What the 200 ms tick shows: the caption, the input and output panels and
    // the version-gated menus with the network and transport identifiers.
    // Texts of values are rewritten when their side's redraw flag is raised;
    // meters, lamps, counters and bit rates on every tick.

    // The choice tables the panels show (their texts: app/ValueTexts.h).
    using Choice = app::Choice;
    // The window caption for the device model and the settings as they stand.
    static QString WindowCaption();

    // Steps of the TimerRefresh tick, which runs them in this order: caption,
    // input A, input B, output A, version gates of side A, output B, side B.
    void RefreshCaption();
    void RefreshInputPanel(int side);
    void RefreshOutputPanel(int side);
    void RefreshVersionMenus(int side);
    // Forgets what the device last reported: read-back values, version texts,
    // the mode word and working mode in the model; the value labels, the
    // identifier labels and the four service trees on screen. Keeps requested
    // values, catalogue choices, ASI and DVB-S values, NIT, CAM and types.
    // Cheap when there is nothing left to clear: the link calls it on every
    // tick while the port is closed.
    void ResetDeviceData();
    // The scales, sections and colours the instruments are designed with; the
    // first tick applies them when nobody did before.
    void SetInstrumentDesign();

private:
    // The 200 ms tick's part for a command whose window waits for its
    // values (WaitForValues): the note follows the read, and the window
    // opens once they are read; OpenWaitingWindow opens it outside the tick.
    void WaitingWindowTick();
    // Connects the menu items and buttons to OperatorCommand, ahead of the
    // handlers connected after it.
    void WatchOperatorCommands();
    bool WaitingWindowReady() const;
    void OpenWaitingWindow(std::uint64_t serial);
    // Ends the wait and its note.
    void DropWaitingWindow();
    struct WaitingWindow {
        DialogFrame::BoxRead read;  // the read the note names
        ValuesWait waits;
        std::function<void()> open;
        std::uint32_t boxChanges = 0;  // model::BoxChanges at the command
        std::uint64_t serial = 0;      // tells one wait from the next
        QString note;                  // what the note said last
        // STATUS replies when the wait last asked for the read.
        std::uint32_t polledAtAsk = 0;
    };
    // The note's text as the read stands now.
    devlink::Scheduler::HeldText WaitingNote();
    std::optional<WaitingWindow> waitingWindow_;
    std::uint64_t waitingSerial_ = 0;

    bool instrumentDesignDone_ = false;
    // Whether the panel of a side shows the box's values of its input tuning
    // and of its output channel: set by the display's redraw of them, lowered
    // by a redraw without them and by the device data reset.
    bool inputTuningShown_[2] = {false, false};
    bool outputChannelShown_[2] = {false, false};
    bool modeMenuRedrawAtTick_ = false;  // RedrawModeMenu as it stood when the tick began
    // End of the status display --------------------------------------------------------------------

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    void BuildStatusBar();
    void BuildInputPanel(int side, QWidget* page);
    void BuildOutputPanel(int side, QWidget* page);
    void ConnectEvents();
    void WatchActivation();
    void RefreshInputLayout(int side, bool twoInputs);
    void RefreshOutputLayout(int side, bool letter);
    void RefreshMenuTexts();
    void CheckLanguageItem(int Index);
    void CheckCurrentLanguage();
    void DisableActionButtons();

    bool shownOnce_ = false;
    QPointer<QWindow> lastFocusWindow_;  // the program's window that last had the focus

public:
    // The designed names of the _A / _B controls.
    // Input panel A
    QLabel*& lblTuner1_A_Index = InputPanel[0].lblTunerIndex[0];
    QLabel*& lblTuner2_A_Index = InputPanel[0].lblTunerIndex[1];
    QLabel*& lblTuner3_A_Index = InputPanel[0].lblTunerIndex[2];
    QLabel*& lblTuner4_A_Index = InputPanel[0].lblTunerIndex[3];
    QLabel*& lblTuner5_A_Index = InputPanel[0].lblTunerIndex[4];
    QLabel*& lblTuner6_A_Index = InputPanel[0].lblTunerIndex[5];
    QLabel*& lblTuner7_A_Index = InputPanel[0].lblTunerIndex[6];
    QLabel*& lblTuner8_A_Index = InputPanel[0].lblTunerIndex[7];
    QLabel*& lblTuner1_A = InputPanel[0].lblTuner[0];
    QLabel*& lblTuner2_A = InputPanel[0].lblTuner[1];
    QLabel*& lblTuner3_A = InputPanel[0].lblTuner[2];
    QLabel*& lblTuner4_A = InputPanel[0].lblTuner[3];
    QLabel*& lblTuner5_A = InputPanel[0].lblTuner[4];
    QLabel*& lblTuner6_A = InputPanel[0].lblTuner[5];
    QLabel*& lblTuner7_A = InputPanel[0].lblTuner[6];
    QLabel*& lblTuner8_A = InputPanel[0].lblTuner[7];
    platform::LedRound*& ledTunerLocked_A = InputPanel[0].ledTunerLocked;
    QLabel*& lblLockSat_A = InputPanel[0].lblLockSat;
    QLabel*& lblInputBitrateInput_A_index = InputPanel[0].lblInputBitrateInput_index;
    QLabel*& lblInputBitrateInput_A = InputPanel[0].lblInputBitrateInput;
    QLabel*& lblNetworkIdInput_A_index = InputPanel[0].lblNetworkIdInput_index;
    QLabel*& lblNetworkIdInput_A = InputPanel[0].lblNetworkIdInput;
    QLabel*& lblTransportIdInput_A_index = InputPanel[0].lblTransportIdInput_index;
    QLabel*& lblTransportIdInput_A = InputPanel[0].lblTransportIdInput;
    QLabel*& lblLevel_A = InputPanel[0].lblLevel;
    platform::LedBar*& ledLevel_A = InputPanel[0].ledLevel;
    QLabel*& lblQuality_A = InputPanel[0].lblQuality;
    platform::LedBar*& ledQuality_A = InputPanel[0].ledQuality;
    QLabel*& lblDownload_A_index = InputPanel[0].lblDownload_index;
    platform::LedBar*& ledDownload_A = InputPanel[0].ledDownload;
    platform::LedRound*& ledTunerDownload_A = InputPanel[0].ledTunerDownload;
    QLabel*& lblDownload_A = InputPanel[0].lblDownload;
    QGroupBox*& frmServiceFilter_A = InputPanel[0].frmServiceFilter;
    // Input panel B
    QLabel*& lblTuner1_B_Index = InputPanel[1].lblTunerIndex[0];
    QLabel*& lblTuner2_B_Index = InputPanel[1].lblTunerIndex[1];
    QLabel*& lblTuner3_B_Index = InputPanel[1].lblTunerIndex[2];
    QLabel*& lblTuner4_B_Index = InputPanel[1].lblTunerIndex[3];
    QLabel*& lblTuner5_B_Index = InputPanel[1].lblTunerIndex[4];
    QLabel*& lblTuner6_B_Index = InputPanel[1].lblTunerIndex[5];
    QLabel*& lblTuner7_B_Index = InputPanel[1].lblTunerIndex[6];
    QLabel*& lblTuner8_B_Index = InputPanel[1].lblTunerIndex[7];
    QLabel*& lblTuner1_B = InputPanel[1].lblTuner[0];
    QLabel*& lblTuner2_B = InputPanel[1].lblTuner[1];
    QLabel*& lblTuner3_B = InputPanel[1].lblTuner[2];
    QLabel*& lblTuner4_B = InputPanel[1].lblTuner[3];
    QLabel*& lblTuner5_B = InputPanel[1].lblTuner[4];
    QLabel*& lblTuner6_B = InputPanel[1].lblTuner[5];
    QLabel*& lblTuner7_B = InputPanel[1].lblTuner[6];
    QLabel*& lblTuner8_B = InputPanel[1].lblTuner[7];
    platform::LedRound*& ledTunerLocked_B = InputPanel[1].ledTunerLocked;
    QLabel*& lblLockSat_B = InputPanel[1].lblLockSat;
    QLabel*& lblInputBitrateInput_B_index = InputPanel[1].lblInputBitrateInput_index;
    QLabel*& lblInputBitrateInput_B = InputPanel[1].lblInputBitrateInput;
    QLabel*& lblNetworkIdInput_B_index = InputPanel[1].lblNetworkIdInput_index;
    QLabel*& lblNetworkIdInput_B = InputPanel[1].lblNetworkIdInput;
    QLabel*& lblTransportIdInput_B_index = InputPanel[1].lblTransportIdInput_index;
    QLabel*& lblTransportIdInput_B = InputPanel[1].lblTransportIdInput;
    QLabel*& lblLevel_B = InputPanel[1].lblLevel;
    platform::LedBar*& ledLevel_B = InputPanel[1].ledLevel;
    QLabel*& lblQuality_B = InputPanel[1].lblQuality;
    platform::LedBar*& ledQuality_B = InputPanel[1].ledQuality;
    QLabel*& lblDownload_B_index = InputPanel[1].lblDownload_index;
    platform::LedBar*& ledDownload_B = InputPanel[1].ledDownload;
    platform::LedRound*& ledTunerDownload_B = InputPanel[1].ledTunerDownload;
    QLabel*& lblDownload_B = InputPanel[1].lblDownload;
    QGroupBox*& frmServiceFilter_B = InputPanel[1].frmServiceFilter;
    // Output panel A
    QLabel*& lblModulator1_A_Index = OutputPanel[0].lblModulatorIndex[0];
    QLabel*& lblModulator2_A_Index = OutputPanel[0].lblModulatorIndex[1];
    QLabel*& lblModulator3_A_Index = OutputPanel[0].lblModulatorIndex[2];
    QLabel*& lblModulator4_A_Index = OutputPanel[0].lblModulatorIndex[3];
    QLabel*& lblModulator5_A_Index = OutputPanel[0].lblModulatorIndex[4];
    QLabel*& lblModulator6_A_Index = OutputPanel[0].lblModulatorIndex[5];
    QLabel*& lblModulator7_A_Index = OutputPanel[0].lblModulatorIndex[6];
    QLabel*& lblModulator8_A_Index = OutputPanel[0].lblModulatorIndex[7];
    QLabel*& lblModulator1_A = OutputPanel[0].lblModulator[0];
    QLabel*& lblModulator2_A = OutputPanel[0].lblModulator[1];
    QLabel*& lblModulator3_A = OutputPanel[0].lblModulator[2];
    QLabel*& lblModulator4_A = OutputPanel[0].lblModulator[3];
    QLabel*& lblModulator5_A = OutputPanel[0].lblModulator[4];
    QLabel*& lblModulator6_A = OutputPanel[0].lblModulator[5];
    QLabel*& lblModulator7_A = OutputPanel[0].lblModulator[6];
    QLabel*& lblModulator8_A = OutputPanel[0].lblModulator[7];
    platform::LedRound*& ledChannelLocked_A = OutputPanel[0].ledChannelLocked;
    QLabel*& lblLockChannel_A = OutputPanel[0].lblLockChannel;
    platform::LedRound*& ledChannelOverflow_A = OutputPanel[0].ledChannelOverflow;
    QLabel*& lblOverflowChannel_A = OutputPanel[0].lblOverflowChannel;
    QLabel*& lblInputBitrateRemux_A_index = OutputPanel[0].lblInputBitrateRemux_index;
    QLabel*& lblInputBitrateRemux_A = OutputPanel[0].lblInputBitrateRemux;
    QLabel*& lblInputBitrateOutput_A_index = OutputPanel[0].lblInputBitrateOutput_index;
    QLabel*& lblInputBitrateOutput_A = OutputPanel[0].lblInputBitrateOutput;
    QLabel*& lblNetworkIdOutput_A_index = OutputPanel[0].lblNetworkIdOutput_index;
    QLabel*& lblNetworkIdOutput_A = OutputPanel[0].lblNetworkIdOutput;
    QLabel*& lblTransportIdOutput_A_index = OutputPanel[0].lblTransportIdOutput_index;
    QLabel*& lblTransportIdOutput_A = OutputPanel[0].lblTransportIdOutput;
    QLabel*& lblFIFOLevel_A = OutputPanel[0].lblFIFOLevel;
    platform::LedBar*& ledFifoLevelMed_A = OutputPanel[0].ledFifoLevelMed;
    QLabel*& lblFIFOMax_A = OutputPanel[0].lblFIFOMax;
    platform::LedBar*& ledFifoLevelMax_A = OutputPanel[0].ledFifoLevelMax;
    QGroupBox*& frmOverflow_A = OutputPanel[0].frmOverflow;
    platform::SevenSegment*& counterChannelOverflow_A = OutputPanel[0].counterChannelOverflow;
    // Output panel B
    QLabel*& lblModulator1_B_Index = OutputPanel[1].lblModulatorIndex[0];
    QLabel*& lblModulator2_B_Index = OutputPanel[1].lblModulatorIndex[1];
    QLabel*& lblModulator3_B_Index = OutputPanel[1].lblModulatorIndex[2];
    QLabel*& lblModulator4_B_Index = OutputPanel[1].lblModulatorIndex[3];
    QLabel*& lblModulator5_B_Index = OutputPanel[1].lblModulatorIndex[4];
    QLabel*& lblModulator6_B_Index = OutputPanel[1].lblModulatorIndex[5];
    QLabel*& lblModulator7_B_Index = OutputPanel[1].lblModulatorIndex[6];
    QLabel*& lblModulator8_B_Index = OutputPanel[1].lblModulatorIndex[7];
    QLabel*& lblModulator1_B = OutputPanel[1].lblModulator[0];
    QLabel*& lblModulator2_B = OutputPanel[1].lblModulator[1];
    QLabel*& lblModulator3_B = OutputPanel[1].lblModulator[2];
    QLabel*& lblModulator4_B = OutputPanel[1].lblModulator[3];
    QLabel*& lblModulator5_B = OutputPanel[1].lblModulator[4];
    QLabel*& lblModulator6_B = OutputPanel[1].lblModulator[5];
    QLabel*& lblModulator7_B = OutputPanel[1].lblModulator[6];
    QLabel*& lblModulator8_B = OutputPanel[1].lblModulator[7];
    platform::LedRound*& ledChannelLocked_B = OutputPanel[1].ledChannelLocked;
    QLabel*& lblLockChannel_B = OutputPanel[1].lblLockChannel;
    platform::LedRound*& ledChannelOverflow_B = OutputPanel[1].ledChannelOverflow;
    QLabel*& lblOverflowChannel_B = OutputPanel[1].lblOverflowChannel;
    QLabel*& lblInputBitrateRemux_B_index = OutputPanel[1].lblInputBitrateRemux_index;
    QLabel*& lblInputBitrateRemux_B = OutputPanel[1].lblInputBitrateRemux;
    QLabel*& lblInputBitrateOutput_B_index = OutputPanel[1].lblInputBitrateOutput_index;
    QLabel*& lblInputBitrateOutput_B = OutputPanel[1].lblInputBitrateOutput;
    QLabel*& lblNetworkIdOutput_B_index = OutputPanel[1].lblNetworkIdOutput_index;
    QLabel*& lblNetworkIdOutput_B = OutputPanel[1].lblNetworkIdOutput;
    QLabel*& lblTransportIdOutput_B_index = OutputPanel[1].lblTransportIdOutput_index;
    QLabel*& lblTransportIdOutput_B = OutputPanel[1].lblTransportIdOutput;
    QLabel*& lblFIFOLevel_B = OutputPanel[1].lblFIFOLevel;
    platform::LedBar*& ledFifoLevelMed_B = OutputPanel[1].ledFifoLevelMed;
    QLabel*& lblFIFOMax_B = OutputPanel[1].lblFIFOMax;
    platform::LedBar*& ledFifoLevelMax_B = OutputPanel[1].ledFifoLevelMax;
    QGroupBox*& frmOverflow_B = OutputPanel[1].frmOverflow;
    platform::SevenSegment*& counterChannelOverflow_B = OutputPanel[1].counterChannelOverflow;
};
