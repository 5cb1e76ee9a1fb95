// The whole program against a simulated box whose line misbehaves: no
// replies, refusals, noise, binary junk, lines without an end, replies in
// small pieces, slow replies, and a pulled adapter followed by a reconnect.
// Whatever the box sends, the program keeps running, the scheduler keeps
// polling (the box keeps receiving commands, never more than one reply
// time-out plus a margin apart), and once the fault stops the model and the
// panels show the box again. How long each recovery took is printed and
// recorded as a test property, never asserted.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/Devsim.h"
#include "common/TestSupport.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"

using namespace model;
using testsupport::Devsim;
using testsupport::WaitFor;

namespace {

constexpr int kReplyTimeoutMs = 1000;
// Beyond the reply time-out: the 50 ms reopen, a scan pass of a few dozen
// ticks, and a shared, noisy machine.
constexpr int kGapMarginMs = 2500;
constexpr int kGapBoundMs = kReplyTimeoutMs + kGapMarginMs;
// Long enough for the slowest case (every command unanswered) to go through
// its commands one time-out apart.
constexpr int kFaultDeadlineMs = 60000;

struct FaultCase {
    const char* name;
    // Control lines given to the box to start the fault.
    std::vector<QByteArray> fault;
    // Commands the box must receive while the fault lasts.
    int commandsUnderFault;
    // The fault is a pulled adapter: after "faults off" the box is plugged
    // in again and the operator reconnects from the Serial menu.
    bool unplug = false;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// The boxes the matrix runs against: a one-input box, and a two-input one
// whose STATUS polls alternate between the sides.
struct BoxKind {
    const char* name;
    QStringList identity;
};

void PrintTo(const BoxKind& k, std::ostream* os) { *os << k.name; }

// STATUS polls among the commands, whatever side they name.
int Polls(const QStringList& commands) {
    return static_cast<int>(std::count_if(commands.begin(), commands.end(),
                                          [](const QString& c) { return c.startsWith("STATUS"); }));
}

// Watches the box's command log while the event loop runs: the longest time
// the box went without a new command, measured from the watch's start.
class CommandWatch {
public:
    explicit CommandWatch(const Devsim& box) : box_(box), seen_(box.Log().size()) { clock_.start(); }
    template <typename Condition>
    bool RunUntil(Condition condition, int milliseconds) {
        return WaitFor(
            [&] {
                Sample();
                return condition();
            },
            milliseconds);
    }
    void Sample() {
        const int size = static_cast<int>(box_.Log().size());
        const qint64 now = clock_.elapsed();
        if (size != seen_) {
            seen_ = size;
            last_ = now;
        }
        longestGap_ = std::max(longestGap_, now - last_);
    }
    int Received() const { return seen_; }
    qint64 LongestGap() const { return longestGap_; }

private:
    const Devsim& box_;
    int seen_;
    qint64 last_ = 0;
    qint64 longestGap_ = 0;
    QElapsedTimer clock_;
};

class FaultMatrixE2ETest : public ::testing::TestWithParam<std::tuple<BoxKind, FaultCase>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        ResetToStart();
        testsupport::ClearBoxes();
        app::ResetShutdownState();
        app::SetQuitHandler([] {});
        ASSERT_TRUE(testsupport::WriteQuickConfig(home.path(), kReplyTimeoutMs));
    }
    void TearDown() override {
        app::SaveSettingsAndQuit();
        app::SetQuitHandler(nullptr);
        app::ResetShutdownState();
        box.reset();
        qunsetenv("XDG_DATA_HOME");
    }

    // What the box reports, as the model and the panels must hold it.
    bool ShowsTheBox() const {
        frmMain& window = app::MainForm();
        return SerialNumber == "004711" && HardVersion == "3.10" && SoftVersion == "4.00" &&
               InputType[0] == "SAT" && InputData[0].SatFrequency == 11766 &&
               window.InputPanel[0].lblTuner[0]->text() == "11766 MHz" &&
               window.windowTitle().endsWith(" / Serial : 004711") && SideBShowsTheBox();
    }
    // A two-input box also shows its terrestrial input B; a one-input box
    // none.
    bool SideBShowsTheBox() const {
        const bool twoInputs = std::get<0>(GetParam()).identity.contains("--input2");
        if (!twoInputs) return InputType[1] == "NONE";
        return InputType[1] == "DTT" &&
               app::MainForm().InputPanel[1].lblTuner[0]->text().endsWith(".000 MHz");
    }
    std::string Shown() const {
        frmMain& window = app::MainForm();
        return QStringLiteral("serial '%1' hard '%2' soft '%3' sat %4 MHz label '%5' title '%6' phase %7")
            .arg(SerialNumber, HardVersion, SoftVersion)
            .arg(InputData[0].SatFrequency)
            .arg(window.InputPanel[0].lblTuner[0]->text(), window.windowTitle())
            .arg(LinkPhase)
            .toStdString();
    }

    QTemporaryDir home, dir;
    std::unique_ptr<Devsim> box;
};

}  // namespace

