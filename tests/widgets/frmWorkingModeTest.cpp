// The working-mode dialog and its live diagram: the mode list, the outcome of
// each way out, the meter scales by hardware version, the panels by input
// type, the pipes, output frames and spectrum for each mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <functional>

#include "common/TestSupport.h"
#include "dialogs/frmWorkingMode.h"
#include "link/Parsers.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/LedBar.h"
#include "platform/LedRound.h"
#include "platform/Pipe.h"
#include "widgets/OffsetTexts.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {
// Declared here by hand, so both signatures must match their definitions or the program will not
// link. The default for `owner` applies only to calls that see this declaration.
void RunModal(DialogFrame& dialog, const std::function<void()>& whileShown, QWidget* owner = nullptr);
bool OperatorClose(QWidget& window);
}  // namespace dialogtest

namespace {

// The dialog is a plain member, so it is constructed before SetUp resets the model. Whatever a
// test puts in the model must therefore reach the widgets when the dialog is shown or when
// RefreshDiagram runs, not at construction.
class frmWorkingModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace model;
        ResetToStart();
        LanguageCode = "eng";
        DecimalSeparator = ".";
        HardVersion = "4.00";
        SoftVersion = "4.00";
        // Side A is satellite and side B terrestrial unless a test changes them; several tests
        // index InputPanel on that assumption.
        InputType[0] = "SAT";
        InputType[1] = "DTT";
        OutputType[0] = OutputType[1] = "DVB-T";
        DualInput = True;
        // Phase 5 lets the bit rate rows update; in phase 4 they keep their old text, as
        // InputPanelsByInputType checks.
        LinkPhase = 5;
        testsupport::ModelValuesReported();
    }

    // isVisibleTo asks whether the widget would be visible if the dialog were, so the answer does
    // not depend on the dialog being on screen at that moment.
    bool Shown(QWidget* widget) { return widget->isVisibleTo(&dialog); }
    // Compares pixels, since the label's pixmap need not be the same object as the list's. The
    // null check comes first because two empty images compare equal, which would let a missing
    // picture pass.
    bool SamePicture(const QPixmap& shown, int index) {
        return !shown.isNull() && shown.toImage() == dialog.imageList.Picture(index).toImage();
    }

    frmWorkingMode dialog;
};

TEST_F(frmWorkingModeTest, ListHoldsTheTwoModesInEnglishInEveryLanguage) {
    model::LanguageCode = "ita";
    // Matrix is set before show, which selects the matching row: 1 gives index 1, the twin mode.
    dialog.Matrix = 1;
    dialog.show();
    ASSERT_EQ(dialog.cmbWorkingMode->count(), 2);
    EXPECT_EQ(dialog.cmbWorkingMode->itemText(0), "Single Remultiplexer");
    EXPECT_EQ(dialog.cmbWorkingMode->itemText(1), "Twin Multiplexer");
    EXPECT_EQ(dialog.cmbWorkingMode->currentIndex(), 1);
    // The title is translated while the list entries are not, which shows that the language did
    // take effect.
    EXPECT_EQ(dialog.windowTitle(), "Cambia modalità di funzionamento");
    dialog.hide();
}

