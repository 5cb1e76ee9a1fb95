// The main window's controls at their designed places. Positions are kept in
// the design's twips and turned into pixels (15 twips to the pixel) as each
// control is placed, so they can be checked against the design line by line.
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "main/PictureButton.h"
#include "main/frmMain.h"
#include "platform/FittingText.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/LedBar.h"
#include "platform/LedRound.h"
#include "platform/SevenSegment.h"
#include "platform/TabSet.h"

namespace {

constexpr int Px(int twips) { return twips / 15; }
QRect Twips(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// The client area holds both tab sets with their margins; the menu bar sits
// above it and the status bar below.
constexpr int ClientWidth = 12720;
constexpr int ClientHeight = 105 + 10410 + 105;
constexpr int StatusBarHeight = 330;

// Rows of a panel: 315 twips apart, the first 525 below the top of the tab set.
constexpr int RowTop(int row) { return 525 + 315 * row; }
constexpr int RowHeight = 255;
constexpr int CaptionLeft = 45, CaptionRight = 1695;
constexpr int ValueLeft = 1785;
// The second pairs sit as far right as their values allow, so that a long
// value and a long caption before them both find room on the row.
constexpr int SecondCaptionLeft = 2610, SecondCaptionRight = 4740;
constexpr int SecondValueLeft = 4830, SecondValueWidth = 1320;
constexpr int LampLeft = 4725, LampSize = 225, LampLabelLeft = 5040, LampLabelWidth = 1110;
constexpr int BarHeight = 225;
// The buttons from the tree's left edge, as wide as two-line French and
// Italian captions need beside the frame that follows them.
constexpr int ButtonsTop = 3360, ButtonWidth = 1140, ButtonHeight = 855, ButtonGap = 90;
constexpr int ButtonLeft(int n) { return 105 + n * (ButtonWidth + ButtonGap); }
constexpr int TreeLeft = 105, TreeTop = 4305, TreeWidth = 5925, TreeHeight = 5955;

// Builds the labels, lamps and bars of one panel row by row.
class PanelRows {
public:
    explicit PanelRows(QWidget* page) : page_(page) {}

    QLabel* Caption(int row, const QString& text) const {
        return CaptionAt(CaptionLeft, CaptionRight, row, text);
    }
    QLabel* Value(int row, int width) const { return ValueAt(ValueLeft, width, row); }
    QLabel* SecondCaption(int row, const QString& text) const {
        return CaptionAt(SecondCaptionLeft, SecondCaptionRight, row, text);
    }
    QLabel* SecondValue(int row) const { return ValueAt(SecondValueLeft, SecondValueWidth, row); }

    // The first value of a row and the second caption after it share the
    // row up to that caption's end. The caption lies above the value: a value
    // that the display rewrites paints its face over the whole row, which
    // would hide a caption beneath it.
    static void ShareRow(int row, QLabel* value, QLabel* caption) {
        const QRect span = Twips(ValueLeft, RowTop(row), SecondCaptionRight - ValueLeft, RowHeight);
        value->setGeometry(span);
        caption->setGeometry(span);
        caption->raise();
        qobject_cast<platform::FittingLabel*>(value)->ShareRowWith(
            qobject_cast<platform::FittingLabel*>(caption), Px(ValueLeft - CaptionRight));
    }

    platform::LedRound* Lamp(int row) const {
        auto* lamp = new platform::LedRound(page_);
        lamp->setGeometry(Twips(LampLeft, RowTop(row), LampSize, LampSize));
        return lamp;
    }
    QLabel* LampLabel(int row, const QString& text) const {
        auto* label = new platform::FittingLabel(text, page_);
        label->setGeometry(Twips(LampLabelLeft, RowTop(row), LampLabelWidth, RowHeight));
        return label;
    }
    platform::LedBar* Bar(int row, int width) const {
        auto* bar = new platform::LedBar(page_);
        bar->setGeometry(Twips(ValueLeft, RowTop(row), width, BarHeight));
        return bar;
    }
    QPushButton* Button(int n, const QString& caption) const {
        auto* button = new PictureButton(caption, page_);
        button->setGeometry(Twips(ButtonLeft(n), ButtonsTop, ButtonWidth, ButtonHeight));
        return button;
    }
    platform::KeyedTree* Tree() const {
        auto* tree = new platform::KeyedTree(page_);
        tree->setGeometry(Twips(TreeLeft, TreeTop, TreeWidth, TreeHeight));
        return tree;
    }

private:
    QLabel* CaptionAt(int left, int right, int row, const QString& text) const {
        auto* label = new platform::FittingLabel(text, page_);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(Twips(left, RowTop(row), right - left, RowHeight));
        return label;
    }
    // Value labels are bold and show "-" until the status display writes them.
    QLabel* ValueAt(int left, int width, int row) const {
        auto* label = new platform::FittingLabel("-", page_);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(Twips(left, RowTop(row), width, RowHeight));
        return label;
    }

    QWidget* page_;
};

// The design's font, Tahoma 9 points. Where it is not installed, a narrow
// relative keeps the texts nearest to the places that were measured for it.
QFont WindowFont() {
    QFont font("Tahoma", 9);
    if (QFontDatabase::hasFamily("Tahoma")) return font;
    for (const char* family : {"DejaVu Sans Condensed", "Liberation Sans Narrow", "Arial Narrow"}) {
        if (QFontDatabase::hasFamily(family)) {
            font.setFamily(family);
            break;
        }
    }
    return font;
}

}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent),
      LinkAdapter(std::make_unique<MainLinkHost>(*this)),
      Link(std::make_unique<devlink::Scheduler>(*LinkAdapter)),
      TimerSerial(Link->TimerSerial),
      TimerReset(Link->TimerReset),
      RS232(Link->RS232) {
    BuildWindow();
    BuildMenus();
    BuildStatusBar();
    WatchOperatorCommands();
    ConnectEvents();
    ConnectTuneIn();
    ConnectNitCam();
    ConnectConfigFiles();
    ConnectTuneOut();
    WatchActivation();
    Form_Load();
    ConnectTreesAndCommands();
    ConnectCamInfoAndWorkingMode();
}

