// What the windows show of values the box on the line has not reported, end
// to end: the whole program against the simulated transmodulator. After a
// device data reset the value labels stay blank until the box has been read
// again; when another box answers on the same path nothing of the box before
// stays up, and the new box's channel and NIT are read before the rest of the
// pass.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/Devsim.h"
#include "common/DialogDriving.h"
#include "common/PortLoss.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/FrequencyBox.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmNIT.h"
#include "dialogs/frmSintoniaCable.h"
#include "dialogs/frmSintoniaSATout.h"
#include "dialogs/frmSintoniaTV.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "widgets/ServiceTreeTestSupport.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

QStringList Texts(QLabel* const (&labels)[8]) {
    QStringList texts;
    for (QLabel* label : labels) texts << label->text();
    return texts;
}

const QStringList kBlank(8, QString());

class ForgottenValuesE2ETest : public testsupport::BoxProgramTest {
protected:
    // The box on COM1; the program starts and connects, and the operator
    // turns the advanced mode on, which offers the NIT menu.
    void StartConnected(const QStringList& identity) {
        ASSERT_NO_FATAL_FAILURE(
            testsupport::StartProgramOnBox(box, dir, identity + QStringList{"--download-ms", "300"}));
        app::MainForm().cmdAdvanced->trigger();
        ASSERT_EQ(AdvancedMode, 1);
    }

    // The box's adapter is pulled and another box is plugged in on the same
    // path, which the program opens again by itself. Returns the line of the
    // log at which the other box's commands begin.
    qsizetype SwapFor(const QStringList& identity, const QString& serial) {
        const qsizetype first = PlugInAnotherBox(identity);
        EXPECT_TRUE(WaitFor([&] { return SerialNumber == serial; }, testsupport::kDeadlineMs * 2))
            << Joined(box->LogFrom(first));
        return first;
    }

    // The commands the box received after its first "VERSION", as many as asked.
    QStringList AfterFirstVersion(qsizetype first, int count) const {
        const QStringList log = box->LogFrom(first);
        const qsizetype at = log.indexOf("VERSION");
        return at < 0 ? QStringList() : log.mid(at + 1, count);
    }
};

enum class Kind { Dvbt, Dvbc, Dvbs };

struct SwapCase {
    const char* name;
    Kind kind;
    const char* output;
    const char* frequencyA;  // kHz, the first box's output
    const char* frequencyB;  // kHz, the second box's
    const char* rateA;       // Ksym/s ("" for DVB-T)
    const char* shownA;      // how the output panel's first row names the first box's frequency
};

void PrintTo(const SwapCase& row, std::ostream* out) { *out << row.name; }

class AnotherBoxE2E : public ForgottenValuesE2ETest, public ::testing::WithParamInterface<SwapCase> {
protected:
    // Tune Out on output A as the operator opens it: the frequency and the
    // symbol rate it starts from; Cancel. Nothing when it does not open.
    QStringList TuneOutStartsFrom(Kind kind) {
        frmMain& window = app::MainForm();
        QStringList shown;
        auto read = [&](OutputChannelDialog& dialog) {
            shown << dialog.txtFrequencyTV->text() << dialog.txtSymbolRate->text();
            QTest::mouseClick(dialog.cmdCancelTV, Qt::LeftButton);
        };
        bool opened = false;
        switch (kind) {
            case Kind::Dvbs:
                opened = testsupport::PressOpeningDialog<frmSintoniaSATout>(
                    window.cmdTuneOut[0], [] { return app::SatOutFormIfCreated(); }, read,
                    testsupport::kDeadlineMs * 2);
                break;
            case Kind::Dvbc:
                opened = testsupport::PressOpeningDialog<frmSintoniaCable>(
                    window.cmdTuneOut[0], [] { return &app::CableForm(); }, read,
                    testsupport::kDeadlineMs * 2);
                break;
            case Kind::Dvbt:
                opened = testsupport::PressOpeningDialog<frmSintoniaTV>(
                    window.cmdTuneOut[0], [] { return &app::DvbtForm(); },
                    [&](frmSintoniaTV& dialog) {
                        shown << dialog.txtFrequencyTV->text();
                        QTest::mouseClick(dialog.cmdCancelTV, Qt::LeftButton);
                    },
                    testsupport::kDeadlineMs * 2);
                break;
        }
        EXPECT_EQ(opened, !shown.isEmpty());
        return shown;
    }
};

