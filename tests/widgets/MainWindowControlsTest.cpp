// Every item of the main window's menus and every action button of its
// panels, operated through its widget on the real window (QAction::trigger,
// a mouse click, a key on a filter) with the program started: each must do
// what its command does. A command that no widget reaches fails its row.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>
#include <variant>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "common/StartedProgramTest.h"
#include "common/TestSupport.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/MsgBox.h"
#include "platform/OpenDocument.h"
#include "platform/TabSet.h"
#include "widgets/ServiceTreeTestSupport.h"

using namespace model;

namespace {

// What came up while a control ran: the class of every modal window (hidden
// again at once, as a Cancel), the file dialogs and the documents opened.
struct Seen {
    QStringList modals;
    QList<platform::FileDialogRequest::Kind> fileDialogs;
    QStringList documents;
};

// One control and what it must change. `widget` names the control; `before`
// sets the window up so that the command has something to act on; `changed`
// tells whether the command ran.
struct Control {
    QString name;
    std::function<std::variant<QAction*, QPushButton*, QComboBox*>(frmMain&)> widget;
    std::function<void(frmMain&)> before;
    std::function<bool(frmMain&, const Seen&)> changed;
};

const QStringList InputServices = {"1201, T, Channel One", "1202, t, Pay One"};

class MainWindowControlsTest : public testsupport::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        if (HasFatalFailure()) return;
        frmMain& window = app::MainForm();
        // A two-input remultiplexer with every kind the buttons open a
        // dialog for, its versions known: every command has its work.
        InputType[0] = "SAT";
        InputType[1] = "DTT";
        OutputType[0] = "DVB-T";
        OutputType[1] = "DVB-C";
        DualInput = True;
        DeviceModeWord = "REMULTIPLEXER";
        CiType = "CAM";
        HardVersion = "3.10";
        SoftVersion = "4.00";
        window.RefreshLanguage();
        // The box has reported what the dialogs show.
        testsupport::ModelValuesReported();
        ClearAllRequests();
        op.Attach(&window);

        platform::SetFileDialogAnswerer([this](const platform::FileDialogRequest& request) {
            seen.fileDialogs << request.kind;
            return std::optional<QString>();
        });
        platform::SetOpenDocumentHandler([this](const QUrl& url) {
            seen.documents << url.toLocalFile();
            return true;
        });
        testsupport::SetNextAnswer(QMessageBox::Yes);
        modalWatch.setInterval(10);
        QObject::connect(&modalWatch, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen.modals << modal->metaObject()->className();
                modal->hide();
            }
        });
        modalWatch.start();
    }
    void TearDown() override {
        modalWatch.stop();
        op.Stop();
        platform::SetFileDialogAnswerer(nullptr);
        platform::SetOpenDocumentHandler(nullptr);
        testsupport::SetNextAnswer(QMessageBox::Ok);
        StartedProgramTest::TearDown();
    }

    // Operates the control as the operator does; a control the window keeps
    // disabled or hidden until the box allows it is first made available.
    static void Operate(const std::variant<QAction*, QPushButton*, QComboBox*>& widget) {
        if (QAction* const* action = std::get_if<QAction*>(&widget)) {
            (*action)->setVisible(true);
            (*action)->setEnabled(true);
            (*action)->trigger();
        } else if (QPushButton* const* button = std::get_if<QPushButton*>(&widget)) {
            (*button)->setEnabled(true);
            QTest::mouseClick(*button, Qt::LeftButton);
        } else {
            QComboBox* combo = std::get<QComboBox*>(widget);
            combo->setCurrentIndex(0);
            QTest::keyClick(combo, Qt::Key_Down);
        }
    }

    // The side's input tree holding two services, the second one picked.
    void PickInputService(frmMain& window, int side) {
        window.TableInput->SetTab(side);
        ASSERT_EQ(servicetreetest::ApplyTunerList(window, servicetreetest::List(InputServices), side), 0);
        op.Click(*window.TreeViewInput[side], QString("S%1%2").arg(side).arg(1202));
    }

    Seen seen;
    QTimer modalWatch;
    servicetreetest::TreeOperator op;
};

