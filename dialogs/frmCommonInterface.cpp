/*
 * Displays what the device model currently knows about the inserted CAM module, without changing
 * any of it. While the window is open a timer calls RefreshModuleInfo, which reads the model's
 * values afresh and either fills the labels or falls back to ShowNoModule. A module pushed in,
 * pulled out or exchanged thus shows up without reopening the window. Activate starts the timer
 * and Deactivate stops it.
 */
#include "dialogs/frmCommonInterface.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "dialogs/CamModules.h"
#include "model/BoxVersions.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/FittingText.h"

namespace {

constexpr int kTwipsPerPixel = 15;  // 1440 twips an inch at 96 pixels an inch
// The picture list entry to show for a module whose own key is not in the list.
constexpr const char* kUnknownModuleKey = "0000_0000_0000";

// Turns a position and size in twips into whole pixels, dropping any remainder. The module
// picture's 210, 735, 3000, 1725 become 14, 49, 200, 115.
QRect Place(int left, int top, int width, int height) {
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                 height / kTwipsPerPixel);
}

QLabel* MakeLabel(QWidget* parent, const QRect& place, double points, bool bold = false) {
    // Drawn smaller rather than cut where a language's wording is wider.
    auto* label = new platform::FittingLabel(QString(), parent);
    label->setGeometry(place);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Clears the label as well as hiding it, so no text of a module that has gone stays behind.
void Empty(QLabel* label) {
    label->clear();
    label->setVisible(false);
}

}  // namespace

frmCommonInterface::frmCommonInterface(QWidget* parent) : DialogFrame(parent) {
    BuildControls();
    Load();
}

// Places the controls by fixed coordinates, without a layout, which is why the window's size is
// fixed too, at 470 by 596 pixels. A new label has to be created before the loop over
// findChildren, or it will miss the plain-text setting.
void frmCommonInterface::BuildControls() {
    setWindowTitle("Common Interface Module");
    setFixedSize(7050 / kTwipsPerPixel, 8940 / kTwipsPerPixel);
    lblTitle = MakeLabel(this, Place(210, 210, 3585, 435), 14.25);
    lblTrueName = MakeLabel(this, Place(3885, 210, 3060, 435), 14.25);
    imgModule = new QLabel(this);
    imgModule->setGeometry(Place(210, 735, 3000, 1725));
    // Stretches each picture to the label's 200 by 115 pixels, whatever its own size.
    imgModule->setScaledContents(true);
    lblSupport = MakeLabel(this, Place(210, 2625, 6735, 225), 9);
    lblTechnicalInformation = MakeLabel(this, Place(210, 3045, 6735, 330), 14.25);
    lblPCMCIA = MakeLabel(this, Place(210, 3570, 6735, 330), 11.25, true);
    lblManufacter = MakeLabel(this, Place(210, 3990, 6735, 225), 9.75);
    lblManufacterID = MakeLabel(this, Place(210, 4305, 6735, 225), 9.75);
    lblDeviceID = MakeLabel(this, Place(210, 4620, 6735, 225), 9.75);
    lblLinkBufferSize = MakeLabel(this, Place(210, 4935, 6735, 225), 9.75);
    lblApplication = MakeLabel(this, Place(210, 5250, 6735, 225), 9.75);
    lblResetCounter = MakeLabel(this, Place(210, 5565, 6735, 225), 9.75);
    lblModuleName = MakeLabel(this, Place(210, 5985, 6735, 330), 11.25, true);
    lblName = MakeLabel(this, Place(210, 6405, 6840, 330), 9.75);
    lblCASystemID = MakeLabel(this, Place(210, 6930, 6735, 330), 11.25, true);
    // Two lines high: a long list wraps.
    lblCAID = new QLabel(this);
    lblCAID->setGeometry(Place(210, 7350, 6735, 645));
    QFont listFont = lblCAID->font();
    listFont.setPointSizeF(9.75);
    lblCAID->setFont(listFont);
    lblCAID->setWordWrap(true);
    lblCAID->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The module's texts are shown as they are, never as markup.
    for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);

    cmdClose = new QPushButton(this);
    cmdClose->setGeometry(Place(4620, 8085, 2295, 690));
    cmdClose->setIcon(AcceptPicture());
    cmdClose->setIconSize(QSize(24, 24));
    QFont font = cmdClose->font();
    font.setPointSizeF(8.25);
    cmdClose->setFont(font);
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &frmCommonInterface::cmdClose_Click);

    // The timer is only prepared here; it first runs when Activate starts it.
    TimerRefresh.setInterval(200);
    connect(&TimerRefresh, &QTimer::timeout, this, &frmCommonInterface::RefreshModuleInfo);
}

// The window begins in its no-module state, and the first RefreshModuleInfo replaces that if a
// module is ready.
void frmCommonInterface::Load() {
    imgCAM = cam::ModulePictureList();
    ShowNoModule();
    LoadCaptions();
}

// Covers the title, the headings and the button. Lines that carry a module value get their wording
// in RefreshModuleInfo, together with the value.
void frmCommonInterface::LoadCaptions() {
    lblTitle->setText(Text(188) + " : ");
    lblTechnicalInformation->setText(Text(191) + " : ");
    lblPCMCIA->setText(Text(192));
    lblModuleName->setText(Text(198));
    lblCASystemID->setText(Text(199));
    cmdClose->setText(Text(95));
}

