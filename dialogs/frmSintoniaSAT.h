#pragma once
// The satellite input tuning dialog: the operator sets the downlink frequency,
// symbol rate, LNB power (polarization), 22 kHz tone and LNB oscillator of a
// satellite input, by picking a transponder of the catalogue
// "transponder.ini" or by typing.
//
// The main window's Tune In sets ChannelSelect to the side, calls ShowModal
// and, once the dialog has hidden itself, raises CommandWriteTuner(side) as
// the complement of PressCancel. After Tune the side's requested tuning
// (RequestedSat*), its catalogue rows and SatelliteName already hold the
// operator's choice: the dialog commits them while it is being hidden.
//
// Every opening starts again from the side's record: its catalogue rows and
// the tuning last read back from the device. The grids, the transponder list
// and the selections otherwise stay as they were between openings.
//
// Values taken from a catalogue row go through the entry's number functions
// (TransponderFrequency, TransponderSymbolRate, TransponderLnbPower), never
// through a cell's text: whatever a catalogue holds, only digits reach the
// boxes and only numbers the device model.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>

#include "dialogs/DialogFrame.h"

class NumericBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class Grid;
}

class frmSintoniaSAT : public DialogFrame {
    Q_OBJECT
public:
    explicit frmSintoniaSAT(QWidget* parent = nullptr);

    // The oscillator options top to bottom show 5150, 9750 and 10600 MHz;
    // the device model codes them 2, 0 and 1.
    static std::uint8_t OscillatorCode(int Index);
    // The option of a code, -1 for a code outside 0..2.
    static int OscillatorIndex(int Code);
    // The frequencies, in MHz, that the frequency box takes with an
    // oscillator option: 3400..4200 for 5150 MHz (C band), 10700..12750 for
    // the other two (Ku band).
    static int LowestFrequency(int OscillatorIndex);
    static int HighestFrequency(int OscillatorIndex);

    QGroupBox* frameTransponder = nullptr;  // "Transponder Setup"
    QLabel* lblFrequency = nullptr;
    NumericBox* txtFrequecySat = nullptr;  // MHz, digits only
    QLabel* lblFrequencyUnit = nullptr;
    QLabel* lblSymbolRate = nullptr;
    NumericBox* txtSymbolRate = nullptr;  // Ksym/s, digits only
    QLabel* lblSymbolRateUnit = nullptr;
    QGroupBox* frameLNBPower = nullptr;
    // 0 vertical 13 V, 1 horizontal 18 V, 2 no LNB power; shown 1, 0, 2.
    QRadioButton* optLNBPower[3] = {};
    QGroupBox* frmLNBBand = nullptr;
    QLabel* lbl22KHzTone = nullptr;
    QCheckBox* chk22KHzTone = nullptr;
    QLabel* lblBandHint = nullptr;
    QGroupBox* frameOscillator = nullptr;
    // 0 5150 MHz, 1 9750 MHz, 2 10600 MHz, shown in that order.
    QRadioButton* optOscillator[3] = {};
    QLabel* lblSatellites = nullptr;
    platform::Grid* gridSatellites = nullptr;
    QLabel* lblMuxes = nullptr;
    platform::Grid* gridMuxes = nullptr;
    QPushButton* cmdTuneSAT = nullptr;
    QPushButton* cmdCancelSAT = nullptr;
    // Blinks "No LNB Power" red while it is selected.
    QTimer TimerBlink;

    void cmdTuneSAT_Click();
    void cmdCancelSAT_Click();
    void gridSatellites_RowColChange();
    void gridMuxes_RowColChange();
    void gridMuxes_Click();
    void optLNBPower_Click(int Index);
    void optOscillator_Click(int Index);
    void TimerBlink_Timer();
    void LoadCaptions();

    // True while the dialog is open (from Activate to Deactivate).
    bool IsDialogActive() const { return model::IsRaised(DialogActive); }
    // Whether a satellite's transponders have been read into the list.
    bool TransponderListLoaded() const { return transpondersLoaded_; }

protected:
    // Opens on the tuning this box reported.
    std::optional<BoxRead> ValuesNotReported() const override { return TuningNotReported(Side()); }
    void Activate() override;
    void Deactivate() override;

private:
    void BuildControls();
    void Load();
    void WriteGridHeaders();
    void FillSatelliteGrid();
    // Puts the transponder entry of the grid's current row into the boxes
    // and options.
    void ApplyTransponderRow();
    // The band rule: the oscillator and tone for a downlink frequency.
    void ApplyBand(std::int32_t frequency);
    void SelectLNBPower(int Index);
    void SelectOscillator(int Index);
    void ClampFrequencyToOscillator();
    int SelectedOscillator() const;  // -1 when none is selected yet
    QString MuxesCaption() const;

    model::Bool16 DialogActive = model::False;
    bool transpondersLoaded_ = false;
    QStringList muxEntries_;       // the entries the transponder grid shows, row n at n - 1
    int reloadingMuxes_ = 0;       // > 0 while a satellite change refills the transponder grid
    int satelliteRowChanges_ = 0;  // counts the satellite grid's row changes
    bool blinkRed_ = false;
};
