// The dialogs of a box whose values are not read yet, end to end: the whole
// program against the simulated transmodulator. For each dialog that shows
// the box's values (Tune In, Tune Out, NIT, CI > Config, Config > Working
// Mode) the cable is moved to another box on a port that stays open, one
// that takes 700 ms for each answer, and right after its version reply the
// operator asks for the dialog once: it stays shut while the box has not
// reported its values, the status bar says what is missing and that it is
// being read (no routine report replaces that meanwhile), and nothing goes
// to the box. Once the box has reported them, the dialog opens by itself on
// them, and its accept press sends the box's own values back: none of the
// program's start values, none outside the dialog's limits.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/Forms.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmCamConfig.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmSintoniaTV.h"
#include "dialogs/frmWorkingMode.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// One dialog: the operator's press that opens it, the dialog, whether the
// box has reported its values, whether it shows the box's value, its accept
// button and the write the box receives (whole, or its beginning when it
// ends with ", ").
struct DialogRow {
    const char* name;
    std::function<void(frmMain&)> open;
    std::function<DialogFrame*()> dialog;
    std::function<bool()> reported;
    std::function<bool(DialogFrame&)> showsBoxValue;
    std::function<QPushButton*(DialogFrame&)> accept;
    QString write;
    DialogFrame::BoxRead waitsFor;  // the read the status bar names meanwhile
};

template <class Dialog>
Dialog& As(DialogFrame& dialog) {
    return *qobject_cast<Dialog*>(&dialog);
}

