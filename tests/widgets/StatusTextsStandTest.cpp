// What the main window's status bar holds against the link's reports, on the
// window start-up creates (the scheduler held still, the completions run on
// the replies a box would give): every note of a window waiting for the
// box's values is read whole in the 848-pixel window, in each language;
// several failures standing at once are all named, each until its own
// request succeeds or the operator's next command; the answer to the
// operator's command stands over a failure said before it and said again,
// and gives way to news.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "common/StartedProgramTest.h"
#include "common/TestSupport.h"
#include "dialogs/DialogFrame.h"
#include "link/LinkTexts.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/ReadOutcomes.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "widgets/WidgetTestSupport.h"

using namespace model;

namespace {

class StatusTextsStandTest : public testsupport::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        if (HasFatalFailure()) return;
        frmMain& window = app::MainForm();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, widgettest::kDeadlineMs));
        ASSERT_TRUE(widgettest::WaitFor([&] { return window.FirstActivationDone; }));
        LanguageCode = "eng";
        HardVersion = "3.10";
        SoftVersion = "4.00";
        testsupport::ModelValuesReported();
        ClearAllRequests();
        ForgetReadOutcomes();
    }

    // The completion of `state` for side A on the box's `reply`.
    static void Reply(SchedulerState state, const char* reply) {
        CommandSide = 0;
        app::MainForm().Link->Complete(state, reply);
    }
    static void Refused(SchedulerState state) { Reply(state, "ERROR 99\r\n"); }
    // A routine report: the input's list read.
    static void ListRead() { Reply(StateReadListTuner, "OK 0\r\n"); }
};

// A way the read of the note can stand: on its way the first time, after a
// failure of each kind, or not on its way at all.
struct ReadStanding {
    const char* name;
    std::function<void(const DialogFrame::BoxRead&)> set;
};

void Raise(const DialogFrame::BoxRead& read) { RaiseRead(read.state, read.side); }

std::function<void(const DialogFrame::BoxRead&)> FailedAnd(ReadFailure failure,
                                                           std::optional<std::int32_t> code = std::nullopt) {
    return [failure, code](const DialogFrame::BoxRead& read) {
        NoteReadFailed(read.state, read.side, failure, code);
        Raise(read);
    };
}

TEST_F(StatusTextsStandTest, EveryWaitingNoteIsReadWholeInTheMainWindow) {
    frmMain& window = app::MainForm();
    ASSERT_EQ(window.width(), 848);
    platform::StatusPanel* panel = window.StatusBar->Panel("Msg");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());

    // Every read a window waits for, on both sides where it has one, and a
    // read no window waits for (the note names its values in general).
    const DialogFrame::BoxRead reads[] = {
        {StateReadTuner, 0}, {StateReadTuner, 1},   {StateReadChannel, 0},     {StateReadNit, 0},
        {StateReadNit, 1},   {StateReadCamMode, 0}, {StateReadWorkingMode, 0}, {StateReadMode, 0},
    };
    const ReadStanding standings[] = {
        {"on its way", Raise},
        {"refused with a code", FailedAnd(ReadFailure::Refused, 99)},
        {"refused", FailedAnd(ReadFailure::Refused)},
        {"not answered", FailedAnd(ReadFailure::NotAnswered)},
        {"unreadable", FailedAnd(ReadFailure::Unreadable)},
        {"between two tries",
         [](const DialogFrame::BoxRead& read) {
             NoteReadFailed(read.state, read.side, ReadFailure::Refused, 99);
         }},
    };
    int measured = 0;
    for (int language = 0; language < 3; ++language) {
        window.cmdLanguage[language]->trigger();
        ASSERT_EQ(app::OwnTextLanguage(LanguageCode), language);
        QStringList notes{DialogFrame::AnotherBoxBeforeValuesText(),
                          app::GetLanguageString(LanguageCode, 260) + " !!!"};
        for (const DialogFrame::BoxRead& read : reads) {
            for (const ReadStanding& standing : standings) {
                ClearAllRequests();
                ForgetReadOutcomes();
                standing.set(read);
                notes << DialogFrame::ValuesNotReadText(read);
            }
        }
        for (const QString& note : notes) {
            window.StatusBar->SetPanelText("Msg", note);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Where the panel draws its text, and how wide the text is drawn.
            const int room = panel->contentsRect().adjusted(2, 0, -2, 0).width();
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(note), room)
                << note.toStdString() << " (" << room << " pixels)";
            ++measured;
        }
    }
    EXPECT_EQ(measured, 3 * (2 + 8 * 6));
}

