// File > Save Config and File > Load Config on the main window, the file
// dialog answered through its seam: the dialogs each command shows, the
// service lines taken from the output tree, the CI menu timer paused and put
// back, and the messages of a save that cannot be made.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/Forms.h"
#include "app/LanguageTexts.h"
#include "common/ModalCloser.h"
#include "common/TestSupport.h"
#include "configfiles/PendingConfig.h"
#include "dialogs/DialogFrame.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/OwnValues.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/Ini.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/TabSet.h"
#include "unit/FileHelpers.h"
#include "widgets/ServiceTreeTestSupport.h"
#include "widgets/WidgetTestSupport.h"

namespace {

using platform::FileDialogRequest;
using servicetreetest::List;

class ConfigFileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        model::ResetToStart();
        testsupport::ModelValuesReported();
        configfiles::PendingConfig = configfiles::PendingConfigRecord{};
        platform::IniClearCache();
        model::LanguageCode = "eng";
        model::DecimalSeparator = ".";
        model::DeviceTitle = "Transmodulator";
        model::DataFolder = home.path() + "/";
        ASSERT_TRUE(QDir().mkpath(model::DataFolder + "save"));
        model::ShowLanguageWizard = model::ShowSplash = model::AdvancedMode = 0;
        model::InputType[0] = "SAT";
        model::InputType[1] = "NONE";
        model::OutputType[0] = model::OutputType[1] = "DVB-T";
        model::CiType = "CAM";
        model::HardVersion = "3.10";
        model::SoftVersion = "4.00";
        model::DeviceModeWord = "REMULTIPLEXER";
        // As if the box had reported its tuning, channel, NIT and CAM settings.
        for (model::OwnValuesRecord& own : model::OwnValues) own.Tuner = own.Channel = true;
        model::NitRead[0] = model::NitRead[1] = true;
        model::CamSettingsRead = true;
        // Start-up creates the apply dialog before the main window; its
        // creation clears the pending numbers, never a load's.
        app::ConfigForm();
        window = std::make_unique<frmMain>();
        ASSERT_TRUE(widgettest::Show(*window));
        ASSERT_TRUE(widgettest::WaitFor([&] { return window->FirstActivationDone; }));
        // As with a port open.
        window->cmdSave->setEnabled(true);
        window->cmdLoad->setEnabled(true);
        window->RefreshLanguage();
        testsupport::ClearBoxes();
        platform::SetFileDialogAnswerer([this](const FileDialogRequest& request) -> std::optional<QString> {
            requests.append(request);
            timerRanDuringDialog = timerRanDuringDialog || window->TimerCam.isActive();
            if (answers.isEmpty()) return std::nullopt;
            return answers.takeFirst();
        });
    }
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        testsupport::InstallRecordingAnswerer();
        window.reset();
        app::UnloadForms();
    }

    QString Save(const QString& name) const { return model::DataFolder + "save/" + name; }
    QString Msg() const { return window->StatusBar->PanelText("Msg"); }

    QTemporaryDir home;
    std::unique_ptr<frmMain> window;
    QList<FileDialogRequest> requests;
    QList<std::optional<QString>> answers;
    bool timerRanDuringDialog = false;
};

}  // namespace