// One way of leaving the dialog: the suffix for the test's name, the action itself, and the
// PressCancel value expected afterwards.
struct WayOut {
    const char* name;
    std::function<void(frmWorkingMode&)> leave;
    model::Bool16 pressCancel;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failing
// parameter would be dumped as raw bytes.
void PrintTo(const WayOut& w, std::ostream* out) { *out << w.name; }

class frmWorkingModeWayOut : public frmWorkingModeTest, public ::testing::WithParamInterface<WayOut> {};

// The operator picks the other mode, then leaves the dialog; only Apply
// accepts, and Matrix holds the pick either way (the caller decides).
TEST_P(frmWorkingModeWayOut, OnlyApplyAccepts) {
    dialog.Matrix = 0;
    // Starting from False means that the True expected after Exit, loss of focus and Unload has to
    // be set by the dialog itself.
    dialog.PressCancel = model::False;  // as an earlier Apply left it
    dialogtest::RunModal(dialog, [&] {
        dialog.activateWindow();
        // Only an active window can lose activation, so the FocusLost case depends on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, widgettest::kDeadlineMs));
        dialog.cmbWorkingMode->setCurrentIndex(1);
        // The pick is stored in Matrix at once, before any button is pressed, so a caller must
        // look at PressCancel before using it.
        EXPECT_EQ(dialog.Matrix, 1);
        GetParam().leave(dialog);
        // Each way out hides the window by itself.
        EXPECT_FALSE(dialog.isVisible());
        // If a way out failed to hide the window, this ends the showing so that the test can
        // report the failure and go on.
        if (dialog.isVisible()) dialog.Unload();
    });
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.PressCancel, GetParam().pressCancel);
    // The refresh timer must stop on every way out, or the hidden dialog would go on redrawing.
    EXPECT_FALSE(dialog.TimerRefresh.isActive());
}

// The last argument turns each case's name into the test's suffix. GoogleTest requires those
// suffixes to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, frmWorkingModeWayOut,
    ::testing::Values(
        WayOut{"Apply", [](frmWorkingMode& d) { QTest::mouseClick(d.cmdApply, Qt::LeftButton); },
               model::False},
        WayOut{"Exit", [](frmWorkingMode& d) { QTest::mouseClick(d.cmdExit, Qt::LeftButton); }, model::True},
        // The program loses the focus to another application.
        WayOut{"FocusLost", [](frmWorkingMode&) { QApplication::setActiveWindow(nullptr); }, model::True},
        WayOut{"ProgramUnload", [](frmWorkingMode& d) { d.Unload(); }, model::True}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(frmWorkingModeTest, TheWindowFrameCannotCloseIt) {
    dialogtest::RunModal(dialog, [&] {
        // The refused close leaves the dialog running, so Apply still works afterwards and reports
        // acceptance.
        EXPECT_FALSE(dialogtest::OperatorClose(dialog));
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.cmdApply, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.PressCancel, model::False);
}

// A hardware version and a decimal separator, with the scale expected for the level and the
// quality meter: the two ends of the range, then the positions where the first and second sections
// stop.
struct ScaleCase {
    const char* hard;
    const char* separator;
    double levelMin, levelMax, levelEnd1, levelEnd2;
    double qualityMin, qualityMax, qualityEnd1, qualityEnd2;
};

TEST_F(frmWorkingModeTest, SatelliteMeterScalesFollowTheHardwareVersionInEveryLocale) {
    // Versions below 3.0, "0.00" among them, use the narrow scales; from 3.0 on both meters run
    // over 0..65535, with the first section ending at a fifth of that (13107). The version text
    // always has a dot, so the rows with a comma separator check that it is not read by the
    // locale's rules: "2.5" must stay below 3.0 and "4.1" above it.
    const ScaleCase cases[] = {
        {"2.5", ".", 25, 230, 45, 70, 1000, 9300, 1800, 2800},
        {"2.5", ",", 25, 230, 45, 70, 1000, 9300, 1800, 2800},
        {"0.00", ".", 25, 230, 45, 70, 1000, 9300, 1800, 2800},
        {"3.0", ".", 0, 65535, 13107, 19660, 0, 65535, 13107, 19660},
        {"3.0", ",", 0, 65535, 13107, 19660, 0, 65535, 13107, 19660},
        {"4.1", ".", 0, 65535, 13107, 19660, 0, 65535, 13107, 19660},
        {"4.1", ",", 0, 65535, 13107, 19660, 0, 65535, 13107, 19660},
    };
    // Makes both sides satellite, so the loop below can expect the same scales on both panels.
    model::InputType[1] = "SAT";
    model::InputData[0].SatLevel = 0;  // no reading: the level meter rests at its minimum
    model::InputData[0].SatQuality = 5000;
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::string(c.hard) + " sep " + c.separator);
        model::HardVersion = c.hard;
        model::DecimalSeparator = c.separator;
        // Called directly on a dialog that was never shown: a redraw needs neither the window nor
        // the timer, and each call must replace the scale left by the previous case.
        dialog.RefreshDiagram();
        for (int side = 0; side < 2; ++side) {
            const platform::LedBar* level = dialog.InputPanel[side].ledLevel;
            const platform::LedBar* quality = dialog.InputPanel[side].ledQuality;
            EXPECT_EQ(level->PositionMin(), c.levelMin);
            EXPECT_EQ(level->PositionMax(), c.levelMax);
            EXPECT_EQ(level->SectionEnd1(), c.levelEnd1);
            EXPECT_EQ(level->SectionEnd2(), c.levelEnd2);
            EXPECT_EQ(quality->PositionMin(), c.qualityMin);
            EXPECT_EQ(quality->PositionMax(), c.qualityMax);
            EXPECT_EQ(quality->SectionEnd1(), c.qualityEnd1);
            EXPECT_EQ(quality->SectionEnd2(), c.qualityEnd2);
        }
        // A level of 0 lies below the narrow scale and is held at 25; on the wide scale 0 is
        // itself the minimum. The quality of 5000 fits within both scales and is shown unchanged.
        EXPECT_EQ(dialog.ledLevel_A->Position(), c.levelMin);
        EXPECT_EQ(dialog.ledQuality_A->Position(), 5000);
    }
}

