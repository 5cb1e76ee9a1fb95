// The DVB-S output channel dialog driven through its real widgets: what it
// shows after load and at its first opening, the code-rate and roll-off
// lists, advanced mode, and the Tune / Cancel hand-off into output A's
// DVB-S fields.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "common/DialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaSATout.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "widgets/DialogTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

// Each test builds the dialog itself instead of leaving it to SetUp, because the moment of
// construction matters: the separator test must set the model first, since the roll-off list is
// already filled when the constructor returns. After that, one dialog is opened several times, and
// whatever carries over between openings is part of what is tested.
class frmSintoniaSAToutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The model is global, so the reset comes first; the settings below then replace its
        // starting values.
        model::ResetToStart();
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::AppTitle = "Configurator";
        // Mode 1 enables the code rate, roll-off and symbol rate controls, which the Tune test has
        // to operate.
        model::AdvancedMode = 1;
    }

    // The callback runs while the dialog is up, and every callback here ends with a click on Tune
    // or Cancel to leave it. Needs `dialog` to be set.
    void Open(int side, const std::function<void()>& whileShown) {
        dialogtest::OpenForSide(*dialog, side, whileShown);
    }

    // Joins the five fields into one string, so a single comparison covers them all and a failure
    // prints the whole state. The lists contribute their text, not their index.
    std::string Shown() const {
        return QString("freq %1 fec %2 roll %3 sr %4 band %5")
            .arg(dialog->txtFrequencyTV->text(), dialog->cmbFEC->currentText(),
                 dialog->cmbRolloff->currentText(), dialog->txtSymbolRate->text(), dialog->txtBand->text())
            .toStdString();
    }

    // Null until the test body creates it; Open and Shown both dereference it.
    std::unique_ptr<frmSintoniaSATout> dialog;
};