TEST_F(ConfigFileCommandsTest, SaveAsksForOneFileAndWritesTheServicesOfTheOutputTree) {
    servicetreetest::ApplyChannelList(
        *window, List({"1001, T, News - Decrypt Today, 5, 1", "1002, R, Radio, 0, 0", "1003, t,Plain, 7, 0"}),
        0);
    ASSERT_TRUE(window->TimerCam.isActive());
    answers = {Save("mine.s2t")};
    window->cmdSave->trigger();

    ASSERT_EQ(requests.size(), 1);
    const FileDialogRequest& dialog = requests[0];
    EXPECT_EQ(dialog.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialog.title, "Save Transmodulator Config File");
    EXPECT_EQ(dialog.filter, "Text File (*.s2t)|*.s2t");
    EXPECT_EQ(dialog.defaultExtension, "S2T");
    EXPECT_EQ(dialog.initialFolder, model::DataFolder + "save");
    EXPECT_TRUE(dialog.confirmOverwrite);
    EXPECT_TRUE(
        QRegularExpression("^Transmodulator_Config_[^/.: ]+_\\d{6}\\.s2t$").match(dialog.fileName).hasMatch())
        << dialog.fileName;

    const QByteArray file = filehelpers::ReadBytes(Save("mine.s2t"));
    // The node data, not the node texts: " - " and "Decrypt" stay part of the
    // name; a name listed without its blank is kept too.
    EXPECT_TRUE(
        file.contains("[service]\r\n"
                      "SID1=1001, 5, 1, News - Decrypt Today\r\n"
                      "SID2=1002, 0, 0, Radio\r\n"
                      "SID3=1003, 7, 0, Plain\r\n[networkid]\r\n"))
        << file.toStdString();
    EXPECT_EQ(Msg(), "Config file saved in " + Save("mine.s2t") + ".");
    EXPECT_FALSE(timerRanDuringDialog);
    EXPECT_TRUE(window->TimerCam.isActive());
    EXPECT_TRUE(testsupport::Boxes().isEmpty()) << testsupport::Boxes().join("\n").toStdString();

    // Cancel writes nothing and says nothing; a stopped timer stays stopped.
    window->TimerCam.stop();
    window->StatusBar->SetPanelText("Msg", "before");
    window->cmdSave->trigger();
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(Msg(), "before");
    EXPECT_FALSE(window->TimerCam.isActive());

    // A kind outside the table: the dialog keeps the last filter and the
    // proposed name has no extension.
    model::OutputType[0] = "DVB-X";
    window->cmdSave->trigger();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[2].filter, "Text File (*.s2t)|*.s2t");
    EXPECT_EQ(requests[2].defaultExtension, "S2T");
    EXPECT_FALSE(requests[2].fileName.contains('.')) << requests[2].fileName;
}

// A box fed by both inputs into one output list: two dialogs, channel A
// then channel B, each file with the services of its own input.
TEST_F(ConfigFileCommandsTest, TwoInputBoxSavesChannelAThenChannelB) {
    model::InputType[1] = "DTT";
    model::DualInput = model::True;
    model::DeviceModeWord = "MULTIPLEXER";
    window->RefreshLanguage();
    servicetreetest::ApplyChannelList(
        *window, List({"1001, T, One, 1, 0, 0, 0", "2001, T, Two, 2, 1, 1, 0", "1002, T, Three, 3, 0, 0, 0"}),
        0);
    answers = {std::nullopt, Save("b.t2t")};
    window->cmdSave->trigger();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].title, "Save Transmodulator Config File Channel A");
    EXPECT_TRUE(requests[0].fileName.startsWith("Transmodulator_Channel_A_Config_")) << requests[0].fileName;
    EXPECT_TRUE(requests[0].fileName.endsWith(".s2t")) << requests[0].fileName;
    EXPECT_EQ(requests[1].title, "Save Transmodulator Config File Channel B");
    EXPECT_TRUE(requests[1].fileName.startsWith("Transmodulator_Channel_B_Config_")) << requests[1].fileName;
    EXPECT_EQ(requests[1].filter, "Text File (*.t2t)|*.t2t");
    const QByteArray b = filehelpers::ReadBytes(Save("b.t2t"));
    EXPECT_TRUE(b.contains("[service]\r\nSID1=2001, 2, 1, Two\r\n[networkid]")) << b.toStdString();
    EXPECT_TRUE(b.contains("[camconfig]")) << b.toStdString();
}

