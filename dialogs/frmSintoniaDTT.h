#pragma once
// The terrestrial input tuning dialog: the operator sets the frequency and
// the channel bandwidth of a terrestrial input, by picking a channel of the
// catalogue "terrestrial.ini" or by typing.
//
// The main window's Tune In sets ChannelSelect to the side, calls ShowModal
// and, once the dialog has hidden itself, raises CommandWriteTuner(side) as
// the complement of PressCancel. After Tune the side's requested tuning
// (RequestedDttFrequency, RequestedDttBand) and its catalogue rows already
// hold the operator's choice: the dialog commits them while it is being
// hidden. Every opening shows the tuning the device last reported.
#include "dialogs/TerrestrialDialog.h"

class frmSintoniaDTT : public TerrestrialDialog {
    Q_OBJECT
public:
    explicit frmSintoniaDTT(QWidget* parent = nullptr);

protected:
    // Opens on the tuning this box reported.
    std::optional<BoxRead> ValuesNotReported() const override { return TuningNotReported(Side()); }
    void Activate() override;
    void Deactivate() override;

private:
    void Load();
};
