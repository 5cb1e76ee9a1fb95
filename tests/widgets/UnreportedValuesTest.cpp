// The main window's panels show only what the box reported: after a device
// data reset, and for a reply that came cut short, the value labels stay
// blank (not the zeros of the reset, not half of a reply) until the box is
// read again; what the reset keeps in the model (the ASI input, the DVB-S
// output, the NIT) too, also when the same box answers its version again, as
// it may have been changed meanwhile. The replies go through the real
// parsers and the display through its real tick.
#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <memory>

#include "link/Parsers.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedTree.h"
#include "widgets/ServiceTreeTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

const QStringList kBlank(8, QString());

QStringList Texts(QLabel* const (&labels)[8]) {
    QStringList texts;
    for (QLabel* label : labels) texts << label->text();
    return texts;
}

int Parse(const char* text, const std::function<int(QString&)>& parser) {
    QString reply = QString::fromLatin1(text);
    return parser(reply);
}

class UnreportedValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        // Software 3.50 shows the identifiers of side A in advanced mode.
        model::AdvancedMode = 1;
        window = std::make_unique<frmMain>();
    }
    void TearDown() override { window.reset(); }

    // The box's version reply as the scheduler takes it: parsed, then the
    // window laid out for it, which raises every redraw.
    void VersionReply(const QString& types) {
        QString reply = "OK 3.10, 3.50, 11111, " + types + "\r\n";
        ASSERT_TRUE(devlink::ParseVersionReachedLayout(devlink::ParseVersion(reply)));
        window->RefreshLanguage();
    }
    // A reply of the box and the redraw its completion raises, then a tick
    // after a good exchange.
    void Reply(const char* text, const std::function<int(QString&)>& parser) {
        Parse(text, parser);
        model::RedrawInput[0] = model::RedrawOutput[0] = model::RedrawNit[0] = model::True;
        Tick();
    }
    void Tick() {
        model::LinkPhase = 5;
        window->TimerRefresh_Timer();
    }

    const InputPanelControls& In() const { return window->InputPanel[0]; }
    const OutputPanelControls& Out() const { return window->OutputPanel[0]; }

    std::unique_ptr<frmMain> window;
};

struct BoxCase {
    const char* types;
    const char* tuner;    // its "GETTUNER" reply
    const char* channel;  // its "GETCHANNEL" reply
    const char* firstInputRow;
    const char* firstOutputRow;
    const char* firstInputRow8;  // checked when given: the ASI packet size
};

const char* const kStatus = "OK 38015000, 20000000, 30000000, 0, 10, 20, 0, 100, 0, 1, 60, 70, 5, 188, 1\r\n";
const char* const kNit = "OK 1, 4660, 0, 77, 318, 5400\r\n";

auto Tuner() {
    return [](QString& r) { return devlink::ParseTuner(r, 0); };
}
auto Status() {
    return [](QString& r) { return devlink::ParseStatus(r, 0, -1); };
}
auto Nit() {
    return [](QString& r) { return devlink::ParseNit(r, 0); };
}

}  // namespace

// The box is read whole and shown; a reset follows (a failed STATUS), then
// the same box's version reply lays the window out again and raises every
// redraw. Until the tuning, the channel, the status and the NIT are read
// again their labels are blank, those the reset kept in the model too; then
// they show the box's values once more.
TEST_F(UnreportedValuesTest, AfterAResetEveryValueStaysBlankUntilItIsReadAgain) {
    const BoxCase cases[] = {
        {"SAT, DVB-T, FREE", "OK 2016000, 27500, 999, 1, 1, 0\r\n", "OK 482000, 1, 2, 0, 0, 0, 0\r\n",
         "11766 MHz", "482.000 MHz", nullptr},
        {"DTT, DVB-C, FREE", "OK 474000, 0, 0, 1, 0, 0, 2, 1, 0, 0, 0, 0, 0\r\n", "OK 346000, 2, 1, 6900\r\n",
         "474.000 MHz", "346.000 MHz", nullptr},
        {"ASI, DVB-S, FREE", "OK 38000000, 1, 188\r\n", "OK 1050000, 1, 1, 27500\r\n", "", "1050.000 MHz",
         "188 bytes"},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.types);
        model::ResetToStart();
        model::AdvancedMode = 1;
        VersionReply(c.types);
        Reply(c.tuner, Tuner());
        Reply(c.channel, devlink::ParseChannel);
        Reply(kStatus, Status());
        Reply(kNit, Nit());
        ASSERT_EQ(In().lblTuner[0]->text(), c.firstInputRow);
        ASSERT_EQ(Out().lblModulator[0]->text(), c.firstOutputRow);
        if (c.firstInputRow8) {
            ASSERT_EQ(In().lblTuner[7]->text(), c.firstInputRow8);
        }
        ASSERT_EQ(In().lblInputBitrateInput->text(), "38.015 Mbps");
        ASSERT_EQ(Out().lblNetworkIdOutput->text(), "4660");

        window->ResetDeviceData();
        VersionReply(c.types);
        Tick();
        EXPECT_EQ(Texts(In().lblTuner), kBlank);
        EXPECT_EQ(Texts(Out().lblModulator), kBlank);
        for (QLabel* label : {In().lblInputBitrateInput, Out().lblInputBitrateRemux,
                              Out().lblInputBitrateOutput, In().lblNetworkIdInput, Out().lblNetworkIdOutput})
            EXPECT_EQ(label->text(), "") << label->objectName();

        Reply(c.tuner, Tuner());
        Reply(c.channel, devlink::ParseChannel);
        Reply(kStatus, Status());
        Reply(kNit, Nit());
        EXPECT_EQ(In().lblTuner[0]->text(), c.firstInputRow);
        if (c.firstInputRow8) {
            EXPECT_EQ(In().lblTuner[7]->text(), c.firstInputRow8);
        }
        EXPECT_EQ(Out().lblModulator[0]->text(), c.firstOutputRow);
        EXPECT_EQ(In().lblInputBitrateInput->text(), "38.015 Mbps");
        EXPECT_EQ(Out().lblInputBitrateOutput->text(), "30.000 Mbps");
        EXPECT_EQ(Out().lblNetworkIdOutput->text(), "4660");
        EXPECT_EQ(In().lblNetworkIdInput->text(), "318");
    }
}

