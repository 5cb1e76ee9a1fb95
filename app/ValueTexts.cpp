/*
 * Turns numeric settings into display text. Codes go through ChoiceText or RolloffValue, and an
 * unlisted code becomes text 89. Most measured values go through FixedText, while PlainNumberText
 * lays out its own digits; both finish in WithDecimalSeparator. Occupied bandwidth is computed
 * from the roll-off and symbol rate, then rounded half to even before it is formatted.
 */
#include "app/ValueTexts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "app/Catalogues.h"
#include "app/LanguageTexts.h"
#include "model/Settings.h"

namespace app {

namespace {
QString Text(int number) { return GetLanguageString(model::LanguageCode, number); }
}  // namespace

QString ChoiceText(Choice table, int code) {
    // Rows follow the order of Choice, whose value is the index. The two roll-off choices have no
    // row here, so they must return before the lookup.
    static const QStringList tables[] = {
        {"8 MHz", "7 MHz", "6 MHz", "5 MHz"}, {"1/2", "2/3", "3/4", "5/6", "7/8"},
        {"QPSK", "16QAM", "64QAM"},           {"2K", "8K", "4K"},
        {"1/32", "1/16", "1/8", "1/4"},       {"16QAM", "32QAM", "64QAM", "128QAM", "256QAM"},
    };
    float rolloff = 0;
    if (table == Choice::CableRolloff || table == Choice::SatelliteRolloff)
        return RolloffValue(table, code, rolloff) ? FixedText(rolloff, 2) : Text(89);
    const QStringList& texts = tables[static_cast<int>(table)];
    return code >= 0 && code < texts.size() ? texts[code] : Text(89);
}

bool RolloffValue(Choice table, int code, float& rolloff) {
    static constexpr float cable[3] = {0.12f, 0.15f, 0.18f};
    static constexpr float satellite[3] = {0.20f, 0.25f, 0.35f};
    if (code < 0 || code > 2) return false;
    if (table == Choice::CableRolloff)
        rolloff = cable[code];
    else if (table == Choice::SatelliteRolloff)
        rolloff = satellite[code];
    else
        return false;
    return true;
}

QString OnOffText(int flag) { return Text(flag != 0 ? 61 : 77); }

QString FixedText(double value, int decimals) {
    return WithDecimalSeparator(QString::number(value, 'f', decimals));
}

QString FrequencyText(float MHz) { return FixedText(MHz, 3); }

QString BitrateText(std::int32_t bitsPerSecond) {
    return FixedText(static_cast<double>(bitsPerSecond) / 1000000.0, 3) + " Mbps";
}

QString PlainNumberText(double value, int significant) {
    // Infinity and NaN have no exponent to split on, so they leave before the digit layout.
    if (!std::isfinite(value)) return QString::number(value);
    if (value == 0) return QStringLiteral("0");
    significant = std::max(1, significant);
    // Rounded in scientific form first ("-1.234568e+07"), then the digits
    // are set around the decimal point.
    const QString scientific = QString::number(value, 'e', significant - 1);
    const qsizetype e = scientific.indexOf(u'e');
    // The exponent places the point. With seven digits, 1.250000e+01 becomes 12.50000,
    // 1.000000e-05 gets four zeros after "0.", and 1.234568e+07 gets one zero appended.
    const int exponent = scientific.mid(e + 1).toInt();
    QString digits = scientific.left(e);
    const bool negative = digits.startsWith(u'-');
    digits.remove(u'-').remove(u'.');
    QString text;
    if (exponent < 0)
        text = "0." + QString(-exponent - 1, u'0') + digits;
    else if (exponent + 1 >= digits.size())
        text = digits + QString(exponent + 1 - digits.size(), u'0');
    else
        text = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
    // Only zeros after a point may go; trimming 12345680 would change its value. For 125.0000 the
    // bare point left over is removed too.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return WithDecimalSeparator(negative ? u'-' + text : text);
}

QString OffsetText(float kHz) { return PlainNumberText(kHz, 7) + " KHz"; }

QString ChannelText(const QString& name, float MHz) {
    const QString frequency = FrequencyText(MHz) + " MHz";
    return name.isEmpty() ? frequency : "[" + name + "] " + frequency;
}

// Since floor rounds downwards, the fraction is never negative and ties work below zero as well:
// 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

double OccupiedBand(float rolloff, double symbolRate) {
    return (static_cast<double>(rolloff) + 1) * symbolRate / 1000;
}

// Rounding to hundredths comes first so that FixedText has no tie left to decide: 1.625 becomes
// 162.5, then 162, then 1.62.
QString BandText(double MHz) { return FixedText(RoundHalfEven(MHz * 100) / 100, 2); }

QString OccupiedBandText(Choice table, int rolloffCode, std::int16_t symbolRate) {
    float rolloff = 0;
    if (!RolloffValue(table, rolloffCode, rolloff)) return Text(89);
    return BandText(OccupiedBand(rolloff, symbolRate)) + " MHz";
}

}  // namespace app
