// The symbol rate Tune Out sends, end to end: the whole program against the
// simulated transmodulator. Every value the box gets (frequency and rate)
// stood in the dialog just before that press: a channel the box never
// reported opens no dialog, and a band typed with Tune clicked straight from
// the band field shows the rate it gives; the next Tune sends what the
// fields show.
#include <gtest/gtest.h>

#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaSATout.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::ChannelWrite;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class OutputRateE2ETest : public testsupport::BoxProgramTest {
protected:
    // A one-input box with the given output on COM1; the program starts
    // under the locale, connects and enables Tune Out.
    void Start(const char* locale, const char* output, const QStringList& more = {}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        ASSERT_NO_FATAL_FAILURE(
            testsupport::StartProgramOnBox(box, dir,
                                           QStringList{"--input1", "SAT", "--input2", "NONE", "--ci", "FREE",
                                                       "--output", output, "--download-ms", "300"} +
                                               more));
        DecimalSeparator = QLocale().decimalPoint();
        ASSERT_TRUE(WaitFor([] { return app::MainForm().cmdTuneOut[0]->isEnabled(); }));
    }

    // Presses Tune Out; whileShown gets the dialog of the output kind.
    static bool TuneOut(const std::function<void(OutputChannelDialog&)>& whileShown) {
        const auto find = []() -> OutputChannelDialog* {
            if (IsDvbsOutput(0)) return app::SatOutFormIfCreated();
            return &app::CableForm();
        };
        return testsupport::PressOpeningDialog<OutputChannelDialog>(
            app::MainForm().cmdTuneOut[0], std::function<OutputChannelDialog*()>(find), whileShown,
            testsupport::kDeadlineMs * 2);
    }

    // The one channel write the box got after `before`.
    QString WriteAfter(qsizetype before) {
        EXPECT_TRUE(WaitFor([&] {
            const QStringList log = box->LogFrom(before);
            const QStringList writes = log.filter(ChannelWrite);
            return !writes.isEmpty() && log.indexOf("GETCHANNEL", log.indexOf(writes[0])) > 0;
        })) << Joined(box->LogFrom(before));
        const QStringList writes = box->LogFrom(before).filter(ChannelWrite);
        EXPECT_EQ(writes.size(), 1) << Joined(writes);
        return writes.value(0);
    }
};

}  // namespace

// A DVB-S box whose channel replies cannot be read: Tune Out does not open on
// a channel and a rate the box never reported (neither start values nor a
// held rate go out as the box's), the status bar says why, and the box gets
// no channel write.
TEST_F(OutputRateE2ETest, ASatelliteChannelNeverReadOpensNoTuneOut) {
    Start("en_US", "DVB-S", {"--channel-unreadable", "100000000"});
    AdvancedMode = 0;
    ASSERT_FALSE(DvbsSymbolRateRead);
    const qsizetype before = box->Log().size();
    EXPECT_FALSE(
        TuneOut([](OutputChannelDialog& dialog) { QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton); }));
    EXPECT_EQ(app::MainForm().StatusBar->PanelText("Msg"),
              DialogFrame::ValuesNotReadText({model::StateReadChannel, 0}));
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(before).count("STATUS") >= 3; }));
    EXPECT_TRUE(box->LogFrom(before).filter(ChannelWrite).isEmpty()) << Joined(box->LogFrom(before));
}

namespace {

struct BandCase {
    const char* name;
    const char* locale;
    const char* output;
    const char* typed;  // into the band field, as the operator types it
    const char* rate;   // the rate field after the first Tune
    const char* write;
};

void PrintTo(const BandCase& row, std::ostream* out) { *out << row.name; }

class BandTypedE2E : public OutputRateE2ETest, public ::testing::WithParamInterface<BandCase> {};

}  // namespace

// The box's channel was read (DVB-C: 346 MHz, 64QAM, roll-off 0.15, 6900
// Ksym/s; DVB-S: 770 MHz, 3/4, roll-off 0.35, 10000 Ksym/s). In basic mode
// the operator types a band and clicks Tune at once: leaving the band field
// gives the rate, which that press shows instead of sending; the next Tune
// sends it.
TEST_P(BandTypedE2E, TheRateABandGivesIsShownBeforeItGoesOut) {
    const BandCase& row = GetParam();
    Start(row.locale, row.output);
    ASSERT_TRUE(WaitFor([] { return DvbcSymbolRateRead || DvbsSymbolRateRead; }));
    AdvancedMode = 0;
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(TuneOut([&](OutputChannelDialog& dialog) {
        EXPECT_NE(dialog.txtSymbolRate->text(), row.rate);
        dialog.txtBand->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.txtBand, Qt::Key_Backspace);
        QTest::keyClicks(dialog.txtBand, QString::fromUtf8(row.typed));
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << "the first Tune sends nothing";
        EXPECT_EQ(dialog.txtSymbolRate->text(), row.rate);
        EXPECT_FALSE(IsRaised(CommandWriteChannel));
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(WriteAfter(before).toStdString(), row.write);
}

INSTANTIATE_TEST_SUITE_P(Bands, BandTypedE2E,
                         ::testing::Values(BandCase{"CableCommaInFrench", "fr_FR", "DVB-C", "7,2", "6261",
                                                    "CHANNEL 346000, 2, 1, 6261"},
                                           BandCase{"CableFullStopInEnglish", "en_US", "DVB-C", "7.5", "6522",
                                                    "CHANNEL 346000, 2, 1, 6522"},
                                           BandCase{"SatelliteCommaInFrench", "fr_FR", "DVB-S", "10,5",
                                                    "7778", "CHANNEL 770000, 2, 2, 7778"}),
                         [](const auto& info) { return std::string(info.param.name); });
