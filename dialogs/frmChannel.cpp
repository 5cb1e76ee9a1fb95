/*
 * Takes a service node of the main window's trees apart into id, name, LCN and descrambling mark,
 * and lets the operator choose a new LCN and descrambling state. Activate passes the caller's Node
 * through ReadNode and spreads the result over labels, channel list and decrypt buttons. A decrypt
 * click changes Decrypt at once, whereas Channel is taken from the list when Change is pressed.
 * The list position is itself the LCN, and loading, showing and reading back all rely on that.
 */
#include "dialogs/frmChannel.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Utilities.h"
#include "model/DeviceModel.h"
#include "platform/ImageList.h"

namespace {

// Both the length of the channel list and the highest LCN that ListableChannel lets through, so an
// accepted number has an entry to select.
constexpr int kHighestChannel = 999;

// Blanks only, as the node texts are padded with blanks.
QString TrimBlanks(const QString& text) {
    // Narrows a window from both ends. Two blanks, "News" and one blank give begin 2 and end 6,
    // hence four characters from position 2. A text of blanks alone ends with begin equal to end
    // and gives an empty string.
    int begin = 0;
    int end = static_cast<int>(text.size());
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.mid(begin, end - begin);
}

// The characters strictly between two positions of text.
QString Between(const QString& text, int after, int before) {
    // A start of -1 stands for "before the first character": after -1 and before 3 give the three
    // characters 0 to 2. ReadNode uses this when a text has no id bracket.
    return text.mid(after + 1, before - after - 1);
}

// An LCN that the list can select: a whole number of 0 to 999.
int ListableChannel(const QString& text) {
    // Four characters leave room for leading zeros, as in "0007", and keep toInt far from
    // overflow. "1000" passes this test but fails the one on its value; a sign or a blank fails
    // the digit test. The result for all of these is -1.
    if (text.isEmpty() || text.size() > 4) return -1;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return -1;
    const int value = text.toInt();
    return value <= kHighestChannel ? value : -1;
}

void SetBackColour(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
}

QLabel* ValueLabel() {
    auto* label = new QLabel;
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setMinimumWidth(220);
    return label;
}

}  // namespace

frmChannel::frmChannel(QWidget* parent) : DialogFrame(parent) {
    // The closure holds its own picture list object, so it does not depend on the main window. It
    // is set first so that a caller can replace it any time after construction.
    IconPicture = [pictures = platform::MainIconList()](int index) { return pictures.Picture(index); };
    BuildControls();
    Load();
}

