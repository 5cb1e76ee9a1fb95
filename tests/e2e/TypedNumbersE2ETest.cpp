// Numbers typed into the tuning and NIT dialogs end to end: the whole program
// against the simulated transmodulator, under English, Italian and French
// locales. The operator types into a field and presses Tune (or Change)
// straight away, without leaving the field first.
// - "," and "." are both the decimal mark of a fraction field: the box gets
//   the frequency as typed, with the first press.
// - A number outside the field's range, a fraction in a whole-number field
//   and an emptied field are corrected in the field by that press, which
//   sends nothing: the dialog stays open showing the corrected value, and the
//   next press sends exactly that.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "common/ProgramHome.h"
#include "common/SatDialogDriving.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaDTT.h"
#include "dialogs/frmSintoniaSAT.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmSintoniaTV.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/TabSet.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

// Which dialog a row drives: the button that opens it, the box typed into
// and its accept button.
enum class Field { CableFrequency, SatOutFrequency, DvbtFrequency, TerrestrialInFrequency, SatFrequency };

struct Opened {
    DialogFrame* dialog = nullptr;
    NumericBox* box = nullptr;
    QPushButton* accept = nullptr;
};

class TypedNumbersE2ETest : public testsupport::BoxProgramTest {
protected:
    // The box with the given identity on COM1; the program starts under the
    // locale and connects.
    void Start(const char* locale, const QStringList& identity) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        ASSERT_NO_FATAL_FAILURE(
            testsupport::StartProgramOnBox(box, dir, identity + QStringList{"--download-ms", "300"}));
        // The program takes its decimal separator from the locale.
        DecimalSeparator = QLocale().decimalPoint();
        ASSERT_TRUE(WaitFor([] { return !SoftVersion.isEmpty(); }));
    }

    static QStringList Identity(Field field) {
        switch (field) {
            case Field::CableFrequency:
                return {"--input1", "SAT", "--output", "DVB-C", "--ci", "FREE"};
            case Field::SatOutFrequency:
                return {"--input1", "SAT", "--output", "DVB-S", "--ci", "FREE"};
            case Field::DvbtFrequency:
                return {"--input1", "SAT", "--output", "DVB-T", "--ci", "FREE"};
            case Field::TerrestrialInFrequency:
                return {"--input1", "DTT", "--output", "DVB-T", "--ci", "FREE"};
            case Field::SatFrequency:
                break;
        }
        return {"--input1", "SAT", "--output", "DVB-T", "--ci", "FREE"};
    }

    static QPushButton* Opener(Field field) {
        frmMain& window = app::MainForm();
        return field == Field::TerrestrialInFrequency || field == Field::SatFrequency ? window.cmdTuneIn[0]
                                                                                      : window.cmdTuneOut[0];
    }

    static Opened Find(Field field) {
        switch (field) {
            case Field::CableFrequency: {
                frmSintoniaCable& d = app::CableForm();
                return {&d, d.txtFrequencyTV, d.cmdTuneTV};
            }
            case Field::SatOutFrequency: {
                frmSintoniaSATout* d = app::SatOutFormIfCreated();
                if (!d) return {};
                return {d, d->txtFrequencyTV, d->cmdTuneTV};
            }
            case Field::DvbtFrequency: {
                frmSintoniaTV& d = app::DvbtForm();
                return {&d, d.txtFrequencyTV, d.cmdTuneTV};
            }
            case Field::TerrestrialInFrequency: {
                frmSintoniaDTT& d = app::DttForm();
                return {&d, d.txtFrequencyTV, d.cmdTuneTV};
            }
            case Field::SatFrequency: {
                frmSintoniaSAT& d = app::SatForm();
                return {&d, d.txtFrequecySat, d.cmdTuneSAT};
            }
        }
        return {};
    }

    // Presses the button that opens the field's dialog; whileShown gets it.
    static bool Open(Field field, const std::function<void(const Opened&)>& whileShown) {
        QPushButton* button = Opener(field);
        if (!WaitFor([&] { return button->isEnabled(); })) return false;
        return testsupport::OpenDialogAndRun<DialogFrame>(
            [button] { testsupport::PressButton(button); }, [field] { return Find(field).dialog; },
            [field, &whileShown](DialogFrame&) { whileShown(Find(field)); }, testsupport::kDeadlineMs * 2);
    }
};