TEST_F(frmWorkingModeTest, TerrestrialOffsetIsAPlainDecimalNumber) {
    dialog.show();
    for (const widgettest::OffsetCase& c : widgettest::kOffsetCases) {
        SCOPED_TRACE(c.text);
        model::DecimalSeparator = c.separator;
        model::InputData[1].DttOffset = c.kHz;
        dialog.RefreshDiagram();
        // Row 4 of the terrestrial panel holds the offset. Side B is used because SetUp makes it
        // the DTT input.
        EXPECT_EQ(dialog.InputPanel[1].lblTuner[4]->text(), c.text);
    }
}

TEST_F(frmWorkingModeTest, InputPanelsByInputType) {
    using namespace model;
    InputData[0].SatFrequency = 11766;
    InputData[0].SatSymbolRate = 27500;
    // The codes become text in the rows: polarization 7 reads "No LNB Power", tone 1 "Enabled" and
    // oscillator 1 "10600 MHz".
    InputData[0].SatPolarization = 7;
    InputData[0].SatTone = 1;
    InputData[0].SatOscillator = 1;
    InputData[0].SatLocked = 1;
    InputData[0].SatBitrate = 38015000;
    InputData[1].DttChannelName = "CH21";
    InputData[1].DttFrequency = 474.0f;
    // Band 4 and mapping 3 both come out as "None", while code rate 2 is "3/4".
    InputData[1].DttBand = 4;
    InputData[1].DttFec = 2;
    InputData[1].DttMapping = 3;
    InputData[1].DttOffset = -12.5f;
    InputData[1].DttLevel = 60;
    InputData[1].DttBitrate = 24128000;
    DecimalSeparator = ",";
    dialog.show();
    // References to the live panels, so the checks after each later refresh see the new text.
    const WorkingModeInputPanel& a = dialog.InputPanel[0];
    const WorkingModeInputPanel& b = dialog.InputPanel[1];
    EXPECT_EQ(a.frame->title(), "DVB-S/S2 - Input A");
    EXPECT_EQ(b.frame->title(), "DVB-T - Input B");
    EXPECT_EQ(a.lblTunerIndex[2]->text(), "Polarization :");
    EXPECT_EQ(b.lblTunerIndex[4]->text(), "Offset :");
    const char* satRows[5] = {"11766 MHz", "27500 Ksym/s", "No LNB Power", "Enabled", "10600 MHz"};
    const char* dttRows[5] = {"[CH21] 474,000 MHz", "None", "3/4", "None", "-12,5 KHz"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(a.lblTuner[row]->text(), QString(satRows[row]));
        EXPECT_EQ(b.lblTuner[row]->text(), QString(dttRows[row]));
    }
    EXPECT_TRUE(a.ledTunerLocked->Active());
    // No lock was set in the model for side B, so its lamp stays off although a level and a bit
    // rate are present.
    EXPECT_FALSE(b.ledTunerLocked->Active());
    // The terrestrial level meter runs up to 100, unlike either satellite scale, so 60 is placed
    // as it is.
    EXPECT_EQ(b.ledLevel->PositionMax(), 100);
    EXPECT_EQ(b.ledLevel->Position(), 60);
    // Bits per second divided by a million, with three decimals and the locale's separator:
    // 38015000 gives 38,015.
    EXPECT_EQ(a.lblInputBitrateInput->text(), "38,015 Mbps");
    EXPECT_EQ(b.lblInputBitrateInput->text(), "24,128 Mbps");
    EXPECT_EQ(a.lblInputBitrateInput_index->text(), "Bitrate Input :");

    // Bit rates change only after an exchange that succeeded; an unknown
    // oscillator code keeps the row.
    LinkPhase = 4;
    InputData[0].SatBitrate = 1000000;
    InputData[0].SatOscillator = 3;
    dialog.RefreshDiagram();
    EXPECT_EQ(a.lblInputBitrateInput->text(), "38,015 Mbps");
    EXPECT_EQ(a.lblTuner[4]->text(), "10600 MHz");
    // The model has held 1000000 since the phase was 4; the first refresh in phase 5 brings it to
    // the label.
    LinkPhase = 5;
    dialog.RefreshDiagram();
    EXPECT_EQ(a.lblInputBitrateInput->text(), "1,000 Mbps");

    // An ASI input: no meters, the packet size in row 5.
    InputType[1] = "ASI";
    InputData[1].AsiPacketSize = 188;
    // Each change of input type in this test is followed by a new showing, while changed values
    // need only RefreshDiagram.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(b.frame->title(), "DVB-ASI - Input B");
    EXPECT_FALSE(Shown(b.ledLevel));
    EXPECT_FALSE(Shown(b.ledQuality));
    EXPECT_FALSE(Shown(b.lblLevel));
    EXPECT_EQ(b.lblTuner[0]->text(), "");
    EXPECT_EQ(b.lblTuner[4]->text(), "188 bytes");
    EXPECT_EQ(b.lblTunerIndex[4]->text(), "Type :");
    InputData[1].AsiPacketSize = 0;
    dialog.RefreshDiagram();
    // A packet size of 0 stands for no known size and is shown as "N.D." instead of "0 bytes".
    EXPECT_EQ(b.lblTuner[4]->text(), "N.D.");

    // A one-input device: no letter on input A, DVB-S alone; panel B as it was.
    InputType[1] = "NONE";
    dialog.hide();
    dialog.show();
    EXPECT_EQ(a.frame->title(), "DVB-S - Input");
    EXPECT_EQ(b.frame->title(), "DVB-ASI - Input B");
    EXPECT_EQ(b.lblTuner[4]->text(), "N.D.");
    dialog.hide();
}