// An output list that lost lines: Save says how many before it asks for a
// file. No saves nothing; Yes saves the services the tree shows.
TEST_F(ConfigFileCommandsTest, SaveFromAListThatLostLinesSaysSoFirst) {
    struct AnswerBack {
        ~AnswerBack() { testsupport::SetNextAnswer(QMessageBox::Ok); }
    } answerBack;
    // The second line cannot be read and the fourth is missing.
    servicetreetest::ApplyChannelList(*window,
                                      "OK 4\r\n1001, T, One, 5, 1\r\n1002, T\r\n1003, R, Three, 0, 0\r\n", 0);
    const QString box =
        "Save Transmodulator Config File|Lines of the output service list that could not be read: 2. The "
        "services on them are not in the output tree and would be missing from the file.\r\n\r\nSave the "
        "other services?";
    answers = {Save("lost.s2t"), Save("lost.s2t")};
    testsupport::SetNextAnswer(QMessageBox::No);
    window->cmdSave->trigger();
    EXPECT_EQ(testsupport::Boxes(), QStringList{box});
    EXPECT_TRUE(requests.isEmpty()) << "no file is asked for";
    EXPECT_FALSE(QFileInfo::exists(Save("lost.s2t")));

    testsupport::ClearBoxes();
    testsupport::SetNextAnswer(QMessageBox::Yes);
    window->cmdSave->trigger();
    EXPECT_EQ(testsupport::Boxes(), QStringList{box});
    EXPECT_EQ(requests.size(), 1);
    const QByteArray file = filehelpers::ReadBytes(Save("lost.s2t"));
    EXPECT_TRUE(file.contains("[service]\r\nSID1=1001, 5, 1, One\r\nSID2=1003, 0, 0, Three\r\n[networkid]"))
        << file.toStdString();

    // A list read whole saves without asking.
    servicetreetest::ApplyChannelList(*window, List({"1001, T, One, 5, 1"}), 0);
    testsupport::ClearBoxes();
    window->cmdSave->trigger();
    EXPECT_TRUE(testsupport::Boxes().isEmpty()) << testsupport::Boxes().join("\n").toStdString();
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(ConfigFileCommandsTest, SaveThatCannotBeMadeSaysWhatFailedAndKeepsTheOldFile) {
    answers = {model::DataFolder + "missing/x.s2t", Save("old.s2t")};
    ASSERT_TRUE(filehelpers::WriteBytes(Save("old.s2t"), "[input]\r\nfrequency=1\r\n"));
    window->cmdSave->trigger();
    ASSERT_EQ(testsupport::Boxes().size(), 1);
    EXPECT_TRUE(
        testsupport::Boxes()[0].startsWith("Save Transmodulator Config File|The configuration file could "
                                           "not be saved:\r\n" +
                                           model::DataFolder + "missing/x.s2t\r\n("))
        << testsupport::Boxes()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(model::DataFolder + "missing"));

    testsupport::ClearBoxes();
    QFile::setPermissions(Save("old.s2t"), QFileDevice::ReadOwner);
    window->cmdSave->trigger();
    EXPECT_EQ(testsupport::Boxes().size(), 1);
    EXPECT_EQ(filehelpers::ReadBytes(Save("old.s2t")), "[input]\r\nfrequency=1\r\n");
    EXPECT_TRUE(window->TimerCam.isActive());
}

TEST_F(ConfigFileCommandsTest, UnknownVersionStopsSaveAndLoadWithAMessage) {
    model::SoftVersion.clear();
    window->cmdSave->trigger();
    window->cmdLoad->trigger();
    EXPECT_TRUE(requests.isEmpty());
    ASSERT_EQ(testsupport::Boxes().size(), 2);
    EXPECT_EQ(testsupport::Boxes()[0],
              "Save Transmodulator Config File|The version of the box is not known yet: wait until the "
              "configurator has read it, then try again.");
    EXPECT_TRUE(testsupport::Boxes()[1].startsWith("Load Transmodulator Config File|"));
    EXPECT_TRUE(window->TimerCam.isActive());
}

// A version the box did report, but not as a number: the message says which
// texts it reported, in the operator's language.
TEST_F(ConfigFileCommandsTest, AVersionThatIsNoNumberIsNamedWhenSaveAndLoadStop) {
    model::SoftVersion = "4.00b";
    window->cmdSave->trigger();
    model::LanguageCode = "ita";
    window->cmdLoad->trigger();
    model::LanguageCode = "fra";
    window->cmdSave->trigger();
    EXPECT_TRUE(requests.isEmpty());
    ASSERT_EQ(testsupport::Boxes().size(), 3);
    EXPECT_EQ(
        testsupport::Boxes()[0],
        "Save Transmodulator Config File|The box reports hardware version \"3.10\" and software version "
        "\"4.00b\", which the configurator cannot compare with the versions it knows: it cannot tell which "
        "settings a configuration file holds for this box.");
    EXPECT_TRUE(testsupport::Boxes()[1].contains("\"3.10\"") &&
                testsupport::Boxes()[1].contains("\"4.00b\"") &&
                testsupport::Boxes()[1].contains("L'apparato"))
        << testsupport::Boxes()[1].toStdString();
    EXPECT_TRUE(testsupport::Boxes()[2].contains("\"3.10\"") &&
                testsupport::Boxes()[2].contains("\"4.00b\"") &&
                testsupport::Boxes()[2].contains("L'appareil"))
        << testsupport::Boxes()[2].toStdString();
    EXPECT_TRUE(window->TimerCam.isActive());
}

