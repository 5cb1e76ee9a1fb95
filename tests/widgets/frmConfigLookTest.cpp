// The apply dialog as the operator sees it for each kind of input and
// output, in every language, with the longest lines a run writes under it:
// every text whole, at a readable size, and the log line clear of both
// buttons. With CONFIGURATOR_SCREENSHOT_DIR set, each window is also saved
// there as a PNG (tools/screenshot-apply.sh).
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "configfiles/ConfigTexts.h"
#include "configfiles/PendingConfig.h"
#include "configfiles/frmConfig.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "widgets/TextFitting.h"
#include "widgets/WidgetTestSupport.h"

namespace dialogtest {
void RunModal(DialogFrame& dialog, const std::function<void()>& whileShown, QWidget* owner = nullptr);
}  // namespace dialogtest

using configfiles::PendingConfig;
using namespace model;

namespace {

struct ApplyLook {
    const char* file;
    const char *input, *output;
    bool dual;
    int side;
};

const ApplyLook kApplyLooks[] = {
    {"satellite-dvbt", "SAT", "DVB-T", false, 0},    {"satellite-twin-dvbt", "SAT", "DVB-T", true, 0},
    {"terrestrial-b-dvbt", "DTT", "DVB-T", true, 1}, {"terrestrial-dvbc", "DTT", "DVB-C", false, 0},
    {"asi-dvbs", "ASI", "DVB-S", false, 0},
};

// The longest pending values each label can be given.
void SetLongestPending() {
    PendingConfig.InFrequency = 12750;
    PendingConfig.InSymbolRate = 45000;
    PendingConfig.InPolarization = 2;
    PendingConfig.InTone = 1;
    PendingConfig.InOscillator = 1;
    PendingConfig.InChannelName = "UHF 69";
    PendingConfig.InBand = 0;
    PendingConfig.OutFrequency[0] = PendingConfig.OutFrequency[1] = 858;
    PendingConfig.OutChannelName[0] = PendingConfig.OutChannelName[1] = "UHF 69";
    PendingConfig.OutInDepth = 0;
    PendingConfig.OutCellIdStatus = 1;
    PendingConfig.OutCellIdValue = 65535;
    PendingConfig.OutMapping = 4;
    PendingConfig.OutRolloff = 2;
    PendingConfig.OutSymbolRate = 45000;
    configfiles::ServiceEntry service;
    service.ServiceId = 65535;
    service.Lcn = 999;
    service.DecryptFlag = 1;
    service.ServiceName = " Rai News 24 HD";
    PendingConfig.Services = {service, service};
}

// The short notes of a load that refused many values, or left many keys
// without a value to send.
QStringList ManyRefusals() {
    configfiles::PendingConfigRecord many;
    for (int i = 0; i < 100; ++i)
        many.Refused.append(
            {"service", "SID" + QString::number(i), configfiles::RefusedValue::Part::Lcn, "1000", false});
    QStringList notes{configfiles::RefusalNoteOf(many).Short};
    many.Unsendable = many.Refused;
    notes << configfiles::RefusalNoteOf(many).Short;
    return notes;
}

// The lines a run writes, each with the longest ending it can get.
QStringList RunLines() {
    const auto T = [](int n) { return DialogFrame::Text(n); };
    const QString failed = " ... " + T(85) + ".";
    const QString skipped = " ... " + configfiles::SkippedText(configfiles::GroupState::Incomplete);
    const QString otherForm = " ... " + configfiles::OtherCamFormText(configfiles::ConfigGroup::CamSettings);
    return ManyRefusals() + QStringList{
                                T(222) + skipped,
                                T(223) + skipped,
                                T(235) + skipped,
                                T(235) + otherForm,
                                T(235) + " ... " + configfiles::NoCamSlotText(),
                                T(88) + " ... " + configfiles::NoServiceSendableText(),
                                T(80) + failed,
                                T(81) + " (" + T(17) + " 65535 -> 45000 Ksym/s)" + failed,
                                T(82) + "." + T(85) + ".",
                                T(83) + failed,
                                T(88) + " : 65535 ... " + T(85) + " !!!",
                                T(88) + " : 65535 ... " + T(84) + ".",
                                T(222) + " : 255" + failed,
                                T(223) + failed,
                                T(235) + failed,
                                T(86) + ".",
                                T(87) + " !!!",
                            };
}

class frmConfigLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToStart();
        DecimalSeparator = ".";
        PendingConfig = configfiles::PendingConfigRecord{};
    }
    void TearDown() override { ResetToStart(); }

    void Open(int side, const std::function<void()>& whileShown) {
        dialog.ChannelSelect = static_cast<std::int16_t>(side);
        dialogtest::RunModal(dialog, whileShown);
    }

    frmConfig dialog;
};

}  // namespace