void frmChannel::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    frameServiceInfo = new QGroupBox("Info");
    auto* infoLayout = new QHBoxLayout(frameServiceInfo);
    picType = new QLabel;
    picType->setFixedSize(32, 32);
    picType->setAlignment(Qt::AlignCenter);
    infoLayout->addWidget(picType, 0, Qt::AlignTop);
    auto* pairs = new QGridLayout;
    lblService_index = new QLabel;
    lblService = ValueLabel();
    lblName_index = new QLabel;
    lblName = ValueLabel();
    lblChannel_index = new QLabel;
    lblChannel = ValueLabel();
    int row = 0;
    // Caption and value share a row of the grid, so the three pairs line up in two columns.
    for (auto [caption, value] : {std::pair{lblService_index, lblService}, std::pair{lblName_index, lblName},
                                  std::pair{lblChannel_index, lblChannel}}) {
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pairs->addWidget(caption, row, 0);
        pairs->addWidget(value, row, 1);
        ++row;
    }
    infoLayout->addLayout(pairs, 1);
    layout->addWidget(frameServiceInfo);

    frameLCN = new QGroupBox("Logical Channel Number");
    auto* lcnLayout = new QHBoxLayout(frameLCN);
    lblNewChannel_index = new QLabel;
    cmbChannel = new QComboBox;
    // With no free typing, the current index alone tells which channel was chosen.
    cmbChannel->setEditable(false);
    QFont large = cmbChannel->font();
    // A font sized in pixels reports a point size of -1, and 14 is used then. Otherwise the size
    // grows by half in whole numbers: 9 becomes 13.
    large.setPointSize(large.pointSize() > 0 ? large.pointSize() * 3 / 2 : 14);
    large.setBold(true);
    cmbChannel->setFont(large);
    lcnLayout->addWidget(lblNewChannel_index);
    lcnLayout->addWidget(cmbChannel, 1);
    layout->addWidget(frameLCN);

    frameDecrypt = new QGroupBox;
    auto* decryptLayout = new QHBoxLayout(frameDecrypt);
    cmdDecryptDisable = new QPushButton;
    cmdDecryptEnable = new QPushButton;
    for (QPushButton* button : {cmdDecryptDisable, cmdDecryptEnable}) {
        button->setFixedSize(110, 110);
        decryptLayout->addWidget(button);
    }
    layout->addWidget(frameDecrypt);

    auto* buttons = new QHBoxLayout;
    cmdChange = new QPushButton;
    cmdChange->setIcon(AcceptPicture());
    cmdCancel = new QPushButton;
    cmdCancel->setIcon(CancelPicture());
    buttons->addStretch(1);
    for (QPushButton* button : {cmdChange, cmdCancel}) {
        button->setIconSize(QSize(32, 32));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(cmdChange, &QPushButton::clicked, this, &frmChannel::cmdChange_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChannel::cmdCancel_Click);
    connect(cmdDecryptEnable, &QPushButton::clicked, this, &frmChannel::cmdDecryptEnable_Click);
    connect(cmdDecryptDisable, &QPushButton::clicked, this, &frmChannel::cmdDecryptDisable_Click);
}

void frmChannel::Load() {
    app::RemoveCloseMenu(this);
    // The "-" must go in first: it takes index 0, which puts "CH 1" at index 1 and "CH 999" at
    // index 999. The entries are appended without clearing the list, so Load may run once per
    // dialog.
    cmbChannel->addItem("-");
    for (int n = 1; n <= kHighestChannel; ++n) cmbChannel->addItem("CH " + QString::number(n));
    cmbChannel->setCurrentIndex(0);
    Channel = 0;
    Decrypt = 0;
    PressCancel = model::False;
    LoadCaptions();
}

void frmChannel::LoadCaptions() {
    setWindowTitle(Text(94));
    lblService_index->setText(Text(91) + " :");
    lblName_index->setText(Text(70) + " :");
    lblChannel_index->setText(Text(60) + " :");
    lblNewChannel_index->setText(Text(92) + " :");
    frameDecrypt->setTitle(Text(181) + " " + Text(91));
    cmdDecryptDisable->setText(Text(224));
    cmdDecryptEnable->setText(Text(225));
    cmdChange->setText(Text(93));
    cmdCancel->setText(Text(4));
}

