// The occupied band and the symbol rate of the DVB-C and DVB-S output
// dialogs, kept in step through the roll-off, and their frequency box: one
// table of operator steps through each dialog's real boxes and roll-off list,
// in an English and an Italian locale (decimal comma), with what Tune then
// stores.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "common/DialogDriving.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaSATout.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "widgets/DialogTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

enum class Output { Cable, Satellite };
const char* OutputName(Output output) { return output == Output::Cable ? "Cable" : "Satellite"; }
void PrintTo(Output output, std::ostream* out) { *out << OutputName(output); }

struct Locale {
    const char* language;
    const char* separator;
};
const Locale English{"eng", "."};
const Locale Italian{"ita", ","};
void PrintTo(const Locale& locale, std::ostream* out) { *out << locale.language; }

// One thing the operator does: types into a box and leaves it with Tab,
// picks a roll-off with the keyboard, or tabs from the band box through the
// symbol-rate box without typing. "\b" in a text is Backspace.
struct Step {
    enum Kind { SymbolRate, Band, Rolloff, Visit } kind;
    const char* text = "";
    int position = 0;
};
Step SymbolRate(const char* text) { return {Step::SymbolRate, text, 0}; }
Step Band(const char* text) { return {Step::Band, text, 0}; }
Step Rolloff(int position) { return {Step::Rolloff, "", position}; }
Step Visit() { return {Step::Visit, "", 0}; }

struct CouplingCase {
    const char* name;
    Output output;
    int storedRolloff;     // 0..2, the list position
    int storedSymbolRate;  // Ksym/s
    std::vector<Step> steps;
    const char* symbolRate;  // shown at the end, and stored by Tune
    const char* band;        // shown at the end, with "." for the separator
    // Stored by Tune when it is not read from what the box shows.
    int committed = -1;
    // Whether the stored rate is what the device reported (not reset, not
    // left unread).
    bool reported = true;
};

void PrintTo(const CouplingCase& c, std::ostream* out) { *out << c.name; }

std::unique_ptr<OutputChannelDialog> MakeDialog(Output output) {
    if (output == Output::Cable) return std::make_unique<frmSintoniaCable>();
    return std::make_unique<frmSintoniaSATout>();
}

class OutputChannelFixture {
protected:
    void SetUpLocale(const Locale& locale) {
        model::ResetToStart();
        model::LanguageCode = locale.language;
        model::DecimalSeparator = locale.separator;
        model::AppTitle = "Configurator";
        model::AdvancedMode = 1;
        // The cable dialog's catalogue is not needed here: its grids show
        // their placeholders.
        model::TerrestrialIniPath = "/nonexistent/terrestrial.ini";
    }

    static QString Localised(const char* text, const Locale& locale) {
        return QString::fromLatin1(text).replace('.', QString::fromLatin1(locale.separator));
    }

    static void Open(OutputChannelDialog& dialog, const std::function<void()>& whileShown) {
        dialogtest::OpenForSide(dialog, 0, whileShown);
    }
};

class OutputChannelCoupling : public OutputChannelFixture,
                              public ::testing::TestWithParam<std::tuple<CouplingCase, Locale>> {};

TEST_P(OutputChannelCoupling, StepsThroughTheBoxesAndTheRolloffGiveTheBandAndTheStoredSymbolRate) {
    // Named references, not a structured binding: the lambdas below capture them.
    const CouplingCase& c = std::get<0>(GetParam());
    const Locale& locale = std::get<1>(GetParam());
    SetUpLocale(locale);
    model::OutputRecord& out = model::OutputData[0];
    out.DvbcFrequency = out.DvbsFrequency = 474;
    out.DvbcRolloff = out.DvbsRolloff = static_cast<std::uint8_t>(c.storedRolloff);
    out.DvbcSymbolRate = out.DvbsSymbolRate = static_cast<std::int16_t>(c.storedSymbolRate);
    model::DvbcSymbolRateRead = model::DvbsSymbolRateRead = c.reported;
    const std::unique_ptr<OutputChannelDialog> dialog = MakeDialog(c.output);

    Open(*dialog, [&] {
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::SymbolRate:
                    testsupport::TypeInto(dialog->txtSymbolRate, QString::fromLatin1(step.text));
                    break;
                case Step::Band:
                    // The operator types "." whatever the locale: it becomes the separator.
                    testsupport::TypeInto(dialog->txtBand, QString::fromLatin1(step.text));
                    break;
                case Step::Rolloff:
                    testsupport::PickWithKeys(dialog->cmbRolloff, step.position);
                    break;
                case Step::Visit:
                    dialog->txtBand->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(dialog->txtBand, Qt::Key_Tab);
                    ASSERT_TRUE(dialog->txtSymbolRate->hasFocus());
                    QTest::keyClick(dialog->txtSymbolRate, Qt::Key_Tab);
                    break;
            }
        }
        EXPECT_EQ(dialog->txtSymbolRate->text(), QString::fromLatin1(c.symbolRate));
        EXPECT_EQ(dialog->txtBand->text(), Localised(c.band, locale));
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    const int stored = c.output == Output::Cable ? out.DvbcSymbolRate : out.DvbsSymbolRate;
    EXPECT_EQ(stored, c.committed >= 0 ? c.committed : QString::fromLatin1(c.symbolRate).toInt());
    // The band is never stored; the roll-off is the list position.
    EXPECT_EQ(c.output == Output::Cable ? out.DvbcRolloff : out.DvbsRolloff,
              dialog->cmbRolloff->currentIndex());
}