frmMain::~frmMain() = default;

void frmMain::BuildWindow() {
    setObjectName("frmMain");
    setWindowTitle("Configurator");
    setFont(WindowFont());
    IconList = platform::MainIconList();
    setWindowIcon(platform::MainWindowIcon());

    TimerSerial.setInterval(10);
    TimerReset.setInterval(1000);
    TimerRefresh.setInterval(200);
    TimerCam.setInterval(1000);

    auto* client = new QWidget(this);
    client->setFixedSize(Px(ClientWidth), Px(ClientHeight));
    setCentralWidget(client);

    // The window's picture, drawn from the top left corner under the tab
    // sets. Only the part the tab sets cover is drawn: the edge of the picture
    // in the margin above and left of them would look like an empty tab.
    const QRect tabsArea = Twips(105, 105, 6405 + 6210 - 105, 10410);
    const QPixmap background = platform::MainWindowBackground();
    auto* picture = new QLabel(client);
    const QRect drawn = background.rect() & tabsArea;
    picture->setPixmap(background.copy(drawn));
    picture->setGeometry(drawn);

    // Made before the tab sets, so it lies under them: it only has to be able
    // to take the focus.
    cmdFocus = new QPushButton("Focus", client);
    cmdFocus->setGeometry(Twips(5355, 315, 750, 435));
    cmdFocus->setFocusPolicy(Qt::StrongFocus);

    TableInput = new platform::TabSet(2, client);
    TableOutput = new platform::TabSet(2, client);
    for (platform::TabSet* tabs : {TableInput, TableOutput}) {
        tabs->SetTabHeight(Px(375));
        tabs->SetTabsPerRow(2);
    }
    TableInput->setGeometry(Twips(105, 105, 6210, 10410));
    TableOutput->setGeometry(Twips(6405, 105, 6210, 10410));
    TableInput->SetTabCaption(0, "Input A");
    TableInput->SetTabCaption(1, "Input B");
    TableOutput->SetTabCaption(0, "Output A");
    TableOutput->SetTabCaption(1, "Output B");
    TableInput->SetTab(0);
    TableOutput->SetTab(0);

    for (int side = 0; side < 2; ++side) {
        BuildInputPanel(side, TableInput->Page(side));
        BuildOutputPanel(side, TableOutput->Page(side));
    }
}

