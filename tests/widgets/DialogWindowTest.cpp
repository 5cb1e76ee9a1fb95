// The program's dialog windows, as start-up creates them and as their
// commands show them: the frame they ask of the window system (a title bar,
// no minimise or maximise button, a close button only where one belongs),
// and what the program does when one is minimised all the same.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/Forms.h"
#include "app/frmAbout.h"
#include "app/frmLanguage.h"
#include "common/StartedProgramTest.h"
#include "common/TestSupport.h"
#include "configfiles/frmConfig.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmChannel.h"
#include "dialogs/frmCommonInterface.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmSintoniaTV.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "widgets/WidgetTestSupport.h"

namespace {

using widgettest::kDeadlineMs;
using widgettest::WaitFor;

class DialogWindowTest : public testsupport::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        testsupport::ModelValuesReported();
        platform::SetFileDialogAnswerer({});
    }
    void TearDown() override {
        // The test's own boxes were shown for real; the binary's others are not.
        testsupport::InstallRecordingAnswerer();
        platform::SetFileDialogAnswerer({});
        StartedProgramTest::TearDown();
    }
};

// Runs open(), which shows a modal window and returns once it is hidden.
// Once find() names the window and it is up and active, whileShown runs once
// and leaves it through its controls. A window still up at the deadline is
// hidden, so that a failing test still ends. True when whileShown ran.
bool OpenAndRun(const std::function<void()>& open, const std::function<QWidget*()>& find,
                const std::function<void(QWidget&)>& whileShown) {
    bool ran = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* window = find();
        if (ran || !window || !window->isVisible()) return;
        ran = true;
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, kDeadlineMs));
        whileShown(*window);
    });
    watch.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        if (QWidget* window = find()) window->hide();
    });
    deadline.start(kDeadlineMs * 3);
    open();
    EXPECT_TRUE(deadline.isActive()) << "the window had to be hidden";
    return ran;
}

// The modal window on top, when it is of the given kind.
template <class Window>
QWidget* ModalOfKind() {
    return qobject_cast<Window*>(QApplication::activeModalWidget());
}

// What a window asks of the window system, and what its Part wants.
void ExpectDialogFrame(const QWidget& window, bool closeButton, const char* name) {
    const Qt::WindowFlags flags = window.windowFlags();
    SCOPED_TRACE(name);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    // Without CustomizeWindowHint the window system picks the buttons itself.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), closeButton);
}

