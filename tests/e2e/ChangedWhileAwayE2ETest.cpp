// The same box back after a pull, or after its own reset, may hold other
// values than it reported before: retuned by other means while it was away,
// its settings put back by the reset (which the box may have begun even when
// it refuses it). End to end, against a box that answers each command 700 ms
// late and is changed meanwhile: a window asked for as soon as the box
// answers its version (or while its reset is on its way) does not open on
// the values read before; it opens by itself once the box has reported them
// again, shows the new ones, and its accept press sends those, after their
// read, never the old ones.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "common/PortLoss.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "dialogs/frmSintoniaSATout.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// A window that shows values of the box, the box it runs against, how the
// box is changed, and what the window shows and sends once it has read them.
struct WindowCase {
    const char* name;
    QStringList identity;
    std::function<bool()> firstRead;  // the box's values before, read
    QList<QByteArray> change;         // devsim control lines
    std::function<bool()> readAgain;  // the new values, read
    std::function<void(frmMain&)> open;
    std::function<DialogFrame*()> window;
    std::function<bool(DialogFrame&)> showsNew;
    std::function<QPushButton*(DialogFrame&)> accept;
    const char* read;   // the command that reads the values
    const char* write;  // the accept press's command, as the box gets it
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// What happens to the box, and when the window is asked for.
enum class Event {
    Pulled,         // pulled, changed, plugged back: asked once it answers its version
    ResetOnItsWay,  // Config > Reset, the box changed by it: asked before it answers
    ResetAnswered,  // the same, asked once its answer is in
    ResetRefused,   // the same, the box refusing the reset (it may not say what it did)
};

frmSintoniaSAT& SatIn(DialogFrame& window) { return *qobject_cast<frmSintoniaSAT*>(&window); }
frmSintoniaSATout& SatOut(DialogFrame& window) { return *qobject_cast<frmSintoniaSATout*>(&window); }
frmNIT& Nit(DialogFrame& window) { return *qobject_cast<frmNIT*>(&window); }
frmCamConfig& Cam(DialogFrame& window) { return *qobject_cast<frmCamConfig*>(&window); }

const WindowCase kWindows[] = {
    {"TuneInSatellite",
     {},
     [] { return OwnValues[0].Tuner && InputData[0].SatFrequency == 11766; },
     {"set tuning1 2054000, 22000, 999, 0, 1, 0"},
     [] { return OwnValues[0].Tuner && InputData[0].SatFrequency == 11804; },
     [](frmMain& window) { testsupport::PressButton(window.cmdTuneIn[0]); },
     [] { return static_cast<DialogFrame*>(&app::SatForm()); },
     [](DialogFrame& dialog) {
         return SatIn(dialog).txtFrequecySat->text() == "11804" &&
                SatIn(dialog).txtSymbolRate->text() == "22000";
     },
     [](DialogFrame& dialog) { return SatIn(dialog).cmdTuneSAT; },
     "GETTUNER",
     "TUNER 2054000, 22000, 999, 0, 1, 0"},
    {"TuneOutDvbs",
     {"--output", "DVB-S", "--ci", "FREE", "--soft", "3.20", "--output-frequency", "850000", "--output-rate",
      "16000"},
     [] { return OwnValues[0].Channel && OutputData[0].DvbsFrequency == 850.0f; },
     {"set output-frequency 700000", "set output-rate 12000"},
     [] { return OwnValues[0].Channel && OutputData[0].DvbsFrequency == 700.0f; },
     [](frmMain& window) { testsupport::PressButton(window.cmdTuneOut[0]); },
     [] { return static_cast<DialogFrame*>(app::SatOutFormIfCreated()); },
     [](DialogFrame& dialog) {
         return SatOut(dialog).txtFrequencyTV->Value() == 700 &&
                SatOut(dialog).txtSymbolRate->text() == "12000";
     },
     [](DialogFrame& dialog) { return SatOut(dialog).cmdTuneTV; },
     "GETCHANNEL",
     "CHANNEL 700000, 2, 2, 12000"},
    {"Nit",
     {},
     [] { return OwnValues[0].Nit && NitData[0].NetworkIdState == 0; },
     {"set nit1 1, 4321, 1, 8765"},
     [] { return OwnValues[0].Nit && NitData[0].NetworkId == 4321; },
     [](frmMain& window) { testsupport::ChooseItem(window.cmdNIT); },
     [] { return static_cast<DialogFrame*>(&app::NitForm()); },
     [](DialogFrame& dialog) {
         const frmNIT& nit = Nit(dialog);
         return !nit.chkNetworkId->isChecked() && nit.txtNetworkId->text() == "4321" &&
                !nit.chkTransportId->isChecked() && nit.txtTransportId->text() == "8765";
     },
     [](DialogFrame& dialog) { return Nit(dialog).cmdChange; },
     "GETNIT",
     "SETNIT 1, 4321, 1, 8765"},
    {"CamSettings",
     {},
     [] { return CamSettingsRead && CamTimeoutTimer == 3000; },
     {"set cam-timers 4000, 2000, 300, 50"},
     [] { return CamSettingsRead && CamTimeoutTimer == 4000; },
     [](frmMain& window) { testsupport::ChooseItem(window.cmdCamConfig); },
     [] { return static_cast<DialogFrame*>(&app::CamConfigForm()); },
     [](DialogFrame& dialog) {
         const frmCamConfig& cam = Cam(dialog);
         return cam.txtTimeoutTimer->text() == "4000" && cam.txtPollingTimer->text() == "2000" &&
                cam.txtPmtToCaPmtDelay->text() == "300" && cam.txtCaPmtToCaPmtDelay->text() == "50";
     },
     [](DialogFrame& dialog) { return Cam(dialog).cmdChange; },
     "GETCAMWORKINGMODE",
     "SETCAMWORKINGMODE 0, 1, 4000, 2000, 300, 50"},
};

class ChangedWhileAwayE2E : public testsupport::BoxProgramTest,
                            public ::testing::WithParamInterface<std::tuple<WindowCase, Event>> {};

std::string RowName(const ::testing::TestParamInfo<std::tuple<WindowCase, Event>>& info) {
    static const char* const events[] = {"_Pulled", "_ResetOnItsWay", "_ResetAnswered", "_ResetRefused"};
    return std::string(std::get<0>(info.param).name) + events[static_cast<int>(std::get<1>(info.param))];
}

}  // namespace

