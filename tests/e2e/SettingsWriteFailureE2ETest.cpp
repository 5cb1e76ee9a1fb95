// Writes the box refuses or leaves unanswered, end to end: the whole program
// against the simulated transmodulator. The operator changes the NIT, the
// CAM settings, the output mode or the working mode; the box refuses the write or does not answer it, the
// program reads the box again, and the status bar keeps saying what went wrong in the operator's language
// while the reads report their success. A save's note of what it left out stays as well, and a box of the
// output-mode firmware is asked its mode once the menus are set for it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

QString Msg() { return app::MainForm().StatusBar->PanelText("Msg"); }

// The STATUS polls among the lines, of either side.
qsizetype Polls(const QStringList& log) { return log.filter(QRegularExpression("^STATUS")).size(); }

struct WriteCase {
    const char* name;
    QStringList box;    // the box's identity
    const char* fault;  // set on the box before the write
    int language;       // 0 English, 1 Italian, 2 French
    const char* write;  // the beginning of the write the box receives
    const char* read;   // a read of the refresh that follows
    const char* shown;  // the status text that stays
};

void PrintTo(const WriteCase& row, std::ostream* out) { *out << row.name; }

class SettingsWriteFailureE2E : public testsupport::BoxProgramTest,
                                public ::testing::WithParamInterface<WriteCase> {
protected:
    template <class Dialog>
    static bool Open(QAction* item, Dialog& dialog, const std::function<void(Dialog&)>& whileShown) {
        return testsupport::TriggerOpening<Dialog>(item, dialog, whileShown, testsupport::kDeadlineMs * 2);
    }

    // Opens the dialog of the write and presses its button (the Mode menu
    // writes at once).
    static bool Write(const QString& write) {
        frmMain& window = app::MainForm();
        if (write.startsWith("SETNIT"))
            return Open<frmNIT>(window.cmdNIT, app::NitForm(), [](frmNIT& d) {
                testsupport::ClickMark(d.chkNetworkId);
                testsupport::TypeAndLeave(d.txtNetworkId, "4660");
                QTest::mouseClick(d.cmdChange, Qt::LeftButton);
            });
        if (write.startsWith("SETCAMWORKINGMODE"))
            return Open<frmCamConfig>(window.cmdCamConfig, app::CamConfigForm(), [](frmCamConfig& d) {
                d.optCamMode[2]->click();
                QTest::mouseClick(d.cmdChange, Qt::LeftButton);
            });
        if (write.startsWith("SETMODE"))
            return Open<frmWorkingMode>(window.cmdWorkingMode, app::WorkingModeForm(), [](frmWorkingMode& d) {
                d.cmbWorkingMode->setCurrentIndex(1);
                QTest::mouseClick(d.cmdApply, Qt::LeftButton);
            });
        window.cmdMode[2]->trigger();
        return true;
    }

    // The program started against a box of the row's kind, in the row's
    // language, and the row's write made once with the box's fault set:
    // the write went out once, and the reads and polls after it are done.
    void RefusedWrite(const WriteCase& row) {
        ASSERT_TRUE(home.SetReplyTimeout(400));
        ASSERT_NO_FATAL_FAILURE(
            testsupport::StartProgramOnBox(box, dir, row.box + QStringList{"--download-ms", "300"}));
        frmMain& window = app::MainForm();
        ASSERT_TRUE(WaitFor([] { return !SoftVersion.isEmpty(); }));
        window.cmdAdvanced->trigger();
        ASSERT_EQ(AdvancedMode, 1);
        window.cmdLanguage[row.language]->trigger();
        const QString write = row.write;
        QAction* item = write.startsWith("SETNIT")              ? window.cmdNIT
                        : write.startsWith("SETCAMWORKINGMODE") ? window.cmdCamConfig
                        : write.startsWith("SETMODE")           ? window.cmdWorkingMode
                                                                : window.menuMode->menuAction();
        ASSERT_TRUE(WaitFor([&] { return item->isEnabled() && item->isVisible(); }));
        // The box has been read whole since the advanced mode came on.
        ASSERT_TRUE(WaitFor([&] { return Polls(box->Log()) >= 8; }));
        box->Control(row.fault);
        WriteAndRead(row, 1);
    }

    // Makes the row's write and waits for the polls after it, and after a
    // refused write for the row's read; the box has received the write
    // `times` times.
    void WriteAndRead(const WriteCase& row, int times, bool refused = true) {
        const QString write = row.write;
        const qsizetype before = box->Log().size();
        ASSERT_TRUE(Write(write));
        const QRegularExpression sent("^" + QRegularExpression::escape(write) + ".*");
        ASSERT_TRUE(WaitFor([&] {
            const QStringList log = box->LogFrom(before);
            const qsizetype at = log.indexOf(sent);
            return at >= 0 && (!refused || log.indexOf(row.read, at) > at) && Polls(log.mid(at)) >= 3;
        })) << Joined(box->LogFrom(before));
        EXPECT_EQ(box->Log().filter(sent).size(), times) << Joined(box->LogFrom(before));
    }
};

