/*
 * Drives the channel dialog with simulated clicks and keys and checks what it reads from a node,
 * what it shows and what it leaves in Channel, Decrypt and PressCancel. The fixture resets the
 * shared model before a test runs; Open then fills in the dialog's inputs and runs a callback
 * inside the modal showing. Checks in the callback see the live dialog, while checks after Open
 * see the results a caller would get. A callback ends the showing itself, through Change, Cancel
 * or Unload. The parameterised suites send tables of node texts and device settings down the same
 * path.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/LanguageTexts.h"
#include "dialogs/frmChannel.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/ImageList.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {
// In DialogFrameTest.cpp: a modal showing driven from inside, and the
// operator's close from the window frame.
void RunModal(DialogFrame& dialog, const std::function<void()>& whileShown, QWidget* owner = nullptr);
// The refusal test expects false back from this, with the window still on screen afterwards.
bool OperatorClose(QWidget& window);
}  // namespace dialogtest

namespace {

// Red marks Disable while Decrypt is 0, green marks Enable while it is 1. The button that is not
// in force has the plain ButtonFace colour.
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);

// Looked up at each call: a constant at namespace scope would be initialised before main runs, and
// the application palette depends on the running QApplication.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }
// Reads the palette entry and not drawn pixels, so the result can be compared exactly with
// ButtonFace, whatever shading the style adds.
QColor BackColour(const QPushButton* button) { return button->palette().color(QPalette::Button); }

class frmChannelTest : public ::testing::Test {
protected:
    // The reset comes first so that it cannot overwrite the three settings below. Together with
    // service side 0 they give the case in which the decrypt frame shows; tests that need another
    // case override single settings. The dialog member is already constructed when this runs, so
    // it takes up these values only at an opening.
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::CiType = "CAM";
        model::DeviceModeWord = "TRANSMODULATOR";
    }

    // Hands the node over as the main window does, opens the dialog modally
    // for it and runs whileShown once it is up.
    void Open(const QString& key, const QString& text, const QString& image, int list, int service,
              const std::function<void()>& whileShown) {
        // The fields go in the order key, text, image, for example "S0101", "[101] Alpha", "12".
        // All inputs must be in place before RunModal, since the dialog fills its labels from them
        // when it is shown.
        dialog.Node = {key, text, image};
        dialog.ChannelSelectList = static_cast<std::int16_t>(list);
        dialog.ChannelSelectService = static_cast<std::int16_t>(service);
        dialogtest::RunModal(dialog, whileShown);
    }

    // Sends a press and a release through Qt's event handling instead of calling a slot, so the
    // button's own wiring is tested too.
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Google Test builds a new fixture for each test, so nothing carries over between tests.
    // Several openings within one test share this object, which is how leftovers of an earlier
    // opening would be noticed.
    frmChannel dialog;
};

// Looks at the dialog as constructed, with no node handed over and no showing.
TEST_F(frmChannelTest, LoadOffersNoChannelAndChannelsOneTo999) {
    // "-" plus 999 channels makes 1000 rows, so a row's index equals its channel number. The other
    // tests rely on this when they compare currentIndex and Channel with the same value.
    ASSERT_EQ(dialog.cmbChannel->count(), 1000);
    EXPECT_EQ(dialog.cmbChannel->itemText(0), "-");
    EXPECT_EQ(dialog.cmbChannel->itemText(1), "CH 1");
    EXPECT_EQ(dialog.cmbChannel->itemText(12), "CH 12");
    EXPECT_EQ(dialog.cmbChannel->itemText(999), "CH 999");
    EXPECT_FALSE(dialog.cmbChannel->isEditable());
    EXPECT_EQ(dialog.cmbChannel->currentIndex(), 0);
    EXPECT_EQ(dialog.Channel, 0);
    EXPECT_EQ(dialog.Decrypt, 0);
    EXPECT_EQ(dialog.PressCancel, 0);
    // The frame offers no close button, in line with the refusal of an operator's close tested at
    // the end.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.isVisible());
}

// One row holds the settings and the node first, then what the open dialog must show for them.
struct NodeCase {
    const char* name;
    const char* language;
    const char* ciType;
    const char* modeWord;
    int service;  // ChannelSelectService
    // The leading "S" and the side digit do not belong to the service id: "S1205" shows as 205 and
    // "S042" as 42. A small "s" is dropped in the same way.
    const char* key;
    const char* text;
    // what the dialog shows
    const char* serviceId;
    // The name starts after the first "]" and loses its outer blanks. With a channel marker it
    // runs up to the marker, so "[45] Info - News - on Channel [9]" gives "Info - News". Without
    // one, a single-mode device cuts at the first dash and gives "Info", whereas a remultiplexer
    // keeps "Radio Beta - Decrypt" whole.
    const char* serviceName;
    // The text found in the channel bracket, shown even when it is no usable number, or "N.D."
    // when the node has no channel.
    const char* channel;
    // Also the expected value of Channel. It is 0, the "-" row, when the bracket holds something
    // the list cannot offer: "1500", "-3" and "x1" all end there.
    int listIndex;
    int decrypt;
    // Depends on ciType and service alone; a row can have decrypt 1 and the frame hidden.
    bool decryptFrame;
};

// Google Test finds this by argument-dependent lookup, so it has to stay in the namespace of
// NodeCase. Without it a failure would print the row as raw bytes.
void PrintTo(const NodeCase& row, std::ostream* out) { *out << row.name; }

// A node text as the main window builds it in the current language: %179 is
// the channel marker's text, %181 the decrypt text.
QString WithTexts(const char* text) {
    // The language is read at the moment of the call, so LanguageCode must be set beforehand.
    // Texts without a marker come back unchanged.
    return QString::fromUtf8(text)
        .replace("%179", app::GetLanguageString(model::LanguageCode, 179))
        .replace("%181", app::GetLanguageString(model::LanguageCode, 181));
}

// Adds GetParam to the plain fixture, so that SetUp and Open are shared with the tests that take
// no parameter.
class frmChannelNode : public frmChannelTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(frmChannelNode, ShowsWhatTheNodeTextSays) {
    const NodeCase& row = GetParam();
    // These must precede Open, because WithTexts is evaluated as one of its arguments and picks
    // its words by language.
    model::LanguageCode = row.language;
    model::CiType = row.ciType;
    model::DeviceModeWord = row.modeWord;
    Open(QString::fromUtf8(row.key), WithTexts(row.text), "12", 0, row.service, [&] {
        EXPECT_EQ(dialog.lblService->text(), QString::fromUtf8(row.serviceId));
        EXPECT_EQ(dialog.lblName->text(), QString::fromUtf8(row.serviceName));
        EXPECT_EQ(dialog.lblChannel->text(), QString::fromUtf8(row.channel));
        EXPECT_EQ(dialog.cmbChannel->currentIndex(), row.listIndex);
        // The node's channel is in Channel from the opening on, before any button is pressed.
        EXPECT_EQ(dialog.Channel, row.listIndex);
        EXPECT_EQ(dialog.Decrypt, row.decrypt);
        // Exactly one of the two buttons is coloured: with decrypt 1 Enable is green and Disable
        // plain, with 0 Enable is plain and Disable red.
        EXPECT_EQ(BackColour(dialog.cmdDecryptEnable), row.decrypt ? Green : ButtonFace());
        EXPECT_EQ(BackColour(dialog.cmdDecryptDisable), row.decrypt ? ButtonFace() : Red);
        // isVisible is true only while the parents are on screen as well, so this check works only
        // inside the showing.
        EXPECT_EQ(dialog.frameDecrypt->isVisible(), row.decryptFrame);
        Click(dialog.cmdCancel);
    });
}

// Short names that keep the rows of the table readable.
constexpr const char* Eng = "eng";
constexpr const char* Cam = "CAM";
constexpr const char* Single = "TRANSMODULATOR";
constexpr const char* Remux = "REMULTIPLEXER";

// The lambda at the end turns the row's name into the test's name, so names must be unique and
// hold only letters, digits and underscores. Traced for the second row: key "S1101" gives id 101,
// the "B - " before the bracket is dropped, the name is "Alpha TV", bracket 12 selects row 12, the
// suffix sets Decrypt to 1, and service side 1 hides the decrypt frame.
INSTANTIATE_TEST_SUITE_P(
    Texts, frmChannelNode,
    ::testing::Values(
        NodeCase{"ChannelAndDecrypt", Eng, Cam, Single, 0, "S0101",
                 "[101] Alpha TV - on Channel [12] - Decrypt", "101", "Alpha TV", "12", 12, 1, true},
        NodeCase{"FromInputBTheDecryptFrameHides", Eng, Cam, Single, 1, "S1101",
                 "B - [101] Alpha TV - on Channel [12] - Decrypt", "101", "Alpha TV", "12", 12, 1, false},
        NodeCase{"NoChannel", Eng, Cam, Single, 0, "S0205", "[205] Radio Beta", "205", "Radio Beta", "N.D.",
                 0, 0, true},
        NodeCase{"DecryptWithoutChannel", Eng, Cam, Single, 0, "S0205", "[205] Radio Beta - Decrypt", "205",
                 "Radio Beta", "N.D.", 0, 1, true},
        NodeCase{"RemultiplexerKeepsTheSuffixInTheName", Eng, Cam, Remux, 0, "S0205",
                 "[205] Radio Beta - Decrypt", "205", "Radio Beta - Decrypt", "N.D.", 0, 1, true},
        NodeCase{"RemultiplexerWithChannel", Eng, Cam, Remux, 1, "S1205",
                 "[205] Radio Beta - on Channel [77]", "205", "Radio Beta", "77", 77, 0, false},
        NodeCase{"PrefixOfATwoInputDevice", Eng, Cam, Single, 1, "S1300", "B - [300] Gamma - on Channel [7]",
                 "300", "Gamma", "7", 7, 0, false},
        NodeCase{"PrefixWithoutChannel", Eng, Cam, Single, 0, "S0300", "A - [300] Gamma", "300", "Gamma",
                 "N.D.", 0, 0, true},
        NodeCase{"BracketInTheName", Eng, Cam, Single, 0, "S042", "[42] Rock ] FM - on Channel [3]", "42",
                 "Rock ] FM", "3", 3, 0, true},
        NodeCase{"BracketsAroundAPartOfTheName", Eng, Cam, Single, 0, "S043",
                 "[43] News [HD] - on Channel [999]", "43", "News [HD]", "999", 999, 0, true},
        NodeCase{"BlanksInsideStayOutsideGo", Eng, Cam, Single, 0, "S044",
                 "[44]   Wide   Name   - on Channel [ 5 ]", "44", "Wide   Name", "5", 5, 0, true},
        NodeCase{"ADashInTheNameEndsItWithoutChannel", Eng, Cam, Single, 0, "S045", "[45] Info - News", "45",
                 "Info", "N.D.", 0, 0, true},
        NodeCase{"ADashInTheNameStaysWithChannel", Eng, Cam, Single, 0, "S045",
                 "[45] Info - News - on Channel [9]", "45", "Info - News", "9", 9, 0, true},
        NodeCase{"LetterCaseIsIgnored", Eng, Cam, Single, 0, "s0101",
                 "[101] Alpha - ON CHANNEL [12] - DECRYPT", "101", "Alpha", "12", 12, 1, true},
        NodeCase{"EverySideMarkerLeavesTheKey", Eng, Cam, Single, 1, "S110", "[10] Ten", "10", "Ten", "N.D.",
                 0, 0, false},
        NodeCase{"Italian", "ita", Cam, Single, 0, "S0101", "[101] Alfa - sul Canale [12] - Decodifica",
                 "101", "Alfa", "12", 12, 1, true},
        NodeCase{"French", "fra", Cam, Single, 0, "S0101", "[101] Alpha - %179 [12] - %181", "101", "Alpha",
                 "12", 12, 1, true},
        NodeCase{"AnotherLanguagesMarkerIsPartOfTheName", "ita", Cam, Single, 0, "S0101",
                 "[101] Alpha - on Channel [12]", "101", "Alpha", "N.D.", 0, 0, true},
        NodeCase{"NoCamNoDecryptFrame", Eng, "FREE", Single, 0, "S0101",
                 "[101] Alpha - on Channel [12] - Decrypt", "101", "Alpha", "12", 12, 1, false},
        // Texts the main window never builds: the dialog still opens and
        // offers a channel that the list can hold.
        NodeCase{"NoBracketAtAll", Eng, Cam, Single, 0, "S0101", "Alpha - on Channel [12", "101", "Alpha",
                 "12", 12, 0, true},
        NodeCase{"OnlyTheChannelBracket", Eng, Cam, Single, 0, "S0101", "Alpha - on Channel [12]", "101", "",
                 "N.D.", 0, 0, true},
        NodeCase{"ChannelThatIsNoNumber", Eng, Cam, Single, 0, "S0101", "[101] Alpha - on Channel [x1]",
                 "101", "Alpha", "x1", 0, 0, true},
        NodeCase{"ChannelAboveTheList", Eng, Cam, Single, 0, "S0101", "[101] Alpha - on Channel [1500]",
                 "101", "Alpha", "1500", 0, 0, true},
        NodeCase{"NegativeChannel", Eng, Cam, Single, 0, "S0101", "[101] Alpha - on Channel [-3]", "101",
                 "Alpha", "-3", 0, 0, true},
        NodeCase{"ChannelWithoutClosingBracket", Eng, Cam, Single, 0, "S0101", "[101] Alpha - on Channel [12",
                 "101", "Alpha", "12", 12, 0, true},
        NodeCase{"EmptyNode", Eng, Cam, Single, 0, "", "", "", "", "N.D.", 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame's visibility for one pairing of interface type and service side.
struct GateCase {
    const char* ciType;
    int service;
    bool shown;
};

// The quotes make an empty type visible in a failure message.
void PrintTo(const GateCase& row, std::ostream* out) {
    *out << "CiType \"" << row.ciType << "\", service side " << row.service;
}

class frmChannelDecryptGate : public frmChannelTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(frmChannelDecryptGate, OnlyTheCamOfInputAOffersDescrambling) {
    model::CiType = GetParam().ciType;
    // The text has the suffix but no channel, so Decrypt has to be 1 whether or not the frame
    // offers the choice.
    Open("S0101", "[101] Alpha - Decrypt", "12", 0, GetParam().service, [&] {
        EXPECT_EQ(dialog.frameDecrypt->isVisible(), GetParam().shown);
        EXPECT_EQ(dialog.Decrypt, 1);  // read from the node in every case
        Click(dialog.cmdChange);
    });
    // Hiding the frame does not clear the setting: Change hands back the 1 that came with the
    // node, which keeps a service descrambled when its device side offers no choice.
    EXPECT_EQ(dialog.Decrypt, 1);
}

// The comparison is exact: "cam" in small letters shows no frame, and neither does a side other
// than 0, such as 2.
INSTANTIATE_TEST_SUITE_P(Devices, frmChannelDecryptGate,
                         ::testing::Values(GateCase{"CAM", 0, true}, GateCase{"CAM", 1, false},
                                           GateCase{"FREE", 0, false}, GateCase{"", 0, false},
                                           GateCase{"cam", 0, false}, GateCase{"CAM", 2, false}));

TEST_F(frmChannelTest, CancelAfterEnableHandsBackNothing) {
    Open("S0101", "[101] Alpha - on Channel [12]", "12", 0, 0, [&] {
        Click(dialog.cmdDecryptEnable);
        // Enable writes Decrypt at once, unlike the list, whose choice waits for Change.
        EXPECT_EQ(dialog.Decrypt, 1);
        EXPECT_EQ(BackColour(dialog.cmdDecryptEnable), Green);
        EXPECT_EQ(BackColour(dialog.cmdDecryptDisable), ButtonFace());
        Click(dialog.cmdCancel);
    });
    EXPECT_FALSE(dialog.isVisible());
    // Cancel leaves -1 here and Change leaves 0. A caller must look at this first, because Channel
    // 0 with Decrypt 0 is also what Change gives for "-" without descrambling.
    EXPECT_EQ(dialog.PressCancel, -1);
    EXPECT_EQ(dialog.Decrypt, 0);
    // Not even the node's own channel 12 survives Cancel.
    EXPECT_EQ(dialog.Channel, 0);
}

TEST_F(frmChannelTest, ChangeHandsBackTheSelectedChannelAndTheDecryptChoice) {
    // Disable on a descrambled service, and a channel picked from the list.
    Open("S0101", "[101] Alpha - on Channel [12] - Decrypt", "12", 0, 0, [&] {
        Click(dialog.cmdDecryptDisable);
        EXPECT_EQ(BackColour(dialog.cmdDecryptDisable), Red);
        EXPECT_EQ(BackColour(dialog.cmdDecryptEnable), ButtonFace());
        dialog.cmbChannel->setFocus();
        // Two steps down from row 12 reach row 14, which is "CH 14".
        QTest::keyClick(dialog.cmbChannel, Qt::Key_Down);
        QTest::keyClick(dialog.cmbChannel, Qt::Key_Down);
        EXPECT_EQ(dialog.cmbChannel->currentText(), "CH 14");
        // Until Change, the list choice is not handed back.
        EXPECT_EQ(dialog.Channel, 12);
        Click(dialog.cmdChange);
    });
    EXPECT_EQ(dialog.PressCancel, 0);
    EXPECT_EQ(dialog.Channel, 14);
    EXPECT_EQ(dialog.Decrypt, 0);

    // "-" hands back no channel.
    Open("S0101", "[101] Alpha - on Channel [12]", "12", 0, 0, [&] {
        // Home jumps to row 0, the entry without a channel.
        QTest::keyClick(dialog.cmbChannel, Qt::Key_Home);
        EXPECT_EQ(dialog.cmbChannel->currentText(), "-");
        Click(dialog.cmdChange);
    });
    EXPECT_EQ(dialog.PressCancel, 0);
    EXPECT_EQ(dialog.Channel, 0);
}

TEST_F(frmChannelTest, ReopeningShowsTheNodeAgainNotTheLastChoice) {
    // The first showing leaves channel 3 and Decrypt 1 behind, both different from what the node
    // says.
    Open("S0101", "[101] Alpha - on Channel [12]", "12", 0, 0, [&] {
        Click(dialog.cmdDecryptEnable);
        dialog.cmbChannel->setCurrentIndex(3);
        Click(dialog.cmdChange);
    });
    EXPECT_EQ(dialog.Channel, 3);
    EXPECT_EQ(dialog.Decrypt, 1);
    // The same node again: values kept from the first showing would give row 3 and a green Enable
    // here.
    Open("S0101", "[101] Alpha - on Channel [12]", "12", 0, 0, [&] {
        EXPECT_EQ(dialog.cmbChannel->currentIndex(), 12);
        EXPECT_EQ(dialog.Channel, 12);
        EXPECT_EQ(dialog.Decrypt, 0);
        EXPECT_EQ(BackColour(dialog.cmdDecryptDisable), Red);
        EXPECT_EQ(BackColour(dialog.cmdDecryptEnable), ButtonFace());
        Click(dialog.cmdCancel);
    });
}

TEST_F(frmChannelTest, ReadsTheNodeTheCallerHandsOverNotTheTreesSelections) {
    // The trees' selections may hold other services (clicked meanwhile).
    for (int side = 0; side < 2; ++side) {
        // Both sides get a wrong service, so the labels would show 999 and "Wrong" whichever
        // selection the dialog read.
        model::ServiceSelection[side].OutputKey = "S" + QString::number(side) + "999";
        model::ServiceSelection[side].OutputText = "[999] Wrong";
        model::ServiceSelection[side].OutputImage = "12";
    }
    Open("S1205", "[205] Right - on Channel [4]", "13", 1, 1, [&] {
        EXPECT_EQ(dialog.lblService->text(), "205");
        EXPECT_EQ(dialog.lblName->text(), "Right");
        Click(dialog.cmdCancel);
    });
    // The dialog must leave the selection as it found it, too.
    EXPECT_EQ(model::ServiceSelection[1].OutputKey, "S1999");
    // A list side from nowhere changes nothing of what is shown.
    dialog.ChannelSelectList = 7;
    // Open is bypassed so that Node keeps its last value and the list side is the one input that
    // differs.
    dialogtest::RunModal(dialog, [&] {
        EXPECT_EQ(dialog.lblName->text(), "Right");
        Click(dialog.cmdCancel);
    });
}

TEST_F(frmChannelTest, ShowsTheServiceTypePictureOfTheMainWindowsList) {
    const platform::ImageList pictures = platform::MainIconList();
    // The node's image is a picture number written as text. Zero, letters and an empty text stand
    // for no picture and must not fail.
    const struct {
        const char* image;
        int index;  // 0: no picture
    } rows[] = {
        {"15", platform::IconVideoScrambled}, {"12", platform::IconVideo}, {"0", 0}, {"x", 0}, {"", 0}};
    for (const auto& row : rows) {
        Open("S0101", "[101] Alpha", row.image, 0, 0, [&] {
            const QPixmap shown = dialog.picType->pixmap();
            if (row.index == 0) {
                EXPECT_TRUE(shown.isNull()) << row.image;
            } else {
                ASSERT_FALSE(shown.isNull()) << row.image;
                // QPixmap has no equality operator, so the pixels are compared as images.
                EXPECT_EQ(shown.toImage(), pictures.Picture(row.index).toImage()) << row.image;
            }
            Click(dialog.cmdCancel);
        });
    }
    // The main window may hand over its own list.
    int asked = 0;
    // The function captures a local variable by reference, and the dialog outlives this test body,
    // so it must be taken out again before the test ends.
    dialog.IconPicture = [&asked](int index) {
        asked = index;
        QPixmap picture(16, 16);
        picture.fill(Qt::blue);
        return picture;
    };
    Open("S0101", "[101] Alpha", "16", 0, 0, [&] {
        // The text "16" arrives as the number 16.
        EXPECT_EQ(asked, 16);
        EXPECT_EQ(dialog.picType->pixmap().toImage().pixelColor(3, 3), QColor(Qt::blue));
        Click(dialog.cmdCancel);
    });
    // With no function set the label stays empty, even for a number that had a picture a moment
    // ago.
    dialog.IconPicture = nullptr;
    Open("S0101", "[101] Alpha", "16", 0, 0, [&] {
        EXPECT_TRUE(dialog.picType->pixmap().isNull());
        Click(dialog.cmdCancel);
    });
}

TEST_F(frmChannelTest, CaptionsFollowTheLanguageAtEachOpening) {
    // The French frame title has a marker that WithTexts fills in, so that word comes from the
    // language table.
    const struct {
        const char* code;
        const char* title;
        const char* serviceCaption;
        const char* decryptFrame;
        const char* enable;
        const char* change;
    } rows[] = {
        {"ita", "Seleziona il canale per il servizio in uscita", "Servizio :", "Decodifica Servizio",
         "Abilita", "Modifica"},
        {"fra", "Choisir le canal du service de sortie", "Service :", "%181 Service", "Activer", "Modifier"},
        {"eng", "Select Channel for Output Service", "Service :", "Decrypt Service", "Enable", "Change"},
    };
    for (const auto& row : rows) {
        // Set before the opening, which is when the same dialog object takes over its new
        // captions.
        model::LanguageCode = row.code;
        Open("S0101", "[101] Alpha", "12", 0, 0, [&] {
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(row.title));
            EXPECT_EQ(dialog.lblService_index->text(), QString::fromUtf8(row.serviceCaption));
            EXPECT_EQ(dialog.frameDecrypt->title(), WithTexts(row.decryptFrame));
            EXPECT_EQ(dialog.cmdDecryptEnable->text(), QString::fromUtf8(row.enable));
            EXPECT_EQ(dialog.cmdChange->text(), QString::fromUtf8(row.change));
            // Designed captions stay English.
            EXPECT_EQ(dialog.frameServiceInfo->title(), "Info");
            EXPECT_EQ(dialog.frameLCN->title(), "Logical Channel Number");
            Click(dialog.cmdCancel);
        });
    }
    model::LanguageCode = "eng";
    // This one is never shown: its captions must be there from construction, in the language set
    // just above.
    const frmChannel fresh;
    EXPECT_EQ(fresh.lblName_index->text(), "Name :");
    EXPECT_EQ(fresh.lblChannel_index->text(), "Channel :");
    EXPECT_EQ(fresh.lblNewChannel_index->text(), "New Channel :");
    EXPECT_EQ(fresh.cmdDecryptDisable->text(), "Disable");
    EXPECT_EQ(fresh.cmdCancel->text(), "Cancel");
}

TEST_F(frmChannelTest, AnOperatorCloseIsRefusedAndTheShutdownUnloadPasses) {
    Open("S0101", "[101] Alpha - on Channel [12]", "12", 0, 0, [&] {
        // The frame's close and Escape, which would normally reject a QDialog, must both leave the
        // window open. Unload is then what ends the showing, with no button pressed.
        EXPECT_FALSE(dialogtest::OperatorClose(dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.Unload());
    });
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
