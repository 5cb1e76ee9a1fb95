// Tune Out on the main window's output panels, with the windows that start-up
// creates: the channel dialog of the output kind (DVB-T also for an output
// whose kind the device did not name), the channel-write request after it,
// the status text, nothing at all for an unknown kind, and the DVB-S dialog
// created by its first showing only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/DialogDriving.h"
#include "common/SatDialogDriving.h"
#include "common/StartedProgramTest.h"
#include "common/ProgramHome.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmSintoniaTV.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/Grid.h"
#include "platform/KeyedStatusBar.h"
#include "widgets/WidgetTestSupport.h"

namespace {

// Presses the Tune Out buttons in the started program and checks the dialog that opens, the output
// values it stores and the request raised or withdrawn after it. Unlike the tuner writes, which
// have a flag for each input side, the channel write is a single flag for both outputs, so a case
// sets it once and reads it back after the dialog has closed. The cable and DVB-T dialogs exist
// from start-up and can be addressed directly, whereas the DVB-S dialog has to be asked for
// through a function that gives null until its first showing.
class frmMainTuneOutTest : public testsupport::StartedProgramTest {
protected:
    void SetUp() override {
        // Must come first, because the tests rely on a running program and its main window.
        StartedProgramTest::SetUp();
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
    }

    // Presses Tune Out of a side; while the dialog is up, whileShown runs
    // once. The DVB-S dialog does not exist before its first showing.
    template <class Dialog>
    static bool PressTuneOut(int side, const std::function<Dialog*()>& dialog,
                             const std::function<void(Dialog&)>& whileShown) {
        // dialog is a function and not a reference, so that the window can be looked up after the
        // press has created it. Callers name the Dialog type themselves, since it cannot be
        // deduced from a lambda passed as a std::function.
        QPushButton* button = app::MainForm().cmdTuneOut[side];
        // The scheduler enables it when the channel reply arrives.
        button->setEnabled(true);
        return testsupport::PressOpeningDialog<Dialog>(button, dialog, whileShown,
                                                       widgettest::kDeadlineMs * 2);
    }

