// Faults found by the fuzz targets in the catalogue readers, each kept here
// as an ordinary case.
#include <gtest/gtest.h>

#include <QStringList>
#include <limits>

#include "app/TerrestrialCatalogue.h"

// A frequency field of forty digits is a clean decimal number, but no float
// holds it: it was converted all the same (undefined, in practice infinity)
// and offered as the channel's frequency.
TEST(RegressionCatalogue, AFrequencyNoFloatHoldsIsNoFrequency) {
    const QString huge = QStringLiteral("1") + QString(40, u'0');
    const struct {
        QString entry;
        std::optional<float> frequency;
    } cases[] = {
        {"CH21," + huge + ",-,-,2", std::nullopt},
        {"CH21," + huge + ".5,-,-,2", std::nullopt},
        {"CH21,474,-,-,2", 474.0f},
        {"CH21,340282346638528859811704183484516925440,-,-,2", std::numeric_limits<float>::max()},
        {"CH21,177.5,-,-,1", 177.5f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::ChannelFrequency(c.entry), c.frequency) << c.entry.toStdString();
        EXPECT_EQ(app::ChannelBandCode(c.entry).has_value(), true) << c.entry.toStdString();
    }
    // Such an entry is never the channel of a frequency.
    const QStringList entries = {"CH1," + huge + ",-,-,2", "CH2,474,-,-,2", QString()};
    EXPECT_EQ(app::FindChannelByFrequency(entries, std::numeric_limits<float>::infinity()), std::nullopt);
    EXPECT_EQ(app::FindChannelByFrequency(entries, 474.0f), 1);
}
