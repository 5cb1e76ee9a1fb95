// The settings and tuning windows as the operator sees them on a two-input
// box with a CAM, locked and in the middle of its working range: every text
// must be shown whole and at a readable size, in every language. With CONFIGURATOR_SCREENSHOT_DIR set,
// each window is also saved there as a PNG (tools/screenshot-settings.sh).
//
// A window joins the pictures with one line in Windows below: its file name
// and how to make it ready for showing.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <functional>

#include "app/Forms.h"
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
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "widgets/TextFitting.h"

namespace {

// A tuning dialog opened for one side.
QWidget* Tuning(DialogFrame& dialog, int side) {
    dialog.ChannelSelect = static_cast<std::int16_t>(side);
    return &dialog;
}

struct ShownWindow {
    const char* file;
    std::function<QWidget*()> prepare;  // sets the window's input variables and returns it
};

const ShownWindow Windows[] = {
    {"working-mode-single",
     [] {
         app::WorkingModeForm().Matrix = 0;
         return &app::WorkingModeForm();
     }},
    {"working-mode-twin",
     [] {
         app::WorkingModeForm().Matrix = 1;
         return &app::WorkingModeForm();
     }},
    {"cam-info", [] { return &app::CamInfoForm(); }},
    {"nit",
     [] {
         app::NitForm().ChannelSelect = 0;
         return &app::NitForm();
     }},
    {"cam-config", [] { return &app::CamConfigForm(); }},
    {"cam-config-basic",
     [] {
         model::AdvancedMode = model::False;
         return &app::CamConfigForm();
     }},
    {"channel",
     [] {
         frmChannel& dialog = app::ChannelForm();
         // As the input tree shows a service already on the output, descrambled.
         dialog.Node = {
             "S03401",
             "[3401] Rai News 24 - " + DialogFrame::Text(179) + " [812] - " + DialogFrame::Text(181), "15"};
         dialog.ChannelSelectList = 0;
         dialog.ChannelSelectService = 0;
         return &dialog;
     }},
    {"tune-satellite-in", [] { return Tuning(app::SatForm(), 0); }},
    {"tune-terrestrial-in", [] { return Tuning(app::DttForm(), 1); }},
    {"tune-dvbt-out", [] { return Tuning(app::DvbtForm(), 0); }},
    {"tune-dvbt-out-basic",
     [] {
         model::AdvancedMode = model::False;
         return Tuning(app::DvbtForm(), 0);
     }},
    {"tune-dvbc-out", [] { return Tuning(app::CableForm(), 0); }},
    {"tune-dvbs-out", [] { return Tuning(app::SatOutForm(), 1); }},
};

const char* const Languages[3] = {"eng", "ita", "fra"};

void SetTwoInputBoxWithCam() {
    using namespace model;
    HardVersion = "4.00";
    SoftVersion = "4.00";
    InputType[0] = "SAT";
    InputType[1] = "DTT";
    OutputType[0] = OutputType[1] = "DVB-T";
    CiType = "CAM";
    DualInput = True;
    DeviceModeWord = "REMULTIPLEXER";
    DeviceTitle = "Transmodulator";
    LinkPhase = 5;
    AdvancedMode = True;
    WorkingMode[0] = 0;

    InputRecord& sat = InputData[0];
    sat.SatFrequency = 11766;
    sat.SatSymbolRate = 27500;
    sat.SatPolarization = 1;
    sat.SatTone = 1;
    sat.SatOscillator = 1;
    sat.SatLocked = 1;
    sat.SatLevel = 41000;
    sat.SatQuality = 17500;
    sat.SatBitrate = 38015000;
    InputRecord& dtt = InputData[1];
    dtt.DttChannelName = "UHF 69";
    dtt.DttFrequency = 858.0f;
    dtt.DttBand = 0;
    dtt.DttFec = 1;
    dtt.DttMapping = 2;
    dtt.DttOffset = -166.5f;
    dtt.DttLocked = 1;
    dtt.DttLevel = 78;
    dtt.DttQuality = 28;
    dtt.DttBitrate = 24128000;
    OutputData[0].DvbtChannelName = "UHF 68";
    OutputData[0].DvbtFrequency = 850.0f;
    OutputData[1].DvbtChannelName = "UHF 69";
    OutputData[1].DvbtFrequency = 858.0f;

    CamPresent = 1;
    CamState = 2;
    CamSupportRead = True;
    CamManufacturer = 0x0100;
    CamManufacturerId = 0xFFFF;
    CamDeviceId = 0x0100;
    CamModuleName = "Aston Module Pro 2.1800";
    CamBufferSize = 0x0400;
    CamApplication = 1;
    CamMode = 1;
    CamResetCounter = 3;
    CaSystemIds = {0x0100, 0x0500, 0x0604, 0x0B00, 0x1702};
    NitData[0].NetworkIdState = 1;
    NitData[0].NetworkId = 8572;
    NitData[0].TransportIdState = 0;
}

class SettingsWindowsLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::DecimalSeparator = ".";
        model::AppTitle = "Configurator";
        SetTwoInputBoxWithCam();
        model::TransponderIniPath = TEST_SOURCE_DIR "/resources/catalogues/transponder.ini";
        model::TerrestrialIniPath = TEST_SOURCE_DIR "/resources/catalogues/terrestrial.ini";
    }
    void TearDown() override { app::UnloadForms(); }

    static void Save(QWidget* window, const char* file, const char* language) {
        const QByteArray folder = qgetenv("CONFIGURATOR_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        const QString path =
            QString("%1/settings-%2-%3.png").arg(QString::fromLocal8Bit(folder), file, language);
        EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    }
};

TEST_F(SettingsWindowsLookTest, EveryWindowFitsItsTextsInEveryLanguage) {
    for (const ShownWindow& shown : Windows) {
        for (const char* language : Languages) {
            SCOPED_TRACE(std::string(shown.file) + " " + language);
            model::LanguageCode = language;
            model::AdvancedMode = model::True;
            QWidget* window = shown.prepare();
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
            // Flow marks under way, a refresh tick or two.
            QTest::qWait(250);
            textfit::ExpectTextsFit(window);
            Save(window, shown.file, language);
            window->hide();
        }
    }
}

}  // namespace
