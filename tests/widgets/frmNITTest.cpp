// The NIT identifiers dialog offscreen: what Activate shows from the read part
// of the side's NIT record, the check boxes' state machine, the identifier
// boxes, and what Change and Cancel leave in the record.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/LanguageTexts.h"
#include "common/DialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmNIT.h"
#include "link/Parsers.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Settings.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {
// In DialogFrameTest.cpp: the operator's close from the window frame.
bool OperatorClose(QWidget& window);
}  // namespace dialogtest

namespace {

QColor BackColour(const QWidget* box) { return box->palette().color(QPalette::Base); }

class frmNITTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        testsupport::ModelValuesReported();
    }

    // Shows the dialog modally for the side; whileShown runs in it once it is active.
    void Open(int side, const std::function<void()>& whileShown) {
        dialog.ChannelSelect = static_cast<std::int16_t>(side);
        EXPECT_TRUE(testsupport::OpenDialogAndRun<frmNIT>([&] { dialog.ShowModal(); }, &dialog,
                                                          [&](frmNIT&) { whileShown(); },
                                                          widgettest::kDeadlineMs * 2));
    }

    static void Click(QCheckBox* box) { testsupport::ClickMark(box); }
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void Type(NumericBox* box, const QString& text) { testsupport::TypeAndLeave(box, text); }

    static void ExpectBypassed(QCheckBox* chk, NumericBox* txt) {
        EXPECT_TRUE(chk->isChecked());
        EXPECT_EQ(txt->text(), "");
        EXPECT_FALSE(txt->isEnabled());
        EXPECT_EQ(BackColour(txt), frmNIT::DisabledBack());
    }
    static void ExpectReplaced(QCheckBox* chk, NumericBox* txt, const QString& text) {
        EXPECT_FALSE(chk->isChecked());
        EXPECT_EQ(txt->text(), text);
        EXPECT_TRUE(txt->isEnabled());
        EXPECT_EQ(BackColour(txt), frmNIT::EnabledBack());
    }

    frmNIT dialog;
};

TEST_F(frmNITTest, LoadBypassesBothAndTheOperatorCannotCloseIt) {
    EXPECT_EQ(dialog.PressCancel, 0);
    EXPECT_EQ(dialog.NetworkIdWorking().State, 0);
    EXPECT_EQ(dialog.NetworkIdWorking().Value, 0);
    EXPECT_EQ(dialog.TransportIdWorking().Value, 0);
    ExpectBypassed(dialog.chkNetworkId, dialog.txtNetworkId);
    ExpectBypassed(dialog.chkTransportId, dialog.txtTransportId);
    EXPECT_EQ(dialog.txtNetworkId->TypingLimit(), 5);
    EXPECT_EQ(dialog.txtTransportId->TypingLimit(), 5);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    Open(0, [&] {
        EXPECT_FALSE(dialogtest::OperatorClose(dialog));
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog.cmdCancel);
    });
}

struct ActivateCase {
    const char* name;
    bool checkedBefore;  // the check boxes' state left by the previous use
    int state;           // read part of the record
    int value;
    // shown, then written by Change without edits
    bool bypass;
    const char* text;
    int requestedState;
    int requestedValue;
};

void PrintTo(const ActivateCase& row, std::ostream* out) { *out << row.name; }

class frmNITActivate : public frmNITTest, public ::testing::WithParamInterface<ActivateCase> {};

