#pragma once
// What the DVB-C and the DVB-S output channel dialogs share: the frequency
// box, the symbol rate and the occupied band shown side by side and coupled
// through the roll-off, the roll-off list, a second choice list (the mapping
// of DVB-C, the code rate of DVB-S) and the Tune and Cancel buttons.
//
// The coupling:
//   occupied band (MHz)      = symbol rate (Ksym/s) x (1 + roll-off) / 1000
//   symbol rate (Ksym/s)     = occupied band (MHz) x 1000 / (1 + roll-off)
// Only the symbol rate is stored in the output record and sent to the device;
// the band is derived and never stored. CurrentBand and CurrentSymbolRate
// hold the unrounded values as single-precision numbers; the arithmetic is
// done in double precision. Each dialog has its own set of limits (Coupling):
// the symbol rate's, and per roll-off item the band's, chosen by the text of
// the selected item.
//
// Which step limits and which rounds:
// - leaving the symbol-rate box limits the symbol rate, then derives the band
//   (rounded to two decimals) and from it the symbol rate again;
// - leaving the band box limits the band, rounds it to two decimals and
//   derives the symbol rate, which is not limited again;
// - a change of roll-off holds the band and derives the symbol rate, which is
//   then limited, the band following the limited symbol rate;
// - showing the stored symbol rate and setting a band from outside (a
//   catalogue channel) limit nothing.
#include <QString>
#include <cstdint>

#include "dialogs/DialogFrame.h"
#include "dialogs/FrequencyBox.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

class OutputChannelDialog : public DialogFrame {
    Q_OBJECT
public:
    // The limits of one output kind: symbol rates in Ksym/s, bands in MHz.
    struct Coupling {
        double LowestSymbolRate;
        double HighestSymbolRate;
        const char* RolloffItems[3];  // with "."; shown with the locale's separator
        double LowestBand[3];         // per roll-off item, in list order
        double HighestBand[3];
    };
    static const Coupling CableCoupling;
    static const Coupling SatelliteCoupling;

    QLabel* lblFrequency = nullptr;
    FrequencyBox* txtFrequencyTV = nullptr;  // MHz, one decimal separator
    QLabel* lblFrequencyKHz = nullptr;       // "MHz"
    QLabel* lblBand = nullptr;
    NumericBox* txtBand = nullptr;  // MHz, one decimal separator
    QLabel* Label3 = nullptr;       // "MHz"
    QLabel* lblSymbolRate = nullptr;
    NumericBox* txtSymbolRate = nullptr;  // Ksym/s, digits only
    QLabel* Label1 = nullptr;             // "Ksym/s"
    QLabel* lblRolloff = nullptr;
    QComboBox* cmbRolloff = nullptr;
    QPushButton* cmdTuneTV = nullptr;
    QPushButton* cmdCancelTV = nullptr;

    float CurrentBand = 0;        // MHz
    float CurrentSymbolRate = 0;  // Ksym/s

    void cmdTuneTV_Click();
    void cmdCancelTV_Click();
    void cmbRolloff_Click();
    void txtSymbolRate_LostFocus();
    void txtBand_LostFocus();

    // The roll-off r of the selected item, as a single-precision number read
    // from its text; nothing while no item is selected.
    bool SelectedRolloff(double& rolloff) const;

    // The symbol-rate box's format "###0", a whole number. The band box
    // shows its value as every window shows a band (app::BandText).
    static QString WholeText(double value);

protected:
    // Builds the shared controls in the dialog's grid: the frequency, band,
    // symbol-rate and roll-off rows, the buttons; row 2 columns 3 and 4 are
    // for the dialog's second list (AddSecondList), rows from 3 on are the
    // dialog's own.
    OutputChannelDialog(const Coupling& coupling, QWidget* parent);
    void AddSecondList(QLabel* label, QComboBox* list);
    QGridLayout* Layout() const { return layout_; }

    // Load: the roll-off items with the locale's separator, then the item at
    // position selected (its selection runs the roll-off sequence).
    void FillRolloffList(int position);
    // Activate: the stored frequency, the stored roll-off position and the
    // symbol rate with the band derived from it; the lists, the symbol-rate
    // box and the second list enabled in advanced mode only.
    void ShowStoredChannel(float frequency, int rolloff, std::int16_t symbolRate, QComboBox* secondList,
                           int secondPosition);
    // A catalogue channel's band: shown with two decimals, the symbol rate
    // following from it and the selected roll-off, nothing limited.
    void SetBandFromOutside(float band);
    // The captions that both dialogs take from the string table.
    void LoadChannelCaptions();

    // The side's stored symbol rate, and whether the device reported it.
    struct StoredRate {
        std::int16_t rate;
        bool reported;
    };
    virtual StoredRate StoredSymbolRate() const = 0;

    // What Tune commits: the frequency box's value held within its limits
    // (FrequencyBox); the stored symbol rate when the box still shows it and
    // the device reported it, else the box's whole value within the output's
    // limits; a list's position (the stored value while nothing is selected).
    // Tune shows both in their boxes before it commits them.
    float FrequencyToCommit() { return txtFrequencyTV->Committed(); }
    std::int16_t SymbolRateToCommit() const;
    static std::uint8_t PositionToCommit(const QComboBox* list, std::uint8_t stored);
    // Selects the item at position; a position outside the list leaves the
    // selection as it is.
    static void SelectPosition(QComboBox* list, int position);

    // The rate Tune would commit stands in the symbol-rate box: a rate that
    // the press holds within the limits is shown first (the band following
    // it) and committed by the next press.
    bool ShowsOwnCorrections() override;

private:
    // CurrentBand -> CurrentSymbolRate and its box; `byOperator` when the
    // operator's band gives the rate, which is then a correction the
    // operator has to see before it goes out.
    void SymbolRateFromBand(bool byOperator = false);
    void BandFromSymbolRate();  // the symbol-rate box -> CurrentBand, its box, and back
    void LimitSymbolRate();
    void LimitBand();
    // The band box takes a band the dialog worked out; an emptied box gets
    // that text back.
    void ShowBand(const QString& text);

    const Coupling& coupling_;
    QGridLayout* layout_ = nullptr;
    QString bandShown_;  // set when the dialog is built, with the locale's separator
};