// Box A reports its channel and NIT; it is pulled and box B, another serial
// number with another channel, answers on the same path. B's channel reply
// comes cut (only its frequency) and its NIT is refused, so nothing of the
// rest is read from B: the windows show blanks for it, not A's, and Tune Out
// does not open on values B did not report. B is asked for its channel and
// NIT right after its version, before anything else of the pass.
TEST_P(AnotherBoxE2E, NothingOfTheBoxBeforeIsShownAndTheNewChannelAndNitAreReadFirst) {
    const SwapCase& row = GetParam();
    // Software 3.50 shows the identifiers of side A.
    QStringList a{"--serial",           "11111",       "--soft", "3.50", "--output", row.output,
                  "--output-frequency", row.frequencyA};
    if (*row.rateA) a << "--output-rate" << row.rateA;
    ASSERT_NO_FATAL_FAILURE(StartConnected(a));
    frmMain& window = app::MainForm();
    const OutputPanelControls& out = window.OutputPanel[0];
    // A's channel on the panel; its input's own network id read by "GETNIT".
    ASSERT_TRUE(WaitFor([&] {
        return out.lblModulator[0]->text().contains(row.shownA) &&
               window.lblNetworkIdInput_A->text() == "318";
    })) << Joined(Texts(out.lblModulator))
        << " / " << window.lblNetworkIdInput_A->text().toStdString();
    const QStringList shownA = Texts(out.lblModulator);
    const QStringList tuneOutA = TuneOutStartsFrom(row.kind);
    ASSERT_EQ(tuneOutA.value(0).toStdString(), QString(row.shownA).section(' ', 0, 0).toStdString())
        << Joined(tuneOutA);

    const qsizetype first = SwapFor(
        {"--serial", "22222", "--soft", "3.50", "--output", row.output, "--output-frequency", row.frequencyB,
         "--channel-unreadable", "100000000", "--nit-read-refuse", "100000000", "--download-ms", "300"},
        "22222");
    ASSERT_TRUE(WaitFor([&] { return AfterFirstVersion(first, 3).size() == 3; }))
        << Joined(box->LogFrom(first));
    EXPECT_EQ(Joined(AfterFirstVersion(first, 2)), "GETCHANNEL / GETNIT") << Joined(box->LogFrom(first));

    // The panel names no channel and no identifier of A's: its labels stay
    // blank while B's own are not read.
    EXPECT_TRUE(WaitFor([&] {
        return Texts(out.lblModulator) == kBlank && window.lblNetworkIdInput_A->text().isEmpty() &&
               window.lblNetworkIdOutput_A->text().isEmpty();
    })) << Joined(Texts(out.lblModulator))
        << " / " << window.lblNetworkIdInput_A->text().toStdString();
    for (const QString& text : Texts(out.lblModulator)) {
        if (!text.isEmpty()) {
            EXPECT_FALSE(shownA.contains(text)) << text.toStdString();
        }
    }

    // Tune Out offers B no value of A's, nor start values as B's: it does
    // not open, and the status bar says why.
    EXPECT_TRUE(TuneOutStartsFrom(row.kind).isEmpty());
    EXPECT_EQ(window.StatusBar->PanelText("Msg"),
              DialogFrame::ValuesNotReadText({model::StateReadChannel, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, AnotherBoxE2E,
    ::testing::Values(SwapCase{"Dvbs", Kind::Dvbs, "DVB-S", "1050000", "1150000", "27500", "1050.000 MHz"},
                      SwapCase{"Dvbc", Kind::Dvbc, "DVB-C", "346000", "362000", "6900", "346.000 MHz"},
                      SwapCase{"Dvbt", Kind::Dvbt, "DVB-T", "482000", "490000", "", "482.000 MHz"}),
    [](const auto& info) { return std::string(info.param.name); });

// Box A's output carries the network id 4660, set through the NIT dialog;
// box B on the same path refuses to report its NIT. The NIT dialog offers B
// nothing, neither A's 4660 nor start values: it does not open, the status
// bar says that the box's values are not read yet, and B gets no NIT write;
// the panel shows no identifier.
TEST_F(ForgottenValuesE2ETest, TheNitDialogOffersAnotherBoxNoIdentifierOfTheBoxBefore) {
    ASSERT_NO_FATAL_FAILURE(StartConnected({"--serial", "11111", "--soft", "3.50"}));
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor(
        [&] { return window.cmdNIT->isEnabled() && window.cmdNIT->isVisible() && OwnValues[0].Nit; }));
    ASSERT_TRUE(testsupport::OpenDialogAndRun<frmNIT>(
        [&] { testsupport::ChooseItem(window.cmdNIT); }, &app::NitForm(),
        [](frmNIT& dialog) {
            testsupport::ClickMark(dialog.chkNetworkId);
            testsupport::TypeAndLeave(dialog.txtNetworkId, "4660");
            QTest::mouseClick(dialog.cmdChange, Qt::LeftButton);
        },
        testsupport::kDeadlineMs * 2));
    ASSERT_TRUE(WaitFor([&] { return window.lblNetworkIdOutput_A->text() == "4660"; }))
        << window.lblNetworkIdOutput_A->text().toStdString();

    const qsizetype first =
        SwapFor({"--serial", "22222", "--soft", "3.50", "--nit-read-refuse", "100000000"}, "22222");
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(first).contains("GETNIT"); }))
        << Joined(box->LogFrom(first));
    EXPECT_TRUE(WaitFor([&] { return window.lblNetworkIdOutput_A->text().isEmpty(); }))
        << window.lblNetworkIdOutput_A->text().toStdString();
    EXPECT_FALSE(testsupport::OpenDialogAndRun<frmNIT>(
        [&] { testsupport::ChooseItem(window.cmdNIT); }, &app::NitForm(),
        [](frmNIT& dialog) { QTest::mouseClick(dialog.cmdChange, Qt::LeftButton); },
        testsupport::kDeadlineMs));
    EXPECT_EQ(window.StatusBar->PanelText("Msg"), DialogFrame::ValuesNotReadText({model::StateReadNit, 0}));
    // The box is read anew for the NIT it refuses; a write would have gone
    // out between those passes.
    const qsizetype reads = box->LogFrom(first).count("GETNIT");
    ASSERT_TRUE(WaitFor([&] { return box->LogFrom(first).count("GETNIT") >= reads + 3; }))
        << Joined(box->LogFrom(first));
    EXPECT_TRUE(box->LogFrom(first).filter(QRegularExpression("^SETNIT")).isEmpty())
        << Joined(box->LogFrom(first));
}