const CouplingCase kCouplingCases[] = {
    // DVB-C: roll-off items 0.12, 0.15, 0.18.
    {"CableSymbolRateBelowTheLimit", Output::Cable, 1, 6957, {SymbolRate("500")}, "870", "1.00"},
    {"CableSymbolRateAboveTheLimit", Output::Cable, 1, 6957, {SymbolRate("7300")}, "7200", "8.28"},
    {"CableBandBelowItsLimit", Output::Cable, 0, 6957, {Band("0.9")}, "870", "0.97"},
    {"CableBandAboveItsLimit", Output::Cable, 0, 6957, {Band("9")}, "7200", "8.06"},
    {"CableBandAboveAtTheWidestRolloff", Output::Cable, 2, 6957, {Band("9"), Band("8.50")}, "7200", "8.50"},
    // The clamped band 1.027 shows 1.03; leaving the box again takes 1.03.
    {"CableClampedBandTakenAsShown", Output::Cable, 2, 6957, {Band("0.5")}, "870", "1.03"},
    {"CableClampedBandTakenAsShownAgain", Output::Cable, 2, 6957, {Band("0.5"), Band("1.03")}, "873", "1.03"},
    {"CableRolloffHoldsTheBand", Output::Cable, 1, 6900, {Band("8"), Rolloff(0)}, "7143", "8.00"},
    {"CableRolloffHitsTheSymbolRateLimit", Output::Cable, 1, 7200, {Rolloff(0)}, "7200", "8.06"},
    // A rate nobody edited goes back as the device reported it, beyond the
    // limits too, also after the focus passed through the boxes.
    {"CableStoredZeroIsShownAndSentAsReported", Output::Cable, 1, 0, {}, "0", "0.00", 0},
    {"CableStoredAboveTheLimitIsShownAndSentAsReported", Output::Cable, 1, 7300, {}, "7300", "8.40", 7300},
    // A rate the device did not report (reset, or never read) is held
    // within the limits, though nobody edited it.
    {"CableStoredZeroNotReportedIsSentWithinTheLimits", Output::Cable, 1, 0, {}, "0", "0.00", 870, false},
    {"CableStoredAboveTheLimitNotReportedIsSentWithinTheLimits",
     Output::Cable,
     1,
     7300,
     {},
     "7300",
     "8.40",
     7200,
     false},
    {"CableStoredWithinTheLimitsNotReportedIsSentAsItIs",
     Output::Cable,
     1,
     6900,
     {},
     "6900",
     "7.94",
     6900,
     false},
    {"CablePassingThroughTheBoxesKeepsTheRate",
     Output::Cable,
     1,
     7300,
     {Visit(), Visit()},
     "7300",
     "8.40",
     7300},
    // An emptied box, a lone separator and a number too long for the field.
    {"CableEmptiedSymbolRateGetsItsValueBack", Output::Cable, 1, 6957, {SymbolRate("\b")}, "6957", "8.00"},
    {"CableTenDigitSymbolRate", Output::Cable, 1, 6957, {SymbolRate("9999999999")}, "7200", "8.28"},
    {"CableEmptiedBandGetsItsValueBack", Output::Cable, 1, 6957, {Band("\b")}, "6957", "8.00"},
    {"CableLoneSeparatorInTheBand", Output::Cable, 1, 6957, {Band("\b.")}, "6957", "8.00"},
    // DVB-S: roll-off items 0.20, 0.25, 0.35.
    {"SatelliteWidestBandShown", Output::Satellite, 2, 16000, {}, "16000", "21.60"},
    {"SatelliteBandAboveItsLimit", Output::Satellite, 2, 16000, {Band("25")}, "16000", "21.60"},
    {"SatelliteSymbolRateBelowTheLimit", Output::Satellite, 2, 16000, {SymbolRate("999")}, "1000", "1.35"},
    {"SatelliteSymbolRateAboveTheLimit", Output::Satellite, 2, 1000, {SymbolRate("20000")}, "16000", "21.60"},
    // 1.625 is rounded halfway to the even digit.
    {"SatelliteBandRoundsHalfToEven", Output::Satellite, 1, 16000, {SymbolRate("1300")}, "1300", "1.62"},
    {"SatelliteRolloffHoldsTheBand", Output::Satellite, 0, 16000, {Rolloff(2)}, "14222", "19.20"},
    {"SatelliteStoredZeroIsShownAndSentAsReported", Output::Satellite, 0, 0, {}, "0", "0.00", 0},
    {"SatelliteStoredZeroNotReportedIsSentWithinTheLimits",
     Output::Satellite,
     0,
     0,
     {},
     "0",
     "0.00",
     1000,
     false},
    {"SatelliteStoredAboveTheLimitNotReportedIsSentWithinTheLimits",
     Output::Satellite,
     2,
     27500,
     {Visit()},
     "27500",
     "37.12",
     16000,
     false},
    {"SatellitePassingThroughTheBoxesKeepsTheRate",
     Output::Satellite,
     2,
     27500,
     {Visit(), Visit()},
     "27500",
     "37.12",
     27500},
    {"SatelliteEmptiedBand", Output::Satellite, 0, 16000, {Band("\b\b\b\b\b")}, "16000", "19.20"},
};