void frmMain::BuildInputPanel(int side, QWidget* page) {
    const PanelRows rows(page);
    InputPanelControls& p = InputPanel[side];
    const char* const captions[8] = {"Frequency :",  "Symbol Rate :", "LNB Power :", "22 KHz Tone :",
                                     "Oscillator :", "N.D. :",        "N.D. :",      "N.D. :"};
    // Rows 1 to 4 carry the first four values; 5 to 8 are the second pairs of
    // rows 2 to 5. The frequency has the row up to the lamp.
    for (int n = 0; n < 4; ++n) {
        p.lblTunerIndex[n] = rows.Caption(n, captions[n]);
        p.lblTuner[n] = rows.Value(n, n == 0 ? 2850 : 1800);
        p.lblTunerIndex[n + 4] = rows.SecondCaption(n + 1, captions[n + 4]);
        p.lblTuner[n + 4] = rows.SecondValue(n + 1);
    }
    for (int row = 1; row < 4; ++row) PanelRows::ShareRow(row, p.lblTuner[row], p.lblTunerIndex[row + 3]);
    p.ledTunerLocked = rows.Lamp(0);
    p.lblLockSat = rows.LampLabel(0, "Locked");
    p.lblInputBitrateInput_index = rows.Caption(4, "Bitrate Input :");
    p.lblInputBitrateInput = rows.Value(4, 1800);
    p.lblNetworkIdInput_index = rows.Caption(5, "Network Id :");
    p.lblNetworkIdInput = rows.Value(5, 1380);
    p.lblTransportIdInput_index = rows.SecondCaption(5, "Transport Id :");
    p.lblTransportIdInput = rows.SecondValue(5);
    PanelRows::ShareRow(4, p.lblInputBitrateInput, p.lblTunerIndex[7]);
    PanelRows::ShareRow(5, p.lblNetworkIdInput, p.lblTransportIdInput_index);
    p.lblLevel = rows.Caption(6, "Level :");
    p.ledLevel = rows.Bar(6, 4110);
    p.lblQuality = rows.Caption(7, "Quality :");
    p.ledQuality = rows.Bar(7, 4110);
    p.lblDownload_index = rows.Caption(8, "Download :");
    p.ledDownload = rows.Bar(8, 2850);
    p.ledTunerDownload = rows.Lamp(8);
    p.lblDownload = rows.LampLabel(8, "Download");

    cmdTuneIn[side] = rows.Button(0, "Tune In");
    cmdAddService[side] = rows.Button(1, "Add Service");
    p.frmServiceFilter = new QGroupBox(page);
    p.frmServiceFilter->setGeometry(Twips(2730, ButtonsTop, 3165, 750));
    cmbServiceCA[side] = new QComboBox(p.frmServiceFilter);
    cmbServiceCA[side]->setGeometry(Twips(105, 315, 1380, 330));
    cmbServiceType[side] = new QComboBox(p.frmServiceFilter);
    cmbServiceType[side]->setGeometry(Twips(1680, 315, 1380, 330));
    for (QComboBox* filter : {cmbServiceCA[side], cmbServiceType[side]}) filter->setFont(font());
    platform::FitTitle(p.frmServiceFilter, "Service Filter");

    TreeViewInput[side] = rows.Tree();
    TreeViewInput[side]->SetImageList(IconList);
}