struct CutCase {
    const char* name;
    const char* reply;
    std::function<int(QString&)> parse;
    std::function<QStringList(const frmMain&)> labels;
};

// A reply cut short is refused whole: nothing of it is stored or shown, and
// what the box reported before stays shown as its own.
TEST_F(UnreportedValuesTest, AReplyCutShortShowsNothingOfItAndKeepsWhatTheBoxReported) {
    const CutCase cases[] = {
        {"tuner", "OK 2016000, 27500, 999, 1\r\n", Tuner(),
         [](const frmMain& w) { return Texts(w.InputPanel[0].lblTuner); }},
        {"channel", "OK 346000, 2\r\n", devlink::ParseChannel,
         [](const frmMain& w) { return Texts(w.OutputPanel[0].lblModulator); }},
        {"status", "OK 38015000, 20000000, 30000000\r\n", Status(),
         [](const frmMain& w) {
             return QStringList{w.InputPanel[0].lblInputBitrateInput->text(),
                                w.OutputPanel[0].lblInputBitrateRemux->text(),
                                w.OutputPanel[0].lblInputBitrateOutput->text()};
         }},
        {"nit", "OK 1, 1234, 1\r\n", Nit(),
         [](const frmMain& w) {
             return QStringList{
                 w.InputPanel[0].lblNetworkIdInput->text(), w.InputPanel[0].lblTransportIdInput->text(),
                 w.OutputPanel[0].lblNetworkIdOutput->text(), w.OutputPanel[0].lblTransportIdOutput->text()};
         }},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        model::ResetToStart();
        model::AdvancedMode = 1;
        VersionReply("SAT, DVB-C, FREE");
        Reply("OK 2016000, 27500, 999, 1, 1, 0\r\n", Tuner());
        Reply("OK 362000, 2, 1, 6875\r\n", devlink::ParseChannel);
        Reply(kStatus, Status());
        Reply(kNit, Nit());
        const QStringList reported = c.labels(*window);
        ASSERT_FALSE(reported.join("").isEmpty());

        EXPECT_EQ(Parse(c.reply, c.parse), devlink::ParseFailed);
        // The window is laid out again (a dialog closed over it, say): every redraw.
        window->RefreshLanguage();
        Tick();
        EXPECT_EQ(c.labels(*window), reported);
    }
}

// The roots of the trees name the input's tuning and the output's channel
// exactly while the panels show them: lists read after a reset name
// neither, nor do lists read after the box reported them again but before
// the display has shown them; the tick that shows them names them in the
// roots too.
TEST_F(UnreportedValuesTest, TheTreeRootsNameWhatThePanelsShow) {
    const char* const tuner = "OK 610000, 0, 0, 1, 0, 0, 2, 1, 0, 0, 0, 0, 0\r\n";
    const char* const channel = "OK 346000, 2, 1, 6900\r\n";
    const QString services = servicetreetest::List({"1001, T, One, 0, 0"});
    auto lists = [&] {
        ASSERT_EQ(servicetreetest::ApplyTunerList(*window, services, 0), 0);
        ASSERT_EQ(servicetreetest::ApplyChannelList(*window, services, 0), 0);
    };
    auto roots = [&] {
        QStringList texts;
        for (platform::KeyedTree* tree : {window->TreeViewInput[0], window->TreeViewOutput[0]})
            texts << (tree->Item("Root") ? tree->Item("Root")->Text() : QString("none"));
        return texts;
    };
    const QStringList named = {"DVB-T - [610.000 MHz]", "DVB-C - [346.000 MHz]"};
    const QStringList bare = {"DVB-T", "DVB-C"};
    auto reset = [&] {
        window->ResetDeviceData();
        EXPECT_EQ(roots(), QStringList({"none", "none"}));
        VersionReply("DTT, DVB-C, FREE");
        Tick();
    };

    VersionReply("DTT, DVB-C, FREE");
    Reply(tuner, Tuner());
    Reply(channel, devlink::ParseChannel);
    lists();
    ASSERT_EQ(roots(), named);

    reset();
    lists();
    EXPECT_EQ(roots(), bare);

    // Read again, not shown yet: the panels are blank, and so are the roots
    // of lists read now.
    reset();
    Parse(tuner, Tuner());
    Parse(channel, devlink::ParseChannel);
    lists();
    EXPECT_EQ(In().lblTuner[0]->text(), "");
    EXPECT_EQ(Out().lblModulator[0]->text(), "");
    EXPECT_EQ(roots(), bare);
    // The tick that shows them.
    model::RedrawInput[0] = model::RedrawOutput[0] = model::True;
    Tick();
    EXPECT_EQ(In().lblTuner[0]->text(), "610.000 MHz");
    EXPECT_EQ(Out().lblModulator[0]->text(), "346.000 MHz");
    EXPECT_EQ(roots(), named);
    lists();
    EXPECT_EQ(roots(), named);
}
