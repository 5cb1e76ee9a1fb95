// Tune In on the main window's input panels, with the windows that start-up
// creates: the satellite dialog for a satellite input, the tuner-write
// request after it, the status text, and nothing at all for the other input
// kinds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/ProgramHome.h"
#include "common/SatDialogDriving.h"
#include "common/StartedProgramTest.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "dialogs/frmSintoniaTV.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/Grid.h"
#include "platform/KeyedStatusBar.h"
#include "widgets/WidgetTestSupport.h"

namespace {

// Presses the Tune In buttons of both input sides in the started program and checks what each
// press leaves in the global model and the status bar. A case first writes the input kind, the
// received values and the request flags into the model, then presses through one of the two
// helpers. The callback given to the helper inspects the modal dialog and ends it, and the checks
// after the helper see the state the handler left once the dialog had closed. Three parameterised
// suites share the helpers, and plain tests cover creation, start rows, unloading and kept
// selections.
class frmMainTuneInTest : public testsupport::StartedProgramTest {
protected:
    void SetUp() override {
        // The base set-up has to run first: the tests use app::MainForm() and the dialogs straight
        // away and start nothing themselves.
        StartedProgramTest::SetUp();
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
    }

    // Presses Tune In of a side as the operator does. While the satellite
    // dialog is up, whileShown runs once; a dialog still up at the deadline
    // is unloaded. Returns whether the dialog was shown.
    bool PressTuneIn(int side, const std::function<void(frmSintoniaSAT&)>& whileShown) {
        frmMain& window = app::MainForm();
        QPushButton* button = window.cmdTuneIn[side];
        // The scheduler enables it when the side's tuner reply arrives.
        button->setEnabled(true);
        // The dialog is modal, so whatever must be looked at while it is up goes into whileShown
        // and not after this call. False is a regular result, which the suite for the other input
        // kinds expects.
        return testsupport::PressOpeningSatDialog(button, &app::SatForm(), whileShown,
                                                  widgettest::kDeadlineMs * 2);
    }