TEST_F(frmConfigLookTest, EveryTextFitsForEveryKindInEveryLanguage) {
    for (const ApplyLook& look : kApplyLooks) {
        for (const char* language : {"eng", "ita", "fra"}) {
            SCOPED_TRACE(std::string(look.file) + " " + language);
            LanguageCode = language;
            InputType[look.side] = look.input;
            OutputType[look.side] = look.output;
            DualInput = look.dual ? True : False;
            SetLongestPending();
            Open(look.side, [&] {
                textfit::ExpectTextsFit(&dialog);
                QString longest;
                for (const QString& line : RunLines()) {
                    SCOPED_TRACE(line.toStdString());
                    emit dialog.Sequence.Log(line, false);
                    textfit::ExpectTextsFit(&dialog);
                    if (line.size() > longest.size()) longest = line;
                }
                emit dialog.Sequence.Log(longest, false);
                const QByteArray folder = qgetenv("CONFIGURATOR_SCREENSHOT_DIR");
                if (!folder.isEmpty()) {
                    QDir().mkpath(QString::fromLocal8Bit(folder));
                    const QString path = QString("%1/apply-%2-%3.png")
                                             .arg(QString::fromLocal8Bit(folder), look.file, language);
                    EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
                }
                dialog.cmdExit->click();
            });
        }
    }
}

