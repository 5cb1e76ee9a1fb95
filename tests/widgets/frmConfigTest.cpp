// The apply dialog as the operator sees it: what a showing lays out from the
// pending configuration for the side's input and output types, and how a
// run ends when the window goes.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "configfiles/PendingConfig.h"
#include "configfiles/frmConfig.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/Grid.h"
#include "app/Forms.h"
#include "main/frmMain.h"
#include "widgets/ServiceTreeTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {
void RunModal(DialogFrame& dialog, const std::function<void()>& whileShown, QWidget* owner = nullptr);
bool OperatorClose(QWidget& window);
}  // namespace dialogtest

using configfiles::PendingConfig;
using namespace model;

namespace {

class frmConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        LanguageCode = "eng";
        DecimalSeparator = ".";
        PendingConfig = configfiles::PendingConfigRecord{};
        dialog.Sequence.RunPace = {5, 5, 5, 50};
    }
    void TearDown() override { ResetToStart(); }

    void Open(int side, const std::function<void()>& whileShown) {
        dialog.ChannelSelect = static_cast<std::int16_t>(side);
        dialogtest::RunModal(dialog, whileShown);
    }
    QStringList Values(QLabel* const* labels, int count) const {
        QStringList texts;
        for (int i = 0; i < count; ++i) texts << labels[i]->text();
        return texts;
    }

    frmConfig dialog;
};

struct LayoutCase {
    const char* name;
    QString input, output;
    bool dual;
    int side;
    std::function<void()> pending;
    QString inputTitle;
    QStringList inputValues;  // lblTuner1 .. lblTuner5
    QString outputTitle;
    QStringList outputValues;  // lblModulator1 .. lblModulator8, "*" for not looked at
};

const LayoutCase kLayouts[] = {
    {"SatelliteOnOneInputBox", "SAT", "DVB-T", false, 0,
     [] {
         PendingConfig.InFrequency = 11766;
         PendingConfig.InSymbolRate = 27500;
         PendingConfig.InPolarization = 1;
         PendingConfig.InOscillator = 1;
         PendingConfig.OutFrequency[0] = 506;
         PendingConfig.OutChannelName[0] = "K 25";
         PendingConfig.OutFec = 9;
         PendingConfig.OutCellIdStatus = 1;
         PendingConfig.OutCellIdValue = 77;
     },
     "DVB-S - Input", {"11766 MHz", "27500 Ksym/s", "Horizontal / +18V", "Disabled", "10600 MHz"},
     "DVB-T - Output",
     {"[K 25] 506.000 MHz", "8 MHz", "None", "2K", "QPSK", "1/32", "Disabled", "Enabled - 77"}},
    {"SatelliteOnTwoInputBoxWithoutOutputType", "SAT", "", true, 0, [] { PendingConfig.InPolarization = 2; },
     "DVB-S/S2 - Input", {"0 MHz", "0 Ksym/s", "No LNB Power", "Disabled", "9750 MHz"}, "DVB-T - Output",
     {"0.000 MHz", "*", "*", "*", "*", "*", "*", "Disabled"}},
    // Output B of a two-input box shows what the channel command carries:
    // the frequency and name of element 0.
    {"DvbtOutputBOfTwoInputBox", "DTT", "DVB-T", true, 1,
     [] {
         PendingConfig.InFrequency = 177.5;
         PendingConfig.InChannelName = "5A";
         PendingConfig.InBand = 1;
         PendingConfig.OutFrequency[0] = 506;
         PendingConfig.OutFrequency[1] = 626;
         PendingConfig.OutChannelName[1] = "K 40";
     },
     "DVB-T - Input", {"[5A] 177.500 MHz", "7 MHz", "", "", ""}, "DVB-T - Output",
     {"506.000 MHz", "*", "*", "*", "*", "*", "*", "*"}},
    {"AsiInputDvbsOutput", "ASI", "DVB-S", false, 0,
     [] {
         PendingConfig.OutFrequency[0] = 1250;
         PendingConfig.OutRolloff = 1;
         PendingConfig.OutSymbolRate = 6111;
     },
     "DVB-ASI - Input", {"", "", "", "", ""}, "DVB-S - Output",
     {"1250.000 MHz", "1/2", "0.25", "6111 Ksym/s", "*", "*", "*", "7.64 MHz"}},
    // The roll-off enters the band as the single-precision 0.15.
    {"DvbcBandFromSinglePrecisionRolloff", "SAT", "DVB-C", false, 0,
     [] {
         PendingConfig.OutMapping = 2;
         PendingConfig.OutRolloff = 1;
         PendingConfig.OutSymbolRate = 6900;
     },
     "DVB-S - Input", {"*", "*", "*", "*", "*"}, "DVB-C - Output",
     {"0.000 MHz", "64QAM", "0.15", "6900 Ksym/s", "*", "*", "*", "7.94 MHz"}},
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class frmConfigLayout : public frmConfigTest, public ::testing::WithParamInterface<LayoutCase> {};

}  // namespace