TEST_F(DialogWindowTest, EveryDialogWindowOfTheProgramAsksForATitleAndNoMinimiseOrMaximiseButton) {
    // The windows start-up creates, and the DVB-S output dialog that its
    // first showing creates. Only the language wizard has a close button.
    const struct {
        const char* name;
        QWidget* window;
        bool closeButton;
    } windows[] = {
        {"frmSintoniaSAT", &app::SatForm(), false},
        {"frmSintoniaDTT", &app::DttForm(), false},
        {"frmSintoniaTV", &app::DvbtForm(), false},
        {"frmSintoniaCable", &app::CableForm(), false},
        {"frmSintoniaSATout", &app::SatOutForm(), false},
        {"frmNIT", &app::NitForm(), false},
        {"frmChannel", &app::ChannelForm(), false},
        {"frmCamConfig", &app::CamConfigForm(), false},
        {"frmWorkingMode", &app::WorkingModeForm(), false},
        {"frmCommonInterface", &app::CamInfoForm(), false},
        {"frmConfig", &app::ConfigForm(), false},
        {"frmAbout", app::AboutForm(), false},
        {"frmLanguage", app::LanguageForm(), true},
    };
    for (const auto& w : windows) {
        ASSERT_NE(w.window, nullptr) << w.name;
        ExpectDialogFrame(*w.window, w.closeButton, w.name);
    }

    // A message box and the file dialog, as they come up; both keep their
    // close button, which answers as their Cancel or Ok does.
    platform::SetMsgBoxAnswerer({});
    bool boxShown = OpenAndRun(
        [] { platform::MsgBox("A message", QMessageBox::Ok); }, ModalOfKind<QMessageBox>,
        [](QWidget& box) {
            ExpectDialogFrame(box, true, "message box");
            QTest::mouseClick(static_cast<QMessageBox&>(box).button(QMessageBox::Ok), Qt::LeftButton);
        });
    EXPECT_TRUE(boxShown);
    bool fileShown = OpenAndRun(
        [] {
            platform::FileDialogRequest request;
            request.kind = platform::FileDialogRequest::Kind::Save;
            request.title = "Save Config";
            platform::FileDialog(request);
        },
        ModalOfKind<QFileDialog>,
        [](QWidget& dialog) {
            ExpectDialogFrame(dialog, true, "file dialog");
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
    EXPECT_TRUE(fileShown);
}

// A modal window of the program, opened through its real command and left
// through its own control.
struct ModalCase {
    const char* name;
    std::function<void()> open;
    std::function<QWidget*()> find;
    std::function<void(QWidget&)> leave;
    // What still holds once the window is back, when the case has more to
    // say than that it is up.
    std::function<void()> stillRuns = [] {};
};

void PrintTo(const ModalCase& row, std::ostream* out) { *out << row.name; }

std::vector<ModalCase> ModalCases() {
    return {
        {"SatelliteTuneIn",
         [] {
             QPushButton* button = app::MainForm().cmdTuneIn[0];
             button->setEnabled(true);
             QTest::mouseClick(button, Qt::LeftButton);
         },
         [] { return static_cast<QWidget*>(&app::SatForm()); },
         [](QWidget&) { QTest::mouseClick(app::SatForm().cmdCancelSAT, Qt::LeftButton); }},
        {"DvbtTuneOut",
         [] {
             QPushButton* button = app::MainForm().cmdTuneOut[0];
             button->setEnabled(true);
             QTest::mouseClick(button, Qt::LeftButton);
         },
         [] { return static_cast<QWidget*>(&app::DvbtForm()); },
         [](QWidget&) { QTest::mouseClick(app::DvbtForm().cmdCancelTV, Qt::LeftButton); }},
        {"AboutBox", [] { app::MainForm().cmdAbout->trigger(); },
         [] { return static_cast<QWidget*>(app::AboutForm()); },
         [](QWidget&) { QTest::mouseClick(app::AboutForm()->cmdClose, Qt::LeftButton); },
         // The strip scrolls for as long as the box is shown.
         [] {
             frmAbout* about = app::AboutForm();
             const int top = about->ScrollTop;
             EXPECT_TRUE(WaitFor([&] { return about->ScrollTop != top; })) << "the strip stopped";
         }},
        {"MessageBox",
         [] {
             platform::SetMsgBoxAnswerer({});
             platform::MsgBox("A message", QMessageBox::Ok);
         },
         ModalOfKind<QMessageBox>,
         [](QWidget& box) {
             QTest::mouseClick(static_cast<QMessageBox&>(box).button(QMessageBox::Ok), Qt::LeftButton);
         }},
    };
}

class MinimisedModalWindow : public DialogWindowTest, public ::testing::WithParamInterface<ModalCase> {};

// A window manager's key or menu minimises the modal window: it is shown
// again at once, still the modal window on top, and the operator leaves it
// through its own control as before.
TEST_P(MinimisedModalWindow, IsShownAgainAtOnce) {
    const ModalCase& c = GetParam();
    frmMain& main = app::MainForm();
    bool back = false;
    const bool shown = OpenAndRun(c.open, c.find, [&](QWidget& window) {
        window.showMinimized();
        back = WaitFor([&] { return window.isVisible() && !window.isMinimized(); });
        EXPECT_TRUE(back) << "the window stays minimised";
        EXPECT_FALSE(main.isMinimized());
        EXPECT_EQ(QApplication::activeModalWidget(), &window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kDeadlineMs));
        c.stillRuns();
        c.leave(window);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(back);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The operator minimised the main window and the window manager took the
// modal window with it: the program is down whole, and the modal window comes
// back with the main window, not before.
TEST_P(MinimisedModalWindow, ComesBackWithTheMainWindow) {
    const ModalCase& c = GetParam();
    frmMain& main = app::MainForm();
    bool back = false;
    const bool shown = OpenAndRun(c.open, c.find, [&](QWidget& window) {
        main.showMinimized();
        window.showMinimized();
        // What the program does about it is posted: let it run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.isMinimized()) << "shown again alone, over a minimised program";
        main.showNormal();
        back = WaitFor([&] { return window.isVisible() && !window.isMinimized(); });
        EXPECT_TRUE(back) << "the window stays minimised behind the main window";
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kDeadlineMs));
        c.stillRuns();
        c.leave(window);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(back);
    EXPECT_FALSE(main.isMinimized());
}

INSTANTIATE_TEST_SUITE_P(Windows, MinimisedModalWindow, ::testing::ValuesIn(ModalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The language wizard stands alone at start-up, the main window not shown
// yet: minimised, it is shown again at once, as nothing else would bring the
// program back.
TEST_F(DialogWindowTest, TheLanguageWizardAloneIsShownAgainAtOnce) {
    app::MainForm().hide();
    frmLanguage* wizard = app::LanguageForm();
    ASSERT_NE(wizard, nullptr);
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard, kDeadlineMs));
    wizard->showMinimized();
    EXPECT_TRUE(WaitFor([&] { return wizard->isVisible() && !wizard->isMinimized(); }));
    wizard->hide();
}

}  // namespace
