// The CAM module information window: the module key and its catalogue entry,
// the hexadecimal lines, the reset counter's gate, and a window that follows
// the device model while it is open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "dialogs/frmCommonInterface.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {
// Repeats the declaration of a helper defined in another source file. The parameter types must
// match that definition, or the link fails.
void RunModal(DialogFrame& dialog, const std::function<void()>& whileShown, QWidget* owner = nullptr);
}  // namespace dialogtest

namespace {

// A module present, ready and with its CA systems read.
void ReadyModule(std::int32_t manufacturer, std::int32_t manufacturerId, std::int32_t deviceId, const QString& name) {
    using namespace model;
    // Presence, state 2 and the read flag together make a module count as ready. Clearing the flag
    // alone is enough to bring the window back to "None".
    CamPresent = 1;
    CamState = 2;
    CamSupportRead = True;
    CamManufacturer = manufacturer;
    CamManufacturerId = manufacturerId;
    CamDeviceId = deviceId;
    CamModuleName = name;
    // Shown in hexadecimal with at least four digits: 1024 becomes 0400, and the 1 below becomes
    // 0001.
    CamBufferSize = 1024;
    CamApplication = 1;
    // In hexadecimal these are 0100, 0500 and 1702, shown in this order with a blank after each.
    CaSystemIds = {256, 1280, 5890};
}

// Two null pictures count as different here. Otherwise a missing picture on both sides would pass
// as a match.
bool SamePicture(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && !b.isNull() && a.toImage() == b.toImage();
}

class frmCommonInterfaceTest : public ::testing::Test {
protected:
    // The device title ends up in the sentence about support, so it has to fit the two expected
    // sentences further down. As with any fixture member, the dialog exists before this runs and
    // sees these values only when it refreshes or is shown.
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DeviceTitle = "Transmodulator";
        model::DecimalSeparator = ".";
        model::HardVersion = "3.10";
        model::SoftVersion = "4.00";
    }

    // Only the title line and Close show.
    void ExpectNoModule() {
        EXPECT_EQ(dialog.lblTrueName->text(), "None");
        // isVisibleTo asks whether the widget would show if the dialog did. It therefore also
        // works in tests that never show the dialog, where isVisible would be false for
        // everything.
        EXPECT_FALSE(dialog.imgModule->isVisibleTo(&dialog));
        for (QLabel* label : {dialog.lblSupport, dialog.lblManufacter, dialog.lblManufacterID, dialog.lblDeviceID,
                              dialog.lblLinkBufferSize, dialog.lblApplication, dialog.lblResetCounter,
                              dialog.lblName, dialog.lblCAID}) {
            // The labels must be emptied as well as hidden, so that no value of an earlier module
            // stays behind.
            EXPECT_TRUE(label->text().isEmpty()) << label->text();
            EXPECT_FALSE(label->isVisibleTo(&dialog));
        }
        // Headings are checked for being hidden, not for their text.
        for (QLabel* heading : {dialog.lblTechnicalInformation, dialog.lblPCMCIA, dialog.lblModuleName,
                                dialog.lblCASystemID})
            EXPECT_FALSE(heading->isVisibleTo(&dialog));
    }

    frmCommonInterface dialog;
};

// One module as the device reports it, followed by the lines the window must show for it.
struct ModuleCase {
    const char* name;
    // These three numbers and the module name together decide which catalogue entry is found.
    std::int32_t manufacturer, manufacturerId, deviceId;
    const char* moduleName;  // UTF-8
    // Counted from 1. Entry 1 is the fallback, shown as "Unknown" when no other entry matches.
    int entry;               // catalogue entry whose picture shows
    const char* trueName;
    const char* support;
    const char* manufacturerLine;
    // At least four hexadecimal digits, padded with zeros: 714 becomes 02CA and 65535 becomes
    // FFFF. A larger number keeps its extra digits, so 74565 becomes 12345.
    const char* manufacturerIdLine;
    const char* deviceIdLine;
};

void PrintTo(const ModuleCase& c, std::ostream* out) { *out << c.name; }