// The labels watched while the box is reset and read again: input A's
// tuning, output A's channel (frequency, band, code rate, constellation;
// hardware 3.10 reports no transmission mode) and both bit rates.
QMap<QString, QLabel*> WatchedLabels(frmMain& window) {
    QMap<QString, QLabel*> labels;
    for (int row = 0; row < 5; ++row)
        labels.insert(QString("input %1").arg(row + 1), window.InputPanel[0].lblTuner[row]);
    for (int row : {0, 1, 2, 5})
        labels.insert(QString("output %1").arg(row + 1), window.OutputPanel[0].lblModulator[row]);
    labels.insert("input bit rate", window.lblInputBitrateInput_A);
    labels.insert("output bit rate", window.OutputPanel[0].lblInputBitrateOutput);
    return labels;
}

// A noisy line puts a line of garbage before every fifth reply of the box
// (its replies come late, so that each read takes a while, and in pieces): a
// STATUS reply that cannot be read resets the device data, and the box is
// read again.
// Between the reset and the re-read every label is blank; none ever shows a
// value the box did not report (the zeros of the reset).
TEST_F(ForgottenValuesE2ETest, AResetShowsBlanksUntilTheBoxIsReadAgain) {
    ASSERT_NO_FATAL_FAILURE(StartConnected({"--serial", "11111", "--ci", "FREE"}));
    // Late from now on: the probe at start-up waits for a quick answer.
    box->Control("fault delay-ms 250");
    frmMain& window = app::MainForm();
    const QMap<QString, QLabel*> labels = WatchedLabels(window);
    // Every label shows a value (not blank, nor its design text).
    auto allShown = [&] {
        return std::all_of(labels.begin(), labels.end(),
                           [](QLabel* label) { return !label->text().isEmpty() && label->text() != "-"; });
    };
    auto shown = [&] {
        QStringList texts;
        for (auto it = labels.begin(); it != labels.end(); ++it)
            texts << it.key() + ": " + it.value()->text();
        return Joined(texts);
    };
    ASSERT_TRUE(WaitFor(allShown, testsupport::kDeadlineMs * 2)) << shown();
    QMap<QString, QString> reported;
    for (auto it = labels.begin(); it != labels.end(); ++it) reported.insert(it.key(), it.value()->text());

    // Every text each label takes from now on, in order.
    QMap<QString, QStringList> seen;
    auto record = [&] {
        for (auto it = labels.begin(); it != labels.end(); ++it) {
            QStringList& texts = seen[it.key()];
            if (texts.isEmpty() || texts.last() != it.value()->text()) texts << it.value()->text();
        }
    };
    const qsizetype before = box->Log().size();
    // The replies come in pieces, so the garbage line is taken as the reply.
    box->Control("fault split 7");
    box->Control("fault garbage-every 5");
    // A few resets, each followed by a re-read.
    EXPECT_TRUE(WaitFor(
        [&] {
            record();
            return box->LogFrom(before).count("VERSION") >= 3;
        },
        testsupport::kDeadlineMs * 3))
        << Joined(box->LogFrom(before));
    box->Control("fault garbage-every 0");
    EXPECT_TRUE(WaitFor(
        [&] {
            record();
            return allShown() && seen["input 1"].contains(QString());
        },
        testsupport::kDeadlineMs * 2))
        << shown() << " / " << Joined(box->LogFrom(before));
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        for (const QString& text : it.value()) {
            if (!text.isEmpty()) {
                EXPECT_EQ(text.toStdString(), reported[it.key()].toStdString()) << Joined(it.value());
            }
        }
    }
    EXPECT_TRUE(seen["input 1"].contains(QString())) << Joined(seen["input 1"]);
}

