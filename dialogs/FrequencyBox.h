#pragma once
// The frequency box of the terrestrial input dialog and of the DVB-T, DVB-C
// and DVB-S output dialogs: MHz with one decimal separator of the locale, at
// most seven characters typed. Leaving it holds the value, rounded to a whole
// number, within 48 to 858 MHz (47.6 stays, 47.4 becomes 48) and shows the
// value again with three decimals (app::FrequencyText).
//
// Text the program puts into the box (the stored frequency at an opening, a
// catalogue row) is shown as it stands, and the box may never get the focus
// before Tune: Tune applies the same rule to the box's text first
// (CorrectForCommit), and a frequency it corrects is shown in the box and
// goes out only on the next Tune, so the device is never sent a frequency
// outside the range, nor one the operator has not seen.
#include <QString>

#include "app/ValueLimits.h"
#include "dialogs/NumericBox.h"

class FrequencyBox : public NumericBox {
    Q_OBJECT
public:
    // The frequencies, in MHz, that the box holds.
    static constexpr int LowestFrequency = static_cast<int>(app::limits::ChannelFrequency.Low);
    static constexpr int HighestFrequency = static_cast<int>(app::limits::ChannelFrequency.High);

    explicit FrequencyBox(QWidget* parent = nullptr);

    // Applies the box's rule to its text now and returns the frequency it
    // then holds.
    float Committed();
    void CorrectForCommit() override;

private:
    void Normalise();
};