// The rows: every menu item of the bar and every action button and filter
// of the panels.
std::vector<Control> Controls() {
    using W = std::variant<QAction*, QPushButton*, QComboBox*>;
    std::vector<Control> rows;
    const auto nothing = [](frmMain&) {};
    // The box has reported what the dialog shows: a connect of a row before
    // has its marks wait for the box's version reply, which no box gives here.
    const auto reported = [](frmMain&) { testsupport::ModelValuesReported(); };
    const auto modal = [](const char* className) {
        return [className](frmMain&, const Seen& seen) { return seen.modals.contains(className); };
    };

    rows.push_back({"File > Load Config", [](frmMain& w) -> W { return w.cmdLoad; }, nothing,
                    [](frmMain&, const Seen& seen) {
                        return seen.fileDialogs == QList{platform::FileDialogRequest::Kind::Open};
                    }});
    rows.push_back({"File > Save Config", [](frmMain& w) -> W { return w.cmdSave; }, nothing,
                    [](frmMain&, const Seen& seen) {
                        return !seen.fileDialogs.isEmpty() &&
                               seen.fileDialogs.front() == platform::FileDialogRequest::Kind::Save;
                    }});
    rows.push_back(
        {"Serial > None", [](frmMain& w) -> W { return w.cmdCOM[0]; }, [](frmMain&) { ComPort = 3; },
         [](frmMain& w, const Seen&) {
             return ComPort == 0 && w.StatusBar->PanelText("Serial") == "NONE" && w.cmdCOM[0]->isChecked();
         }});
    for (int n = 1; n <= 16; ++n)
        rows.push_back(
            {QString("Serial > COM%1").arg(n), [n](frmMain& w) -> W { return w.cmdCOM[n]; }, nothing,
             [n](frmMain& w, const Seen&) {
                 return ComPort == n && w.StatusBar->PanelText("Serial") == QString("COM%1").arg(n) &&
                        w.cmdCOM[n]->isChecked() && !w.cmdCOM[0]->isChecked();
             }});
    rows.push_back({"Refresh", [](frmMain& w) -> W { return w.cmdRefresh; }, [](frmMain&) { Selezione = 7; },
                    [](frmMain&, const Seen&) { return IsRaised(CommandReadVersion) && Selezione == 0; }});
    rows.push_back({"Config > Language", [](frmMain& w) -> W { return w.cmdLanguageSelect; },
                    [](frmMain& w) {
                        w.cmdLanguageSelect->setChecked(false);
                        ShowLanguageWizard = 0;
                    },
                    [](frmMain&, const Seen&) { return ShowLanguageWizard == 1; }});
    rows.push_back({"Config > Splash", [](frmMain& w) -> W { return w.cmdSplash; },
                    [](frmMain& w) {
                        w.cmdSplash->setChecked(false);
                        ShowSplash = 0;
                    },
                    [](frmMain&, const Seen&) { return ShowSplash == 1; }});
    rows.push_back({"Config > Reset", [](frmMain& w) -> W { return w.cmdReset; }, nothing,
                    [](frmMain&, const Seen&) { return IsRaised(CommandReset); }});
    rows.push_back({"Config > Working Mode", [](frmMain& w) -> W { return w.cmdWorkingMode; }, reported,
                    modal("frmWorkingMode")});
    rows.push_back({"Config > Advanced", [](frmMain& w) -> W { return w.cmdAdvanced; },
                    [](frmMain& w) {
                        w.cmdAdvanced->setChecked(false);
                        AdvancedMode = 0;
                    },
                    [](frmMain&, const Seen&) { return AdvancedMode == 1 && IsRaised(CommandReadVersion); }});
    for (int i = 0; i <= 6; ++i)
        rows.push_back(
            {QString("Mode > item %1").arg(i), [i](frmMain& w) -> W { return w.cmdMode[i]; },
             [](frmMain&) { OutputMode = 9; },
             [i](frmMain&, const Seen&) { return IsRaised(CommandWriteMode) && OutputMode == i; }});
    rows.push_back({"NIT", [](frmMain& w) -> W { return w.cmdNIT; }, reported, modal("frmNIT")});
    rows.push_back(
        {"CI > Info", [](frmMain& w) -> W { return w.cmdCamInfo; }, nothing, modal("frmCommonInterface")});
    rows.push_back({"CI > Mode > Normal", [](frmMain& w) -> W { return w.cmdCamModeNormal; },
                    [](frmMain&) { CamMode = 5; },
                    [](frmMain&, const Seen&) { return IsRaised(CommandWriteCamMode) && CamMode == 0; }});
    rows.push_back({"CI > Mode > Reset", [](frmMain& w) -> W { return w.cmdCamModeReset; },
                    [](frmMain&) { CamMode = 5; },
                    [](frmMain&, const Seen&) { return IsRaised(CommandWriteCamMode) && CamMode == 1; }});
    rows.push_back(
        {"CI > Config", [](frmMain& w) -> W { return w.cmdCamConfig; }, reported, modal("frmCamConfig")});
    const char* codes[3] = {"eng", "ita", "fra"};
    for (int i = 0; i < 3; ++i)
        rows.push_back({QString("Language > ") + codes[i], [i](frmMain& w) -> W { return w.cmdLanguage[i]; },
                        [i, codes](frmMain&) { LanguageCode = codes[(i + 1) % 3]; },
                        [i, codes](frmMain& w, const Seen&) {
                            return LanguageCode == codes[i] && w.cmdLanguage[i]->isChecked();
                        }});
    rows.push_back({"? > Help", [](frmMain& w) -> W { return w.cmdHelp; },
                    [](frmMain&) {
                        LanguageCode = "eng";
                        HelpFile[0] = QString(TEST_SOURCE_DIR) + "/README.md";
                    },
                    [](frmMain&, const Seen& seen) { return seen.documents.size() == 1; }});
    rows.push_back({"? > About", [](frmMain& w) -> W { return w.cmdAbout; }, nothing, modal("frmAbout")});

    const char* tuneIn[2] = {"frmSintoniaSAT", "frmSintoniaDTT"};
    const char* tuneOut[2] = {"frmSintoniaTV", "frmSintoniaCable"};
    for (int side = 0; side < 2; ++side) {
        const QString s = side == 0 ? " A" : " B";
        rows.push_back({"Tune In" + s, [side](frmMain& w) -> W { return w.cmdTuneIn[side]; }, reported,
                        modal(tuneIn[side])});
        rows.push_back({"Tune Out" + s, [side](frmMain& w) -> W { return w.cmdTuneOut[side]; }, reported,
                        modal(tuneOut[side])});
        rows.push_back({"Add Service" + s, [side](frmMain& w) -> W { return w.cmdAddService[side]; }, nullptr,
                        [side](frmMain&, const Seen&) {
                            return IsRaised(CommandServiceAdd[side]) && ServiceAddId[side] == "1202";
                        }});
        rows.push_back(
            {"Remove Service" + s, [side](frmMain& w) -> W { return w.cmdRemoveService[side]; },
             [side](frmMain&) { ServiceSelection[side].OutputKey = QString("S%1%2").arg(side).arg(77); },
             [side](frmMain&, const Seen&) {
                 return IsRaised(CommandServiceRemove[side]) &&
                        ServiceRemoveKey[side] == QString("S%1%2").arg(side).arg(77);
             }});
        rows.push_back({"Remove All" + s, [side](frmMain& w) -> W { return w.cmdRemoveAllService[side]; },
                        [](frmMain&) { testsupport::SetNextAnswer(QMessageBox::Yes); },
                        [side](frmMain&, const Seen&) { return IsRaised(CommandServiceReset[side]); }});
        const auto noClearing = [side](frmMain&) { ClearInputTree[side] = False; };
        rows.push_back({"Filter CA" + s, [side](frmMain& w) -> W { return w.cmbServiceCA[side]; }, noClearing,
                        [side](frmMain&, const Seen&) {
                            return IsRaised(CommandReadListTuner[side]) && IsRaised(ClearInputTree[side]);
                        }});
        rows.push_back({"Filter Type" + s, [side](frmMain& w) -> W { return w.cmbServiceType[side]; },
                        noClearing,
                        [side](frmMain&, const Seen&) {
                            return IsRaised(CommandReadListTuner[side]) && IsRaised(ClearInputTree[side]);
                        }});
    }
    // Last: it ends the program.
    rows.push_back({"File > Exit", [](frmMain& w) -> W { return w.cmdExit; }, nothing,
                    [](frmMain&, const Seen&) { return app::ShutdownStarted(); }});
    return rows;
}

}  // namespace

TEST_F(MainWindowControlsTest, EveryMenuItemAndButtonDoesItsCommand) {
    frmMain& window = app::MainForm();
    for (const Control& control : Controls()) {
        SCOPED_TRACE(control.name.toStdString());
        // What the row before left to run (an activation after its dialog)
        // runs now, not after this row's command.
        QApplication::processEvents();
        ClearAllRequests();
        seen = Seen();
        if (control.before)
            control.before(window);
        else
            PickInputService(window, control.name.endsWith(" B") ? 1 : 0);
        Operate(control.widget(window));
        // A dialog the command opened has come and gone.
        QApplication::processEvents();
        EXPECT_TRUE(control.changed(window, seen))
            << "modal windows: " << seen.modals.join(", ").toStdString();
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
}