// What a tree's root names and what the panel shows of the same values, at
// one moment: the root's text ("" without a root) and whether the panel's
// first value label shows a value.
struct RootAndPanel {
    QString root;
    bool panelShown;
    bool operator==(const RootAndPanel&) const = default;
};

RootAndPanel Seen(platform::KeyedTree* tree, QLabel* firstValue) {
    const platform::KeyedTreeNode* root = tree->Item("Root");
    return {root ? root->Text() : QString(), !firstValue->text().isEmpty()};
}

// A root of a terrestrial input or a DVB-T output names its channel after
// the kind ("DVB-T - [E38 - 610.000 MHz]"); without one it reads "DVB-T".
bool NamesAChannel(const RootAndPanel& seen) { return seen.root.contains('['); }

std::string Shown(const QList<RootAndPanel>& seen) {
    QStringList texts;
    for (const RootAndPanel& one : seen)
        texts << one.root + (one.panelShown ? " (panel shown)" : " (panel blank)");
    return Joined(texts);
}

// A faulty line and the control lines that make it so.
struct LineFault {
    const char* name;
    std::vector<QByteArray> on;
    std::vector<QByteArray> off;
};

void PrintTo(const LineFault& fault, std::ostream* out) { *out << fault.name; }

class ResetRootsE2E : public ForgottenValuesE2ETest, public ::testing::WithParamInterface<LineFault> {};