// The operator enters the field, deletes its text, types and stays in it.
void TypeWithoutLeaving(NumericBox* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

const char* WriteOf(Field field) {
    return field == Field::TerrestrialInFrequency || field == Field::SatFrequency ? "TUNER" : "CHANNEL";
}

QStringList Writes(const QStringList& log, Field field) {
    return log.filter(QRegularExpression(QStringLiteral("^%1 ").arg(QLatin1String(WriteOf(field)))));
}

struct TypedCase {
    const char* name;
    const char* locale;
    Field field;
    const char* typed;
    const char* shown;  // the field after the first press
    bool firstPressSends;
    const char* sent;  // the start of the write the box receives
};

void PrintTo(const TypedCase& row, std::ostream* out) { *out << row.name; }

class TypedNumberE2E : public TypedNumbersE2ETest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedNumberE2E, TheBoxGetsTheValueTheFieldShows) {
    const TypedCase& row = GetParam();
    Start(row.locale, Identity(row.field));
    AdvancedMode = 1;
    const qsizetype before = box->Log().size();
    bool stayedOpen = false;
    ASSERT_TRUE(Open(row.field, [&](const Opened& dialog) {
        TypeWithoutLeaving(dialog.box, QString::fromUtf8(row.typed));
        QTest::mouseClick(dialog.accept, Qt::LeftButton);
        if (!dialog.dialog->isVisible()) return;
        stayedOpen = true;
        EXPECT_EQ(dialog.box->text().toStdString(), row.shown);
        // Nothing was asked of the box while the dialog is up.
        EXPECT_FALSE(IsRaised(CommandWriteChannel));
        EXPECT_FALSE(IsRaised(CommandWriteTuner[0]));
        QTest::mouseClick(dialog.accept, Qt::LeftButton);
        EXPECT_FALSE(dialog.dialog->isVisible()) << "the second press sends";
    }));
    EXPECT_EQ(stayedOpen, !row.firstPressSends);
    ASSERT_TRUE(WaitFor([&] { return !Writes(box->LogFrom(before), row.field).isEmpty(); }))
        << Joined(box->LogFrom(before));
    const QStringList writes = Writes(box->LogFrom(before), row.field);
    ASSERT_EQ(writes.size(), 1) << Joined(writes);
    EXPECT_TRUE(writes[0].startsWith(QString::fromLatin1(row.sent))) << writes[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TypedNumberE2E,
    ::testing::Values(
        // Both marks in every locale, sent by the first press.
        TypedCase{"CableCommaInEnglish", "en_US", Field::CableFrequency, "474,5", "", true,
                  "CHANNEL 474500, 2, 1, 6900"},
        TypedCase{"CableFullStopInItalian", "it_IT", Field::CableFrequency, "474.5", "", true,
                  "CHANNEL 474500, 2, 1, 6900"},
        TypedCase{"CableCommaInFrench", "fr_FR", Field::CableFrequency, "474,5", "", true,
                  "CHANNEL 474500, 2, 1, 6900"},
        TypedCase{"TerrestrialInCommaInEnglish", "en_US", Field::TerrestrialInFrequency, "530,166", "", true,
                  "TUNER 530166, "},
        TypedCase{"DvbtCommaInEnglish", "en_US", Field::DvbtFrequency, "618,5", "", true, "CHANNEL 618500, "},
        TypedCase{"DvbtCommaInItalian", "it_IT", Field::DvbtFrequency, "618,5", "", true, "CHANNEL 618500, "},
        TypedCase{"DvbtFullStopInFrench", "fr_FR", Field::DvbtFrequency, "626.25", "", true,
                  "CHANNEL 626250, "},
        TypedCase{"SatOutCommaInEnglish", "en_US", Field::SatOutFrequency, "720,5", "", true,
                  "CHANNEL 720500, "},
        // Outside the range: shown corrected by the first press, sent by the second.
        TypedCase{"CableAboveInEnglish", "en_US", Field::CableFrequency, "2000", "858.000", false,
                  "CHANNEL 858000, 2, 1, 6900"},
        TypedCase{"CableBelowInEnglish", "en_US", Field::CableFrequency, "20", "48.000", false,
                  "CHANNEL 48000, 2, 1, 6900"},
        TypedCase{"TerrestrialInAboveInItalian", "it_IT", Field::TerrestrialInFrequency, "2000", "858,000",
                  false, "TUNER 858000, "},
        TypedCase{"TerrestrialInBelowInFrench", "fr_FR", Field::TerrestrialInFrequency, "12", "48,000", false,
                  "TUNER 48000, "},
        TypedCase{"SatOutAboveWithACommaInEnglish", "en_US", Field::SatOutFrequency, "1200,5", "858.000",
                  false, "CHANNEL 858000, "},
        TypedCase{"DvbtAboveInItalian", "it_IT", Field::DvbtFrequency, "2000", "858,000", false,
                  "CHANNEL 858000, "},
        // The satellite frequency is a whole number of MHz: a fraction is
        // dropped in the field, not joined to it (the box starts on the
        // 9750 MHz oscillator: 11722 MHz is 1972 MHz on the cable).
        TypedCase{"SatelliteFractionInEnglish", "en_US", Field::SatFrequency, "11722,5", "11722", false,
                  "TUNER 1972000, "},
        TypedCase{"SatelliteFractionInItalian", "it_IT", Field::SatFrequency, "11722.5", "11722", false,
                  "TUNER 1972000, "},
        TypedCase{"SatelliteAboveInFrench", "fr_FR", Field::SatFrequency, "20000", "12750", false,
                  "TUNER 3000000, "}),
    [](const auto& info) { return std::string(info.param.name); });

// The NIT dialog of a two-input box in advanced mode, Network Id Bypass
// unticked: the id written is the one the field shows.
struct NitTypedCase {
    const char* name;
    const char* locale;
    const char* typed;  // "" empties the field
    const char* shown;  // the field after the first Change
    const char* sent;
};

void PrintTo(const NitTypedCase& row, std::ostream* out) { *out << row.name; }

class NitTypedE2E : public TypedNumbersE2ETest, public ::testing::WithParamInterface<NitTypedCase> {};

TEST_P(NitTypedE2E, ChangeWritesTheIdTheFieldShows) {
    const NitTypedCase& row = GetParam();
    Start(row.locale, {"--input2", "SAT", "--mode", "REMULTIPLEXER"});
    frmMain& window = app::MainForm();
    window.cmdAdvanced->trigger();
    ASSERT_EQ(AdvancedMode, 1);
    // The dialog opens on the NIT the box reported.
    ASSERT_TRUE(WaitFor(
        [&] { return window.cmdNIT->isEnabled() && window.cmdNIT->isVisible() && OwnValues[1].Nit; }));
    window.TableInput->SetTab(1);

    // The network id is set to 4660 first.
    qsizetype before = box->Log().size();
    const auto change = [](frmNIT& dialog, const std::function<void()>& edit) {
        edit();
        QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
    };
    ASSERT_TRUE(testsupport::TriggerOpening<frmNIT>(
        window.cmdNIT, app::NitForm(),
        [&](frmNIT& dialog) {
            change(dialog, [&] {
                testsupport::ClickMark(dialog.chkNetworkId);
                TypeWithoutLeaving(dialog.txtNetworkId, "4660");
            });
        },
        testsupport::kDeadlineMs * 2));
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(before).contains("SETNIT 1, 1, 4660, 0, 0"); }))
        << Joined(box->LogFrom(before));
    ASSERT_TRUE(WaitFor([] { return NitData[1].NetworkId == 4660; }));

    before = box->Log().size();
    bool stayedOpen = false;
    ASSERT_TRUE(testsupport::TriggerOpening<frmNIT>(
        window.cmdNIT, app::NitForm(),
        [&](frmNIT& dialog) {
            EXPECT_EQ(dialog.txtNetworkId->text(), "4660");
            change(dialog, [&] { TypeWithoutLeaving(dialog.txtNetworkId, QString::fromUtf8(row.typed)); });
            if (!dialog.isVisible()) return;
            stayedOpen = true;
            EXPECT_EQ(dialog.txtNetworkId->text().toStdString(), row.shown);
            EXPECT_FALSE(IsRaised(CommandWriteNit[1]));
            QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible()) << "the second Change sends";
        },
        testsupport::kDeadlineMs * 2));
    EXPECT_TRUE(stayedOpen);
    ASSERT_TRUE(WaitFor([&] {
        return !box->LogFrom(before).filter(QRegularExpression("^SETNIT")).isEmpty();
    })) << Joined(box->LogFrom(before));
    EXPECT_EQ(box->LogFrom(before).filter(QRegularExpression("^SETNIT")), QStringList{QString(row.sent)});
}

