#include "app/ValueTexts.h"

#include <QStringList>

#include "app/Catalogues.h"
#include "app/LanguageTexts.h"
#include "model/Settings.h"

namespace app {

namespace {
QString Text(int number) { return GetLanguageString(model::LanguageCode, number); }
}  // namespace

QString ChoiceText(Choice table, int code) {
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

QString ChannelText(const QString& name, float MHz) {
    const QString frequency = FrequencyText(MHz) + " MHz";
    return name.isEmpty() ? frequency : "[" + name + "] " + frequency;
}

}  // namespace app
