#pragma once
// The NIT identifiers dialog: for one output channel, whether the device
// replaces the network id and the transport stream id of its output or
// passes them through ("Bypass"), and the values it writes when it replaces
// them.
//
// The main window's NIT menu sets ChannelSelect, calls ShowModal and, when
// PressCancel is 0, raises the side's NIT write ("SETNIT"). The dialog shows
// what the device last reported (the read part of NitData[ChannelSelect]) and
// Change stores the operator's choice in the requested part of that record.
//
// The two check boxes (checked = Bypass) keep their state while the dialog is
// hidden; Activate sets them from the record, and a box that goes from
// unchecked to checked zeroes its pair of the working copy, as a click does.
#include <cstdint>

#include "dialogs/DialogFrame.h"

class NumericBox;
class QCheckBox;
class QGroupBox;
class QPushButton;

class frmNIT : public DialogFrame {
    Q_OBJECT
public:
    explicit frmNIT(QWidget* parent = nullptr);

    // One identifier of the working copy: 1 replace, 0 bypass; the value is
    // always within 0..65535, so Change never stores one the device refuses.
    struct WorkingPair {
        std::uint8_t State = 0;
        std::int32_t Value = 0;
    };
    const WorkingPair& NetworkIdWorking() const { return pairs_[0].working; }
    const WorkingPair& TransportIdWorking() const { return pairs_[1].working; }

    QGroupBox* frmNetworkId = nullptr;
    QCheckBox* chkNetworkId = nullptr;
    NumericBox* txtNetworkId = nullptr;
    QGroupBox* frmTransportId = nullptr;
    QCheckBox* chkTransportId = nullptr;
    NumericBox* txtTransportId = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdChange_Click();
    void cmdCancel_Click();
    void LoadCaptions();

    // The background of an identifier box: white while it can be edited,
    // the system's grey-text colour while it is bypassed.
    static QColor EnabledBack();
    static QColor DisabledBack();

protected:
    // Opens on the identifiers this box reported for the side.
    std::optional<BoxRead> ValuesNotReported() const override;
    void Activate() override;

private:
    struct Pair {
        QCheckBox* chk = nullptr;
        NumericBox* txt = nullptr;
        WorkingPair working;
    };

    void BuildControls();
    void Load();
    // Activate's step for one pair: the check box and the box from the
    // working copy just read.
    void ShowPair(Pair& pair);
    // The click reaction of a check box, from the operator or from Activate.
    void chk_Click(Pair& pair);
    // Leaving a box: the working value takes the number it now holds.
    void txt_LostFocus(Pair& pair);
    static void ShowBox(Pair& pair, bool editable);

    Pair pairs_[2];  // 0 network id, 1 transport id
};