    // The same for a terrestrial input and its dialog.
    bool PressTuneInTerrestrial(int side, const std::function<void(frmSintoniaDTT&)>& whileShown) {
        // The dialog comes from app::DttForm(), so a satellite dialog opened by mistake does not
        // count as the one waited for.
        QPushButton* button = app::MainForm().cmdTuneIn[side];
        button->setEnabled(true);
        return testsupport::PressOpening(button, &app::DttForm(), whileShown, widgettest::kDeadlineMs * 2);
    }
};

// One row of the satellite and of the terrestrial suite. tune picks the button that ends the
// dialog and with it the starting flag and the expected values. name becomes part of the test
// name, so it must be unique within its suite and hold only characters that GoogleTest accepts
// there.
struct SatelliteCase {
    const char* name;
    int side;
    const char* inputType;
    bool tune;
    const char* language;
    const char* status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SatelliteCase; without it a failure would print the raw bytes of the row.
void PrintTo(const SatelliteCase& row, std::ostream* out) { *out << row.name; }

// WithParamInterface is added because the fixture already is a ::testing::Test; TestWithParam
// would bring in a second Test base.
class frmMainTuneInSatellite : public frmMainTuneInTest,
                               public ::testing::WithParamInterface<SatelliteCase> {};

// The flag of the side starts as the opposite of what is expected: False before Tune, which must
// end as True, and True before Cancel, which must end as False. A handler that did nothing would
// fail in both directions.
TEST_P(frmMainTuneInSatellite, OpensTheSatelliteDialogForTheSideAndRaisesOrWithdrawsTheTunerWrite) {
    const SatelliteCase& c = GetParam();
    model::LanguageCode = c.language;
    model::InputType[0] = model::InputType[1] = "SAT";
    // Overwrites one of the two kinds just set, so the other side stays a plain satellite input.
    model::InputType[c.side] = c.inputType;
    model::InputData[c.side].SatFrequency = 11766;
    model::InputData[c.side].SatSymbolRate = 27500;
    // A write of this side still pending: Cancel withdraws it.
    model::CommandWriteTuner[c.side] = c.tune ? model::False : model::True;
    // The other side starts with a pending write, so a Cancel that cleared both sides would be
    // noticed.
    model::CommandWriteTuner[1 - c.side] = model::True;

    const bool shown = PressTuneIn(c.side, [&](frmSintoniaSAT& dialog) {
        // The side must be handed over before the dialog shows, since the values on display depend
        // on it.
        EXPECT_EQ(dialog.ChannelSelect, c.side);
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.txtFrequecySat->text(), "11766");
        // The request is raised only after the dialog has closed.
        EXPECT_EQ(model::CommandWriteTuner[c.side], c.tune ? model::False : model::True);
        QTest::mouseClick(c.tune ? dialog.cmdTuneSAT : dialog.cmdCancelSAT, Qt::LeftButton);
    });
    // Fatal on purpose: if the dialog never came up, the checks in the callback did not run and
    // those below would say nothing about it.
    ASSERT_TRUE(shown);
    EXPECT_FALSE(app::SatForm().isVisible());
    EXPECT_EQ(model::CommandWriteTuner[c.side], c.tune ? model::True : model::False);
    EXPECT_EQ(model::CommandWriteTuner[1 - c.side], model::True);
    // Tune copies the received values on display into the requested ones, 11766 and 27500 here;
    // after Cancel the requested ones are still 0.
    EXPECT_EQ(model::InputData[c.side].RequestedSatFrequency, c.tune ? 11766 : 0);
    EXPECT_EQ(model::InputData[c.side].RequestedSatSymbolRate, c.tune ? 27500 : 0);
    EXPECT_EQ(Status(), QString::fromUtf8(c.status));
}

// Both sides, both spellings of the satellite kind and the empty kind take the same path. The
// Cancel rows expect the status text too, as it does not depend on how the dialog ended.
INSTANTIATE_TEST_SUITE_P(
    Inputs, frmMainTuneInSatellite,
    ::testing::Values(
        SatelliteCase{"SatTuneA", 0, "SAT", true, "eng", "Setup Tune for Satellite Input ..."},
        SatelliteCase{"SatCancelA", 0, "SAT", false, "eng", "Setup Tune for Satellite Input ..."},
        SatelliteCase{"DvbSatTuneB", 1, "DVB-SAT", true, "eng", "Setup Tune for Satellite Input ..."},
        // A device that named no input kind has a satellite input.
        SatelliteCase{"EmptyKindCancelB", 1, "", false, "eng", "Setup Tune for Satellite Input ..."},
        SatelliteCase{"ItalianText", 0, "SAT", true, "ita", "Sintonia ingresso satellitare ..."},
        SatelliteCase{"FrenchText", 1, "SAT", false, "fra", "Réglage de l'entrée satellite ..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the rows of the satellite suite unchanged, since only the input kind in them differs.
class frmMainTuneInTerrestrial : public frmMainTuneInTest,
                                 public ::testing::WithParamInterface<SatelliteCase> {};

// Same course as the satellite test, with the flag again starting opposite to its expected end,
// but through the terrestrial dialog and its own requested fields.
TEST_P(frmMainTuneInTerrestrial, OpensTheTerrestrialDialogForTheSideAndRaisesOrWithdrawsTheTunerWrite) {
    const SatelliteCase& c = GetParam();
    model::LanguageCode = c.language;
    model::InputType[0] = model::InputType[1] = "SAT";
    // The other side remains "SAT", so the terrestrial dialog can open only if the handler looks
    // at the kind of the side pressed.
    model::InputType[c.side] = c.inputType;
    model::InputData[c.side].DttFrequency = 482;
    model::InputData[c.side].DttBand = 1;
    model::CommandWriteTuner[c.side] = c.tune ? model::False : model::True;
    model::CommandWriteTuner[1 - c.side] = model::True;

    const bool shown = PressTuneInTerrestrial(c.side, [&](frmSintoniaDTT& dialog) {
        EXPECT_EQ(dialog.ChannelSelect, c.side);
        EXPECT_TRUE(dialog.isModal());
        // The box shows three decimals: 482 in the model reads as 482.000.
        EXPECT_EQ(dialog.txtFrequencyTV->text(), "482.000");
        EXPECT_EQ(model::CommandWriteTuner[c.side], c.tune ? model::False : model::True);
        QTest::mouseClick(c.tune ? dialog.cmdTuneTV : dialog.cmdCancelTV, Qt::LeftButton);
    });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(app::DttForm().isVisible());
    EXPECT_FALSE(app::SatForm().isVisible());
    EXPECT_EQ(model::CommandWriteTuner[c.side], c.tune ? model::True : model::False);
    EXPECT_EQ(model::CommandWriteTuner[1 - c.side], model::True);
    // The frequency is a float and is compared with a tolerance; the band below is a whole number
    // and must match exactly.
    EXPECT_FLOAT_EQ(model::InputData[c.side].RequestedDttFrequency, c.tune ? 482.0f : 0.0f);
    EXPECT_EQ(model::InputData[c.side].RequestedDttBand, c.tune ? 1 : 0);
    EXPECT_EQ(Status(), QString::fromUtf8(c.status));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, frmMainTuneInTerrestrial,
    ::testing::Values(
        SatelliteCase{"DttTuneA", 0, "DTT", true, "eng", "Setup Tune for Terrestrial Input ..."},
        SatelliteCase{"DvbDttCancelB", 1, "DVB-DTT", false, "eng", "Setup Tune for Terrestrial Input ..."},
        SatelliteCase{"ItalianText", 1, "DTT", true, "ita", "Sintonia ingresso terrestre ..."},
        SatelliteCase{"FrenchText", 0, "DVB-DTT", false, "fra", "Réglage de l'entrée terrestre ..."}),
    [](const auto& info) { return std::string(info.param.name); });

class frmMainTuneInOther : public frmMainTuneInTest, public ::testing::WithParamInterface<const char*> {};

// The flag starts as True and the panel as "before", so a withdrawn request or a new status text
// would show up as a change.
TEST_P(frmMainTuneInOther, DoesNothingForAnInputThatIsNeitherSatelliteNorTerrestrial) {
    for (int side = 0; side < 2; ++side) {
        // Names the side in failure messages, as both sides run through the same lines.
        SCOPED_TRACE("side " + std::to_string(side));
        model::InputType[side] = GetParam();
        model::CommandWriteTuner[side] = model::True;
        app::MainForm().StatusBar->SetPanelText("Msg", "before");
        // The callback runs only if a dialog opens against expectation; the click then closes it
        // instead of leaving it up until the deadline.
        const bool shown = PressTuneIn(
            side, [](frmSintoniaSAT& dialog) { QTest::mouseClick(dialog.cmdTuneSAT, Qt::LeftButton); });
        EXPECT_FALSE(shown);
        EXPECT_EQ(model::CommandWriteTuner[side], model::True);
        EXPECT_EQ(Status(), "before");
    }
}

// The lower-case words show that the comparison is case-sensitive: "SAT" opens a dialog, "sat"
// does not.
INSTANTIATE_TEST_SUITE_P(Kinds, frmMainTuneInOther,
                         ::testing::Values("ASI", "NONE", "sat", "dtt"));

TEST_F(frmMainTuneInTest, StartUpCreatesTheDialogHiddenAndTheShutdownUnloadsIt) {
    // Made by start-up, before anything asked for it.
    frmSintoniaSAT* made = nullptr;
    // The search comes before the first call of app::SatForm() in this test, so that call cannot
    // be what created the dialog found here.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<frmSintoniaSAT*>(window)) made = dialog;
    ASSERT_NE(made, nullptr);
    frmSintoniaSAT* dialog = &app::SatForm();
    EXPECT_EQ(dialog, made);
    // A second call must return the same object and not make another.
    EXPECT_EQ(&app::SatForm(), dialog);
    EXPECT_FALSE(dialog->isVisible());
    // Loaded from the shipped catalogue, with the settings' default rows:
    // the satellite row is the one of Hot Bird (0130) there.
    EXPECT_EQ(model::InputData[0].SatelliteKeys.value(model::InputData[0].SatelliteRow), "0130");
    EXPECT_EQ(model::InputData[0].SatelliteName, "Hot Bird");
    EXPECT_GT(dialog->gridSatellites->Rows(), 2);
    // Column 1 holds the satellite name; the current row of the grid must agree with the name in
    // the model.
    EXPECT_EQ(dialog->gridSatellites->TextMatrix(dialog->gridSatellites->Row(), 1), "Hot Bird");
    EXPECT_TRUE(dialog->TransponderListLoaded());
    EXPECT_EQ(dialog->windowTitle(), "Tune DVB-S " + model::AppTitle);

    // A QPointer becomes null when its object is destroyed, while the plain pointers are left
    // dangling and must not be used after UnloadForms. The wait allows for a deletion that happens
    // later in the event loop.
    QPointer<frmSintoniaSAT> unloaded(dialog);
    app::UnloadForms();
    EXPECT_TRUE(widgettest::WaitFor([&] { return unloaded.isNull(); }));
}

TEST_F(frmMainTuneInTest, StartUpCreatesTheTerrestrialDialogsAndLoadsTheDefaultRegionForSideA) {
    frmSintoniaDTT* dtt = nullptr;
    frmSintoniaTV* dvbt = nullptr;
    // qobject_cast gives null for a window of another class, so each pointer is set only by its
    // own kind of dialog.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<frmSintoniaDTT*>(window)) dtt = dialog;
        if (auto* dialog = qobject_cast<frmSintoniaTV*>(window)) dvbt = dialog;
    }
    ASSERT_NE(dtt, nullptr);
    ASSERT_NE(dvbt, nullptr);
    EXPECT_EQ(&app::DttForm(), dtt);
    EXPECT_EQ(&app::DvbtForm(), dvbt);
    EXPECT_FALSE(dtt->isVisible());
    EXPECT_FALSE(dvbt->isVisible());
    // The shipped catalogue's "0146", with the settings' default rows: the
    // region row is the one of "0146", the channel row 8 is E21.
    for (const TerrestrialDialog* dialog : std::initializer_list<const TerrestrialDialog*>{dtt, dvbt}) {
        // Both dialogs are read through their common base, TerrestrialDialog; column 0 of the
        // region grid holds the key.
        EXPECT_EQ(dialog->gridRegions->TextMatrix(dialog->gridRegions->Row(), 0), "0146");
        EXPECT_EQ(dialog->lblChannel->text(), "Channel on Europe (CEPT plan)");
    }
    // The row stored in the model must lead to the same key as the row marked in the grid, for the
    // input and for the output.
    EXPECT_EQ(model::InputData[0].DttRegionKeys.value(model::InputData[0].DttRegionRow), "0146");
    EXPECT_EQ(model::OutputData[0].DvbtRegionKeys.value(model::OutputData[0].DvbtRegionRow), "0146");
    EXPECT_EQ(model::InputData[0].DttChannelName, "E21");
    EXPECT_EQ(model::OutputData[0].DvbtChannelName, "E21");
    EXPECT_FALSE(model::InputData[0].DttChannelEntries.isEmpty());
    EXPECT_FALSE(model::OutputData[0].DvbtChannelEntries.isEmpty());
    // Only side A gets its channel list at start-up; the list of side B is still empty.
    EXPECT_TRUE(model::InputData[1].DttChannelEntries.isEmpty());

    QPointer<frmSintoniaDTT> unloadedDtt(dtt);
    QPointer<frmSintoniaTV> unloadedDvbt(dvbt);
    app::UnloadForms();
    EXPECT_TRUE(widgettest::WaitFor([&] { return unloadedDtt.isNull() && unloadedDvbt.isNull(); }));
}

// Opens the same dialog twice. The first visit moves to grid row 1 and tunes; the second must find
// that row still current and the same number of rows, which a list filled a second time on top of
// the first would break.
TEST_F(frmMainTuneInTest, TheDialogKeepsItsSelectionsBetweenOpenings) {
    model::InputType[0] = "SAT";
    model::InputData[0].SatFrequency = 12000;
    int satellites = 0;
    ASSERT_TRUE(PressTuneIn(0, [&](frmSintoniaSAT& dialog) {
        satellites = dialog.gridSatellites->Rows();
        dialog.gridSatellites->MakeRowCurrent(1);
        QTest::mouseClick(dialog.cmdTuneSAT, Qt::LeftButton);
    }));
    // The model row is one less than the grid row: grid row 1 is stored as 0.
    EXPECT_EQ(model::InputData[0].SatelliteRow, 0);
    ASSERT_TRUE(PressTuneIn(0, [&](frmSintoniaSAT& dialog) {
        EXPECT_EQ(dialog.gridSatellites->Rows(), satellites);
        EXPECT_EQ(dialog.gridSatellites->Row(), 1);
        QTest::mouseClick(dialog.cmdCancelSAT, Qt::LeftButton);
    }));
    // Tune in the first visit raised the request and Cancel in the second withdrew it, so False is
    // the end state.
    EXPECT_EQ(model::CommandWriteTuner[0], model::False);
}

}  // namespace