TEST_F(frmSintoniaSAToutTest,
       AfterLoadTheListsShowSevenEighthsAndTheWidestRolloffThenTheFirstOpeningShowsZeros) {
    dialog = std::make_unique<frmSintoniaSATout>();
    EXPECT_EQ(dialog->windowTitle(), "Tune DVB-S Configurator");
    EXPECT_EQ(dialog->PressCancel, model::False);
    const QStringList fec{"1/2", "2/3", "3/4", "5/6", "7/8"};
    ASSERT_EQ(dialog->cmbFEC->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog->cmbFEC->itemText(i), fec[i]);
    // Load selects the last entry of each list (index 4 and index 2). This matters later: it is
    // the selection that remains when the model holds an index the list lacks.
    EXPECT_EQ(dialog->cmbFEC->currentText(), "7/8");
    EXPECT_EQ(dialog->cmbRolloff->currentText(), "0.35");
    EXPECT_EQ(QStringList({dialog->lblFrequency->text(), dialog->lblBand->text(),
                           dialog->lblSymbolRate->text(), dialog->lblRolloff->text(), dialog->lblFEC->text(),
                           dialog->cmdTuneTV->text(), dialog->cmdCancelTV->text()}),
              QStringList({"Frequency", "Band", "Symbol Rate", "Rolloff", "FEC", "Tune", "Cancel"}));

    // Before the device has reported a DVB-S channel its fields are 0.
    model::OutputData[0].DvbsChannelName = "stale";
    Open(0, [&] {
        // Zero is a valid index in both lists, so an unreported channel shows the first entries,
        // 1/2 and 0.20, and a symbol rate of 0 gives a band of 0.00.
        EXPECT_EQ(Shown(), "freq 0.000 fec 1/2 roll 0.20 sr 0 band 0.00");
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
    EXPECT_EQ(dialog->PressCancel, model::True);
    // Cancel commits nothing but still clears the name.
    EXPECT_EQ(model::OutputData[0].DvbsSymbolRate, 0);
    EXPECT_EQ(model::OutputData[0].DvbsChannelName, "");
}

TEST_F(frmSintoniaSAToutTest, TuneCommitsTheSidesFieldsAndCancelAfterwardsCommitsNothing) {
    dialog = std::make_unique<frmSintoniaSATout>();
    // A reference, so the checks after each opening read what the dialog wrote into the model.
    model::OutputRecord& b = model::OutputData[1];
    b.DvbsFrequency = 650;
    b.DvbsFec = 2;
    b.DvbsRolloff = 1;
    b.DvbsSymbolRate = 12000;
    b.DvbsChannelName = "stale";
    Open(1, [&] {
        // The stored codes are list indexes: 2 is 3/4 and 1 is 0.25. The band is derived as symbol
        // rate times (1 + roll-off): 12000 x 1.25 = 15000 kHz, shown as 15.00.
        EXPECT_EQ(Shown(), "freq 650.000 fec 3/4 roll 0.25 sr 12000 band 15.00");
        testsupport::TypeInto(dialog->txtFrequencyTV, "720.5");
        testsupport::PickWithKeys(dialog->cmbFEC, 3);
        // Changing the roll-off recomputes the symbol rate and not the band: 15000 / 1.20 = 12500.
        testsupport::PickWithKeys(dialog->cmbRolloff, 0);
        // The band is held: 15 MHz at 0.20.
        EXPECT_EQ(dialog->txtSymbolRate->text(), "12500");
        // A typed symbol rate works the other way and moves the band: 8000 x 1.20 = 9600 kHz, or
        // 9.60.
        testsupport::TypeInto(dialog->txtSymbolRate, "8000");
        EXPECT_EQ(dialog->txtBand->text(), "9.60");
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    EXPECT_EQ(dialog->PressCancel, model::False);
    // 720.5 has an exact float representation, so comparing for equality is sound.
    EXPECT_EQ(b.DvbsFrequency, 720.5f);
    EXPECT_EQ(b.DvbsFec, 3);
    EXPECT_EQ(b.DvbsRolloff, 0);
    EXPECT_EQ(b.DvbsSymbolRate, 8000);
    EXPECT_EQ(b.DvbsChannelName, "");
    // Side A is not touched.
    EXPECT_EQ(model::OutputData[0].DvbsSymbolRate, 0);

    Open(1, [&] {
        EXPECT_EQ(Shown(), "freq 720.500 fec 5/6 roll 0.20 sr 8000 band 9.60");
        // Each edit differs from the stored value (720.5, 3 and 8000), so a commit on Cancel would
        // show up in the checks below.
        testsupport::TypeInto(dialog->txtFrequencyTV, "100");
        testsupport::PickWithKeys(dialog->cmbFEC, 0);
        testsupport::TypeInto(dialog->txtSymbolRate, "2000");
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
    EXPECT_EQ(b.DvbsFrequency, 720.5f);
    EXPECT_EQ(b.DvbsFec, 3);
    EXPECT_EQ(b.DvbsSymbolRate, 8000);
    // The next opening starts from the model again.
    Open(1, [&] {
        EXPECT_EQ(Shown(), "freq 720.500 fec 5/6 roll 0.20 sr 8000 band 9.60");
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
}

TEST_F(frmSintoniaSAToutTest,
       WithoutAdvancedModeOnlyFrequencyAndBandAreEditableAndTheBandStillSetsTheSymbolRate) {
    dialog = std::make_unique<frmSintoniaSATout>();
    // Set after construction, so the dialog has to read the mode when it opens, not when it loads.
    model::AdvancedMode = 0;
    model::OutputData[0].DvbsFrequency = 500;
    model::OutputData[0].DvbsFec = 1;
    model::OutputData[0].DvbsRolloff = 2;
    model::OutputData[0].DvbsSymbolRate = 10000;
    Open(0, [&] {
        EXPECT_FALSE(dialog->cmbFEC->isEnabled());
        EXPECT_FALSE(dialog->cmbRolloff->isEnabled());
        EXPECT_FALSE(dialog->txtSymbolRate->isEnabled());
        EXPECT_TRUE(dialog->txtFrequencyTV->isEnabled());
        EXPECT_TRUE(dialog->txtBand->isEnabled());
        // With the stored roll-off index 2 (0.35), 6750 / 1.35 = 5000. The symbol rate box is
        // disabled for the operator but still follows the band, and Tune commits it.
        testsupport::TypeInto(dialog->txtBand, "6.75");
        EXPECT_EQ(dialog->txtSymbolRate->text(), "5000");
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    EXPECT_EQ(model::OutputData[0].DvbsSymbolRate, 5000);
    EXPECT_EQ(model::OutputData[0].DvbsFec, 1);
    EXPECT_EQ(model::OutputData[0].DvbsRolloff, 2);

    // The same dialog object must enable the controls again, not just disable them once.
    model::AdvancedMode = 1;
    Open(0, [&] {
        EXPECT_TRUE(dialog->cmbFEC->isEnabled());
        EXPECT_TRUE(dialog->cmbRolloff->isEnabled());
        EXPECT_TRUE(dialog->txtSymbolRate->isEnabled());
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
}

// A device that reports a code rate or roll-off outside the lists: the lists
// keep what they showed, and Tune sends a choice the device knows.
TEST_F(frmSintoniaSAToutTest, StoredChoicesOutsideTheListsKeepTheShownSelection) {
    dialog = std::make_unique<frmSintoniaSATout>();
    model::OutputData[0].DvbsFrequency = 500;
    // The last valid indexes are 4 for the code rate and 2 for the roll-off, so 9 and 200 match no
    // entry.
    model::OutputData[0].DvbsFec = 9;
    model::OutputData[0].DvbsRolloff = 200;
    model::OutputData[0].DvbsSymbolRate = 10000;
    Open(0, [&] {
        // 7/8 and 0.35 are left from load. The band uses the roll-off shown, not the stored 200:
        // 10000 x 1.35 = 13.50 MHz.
        EXPECT_EQ(Shown(), "freq 500.000 fec 7/8 roll 0.35 sr 10000 band 13.50");
        QTest::mouseClick(dialog->cmdTuneTV, Qt::LeftButton);
    });
    // Tune writes the indexes of the shown entries over the stored 9 and 200.
    EXPECT_EQ(model::OutputData[0].DvbsFec, 4);
    EXPECT_EQ(model::OutputData[0].DvbsRolloff, 2);
}

TEST_F(frmSintoniaSAToutTest,
       CaptionsFollowTheLanguageAtTheNextOpeningAndTheRolloffShowsTheLocalesSeparator) {
    // Must precede construction, because the list text is checked below before any opening.
    model::DecimalSeparator = ",";
    dialog = std::make_unique<frmSintoniaSATout>();
    EXPECT_EQ(dialog->cmbRolloff->itemText(0), "0,20");
    model::LanguageCode = "ita";
    Open(0, [&] {
        EXPECT_EQ(dialog->lblFrequency->text(), "Frequenza");
        EXPECT_EQ(dialog->lblRolloff->text(), "Fattore di roll-off");
        EXPECT_EQ(dialog->cmdCancelTV->text(), "Annulla");
        // This caption reads the same in Italian as in English.
        EXPECT_EQ(dialog->cmdTuneTV->text(), "Tune");
        EXPECT_EQ(dialog->Label1->text(), "Ksym/s");
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
}

TEST_F(frmSintoniaSAToutTest, TheOperatorsCloseIsRefusedAndTheProgramsGoesThrough) {
    dialog = std::make_unique<frmSintoniaSATout>();
    Open(0, [&] {
        // A false result means the window stayed open, so the callback still has to leave through
        // Cancel.
        EXPECT_FALSE(dialogtest::OperatorClose(*dialog));
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->cmdCancelTV, Qt::LeftButton);
    });
    EXPECT_TRUE(dialog->Unload());
}

}  // namespace