void frmMain::BuildOutputPanel(int side, QWidget* page) {
    const PanelRows rows(page);
    OutputPanelControls& p = OutputPanel[side];
    const char* const captions[5] = {"Frequency :", "Band :", "FEC :", "Mode :", "Cell ID :"};
    const int widths[5] = {2850, 1905, 1485, 1695, 1695};
    for (int n = 0; n < 5; ++n) {
        p.lblModulatorIndex[n] = rows.Caption(n, captions[n]);
        p.lblModulator[n] = rows.Value(n, widths[n]);
    }
    const char* const secondCaptions[3] = {"Mapping :", "Guard :", "In-Depth :"};
    for (int n = 5; n < 8; ++n) {
        p.lblModulatorIndex[n] = rows.SecondCaption(n - 3, secondCaptions[n - 5]);
        p.lblModulator[n] = rows.SecondValue(n - 3);
    }
    p.ledChannelLocked = rows.Lamp(0);
    p.lblLockChannel = rows.LampLabel(0, "Locked");
    p.ledChannelOverflow = rows.Lamp(1);
    p.lblOverflowChannel = rows.LampLabel(1, "Overflow");
    p.lblInputBitrateRemux_index = rows.Caption(5, "Bitrate Remux :");
    p.lblInputBitrateRemux = rows.Value(5, 1275);
    p.lblInputBitrateOutput_index = rows.SecondCaption(5, "Bitrate Output :");
    p.lblInputBitrateOutput = rows.SecondValue(5);
    p.lblNetworkIdOutput_index = rows.Caption(6, "Network Id :");
    p.lblNetworkIdOutput = rows.Value(6, 1380);
    p.lblTransportIdOutput_index = rows.SecondCaption(6, "Transport Id :");
    p.lblTransportIdOutput = rows.SecondValue(6);
    for (int row = 2; row < 5; ++row)
        PanelRows::ShareRow(row, p.lblModulator[row], p.lblModulatorIndex[row + 3]);
    PanelRows::ShareRow(5, p.lblInputBitrateRemux, p.lblInputBitrateOutput_index);
    PanelRows::ShareRow(6, p.lblNetworkIdOutput, p.lblTransportIdOutput_index);
    p.lblFIFOLevel = rows.Caption(7, "FIFO Average :");
    p.ledFifoLevelMed = rows.Bar(7, 4110);
    p.lblFIFOMax = rows.Caption(8, "FIFO Max :");
    p.ledFifoLevelMax = rows.Bar(8, 4110);

    cmdTuneOut[side] = rows.Button(0, "Tune Out");
    cmdRemoveService[side] = rows.Button(1, "Remove Service");
    cmdRemoveAllService[side] = rows.Button(2, "Remove All Service");
    p.frmOverflow = new QGroupBox(page);
    p.frmOverflow->setGeometry(Twips(3780, 3255, 2115, 960));
    platform::FitTitle(p.frmOverflow, "Overflow Count");
    p.counterChannelOverflow = new platform::SevenSegment(p.frmOverflow);
    p.counterChannelOverflow->setGeometry(Twips(210, 315, 1725, 495));

    TreeViewOutput[side] = rows.Tree();
    TreeViewOutput[side]->SetImageList(IconList);
}

void frmMain::BuildStatusBar() {
    StatusBar = new platform::KeyedStatusBar(this);
    StatusBar->setFixedHeight(Px(StatusBarHeight));
    StatusBar->AddPanel("Caption", Px(1050), "Command:");
    // The status texts take what the other three leave: 10545 twips, never below 9000.
    StatusBar->AddPanel("Msg", Px(9000), QString(), true);
    StatusBar->AddPanel("Serial", Px(750));
    StatusBar->AddPanel("Status", Px(300));
    setStatusBar(StatusBar);

    // Not resizable, no maximise button: the layout is fixed to the design.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(Px(ClientWidth), menuBar()->sizeHint().height() + Px(ClientHeight) + Px(StatusBarHeight));
}

void frmMain::ConnectEvents() {
    connect(TableInput, &platform::TabSet::Click, this, &frmMain::TableInput_Click);
    connect(TableOutput, &platform::TabSet::Click, this, &frmMain::TableOutput_Click);
    connect(&TimerRefresh, &QTimer::timeout, this, &frmMain::TimerRefresh_Timer);
    connect(&TimerCam, &QTimer::timeout, this, &frmMain::TimerCam_Timer);
}