// A mode and output type with the diagram expected for them: `picture` is an index into the
// dialog's imageList, and `twin` tells whether the twin pipes are the ones shown.
struct ModeCase {
    std::uint8_t matrix;
    const char* outputType;
    int picture;
    bool twin;
};

// The diagram shows what the box reported whole: rows the box has not
// reported since a reset are blank, and a reply cut short is refused whole,
// leaving what the box reported before.
TEST_F(frmWorkingModeTest, AValueTheBoxDidNotReportIsBlank) {
    // The parsers take a QString by non-const reference, so each call gets its own modifiable copy
    // of the reply.
    const auto parse = [](const char* text, const std::function<int(QString&)>& parser) {
        QString reply = QString::fromLatin1(text);
        return parser(reply);
    };
    // ParseTuner and ParseStatus also need a side; these wrappers bind it so that both fit the
    // one-argument form `parse` expects.
    const auto tuner = [](int side) { return [side](QString& r) { return devlink::ParseTuner(r, side); }; };
    const auto status = [](int side) {
        return [side](QString& r) { return devlink::ParseStatus(r, side, -1); };
    };
    const char* const goodStatus = "OK 38015000, 1, 2, 0, 10, 20, 0, 100, 0, 1, 60, 70, 5, 0, 1\r\n";
    ASSERT_EQ(parse("OK 2016000, 27500, 999, 1, 1, 0\r\n", tuner(0)), devlink::ParseOk);
    ASSERT_EQ(parse("OK 474000, 0, 0, 1, 0, 0, 2, 1, 0, 0, 0, 0, 0\r\n", tuner(1)), devlink::ParseOk);
    ASSERT_EQ(parse("OK 482000, 1, 2, 0, 0, 0, 0\r\n", devlink::ParseChannel), devlink::ParseOk);
    ASSERT_EQ(parse(goodStatus, status(0)), devlink::ParseOk);
    ASSERT_EQ(parse(goodStatus, status(1)), devlink::ParseOk);
    dialog.RefreshDiagram();
    const WorkingModeInputPanel& a = dialog.InputPanel[0];
    const WorkingModeInputPanel& b = dialog.InputPanel[1];
    // Asserted, because the later checks that nothing changed mean little unless these values were
    // shown first. The satellite row is 9750 MHz above the 2016000 kHz in the reply, giving 11766.
    ASSERT_EQ(a.lblTuner[0]->text(), "11766 MHz");
    ASSERT_EQ(b.lblTuner[0]->text(), "474.000 MHz");
    ASSERT_EQ(dialog.lblTwinFrequencyA->text(), "482.000 MHz");
    // The channel reply carries one frequency, 482000 kHz; output B is shown 8 MHz above it.
    ASSERT_EQ(dialog.lblTwinFrequencyB->text(), "490.000 MHz");
    ASSERT_EQ(a.lblInputBitrateInput->text(), "38.015 Mbps");

    // These replies begin like valid ones but stop early: 4 fields against 6 here, and 3 against
    // 15 for the status. The terrestrial and channel ones also carry new frequencies, so a parser
    // that stored fields before finding the reply too short would change the rows checked below.
    EXPECT_EQ(parse("OK 2016000, 27500, 999, 1\r\n", tuner(0)), devlink::ParseFailed);
    EXPECT_EQ(parse("OK 490000, 1\r\n", tuner(1)), devlink::ParseFailed);
    EXPECT_EQ(parse("OK 498000\r\n", devlink::ParseChannel), devlink::ParseFailed);
    EXPECT_EQ(parse("OK 1, 2, 3\r\n", status(0)), devlink::ParseFailed);
    dialog.RefreshDiagram();
    EXPECT_EQ(a.lblTuner[0]->text(), "11766 MHz");
    EXPECT_EQ(b.lblTuner[0]->text(), "474.000 MHz");
    EXPECT_EQ(dialog.lblTwinFrequencyA->text(), "482.000 MHz");
    EXPECT_EQ(dialog.lblTwinFrequencyB->text(), "490.000 MHz");
    EXPECT_EQ(a.lblInputBitrateInput->text(), "38.015 Mbps");

    // A device data reset forgets the satellite, terrestrial and DVB-T values
    // and the remultiplexer's: their rows stay blank until read again.
    model::ForgetValuesOfReset(false);
    dialog.RefreshDiagram();
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(a.lblTuner[row]->text(), "") << row;
        EXPECT_EQ(b.lblTuner[row]->text(), "") << row;
    }
    // The single frame's frequency is included because it repeats output A's and must go blank
    // with it. Each label's object name is printed, since the loop would otherwise hide which one
    // failed.
    for (QLabel* label : {dialog.lblTwinFrequencyA, dialog.lblTwinChannelA, dialog.lblTwinFrequencyB,
                          dialog.lblTwinChannelB, dialog.lblSingleFrequency})
        EXPECT_EQ(label->text(), "") << label->objectName();
}

