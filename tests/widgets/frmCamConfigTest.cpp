// The CAM settings dialog offscreen: what it shows of the six values it is
// handed, the monitor buttons, the timer boxes and their limits, Default, the
// advanced-mode frames and the captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "app/LanguageTexts.h"
#include "common/DialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {
// In DialogFrameTest.cpp: the operator's close from the window frame.
bool OperatorClose(QWidget& window);
}  // namespace dialogtest

namespace {

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }
QColor BackColour(const QPushButton* button) { return button->palette().color(QPalette::Button); }

class frmCamConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        // What the test puts in the model stands for what the box reported.
        testsupport::ModelValuesReported();
        model::LanguageCode = "eng";
        model::AdvancedMode = 1;
    }

    void Hand(int mode, int monitor, int timeout, int polling, int pmt, int caPmt) {
        dialog.Mode = static_cast<std::uint8_t>(mode);
        dialog.Monitor = static_cast<std::uint8_t>(monitor);
        dialog.TimeoutTimer = timeout;
        dialog.PollingTimer = polling;
        dialog.PmtToCaPmtDelay = pmt;
        dialog.CaPmtToCaPmtDelay = caPmt;
    }

    // Shows the dialog modally; whileShown runs in it once it is active.
    void Open(const std::function<void()>& whileShown) {
        EXPECT_TRUE(testsupport::OpenDialogAndRun<frmCamConfig>([&] { dialog.ShowModal(); }, &dialog,
                                                                [&](frmCamConfig&) { whileShown(); },
                                                                widgettest::kDeadlineMs * 2));
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void Click(QRadioButton* option) { testsupport::ClickMark(option); }
    static void Type(NumericBox* box, const QString& text) { testsupport::TypeAndLeave(box, text); }

    int SelectedMode() const {
        for (int i = 0; i < 3; ++i)
            if (dialog.optCamMode[i]->isChecked()) return i;
        return -1;
    }
    QStringList Boxes() const {
        return {dialog.txtTimeoutTimer->text(), dialog.txtPollingTimer->text(),
                dialog.txtPmtToCaPmtDelay->text(), dialog.txtCaPmtToCaPmtDelay->text()};
    }
    std::vector<int> Timers() const {
        return {dialog.TimeoutTimer, dialog.PollingTimer, dialog.PmtToCaPmtDelay, dialog.CaPmtToCaPmtDelay};
    }
    void ExpectMonitor(bool on) const {
        EXPECT_EQ(BackColour(dialog.cmdCamMonitorOn), on ? frmCamConfig::MonitorOnColour() : ButtonFace());
        EXPECT_EQ(BackColour(dialog.cmdCamMonitorOff), on ? ButtonFace() : frmCamConfig::MonitorOffColour());
    }

    frmCamConfig dialog;
};

TEST_F(frmCamConfigTest, LoadGivesTheDefaultsAndTheOperatorCannotCloseIt) {
    EXPECT_EQ(dialog.Mode, 0);
    EXPECT_EQ(dialog.Monitor, 1);
    EXPECT_EQ(Timers(), (std::vector<int>{2000, 100, 1000, 1000}));
    EXPECT_EQ(dialog.PressCancel, 0);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    for (NumericBox* box : {dialog.txtTimeoutTimer, dialog.txtPollingTimer, dialog.txtPmtToCaPmtDelay,
                            dialog.txtCaPmtToCaPmtDelay})
        EXPECT_EQ(box->TypingLimit(), 7);
    Open([&] {
        EXPECT_FALSE(dialogtest::OperatorClose(dialog));
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog.cmdCancel);
    });
}

struct ShowCase {
    const char* name;
    int mode, monitor;
    int selected;  // option shown, -1 none
    bool on;
};

void PrintTo(const ShowCase& row, std::ostream* out) { *out << row.name; }