void Press(QPushButton* button) {
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

DialogRow TuneInSatellite(const QString& write) {
    return {"Tune In",
            [](frmMain& w) { Press(w.cmdTuneIn[0]); },
            [] { return &app::SatForm(); },
            [] { return OwnValues[0].Tuner; },
            [](DialogFrame& d) {
                frmSintoniaSAT& sat = As<frmSintoniaSAT>(d);
                return sat.txtFrequecySat->Value() == 11766 && sat.txtSymbolRate->Value() == 27500;
            },
            [](DialogFrame& d) { return As<frmSintoniaSAT>(d).cmdTuneSAT; },
            write,
            {StateReadTuner, 0}};
}

DialogRow TuneOut(const char* name, std::function<DialogFrame*()> dialog, double mhz,
                  std::function<QPushButton*(DialogFrame&)> accept,
                  std::function<NumericBox*(DialogFrame&)> frequency, const QString& write) {
    return {name,
            [](frmMain& w) { Press(w.cmdTuneOut[0]); },
            std::move(dialog),
            [] { return OwnValues[0].Channel; },
            [frequency, mhz](DialogFrame& d) { return frequency(d)->Value() == mhz; },
            std::move(accept),
            write,
            {StateReadChannel, 0}};
}

struct BoxCase {
    const char* name;
    QStringList identity;
    std::vector<DialogRow> rows;
};

void PrintTo(const BoxCase& box, std::ostream* out) { *out << box.name; }

std::vector<BoxCase> Boxes() {
    std::vector<BoxCase> boxes;
    boxes.push_back({"TwoInputsDvbtCam",
                     {"--hard", "4.00", "--soft", "4.00", "--input1", "SAT", "--input2", "SAT", "--mode",
                      "MULTIPLEXER", "--working-mode2", "5", "--output", "DVB-T", "--ci", "CAM"},
                     {TuneInSatellite("TUNER 0, 2016000, 27500, 999, 0, 1, 0"),
                      TuneOut(
                          "Tune Out DVB-T", [] { return &app::DvbtForm(); }, 482,
                          [](DialogFrame& d) { return As<frmSintoniaTV>(d).cmdTuneTV; },
                          [](DialogFrame& d) -> NumericBox* { return As<frmSintoniaTV>(d).txtFrequencyTV; },
                          "CHANNEL 482000, "),
                      {"NIT",
                       [](frmMain& w) { testsupport::ChooseItem(w.cmdNIT); },
                       [] { return &app::NitForm(); },
                       [] { return OwnValues[0].Nit; },
                       [](DialogFrame& d) {
                           frmNIT& nit = As<frmNIT>(d);
                           return nit.txtNetworkId->Value() == 3333 && nit.txtTransportId->Value() == 4444;
                       },
                       [](DialogFrame& d) { return As<frmNIT>(d).cmdChange; },
                       "SETNIT 0, 1, 3333, 1, 4444",
                       {StateReadNit, 0}},
                      {"CI > Config",
                       [](frmMain& w) { testsupport::ChooseItem(w.cmdCamConfig); },
                       [] { return &app::CamConfigForm(); },
                       [] { return CamSettingsRead; },
                       [](DialogFrame& d) {
                           frmCamConfig& cam = As<frmCamConfig>(d);
                           return cam.txtTimeoutTimer->Value() == 3000 &&
                                  cam.txtCaPmtToCaPmtDelay->Value() == 100;
                       },
                       [](DialogFrame& d) { return As<frmCamConfig>(d).cmdChange; },
                       "SETCAMWORKINGMODE 0, 1, 3000, 1000, 500, 100",
                       {StateReadCamMode, 0}},
                      {"Working Mode",
                       [](frmMain& w) { testsupport::ChooseItem(w.cmdWorkingMode); },
                       [] { return &app::WorkingModeForm(); },
                       [] { return WorkingModeRead; },
                       [](DialogFrame& d) { return As<frmWorkingMode>(d).Matrix == 1; },
                       [](DialogFrame& d) { return As<frmWorkingMode>(d).cmdApply; },
                       "SETMODE microchip, 1 ,5",
                       {StateReadWorkingMode, 0}}}});
    boxes.push_back(
        {"TerrestrialDvbc",
         {"--input1", "DTT", "--output", "DVB-C", "--ci", "FREE"},
         {{"Tune In",
           [](frmMain& w) { Press(w.cmdTuneIn[0]); },
           [] { return &app::DttForm(); },
           [] { return OwnValues[0].Tuner; },
           [](DialogFrame& d) { return As<frmSintoniaDTT>(d).txtFrequencyTV->Value() == 474; },
           [](DialogFrame& d) { return As<frmSintoniaDTT>(d).cmdTuneTV; },
           "TUNER 474000, ",
           {StateReadTuner, 0}},
          TuneOut(
              "Tune Out DVB-C", [] { return &app::CableForm(); }, 346,
              [](DialogFrame& d) { return As<frmSintoniaCable>(d).cmdTuneTV; },
              [](DialogFrame& d) -> NumericBox* { return As<frmSintoniaCable>(d).txtFrequencyTV; },
              "CHANNEL 346000, ")}});
    boxes.push_back(
        {"SatelliteDvbs",
         {"--input1", "SAT", "--output", "DVB-S", "--ci", "FREE"},
         {TuneOut(
             "Tune Out DVB-S", [] { return &app::SatOutForm(); }, 770,
             [](DialogFrame& d) { return As<frmSintoniaSATout>(d).cmdTuneTV; },
             [](DialogFrame& d) -> NumericBox* { return As<frmSintoniaSATout>(d).txtFrequencyTV; },
             "CHANNEL 770000, ")}});
    return boxes;
}

class DialogsBeforeBoxValuesE2ETest : public testsupport::BoxProgramTest,
                                      public ::testing::WithParamInterface<BoxCase> {
protected:
    static QString Msg() { return app::MainForm().StatusBar->PanelText("Msg"); }
};

bool AllReported(const std::vector<DialogRow>& rows) {
    for (const DialogRow& row : rows)
        if (!row.reported()) return false;
    return true;
}

}  // namespace