TEST_F(frmWorkingModeTest, PipesFramesAndSpectrumByMode) {
    // Only mode 1 draws the twin pipes; the unlisted mode 7 is drawn like mode 0. The picture
    // depends on both columns: DVB-T uses 2 or 1, DVB-C 5 or 4. An empty output type gives the
    // same picture as DVB-T.
    const ModeCase cases[] = {
        {0, "DVB-T", 2, false}, {1, "DVB-T", 1, true}, {7, "DVB-T", 2, false}, {0, "DVB-C", 5, false},
        {1, "DVB-C", 4, true},  {1, "DVB-S", 1, true}, {0, "", 2, false},
    };
    model::OutputData[0].DvbtChannelName = "UHF 69";
    model::OutputData[0].DvbtFrequency = 858.0f;
    model::OutputData[1].DvbtFrequency = 850.0f;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.matrix) + " " + c.outputType);
        model::OutputType[0] = model::OutputType[1] = c.outputType;
        dialog.Matrix = c.matrix;
        dialog.show();
        EXPECT_EQ(Shown(dialog.pipeSingle[0]), !c.twin);
        EXPECT_EQ(Shown(dialog.pipeSingle[1]), !c.twin);
        for (platform::Pipe* pipe : dialog.pipeTwin) EXPECT_EQ(Shown(pipe), c.twin);
        for (QFrame* junction : dialog.shapeTwin) EXPECT_EQ(Shown(junction), c.twin);
        // The frames run opposite to the pipes: twin pipes go with the one frmSingle, and single
        // pipes with the two frmTwin boxes.
        EXPECT_EQ(Shown(dialog.frmTwin[0]), !c.twin);
        EXPECT_EQ(Shown(dialog.frmTwin[1]), !c.twin);
        EXPECT_EQ(Shown(dialog.frmSingle), c.twin);
        EXPECT_TRUE(SamePicture(dialog.imgOutput->pixmap(), c.picture));
        // A mode outside the list selects nothing and stays as the device sent it.
        EXPECT_EQ(dialog.cmbWorkingMode->currentIndex(), c.matrix < 2 ? c.matrix : -1);
        EXPECT_EQ(dialog.Matrix, c.matrix);
        // Hidden again so that the next case's show takes up its own mode and output type.
        dialog.hide();
    }
    // The single frame repeats output A.
    model::OutputType[0] = model::OutputType[1] = "DVB-T";
    dialog.Matrix = 1;
    dialog.show();
    EXPECT_EQ(dialog.lblSingleChannel->text(), "UHF 69");
    EXPECT_EQ(dialog.lblSingleFrequency->text(), "858.000 MHz");
    EXPECT_EQ(dialog.lblTwinFrequencyB->text(), "850.000 MHz");
    EXPECT_EQ(dialog.frmSingle->title(), "DVB-T - Output");
    EXPECT_EQ(dialog.frmTwin[1]->title(), "DVB-T - Output B");
    // The flow marks move while a pipe is shown.
    EXPECT_TRUE(dialog.pipeTwin[3]->Flowing());
    EXPECT_FALSE(dialog.pipeSingle[0]->Flowing());
    dialog.hide();

    // An output type the dialog does not know keeps captions, labels and
    // picture; the frames still follow the mode.
    model::OutputType[0] = model::OutputType[1] = "DVB-X";
    // Differs from the 858 MHz already displayed, so a label that still reads 858.000 below was
    // not rewritten.
    model::OutputData[0].DvbtFrequency = 474.0f;
    dialog.Matrix = 0;
    dialog.show();
    // Picture 1 remains from the twin DVB-T showing above; had the type been treated as DVB-T,
    // mode 0 would have given picture 2.
    EXPECT_TRUE(SamePicture(dialog.imgOutput->pixmap(), 1));
    EXPECT_EQ(dialog.frmTwin[0]->title(), "DVB-T - Output A");
    EXPECT_EQ(dialog.lblTwinFrequencyA->text(), "858.000 MHz");
    EXPECT_TRUE(Shown(dialog.frmTwin[0]));
    EXPECT_FALSE(Shown(dialog.frmSingle));
    dialog.hide();
}

