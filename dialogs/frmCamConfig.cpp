/*
 * Lets the operator edit the CAM's mode, monitor switch and four timings on copies held in public
 * variables. The constructor builds the controls and loads the defaults. The caller then writes
 * its own values, and Activate paints them into the controls at each opening. Mode and monitor
 * clicks go straight into the variables, while typed timings stay in their boxes until Change
 * copies them. The Show and Select methods paint from the variables, so a handler sets the
 * variable first and repaints second.
 */
#include "dialogs/frmCamConfig.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/Utilities.h"
#include "app/ValueLimits.h"
#include "app/frmSplash.h"
#include "dialogs/NumericBox.h"
#include "model/Settings.h"

namespace {

constexpr int kBoxLength = 7;

// The command-mode options: text 239 and the list-management commands.
const char* const kModeSuffixes[] = {" ONLY - ADD", " FIRST - MORE - LAST", " UPDATE"};

// Changes one role in a copy of the button's palette, so its text and border colours stay as they
// were.
void SetBackColour(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
}

}  // namespace

// The controls must exist before Load runs, since Load ends in LoadCaptions, which writes into
// them.
frmCamConfig::frmCamConfig(QWidget* parent) : DialogFrame(parent) {
    BuildControls();
    Load();
}

void frmCamConfig::BuildControls() {
    setFont(app::DesignFont(8.25));
    auto* layout = new QVBoxLayout(this);

    frmCamMode = new QGroupBox;
    auto* modes = new QVBoxLayout(frmCamMode);
    // The ids 0 to 2 given below are the Mode values. SelectMode switches this group's exclusive
    // rule off for a moment when it has to clear all three options.
    modeGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optCamMode[i] = new QRadioButton;
        optCamMode[i]->setMinimumWidth(309);
        modeGroup_->addButton(optCamMode[i], i);
        modes->addWidget(optCamMode[i]);
        // toggled follows the dialog's own selections as well as the operator's.
        connect(optCamMode[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of option toggles two buttons. Going from 0 to 2, button 0 reports false
            // and is ignored, and button 2 reports true and sets Mode to 2.
            if (on) optCamMode_Click(i);
        });
    }
    layout->addWidget(frmCamMode);

    frmCamMonitor = new QGroupBox;
    auto* monitor = new QHBoxLayout(frmCamMonitor);
    cmdCamMonitorOff = new QPushButton(QStringLiteral("OFF"));
    cmdCamMonitorOn = new QPushButton(QStringLiteral("ON"));
    for (QPushButton* button : {cmdCamMonitorOff, cmdCamMonitorOn}) {
        button->setFixedSize(64, 57);
        monitor->addWidget(button);
    }
    auto* monitorRow = new QHBoxLayout;
    monitorRow->addStretch(1);
    monitorRow->addWidget(frmCamMonitor);
    monitorRow->addStretch(1);
    layout->addLayout(monitorRow);

    frmCamConfigTimer = new QGroupBox;
    auto* grid = new QGridLayout(frmCamConfigTimer);
    // These four arrays run in parallel: index n is the caption, box, unit and variable of one
    // timer. A reordered row must move in all of them, and the range chosen below depends on the
    // row number too.
    QLabel** captions[] = {&lblTimeoutTimer, &lblPollingTimer, &lblPmtToCaPmtDelay, &lblCaPmtToCaPmtDelay};
    NumericBox** boxes[] = {&txtTimeoutTimer, &txtPollingTimer, &txtPmtToCaPmtDelay, &txtCaPmtToCaPmtDelay};
    QLabel** units[] = {&lblTimeoutTimerms, &lblPollingTimerms, &lblPmtToCaPmtDelayms,
                        &lblCaPmtToCaPmtDelayms};
    std::int32_t* values[] = {&TimeoutTimer, &PollingTimer, &PmtToCaPmtDelay, &CaPmtToCaPmtDelay};
    for (int row = 0; row < 4; ++row) {
        *captions[row] = new QLabel;
        (*captions[row])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*captions[row])->setMinimumWidth(148);
        *boxes[row] = new NumericBox(NumericBox::Kind::Digits, kBoxLength);
        (*boxes[row])->setFixedWidth(64);
        *units[row] = new QLabel(QStringLiteral("ms"));
        grid->addWidget(*captions[row], row, 0);
        grid->addWidget(*boxes[row], row, 1);
        grid->addWidget(*units[row], row, 2);

        // The fallback set below keeps a reference to this element after the loop has ended. That
        // holds because timers_ is a member array, which lasts as long as the dialog; a local
        // TimerRow would leave the reference dangling.
        TimerRow& timer = timers_[row];
        timer.txt = *boxes[row];
        timer.value = values[row];
        // Rows 0 and 1 are the time-out and polling timers, rows 2 and 3 the two delays, which may
        // go down to zero.
        const app::Range range = row < 2 ? app::limits::CamTimer : app::limits::CamDelay;
        timer.txt->SetLimits(range.Low, range.High);
        // An emptied box gets back the value the dialog was shown with (or
        // the default); leaving a box does not change its variable.
        timer.txt->SetFallback([&timer] { return QString::number(*timer.value); });
    }
    // These two captions are fixed wording. The captions of the two delays contain text 242 and
    // are written by LoadCaptions.
    lblTimeoutTimer->setText(QStringLiteral("Timeout Timer :"));
    lblPollingTimer->setText(QStringLiteral("Polling Timer :"));
    layout->addWidget(frmCamConfigTimer);

    auto* buttons = new QHBoxLayout;
    cmdChange = new QPushButton;
    cmdChange->setIcon(AcceptPicture());
    cmdCancel = new QPushButton;
    cmdCancel->setIcon(CancelPicture());
    cmdCamDefault = new QPushButton(QStringLiteral("Default"));
    for (QPushButton* button : {cmdChange, cmdCancel, cmdCamDefault}) {
        button->setFont(app::DesignFont(9));
        button->setIconSize(QSize(24, 24));
        button->setMinimumSize(71, 43);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(cmdCamMonitorOn, &QPushButton::clicked, this, &frmCamConfig::cmdCamMonitorOn_Click);
    connect(cmdCamMonitorOff, &QPushButton::clicked, this, &frmCamConfig::cmdCamMonitorOff_Click);
    connect(cmdCamDefault, &QPushButton::clicked, this, &frmCamConfig::cmdCamDefault_Click);
    connect(cmdChange, &QPushButton::clicked, this, &frmCamConfig::cmdChange_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCamConfig::cmdCancel_Click);
}

