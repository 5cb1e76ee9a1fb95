// The occupied band and the symbol rate of the DVB-C and DVB-S output
// dialogs, kept in step through the roll-off, and their frequency box: one
// table of operator steps through each dialog's real boxes and roll-off list,
// in an English and an Italian locale (decimal comma), with what Tune then
// stores. Whatever Tune stores stood in the boxes just before that press: a
// rate Tune holds within the limits, and one a band gives as Tune is clicked
// straight from the band box, is shown by that press and stored by the next.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "common/DialogDriving.h"
#include "common/TestSupport.h"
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
    // Stored by Tune when it differs from what the steps leave shown: the
    // first Tune shows it, with the band `heldBand`, and the next stores it.
    int committed = -1;
    // Whether the stored rate is what the device reported (not reset, not
    // left unread).
    bool reported = true;
    const char* heldBand = "";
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
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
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

    // Output A's channel at 474 MHz with the roll-off position and the
    // symbol rate, which the device reported or not.
    static void StoreChannel(int rolloff, int symbolRate, bool reported) {
        model::OutputRecord& out = model::OutputData[0];
        out.DvbcFrequency = out.DvbsFrequency = 474;
        out.DvbcRolloff = out.DvbsRolloff = static_cast<std::uint8_t>(rolloff);
        out.DvbcSymbolRate = out.DvbsSymbolRate = static_cast<std::int16_t>(symbolRate);
        model::DvbcSymbolRateRead = model::DvbsSymbolRateRead = reported;
    }
};

class OutputChannelCoupling : public OutputChannelFixture,
                              public ::testing::TestWithParam<std::tuple<CouplingCase, Locale>> {};

TEST_P(OutputChannelCoupling, StepsThroughTheBoxesAndTheRolloffGiveTheBandAndTheStoredSymbolRate) {
    // Named references, not a structured binding: the lambdas below capture them.
    const CouplingCase& c = std::get<0>(GetParam());
    const Locale& locale = std::get<1>(GetParam());
    SetUpLocale(locale);
    StoreChannel(c.storedRolloff, c.storedSymbolRate, c.reported);
    const model::OutputRecord& out = model::OutputData[0];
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
        if (c.committed < 0 || QString::number(c.committed) == QString::fromLatin1(c.symbolRate)) return;
        // The rate Tune holds within the limits is shown first.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->txtSymbolRate->text(), QString::number(c.committed));
        EXPECT_EQ(dialog->txtBand->text(), Localised(c.heldBand, locale));
        EXPECT_EQ(c.output == Output::Cable ? out.DvbcSymbolRate : out.DvbsSymbolRate, c.storedSymbolRate)
            << "nothing stored yet";
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    EXPECT_FALSE(dialog->isVisible());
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
    // within the limits, though nobody edited it: shown by the first Tune,
    // stored by the next.
    {"CableStoredZeroNotReportedIsSentWithinTheLimits",
     Output::Cable,
     1,
     0,
     {},
     "0",
     "0.00",
     870,
     false,
     "1.00"},
    {"CableStoredAboveTheLimitNotReportedIsSentWithinTheLimits",
     Output::Cable,
     1,
     7300,
     {},
     "7300",
     "8.40",
     7200,
     false,
     "8.28"},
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
     false,
     "1.20"},
    {"SatelliteStoredAboveTheLimitNotReportedIsSentWithinTheLimits",
     Output::Satellite,
     2,
     27500,
     {Visit()},
     "27500",
     "37.12",
     16000,
     false,
     "21.60"},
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

// A band typed and Tune clicked straight from the band box: leaving the box
// works out the rate the band gives, and when that is another rate than the
// one shown the press sends nothing; the dialog shows the rate (and the band
// held within its limits) and the next Tune stores it. A band that gives the
// rate already shown goes out with the first press.
struct BandPressCase {
    const char* name;
    Output output;
    int storedRolloff;
    int storedSymbolRate;
    bool reported;
    int advanced;       // AdvancedMode: 0 greys the symbol-rate box
    const char* typed;  // with "." for the separator
    const char* band;   // shown after the first press, "." for the separator
    const char* rate;   // shown after the first press, and stored
    bool firstPressStores;
};

void PrintTo(const BandPressCase& c, std::ostream* out) { *out << c.name; }

class BandTypedAndTuned : public OutputChannelFixture,
                          public ::testing::TestWithParam<std::tuple<BandPressCase, Locale>> {};

TEST_P(BandTypedAndTuned, TheRateTheBandGivesIsShownBeforeItIsStored) {
    const BandPressCase& c = std::get<0>(GetParam());
    const Locale& locale = std::get<1>(GetParam());
    SetUpLocale(locale);
    model::AdvancedMode = c.advanced;
    StoreChannel(c.storedRolloff, c.storedSymbolRate, c.reported);
    const model::OutputRecord& out = model::OutputData[0];
    const std::unique_ptr<OutputChannelDialog> dialog = MakeDialog(c.output);
    const auto stored = [&] { return c.output == Output::Cable ? out.DvbcSymbolRate : out.DvbsSymbolRate; };

    bool stayedOpen = false;
    Open(*dialog, [&] {
        dialog->txtBand->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->txtBand, Qt::Key_Backspace);
        QTest::keyClicks(dialog->txtBand, Localised(c.typed, locale));
        ASSERT_TRUE(dialog->txtBand->hasFocus());
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
        EXPECT_EQ(dialog->txtSymbolRate->text(), QString::fromLatin1(c.rate));
        EXPECT_EQ(dialog->txtBand->text(), Localised(c.band, locale));
        if (!dialog->isVisible()) return;
        stayedOpen = true;
        EXPECT_EQ(stored(), c.storedSymbolRate) << "nothing stored yet";
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible()) << "the next Tune stores";
    });
    EXPECT_EQ(stayedOpen, !c.firstPressStores);
    EXPECT_EQ(stored(), QString::fromLatin1(c.rate).toInt());
}

const BandPressCase kBandPressCases[] = {
    // DVB-C, roll-off 0.15: 7.2 MHz gives 6261 Ksym/s, 7.5 MHz 6522.
    {"CableBand", Output::Cable, 1, 6900, true, 1, "7.2", "7.20", "6261", false},
    {"CableBandInBasicMode", Output::Cable, 1, 6900, true, 0, "7.5", "7.50", "6522", false},
    {"CableBandAboveItsLimit", Output::Cable, 1, 6900, true, 0, "9", "8.28", "7200", false},
    {"CableBandAfterARateNeverRead", Output::Cable, 1, 0, false, 0, "7.2", "7.20", "6261", false},
    // 8 MHz gives the 6957 shown already.
    {"CableBandOfTheRateShown", Output::Cable, 1, 6957, true, 1, "8", "8.00", "6957", true},
    // DVB-S, roll-off 0.20: 10.5 MHz gives 8750 Ksym/s.
    {"SatelliteBand", Output::Satellite, 0, 16000, true, 0, "10.5", "10.50", "8750", false},
    {"SatelliteBandAboveItsLimit", Output::Satellite, 2, 10000, true, 1, "25", "21.60", "16000", false},
};

INSTANTIATE_TEST_SUITE_P(Bands, BandTypedAndTuned,
                         ::testing::Combine(::testing::ValuesIn(kBandPressCases),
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
    // A rate the box reported, which Tune sends as it is.
    StoreChannel(1, 6900, true);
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
    StoreChannel(1, 6900, true);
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