TEST_P(frmConfigLayout, ShowsThePendingValuesForTheSidesTypes) {
    const LayoutCase& c = GetParam();
    InputType[c.side] = c.input;
    OutputType[c.side] = c.output;
    DualInput = c.dual ? True : False;
    c.pending();
    Open(c.side, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Apply Config");
        EXPECT_EQ(dialog.frameInput->title(), c.inputTitle);
        EXPECT_EQ(dialog.frameInput->isVisible(), c.input != "ASI");
        const QStringList in = Values(dialog.lblTuner, 5);
        for (int i = 0; i < 5; ++i) {
            if (c.inputValues[i] != "*") {
                EXPECT_EQ(in[i], c.inputValues[i]) << "lblTuner" << i + 1;
            }
        }
        EXPECT_EQ(dialog.frameOutput->title(), c.outputTitle);
        const QStringList out = Values(dialog.lblModulator, 8);
        for (int i = 0; i < 8; ++i) {
            if (c.outputValues[i] != "*") {
                EXPECT_EQ(out[i], c.outputValues[i]) << "lblModulator" << i + 1;
            }
        }
        dialog.cmdExit->click();
    });
}

INSTANTIATE_TEST_SUITE_P(Types, frmConfigLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(frmConfigTest, TheGridListsTheServicesOrOneRowOfDashes) {
    InputType[0] = "SAT";
    Open(0, [&] {
        EXPECT_EQ(dialog.gridService->Rows(), 2);
        EXPECT_EQ(dialog.gridService->TextMatrix(0, 1), "LCN Channel");
        for (int c = 0; c < 3; ++c) EXPECT_EQ(dialog.gridService->TextMatrix(1, c), "-");
        dialog.cmdExit->click();
    });
    configfiles::ServiceEntry scrambled, unreadable;
    scrambled.ServiceId = 65535;
    scrambled.DecryptFlag = 1;
    scrambled.ServiceName = " Alpha";
    unreadable.IdValid = false;
    unreadable.Lcn = 12;
    unreadable.ServiceName = " Beta";
    PendingConfig.Services = {scrambled, unreadable};
    Open(0, [&] {
        platform::Grid& grid = *dialog.gridService;
        ASSERT_EQ(grid.Rows(), 3);
        EXPECT_EQ(grid.TextMatrix(1, 0), "[65535]  Alpha - Decrypt");
        EXPECT_EQ(grid.TextMatrix(1, 1), "-");
        EXPECT_EQ(grid.TextMatrix(2, 0), "[?]  Beta");
        EXPECT_EQ(grid.TextMatrix(2, 1), "12");
        EXPECT_EQ(grid.TextMatrix(2, 2), "-");
        dialog.cmdExit->click();
    });
}

// With no box taking the requests, a run waits in its tuner step.
TEST_F(frmConfigTest, HidingTheWindowEndsARunAndTheNextShowingStartsClean) {
    InputType[0] = "SAT";
    Open(0, [&] {
        EXPECT_FALSE(dialogtest::OperatorClose(dialog));
        dialog.cmdApply->click();
        EXPECT_FALSE(dialog.cmdApply->isEnabled());
        EXPECT_TRUE(dialog.Sequence.Running());
        EXPECT_EQ(dialog.lblStatus->text(), "Send Tuner Parameter ... ");
        EXPECT_EQ(dialog.StepPicture(0), 22);
        // The program closing the window, not Exit.
        EXPECT_TRUE(dialog.Unload());
    });
    EXPECT_FALSE(dialog.Sequence.Running());
    EXPECT_EQ(dialog.PressExit, False);
    EXPECT_FALSE(dialog.cmdApply->isEnabled());

    Open(0, [&] {
        EXPECT_TRUE(dialog.cmdApply->isEnabled());
        EXPECT_EQ(dialog.lblStatus->text(), "");
        EXPECT_EQ(dialog.StepPicture(0), 0);
        dialog.cmdApply->click();
        dialog.cmdExit->click();
    });
    EXPECT_EQ(dialog.PressExit, True);
    EXPECT_FALSE(dialog.Sequence.Running());
}

// A list rebuilt while the apply dialog is up leaves the focus where it is;
// once the dialog is gone, the main window takes it again.
TEST(frmConfigFocus, TheListParsersLeaveTheFocusAloneWhileTheApplyDialogIsShown) {
    ResetToStart();
    LanguageCode = "eng";
    DecimalSeparator = ".";
    InputType[0] = "SAT";
    frmMain window;
    ASSERT_TRUE(widgettest::Show(window));
    QWidget* elsewhere = window.TreeViewInput[0];
    elsewhere->setFocus();
    frmConfig& dialog = app::ConfigForm();
    dialog.show();
    ASSERT_TRUE(app::ConfigFormVisible());
    const QString list = servicetreetest::List({"101, T, Alpha"});
    servicetreetest::ApplyTunerList(window, list, 0);
    EXPECT_EQ(window.focusWidget(), elsewhere);
    dialog.hide();
    servicetreetest::ApplyTunerList(window, list, 0);
    EXPECT_EQ(window.focusWidget(), window.cmdFocus);
    app::UnloadForms();
    ResetToStart();
}
