// The main window with live values, as the operator sees it on a working
// device with one input and on a remultiplexer with two: every value the
// display writes must be shown whole and at a readable size in the label the
// design gives it, beside the captions, in every language.
// With CONFIGURATOR_SCREENSHOT_DIR set, each window is also saved there as a
// PNG (tools/screenshot-status.sh).
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>

#include "common/TestSupport.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/KeyedTree.h"
#include "platform/TabSet.h"
#include "widgets/TextFitting.h"

namespace {

// One device to be shown: file is the first part of the screenshot's name, and SetLiveValues
// copies the other fields into the model.
struct Device {
    const char* file;
    const char *input0, *input1, *output0, *output1, *mode, *hard, *soft;
};

const Device Devices[] = {
    {"live-one-input", "SAT", "NONE", "DVB-T", "NONE", "", "3.10", "3.20"},
    {"live-two-inputs", "SAT", "DTT", "DVB-C", "DVB-S", "REMULTIPLEXER", "4.00", "4.10"},
    {"live-asi-input", "ASI", "NONE", "DVB-T", "NONE", "", "2.20", "2.26"},
};

const char* const Languages[3] = {"eng", "ita", "fra"};

// A locked device in the middle of its working range, with the longest
// texts each label can be given (channel names, two-part values).
void SetLiveValues(const Device& device) {
    using namespace model;
    InputType[0] = device.input0;
    InputType[1] = device.input1;
    OutputType[0] = device.output0;
    OutputType[1] = device.output1;
    DeviceModeWord = device.mode;
    HardVersion = device.hard;
    SoftVersion = device.soft;
    SerialNumber = "0012345";
    CiType = "CAM";
    // The model's True is a constant of its own and not 1, so the answer is mapped to it instead
    // of being assigned as a bool.
    DualInput = HasInputB() ? True : False;
    AdvancedMode = 1;
    // Bit rates are written in link phase 5; in another phase their labels would keep the old text
    // and go unmeasured.
    LinkPhase = 5;

    // Input A holds satellite and ASI values side by side; the input type decides which of them
    // the panel draws, so one routine serves all three devices.
    InputRecord& sat = InputData[0];
    sat.SatelliteName = "Hot Bird 13E";
    sat.SatFrequency = 11766;
    sat.SatSymbolRate = 27500;
    sat.SatPolarization = 2;
    sat.SatTone = 1;
    sat.SatOscillator = 1;
    sat.SatLocked = 1;
    sat.SatLevel = 41000;
    sat.SatQuality = 17500;
    sat.SatListState = 0;
    sat.SatListPercent = 100;
    sat.SatBitrate = 38015000;
    sat.AsiPacketSize = 204;
    sat.AsiLocked = 1;
    sat.AsiBitrate = 38015000;

    InputRecord& dtt = InputData[1];
    dtt.DttChannelName = "UHF 69";
    dtt.DttFrequency = 858.0f;
    dtt.DttBand = 0;
    dtt.DttFec = 1;
    dtt.DttMapping = 2;
    dtt.DttMode = 1;
    dtt.DttGuard = 0;
    dtt.DttOffset = -166.5f;
    dtt.DttCellId = 65535;
    dtt.DttLocked = 1;
    dtt.DttLevel = 78;
    dtt.DttQuality = 28;
    dtt.DttListState = 2;
    dtt.DttListPercent = 60;
    dtt.DttBitrate = 24128000;

    OutputRecord& a = OutputData[0];
    a.DvbtChannelName = "UHF 69";
    a.DvbtFrequency = 858.0f;
    a.DvbtBand = 0;
    a.DvbtFec = 1;
    a.DvbtMapping = 2;
    a.DvbtMode = 1;
    a.DvbtGuard = 3;
    a.DvbtInDepth = 1;
    a.DvbtCellIdStatus = 1;
    a.DvbtCellIdValue = 65535;
    a.DvbtLocked = 1;
    a.DvbtFifoAverage = 48;
    a.DvbtFifoMax = 93;
    a.DvbtBitrate = 19905882;
    a.DvbcChannelName = "S41";
    a.DvbcFrequency = 474.0f;
    a.DvbcMapping = 4;
    a.DvbcRolloff = 1;
    a.DvbcSymbolRate = 6900;
    a.DvbcLocked = 1;
    a.DvbcFifoAverage = 48;
    a.DvbcFifoMax = 93;
    a.DvbcBitrate = 50870000;

    OutputRecord& b = OutputData[1];
    b.DvbsFrequency = 1250.0f;
    b.DvbsFec = 1;
    b.DvbsRolloff = 2;
    b.DvbsSymbolRate = 27500;
    b.DvbsLocked = 1;
    b.DvbsOverflow = 1;
    b.DvbsFifoAverage = 61;
    b.DvbsFifoMax = 97;
    b.DvbsBitrate = 38015000;

    for (int side = 0; side < 2; ++side) {
        // The sides differ: 17.250 and 18.250 Mbps, and an overflow count of 3 against 12345,
        // which fills all five digits of the counter.
        ServiceSelection[side].RemuxBitrate = 17250000 + side * 1000000;
        ServiceSelection[side].OverflowCount = side == 0 ? 3 : 12345;
        // In display order this is network 318 with its state on, a transport identifier whose
        // state 0 reads "Bypass", and the input identifiers 318 and 5400 (5401 on side B).
        NitData[side] = {1, 318, 0, 0, 318, 5400 + side, 1, 318, 0, 0};
    }
    // As the box reported them all: the display shows only what it did.
    testsupport::ModelValuesReported();
}

// Gives each side seven services in the input tree and the first three of them in the output tree
// under the same keys, S03401 onwards for side A. ResetDeviceData empties the trees, so this has
// to run after it.
void FillTrees(frmMain& window) {
    const char* const names[] = {"Rai 1", "Rai 2", "Rai 3", "Rai News 24", "Radio 1", "Radio 2", "EPG data"};
    const int pictures[] = {12, 12, 15, 12, 13, 16, 14};
    for (int side = 0; side < 2; ++side) {
        platform::KeyedTree* in = window.TreeViewInput[side];
        platform::KeyedTree* out = window.TreeViewOutput[side];
        in->Clear();
        out->Clear();
        const int rootPicture = model::IsTerrestrialInput(side) ? 9 : 8;
        platform::KeyedTreeNode* root =
            in->Add(nullptr, platform::TreeRelationship::Last, "Root", "", rootPicture);
        platform::KeyedTreeNode* outRoot =
            out->Add(nullptr, platform::TreeRelationship::Last, "Root", "Output", 9);
        for (int i = 0; i < 7; ++i) {
            const QString key = QString("S%1%2").arg(side).arg(3401 + i);
            // The three services that are also in the output tree carry picture 9 here; the other
            // four keep the picture from their own table.
            in->Add(root, platform::TreeRelationship::Child, key, names[i], i < 3 ? 9 : pictures[i]);
            if (i < 3) out->Add(outRoot, platform::TreeRelationship::Child, key, names[i], pictures[i]);
        }
        // Expanded, so that the services and not just the root are on view in the screenshot.
        root->SetExpanded(true);
        outRoot->SetExpanded(true);
    }
}

class StatusDisplayLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        model::ResetToStart();
        model::DecimalSeparator = ".";
        model::DeviceTitle = "Transmodulator";
        model::AppTitle = "Configurator";
        model::LanguageCode = "eng";
        window = std::make_unique<frmMain>();
    }
    void TearDown() override { window.reset(); }

    // The order matters: the reset would wipe the live values and the trees if it came later, and
    // RefreshLanguage reads the language code set just before it. One window is reused for all
    // devices and languages.
    void Show(const Device& device, const char* language) {
        // Another device comes on line after the link to the last one was lost.
        window->ResetDeviceData();
        SetLiveValues(device);
        model::LanguageCode = language;
        window->RefreshLanguage();
        FillTrees(*window);
        window->show();
        // The fit is measured on real label sizes, so the window has to be on the screen before
        // anything is judged.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));
        // Two ticks: the redraws of the first, and a blinking lamp caught lit by the second.
        window->TimerRefresh_Timer();
        window->TimerRefresh_Timer();
    }

    // Does nothing unless the folder variable is set. The name joins device, language and tab, for
    // example live-two-inputs-ita-B.png.
    void Save(const Device& device, const char* language, int tab) {
        const QByteArray folder = qgetenv("CONFIGURATOR_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        const QString path = QString("%1/%2-%3-%4.png")
                                 .arg(QString::fromLocal8Bit(folder), device.file, language)
                                 .arg(tab ? "B" : "A");
        EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    }

    std::unique_ptr<frmMain> window;
};

