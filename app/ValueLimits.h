#pragma once
// The ranges of the values the operator sets: the dialogs hold their boxes
// to them, and the configuration-file loader takes a file's value only
// inside its range, so nothing a dialog would not send reaches the box.
#include <QtGlobal>

namespace app {

// Whole numbers from Low to High; a frequency is checked on its value
// rounded to whole MHz (halves to even), as the frequency boxes check it.
struct Range {
    qint64 Low;
    qint64 High;
    constexpr bool Contains(qint64 value) const { return value >= Low && value <= High; }
};

namespace limits {
// Satellite input: the frequency by the band of the LNB oscillator.
constexpr Range SatFrequencyCBand{3400, 4200};     // the 5150 MHz oscillator (code 2)
constexpr Range SatFrequencyKuBand{10700, 12750};  // the 9750 and 10600 MHz oscillators
constexpr Range SatSymbolRate{2000, 45000};        // Ksym/s
constexpr Range LnbPower{0, 2};                    // 13 V, 18 V, none
constexpr Range Oscillator{0, 2};
// Terrestrial input and the DVB-T, DVB-C and DVB-S outputs, MHz.
constexpr Range ChannelFrequency{48, 858};
constexpr Range Bandwidth{0, 3};  // 8, 7, 6, 5 MHz
constexpr Range CodeRate{0, 4};   // 1/2 .. 7/8
constexpr Range TerrestrialConstellation{0, 2};
constexpr Range TransmissionMode{0, 2};
constexpr Range GuardInterval{0, 3};
constexpr Range CableConstellation{0, 4};
constexpr Range Rolloff{0, 2};
constexpr Range CableSymbolRate{870, 7200};
constexpr Range SatOutSymbolRate{1000, 16000};
// Identifiers: cell id, network and transport ids, service ids.
constexpr Range Identifier{0, 65535};
constexpr Range Flag{0, 1};
constexpr Range OutputMode{0, 6};  // normal, modules 1 to 6
constexpr Range CamCommandMode{0, 2};
constexpr Range CamTimer{10, 10000};  // time-out and polling period, ms
constexpr Range CamDelay{0, 10000};   // the two CA PMT delays, ms
constexpr Range ChannelNumber{0, 999};
}  // namespace limits

// The satellite frequencies an oscillator code goes with.
constexpr Range SatFrequencyRange(int oscillator) {
    return oscillator == 2 ? limits::SatFrequencyCBand : limits::SatFrequencyKuBand;
}

}  // namespace app