// All three conditions must hold before any module value is shown. A module that is present but
// whose support data has not been read yet still counts as none.
bool frmCommonInterface::ModuleReady() {
    return model::CamPresent == 1 && model::CamState == 2 && model::CamSupportRead == model::True;
}

void frmCommonInterface::ShowPicture(int entry) {
    // The same picture again would only repaint it, five times a second.
    if (entry == shownPicture_) return;
    // Entry 0 stands for no picture. Every picture change has to go through here: a pixmap set
    // directly would leave this number stale, and a later call could be skipped wrongly.
    shownPicture_ = entry;
    imgModule->setPixmap(entry != 0 ? imgCAM.Picture(entry) : QPixmap());
}

// Also runs on each timer tick while no module is ready, so it must be harmless to repeat. The
// title stays visible, with text 89 beside it in place of a module name.
void frmCommonInterface::ShowNoModule() {
    lblTrueName->setText(Text(89));
    // Sets the remembered entry back to 0 as well, so the same module's picture is drawn again
    // when it returns.
    ShowPicture(0);
    imgModule->setVisible(false);
    for (QLabel* label : {lblSupport, lblManufacter, lblManufacterID, lblDeviceID, lblLinkBufferSize,
                          lblApplication, lblResetCounter, lblName, lblCAID})
        Empty(label);
    for (QLabel* heading : {lblTechnicalInformation, lblPCMCIA, lblModuleName, lblCASystemID})
        heading->setVisible(false);
}

void frmCommonInterface::RefreshModuleInfo() {
    using namespace model;
    if (!ModuleReady()) {
        ShowNoModule();
        return;
    }
    // The key joins four values the module reports, and an index of 0 means the list has no entry
    // for it. A known module shows its own picture and the entry's tag as its name; any other gets
    // the substitute picture and text 200.
    const QString key = cam::ModuleKey(CamManufacturer, CamManufacturerId, CamDeviceId, CamModuleName);
    const int entry = imgCAM.IndexOfKey(key);
    if (entry != 0) {
        ShowPicture(entry);
        lblTrueName->setText(imgCAM.Tag(entry));
    } else {
        // If the list lacks the substitute too, the index is 0 and ShowPicture clears the picture.
        ShowPicture(imgCAM.IndexOfKey(QString::fromLatin1(kUnknownModuleKey)));
        lblTrueName->setText(Text(200));
    }
    // Whether the module was found in the list also decides between the two support sentences,
    // each completed with the device's title.
    lblSupport->setText(Text(entry != 0 ? 189 : 190) + " " + DeviceTitle + ".");
    imgModule->setVisible(true);
    lblSupport->setVisible(true);

    // Each row joins a label, the number of its caption text and the model's value. The table is
    // rebuilt on every call, so it holds the values of this tick.
    const std::pair<QLabel*, std::pair<int, std::int32_t>> lines[] = {
        {lblManufacter, {193, CamManufacturer}}, {lblManufacterID, {194, CamManufacturerId}},
        {lblDeviceID, {195, CamDeviceId}},       {lblLinkBufferSize, {196, CamBufferSize}},
        {lblApplication, {197, CamApplication}},
    };
    for (const auto& [label, line] : lines) {
        label->setText(Text(line.first) + " : " + cam::Hex4(line.second));
        label->setVisible(true);
    }

    // Only the firmware that takes the CAM working mode keeps a reset
    // counter, and it means something only in the CAM's reset mode. An empty
    // version (the link was lost) hides it like an old one.
    if (ReportsCamResetCounter() && CamMode != 0) {
        lblResetCounter->setText(Text(226) + " : " + QString::number(CamResetCounter));
        lblResetCounter->setVisible(true);
    } else {
        // Needed on each pass, because the label may still show a count from an earlier tick.
        Empty(lblResetCounter);
    }

    lblName->setText(CamModuleName);
    lblName->setVisible(true);
    lblCAID->setText(cam::CaSystemText(CaSystemIds));
    lblCAID->setVisible(true);
    // Undoes the hiding by ShowNoModule, which may have run on the tick before.
    for (QLabel* heading : {lblTechnicalInformation, lblPCMCIA, lblModuleName, lblCASystemID})
        heading->setVisible(true);
}

// Refreshes directly as well, since the timer's first tick comes only after 200 ms and the window
// would show its previous contents until then.
void frmCommonInterface::Activate() {
    TimerRefresh.start();
    LoadCaptions();
    RefreshModuleInfo();
}

// Nothing reads the model for this window while it is closed.
void frmCommonInterface::Deactivate() { TimerRefresh.stop(); }

// Ends the dialog directly, as there are no edited values to settle or hand back.
void frmCommonInterface::cmdClose_Click() { done(QDialog::Accepted); }

void frmCommonInterface::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // Goes through the button, so the keyboard closes the window by the same path as the
        // mouse. Other keys are left to DialogFrame.
        cmdClose->click();
        return;
    }
    DialogFrame::keyPressEvent(event);
}
