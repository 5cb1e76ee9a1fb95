#include "dialogs/frmNIT.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Utilities.h"
#include "app/frmSplash.h"
#include "dialogs/NumericBox.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"

namespace {

constexpr int kHighestId = 65535;
constexpr int kBoxLength = 5;

std::int32_t InIdRange(std::int32_t value) { return std::clamp<std::int32_t>(value, 0, kHighestId); }

// A frame holding the "Bypass" check box (its text left of the box) and the
// identifier box.
QGroupBox* IdentifierFrame(const QString& caption, QCheckBox*& chk, NumericBox*& txt) {
    auto* frame = new QGroupBox(caption);
    auto* row = new QHBoxLayout(frame);
    chk = new QCheckBox(QStringLiteral("Bypass"));
    chk->setLayoutDirection(Qt::RightToLeft);
    chk->setChecked(true);
    txt = new NumericBox(NumericBox::Kind::Digits, kBoxLength);
    txt->SetLimits(0, kHighestId);
    txt->setMinimumWidth(99);
    txt->setEnabled(false);
    row->addWidget(chk);
    row->addWidget(txt, 1);
    return frame;
}

}  // namespace

frmNIT::frmNIT(QWidget* parent) : DialogFrame(parent) {
    BuildControls();
    Load();
}

QColor frmNIT::EnabledBack() { return QColor(255, 255, 255); }
QColor frmNIT::DisabledBack() { return QApplication::palette().color(QPalette::Disabled, QPalette::Text); }

void frmNIT::BuildControls() {
    setFont(app::DesignFont(8.25));
    auto* layout = new QHBoxLayout(this);
    auto* frames = new QVBoxLayout;
    frmNetworkId = IdentifierFrame(QStringLiteral("Network Id"), chkNetworkId, txtNetworkId);
    frmTransportId = IdentifierFrame(QStringLiteral("Transport Id"), chkTransportId, txtTransportId);
    frames->addWidget(frmNetworkId);
    frames->addWidget(frmTransportId);
    layout->addLayout(frames);

    auto* buttons = new QVBoxLayout;
    cmdChange = new QPushButton;
    cmdChange->setIcon(AcceptPicture());
    cmdCancel = new QPushButton;
    cmdCancel->setIcon(CancelPicture());
    for (QPushButton* button : {cmdChange, cmdCancel}) {
        button->setFont(app::DesignFont(9));
        button->setIconSize(QSize(24, 24));
        button->setMinimumSize(71, 43);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    pairs_[0].chk = chkNetworkId;
    pairs_[0].txt = txtNetworkId;
    pairs_[1].chk = chkTransportId;
    pairs_[1].txt = txtTransportId;
    for (Pair& pair : pairs_) {
        // toggled follows every change of the state, the dialog's own included.
        connect(pair.chk, &QCheckBox::toggled, this, [this, &pair] { chk_Click(pair); });
        pair.txt->SetFallback([&pair] { return QString::number(pair.working.Value); });
        connect(pair.txt, &NumericBox::LostFocus, this, [this, &pair] { txt_LostFocus(pair); });
        ShowBox(pair, false);
    }
    connect(cmdChange, &QPushButton::clicked, this, &frmNIT::cmdChange_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNIT::cmdCancel_Click);
}

void frmNIT::Load() {
    app::RemoveCloseMenu(this);
    for (Pair& pair : pairs_) pair.working = {};
    PressCancel = model::False;
    LoadCaptions();
}

void frmNIT::LoadCaptions() {
    setWindowTitle(Text(220));
    cmdChange->setText(Text(93));
    cmdCancel->setText(Text(4));
}

void frmNIT::ShowBox(Pair& pair, bool editable) {
    if (editable)
        pair.txt->setText(QString::number(pair.working.Value));
    else
        pair.txt->clear();
    pair.txt->setEnabled(editable);
    QPalette palette = pair.txt->palette();
    palette.setColor(QPalette::All, QPalette::Base, editable ? EnabledBack() : DisabledBack());
    pair.txt->setPalette(palette);
}

std::optional<DialogFrame::BoxRead> frmNIT::ValuesNotReported() const {
    if (model::OwnValues[Side()].Nit) return std::nullopt;
    return BoxRead{model::StateReadNit, Side()};
}

void frmNIT::Activate() {
    const model::NitRecord& record = model::NitData[Side()];
    // Identifiers the box on the line has not reported (another box's, or a
    // reply cut short) are not offered as its own: both start from Bypass.
    if (model::OwnValues[Side()].Nit) {
        pairs_[0].working = {record.NetworkIdState, InIdRange(record.NetworkId)};
        pairs_[1].working = {record.TransportIdState, InIdRange(record.TransportId)};
    } else {
        for (Pair& pair : pairs_) pair.working = {};
    }
    for (Pair& pair : pairs_) ShowPair(pair);
    LoadCaptions();
}

void frmNIT::ShowPair(Pair& pair) {
    const bool replace = pair.working.State == 1;
    pair.chk->setChecked(!replace);
    // A state the device reported other than 1 shows as Bypass, and Change
    // sends what the dialog shows.
    if (!replace) pair.working.State = 0;
    ShowBox(pair, replace);
}

void frmNIT::chk_Click(Pair& pair) {
    if (pair.chk->isChecked()) {
        pair.working = {};
        ShowBox(pair, false);
    } else {
        pair.working.State = 1;
        ShowBox(pair, true);
    }
}

void frmNIT::txt_LostFocus(Pair& pair) {
    pair.working.Value = InIdRange(pair.txt->WholeValue(pair.working.Value));
}

void frmNIT::cmdChange_Click() {
    // A box still holding the focus is left first; an id corrected on the
    // way (a number beyond 65535, an emptied box getting its value back) is
    // shown, and written by the next Change.
    if (!ShowsWhatGoesOut()) return;
    model::NitRecord& record = model::NitData[Side()];
    record.RequestedNetworkIdState = pairs_[0].working.State;
    record.RequestedNetworkId = pairs_[0].working.Value;
    record.RequestedTransportIdState = pairs_[1].working.State;
    record.RequestedTransportId = pairs_[1].working.Value;
    Accept();
}

void frmNIT::cmdCancel_Click() {
    Cancel();
    for (Pair& pair : pairs_) pair.working = {};
}