// A terrestrial input and a DVB-T output carrying three services; the line
// fails STATUS polls now and then (the box refuses a command with an error,
// or noise comes as the reply of a late answer in pieces), and each failed
// STATUS resets the device data and the box is read again. A tree's root
// names the output channel or the input tuning exactly while the panel shows
// it: never one the reset made the panel forget, and once the panel shows it
// again, the root names it too. When the line is good again both roots read
// as before.
TEST_P(ResetRootsE2E, TheTreeRootsNameWhatThePanelsShowThroughResets) {
    ASSERT_NO_FATAL_FAILURE(StartConnected({"--serial", "11111", "--ci", "FREE", "--input1", "DTT",
                                            "--output-frequency", "610000", "--services", "3"}));
    frmMain& window = app::MainForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kDeadlineMs));
    platform::KeyedTree* input = window.TreeViewInput[0];
    platform::KeyedTree* output = window.TreeViewOutput[0];
    QLabel* inputValue = window.InputPanel[0].lblTuner[0];
    QLabel* outputValue = window.OutputPanel[0].lblModulator[0];

    // The operator puts the three services of the input on the output: a
    // click on each and Add Service. A list read meanwhile empties the
    // selection, so the click is made again until the box takes the add.
    servicetreetest::TreeOperator hand;
    hand.Attach(&window);
    ASSERT_TRUE(WaitFor([&] { return input->Count() == 4; })) << input->Count();
    for (const char* key : {"S01001", "S01004", "S01007"}) {
        const QString edit = QString("SERVICEADD ") + (key + 2);
        bool added = false;
        for (int attempt = 0; attempt < 5 && !added; ++attempt) {
            hand.Click(*input, key);
            if (window.cmdAddService[0]->isEnabled())
                QTest::mouseClick(window.cmdAddService[0], Qt::LeftButton);
            added = WaitFor([&] { return box->Log().join('\n').contains(edit); }, 2000);
        }
        ASSERT_TRUE(added) << key << ": " << Joined(box->Log());
    }
    ASSERT_TRUE(WaitFor([&] {
        return output->Count() == 4 && Seen(output, outputValue).root == "DVB-T - [E38 - 610.000 MHz]" &&
               outputValue->text() == "[E38] 610.000 MHz" && NamesAChannel(Seen(input, inputValue)) &&
               !inputValue->text().isEmpty();
    })) << Seen(output, outputValue).root.toStdString()
        << " / " << outputValue->text().toStdString();
    const RootAndPanel inputBefore = Seen(input, inputValue);
    const RootAndPanel outputBefore = Seen(output, outputValue);

    // Every state of root and panel from now on, in order.
    QList<RootAndPanel> inputSeen, outputSeen;
    auto record = [&] {
        for (auto [seen, now] : {std::pair{&inputSeen, Seen(input, inputValue)},
                                 std::pair{&outputSeen, Seen(output, outputValue)}})
            if (seen->isEmpty() || seen->last() != now) seen->append(now);
    };
    // A STATUS refused resets the device data; the version read comes next.
    const qsizetype before = box->Log().size();
    auto resets = [&] {
        const QStringList log = box->LogFrom(before);
        int count = 0;
        for (qsizetype i = 1; i < log.size(); ++i) count += log[i - 1] == "STATUS" && log[i] == "VERSION";
        return count;
    };
    for (const QByteArray& line : GetParam().on) box->Control(line);
    EXPECT_TRUE(WaitFor(
        [&] {
            record();
            return resets() >= 3;
        },
        testsupport::kDeadlineMs * 3))
        << Joined(box->LogFrom(before));
    for (const QByteArray& line : GetParam().off) box->Control(line);
    EXPECT_TRUE(WaitFor(
        [&] {
            record();
            return Seen(input, inputValue) == inputBefore && Seen(output, outputValue) == outputBefore &&
                   output->Count() == 4;
        },
        testsupport::kDeadlineMs * 2))
        << Shown(inputSeen) << " // " << Shown(outputSeen);

    for (const auto& [name, seen] : {std::pair{"input", &inputSeen}, std::pair{"output", &outputSeen}}) {
        SCOPED_TRACE(name);
        // The resets were seen: the panel blank, the tree empty.
        EXPECT_TRUE(seen->contains(RootAndPanel{QString(), false})) << Shown(*seen);
        const bool agree = std::all_of(seen->begin(), seen->end(), [](const RootAndPanel& one) {
            return one.root.isEmpty() || NamesAChannel(one) == one.panelShown;
        });
        EXPECT_TRUE(agree) << Shown(*seen);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ResetRootsE2E,
    ::testing::Values(LineFault{"ErrorReplies", {"fault error-every 14"}, {"fault error-every 0"}},
                      LineFault{"Garbage",
                                {"fault delay-ms 100", "fault split 7", "fault garbage-every 5"},
                                {"faults off"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