    // The DVB-T dialog is there before the press, so its address can be passed at once.
    static bool PressDvbtTuneOut(int side, const std::function<void(frmSintoniaTV&)>& whileShown) {
        QPushButton* button = app::MainForm().cmdTuneOut[side];
        button->setEnabled(true);
        return testsupport::PressOpening(button, &app::DvbtForm(), whileShown, widgettest::kDeadlineMs * 2);
    }
};

// One row of the cable and satellite output suite. tune decides which button ends the dialog, how
// the request flag starts and which frequency is expected at the end. status holds UTF-8 bytes and
// is converted before it is compared, because of the accented French text.
struct OutputCase {
    const char* name;
    int side;
    const char* outputType;
    bool tune;
    const char* language;
    const char* status;
};

void PrintTo(const OutputCase& row, std::ostream* out) { *out << row.name; }

class frmMainTuneOutKinds : public frmMainTuneOutTest, public ::testing::WithParamInterface<OutputCase> {};

// Cable and satellite outputs run through the same checks, and only the way to reach the dialog
// differs. The box starts at 474 and 500 is typed in every case, so Tune must store 500 while
// Cancel must leave 474.
TEST_P(frmMainTuneOutKinds, OpensTheDialogOfTheOutputKindAndRaisesOrWithdrawsTheChannelWrite) {
    const OutputCase& c = GetParam();
    model::LanguageCode = c.language;
    // Both sides get the same kind, so only the button pressed can tell the dialog which side it
    // edits.
    model::OutputType[0] = model::OutputType[1] = c.outputType;
    // The cable and the satellite fields get equal values, which lets one set of checks serve both
    // kinds.
    model::OutputData[c.side].DvbcFrequency = model::OutputData[c.side].DvbsFrequency = 474;
    // The box reported its rate, so Tune sends at once (a rate never read is
    // shown held within the limits first).
    model::OutputData[c.side].DvbcSymbolRate = model::OutputData[c.side].DvbsSymbolRate = 6900;
    model::DvbcSymbolRateRead = model::DvbsSymbolRateRead = true;
    // A write still pending: Cancel withdraws it.
    model::CommandWriteChannel = c.tune ? model::False : model::True;
    // Converted to QString because == between two C strings would compare addresses and not text.
    const bool cable = QString(c.outputType) == "DVB-C";

    // Takes the common base OutputChannelDialog, so the fields used here are the same ones in both
    // dialogs.
    const auto check = [&](OutputChannelDialog& dialog) {
        EXPECT_EQ(dialog.ChannelSelect, c.side);
        EXPECT_TRUE(dialog.isModal());
        // The expected text is built with the program's current decimal separator, so the check
        // holds for a point as well as a comma.
        EXPECT_EQ(dialog.txtFrequencyTV->text(), QString("474") + model::DecimalSeparator + "000");
        // The request is raised only after the dialog has closed.
        EXPECT_EQ(model::CommandWriteChannel, c.tune ? model::False : model::True);
        // Focus taken as if by the Tab key selects the old text, so the typed digits replace 474
        // instead of being added to it.
        dialog.txtFrequencyTV->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(dialog.txtFrequencyTV, "500");
        QTest::mouseClick(c.tune ? dialog.cmdTuneTV : dialog.cmdCancelTV, Qt::LeftButton);
    };
    bool shown = false;
    if (cable) {
        shown = PressTuneOut<frmSintoniaCable>(
            c.side, [] { return &app::CableForm(); }, [&](frmSintoniaCable& d) { check(d); });
        EXPECT_FALSE(app::CableForm().isVisible());
    } else {
        // Nothing may have created the DVB-S dialog before the press; this accessor only reports
        // it and does not make it.
        EXPECT_EQ(app::SatOutFormIfCreated(), nullptr);
        shown = PressTuneOut<frmSintoniaSATout>(
            c.side, [] { return app::SatOutFormIfCreated(); }, [&](frmSintoniaSATout& d) { check(d); });
        // Fatal because the next line dereferences the pointer.
        ASSERT_NE(app::SatOutFormIfCreated(), nullptr);
        EXPECT_FALSE(app::SatOutFormIfCreated()->isVisible());
    }
    // Without a dialog the checks in the lambda did not run, and the results below would prove
    // nothing.
    ASSERT_TRUE(shown);
    EXPECT_EQ(model::CommandWriteChannel, c.tune ? model::True : model::False);
    const model::OutputRecord& out = model::OutputData[c.side];
    // The dialog writes to the very field it was filled from. Both 500 and 474 are exact as
    // floats, so a plain comparison is enough.
    EXPECT_EQ(cable ? out.DvbcFrequency : out.DvbsFrequency, c.tune ? 500.0f : 474.0f);
    EXPECT_EQ(Status(), QString::fromUtf8(c.status));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, frmMainTuneOutKinds,
    ::testing::Values(
        OutputCase{"CableTuneA", 0, "DVB-C", true, "eng", "Setup Channel for Cable Output ..."},
        OutputCase{"CableCancelB", 1, "DVB-C", false, "eng", "Setup Channel for Cable Output ..."},
        OutputCase{"CableItalian", 0, "DVB-C", true, "ita", "Impostazione canale uscita via cavo ..."},
        OutputCase{"SatelliteTuneA", 0, "DVB-S", true, "eng", "Setup Channel for Satellite Output ..."},
        OutputCase{"SatelliteCancelA", 0, "DVB-S", false, "eng", "Setup Channel for Satellite Output ..."},
        OutputCase{"SatelliteFrench", 1, "DVB-S", false, "fra", "Réglage du canal de sortie satellite ..."}),
    [](const auto& info) { return std::string(info.param.name); });

class frmMainTuneOutOther : public frmMainTuneOutTest, public ::testing::WithParamInterface<const char*> {};

// The flag starts as True and the panel as "before", so a withdrawal or a status text would be
// seen. The click on Cancel is there only to close a dialog that opened against expectation.
TEST_P(frmMainTuneOutOther, DoesNothingForAnOutputKindWithoutADialog) {
    model::OutputType[0] = GetParam();
    model::CommandWriteChannel = model::True;
    app::MainForm().StatusBar->SetPanelText("Msg", "before");
    const bool shown = PressTuneOut<frmSintoniaCable>(
        0, [] { return &app::CableForm(); },
        [](frmSintoniaCable& d) { QTest::mouseClick(d.cmdCancelTV, Qt::LeftButton); });
    EXPECT_FALSE(shown);
    // A press with an unknown kind must not create the DVB-S dialog either.
    EXPECT_EQ(app::SatOutFormIfCreated(), nullptr);
    EXPECT_EQ(model::CommandWriteChannel, model::True);
    EXPECT_EQ(Status(), "before");
}

// "dvb-c" shows that case counts, and "DVB-S2" that the whole word has to match: a test for the
// beginning "DVB-S" would let it through.
INSTANTIATE_TEST_SUITE_P(Kinds, frmMainTuneOutOther, ::testing::Values("NONE", "dvb-c", "DVB-S2", "ASI"));

TEST_F(frmMainTuneOutTest, StartUpCreatesTheCableDialogHiddenButNotTheSatelliteOne) {
    frmSintoniaCable* made = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<frmSintoniaCable*>(window)) made = dialog;
        // Checked for each top-level window, so a DVB-S dialog made at start-up would be found
        // even while hidden.
        EXPECT_EQ(qobject_cast<frmSintoniaSATout*>(window), nullptr);
    }
    ASSERT_NE(made, nullptr);
    // Asked for only after the search, so the accessor cannot have made the dialog that was found.
    EXPECT_EQ(&app::CableForm(), made);
    EXPECT_FALSE(made->isVisible());
    // Read from the shipped catalogue.
    EXPECT_GT(made->gridRegions->Rows(), 2);
    EXPECT_EQ(made->windowTitle(), "Tune DVB-C " + model::AppTitle);

    // Becomes null once the dialog is destroyed; made itself must not be used after UnloadForms.
    QPointer<frmSintoniaCable> unloaded(made);
    app::UnloadForms();
    EXPECT_TRUE(widgettest::WaitFor([&] { return unloaded.isNull(); }));
}