class frmCommonInterfaceModules : public frmCommonInterfaceTest, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(frmCommonInterfaceModules, KeyFindsTheCatalogueEntryAndTheLinesShowHex) {
    const ModuleCase& c = GetParam();
    ReadyModule(c.manufacturer, c.manufacturerId, c.deviceId, QString::fromUtf8(c.moduleName));
    // Draws from the model directly, with no showing and no timer, so the results are there when
    // the call returns.
    dialog.RefreshModuleInfo();
    EXPECT_EQ(dialog.lblTrueName->text(), QString::fromUtf8(c.trueName));
    EXPECT_TRUE(SamePicture(dialog.imgModule->pixmap(), dialog.imgCAM.Picture(c.entry)));
    EXPECT_TRUE(dialog.imgModule->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.lblSupport->text(), QString(c.support));
    EXPECT_EQ(dialog.lblManufacter->text(), QString(c.manufacturerLine));
    EXPECT_EQ(dialog.lblManufacterID->text(), QString(c.manufacturerIdLine));
    EXPECT_EQ(dialog.lblDeviceID->text(), QString(c.deviceIdLine));
    // This line, the application line and the CA systems come from the fixed values in ReadyModule
    // and are the same for all rows.
    EXPECT_EQ(dialog.lblLinkBufferSize->text(), "Buffer Size : 0400");
    EXPECT_EQ(dialog.lblApplication->text(), "Application : 0001");
    EXPECT_EQ(dialog.lblName->text(), QString::fromUtf8(c.moduleName));
    // The blank at the end is part of the expected text.
    EXPECT_EQ(dialog.lblCAID->text(), "0100 0500 1702 ");
    for (QLabel* heading :
         {dialog.lblTechnicalInformation, dialog.lblPCMCIA, dialog.lblModuleName, dialog.lblCASystemID})
        EXPECT_TRUE(heading->isVisibleTo(&dialog));
}

// The last word is the device title set in SetUp.
constexpr const char* kSupported = "This module is fully supported by the Transmodulator.";
constexpr const char* kNotTested = "This module is not tested on the Transmodulator.";