// Network and transport id behave alike; each case is run on both at once,
// the transport id one above the network id.
TEST_P(frmNITActivate, ShowsTheRecordAndChangeWritesWhatItShows) {
    const ActivateCase& row = GetParam();
    model::NitRecord& record = model::NitData[0];
    record = {};
    record.NetworkIdState = static_cast<std::uint8_t>(row.state);
    record.NetworkId = row.value;
    record.TransportIdState = static_cast<std::uint8_t>(row.state);
    record.TransportId = row.value + 1;
    dialog.chkNetworkId->setChecked(row.checkedBefore);
    dialog.chkTransportId->setChecked(row.checkedBefore);
    const QString transportText =
        row.bypass ? QString() : QString::number(std::clamp(row.value + 1, 0, 65535));
    Open(0, [&] {
        if (row.bypass) {
            ExpectBypassed(dialog.chkNetworkId, dialog.txtNetworkId);
            ExpectBypassed(dialog.chkTransportId, dialog.txtTransportId);
        } else {
            ExpectReplaced(dialog.chkNetworkId, dialog.txtNetworkId, row.text);
            ExpectReplaced(dialog.chkTransportId, dialog.txtTransportId, transportText);
        }
        Click(dialog.cmdChange);
    });
    EXPECT_EQ(dialog.PressCancel, 0);
    EXPECT_EQ(record.RequestedNetworkIdState, row.requestedState);
    EXPECT_EQ(record.RequestedNetworkId, row.requestedValue);
    EXPECT_EQ(record.RequestedTransportIdState, row.requestedState);
    EXPECT_EQ(record.RequestedTransportId,
              row.requestedValue == 0 ? 0 : std::min(row.requestedValue + 1, 65535));
    // The read part is the device's: the dialog leaves it alone.
    EXPECT_EQ(record.NetworkIdState, row.state);
    EXPECT_EQ(record.NetworkId, row.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, frmNITActivate,
    ::testing::Values(ActivateCase{"Replaced", true, 1, 4660, false, "4660", 1, 4660},
                      // Checking the box as it is shown zeroes the pair.
                      ActivateCase{"BypassAfterAUseThatReplaced", false, 0, 200, true, "", 0, 0},
                      ActivateCase{"BypassWhileAlreadyBypassedKeepsTheValue", true, 0, 100, true, "", 0, 100},
                      // A state the dialog shows as Bypass is sent as bypass.
                      ActivateCase{"AnyOtherStateIsBypass", true, 7, 100, true, "", 0, 100},
                      // A value the device reports out of range is never sent back.
                      ActivateCase{"ValueAboveTheRange", true, 1, 70000, false, "65535", 1, 65535},
                      ActivateCase{"ValueBelowTheRange", false, 1, -5, false, "0", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Identifiers in the record that no reply of this box put there (after a
// reset or another box) are not offered as the box's: the dialog does not
// open, is left as with Cancel and names the read that brings them, and
// nothing is stored to be sent. A whole reply is shown; one cut short
// afterwards is refused whole and leaves the identifiers the box reported.
TEST_F(frmNITTest, IdentifiersTheBoxDidNotReportAreNotOffered) {
    model::NitData[0].NetworkIdState = 1;
    model::NitData[0].NetworkId = 4660;
    model::OwnValues[0].Nit = false;
    dialog.ChannelSelect = 0;
    const bool shown = testsupport::OpenDialogAndRun<frmNIT>([&] { dialog.ShowModal(); }, &dialog,
                                                             [&](frmNIT&) { Click(dialog.cmdChange); },
                                                             widgettest::kDeadlineMs);
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialog.PressCancel, model::True);
    ASSERT_TRUE(dialog.NotShownUntilRead().has_value());
    EXPECT_EQ(dialog.NotShownUntilRead()->state, model::StateReadNit);
    EXPECT_EQ(dialog.NotShownUntilRead()->side, 0);
    const model::NitRecord& record = model::NitData[0];
    EXPECT_EQ(record.RequestedNetworkIdState, 0);
    EXPECT_EQ(record.RequestedNetworkId, 0);
    EXPECT_EQ(record.RequestedTransportIdState, 0);
    EXPECT_EQ(record.RequestedTransportId, 0);

    QString reply = "OK 1, 4660, 0, 77, 318, 5400\r\n";
    ASSERT_EQ(devlink::ParseNit(reply, 0), devlink::ParseOk);
    reply = "OK 1, 1234, 1\r\n";
    ASSERT_EQ(devlink::ParseNit(reply, 0), devlink::ParseFailed);
    EXPECT_EQ(record.NetworkId, 4660);
    Open(0, [&] {
        ExpectReplaced(dialog.chkNetworkId, dialog.txtNetworkId, "4660");
        ExpectBypassed(dialog.chkTransportId, dialog.txtTransportId);
        Click(dialog.cmdCancel);
    });
}

TEST_F(frmNITTest, CheckingBypassZeroesThePairAndUncheckingShowsZero) {
    model::NitData[0].NetworkIdState = 1;
    model::NitData[0].NetworkId = 4660;
    Open(0, [&] {
        Click(dialog.chkNetworkId);
        ExpectBypassed(dialog.chkNetworkId, dialog.txtNetworkId);
        EXPECT_EQ(dialog.NetworkIdWorking().State, 0);
        EXPECT_EQ(dialog.NetworkIdWorking().Value, 0);
        Click(dialog.chkNetworkId);
        ExpectReplaced(dialog.chkNetworkId, dialog.txtNetworkId, "0");
        EXPECT_EQ(dialog.NetworkIdWorking().State, 1);
        // The transport id is its own pair.
        ExpectBypassed(dialog.chkTransportId, dialog.txtTransportId);
        Click(dialog.chkTransportId);
        Type(dialog.txtTransportId, "77");
        Click(dialog.cmdChange);
    });
    const model::NitRecord& record = model::NitData[0];
    EXPECT_EQ(record.RequestedNetworkIdState, 1);
    EXPECT_EQ(record.RequestedNetworkId, 0);
    EXPECT_EQ(record.RequestedTransportIdState, 1);
    EXPECT_EQ(record.RequestedTransportId, 77);
}

struct TypingCase {
    const char* name;
    const char* typed;
    const char* left;  // the box's text once left
    int value;         // the working value then
};

void PrintTo(const TypingCase& row, std::ostream* out) { *out << row.name; }

class frmNITTyping : public frmNITTest, public ::testing::WithParamInterface<TypingCase> {};

// Typed into a box that showed 4660, which is selected as the box is entered.
TEST_P(frmNITTyping, TheBoxTakesDigitsWithinTheRange) {
    const TypingCase& row = GetParam();
    model::NitData[1].NetworkIdState = 1;
    model::NitData[1].NetworkId = 4660;
    Open(1, [&] {
        Type(dialog.txtNetworkId, QString::fromUtf8(row.typed));
        EXPECT_EQ(dialog.txtNetworkId->text(), row.left);
        EXPECT_EQ(dialog.NetworkIdWorking().Value, row.value);
        Click(dialog.cmdChange);
    });
    EXPECT_EQ(model::NitData[1].RequestedNetworkId, row.value);
    EXPECT_EQ(model::NitData[0].RequestedNetworkId, 0);  // only the side's record
}

INSTANTIATE_TEST_SUITE_P(Cases, frmNITTyping,
                         ::testing::Values(TypingCase{"Inside", "12345", "12345", 12345},
                                           TypingCase{"Above", "70000", "65535", 65535},
                                           // A sixth digit cannot be typed.
                                           TypingCase{"SixDigits", "999999", "65535", 65535},
                                           // One mark is taken, so the fraction is dropped
                                           // rather than joined to the id.
                                           TypingCase{"LettersSignsAndSeparatorsAreNotTyped", "-1a.2,3", "1",
                                                      1},
                                           // The text stays as typed; the value is its number.
                                           TypingCase{"LeadingZeros", "00012", "00012", 12},
                                           // An emptied box gets back the last value it accepted.
                                           TypingCase{"Emptied", "\b", "4660", 4660}),
                         [](const auto& info) { return std::string(info.param.name); });

// Change pressed from the keyboard, or by code, while a box still holds the
// focus: the box is settled first, so the record gets a number in range. The
// ids it corrects are shown by that press, which writes nothing; the next
// Change writes them.
TEST_F(frmNITTest, ChangeSettlesABoxThatWasNotLeft) {
    model::NitData[0].NetworkIdState = 1;
    model::NitData[0].NetworkId = 4660;
    model::NitData[0].TransportIdState = 1;
    model::NitData[0].TransportId = 300;
    Open(0, [&] {
        dialog.txtNetworkId->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(dialog.txtNetworkId, "99999");
        dialog.txtTransportId->setText("");  // emptied without the focus
        dialog.cmdChange->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtNetworkId->text(), "65535");
        EXPECT_EQ(dialog.txtTransportId->text(), "300");
        EXPECT_EQ(model::NitData[0].RequestedNetworkId, 0);
        dialog.cmdChange->click();
    });
    EXPECT_EQ(model::NitData[0].RequestedNetworkId, 65535);
    EXPECT_EQ(model::NitData[0].RequestedTransportId, 300);
}

// A box left with Tab shows its correction as the operator moves on, onto
// Change too: that Change writes what the box shows. A click on Change
// straight from the box corrects it with that press, which writes nothing.
TEST_F(frmNITTest, ACorrectionShownByTabGoesOutAtOnceOneMadeByTheClickAtTheNextChange) {
    for (const bool tabbed : {true, false}) {
        SCOPED_TRACE(tabbed ? "left with Tab onto Change" : "Change clicked from the box");
        model::ResetToStart();
        testsupport::ModelValuesReported();
        model::NitData[0].NetworkIdState = 1;
        model::NitData[0].NetworkId = 4660;
        model::NitData[0].TransportIdState = 1;
        model::NitData[0].TransportId = 300;
        int presses = 0;
        Open(0, [&] {
            dialog.txtTransportId->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(dialog.txtTransportId, "99999");
            if (tabbed) {
                dialog.cmdChange->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(dialog.txtTransportId->text(), "65535");
            }
            for (; presses < 2 && dialog.isVisible(); ++presses) {
                Click(dialog.cmdChange);
                EXPECT_EQ(dialog.txtTransportId->text(), "65535");
            }
        });
        EXPECT_EQ(presses, tabbed ? 1 : 2);
        EXPECT_EQ(model::NitData[0].RequestedTransportId, 65535);
    }
}

TEST_F(frmNITTest, CancelLeavesTheRecordAndTheNextOpeningShowsItAgain) {
    model::NitRecord& record = model::NitData[0];
    record.NetworkIdState = 1;
    record.NetworkId = 4660;
    record.RequestedNetworkIdState = 1;
    record.RequestedNetworkId = 111;
    Open(0, [&] {
        Type(dialog.txtNetworkId, "5");
        Click(dialog.chkTransportId);
        Type(dialog.txtTransportId, "9");
        Click(dialog.cmdCancel);
    });
    EXPECT_EQ(dialog.PressCancel, -1);
    EXPECT_EQ(dialog.NetworkIdWorking().Value, 0);
    EXPECT_EQ(dialog.TransportIdWorking().Value, 0);
    EXPECT_EQ(record.RequestedNetworkIdState, 1);
    EXPECT_EQ(record.RequestedNetworkId, 111);
    EXPECT_EQ(record.RequestedTransportIdState, 0);
    EXPECT_EQ(record.RequestedTransportId, 0);
    Open(0, [&] {
        ExpectReplaced(dialog.chkNetworkId, dialog.txtNetworkId, "4660");
        ExpectBypassed(dialog.chkTransportId, dialog.txtTransportId);
        Click(dialog.cmdChange);
    });
    EXPECT_EQ(dialog.PressCancel, 0);
    EXPECT_EQ(record.RequestedNetworkId, 4660);
}

TEST_F(frmNITTest, CaptionsFollowTheLanguageAtEveryOpening) {
    model::LanguageCode = "ita";
    Open(0, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Configurazione NIT del canale di uscita");
        EXPECT_EQ(dialog.cmdChange->text(), "Modifica");
        EXPECT_EQ(dialog.cmdCancel->text(), "Annulla");
        // Fixed in every language.
        EXPECT_EQ(dialog.frmNetworkId->title(), "Network Id");
        EXPECT_EQ(dialog.frmTransportId->title(), "Transport Id");
        EXPECT_EQ(dialog.chkNetworkId->text(), "Bypass");
        Click(dialog.cmdCancel);
    });
    model::LanguageCode = "eng";
    Open(0, [&] {
        EXPECT_EQ(dialog.windowTitle(), "NIT output channel configuration");
        EXPECT_EQ(dialog.cmdChange->text(), "Change");
        Click(dialog.cmdCancel);
    });
}

}  // namespace