// Runs its cases one after another in a single started program, so the model keeps what the
// previous case left and each round has to set again what it checks.
TEST_F(frmMainTuneOutTest, OpensTheDvbtDialogAndRaisesOrWithdrawsTheChannelWrite) {
    struct Case {
        int side;
        const char* outputType;
        bool tune;
        const char* language;
        const char* status;
    };
    const Case cases[] = {
        {0, "DVB-T", true, "eng", "Setup Channel for Terrestrial Output ..."},
        {0, "", false, "eng", "Setup Channel for Terrestrial Output ..."},
        {1, "DVB-T", true, "ita", "Impostazione canale uscita terrestre ..."},
    };
    for (const Case& c : cases) {
        // Puts side and kind into failure messages; the second case reads 0 "".
        SCOPED_TRACE(std::to_string(c.side) + " \"" + c.outputType + "\"");
        model::LanguageCode = c.language;
        model::OutputType[0] = model::OutputType[1] = c.outputType;
        // Needed in each round: the first case leaves 514 on side 0, and the second, on the same
        // side, expects to see 506 again.
        model::OutputData[c.side].DvbtFrequency = 506;
        model::OutputData[c.side].DvbtGuard = 1;
        // A write still pending: Cancel withdraws it.
        model::CommandWriteChannel = c.tune ? model::False : model::True;
        const bool shown = PressDvbtTuneOut(c.side, [&](frmSintoniaTV& dialog) {
            EXPECT_EQ(dialog.ChannelSelect, c.side);
            EXPECT_EQ(dialog.txtFrequencyTV->text(), "506.000");
            EXPECT_EQ(model::CommandWriteChannel, c.tune ? model::False : model::True);
            // Sets the text directly, so no focus or selection is needed before it.
            dialog.txtFrequencyTV->setText("514");
            QTest::mouseClick(c.tune ? dialog.cmdTuneTV : dialog.cmdCancelTV, Qt::LeftButton);
        });
        // Fatal, so the remaining cases are skipped too once a dialog fails to open.
        ASSERT_TRUE(shown);
        EXPECT_FALSE(app::DvbtForm().isVisible());
        EXPECT_EQ(model::CommandWriteChannel, c.tune ? model::True : model::False);
        // Tune stores the edited 514; Cancel discards the edit and 506 remains.
        EXPECT_FLOAT_EQ(model::OutputData[c.side].DvbtFrequency, c.tune ? 514.0f : 506.0f);
        // The guard value was not edited, so it must come through Tune and Cancel unchanged.
        EXPECT_EQ(model::OutputData[c.side].DvbtGuard, 1);
        EXPECT_EQ(Status(), QString::fromUtf8(c.status));
    }
}

// The counterpart of the empty kind, which does open this dialog: a word that is present but not
// known, or in lower case, opens nothing and leaves the request and the status text alone.
TEST_F(frmMainTuneOutTest, DvbtDialogStaysShutForAnOutputKindItDoesNotKnow) {
    for (const char* kind : {"NONE", "dvb-t", "ASI"}) {
        SCOPED_TRACE(kind);
        model::OutputType[0] = kind;
        model::CommandWriteChannel = model::True;
        app::MainForm().StatusBar->SetPanelText("Msg", "before");
        // The callback is reached only if the dialog does open; Tune would then end it.
        const bool shown = PressDvbtTuneOut(0, [](frmSintoniaTV& dialog) { dialog.cmdTuneTV->click(); });
        EXPECT_FALSE(shown);
        EXPECT_EQ(model::CommandWriteChannel, model::True);
        EXPECT_EQ(Status(), "before");
    }
}

}  // namespace