TEST_F(StatusDisplayLookTest, LiveValuesFitTheirLabelsOnEveryDeviceInEveryLanguage) {
    for (const Device& device : Devices) {
        for (const char* language : Languages) {
            SCOPED_TRACE(std::string(device.file) + " " + language);
            Show(device, language);
            for (int tab = 0; tab < 2; ++tab) {
                // A device with a single input hides the second tab, and a page that is not
                // offered has nothing to measure.
                if (!window->TableInput->TabVisible(tab)) continue;
                window->TableInput->SetTab(tab);
                // The output tables need not offer the tab that the input table does; the first
                // tab is then measured again.
                window->TableOutput->SetTab(window->TableOutput->TabVisible(tab) ? tab : 0);
                // Some of the display, such as the download lamp, depends on the tab in front, so
                // the new tab gets a tick of its own before it is measured.
                window->TimerRefresh_Timer();
                textfit::ExpectTextsFit(window.get(), window->TableInput->Page(tab));
                textfit::ExpectTextsFit(window.get(), window->TableOutput->Page(window->TableOutput->Tab()));
                Save(device, language, tab);
            }
            // Back to the first tabs, so that a following device with one input does not begin on
            // a tab it hides.
            window->TableInput->SetTab(0);
            window->TableOutput->SetTab(0);
        }
    }
}

}  // namespace