TEST_F(ConfigFileCommandsTest, LoadOffersTheSelectedTabsKindAndFillsThePendingConfiguration) {
    model::OutputType[0] = "DVB-C";
    model::OutputData[0].DvbcSymbolRate = 6900;
    window->RefreshLanguage();
    ASSERT_TRUE(filehelpers::WriteBytes(Save("in.s2c"),
                                        "[input]\r\nfrequency=12188\r\n[output]\r\nfrequency=306.250\r\n"
                                        "[service]\r\nSID1=1001, 5, 1, One\r\n"));
    answers = {Save("in.s2c")};
    const testsupport::ModalCloser closer;  // the apply dialog that follows
    window->cmdLoad->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(requests[0].title, "Load Transmodulator Config File");
    EXPECT_EQ(requests[0].filter, "Text File (*.s2c)|*.s2c");
    EXPECT_EQ(requests[0].defaultExtension, "S2C");
    EXPECT_EQ(requests[0].fileName, "default.s2c");
    EXPECT_EQ(requests[0].initialFolder, model::DataFolder + "save");
    const auto& p = configfiles::PendingConfig;
    EXPECT_DOUBLE_EQ(p.InFrequency, 12188);
    EXPECT_FLOAT_EQ(p.OutFrequency[0], 306.25f);
    EXPECT_EQ(p.OutSymbolRate, 6900);
    ASSERT_EQ(p.Services.size(), 1);
    EXPECT_EQ(p.Services[0].ServiceName, " One");
    EXPECT_FALSE(timerRanDuringDialog);
    EXPECT_TRUE(window->TimerCam.isActive());

    // Cancel, or a name that is no file, leaves the pending configuration alone.
    answers = {std::nullopt, model::DataFolder + "save/none.s2c", model::DataFolder + "save"};
    for (int i = 0; i < 3; ++i) window->cmdLoad->trigger();
    EXPECT_EQ(requests.size(), 4);
    EXPECT_DOUBLE_EQ(p.InFrequency, 12188);
    EXPECT_EQ(p.Services.size(), 1);
    EXPECT_TRUE(window->TimerCam.isActive());
    EXPECT_TRUE(testsupport::Boxes().isEmpty());
}

TEST_F(ConfigFileCommandsTest, LoadWaitsForTheTuningAndChannelAFileFallsBackOn) {
    // A file without tuning or channel takes the box's own: while the box has
    // not reported them, Load asks for no file, raises the read that brings
    // them and says why.
    ASSERT_TRUE(filehelpers::WriteBytes(Save("in.s2t"), "[service]\r\nSID1=1001, 5, 1, One\r\n"));
    const testsupport::ModalCloser closer;  // an apply dialog, once the file loads
    struct Case {
        bool tuner, channel;
        model::Bool16* read;
        DialogFrame::BoxRead waitsFor;
    };
    for (const Case& c : {Case{false, true, &model::CommandReadTuner[0], {model::StateReadTuner, 0}},
                          Case{true, false, &model::CommandReadChannel, {model::StateReadChannel, 0}}}) {
        model::OwnValues[0].Tuner = c.tuner;
        model::OwnValues[0].Channel = c.channel;
        model::ClearAllRequests();
        window->StatusBar->SetPanelText("Msg", "before");
        answers = {Save("in.s2t")};
        window->cmdLoad->trigger();
        EXPECT_TRUE(requests.isEmpty());
        EXPECT_EQ(*c.read, model::True);
        EXPECT_EQ(Msg(), DialogFrame::ValuesNotReadText(c.waitsFor));
        EXPECT_TRUE(configfiles::PendingConfig.Services.isEmpty());
    }
    EXPECT_TRUE(window->TimerCam.isActive());

    // Once both are reported the file dialog opens by itself and the file is
    // loaded.
    testsupport::ModelValuesReported();
    EXPECT_TRUE(widgettest::WaitFor([&] { return requests.size() == 1; }));
    EXPECT_TRUE(widgettest::WaitFor([] { return configfiles::PendingConfig.Services.size() == 1; }));
}

TEST_F(ConfigFileCommandsTest, AFileChosenAfterAnotherBoxAnsweredIsNotLoaded) {
    // The kind offered and the values a file falls back on were the box's
    // that answered when the file dialog opened.
    ASSERT_TRUE(filehelpers::WriteBytes(Save("in.s2t"), "[service]\r\nSID1=1001, 5, 1, One\r\n"));
    model::NoteBoxIdentity("box A");
    platform::SetFileDialogAnswerer([this](const FileDialogRequest& request) -> std::optional<QString> {
        requests.append(request);
        model::NoteBoxIdentity("box B");
        return Save("in.s2t");
    });
    const testsupport::ModalCloser closer;
    window->cmdLoad->trigger();
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(configfiles::PendingConfig.Services.isEmpty());
    EXPECT_EQ(Msg(), app::GetLanguageString("eng", 260) + " !!!");
    EXPECT_TRUE(testsupport::Boxes().isEmpty()) << testsupport::Boxes().join("\n").toStdString();
}