// The first two rows differ only in the case of the name: "ASTON" finds entry 3, "Aston" falls
// back to entry 1. The last row takes entry 15, the end of the catalogue.
INSTANTIATE_TEST_SUITE_P(
    Keys, frmCommonInterfaceModules,
    ::testing::Values(
        ModuleCase{"Aston", 256, 65535, 256, "ASTON", 3, "AstonCrypt", kSupported, "Manufacturer : 0100",
                   "Manufacturer ID : FFFF", "Device ID : 0100"},
        // Letter case counts.
        ModuleCase{"AstonOtherCase", 256, 65535, 256, "Aston", 1, "Unknown", kNotTested, "Manufacturer : 0100",
                   "Manufacturer ID : FFFF", "Device ID : 0100"},
        ModuleCase{"PowerCam", 0x3000, 714, 0x1260, "PowerCam V2.2", 4, "Power Cam", kSupported,
                   "Manufacturer : 3000", "Manufacturer ID : 02CA", "Device ID : 1260"},
        // Five digits are kept whole, so the key matches no entry.
        ModuleCase{"FiveDigits", 74565, 714, 16, "PCAM V4.3", 1, "Unknown", kNotTested, "Manufacturer : 12345",
                   "Manufacturer ID : 02CA", "Device ID : 0010"},
        ModuleCase{"LetterOutsideAscii", 0, 65535, 256, "Tiv\xC3\xB9Sat", 14, "SmartCAM tiv\xC3\xB9sat", kSupported,
                   "Manufacturer : 0000", "Manufacturer ID : FFFF", "Device ID : 0100"},
        ModuleCase{"LastEntry", 1, 65535, 256, "Aston Module Pro 2.2300", 15, "AstronCrypt Professional",
                   kSupported, "Manufacturer : 0001", "Manufacturer ID : FFFF", "Device ID : 0100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(frmCommonInterfaceTest, TheCatalogueHoldsFifteenPicturesOfTwoHundredByHundredTwenty) {
    // A wrong count stops the test, since the loop below asks for entries 1 to 15.
    ASSERT_EQ(dialog.imgCAM.Count(), 15);
    EXPECT_EQ(dialog.imgCAM.Key(1), "0000_0000_0000");
    for (int entry = 1; entry <= 15; ++entry)
        EXPECT_EQ(dialog.imgCAM.Picture(entry).size(), QSize(200, 120)) << entry;
}

struct CounterCase {
    const char* hard;
    const char* soft;
    const char* separator;
    // 1 lets the counter show if the versions allow it; 0 hides it whatever they are.
    std::uint8_t camMode;
    bool shown;
};

TEST_F(frmCommonInterfaceTest, ResetCounterOnlyFromHard22AndSoft233InResetMode) {
    // The limits themselves still count: hard 2.2 with soft 2.33 shows the counter, soft 2.32
    // hides it. Hard 2.19 is too low because versions compare as decimal numbers, where 2.19 is
    // less than 2.2, and not part by part. The separator in the model makes no difference, and
    // empty versions hide the counter.
    const CounterCase cases[] = {
        {"2.2", "2.33", ".", 1, true},   {"2.2", "2.33", ",", 1, true},  {"4.00", "4.00", ".", 1, true},
        {"2.2", "2.33", ".", 0, false},  {"2.2", "2.32", ".", 1, false}, {"2.19", "4.00", ".", 1, false},
        {"0.00", "", ".", 1, false},     {"", "", ".", 1, false},
    };
    ReadyModule(256, 65535, 256, "ASTON");
    model::CamResetCounter = 7;
    // One dialog goes through all rows, so a hidden row after a shown one also proves that the old
    // counter text is cleared.
    for (const CounterCase& c : cases) {
        // Names the row in any failure of this pass. The mode goes through std::to_string because
        // a std::uint8_t would be streamed as a character.
        SCOPED_TRACE(std::string(c.hard) + " / " + c.soft + " sep " + c.separator + " mode " +
                     std::to_string(c.camMode));
        model::HardVersion = c.hard;
        model::SoftVersion = c.soft;
        model::DecimalSeparator = c.separator;
        model::CamMode = c.camMode;
        dialog.RefreshModuleInfo();
        EXPECT_EQ(dialog.lblResetCounter->isVisibleTo(&dialog), c.shown);
        EXPECT_EQ(dialog.lblResetCounter->text(), c.shown ? "Counter Reset : 7" : "");
        // The rest of the window draws whatever the versions.
        EXPECT_EQ(dialog.lblTrueName->text(), "AstonCrypt");
    }
}

TEST_F(frmCommonInterfaceTest, AModuleNotYetReadShowsOnlyNone) {
    ReadyModule(256, 65535, 256, "ASTON");
    dialog.RefreshModuleInfo();
    // Makes sure that a module was on display first; otherwise "None" below could simply be the
    // starting state.
    ASSERT_EQ(dialog.lblTrueName->text(), "AstonCrypt");
    // Present and in state 2, but its CA systems not read again yet.
    model::CamSupportRead = model::False;
    dialog.RefreshModuleInfo();
    ExpectNoModule();
}

TEST_F(frmCommonInterfaceTest, FollowsAModulePulledWhileOpenAndDrawsAtOnceWhenShownAgain) {
    ReadyModule(256, 65535, 256, "ASTON");
    dialogtest::RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.TimerRefresh.isActive());
        EXPECT_EQ(dialog.lblTrueName->text(), "AstonCrypt");
        EXPECT_EQ(dialog.lblTitle->text(), "Common Interface Module : ");
        // The model changes without any call to the dialog, so the running timer has to notice it.
        model::CamPresent = 0;
        model::CamState = 0;
        // The change appears at a later tick, so the test waits for it before checking the other
        // widgets.
        EXPECT_TRUE(widgettest::WaitFor([&] { return dialog.lblTrueName->text() == "None"; }));
        ExpectNoModule();
        // The window frame's close is no refusal here, and Enter presses Close.
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.TimerRefresh.isActive());

    // Captions follow the language; the next showing draws before any tick.
    model::LanguageCode = "ita";
    // The module changes while the window is hidden and its timer stopped, so "Power Cam" can come
    // only from the drawing done by show.
    ReadyModule(0x3000, 714, 0x1260, "PowerCam V2.2");
    dialog.show();
    EXPECT_EQ(dialog.lblTrueName->text(), "Power Cam");
    EXPECT_EQ(dialog.cmdClose->text(), "Chiudi");
    // Hiding must stop the timer just as closing does.
    dialog.hide();
    EXPECT_FALSE(dialog.TimerRefresh.isActive());
}

}  // namespace
