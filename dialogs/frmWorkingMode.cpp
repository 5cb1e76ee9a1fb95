#include "dialogs/frmWorkingMode.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

#include "dialogs/SettingsPictures.h"
#include "model/DeviceModel.h"
#include "platform/BgrColor.h"
#include "platform/FittingText.h"
#include "platform/LedBar.h"
#include "platform/LedRound.h"
#include "platform/Pipe.h"

namespace {

constexpr int kTwipsPerPixel = 15;  // 1440 twips an inch at 96 pixels an inch

QRect Place(int left, int top, int width, int height) {
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                 height / kTwipsPerPixel);
}

QLabel* MakeLabel(QWidget* parent, const QRect& place,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    // Drawn smaller rather than cut where a language's wording is wider.
    auto* label = new platform::FittingLabel(QString(), parent);
    label->setGeometry(place);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* ValueLabel(QWidget* parent, const QRect& place) {
    QLabel* label = MakeLabel(parent, place);
    QFont font = label->font();
    font.setPointSizeF(9);
    font.setBold(true);
    label->setFont(font);
    label->setText("-");
    return label;
}

QLabel* ChannelLabel(QWidget* parent, const QRect& place, double points) {
    QLabel* label = MakeLabel(parent, place, Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Colours of the diagram, 32-bit with red in the low byte.
constexpr std::uint32_t Red = 255, Yellow = 65535, Lime = 65280, UnlitGreen = 68 << 8;

const char* const kModeTexts[2] = {"Single Remultiplexer", "Twin Multiplexer"};

// The input panels are as wide as the longest French and Italian captions
// and values need; the pipes start at their right edge.
constexpr int kInputWidth = 5445;
constexpr int kPipeLeft = 105 + kInputWidth - 15;
constexpr int kCaptionLeft = 1365, kCaptionWidth = 1605;
constexpr int kValueLeft = 3060, kValueWidth = 2280;

// Where a group box's contents begin, below the title and the top border as
// the style draws them; the title's height follows the font, not its words.
int ContentsTop(const QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = QStringLiteral("X");
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box->alignment();
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box).top();
}

}  // namespace

frmWorkingMode::frmWorkingMode(QWidget* parent) : DialogFrame(parent) {
    BuildControls();
    Load();
}

void frmWorkingMode::BuildControls() {
    setFixedSize(12720 / kTwipsPerPixel, 6000 / kTwipsPerPixel);
    QFont font = this->font();
    font.setPointSizeF(8.25);
    setFont(font);
    BuildInputPanel(0);
    BuildInputPanel(1);
    BuildOutput();
    BuildRouting();

    // Below the output: Apply under the end of the pipes, the mode list under
    // the output's left edge and Exit under its right edge, each as wide as
    // its longest wording.
    frmSelectMode = new QGroupBox(this);
    frmSelectMode->setGeometry(Place(7665, 4935, 3300, 855));
    cmbWorkingMode = new QComboBox(frmSelectMode);
    cmbWorkingMode->setEditable(false);
    cmbWorkingMode->setGeometry(Place(210, 315, 2880, 345));

    cmdApply = new QPushButton(this);
    cmdApply->setGeometry(Place(6045, 5145, 1500, 645));
    cmdApply->setIcon(AcceptPicture());
    cmdExit = new QPushButton(this);
    cmdExit->setGeometry(Place(11115, 5145, 1500, 645));
    cmdExit->setIcon(CancelPicture());
    for (QPushButton* button : {cmdApply, cmdExit}) {
        QFont buttonFont = button->font();
        buttonFont.setPointSizeF(9);
        button->setFont(buttonFont);
        button->setIconSize(QSize(18, 18));
        button->setAutoDefault(false);
    }

    connect(cmbWorkingMode, &QComboBox::currentIndexChanged, this, &frmWorkingMode::cmbWorkingMode_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmWorkingMode::cmdApply_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmWorkingMode::cmdExit_Click);
    TimerRefresh.setInterval(200);
    connect(&TimerRefresh, &QTimer::timeout, this, &frmWorkingMode::TimerRefresh_Timer);
}

void frmWorkingMode::BuildInputPanel(int side) {
    WorkingModeInputPanel& p = InputPanel[side];
    p.frame = new QGroupBox(this);
    p.frame->setGeometry(side == 0 ? Place(105, 105, kInputWidth, 2850)
                                   : Place(105, 3150, kInputWidth, 2745));
    QWidget* f = p.frame;
    p.imgInput = new QLabel(f);
    p.imgInput->setGeometry(Place(210, 315, 1050, 1125));
    p.imgInput->setAlignment(Qt::AlignCenter);
    const int rowTop[5] = {210, 525, 840, 1155, 1470};
    const auto caption = [f](int left, int top) {
        return MakeLabel(f, Place(left, top, kCaptionLeft + kCaptionWidth - left, 225),
                         Qt::AlignRight | Qt::AlignVCenter);
    };
    for (int row = 0; row < 4; ++row) {
        p.lblTunerIndex[row] = caption(kCaptionLeft, rowTop[row]);
        p.lblTuner[row] = ValueLabel(f, Place(kValueLeft, rowTop[row], kValueWidth, 225));
    }
    // Row 5's caption reaches back under the picture, where there is room for
    // the longer wordings of the frequency offset.
    p.lblTunerIndex[4] = caption(210, 1470);
    p.lblTuner[4] = ValueLabel(f, Place(kValueLeft, 1470, 1380, 225));
    p.lblInputBitrateInput_index = caption(kCaptionLeft, 1785);
    p.lblInputBitrateInput_index->setText("Bitrate Input :");
    p.lblInputBitrateInput = ValueLabel(f, Place(kValueLeft, 1785, kValueWidth, 225));
    // Where the box's title takes more room than the layout gives it, the
    // five tuning rows and the bit-rate row close up evenly below it, clear
    // of the title and the top border; the bit-rate row keeps its place.
    const int firstTop = std::max(Place(0, rowTop[0], 0, 0).top(), ContentsTop(p.frame));
    const int bitrateTop = p.lblInputBitrateInput->y();
    QLabel* const rows[6][2] = {
        {p.lblTunerIndex[0], p.lblTuner[0]}, {p.lblTunerIndex[1], p.lblTuner[1]},
        {p.lblTunerIndex[2], p.lblTuner[2]}, {p.lblTunerIndex[3], p.lblTuner[3]},
        {p.lblTunerIndex[4], p.lblTuner[4]}, {p.lblInputBitrateInput_index, p.lblInputBitrateInput}};
    for (int row = 0; row < 6; ++row)
        for (QLabel* label : rows[row]) label->move(label->x(), firstTop + (bitrateTop - firstTop) * row / 5);

    const int lockTop = side == 0 ? 2100 : 1995;
    p.ledTunerLocked = new platform::LedRound(f);
    p.ledTunerLocked->setGeometry(Place(210, lockTop, 225, 225));
    p.ledTunerLocked->SetActiveColor(platform::ColorFromBgr(Lime));
    p.ledTunerLocked->SetInactiveColor(platform::ColorFromBgr(UnlitGreen));
    p.lblLockSat = MakeLabel(f, Place(525, lockTop, 855, 225));

    p.lblLevel = caption(kCaptionLeft, 2100);
    p.ledLevel = new platform::LedBar(f);
    p.ledLevel->setGeometry(Place(kValueLeft, 2100, kValueWidth, 225));
    p.lblQuality = caption(kCaptionLeft, 2415);
    p.ledQuality = new platform::LedBar(f);
    p.ledQuality->setGeometry(Place(kValueLeft, 2415, kValueWidth, 225));
    // Red while too weak, yellow while marginal, lime when good.
    for (platform::LedBar* bar : {p.ledLevel, p.ledQuality}) {
        bar->SetSectionCount(3);
        bar->SetSectionColor1(platform::ColorFromBgr(Red));
        bar->SetSectionColor2(platform::ColorFromBgr(Yellow));
        bar->SetSectionColor3(platform::ColorFromBgr(Lime));
        bar->SetSegmentGeometry(2, 1, 1);
    }
}

void frmWorkingMode::BuildOutput() {
    frmOutput = new QGroupBox(this);
    frmOutput->setGeometry(Place(7665, 105, 4950, 4740));
    imgOutput = new QLabel(frmOutput);
    imgOutput->setGeometry(Place(210, 315, 4500, 2385));
    imgOutput->setScaledContents(true);

    for (int side = 0; side < 2; ++side) {
        frmTwin[side] = new QGroupBox(frmOutput);
        frmTwin[side]->setGeometry(side == 0 ? Place(105, 2835, 2325, 1800) : Place(2520, 2835, 2325, 1800));
        frmTwin[side]->setVisible(false);
    }
    lblTwinChannelA = ChannelLabel(frmTwin[0], Place(105, 315, 2115, 645), 26.25);
    lblTwinFrequencyA = ChannelLabel(frmTwin[0], Place(105, 1155, 2115, 435), 15.75);
    lblTwinChannelB = ChannelLabel(frmTwin[1], Place(105, 315, 2115, 645), 26.25);
    lblTwinFrequencyB = ChannelLabel(frmTwin[1], Place(105, 1155, 2115, 435), 15.75);
    frmSingle = new QGroupBox(frmOutput);
    frmSingle->setGeometry(Place(105, 2835, 4740, 1800));
    frmSingle->setVisible(false);
    lblSingleChannel = ChannelLabel(frmSingle, Place(1260, 315, 2115, 645), 26.25);
    lblSingleFrequency = ChannelLabel(frmSingle, Place(1260, 1155, 2115, 435), 15.75);
}

void frmWorkingMode::BuildRouting() {
    const auto pipe = [this](Qt::Orientation orientation, const QRect& place) {
        auto* made = new platform::Pipe(orientation, this);
        made->setGeometry(place);
        made->setVisible(false);
        return made;
    };
    pipeSingle[0] = pipe(Qt::Horizontal, Place(kPipeLeft, 525, 7680 - kPipeLeft, 225));
    pipeSingle[1] = pipe(Qt::Horizontal, Place(kPipeLeft, 3465, 7680 - kPipeLeft, 225));
    pipeTwin[0] = pipe(Qt::Horizontal, Place(kPipeLeft, 1470, 6210 - kPipeLeft, 225));
    pipeTwin[1] = pipe(Qt::Horizontal, Place(6405, 1470, 1170, 225));
    pipeTwin[2] = pipe(Qt::Horizontal, Place(kPipeLeft, 4410, 6210 - kPipeLeft, 225));
    // From the lower junction up to the upper one.
    pipeTwin[3] = pipe(Qt::Vertical, Place(6195, 1680, 225, 2745));
    const QRect junctions[2] = {Place(6195, 1470, 225, 225), Place(6195, 4410, 225, 225)};
    for (int i = 0; i < 2; ++i) {
        shapeTwin[i] = new QFrame(this);
        shapeTwin[i]->setGeometry(junctions[i]);
        shapeTwin[i]->setAutoFillBackground(true);
        QPalette palette = shapeTwin[i]->palette();
        palette.setColor(QPalette::Window, Qt::black);
        shapeTwin[i]->setPalette(palette);
        shapeTwin[i]->setVisible(false);
    }
}

void frmWorkingMode::Load() {
    imageList.Add(SettingsPicture("spectrum-one"));
    imageList.Add(SettingsPicture("spectrum-two"));
    imageList.Add(SettingsPicture("dish"));
    imageList.Add(SettingsPicture("spectrum-one-curved"));
    imageList.Add(SettingsPicture("spectrum-two-curved"));
    Matrix = 0;
    for (const char* text : kModeTexts) cmbWorkingMode->addItem(QString::fromLatin1(text));
    // The longer text shown whole beside the arrow in the font at hand.
    cmbWorkingMode->setFont(platform::FittedFont(cmbWorkingMode->font(), QString::fromLatin1(kModeTexts[0]),
                                                 cmbWorkingMode->width() - 30));
    cmbWorkingMode->setCurrentIndex(0);
    for (QLabel* label : {lblTwinChannelA, lblTwinFrequencyA, lblTwinChannelB, lblTwinFrequencyB,
                          lblSingleChannel, lblSingleFrequency})
        label->clear();
    LoadCaptions();
}

// ---- captions ----

void frmWorkingMode::LoadCaptions() {
    setWindowTitle(Text(244));
    frmSelectMode->setTitle(Text(246));
    frmOutput->setTitle(Text(245));
    cmdApply->setText(Text(75));
    cmdExit->setText(Text(76));
    // Drawn smaller rather than cut beside the picture, should a font be
    // wider than the one the buttons were measured for.
    for (QPushButton* button : {cmdApply, cmdExit}) {
        QFont font = button->font();
        font.setPointSizeF(9);
        button->setFont(
            platform::FittedFont(font, button->text(), button->width() - button->iconSize().width() - 18));
    }
    for (WorkingModeInputPanel& panel : InputPanel) panel.lblLockSat->setText(Text(23));
    InputCaptions(0);
    InputCaptions(1);
    OutputCaptions();
}

void frmWorkingMode::InputCaptions(int side) {
    WorkingModeInputPanel& p = InputPanel[side];
    int frameText = 0;
    int rows[5] = {};
    bool meters = true;
    if (model::IsSatelliteInput(side)) {
        frameText = 72;
        rows[0] = 16, rows[1] = 17, rows[2] = 71, rows[3] = 19, rows[4] = 62;
    } else if (model::IsTerrestrialInput(side)) {
        frameText = 176;
        rows[0] = 16, rows[1] = 26, rows[2] = 27, rows[3] = 34, rows[4] = 177;
    } else if (model::IsAsiInput(side)) {
        frameText = 208;
        rows[4] = 209;
        meters = false;
    } else {
        return;  // side B of a one-input device keeps what it showed
    }
    QString caption = Text(frameText);
    if (model::HasInputB()) {
        caption += side == 0 ? " A" : " B";
    } else if (frameText == 72) {
        caption.replace("DVB-S/S2", "DVB-S");
    }
    p.frame->setTitle(caption);
    for (int row = 0; row < 5; ++row)
        p.lblTunerIndex[row]->setText(rows[row] != 0 ? Text(rows[row]) + " :" : "");
    p.lblLevel->setVisible(meters);
    p.lblQuality->setVisible(meters);
    if (meters) {
        p.lblLevel->setText(Text(20) + " :");
        p.lblQuality->setText(Text(21) + " :");
    }
}

namespace {
// The output frame's text for an output type; 0 for a type without one.
int OutputFrameText(const QString& type) {
    if (type.isEmpty() || type == "DVB-T") return 73;
    if (type == "DVB-C") return 182;
    if (type == "DVB-S") return 212;
    return 0;
}
}  // namespace

void frmWorkingMode::OutputCaptions() {
    if (const int a = OutputFrameText(model::OutputType[0]); a != 0) {
        frmTwin[0]->setTitle(Text(a) + " A");
        frmSingle->setTitle(Text(a));
    }
    if (const int b = OutputFrameText(model::OutputType[1]); b != 0) frmTwin[1]->setTitle(Text(b) + " B");
}

// ---- lifecycle ----

std::optional<DialogFrame::BoxRead> frmWorkingMode::ValuesNotReported() const {
    if (model::WorkingModeRead) return std::nullopt;
    return BoxRead{model::StateReadWorkingMode, 0};
}

void frmWorkingMode::Activate() {
    activated_ = false;
    leaving_ = false;
    // Cancelled unless Apply says otherwise: a window closed by the program
    // itself (at shutdown) sends nothing either.
    PressCancel = model::True;
    // A mode outside the list selects nothing; Matrix keeps the device's byte.
    cmbWorkingMode->setCurrentIndex(Matrix < 2 ? Matrix : -1);
    InputPanel[0].imgInput->setPixmap(imageList.Picture(3));
    InputPanel[1].imgInput->setPixmap(imageList.Picture(3));
    RefreshDiagram();
    TimerRefresh.start();
    LoadCaptions();
}

void frmWorkingMode::Deactivate() { TimerRefresh.stop(); }

void frmWorkingMode::cmbWorkingMode_Click(int index) {
    if (index >= 0) Matrix = static_cast<std::uint8_t>(index);
}

void frmWorkingMode::cmdApply_Click() {
    TimerRefresh.stop();
    leaving_ = true;
    // The dialog has no number box: the one refusal is another box having
    // answered, which leaves the dialog as with Exit.
    if (ShowsWhatGoesOut()) Accept();
}

void frmWorkingMode::cmdExit_Click() {
    TimerRefresh.stop();
    leaving_ = true;
    Cancel();
}

void frmWorkingMode::TimerRefresh_Timer() { RefreshDiagram(); }

bool frmWorkingMode::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) activated_ = true;
    // The operator turned to another window: the dialog is left as with
    // Exit, so a click elsewhere never sends the mode the list happens to
    // show. A deactivation while the mode list's popup is open, or the one
    // that Apply or Exit causes by hiding the window, is none.
    if (event->type() == QEvent::WindowDeactivate && activated_ && !leaving_ && isVisible() &&
        QApplication::activePopupWidget() == nullptr) {
        TimerRefresh.stop();
        leaving_ = true;
        Cancel();
    }
    return DialogFrame::event(event);
}