TEST_P(ChangedWhileAwayE2E, TheWindowShowsAndSendsOnlyWhatTheBoxReportedAgain) {
    const WindowCase& c = std::get<0>(GetParam());
    const Event event = std::get<1>(GetParam());
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgramOnBox(box, dir, c.identity + QStringList{"--serial", "55555"}));
    frmMain& window = app::MainForm();
    window.cmdAdvanced->trigger();
    ASSERT_TRUE(WaitFor(c.firstRead, testsupport::kDeadlineMs * 2)) << Joined(box->Log());

    int first = 0;
    if (event == Event::Pulled) {
        // Pulled, changed by other means while away, plugged back on the same
        // path, now slow to answer.
        testsupport::Unplug(*box, dir.filePath("com1"));
        ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen(); }));
        for (const QByteArray& line : c.change) box->Control(line);
        box->Control("fault delay-ms 700");
        first = static_cast<int>(box->Log().size());
        ASSERT_TRUE(box->Replug());
        ASSERT_TRUE(WaitFor([] { return SerialNumber == "55555"; })) << Joined(box->LogFrom(first));
    } else {
        // The box, now slow to answer, is reset and comes back with other values.
        box->Control("fault delay-ms 700");
        if (event == Event::ResetRefused) box->Control("fault refuse-word RESET:99");
        first = static_cast<int>(box->Log().size());
        testsupport::ChooseItem(window.cmdReset);
        ASSERT_TRUE(WaitFor([&] { return box->LogFrom(first).contains("RESET"); }))
            << Joined(box->LogFrom(first));
        for (const QByteArray& line : c.change) box->Control(line);
        if (event != Event::ResetOnItsWay) {
            ASSERT_TRUE(WaitFor([] { return !RequestInFlight(CommandReset, StateReset); }));
        }
        if (event == Event::ResetRefused) {
            // The refusal is said as it came.
            const QString refused = app::GetLanguageString("eng", 113);
            EXPECT_TRUE(window.StatusBar->PanelText("Msg").startsWith(refused))
                << window.StatusBar->PanelText("Msg").toStdString();
        }
    }

    // Asked for now, the window may open at once only on values read again
    // (a machine busy enough may have read them already).
    const bool readBeforeAsked = c.readAgain();
    bool openedAtOnce = false, showsNew = false;
    const auto showAndAccept = [&](DialogFrame& dialog) {
        showsNew = c.showsNew(dialog);
        QTest::mouseClick(c.accept(dialog), Qt::LeftButton);
    };
    openedAtOnce = testsupport::OpenDialogAndRun<DialogFrame>([&] { c.open(window); }, c.window,
                                                              showAndAccept, testsupport::kDeadlineMs);
    if (openedAtOnce) {
        EXPECT_TRUE(readBeforeAsked) << "the window opened on values not read again";
    } else {
        // It opens by itself once the box has reported them.
        EXPECT_TRUE(testsupport::AwaitDialogAndRun<DialogFrame>(c.window, showAndAccept,
                                                                testsupport::kDeadlineMs * 2))
            << Joined(box->LogFrom(first));
        EXPECT_TRUE(c.readAgain());
    }
    EXPECT_TRUE(showsNew);

    // What goes out is what the window showed, once, after the values were read.
    const QString word = QString::fromLatin1(c.write).section(' ', 0, 0);
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(first).contains(c.write); }))
        << Joined(box->LogFrom(first));
    const QStringList log = box->LogFrom(first);
    EXPECT_EQ(log.filter(QRegularExpression("^" + word + " ")), QStringList{c.write}) << Joined(log);
    const qsizetype readAt = log.indexOf(c.read, event == Event::Pulled ? 0 : log.indexOf("RESET"));
    EXPECT_GE(readAt, 0) << Joined(log);
    EXPECT_LT(readAt, log.indexOf(c.write)) << Joined(log);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ChangedWhileAwayE2E,
                         ::testing::Combine(::testing::ValuesIn(kWindows),
                                            ::testing::Values(Event::Pulled, Event::ResetOnItsWay,
                                                              Event::ResetAnswered, Event::ResetRefused)),
                         RowName);