class frmCamConfigShow : public frmCamConfigTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(frmCamConfigShow, ShowsTheModeAndTheMonitorItIsHanded) {
    const ShowCase& row = GetParam();
    Hand(row.mode, row.monitor, 3000, 500, 200, 50);
    Open([&] {
        EXPECT_EQ(SelectedMode(), row.selected);
        ExpectMonitor(row.on);
        EXPECT_EQ(Boxes(), QStringList({"3000", "500", "200", "50"}));
        Click(dialog.cmdChange);
    });
    // Handed back as they were: the dialog changes them only on a click.
    EXPECT_EQ(dialog.Mode, row.mode);
    EXPECT_EQ(dialog.Monitor, row.monitor);
    EXPECT_EQ(Timers(), (std::vector<int>{3000, 500, 200, 50}));
}

INSTANTIATE_TEST_SUITE_P(Cases, frmCamConfigShow,
                         ::testing::Values(ShowCase{"OnlyAddOff", 0, 0, 0, false},
                                           ShowCase{"FirstMoreLastOn", 1, 1, 1, true},
                                           ShowCase{"UpdateOn", 2, 1, 2, true},
                                           ShowCase{"AnyOtherMonitorShowsOn", 0, 7, 0, true},
                                           ShowCase{"AModeItDoesNotKnowSelectsNone", 5, 1, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(frmCamConfigTest, OptionsAndMonitorButtonsChangeTheirValuesAtOnce) {
    Hand(0, 1, 2000, 100, 1000, 1000);
    Open([&] {
        Click(dialog.optCamMode[2]);
        EXPECT_EQ(dialog.Mode, 2);
        Click(dialog.cmdCamMonitorOff);
        EXPECT_EQ(dialog.Monitor, 0);
        ExpectMonitor(false);
        Click(dialog.cmdCamMonitorOn);
        EXPECT_EQ(dialog.Monitor, 1);
        ExpectMonitor(true);
        Click(dialog.cmdCamMonitorOff);
        Click(dialog.cmdChange);
    });
    EXPECT_EQ(dialog.PressCancel, 0);
    EXPECT_EQ(dialog.Mode, 2);
    EXPECT_EQ(dialog.Monitor, 0);
}

struct LimitCase {
    const char* name;
    int box;  // 0 time-out, 1 polling, 2 PMT delay, 3 CA PMT delay
    const char* typed;
    const char* left;  // the box once left, and the value Change takes
};

void PrintTo(const LimitCase& row, std::ostream* out) { *out << row.name; }

class frmCamConfigLimits : public frmCamConfigTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(frmCamConfigLimits, ALeftBoxHoldsANumberWithinItsLimits) {
    const LimitCase& row = GetParam();
    Hand(0, 1, 3000, 500, 200, 50);
    NumericBox* boxes[] = {dialog.txtTimeoutTimer, dialog.txtPollingTimer, dialog.txtPmtToCaPmtDelay,
                           dialog.txtCaPmtToCaPmtDelay};
    Open([&] {
        Type(boxes[row.box], QString::fromUtf8(row.typed));
        EXPECT_EQ(boxes[row.box]->text(), row.left);
        // Leaving a box does not change its variable.
        EXPECT_EQ(Timers(), (std::vector<int>{3000, 500, 200, 50}));
        Click(dialog.cmdChange);
    });
    std::vector<int> expected{3000, 500, 200, 50};
    expected[row.box] = QString(row.left).toInt();
    EXPECT_EQ(Timers(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, frmCamConfigLimits,
                         ::testing::Values(LimitCase{"TimeoutBelow", 0, "5", "10"},
                                           LimitCase{"TimeoutAbove", 0, "20000", "10000"},
                                           LimitCase{"PollingBelow", 1, "0", "10"},
                                           LimitCase{"PollingInside", 1, "250", "250"},
                                           LimitCase{"PmtDelayZeroStays", 2, "0", "0"},
                                           LimitCase{"CaPmtDelayAbove", 3, "10001", "10000"},
                                           // An eighth digit cannot be typed.
                                           LimitCase{"EightDigits", 2, "12345678", "10000"},
                                           LimitCase{"LettersAndSignsAreNotTyped", 3, "-4x.0,2", "4"},
                                           // An emptied box gets back the value it was shown with.
                                           LimitCase{"Emptied", 1, "\b", "500"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Handed zeros (the caller passes CamSettings before the box has reported
// them): Change hands back what the boxes hold, so boxes the operator did not
// visit go back as they were shown, below the 10 ms that a visited time-out
// or polling box enforces.
TEST_F(frmCamConfigTest, ChangeWithoutVisitingTheBoxesHandsBackWhatTheyShow) {
    Hand(0, 0, 0, 0, 0, 0);
    Open([&] {
        EXPECT_EQ(SelectedMode(), 0);
        ExpectMonitor(false);
        EXPECT_EQ(Boxes(), QStringList({"0", "0", "0", "0"}));
        Click(dialog.cmdChange);
    });
    EXPECT_EQ(dialog.PressCancel, 0);
    EXPECT_EQ(Timers(), (std::vector<int>{0, 0, 0, 0}));
}

struct FocusCase {
    const char* name;
    int box;
    const char* typed;  // "\b" empties the box
    std::vector<int> handed;
    bool corrects;  // the press changes what the box shows
};

void PrintTo(const FocusCase& row, std::ostream* out) { *out << row.name; }

class frmCamConfigFocus : public frmCamConfigTest, public ::testing::WithParamInterface<FocusCase> {};

// A box that still has the focus when Change is pressed without the focus
// moving (the button pressed from the keyboard or from code) is settled as
// leaving it would settle it, with its own limits; the others go as shown.
// A value that press corrects is shown first: the dialog stays open, and the
// next Change hands it back.
TEST_P(frmCamConfigFocus, ChangeSettlesTheBoxThatHasTheFocusAlone) {
    const FocusCase& row = GetParam();
    Hand(0, 0, 0, 0, 0, 0);
    NumericBox* boxes[] = {dialog.txtTimeoutTimer, dialog.txtPollingTimer, dialog.txtPmtToCaPmtDelay,
                           dialog.txtCaPmtToCaPmtDelay};
    NumericBox* box = boxes[row.box];
    Open([&] {
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        // Typing replaces the text, which getting the focus selected.
        if (QString(row.typed) == "\b")
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, row.typed);
        dialog.cmdChange->click();
        if (row.corrects) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(Timers(), (std::vector<int>{0, 0, 0, 0}));
            EXPECT_EQ(box->text(), QString::number(row.handed[row.box]));
            dialog.cmdChange->click();
        }
    });
    EXPECT_EQ(Timers(), row.handed);
}

INSTANTIATE_TEST_SUITE_P(Cases, frmCamConfigFocus,
                         ::testing::Values(FocusCase{"TimeoutBelow", 0, "5", {10, 0, 0, 0}, true},
                                           FocusCase{"PollingAbove", 1, "20000", {0, 10000, 0, 0}, true},
                                           FocusCase{"PmtDelayAbove", 2, "99999", {0, 0, 10000, 0}, true},
                                           FocusCase{"PollingInside", 1, "250", {0, 250, 0, 0}, false},
                                           // Emptied: gets back the value it was shown with.
                                           FocusCase{"CaPmtDelayEmptied", 3, "\b", {0, 0, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(frmCamConfigTest, DefaultResetsEverythingAlsoOutsideAdvancedMode) {
    for (int advanced : {1, 0}) {
        SCOPED_TRACE(advanced);
        model::AdvancedMode = static_cast<std::int16_t>(advanced);
        Hand(2, 0, 3000, 500, 200, 50);
        Open([&] {
            Click(dialog.cmdCamDefault);
            EXPECT_EQ(SelectedMode(), 0);
            ExpectMonitor(true);
            EXPECT_EQ(Boxes(), QStringList({"2000", "100", "1000", "1000"}));
            Click(dialog.cmdChange);
        });
        EXPECT_EQ(dialog.Mode, 0);
        EXPECT_EQ(dialog.Monitor, 1);
        EXPECT_EQ(Timers(), (std::vector<int>{2000, 100, 1000, 1000}));
    }
}

TEST_F(frmCamConfigTest, OutsideAdvancedModeOnlyTheMonitorAndTheButtonsAreOffered) {
    model::AdvancedMode = 0;
    // Timings the box reported outside what the boxes accept go back as shown.
    Hand(1, 1, 5, 20000, 200, 50);
    Open([&] {
        EXPECT_FALSE(dialog.frmCamMode->isVisible());
        EXPECT_FALSE(dialog.frmCamConfigTimer->isVisible());
        EXPECT_FALSE(dialog.optCamMode[1]->isVisible());
        EXPECT_FALSE(dialog.txtTimeoutTimer->isVisible());
        EXPECT_TRUE(dialog.frmCamMonitor->isVisible());
        for (QPushButton* button : {dialog.cmdChange, dialog.cmdCancel, dialog.cmdCamDefault})
            EXPECT_TRUE(button->isVisible());
        Click(dialog.cmdCamMonitorOff);
        Click(dialog.cmdChange);
    });
    EXPECT_EQ(dialog.Mode, 1);
    EXPECT_EQ(dialog.Monitor, 0);
    EXPECT_EQ(Timers(), (std::vector<int>{5, 20000, 200, 50}));

    model::AdvancedMode = 1;
    Open([&] {
        EXPECT_TRUE(dialog.frmCamMode->isVisible());
        EXPECT_TRUE(dialog.txtCaPmtToCaPmtDelay->isVisible());
        Click(dialog.cmdCancel);
    });
    EXPECT_EQ(dialog.PressCancel, -1);
}

TEST_F(frmCamConfigTest, CaptionsFollowTheLanguageAtEveryOpening) {
    for (const char* language : {"eng", "ita", "fra"}) {
        SCOPED_TRACE(language);
        model::LanguageCode = language;
        const QString use = app::GetLanguageString(model::LanguageCode, 239);
        ASSERT_FALSE(use.isEmpty());
        Open([&] {
            EXPECT_EQ(dialog.optCamMode[0]->text(), use + " ONLY - ADD");
            EXPECT_EQ(dialog.optCamMode[1]->text(), use + " FIRST - MORE - LAST");
            EXPECT_EQ(dialog.optCamMode[2]->text(), use + " UPDATE");
            EXPECT_EQ(dialog.windowTitle(), app::GetLanguageString(model::LanguageCode, 237));
            EXPECT_EQ(dialog.lblPmtToCaPmtDelay->text(),
                      "PMT To CAPMT " + app::GetLanguageString(model::LanguageCode, 242));
            EXPECT_EQ(dialog.lblCaPmtToCaPmtDelay->text(),
                      "CAPMT To CAPMT " + app::GetLanguageString(model::LanguageCode, 242));
            // Fixed in every language.
            EXPECT_EQ(dialog.lblTimeoutTimer->text(), "Timeout Timer :");
            EXPECT_EQ(dialog.lblPollingTimerms->text(), "ms");
            EXPECT_EQ(dialog.cmdCamDefault->text(), "Default");
            EXPECT_EQ(dialog.cmdCamMonitorOn->text(), "ON");
            if (model::LanguageCode == "eng") {
                EXPECT_EQ(dialog.optCamMode[0]->text(), "use command ONLY - ADD");
                EXPECT_EQ(dialog.frmCamMonitor->title(), "Reset");
                EXPECT_EQ(dialog.frmCamConfigTimer->title(), "Config timer");
            }
            Click(dialog.cmdCancel);
        });
    }
}

}  // namespace