// Puts defaults into the variables but not into the controls. The boxes and buttons first show
// values when Activate runs, by which time the caller may have replaced them.
void frmCamConfig::Load() {
    app::RemoveCloseMenu(this);
    Mode = DefaultMode;
    Monitor = DefaultMonitor;
    TimeoutTimer = DefaultTimeoutTimer;
    PollingTimer = DefaultPollingTimer;
    PmtToCaPmtDelay = DefaultPmtToCaPmtDelay;
    CaPmtToCaPmtDelay = DefaultCaPmtToCaPmtDelay;
    PressCancel = model::False;
    LoadCaptions();
}

// Runs from Load and again at each opening, so the captions are looked up afresh each time the
// dialog is shown.
void frmCamConfig::LoadCaptions() {
    setWindowTitle(Text(237));
    frmCamMode->setTitle(Text(238));
    // Each suffix brings its own leading blank, so option 2 reads as text 239 followed by "
    // UPDATE".
    for (int i = 0; i < 3; ++i) optCamMode[i]->setText(Text(239) + QLatin1String(kModeSuffixes[i]));
    frmCamMonitor->setTitle(Text(240));
    frmCamConfigTimer->setTitle(Text(241));
    lblPmtToCaPmtDelay->setText("PMT To CAPMT " + Text(242));
    lblCaPmtToCaPmtDelay->setText("CAPMT To CAPMT " + Text(242));
    cmdChange->setText(Text(93));
    cmdCancel->setText(Text(4));
}