// The box refuses the write, or ignores it (the reply time-out ends it), and
// the program reads it again: the failure stays on the status bar, in the
// operator's language, through the reads that follow and the polls after them.
TEST_P(SettingsWriteFailureE2E, TheFailureStaysSaidAfterTheRefresh) {
    const WriteCase& row = GetParam();
    RefusedWrite(row);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Msg().toStdString(), QString::fromUtf8(row.shown).toStdString());
}

const QStringList kNitBox{"--input2", "NONE", "--soft", "3.50"};
const QStringList kCamBox{"--hard", "3.10", "--soft", "4.00", "--ci", "CAM"};
const QStringList kModeBox{"--hard", "2.20", "--soft", "2.21", "--input2", "NONE"};
const QStringList kWorkingModeBox{"--input2", "DTT", "--hard", "4.00", "--soft", "4.00"};

INSTANTIATE_TEST_SUITE_P(
    Writes, SettingsWriteFailureE2E,
    ::testing::Values(
        WriteCase{"NitRefused", kNitBox, "fault nit-refuse 1", 0, "SETNIT", "GETLISTTUNER",
                  "ERROR send NIT status Request !!!"},
        WriteCase{"CamSettingsRefused", kCamBox, "fault cam-config-refuse 1", 1, "SETCAMWORKINGMODE",
                  "GETLISTTUNER", "ERRORE invio richiesta modalità reset CAM !!!"},
        WriteCase{"WorkingModeRefused", kWorkingModeBox, "fault setmode-refuse 1", 2, "SETMODE microchip",
                  "VERSION", "Écriture mode de fonctionnement refusée par l'appareil (ERROR 99) !!!"},
        WriteCase{"ModeRefused", kModeBox, "fault mode-refuse 1", 2, "MODE 2", "GETLISTTUNER",
                  "ERREUR d'envoi de la demande d'état du mode !!!"},
        WriteCase{"NitUnanswered", kNitBox, "fault nit-no-reply 1", 1, "SETNIT", "GETLISTTUNER",
                  "ERRORE invio richiesta stato NIT !!!"},
        WriteCase{"WorkingModeUnanswered", kWorkingModeBox, "fault setmode-no-reply 1", 0,
                  "SETMODE microchip", "VERSION", "Working mode write not answered by the box !!!"}),
    [](const auto& info) { return std::string(info.param.name); });

// On a box of two inputs, whose polls change the side of the link between
// the two writes: the box refuses the write once, the operator makes it again
// and it goes through, and the failure leaves the status bar.
class SettingsWriteRetryE2E : public SettingsWriteFailureE2E {};

