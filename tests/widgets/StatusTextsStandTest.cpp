// What the main window's status bar holds against the link's reports, on the
// window start-up creates (the scheduler held still, the completions run on
// the replies a box would give): every note of a window waiting for the
// box's values is read whole in the 848-pixel window, in each language.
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

}  // namespace