// Mode is unsigned, so the one comparison covers the whole valid range 0 to 2. Checking an option
// fires toggled, which writes the same number back into Mode and so changes nothing.
void frmCamConfig::SelectMode() {
    if (Mode < 3) {
        optCamMode[Mode]->setChecked(true);
        return;
    }
    // A mode the dialog does not know selects no option and is handed back
    // unchanged unless the operator picks one.
    modeGroup_->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, hence the lifted rule around this
    // loop. The toggled signals sent here carry false and are ignored, so a Mode of 7, say, is
    // still 7 afterwards.
    for (QRadioButton* option : optCamMode) option->setChecked(false);
    modeGroup_->setExclusive(true);
}

void frmCamConfig::ShowMonitor() {
    // The neutral colour comes from the application's palette, not the button's, because
    // SetBackColour may already have overwritten the button's own with red or green.
    const QColor face = QApplication::palette().color(QPalette::Button);
    SetBackColour(cmdCamMonitorOff, Monitor != 0 ? face : MonitorOffColour());
    SetBackColour(cmdCamMonitorOn, Monitor != 0 ? MonitorOnColour() : face);
}

// Writes through the pointers set in BuildControls, so whatever the variables hold at this moment
// replaces the text in the boxes.
void frmCamConfig::ShowTimers() {
    for (const TimerRow& timer : timers_) timer.txt->setText(QString::number(*timer.value));
}

// One flag stands for all six values. With it unset, the answer names the CAM mode read as the one
// that is still outstanding.
std::optional<DialogFrame::BoxRead> frmCamConfig::ValuesNotReported() const {
    if (model::CamSettingsRead) return std::nullopt;
    return BoxRead{model::StateReadCamMode, 0};
}

// Fills the mode and timer frames even when basic mode hides them, because Change reads the timer
// boxes whether they are visible or not.
void frmCamConfig::Activate() {
    SelectMode();
    ShowMonitor();
    ShowTimers();
    const bool advanced = model::AdvancedMode != 0;
    frmCamMode->setVisible(advanced);
    frmCamConfigTimer->setVisible(advanced);
    LoadCaptions();
}

void frmCamConfig::optCamMode_Click(int Index) {
    if (Index >= 0 && Index < 3) Mode = static_cast<std::uint8_t>(Index);
}

void frmCamConfig::cmdCamMonitorOn_Click() {
    Monitor = 1;
    ShowMonitor();
}

void frmCamConfig::cmdCamMonitorOff_Click() {
    Monitor = 0;
    ShowMonitor();
}

// Unlike typing, this changes the timer variables at once. They are set before ShowTimers, which
// copies them into the boxes, and from then on an emptied box falls back to the default as well.
void frmCamConfig::cmdCamDefault_Click() {
    Mode = DefaultMode;
    SelectMode();
    Monitor = DefaultMonitor;
    ShowMonitor();
    TimeoutTimer = DefaultTimeoutTimer;
    PollingTimer = DefaultPollingTimer;
    PmtToCaPmtDelay = DefaultPmtToCaPmtDelay;
    CaPmtToCaPmtDelay = DefaultCaPmtToCaPmtDelay;
    ShowTimers();
}

void frmCamConfig::cmdChange_Click() {
    // A box the operator is still in is left first, which settles it; a
    // timer that press corrects is shown, and goes out at the next press, as
    // in every other dialog. Every other box already holds what goes back: a
    // number settled when the operator left it, or the value it was shown
    // with, which the box's limits do not touch (the box reported it, and the
    // operator may not see the timers at all outside advanced mode).
    if (!ShowsWhatGoesOut()) return;
    // The one place where typed timings reach the variables. It has to come before Accept, as the
    // caller reads them once the dialog has closed.
    for (TimerRow& timer : timers_) *timer.value = timer.txt->WholeValue(*timer.value);
    Accept();
}

// Restores nothing: Mode, Monitor and any defaults just set keep their changed values, so the
// caller must look at PressCancel before it uses them.
void frmCamConfig::cmdCancel_Click() { Cancel(); }