// What the note says of a read on its way and of each failure; the wait
// asks for the read until it succeeds, and the note says the window opens
// then, also between two tries.
TEST_F(StatusTextsStandTest, TheWaitingNoteSaysWhatTheBoxDidSoFar) {
    const DialogFrame::BoxRead tuning{StateReadTuner, 0};
    const struct {
        const char* name;
        std::function<void(const DialogFrame::BoxRead&)> set;
        const char* note;
    } cases[] = {
        {"on its way", Raise, "The window opens once the box reports the tuning of input A ..."},
        {"refused with a code", FailedAnd(ReadFailure::Refused, 99),
         "The window opens once the box reports the tuning of input A (so far: refused, ERROR 99) ..."},
        {"refused", FailedAnd(ReadFailure::Refused),
         "The window opens once the box reports the tuning of input A (so far: refused) ..."},
        {"not answered", FailedAnd(ReadFailure::NotAnswered),
         "The window opens once the box reports the tuning of input A (so far: no answer) ..."},
        {"unreadable", FailedAnd(ReadFailure::Unreadable),
         "The window opens once the box reports the tuning of input A (so far: answer unreadable) ..."},
        {"in progress",
         [](const DialogFrame::BoxRead&) {
             SerialState = StateReadTuner;
             CommandSide = 0;
         },
         "The window opens once the box reports the tuning of input A ..."},
        {"between two tries",
         [](const DialogFrame::BoxRead& read) {
             NoteReadFailed(read.state, read.side, ReadFailure::NotAnswered);
         },
         "The window opens once the box reports the tuning of input A (so far: no answer) ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAllRequests();
        ForgetReadOutcomes();
        SerialState = SerialScanning;
        c.set(tuning);
        EXPECT_EQ(DialogFrame::ValuesNotReadText(tuning).toStdString(), c.note);
    }
    SerialState = SerialNoPort;
}

TEST_F(StatusTextsStandTest, SeveralFailuresStandingAreAllNamedUntilEachSucceeds) {
    frmMain& window = app::MainForm();
    const std::string tuner = "ERROR send Tuner info Request !!!";
    const std::string channel = "ERROR send Channel info Request !!!";
    const std::string nit = "ERROR send NIT status Request !!!";
    Refused(StateReadTuner);
    EXPECT_EQ(Status().toStdString(), tuner);
    Refused(StateReadChannel);
    EXPECT_EQ(Status().toStdString(), "2 failures: " + tuner + " " + channel);
    Refused(StateReadNit);
    const std::string three = "3 failures: " + tuner + " " + channel + " " + nit;
    EXPECT_EQ(Status().toStdString(), three);

    // Routine reports leave them standing, and so does a failure said again.
    ListRead();
    EXPECT_EQ(Status().toStdString(), three);
    Refused(StateReadChannel);
    EXPECT_EQ(Status().toStdString(), three);
    // Each stands until its own read succeeds.
    Reply(StateReadNit, "OK 1, 4660, 1, 77, 318, 5400\r\n");
    EXPECT_EQ(Status().toStdString(), "2 failures: " + tuner + " " + channel);
    window.cmdLanguage[1]->trigger();
    EXPECT_EQ(Status().toStdString(),
              "2 errori: ERRORE invio richiesta informazioni sintonizzatore !!! ERRORE invio richiesta "
              "informazioni canale !!!");
    window.cmdLanguage[0]->trigger();
    Reply(StateReadTuner, "OK 2016000, 27500, 999, 1, 1, 1\r\n");
    EXPECT_EQ(Status().toStdString(), channel);
    ListRead();
    EXPECT_EQ(Status().toStdString(), channel);

    // The operator's next command ends them all.
    Refused(StateReadTuner);
    ASSERT_EQ(Status().toStdString(), "2 failures: " + channel + " " + tuner);
    window.cmdRefresh->trigger();
    EXPECT_EQ(Status().toStdString(), "");
    ListRead();
    EXPECT_EQ(Status().toStdString(), "Tuner Service Request OK.");
}

// A failure of the box before does not stand for the box that answers on
// the line after it: its routine reports take the panel.
TEST_F(StatusTextsStandTest, AFailureOfTheBoxBeforeDoesNotStandForAnother) {
    Reply(StateReadVersion, "OK 3.10, 4.00, 11111, SAT, DVB-T, CAM\r\n");
    Refused(StateReadNit);
    ListRead();
    ASSERT_EQ(Status().toStdString(), "ERROR send NIT status Request !!!");
    Reply(StateReadVersion, "OK 3.10, 4.00, 22222, SAT, DVB-T, CAM\r\n");
    ASSERT_EQ(SerialNumber, "22222");
    ListRead();
    EXPECT_EQ(Status().toStdString(), "Tuner Service Request OK.");
}

TEST_F(StatusTextsStandTest, TheAnswerToTheCommandStandsOverAFailureSaidBeforeIt) {
    frmMain& window = app::MainForm();
    const QString answer = "Config file saved in /tmp/box.s2t.";
    const std::string nit = "ERROR send NIT status Request !!!";
    Refused(StateReadNit);
    ASSERT_EQ(Status().toStdString(), nit);
    window.ShowCommandNote([answer] { return answer; });
    ASSERT_EQ(Status(), answer);

    // Said again, routine reports, the reads that succeed: the answer stands.
    Refused(StateReadNit);
    EXPECT_EQ(Status(), answer);
    ListRead();
    EXPECT_EQ(Status(), answer);
    Reply(StateReadTuner, "OK 2016000, 27500, 999, 1, 1, 1\r\n");
    EXPECT_EQ(Status(), answer);

    // Once the NIT has been read, its next failure is news; so is a failure
    // of another read.
    Reply(StateReadNit, "OK 1, 4660, 1, 77, 318, 5400\r\n");
    EXPECT_EQ(Status(), answer);
    Refused(StateReadNit);
    EXPECT_EQ(Status().toStdString(), nit);
    window.ShowCommandNote([answer] { return answer; });
    Refused(StateReadTuner);
    EXPECT_EQ(Status().toStdString(), "ERROR send Tuner info Request !!!");

    // A failure said before one command is no news after the next one
    // either, while its answer stands.
    window.ShowCommandNote([answer] { return answer; });
    Refused(StateReadTuner);
    Refused(StateReadNit);
    EXPECT_EQ(Status(), answer);
}

// The note of a window the operator asked for stands, like the answer to
// his command, over a failure said before his click; a failure not said
// before replaces it.
TEST_F(StatusTextsStandTest, TheWaitingNoteStandsOverAFailureSaidBeforeTheClick) {
    frmMain& window = app::MainForm();
    Refused(StateReadChannel);
    // The box has not reported its tuning: the read failed, and Tune In is
    // enabled by the try.
    OwnValues[0].Tuner = false;
    Reply(StateReadTuner, "TIMEOUT\r\n");
    ASSERT_EQ(Status().toStdString(),
              "2 failures: ERROR send Channel info Request !!! Timeout send Tuner info Request !!!");
    ASSERT_TRUE(window.cmdTuneIn[0]->isEnabled());
    QTest::mouseClick(window.cmdTuneIn[0], Qt::LeftButton);
    const QString note = DialogFrame::ValuesNotReadText({StateReadTuner, 0});
    ASSERT_EQ(Status(), note);
    ASSERT_TRUE(note.startsWith("The window opens once the box reports the tuning of input A"))
        << note.toStdString();

    Refused(StateReadChannel);
    EXPECT_EQ(Status(), note);
    ListRead();
    EXPECT_EQ(Status(), note);
    Refused(StateReadNit);
    EXPECT_EQ(Status().toStdString(), "ERROR send NIT status Request !!!");
}

}  // namespace