frmChannel::NodeFields frmChannel::ReadNode(const QString& key, const QString& text, int serviceSide,
                                            bool remultiplexer, const QString& channelMarker,
                                            const QString& decryptText) {
    NodeFields fields;
    // With side 0, the key "S0123" becomes "123". A key that carries another side's digit keeps
    // its prefix.
    fields.Service = QString(key).remove("S" + QString::number(serviceSide), Qt::CaseInsensitive);

    // The bracket that closes the service id. A text without one is read as
    // if the name began at its start.
    const int idEnd = static_cast<int>(text.indexOf(u']'));
    // Searching from the bracket keeps the dash of an "A - " prefix from being taken for the end
    // of the name. Without a bracket idEnd stays -1, and the name then starts at position 0.
    const int from = idEnd < 0 ? 0 : idEnd;
    // An empty marker would be found at once at the starting position, so it is treated as absent.
    const int marker = channelMarker.isEmpty()
                           ? -1
                           : static_cast<int>(text.indexOf(channelMarker, from, Qt::CaseInsensitive));
    if (marker >= 0) {
        // With the marker " - LCN [", the text "[12] News - LCN [7]" has idEnd 3 and marker 9,
        // which gives the name "News". The next brackets, at 16 and 18, enclose "7", so Lcn is 7.
        fields.Name = TrimBlanks(Between(text, idEnd, marker));
        const int open = static_cast<int>(text.indexOf(u'[', marker));
        const int close = open < 0 ? -1 : static_cast<int>(text.indexOf(u']', open));
        if (open >= 0)
            fields.ChannelText = TrimBlanks(close < 0 ? text.mid(open + 1) : Between(text, open, close));
        // An LCN the list cannot hold is shown as the node has it, and the
        // list offers "-" rather than a channel the device never reported.
        fields.Lcn = std::max(0, ListableChannel(fields.ChannelText));
    } else {
        // Without an LCN the name ends at the first " -" after the id, where a further mark may
        // begin. On a remultiplexer no such cut is made and the name runs to the end of the text.
        const int dash = remultiplexer ? -1 : static_cast<int>(text.indexOf(" -", from, Qt::CaseInsensitive));
        fields.Name = TrimBlanks(dash < 0 ? text.mid(idEnd + 1) : Between(text, idEnd, dash));
        fields.ChannelText = "N.D.";
        fields.Lcn = 0;
    }
    // Every text contains the empty string, so without the first test an empty decryptText would
    // mark each service as descrambled.
    fields.Decrypt = !decryptText.isEmpty() && text.contains(decryptText, Qt::CaseInsensitive);
    return fields;
}

void frmChannel::Activate() {
    const ServiceNode& node = Node;
    const NodeFields fields = ReadNode(node.Key, node.Text, ChannelSelectService, model::IsRemultiplexer(),
                                       " - " + Text(179) + " [", Text(181));
    lblService->setText(fields.Service);
    lblName->setText(fields.Name);
    lblChannel->setText(fields.ChannelText);
    // ReadNode keeps Lcn within 0 to 999, so it is a valid list index and fits the 16-bit Channel.
    cmbChannel->setCurrentIndex(fields.Lcn);
    Channel = static_cast<std::int16_t>(fields.Lcn);

    // Set even when the decrypt frame is hidden below, so Change then hands back the state the
    // node came with.
    Decrypt = fields.Decrypt ? 1 : 0;
    ShowDecryptChoice();

    bool numeric = false;
    const int image = TrimBlanks(node.Image).toInt(&numeric);
    // An empty pixmap clears the picture of the node shown before. IconPicture is tested because
    // calling an empty std::function throws.
    picType->setPixmap(numeric && image != 0 && IconPicture ? IconPicture(image) : QPixmap());

    // Only the CAM of input A descrambles.
    frameDecrypt->setVisible(model::HasCam() && ChannelSelectService == 0);
    LoadCaptions();
}

void frmChannel::ShowDecryptChoice() {
    // Asked of the application, since the buttons' own palettes may still hold the red or green of
    // an earlier choice.
    const QColor face = QApplication::palette().color(QPalette::Button);
    SetBackColour(cmdDecryptDisable, Decrypt ? face : QColor(255, 0, 0));
    SetBackColour(cmdDecryptEnable, Decrypt ? QColor(0, 255, 0) : face);
}

void frmChannel::cmdDecryptEnable_Click() {
    Decrypt = 1;
    ShowDecryptChoice();
}

void frmChannel::cmdDecryptDisable_Click() {
    Decrypt = 0;
    ShowDecryptChoice();
}

void frmChannel::cmdChange_Click() {
    if (!ShowsWhatGoesOut()) return;
    // A list without a selection reports -1, which becomes 0, no LCN. Channel has to be stored
    // before Accept closes the dialog.
    Channel = static_cast<std::int16_t>(std::max(0, cmbChannel->currentIndex()));
    Accept();
}

// Clears both results before closing, so that neither the node's values nor the operator's clicks
// are left in them.
void frmChannel::cmdCancel_Click() {
    Channel = 0;
    Decrypt = 0;
    Cancel();
}