TEST_F(frmWorkingModeTest, PickingTheOtherModeRedrawsOnTheNextTick) {
    dialog.Matrix = 0;
    dialogtest::RunModal(dialog, [&] {
        ASSERT_TRUE(Shown(dialog.pipeSingle[0]));
        dialog.cmbWorkingMode->setCurrentIndex(1);
        // The pick itself does not promise a redraw, so the test waits for the refresh timer to
        // bring one. The single pipe is checked only after that wait.
        EXPECT_TRUE(
            widgettest::WaitFor([&] { return Shown(dialog.pipeTwin[0]) && Shown(dialog.frmSingle); }));
        EXPECT_FALSE(Shown(dialog.pipeSingle[0]));
        QTest::mouseClick(dialog.cmdExit, Qt::LeftButton);
    });
    // Leaving by Exit counts as a cancel even though the other mode was picked and already drawn.
    EXPECT_EQ(dialog.PressCancel, model::True);
}

}  // namespace

// The group boxes' titles take the top of each box: every row of an input
// panel, the first one included, lies wholly within the box's contents, below
// the title and the top border, and above the bottom border, in each language.
TEST_F(frmWorkingModeTest, InputPanelRowsLieInsideTheirBoxesInEveryLanguage) {
    // Caption text changes with the language, so the boxes are measured again in a new showing for
    // each one.
    for (const char* language : {"eng", "ita", "fra"}) {
        model::LanguageCode = language;
        dialogtest::RunModal(dialog, [&] {
            for (const WorkingModeInputPanel& panel : dialog.InputPanel) {
                // Filled in by hand because QGroupBox keeps its own initStyleOption protected. The
                // title text has to be set, as the style uses it to work out how much room to
                // leave at the top.
                QStyleOptionGroupBox option;
                option.initFrom(panel.frame);
                option.text = panel.frame->title();
                option.lineWidth = 1;
                option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
                option.textAlignment = panel.frame->alignment();
                // The area left inside the title and border, in the group box's own coordinates.
                // These match the rows' geometry() as long as the rows are direct children of the
                // box.
                const QRect contents = panel.frame->style()->subControlRect(
                    QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, panel.frame);
                std::vector<QWidget*> rows(std::begin(panel.lblTunerIndex), std::end(panel.lblTunerIndex));
                rows.insert(rows.end(), std::begin(panel.lblTuner), std::end(panel.lblTuner));
                rows.insert(rows.end(), {panel.lblInputBitrateInput, panel.ledTunerLocked, panel.lblLevel,
                                         panel.ledLevel, panel.lblQuality, panel.ledQuality});
                // contains() with a rectangle requires the whole of it to be inside, so a row that
                // overlaps the title by one pixel fails. The message gives both vertical ranges,
                // and the loop goes on to report every row that is out of place.
                for (QWidget* row : rows)
                    EXPECT_TRUE(contents.contains(row->geometry()))
                        << language << " " << panel.frame->title().toStdString() << ": "
                        << row->metaObject()->className() << " at " << row->y() << ".."
                        << row->geometry().bottom() << " outside " << contents.top() << ".."
                        << contents.bottom();
            }
            // Calls the Exit handler directly, which ends this showing so that the next language
            // can open the dialog again.
            dialog.cmdExit_Click();
        });
    }
}
