#pragma once
// The service channel-number dialog: before the main window asks the device
// to add a service to the output (SERVICEADD), the operator chooses the
// service's logical channel number and, on a device with a CAM, whether the
// CAM descrambles it.
//
// The main window opens it from its service trees: a double-click on a
// service of an input tree (adding it) or a right-click on a service of the
// output tree (changing its LCN or descrambling). The caller hands the node
// over in Node, sets ChannelSelectList and ChannelSelectService, calls
// ShowModal and, when PressCancel is 0, takes Channel and Decrypt for its
// add-service slot. The node has a record of its own: the trees' selections
// may hold the key of a removal that is still waiting to be sent.
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <functional>

#include "dialogs/DialogFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmChannel : public DialogFrame {
    Q_OBJECT
public:
    explicit frmChannel(QWidget* parent = nullptr);

    // Set by the caller.
    struct ServiceNode {
        QString Key;          // "S", the source side digit and the service id
        QString Text;         // as the tree shows it, with channel and decrypt marks
        QString Image = "0";  // picture index as text; "0" or no number: none
    };
    ServiceNode Node;                       // the service the dialog is about
    std::int16_t ChannelSelectList = 0;     // tree side the node comes from (0 or 1)
    std::int16_t ChannelSelectService = 0;  // source side of the service: the digit after "S" in the key
    // Set by the dialog.
    std::int16_t Channel = 0;  // the LCN: 0 none, 1..999
    std::uint8_t Decrypt = 0;  // 1 the CAM descrambles the service

    // The picture of the main window's picture list at a 1-based index (12 to
    // 16 are the service types). It starts on the program's own list of the
    // main window's pictures; the main window may hand over its list instead.
    std::function<QPixmap(int)> IconPicture;

    // What an output-tree node text tells about its service.
    struct NodeFields {
        QString Service;  // the key less "S" and the source side digit
        QString Name;
        QString ChannelText;  // the LCN as the node shows it, "N.D." without one
        int Lcn = 0;          // the list index to select: 0 = "-"
        bool Decrypt = false;
    };
    // Reads a node as the main window builds it: an optional "A - " / "B - "
    // prefix, "[" service id "]", the name, " - " text 179 " [" LCN "]" when
    // the service has an LCN, " - " text 181 when the CAM descrambles it.
    // Searches ignore case. channelMarker is " - " & text 179 & " [".
    static NodeFields ReadNode(const QString& key, const QString& text, int serviceSide, bool remultiplexer,
                               const QString& channelMarker, const QString& decryptText);

    QGroupBox* frameServiceInfo = nullptr;
    QLabel* picType = nullptr;
    QLabel* lblService_index = nullptr;
    QLabel* lblService = nullptr;
    QLabel* lblName_index = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblChannel_index = nullptr;
    QLabel* lblChannel = nullptr;
    QGroupBox* frameLCN = nullptr;
    QLabel* lblNewChannel_index = nullptr;
    QComboBox* cmbChannel = nullptr;
    QGroupBox* frameDecrypt = nullptr;
    QPushButton* cmdDecryptDisable = nullptr;
    QPushButton* cmdDecryptEnable = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdChange_Click();
    void cmdCancel_Click();
    void cmdDecryptEnable_Click();
    void cmdDecryptDisable_Click();
    void LoadCaptions();

protected:
    void Activate() override;

private:
    void BuildControls();
    void Load();
    // The two decrypt buttons' colours for the choice: the chosen side lit
    // (Enable green, Disable red), the other in the button face.
    void ShowDecryptChoice();
};