TEST_P(DialogsBeforeBoxValuesE2ETest, EachDialogOpensAtTheFirstClickOnceThisBoxReportedItsValues) {
    const BoxCase& c = GetParam();
    ASSERT_TRUE(home.SetReplyTimeout(2000));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgramOnBox(box, dir, c.identity + QStringList{"--serial", "11111"}));
    frmMain& window = app::MainForm();
    window.cmdAdvanced->trigger();
    ASSERT_EQ(AdvancedMode, 1);
    ASSERT_TRUE(WaitFor([&] { return AllReported(c.rows); }, testsupport::kDeadlineMs * 2))
        << Joined(box->Log());
    if (std::any_of(c.rows.begin(), c.rows.end(),
                    [](const DialogRow& row) { return row.name == QString("NIT"); })) {
        // NIT identifiers the box holds that are not the program's start values.
        NitRecord& nit = NitData[0];
        nit.RequestedNetworkIdState = nit.RequestedTransportIdState = 1;
        nit.RequestedNetworkId = 3333;
        nit.RequestedTransportId = 4444;
        RaiseWrite(StateWriteNit, 0, BoxChanges);
        ASSERT_TRUE(WaitFor([&] { return box->Log().contains("SETNIT 0, 1, 3333, 1, 4444"); }));
    }
    box->Control("fault delay-ms 700");
    const QRegularExpression writes("^(TUNER|CHANNEL|SETNIT|SETCAMWORKINGMODE|SETMODE)\\b");

    int serial = 22222;
    for (const DialogRow& row : c.rows) {
        SCOPED_TRACE(row.name);
        // The cable goes to another slow box, which the operator's Refresh reads.
        const QString other = QString::number(serial++);
        box->Control("serial " + other.toLatin1());
        testsupport::ChooseItem(window.cmdRefresh);
        ASSERT_TRUE(WaitFor([&] { return SerialNumber == other; }, testsupport::kDeadlineMs * 2));
        ASSERT_FALSE(row.reported()) << "read too soon for the test";
        const int before = static_cast<int>(box->Log().size());

        // One click: the dialog stays shut, and the status bar says why
        // until it opens.
        window.StatusBar->SetPanelText("Msg", "before");
        row.open(window);
        ASSERT_FALSE(row.dialog()->isVisible());
        const QString note = DialogFrame::ValuesNotReadText(row.waitsFor);
        EXPECT_TRUE(note.startsWith("The window opens once the box reports ") && !note.contains("(so far") &&
                    note.endsWith(" ..."))
            << note.toStdString();
        EXPECT_EQ(Msg(), note);
        QStringList shownMeanwhile;
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, [&] {
            if (!row.dialog()->isVisible()) shownMeanwhile << Msg();
        });
        sample.start(20);

        bool reportedWhenShown = false, showsBoxValue = false;
        QStringList writtenBeforeAccept;
        const bool shown = testsupport::AwaitDialogAndRun<DialogFrame>(
            std::function<DialogFrame*()>(row.dialog),
            [&](DialogFrame& dialog) {
                sample.stop();
                reportedWhenShown = row.reported();
                showsBoxValue = row.showsBoxValue(dialog);
                writtenBeforeAccept = box->LogFrom(before).filter(writes);
                QTest::mouseClick(row.accept(dialog), Qt::LeftButton);
                EXPECT_FALSE(dialog.isVisible());
            },
            testsupport::kDeadlineMs * 3);
        sample.stop();
        ASSERT_TRUE(shown) << Joined(box->LogFrom(before));
        EXPECT_TRUE(reportedWhenShown);
        EXPECT_TRUE(showsBoxValue);
        EXPECT_TRUE(writtenBeforeAccept.isEmpty()) << Joined(writtenBeforeAccept);
        shownMeanwhile.removeDuplicates();
        EXPECT_EQ(shownMeanwhile, QStringList{note}) << Joined(shownMeanwhile);

        QString sent;
        EXPECT_TRUE(WaitFor([&] {
            const QStringList lines = box->LogFrom(before).filter(writes);
            sent = lines.value(0);
            return !sent.isEmpty();
        })) << Joined(box->LogFrom(before));
        if (row.write.endsWith(", "))
            EXPECT_TRUE(sent.startsWith(row.write)) << sent.toStdString();
        else
            EXPECT_EQ(sent, row.write);
        // What it sent is read back before the next box is put on the line.
        const QRegularExpression poll("^STATUS\\b");
        ASSERT_TRUE(
            WaitFor([&] { return AllReported(c.rows) && box->LogFrom(before).filter(poll).size() >= 3; },
                    testsupport::kDeadlineMs * 2))
            << Joined(box->LogFrom(before));
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, DialogsBeforeBoxValuesE2ETest, ::testing::ValuesIn(Boxes()),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.name);
                         });