TEST_P(FaultMatrixE2ETest, KeepsPollingThroughTheFaultAndShowsTheBoxAgainAfterIt) {
    const BoxKind& kind = std::get<0>(GetParam());
    const FaultCase& fault = std::get<1>(GetParam());
    box = std::make_unique<Devsim>(dir, 3, kind.identity);
    ASSERT_TRUE(box->Started());
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return ShowsTheBox(); })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Polls(box->Log().mid(box->Log().size() - 3)) > 0; }));

    // While the fault lasts the program keeps going: the box goes on
    // receiving commands, never more than one time-out plus a margin apart.
    CommandWatch underFault(*box);
    const int before = underFault.Received();
    for (const QByteArray& line : fault.fault) box->Control(line);
    if (fault.unplug) {
        ASSERT_TRUE(WaitFor([&] { return !window.RS232.PortOpen() && LinkPhase == 1; }));
        // The port-closed state: what the box gave is gone, nothing hangs.
        ASSERT_TRUE(WaitFor(
            [&] { return SerialNumber.isEmpty() && window.InputPanel[0].lblTuner[0]->text().isEmpty(); }));
        EXPECT_TRUE(WaitFor(
            [&] { return window.StatusBar->PanelText("Msg") == "ERROR !!! Hardware disconnected."; }));
        EXPECT_TRUE(window.isVisible());
    } else {
        ASSERT_TRUE(underFault.RunUntil(
            [&] { return underFault.Received() >= before + fault.commandsUnderFault; }, kFaultDeadlineMs))
            << "the box received " << underFault.Received() - before << " commands under the fault";
        EXPECT_LE(underFault.LongestGap(), kGapBoundMs) << "the scheduler stalled under the fault";
        EXPECT_TRUE(window.isVisible());
    }

    // The fault stops: the model and the panels are right again, and the
    // STATUS polls go on.
    QElapsedTimer recovery;
    CommandWatch afterFault(*box);
    const int stopped = afterFault.Received();
    if (fault.unplug) {
        // Back on its path: the program finds it by itself.
        box->Control("faults off");
        ASSERT_TRUE(box->Replug());
        recovery.start();
    } else {
        box->Control("faults off");
        recovery.start();
    }
    // Recovered: the box is polled again and what it reports is shown.
    ASSERT_TRUE(afterFault.RunUntil([&] { return Polls(box->LogFrom(stopped)) > 0 && ShowsTheBox(); },
                                    kFaultDeadlineMs))
        << Shown() << " / " << box->LogFrom(stopped).join(" / ").toStdString();
    const qint64 recoveredMs = recovery.elapsed();
    std::printf("recovery %s %s: %lld ms\n", kind.name, fault.name, static_cast<long long>(recoveredMs));
    if (!fault.unplug)
        std::printf("longest gap between commands under %s %s: %lld ms\n", kind.name, fault.name,
                    static_cast<long long>(underFault.LongestGap()));
    std::fflush(stdout);
    RecordProperty(std::string("recovery_ms_") + kind.name + "_" + fault.name, static_cast<int>(recoveredMs));
    if (!fault.unplug)
        RecordProperty(std::string("longest_gap_ms_") + kind.name + "_" + fault.name,
                       static_cast<int>(underFault.LongestGap()));

    // It stays right while the box is polled twice more. A reply of the
    // fault may still be under way when "faults off" reaches the box, and a
    // loaded machine may stall the program past a reply time-out, so a
    // refresh may be in progress after the two polls: the window must show
    // the box once it has drawn what the refresh read.
    const int recovered = afterFault.Received();
    ASSERT_TRUE(
        afterFault.RunUntil([&] { return Polls(box->LogFrom(recovered)) >= 2; }, testsupport::kDeadlineMs))
        << box->LogFrom(stopped).join(" / ").toStdString();
    EXPECT_TRUE(afterFault.RunUntil([&] { return ShowsTheBox(); }, testsupport::kDeadlineMs)) << Shown();
    EXPECT_LE(afterFault.LongestGap(), kGapBoundMs) << "the scheduler stalled after the fault";
    EXPECT_TRUE(testsupport::Boxes().isEmpty()) << testsupport::Boxes().join(" / ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultMatrixE2ETest,
    ::testing::Combine(
        ::testing::Values(BoxKind{"one_input",
                                  {"--input1", "SAT", "--serial", "004711", "--download-ms", "500"}},
                          BoxKind{"two_inputs",
                                  {"--input1", "SAT", "--input2", "DTT", "--mode", "REMULTIPLEXER",
                                   "--serial", "004711", "--download-ms", "500"}}),
        ::testing::Values(FaultCase{"no_reply_every_3", {"fault no-reply-every 3"}, 12},
                          FaultCase{"error_every_3", {"fault error-every 3"}, 24},
                          FaultCase{"garbage_every_2", {"fault garbage-every 2"}, 24},
                          FaultCase{"junk_every_2", {"fault junk-every 2"}, 24},
                          FaultCase{"no_eol_every_3", {"fault no-eol-every 3"}, 12},
                          FaultCase{"split_3", {"fault split 3"}, 24},
                          FaultCase{"no_eol_every_1", {"fault no-eol-every 1"}, 5},
                          FaultCase{"garbage_every_1", {"fault garbage-every 1"}, 24},
                          FaultCase{"junk_every_1", {"fault junk-every 1"}, 24},
                          FaultCase{"error_every_1", {"fault error-every 1"}, 24},
                          FaultCase{"split_1_no_eol_every_4", {"fault split 1", "fault no-eol-every 4"}, 12},
                          FaultCase{"delay_300", {"fault delay-ms 300"}, 12},
                          FaultCase{"delay_1500", {"fault delay-ms 1500"}, 8},
                          FaultCase{"silent", {"fault silent 1"}, 5},
                          FaultCase{"unplug_reconnect", {"unplug"}, 0, true},
                          FaultCase{"unplug_after_3_commands", {"fault unplug-after 3"}, 0, true},
                          FaultCase{"unplug_while_awaiting_a_reply", {"fault silent 1", "unplug"}, 0, true},
                          FaultCase{"delay_4000", {"fault delay-ms 4000"}, 6})),
    [](const ::testing::TestParamInfo<std::tuple<BoxKind, FaultCase>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });
