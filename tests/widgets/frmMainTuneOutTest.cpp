// Tune Out on the main window's output panels: the DVB-T dialog for a DVB-T
// output (and for one whose kind the device did not name), the channel-write
// request after it, the status text, and nothing at all for an unknown kind.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/ProgramHome.h"
#include "common/SatDialogDriving.h"
#include "dialogs/NumericBox.h"
#include "dialogs/frmSintoniaTV.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedStatusBar.h"
#include "widgets/WidgetTestSupport.h"

namespace {

class frmMainTuneOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(app::StartProgram());
        // Held still, the scheduler leaves the flags as the handler set them.
        app::MainForm().TimerSerial.stop();
    }
    void TearDown() override {
        if (!app::ShutdownStarted()) app::UnloadForms();
    }

    bool PressTuneOut(int side, const std::function<void(frmSintoniaTV&)>& whileShown) {
        QPushButton* button = app::MainForm().cmdTuneOut[side];
        button->setEnabled(true);
        return testsupport::PressOpening(button, &app::DvbtForm(), whileShown, widgettest::kDeadlineMs * 2);
    }

    static QString Status() { return app::MainForm().StatusBar->PanelText("Msg"); }

    testsupport::ProgramHome home;
};

TEST_F(frmMainTuneOutTest, OpensTheDvbtDialogAndRaisesOrWithdrawsTheChannelWrite) {
    struct Case {
        int side;
        const char* outputType;
        bool tune;
        const char* language;
        const char* status;
    };
    const Case cases[] = {
        {0, "DVB-T", true, "eng", "Setup Channel for Terrestrial Output ..."},
        {0, "", false, "eng", "Setup Channel for Terrestrial Output ..."},
        {1, "DVB-T", true, "ita", "Impostazione canale uscita terrestre ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " \"" + c.outputType + "\"");
        model::LanguageCode = c.language;
        model::OutputType[0] = model::OutputType[1] = c.outputType;
        model::OutputData[c.side].DvbtFrequency = 506;
        model::OutputData[c.side].DvbtGuard = 1;
        // A write still pending: Cancel withdraws it.
        model::CommandWriteChannel = c.tune ? model::False : model::True;
        const bool shown = PressTuneOut(c.side, [&](frmSintoniaTV& dialog) {
            EXPECT_EQ(dialog.ChannelSelect, c.side);
            EXPECT_EQ(dialog.txtFrequencyTV->text(), "506.000");
            EXPECT_EQ(model::CommandWriteChannel, c.tune ? model::False : model::True);
            dialog.txtFrequencyTV->setText("514");
            QTest::mouseClick(c.tune ? dialog.cmdTuneTV : dialog.cmdCancelTV, Qt::LeftButton);
        });
        ASSERT_TRUE(shown);
        EXPECT_FALSE(app::DvbtForm().isVisible());
        EXPECT_EQ(model::CommandWriteChannel, c.tune ? model::True : model::False);
        EXPECT_FLOAT_EQ(model::OutputData[c.side].DvbtFrequency, c.tune ? 514.0f : 506.0f);
        EXPECT_EQ(model::OutputData[c.side].DvbtGuard, 1);
        EXPECT_EQ(Status(), QString::fromUtf8(c.status));
    }
}

TEST_F(frmMainTuneOutTest, DoesNothingForAnOutputKindItDoesNotKnow) {
    for (const char* kind : {"NONE", "dvb-t", "ASI"}) {
        SCOPED_TRACE(kind);
        model::OutputType[0] = kind;
        model::CommandWriteChannel = model::True;
        app::MainForm().StatusBar->SetPanelText("Msg", "before");
        const bool shown = PressTuneOut(0, [](frmSintoniaTV& dialog) { dialog.cmdTuneTV->click(); });
        EXPECT_FALSE(shown);
        EXPECT_EQ(model::CommandWriteChannel, model::True);
        EXPECT_EQ(Status(), "before");
    }
}

}  // namespace
