// The occupied band of a DVB-C or DVB-S output reads the same wherever the
// program shows it: in the Tune Out dialog's band box, in the main window's
// output panel and in the apply dialog, rounded to two decimals with a value
// exactly halfway going to the even digit.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "common/TestSupport.h"
#include "configfiles/PendingConfig.h"
#include "configfiles/frmConfig.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaSATout.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "widgets/DialogTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

struct BandCase {
    const char* output;
    int rolloff;  // list position
    std::int16_t symbolRate;
    const char* separator;
    const char* band;  // as all three show it, without " MHz"
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.output << " " << c.symbolRate << " with \"" << c.separator << '"';
}

const BandCase kBands[] = {
    // 1.15 x 6900 / 1000 with the single-precision 0.15 is 7.9350000411.
    {"DVB-C", 1, 6900, ".", "7.94"},
    {"DVB-C", 1, 6900, ",", "7,94"},
    // 1.35 x 3700 / 1000 with the single-precision 0.35 is 4.9949999779.
    {"DVB-S", 2, 3700, ".", "4.99"},
    // 1.625 exactly: halfway, to the even digit.
    {"DVB-S", 1, 1300, ".", "1.62"},
    {"DVB-C", 0, 6875, ".", "7.70"},
};

class OccupiedBand : public ::testing::TestWithParam<BandCase> {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::AppTitle = "Configurator";
        model::TerrestrialIniPath = "/nonexistent/terrestrial.ini";
        testsupport::ModelValuesReported();
    }
    void TearDown() override { model::ResetToStart(); }
};

}  // namespace

TEST_P(OccupiedBand, ReadsTheSameInTheTuneOutDialogTheMainWindowAndTheApplyDialog) {
    const BandCase& c = GetParam();
    const bool cable = QString(c.output) == "DVB-C";
    model::DecimalSeparator = c.separator;
    model::OutputType[0] = c.output;
    model::OutputRecord& out = model::OutputData[0];
    out.DvbcFrequency = out.DvbsFrequency = 474;
    out.DvbcRolloff = out.DvbsRolloff = static_cast<std::uint8_t>(c.rolloff);
    out.DvbcSymbolRate = out.DvbsSymbolRate = c.symbolRate;
    const QString band = QString::fromLatin1(c.band);

    frmMain window;
    model::RedrawOutput[0] = model::True;
    window.TimerRefresh_Timer();
    EXPECT_EQ(window.lblModulator5_A->text(), band + " MHz");

    std::unique_ptr<OutputChannelDialog> tuneOut;
    if (cable)
        tuneOut = std::make_unique<frmSintoniaCable>();
    else
        tuneOut = std::make_unique<frmSintoniaSATout>();
    dialogtest::OpenForSide(*tuneOut, 0, [&] {
        EXPECT_EQ(tuneOut->txtBand->text(), band);
        tuneOut->cmdCancelTV->click();
    });

    frmConfig apply;  // its load empties the pending configuration
    configfiles::PendingConfig.OutRolloff = static_cast<std::uint8_t>(c.rolloff);
    configfiles::PendingConfig.OutSymbolRate = c.symbolRate;
    apply.ChannelSelect = 0;
    dialogtest::RunModal(apply, [&] {
        EXPECT_EQ(apply.lblModulator[7]->text(), band + " MHz");
        apply.cmdExit->click();
    });
}

INSTANTIATE_TEST_SUITE_P(Bands, OccupiedBand, ::testing::ValuesIn(kBands));
