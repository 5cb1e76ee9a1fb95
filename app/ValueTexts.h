#pragma once
// How the program writes the values of the box on screen: the choice tables
// of bandwidth, code rate, constellation, mode, guard interval and roll-off,
// the number formats of frequencies and bit rates, and a channel with its
// catalogue name. The main window's panels and the apply dialog show the same
// values with the same words.
#include <QString>
#include <cstdint>

namespace app {

// The tables of choice texts; a code a table does not list reads as text 89
// ("None").
enum class Choice {
    Bandwidth,                 // 8, 7, 6, 5 MHz
    CodeRate,                  // 1/2 .. 7/8
    TerrestrialConstellation,  // QPSK, 16QAM, 64QAM
    TransmissionMode,          // 2K, 8K, 4K
    GuardInterval,             // 1/32 .. 1/4
    CableConstellation,        // 16QAM .. 256QAM
    CableRolloff,              // 0.12, 0.15, 0.18
    SatelliteRolloff           // 0.20, 0.25, 0.35
};
QString ChoiceText(Choice table, int code);
// The rolloff a code of CableRolloff or SatelliteRolloff stands for; false
// for a code outside its table.
bool RolloffValue(Choice table, int code, float& rolloff);
// "Enabled" for a non-zero flag, "Disabled" for zero, in the current language.
QString OnOffText(int flag);
// At least one integer digit and exactly `decimals` decimals, with the
// system's decimal separator and no digit grouping.
QString FixedText(double value, int decimals);
// MHz with three decimals: 474 reads 474.000.
QString FrequencyText(float MHz);
// bit/s as Mbps with three decimals: 38015000 reads "38.015 Mbps".
QString BitrateText(std::int32_t bitsPerSecond);
// A plain decimal number rounded to `significant` digits, without exponent
// and without trailing zeros, with the system's decimal separator:
// 12345678 reads 12345680, 0.00001 reads 0.00001, -125 reads -125.
QString PlainNumberText(double value, int significant);
// The terrestrial tuner's frequency offset as a plain number of up to seven
// significant digits: -125 reads "-125 KHz", 12.5 reads "12.5 KHz".
QString OffsetText(float kHz);
// "[name] 474.000 MHz", or "474.000 MHz" without a channel name.
QString ChannelText(const QString& name, float MHz);

// The nearest whole number, a value exactly halfway going to the even one.
double RoundHalfEven(double value);
// The band a DVB-C or DVB-S channel occupies, in MHz: the symbol rate in
// Ksym/s widened by the roll-off, in double precision with the roll-off as
// the single-precision number its list holds (0.15 counts as 0.150000006).
double OccupiedBand(float rolloff, double symbolRate);
// A band as every window shows it: rounded to two decimals, a value exactly
// halfway going to the even digit, written with two decimals and the
// system's decimal separator. 6900 Ksym/s at 0.15 reads 7.94, 1300 Ksym/s at
// 0.25 (1.625) reads 1.62.
QString BandText(double MHz);
// The occupied band of an output channel followed by " MHz", from the code of
// its roll-off in CableRolloff or SatelliteRolloff; text 89 ("None") for a
// code outside the table, which has no band.
QString OccupiedBandText(Choice table, int rolloffCode, std::int16_t symbolRate);

}  // namespace app