TEST_P(SettingsWriteRetryE2E, AWriteThatGoesThroughOnTheRetryEndsTheFailure) {
    const WriteCase& row = GetParam();
    RefusedWrite(row);
    if (HasFatalFailure()) return;
    ASSERT_EQ(Msg().toStdString(), QString::fromUtf8(row.shown).toStdString());
    WriteAndRead(row, 2, false);
    EXPECT_NE(Msg().toStdString(), QString::fromUtf8(row.shown).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Retries, SettingsWriteRetryE2E,
    ::testing::Values(
        WriteCase{"WorkingMode", kWorkingModeBox, "fault setmode-refuse 1", 0, "SETMODE microchip", "VERSION",
                  "Working mode write refused by the box (ERROR 99) !!!"},
        WriteCase{"Mode", QStringList{"--hard", "2.20", "--soft", "2.21", "--input2", "DTT"},
                  "fault mode-refuse 1", 1, "MODE 2", "GETLISTTUNER 0",
                  "ERRORE invio richiesta stato modalità !!!"},
        WriteCase{"CamSettings",
                  QStringList{"--hard", "3.10", "--soft", "4.00", "--ci", "CAM", "--input2", "SAT"},
                  "fault cam-config-refuse 1", 2, "SETCAMWORKINGMODE", "GETLISTTUNER 0",
                  "ERREUR d'envoi de la demande de mode de réinitialisation CAM !!!"}),
    [](const auto& info) { return std::string(info.param.name); });

class LinkTextsE2ETest : public testsupport::BoxProgramTest {};

// A box of the output-mode firmware in advanced mode is asked its output
// mode once the connect has set the menus for it, and a save holds it.
TEST_F(LinkTextsE2ETest, AnOutputModeBoxIsAskedItsModeAfterTheConnect) {
    {
        QFile ini(home.ConfigFolder() + "config.ini");
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QByteArray text = ini.readAll();
        ini.close();
        text.replace("advanced=0", "advanced=1");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
    }
    box = std::make_unique<Devsim>(
        dir, 1, QStringList{"--hard", "2.20", "--soft", "2.21", "--input2", "NONE", "--download-ms", "300"});
    ASSERT_TRUE(box->Started());
    ASSERT_TRUE(app::StartProgram());
    ASSERT_EQ(AdvancedMode, 1);
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return box->Log().contains("GETMODE"); })) << Joined(box->Log());
    ASSERT_TRUE(WaitFor([] { return OutputModeRead; }));
    EXPECT_TRUE(window.menuMode->menuAction()->isEnabled());

    const QString path = home.ConfigFolder() + "mode.s2t";
    platform::SetFileDialogAnswerer(
        [&](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
    window.cmdSave->trigger();
    platform::SetFileDialogAnswerer(nullptr);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[mode]"));
}

// The note of a save that left values out stays on the status bar while
// the reads that follow report their success.
TEST_F(LinkTextsE2ETest, ASavesNoteOfWhatItLeftOutStays) {
    box = std::make_unique<Devsim>(dir, 1, QStringList{"--input2", "NONE", "--download-ms", "300"});
    ASSERT_TRUE(box->Started());
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return window.cmdSave->isEnabled() && InputData[0].SatFrequency == 11766; }));
    ASSERT_TRUE(WaitFor([&] { return Polls(box->Log()) >= 4; }));
    const QString path = home.ConfigFolder() + "plain.s2t";
    platform::SetFileDialogAnswerer(
        [&](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
    window.cmdSave->trigger();
    platform::SetFileDialogAnswerer(nullptr);
    const QString note =
        "Config file saved without NIT (not asked of the box) in " + path + ".";
    ASSERT_EQ(Msg().toStdString(), note.toStdString());
    // The input's service list is read again, and the box polled after it.
    const qsizetype before = box->Log().size();
    CommandReadListTuner[0] = True;
    ASSERT_TRUE(WaitFor([&] {
        const QStringList log = box->LogFrom(before);
        const qsizetype at = log.indexOf("GETLISTTUNER");
        return at >= 0 && Polls(log.mid(at)) >= 2;
    })) << Joined(box->LogFrom(before));
    EXPECT_EQ(Msg().toStdString(), note.toStdString());
}

}  // namespace
