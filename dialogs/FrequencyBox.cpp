#include "dialogs/FrequencyBox.h"

#include "app/ValueTexts.h"

namespace {
constexpr int kFrequencyLength = 7;
}

FrequencyBox::FrequencyBox(QWidget* parent) : NumericBox(Kind::Decimal, kFrequencyLength, parent) {
    SetLimits(LowestFrequency, HighestFrequency);
    setText("000.000");
    // Connected first: the dialogs' own handlers of the box see it normalised.
    connect(this, &NumericBox::LostFocus, this, &FrequencyBox::Normalise);
}

void FrequencyBox::Normalise() {
    // Losing the focus has put a number into an empty box already; text set
    // by an opening or a catalogue row is made safe here as well.
    if (!Value()) SetCorrected(LimitText(LowestFrequency));
    ClampTo(LowestFrequency, HighestFrequency);
    setText(app::FrequencyText(static_cast<float>(*Value())));
}

void FrequencyBox::CorrectForCommit() { Normalise(); }

float FrequencyBox::Committed() {
    Normalise();
    return static_cast<float>(*Value());
}