INSTANTIATE_TEST_SUITE_P(
    Ids, NitTypedE2E,
    ::testing::Values(NitTypedCase{"EmptiedGetsItsValueBack", "en_US", "", "4660", "SETNIT 1, 1, 4660, 0, 0"},
                      NitTypedCase{"LettersGetItsValueBack", "it_IT", "abc", "4660",
                                   "SETNIT 1, 1, 4660, 0, 0"},
                      NitTypedCase{"AboveTheRange", "fr_FR", "99999", "65535", "SETNIT 1, 1, 65535, 0, 0"},
                      NitTypedCase{"AFractionIsDropped", "en_US", "12,5", "12", "SETNIT 1, 1, 12, 0, 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A DVB-T output of hardware 4.10 reports no transmission mode and no
// in-depth interleaver: the dialog shows neither, as the main window, and
// Tune sends the frequency typed.
TEST_F(TypedNumbersE2ETest, DvbtDialogLeavesTheModeTheBoxDoesNotReportBlank) {
    Start("en_US", {"--input1", "SAT", "--output", "DVB-T", "--ci", "FREE", "--hard", "4.10"});
    frmMain& window = app::MainForm();
    window.cmdAdvanced->trigger();
    ASSERT_TRUE(WaitFor([] { return OutputData[0].DvbtFrequency == 482; }));
    const qsizetype before = box->Log().size();
    ASSERT_TRUE(Open(Field::DvbtFrequency, [&](const Opened&) {
        frmSintoniaTV& dialog = app::DvbtForm();
        EXPECT_EQ(dialog.cmbMode->currentIndex(), -1);
        EXPECT_EQ(dialog.cmbMode->currentText(), "");
        EXPECT_FALSE(dialog.chkInDepth->isChecked());
        EXPECT_FALSE(dialog.cmbMode->isEnabled());
        EXPECT_NE(dialog.cmbGuard->currentText(), "") << "what the box reports is shown";
        TypeWithoutLeaving(dialog.txtFrequencyTV, "618,5");
        QTest::mouseClick(dialog.cmdTuneTV, Qt::LeftButton);
    }));
    ASSERT_TRUE(WaitFor([&] { return !Writes(box->LogFrom(before), Field::DvbtFrequency).isEmpty(); }))
        << Joined(box->LogFrom(before));
    EXPECT_TRUE(Writes(box->LogFrom(before), Field::DvbtFrequency)[0].startsWith("CHANNEL 618500, "));
}

}  // namespace