// The verdict of a failed run with the steps that failed, in every
// language: the line fits the label at a readable size; when it cannot name
// every step, it names the first ones and the number of the others, and the
// tooltip holds the whole list.
TEST_F(frmConfigLookTest, AFailedVerdictNamingItsStepsFitsInEveryLanguage) {
    InputType[0] = "SAT";
    OutputType[0] = "DVB-T";
    const auto T = [](int n) { return DialogFrame::Text(n); };
    for (const char* language : {"eng", "ita", "fra"}) {
        LanguageCode = language;
        const QString verdict = T(87) + " !!!";
        const QString code = " (ERROR 99)";
        QStringList manyServices;
        for (int i = 0; i < 40; ++i)
            manyServices << configfiles::FailedStepText(T(88) + " : " + QString::number(65000 + i), 64,
                                                        false);
        const struct {
            const char* name;
            QString reason;
            QStringList steps;
            bool whole;  // every step named on the line itself
        } cases[] = {
            {"nit", "", {T(223) + code}, true},
            {"nit and cam", "", {T(223) + code, T(235) + code}, true},
            {"nit and the other cam form",
             "",
             {T(223) + code, configfiles::OtherCamFormStepText(T(235))},
             true},
            {"no service id and nit",
             "",
             {configfiles::NoServiceSendableStepText(T(88)), T(223) + code},
             true},
            {"another box",
             configfiles::BoxChangedText("99999"),
             {configfiles::FailedStepText(T(83), std::nullopt, true)},
             true},
            {"many services", "", manyServices, false},
            {"another box, many services", configfiles::BoxChangedText("99999"), manyServices, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            Open(0, [&] {
                const double ownSize = dialog.lblStatus->font().pointSizeF();
                emit dialog.Sequence.Log(verdict, false);
                emit dialog.Sequence.FailedSteps(c.reason, c.steps);
                textfit::ExpectTextsFit(&dialog);
                const QByteArray folder = qgetenv("CONFIGURATOR_SCREENSHOT_DIR");
                if (!folder.isEmpty()) {
                    QDir().mkpath(QString::fromLocal8Bit(folder));
                    const QString path = QString("%1/apply-failed-%2-%3.png")
                                             .arg(QString::fromLocal8Bit(folder), language,
                                                  QString(c.name).replace(u' ', u'-').remove(u','));
                    EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
                }
                const QString whole = configfiles::FailedVerdictText(verdict, c.reason, c.steps,
                                                                     static_cast<int>(c.steps.size()));
                EXPECT_EQ(dialog.lblStatus->toolTip(), whole);
                const QString shown = dialog.lblStatus->text();
                EXPECT_TRUE(shown.startsWith(verdict)) << shown.toStdString();
                if (c.whole) {
                    EXPECT_EQ(shown, whole);
                } else {
                    EXPECT_NE(shown, whole);
                    EXPECT_TRUE(shown.contains(c.steps[0])) << shown.toStdString();
                }
                // The next run's first line is drawn in the line's own font again.
                emit dialog.Sequence.Log(T(80) + " ... ", false);
                EXPECT_DOUBLE_EQ(dialog.lblStatus->font().pointSizeF(), ownSize);
                EXPECT_TRUE(dialog.lblStatus->toolTip().isEmpty());
                dialog.cmdExit->click();
            });
        }
    }
}

// The verdict of a run cut short by the lost link, in every language: that
// every step sent was answered and which writes were not, or the step cut
// off, and what became of the box's output list. The line fits the label at
// a readable size and always ends with what became of the output list; the
// writes not sent give way first, and the tooltip holds the whole verdict.
TEST_F(frmConfigLookTest, ACutVerdictKeepsWhatBecameOfTheOutputListInEveryLanguage) {
    InputType[0] = "SAT";
    OutputType[0] = "DVB-T";
    const auto T = [](int n) { return DialogFrame::Text(n); };
    for (const char* language : {"eng", "ita", "fra"}) {
        LanguageCode = language;
        const QString verdict = T(87) + " !!!";
        const QString emptied = configfiles::OutputListEmptiedText();
        QStringList manyIds;
        for (int i = 0; i < 40; ++i) manyIds << QString::number(65000 + i);
        const QString threeServices =
            configfiles::ServicesNotSentText(T(88), {"1001", "1004", "1007"});
        const struct {
            const char* name;
            QStringList steps;
            configfiles::RunOutcome outcome;
            bool whole;  // every write not sent named on the line itself
        } cases[] = {
            {"cam not sent", {}, {true, {T(235)}, {}}, true},
            {"reset answered", {}, {true, {threeServices, T(223), T(235)}, {emptied}}, false},
            {"reset answered, many services",
             {},
             {true, {configfiles::ServicesNotSentText(T(88), manyIds), T(223), T(235)}, {emptied}},
             false},
            {"list wait cut",
             {configfiles::FailedStepText(T(83), std::nullopt, true)},
             {false, {}, {emptied}},
             true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            Open(0, [&] {
                emit dialog.Sequence.Log(verdict, false);
                emit dialog.Sequence.FailedSteps(configfiles::LinkLostText(), c.steps, c.outcome);
                textfit::ExpectTextsFit(&dialog);
                const QString whole = configfiles::FailedVerdictText(
                    verdict, configfiles::LinkLostText(), c.steps, c.outcome, static_cast<int>(c.steps.size()),
                    static_cast<int>(c.outcome.notSent.size()));
                EXPECT_EQ(dialog.lblStatus->toolTip(), whole);
                const QString shown = dialog.lblStatus->text();
                EXPECT_TRUE(shown.startsWith(verdict + " " + configfiles::LinkLostText())) << shown.toStdString();
                if (!c.outcome.notes.isEmpty()) EXPECT_TRUE(shown.endsWith(emptied)) << shown.toStdString();
                if (c.whole) {
                    EXPECT_EQ(shown, whole);
                } else {
                    EXPECT_NE(shown, whole);
                }
                dialog.cmdExit->click();
            });
        }
    }
}