INSTANTIATE_TEST_SUITE_P(Steps, OutputChannelCoupling,
                         ::testing::Combine(::testing::ValuesIn(kCouplingCases),
                                            ::testing::Values(English, Italian)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).language;
                         });

// The frequency box of both dialogs: the limits 48 and 858 MHz apply to the
// value rounded to a whole number; the value is shown with three decimals.
struct FrequencyCase {
    const char* typed;
    const char* shown;  // with "." for the separator
    float stored;
};

class OutputFrequencyBox : public OutputChannelFixture,
                           public ::testing::TestWithParam<std::tuple<Output, Locale>> {};

TEST_P(OutputFrequencyBox, LimitsTheRoundedValueAndShowsThreeDecimals) {
    const Output& output = std::get<0>(GetParam());
    const Locale& locale = std::get<1>(GetParam());
    SetUpLocale(locale);
    const FrequencyCase cases[] = {
        {"47.4", "48.000", 48},
        {"47.5", "47.500", 47.5f},
        {"47.6", "47.600", 47.6f},
        {"40", "48.000", 48},
        {"900", "858.000", 858},
        {"858.5", "858.500", 858.5f},
        {"474.25", "474.250", 474.25f},
        {"\b", "474.000", 474},
        {"\b.", "474.000", 474},
        // A second separator is refused.
        {"55..5", "55.500", 55.5f},
    };
    const std::unique_ptr<OutputChannelDialog> dialog = MakeDialog(output);
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(c.typed);
        model::OutputData[0].DvbcFrequency = model::OutputData[0].DvbsFrequency = 474;
        Open(*dialog, [&] {
            EXPECT_EQ(dialog->txtFrequencyTV->text(), Localised("474.000", locale));
            testsupport::TypeInto(dialog->txtFrequencyTV, QString::fromLatin1(c.typed));
            EXPECT_EQ(dialog->txtFrequencyTV->text(), Localised(c.shown, locale));
            QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
        });
        EXPECT_EQ(
            output == Output::Cable ? model::OutputData[0].DvbcFrequency : model::OutputData[0].DvbsFrequency,
            c.stored);
    }
}

// A frequency the box shows without ever having had the focus (the stored one
// at an opening after a Cancel, the focus coming back to the Cancel button)
// is shown as it is, but Tune commits it held within the limits: the first
// Tune shows the frequency held and commits nothing, the next one commits it.
TEST_P(OutputFrequencyBox, TuneCommitsAStoredFrequencyHeldWithinTheLimits) {
    const Output& output = std::get<0>(GetParam());
    const Locale& locale = std::get<1>(GetParam());
    SetUpLocale(locale);
    const FrequencyCase cases[] = {
        {"0.000", "48.000", 48},
        {"1250.000", "858.000", 858},
        {"47.400", "48.000", 48},
        {"858.500", "858.500", 858.5f},
    };
    const std::unique_ptr<OutputChannelDialog> dialog = MakeDialog(output);
    model::OutputRecord& out = model::OutputData[0];
    float& stored = output == Output::Cable ? out.DvbcFrequency : out.DvbsFrequency;
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(c.typed);
        stored = QString::fromLatin1(c.typed).toFloat();
        Open(*dialog, [&] { QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton); });
        EXPECT_EQ(stored, QString::fromLatin1(c.typed).toFloat()) << "Cancel commits nothing";
        // Where the focus comes back depends on how the window system saw the
        // dialog close; here on Cancel, as it may.
        dialog->cmdCancelTV->setFocus();
        Open(*dialog, [&] {
            EXPECT_FALSE(dialog->txtFrequencyTV->hasFocus());
            EXPECT_EQ(dialog->txtFrequencyTV->text(), Localised(c.typed, locale));
            QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
            if (c.stored == QString::fromLatin1(c.typed).toFloat()) return;
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->txtFrequencyTV->text(), Localised(c.shown, locale));
            EXPECT_EQ(stored, QString::fromLatin1(c.typed).toFloat()) << "nothing committed yet";
            QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
        });
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(dialog->txtFrequencyTV->text(), Localised(c.shown, locale));
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, OutputFrequencyBox,
                         ::testing::Combine(::testing::Values(Output::Cable, Output::Satellite),
                                            ::testing::Values(English, Italian)),
                         [](const auto& info) {
                             return std::string(OutputName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).language;
                         });

}  // namespace
