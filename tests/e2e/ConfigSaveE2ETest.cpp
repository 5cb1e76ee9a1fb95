// Save Config end to end: the whole program against the simulated box. A
// service is put on the output, File > Save Config writes the box's setup into
// the save folder that start-up made, the box is asked nothing for it, and
// File > Load Config reads the same file back into the pending configuration.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolTip>
#include <memory>
#include <optional>

#include "app/Forms.h"
#include "app/StartUp.h"
#include "common/BoxProgramTest.h"
#include "common/ConfigFileDriving.h"
#include "common/Devsim.h"
#include "common/ModalCloser.h"
#include "common/PortLoss.h"
#include "common/ProgramHome.h"
#include "common/SaveNotes.h"
#include "common/ShownStatusText.h"
#include "common/TestSupport.h"
#include "configfiles/ConfigFormat.h"
#include "configfiles/PendingConfig.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/Ini.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/MsgBox.h"
#include "unit/FileHelpers.h"

using namespace model;
using testsupport::Devsim;
using testsupport::Joined;
using testsupport::WaitFor;

namespace {

class ConfigSaveE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Ready());
        ASSERT_TRUE(dir.isValid());
        configfiles::PendingConfig = configfiles::PendingConfigRecord{};
    }
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        app::SaveSettingsAndQuit();
        box.reset();
        anotherHome.reset();
    }

    // The program started afresh in a home of its own on a new box, with
    // the reply time-out given (0: the quick config's).
    void StartAnother(const QStringList& identity, int replyTimeoutMs = 0) {
        if (box) {
            app::SaveSettingsAndQuit();
            box.reset();
        }
        anotherHome.reset();
        anotherHome.emplace();
        ASSERT_TRUE(anotherHome->Ready());
        if (replyTimeoutMs > 0) {
            ASSERT_TRUE(anotherHome->SetReplyTimeout(replyTimeoutMs));
        }
        anotherDir.emplace();
        ASSERT_TRUE(anotherDir->isValid());
        box = std::make_unique<Devsim>(*anotherDir, 1, identity);
        ASSERT_TRUE(box->Started());
        ASSERT_TRUE(app::StartProgram());
    }

    testsupport::ProgramHome home;
    std::optional<testsupport::ProgramHome> anotherHome;
    QTemporaryDir dir;
    std::optional<QTemporaryDir> anotherDir;
    std::unique_ptr<Devsim> box;
};

}  // namespace

TEST_F(ConfigSaveE2ETest, SaveConfigWritesTheBoxSetupAndLoadConfigReadsItBack) {
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(
        box, dir,
        QStringList{"--input1", "SAT", "--input2", "NONE", "--ci", "CAM", "--output", "DVB-T", "--hard",
                    "3.10", "--soft", "4.00", "--mode", "REMULTIPLEXER", "--download-ms", "600"}));
    const QString saveFolder = DataFolder + "save";
    EXPECT_TRUE(QFileInfo(saveFolder).isDir());
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return window.cmdSave->isEnabled() && InputData[0].SatFrequency == 11766; }));

    // Service 1001 on the output with channel 5, descrambled.
    ServiceAddId[0] = "1001";
    ServiceAddLcn[0] = 5;
    ServiceAddDecrypt[0] = 1;
    ServiceAddWithLcn[0] = True;
    RaiseWrite(StateServiceAdd, 0, BoxChanges);
    ASSERT_TRUE(WaitFor([&] { return window.TreeViewOutput[0]->FindNode("S01001") != 0; }))
        << Joined(box->Log());

    const QString path = saveFolder + "/e2e.s2t";
    QString proposed;
    platform::SetFileDialogAnswerer([&](const platform::FileDialogRequest& request) {
        proposed = request.fileName;
        return std::optional<QString>(path);
    });
    const qsizetype before = box->Log().size();
    window.cmdSave->trigger();
    const QStringList during = box->LogFrom(before);
    EXPECT_TRUE(proposed.endsWith(".s2t")) << proposed.toStdString();
    // In plain mode the box is never asked for its NIT, so the file holds none.
    EXPECT_EQ(window.StatusBar->PanelText("Msg").toStdString(),
              ("Config file saved without NIT (not asked of the box) in " + path + ".")
                  .toStdString());

    const InputRecord& in = InputData[0];
    const QByteArray expectedInput = QString(
                                         "[input]\r\nfrequency=%1\r\nsymbolrate=%2\r\npolarization=%3\r\n"
                                         "tone=%4\r\noscillator=%5\r\n[output]\r\nfrequency=%6\r\n")
                                         .arg(in.SatFrequency)
                                         .arg(in.SatSymbolRate)
                                         .arg(in.SatPolarization)
                                         .arg(in.SatTone)
                                         .arg(in.SatOscillator)
                                         .arg(configfiles::FileFrequency(OutputData[0].DvbtFrequency))
                                         .toLatin1();
    const QByteArray file = filehelpers::ReadBytes(path);
    EXPECT_TRUE(file.startsWith(expectedInput)) << file.toStdString();
    EXPECT_TRUE(file.contains("[service]\r\nSID1=1001, 5, 1, Channel One\r\n[camconfig]\r\n"))
        << file.toStdString();
    EXPECT_FALSE(file.contains("[networkid]")) << file.toStdString();
    EXPECT_TRUE(file.contains(QString("[camconfig]\r\nmode=%1\r\nmonitor=%2\r\ntimeouttimer=%3\r\n")
                                  .arg(CamCommandMode)
                                  .arg(CamMonitor)
                                  .arg(CamTimeoutTimer)
                                  .toLatin1()))
        << file.toStdString();
    // Saving asks the box for nothing and changes nothing on it.
    const QRegularExpression reads("^(STATUS|GET|CAMMODULE|VERSION)");
    for (const QString& line : during) EXPECT_TRUE(reads.match(line).hasMatch()) << line.toStdString();

    // The same file through Load Config (its apply dialog closed at once).
    {
        const testsupport::ModalCloser closer;
        window.cmdLoad->trigger();
    }
    const auto& p = configfiles::PendingConfig;
    EXPECT_DOUBLE_EQ(p.InFrequency, in.SatFrequency);
    EXPECT_EQ(p.InSymbolRate, in.SatSymbolRate);
    ASSERT_EQ(p.Services.size(), 1);
    EXPECT_EQ(p.Services[0].ServiceId, 1001);
    EXPECT_EQ(p.Services[0].Lcn, 5);
    EXPECT_EQ(p.Services[0].DecryptFlag, 1);
    EXPECT_EQ(p.Services[0].ServiceName, " Channel One");
}

// The box's service 1010 has a comma in its name. It and the services around
// it are put on the output: the output tree shows all three and Save Config
// writes all three, each name whole.
TEST_F(ConfigSaveE2ETest, ANameWithACommaIsShownAndSavedWithTheServicesAroundIt) {
    box = std::make_unique<Devsim>(dir, 1,
                                   QStringList{"--input1", "SAT", "--input2", "NONE", "--ci", "CAM", "--mode",
                                               "REMULTIPLEXER", "--download-ms", "600"});
    ASSERT_TRUE(box->Started());
    ASSERT_TRUE(app::StartProgram());
    frmMain& window = app::MainForm();
    ASSERT_TRUE(WaitFor([&] { return window.TreeViewInput[0]->FindNode("S01010") != 0; }));

    struct Add {
        const char* id;
        int lcn;
        int decrypt;
    };
    for (const Add add : {Add{"1007", 1, 0}, Add{"1010", 2, 1}, Add{"1013", 3, 0}}) {
        SCOPED_TRACE(add.id);
        const QString sent = QString("SERVICEADD %1, %2, %3").arg(add.id).arg(add.lcn).arg(add.decrypt);
        ServiceAddId[0] = add.id;
        ServiceAddLcn[0] = static_cast<std::int16_t>(add.lcn);
        ServiceAddDecrypt[0] = static_cast<std::uint8_t>(add.decrypt);
        ServiceAddWithLcn[0] = True;
        RaiseWrite(StateServiceAdd, 0, BoxChanges);
        ASSERT_TRUE(WaitFor([&] { return !IsRaised(CommandServiceAdd[0]) && box->Log().contains(sent); }))
            << Joined(box->Log());
    }
    const platform::KeyedTree& output = *window.TreeViewOutput[0];
    ASSERT_TRUE(WaitFor([&] { return output.FindNode("S01013") != 0; })) << Joined(box->Log());
    QStringList texts;
    for (int n = 2; n <= output.Count(); ++n) texts << output.Item(n)->Text();
    EXPECT_EQ(texts, QStringList({"[1007] Radio Classic - on Channel [1]",
                                  "[1010] News, Weather & Sport - on Channel [2] - Decrypt",
                                  "[1013] Kids Planet - on Channel [3]"}));

    const QString path = DataFolder + "save/comma.s2t";
    platform::SetFileDialogAnswerer(
        [&](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
    window.cmdSave->trigger();
    EXPECT_TRUE(testsupport::SavedIn(window.StatusBar->PanelText("Msg"), path))
        << window.StatusBar->PanelText("Msg").toStdString();
    // Every service, and nothing after the last one but the next section.
    const QByteArray file = filehelpers::ReadBytes(path);
    EXPECT_TRUE(
        file.contains("[service]\r\n"
                      "SID1=1007, 1, 0, Radio Classic\r\n"
                      "SID2=1010, 2, 1, News, Weather & Sport\r\n"
                      "SID3=1013, 3, 0, Kids Planet\r\n["))
        << file.toStdString();
}

namespace {

// One layout of box: its identity on the line, and whether channel B's file
// is applied on tab B as well as loaded.
struct Layout {
    const char* name;
    QStringList identity;
    bool applyB = false;
};

// The tuning and the output channel of every input the box has are in, and
// the polls after them.
bool FirstReadsIn(const Devsim& box) {
    for (int s = 0; s < (DualInput == True ? 2 : 1); ++s) {
        if (IsSatelliteInput(s) && InputData[s].SatFrequency == 0) return false;
        if (IsTerrestrialInput(s) && InputData[s].DttFrequency == 0) return false;
    }
    const OutputRecord& out = OutputData[0];
    if ((IsDvbtOutput(0) ? out.DvbtFrequency : IsDvbcOutput(0) ? out.DvbcFrequency : out.DvbsFrequency) == 0)
        return false;
    const QStringList log = box.Log();
    const qsizetype channel = log.lastIndexOf("GETCHANNEL");
    return channel >= 0 && log.mid(channel).filter(QRegularExpression("^STATUS")).size() >= 4;
}

// The program started on a one-input satellite / DVB-T box, its first reads in.
void StartOnOneInputSatelliteBox(std::unique_ptr<Devsim>& box, const QTemporaryDir& dir) {
    box = std::make_unique<Devsim>(dir, 1,
                                   QStringList{"--input1", "SAT", "--input2", "NONE", "--download-ms", "0"});
    ASSERT_TRUE(box->Started());
    ASSERT_TRUE(app::StartProgram());
    ASSERT_TRUE(WaitFor([&] { return FirstReadsIn(*box); })) << Joined(box->Log());
}

}  // namespace

// Every layout of box, every version group: each file that Save Config
// writes loads on its own box with Apply enabled, on the tab of its channel.
// The channel-B file of a two-input DVB-S remultiplexer, whose output B the
// box never reports, is applied too: it restores input B and sends output
// A's channel, which the channel command carries.
TEST_F(ConfigSaveE2ETest, EveryFileASaveWritesLoadsWithApplyEnabledOnItsOwnBox) {
    const QStringList fast{"--download-ms", "0", "--ci", "CAM"};
    const Layout layouts[] = {
        {"sat-t-4", {"--input1", "SAT", "--output", "DVB-T", "--hard", "3.10", "--soft", "4.00"}},
        {"dtt-c-1", {"--input1", "DTT", "--output", "DVB-C", "--hard", "2.20", "--soft", "2.21"}},
        {"asi-s-2", {"--input1", "ASI", "--output", "DVB-S", "--hard", "2.20", "--soft", "2.30"}},
        {"sat-t-old", {"--input1", "SAT", "--output", "DVB-T", "--hard", "2.20", "--soft", "2.40"}},
        {"shared-t",
         {"--input1", "SAT", "--input2", "DTT", "--mode", "MULTIPLEXER", "--output", "DVB-T", "--hard",
          "3.10", "--soft", "4.00"}},
        {"shared-s",
         {"--input1", "SAT", "--input2", "SAT", "--mode", "MULTIPLEXER", "--output", "DVB-S", "--hard",
          "3.10", "--soft", "4.00"}},
        {"remux-t",
         {"--input1", "SAT", "--input2", "DTT", "--mode", "REMULTIPLEXER", "--output", "DVB-T", "--hard",
          "2.20", "--soft", "2.21"}},
        {"remux-c",
         {"--input1", "DTT", "--input2", "SAT", "--mode", "REMULTIPLEXER", "--output", "DVB-C", "--hard",
          "2.20", "--soft", "3.05"}},
        {"remux-s",
         {"--input1", "SAT", "--input2", "SAT", "--mode", "REMULTIPLEXER", "--output", "DVB-S", "--hard",
          "3.10", "--soft", "4.00"},
         true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ASSERT_NO_FATAL_FAILURE(StartAnother(layout.identity + fast));
        ASSERT_TRUE(WaitFor([&] { return FirstReadsIn(*box); })) << Joined(box->Log());
        if (IsDvbsOutput(0)) {
            // The satellite output is tuned away from where the box starts,
            // so the channel the file carries is one this test chose.
            OutputData[0].DvbsFrequency = 650;
            OutputData[0].DvbsSymbolRate = 8000;
            RaiseWrite(StateWriteChannel, 0, BoxChanges);
            ASSERT_TRUE(WaitFor([&] {
                return !IsRaised(CommandWriteChannel) && box->Log().contains("CHANNEL 650000, 2, 2, 8000");
            })) << Joined(box->Log());
        }
        const int channels = DualInput == True ? 2 : 1;
        QStringList paths;
        for (int s = 0; s < channels; ++s)
            paths << dir.filePath(
                QString("%1-%2.%3")
                    .arg(layout.name)
                    .arg(s)
                    .arg(configfiles::ConfigKind(InputType[s], OutputType[configfiles::OutputIndexOf(s)])));
        EXPECT_TRUE(testsupport::SavedIn(testsupport::SaveConfig(paths), paths.last()));
        for (int s = 0; s < channels; ++s) {
            SCOPED_TRACE(s);
            const bool apply = layout.applyB && s == 1;
            const float outputA = OutputData[0].DvbsFrequency;
            const testsupport::ShownApply shown =
                testsupport::LoadConfig(paths[s], s, apply ? box.get() : nullptr);
            ASSERT_TRUE(shown.opened);
            EXPECT_TRUE(shown.applyEnabled) << shown.status.toStdString() << "\n"
                                            << filehelpers::ReadBytes(paths[s]).toStdString();
            if (!apply) continue;
            EXPECT_TRUE(shown.finished) << Joined(shown.log);
            EXPECT_EQ(shown.log.value(shown.log.size() - 1), "Configuration Successfull.")
                << Joined(shown.log);
            const QStringList channel = box->LogFrom(shown.applyFrom).filter(QRegularExpression("^CHANNEL "));
            ASSERT_FALSE(channel.isEmpty()) << Joined(box->LogFrom(shown.applyFrom));
            EXPECT_TRUE(channel[0].startsWith(QString("CHANNEL %1,").arg(qRound(outputA * 1000))))
                << channel[0].toStdString();
        }
    }
}

// The note of a save names what the box could have given and was not asked
// for, and no more: a box without a CAM slot has no CAM settings to give,
// firmware before the NIT and CAM commands neither of them. In basic mode the
// NIT is never asked; in advanced mode a box that never answers it has not
// reported it. What the operator must know comes before the path, so that a
// long path hides none of it in the main window, in every language; the
// tooltip holds the whole note.
TEST_F(ConfigSaveE2ETest, TheNoteOfASaveNamesOnlyWhatTheBoxCouldHaveGivenAndReadsWhole) {
    const QStringList dvbsFree{"--input1", "SAT", "--input2", "NONE", "--ci", "FREE", "--output", "DVB-S",
                               "--hard", "3.10", "--soft", "4.00"};
    struct Case {
        const char* name;
        QStringList identity;
        bool advanced;
        const char* language;
        const char* file;
        QString note;  // %1: the path
    } cases[] = {
        {"a DVB-S box without a CAM slot", dvbsFree, false, "eng", "noadv.s2s",
         "Config file saved without NIT (not asked of the box) in %1."},
        {"the same in Italian", dvbsFree, false, "ita", "noadv.s2s",
         "File di configurazione salvato senza NIT (non richiesti all'apparato) in %1."},
        {"the same in French", dvbsFree, false, "fra", "noadv.s2s",
         "Fichier de configuration enregistré sans NIT (non demandés à l'appareil) dans %1."},
        {"advanced mode, the NIT never answered", dvbsFree + QStringList{"--no-reply-word", "GETNIT"}, true,
         "eng", "nonit.s2s", "Config file saved without NIT (not yet reported by the box) in %1."},
        {"the same in Italian", dvbsFree + QStringList{"--no-reply-word", "GETNIT"}, true, "ita", "nonit.s2s",
         "File di configurazione salvato senza NIT (non ancora riportati dall'apparato) in %1."},
        {"the same in French", dvbsFree + QStringList{"--no-reply-word", "GETNIT"}, true, "fra", "nonit.s2s",
         "Fichier de configuration enregistré sans NIT (pas encore indiqués par l'appareil) dans %1."},
        {"firmware before the NIT and the CAM working mode",
         {"--input1", "SAT", "--input2", "NONE", "--ci", "CAM", "--output", "DVB-T", "--hard", "2.10",
          "--soft", "2.10"},
         false, "eng", "old.s2t", "Config file saved in %1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.language);
        StartAnother(c.identity + QStringList{"--download-ms", "300"});
        frmMain& window = app::MainForm();
        ASSERT_EQ(AdvancedMode, 0);
        if (c.advanced) {
            window.cmdAdvanced->trigger();
            ASSERT_EQ(AdvancedMode, 1);
            // The NIT was asked and has gone unanswered.
            ASSERT_TRUE(WaitFor([&] { return !box->Log().filter(QRegularExpression("^GETNIT")).isEmpty(); }));
        }
        ASSERT_TRUE(WaitFor([&] { return window.cmdSave->isEnabled() && box->Log().count("STATUS") >= 3; }))
            << Joined(box->Log());
        LanguageCode = c.language;
        // A path longer than the status bar.
        const QString folder = DataFolder + "save/" + QString("a-folder-with-a-long-name/").repeated(6);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + c.file;
        platform::SetFileDialogAnswerer(
            [&](const platform::FileDialogRequest&) { return std::optional<QString>(path); });
        window.cmdSave->trigger();
        const QString note = c.note.arg(path);
        platform::StatusPanel* panel = window.StatusBar->Panel("Msg");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Text().toStdString(), note.toStdString());
        EXPECT_TRUE(QFileInfo(path).isFile());
        // All before the path reads in the panel.
        const QString shown = testsupport::ShownPanelText(*panel);
        const QString beforePath = note.left(note.indexOf(path));
        EXPECT_TRUE(shown.startsWith(beforePath)) << shown.toStdString() << " / " << beforePath.toStdString();
        EXPECT_LT(shown.size(), note.size()) << "the path is longer than the panel";

        const QPoint at = panel->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, panel->mapToGlobal(at));
        QApplication::sendEvent(panel, &help);
        EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
        EXPECT_EQ(QToolTip::text().toStdString(), note.toStdString());
        QToolTip::hideText();
        LanguageCode = "eng";
        AdvancedMode = 0;
    }
}

// A satellite / DVB-S box. Whatever name is typed in the Save dialog, the
// file is written under the box's kind (".s2s"): another kind's extension is
// replaced, any other name gets it added, and the box's own extension in any
// case stays. Each file loads back on the box with Apply enabled. When the
// name so made lands on a file that is there, the operator is asked first:
// No writes nothing, Yes replaces it.
TEST_F(ConfigSaveE2ETest, AFileIsSavedUnderItsBoxsKindWhateverNameWasTypedAndLoadsBack) {
    box = std::make_unique<Devsim>(
        dir, 1,
        QStringList{"--input1", "SAT", "--input2", "NONE", "--output", "DVB-S", "--download-ms", "0"});
    ASSERT_TRUE(box->Started());
    ASSERT_TRUE(app::StartProgram());
    ASSERT_TRUE(WaitFor([&] { return FirstReadsIn(*box); })) << Joined(box->Log());
    const QString folder = DataFolder + "save/";
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"dvbs.s2t", "dvbs.s2s"},
        {"plain", "plain.s2s"},
        {"box.2024", "box.2024.s2s"},
        {"Own.S2S", "Own.S2S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = folder + c.typed, saved = folder + c.saved;
        const QString status = testsupport::SaveConfig({typed});
        EXPECT_TRUE(testsupport::SavedIn(status, saved)) << status.toStdString();
        EXPECT_TRUE(QFileInfo(saved).isFile());
        if (typed != saved) {
            EXPECT_FALSE(QFileInfo::exists(typed));
        }
        const testsupport::ShownApply shown = testsupport::LoadConfig(saved, 0);
        EXPECT_TRUE(shown.opened);
        EXPECT_TRUE(shown.applyEnabled) << shown.status.toStdString();
    }

    const QString kept = folder + "keep.s2s";
    const QByteArray before = "[notes]\r\nkept=1\r\n";
    ASSERT_TRUE(filehelpers::WriteBytes(kept, before));
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        testsupport::ClearBoxes();
        testsupport::SetNextAnswer(answer);
        const QString status = testsupport::SaveConfig({folder + "keep.s2t"});
        testsupport::SetNextAnswer(QMessageBox::Ok);
        ASSERT_EQ(testsupport::Boxes().size(), 1);
        EXPECT_TRUE(
            testsupport::Boxes()[0].endsWith("|keep.s2s already exists.\r\nDo you want to replace it?"))
            << testsupport::Boxes()[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + "keep.s2t"));
        if (answer == QMessageBox::No) {
            EXPECT_EQ(filehelpers::ReadBytes(kept), before);
            EXPECT_FALSE(status.contains("keep.s2s")) << status.toStdString();
        } else {
            EXPECT_TRUE(filehelpers::ReadBytes(kept).startsWith("[input]\r\n"));
            EXPECT_TRUE(testsupport::SavedIn(status, kept)) << status.toStdString();
        }
    }
}

// Saves cut short left temporaries of box.s2t beside it, in a folder of the
// operator's own. The next save of box.s2t removes them, and only them: a
// temporary of another file, the operator's copies of the file whatever
// their names (the older form "box.s2t.XXXXXX" among them) and the files
// themselves stay.
TEST_F(ConfigSaveE2ETest, ASaveRemovesTheTemporariesThatSavesOfThatFileCutShortLeft) {
    ASSERT_NO_FATAL_FAILURE(StartOnOneInputSatelliteBox(box, dir));
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QString folder = own.path() + "/";
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {".box.s2t.configurator-tmp-GPriIW", true},
        {".box.s2t.configurator-tmp-a1B2c3", true},
        {".other.s2t.configurator-tmp-GPriIW", false},
        {"box.s2t.backup", false},
        {"box.s2t.v2copy", false},
        {"box.s2t.keep12", false},
        {"box.s2t.GPriIW", false},
        {"box.s2t.bak", false},
        {".box.s2t.configurator-tmp-GPriI", false},
        {".box.s2t.configurator-tmp-GPri-W", false},
        {"other.s2t", false},
        {".box.s2t.configurator-tmp-GPriIW7", false},
    };
    for (const auto& f : files) ASSERT_TRUE(filehelpers::WriteBytes(folder + f.name, "[input]\r\n"));
    const QString status = testsupport::SaveConfig({folder + "box.s2t"});
    EXPECT_TRUE(testsupport::SavedIn(status, folder + "box.s2t")) << status.toStdString();
    for (const auto& f : files) EXPECT_EQ(QFileInfo::exists(folder + f.name), !f.removed) << f.name;
}

namespace {

// A file name of `bytes` bytes in UTF-8 ending in ".s2t": `start`, then "x"
// up to its length, the first letter `letter` so that names of one length
// differ.
QString NameOfBytes(const QString& start, qsizetype bytes, QChar letter = u'x') {
    QString name = start + letter;
    while (name.toUtf8().size() + 4 < bytes) name += u'x';
    return name + ".s2t";
}

}  // namespace

// Save Config under names of every length the folder takes, up to its
// longest of 255 bytes, letters of two bytes among them: each is saved and
// loads back, a save over it replaces it, and nothing but the files is left
// in the folder. Temporaries that saves of such a name cut short left
// beside it are removed by its next save; a temporary of another long name
// that starts and ends the same way, and the operator's files of long names,
// stay.
TEST_F(ConfigSaveE2ETest, EveryNameTheFolderTakesIsSavedAndItsTemporariesCleanedUp) {
    ASSERT_NO_FATAL_FAILURE(StartOnOneInputSatelliteBox(box, dir));
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QString folder = own.path() + "/";
    const auto names = [&folder] { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    QStringList saved;
    for (const QString& name :
         {NameOfBytes("Site ", 230), NameOfBytes("Site ", 231), NameOfBytes("Site ", 248),
          NameOfBytes("Site ", 255), NameOfBytes(QString(100, QChar(0xE9)), 255),
          NameOfBytes(QString(124, QChar(0xE9)), 255, QChar(0xE8))}) {
        SCOPED_TRACE(QString("%1 bytes: %2").arg(name.toUtf8().size()).arg(name).toStdString());
        ASSERT_LE(name.toUtf8().size(), 255);
        const QString path = folder + name;
        for (int save = 0; save < 2; ++save) {
            const QString status = testsupport::SaveConfig({path});
            EXPECT_TRUE(testsupport::SavedIn(status, path)) << status.toStdString();
        }
        saved << name;
        saved.sort();
        EXPECT_EQ(names(), saved);
        EXPECT_TRUE(filehelpers::ReadBytes(path).startsWith("[input]\r\nfrequency=11766\r\n"));
        const testsupport::ShownApply shown = testsupport::LoadConfig(path, 0);
        EXPECT_TRUE(shown.opened && shown.applyEnabled) << shown.status.toStdString();
    }

    // Two names that differ only near their end, past what a temporary's
    // name keeps of them.
    const QString name = NameOfBytes("Site ", 255);
    const QString other = QString(name).replace(name.size() - 5, 1, u'z');
    const QStringList leftovers = {platform::IniTemporaryName(name, "GPriIW"),
                                   platform::IniTemporaryName(name, "a1B2c3")};
    const QStringList kept = {platform::IniTemporaryName(other, "GPriIW"), NameOfBytes("Site ", 250) + ".bak",
                              "." + NameOfBytes("Site ", 250), other};
    for (const QString& file : leftovers + kept) {
        ASSERT_TRUE(filehelpers::WriteBytes(folder + file, "[input]\r\n")) << file.toStdString();
    }
    const QString status = testsupport::SaveConfig({folder + name});
    EXPECT_TRUE(testsupport::SavedIn(status, folder + name)) << status.toStdString();
    for (const QString& file : leftovers)
        EXPECT_FALSE(QFileInfo::exists(folder + file)) << file.toStdString();
    for (const QString& file : kept) EXPECT_TRUE(QFileInfo::exists(folder + file)) << file.toStdString();
}

namespace {

// A box of serial 11111 is pulled while a dialog or a question of the save
// is open and a satellite / DVB-S box of serial 22222 answers on the same
// path; the dialog is answered once the program has read that box's output.
void SwapForADvbsBox(Devsim& box, const QString& link, const QTemporaryDir& otherDir,
                     std::unique_ptr<Devsim>& other) {
    testsupport::Unplug(box, link);
    EXPECT_TRUE(WaitFor([] { return !app::MainForm().RS232.PortOpen(); }));
    other = std::make_unique<Devsim>(
        otherDir, 1,
        QStringList{"--link", link, "--serial", "22222", "--input1", "SAT", "--input2", "NONE", "--output",
                    "DVB-S", "--output-frequency", "1150000", "--output-rate", "6900", "--download-ms", "0"});
    qputenv("CONFIGURATOR_COM1", link.toLatin1());
    EXPECT_TRUE(other->Started());
    EXPECT_TRUE(WaitFor([] { return SerialNumber == "22222" && OutputData[0].DvbsFrequency == 1150; }))
        << Joined(other->Log());
}

std::optional<QString> SwapWhileTheDialogIsOpen(Devsim& box, const QString& link,
                                                const QTemporaryDir& otherDir, std::unique_ptr<Devsim>& other,
                                                const QString& path) {
    SwapForADvbsBox(box, link, otherDir, other);
    return path;
}

const QString NotSavedAfterASwap =
    "Config file not saved: another box (serial 22222) answered while the dialog was open, and the values "
    "are "
    "now that box's, not those of the box the file was for.";

}  // namespace

// Save Config opened on a satellite / DVB-T box; another box answers while
// the dialog is open. Nothing is written (the file's kind was the first
// box's, the values are now the other's) and the status bar says why, and
// keeps saying so while the box is polled. On a two-input box the dialog of
// channel B does not follow.
TEST_F(ConfigSaveE2ETest, ASaveAcrossASwapWritesNothingAndSaysWhy) {
    const struct {
        const char* name;
        QStringList identity;
    } cases[] = {
        {"one input", {"--input1", "SAT", "--input2", "NONE"}},
        {"two inputs", {"--input1", "SAT", "--input2", "SAT", "--mode", "MULTIPLEXER"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            StartAnother(c.identity + QStringList{"--serial", "11111", "--download-ms", "0"}));
        ASSERT_TRUE(WaitFor([&] { return FirstReadsIn(*box); })) << Joined(box->Log());
        ASSERT_EQ(SerialNumber.toStdString(), "11111");
        const QString path = DataFolder + "save/box.s2t";
        const QString link = anotherDir->filePath("com1");
        QTemporaryDir otherDir;
        ASSERT_TRUE(otherDir.isValid());
        std::unique_ptr<Devsim> other;
        int dialogs = 0;
        platform::SetFileDialogAnswerer([&](const platform::FileDialogRequest&) {
            ++dialogs;
            return dialogs == 1 ? SwapWhileTheDialogIsOpen(*box, link, otherDir, other, path)
                                : std::optional<QString>(path + "b");
        });
        app::MainForm().cmdSave->trigger();
        platform::SetFileDialogAnswerer(nullptr);
        ASSERT_TRUE(other);
        EXPECT_EQ(dialogs, 1);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(path + "b"));
        const QString why = NotSavedAfterASwap;
        const platform::KeyedStatusBar& status = *app::MainForm().StatusBar;
        EXPECT_EQ(status.PanelText("Msg").toStdString(), why.toStdString());
        const qsizetype polls = other->Log().count("STATUS");
        EXPECT_TRUE(WaitFor([&] { return other->Log().count("STATUS") >= polls + 3; }));
        EXPECT_EQ(status.PanelText("Msg").toStdString(), why.toStdString());
        app::SaveSettingsAndQuit();
        other.reset();
        qputenv("CONFIGURATOR_COM1", link.toLatin1());
    }
}

// Save Config (Ctrl+S) with the box's adapter pulled while the dialog is
// open, the name given once the program has found the port gone and
// forgotten the box: nothing is written, and the status bar says why, in
// the operator's language, and keeps saying it while the port stays lost
// (rather than only that the hardware is disconnected). No message box
// comes up. On a two-input box the dialog of channel B does not follow.
TEST_F(ConfigSaveE2ETest, ASaveWhoseBoxIsPulledWithTheDialogOpenWritesNothingAndSaysWhy) {
    const QStringList oneInput{"--input1", "SAT", "--input2", "NONE"};
    const QString english = "Config file not saved: the link to the box was lost while the dialog was open.";
    const struct {
        const char* name;
        const char* language;
        QStringList identity;
        QString why;
    } cases[] = {
        {"one input", "eng", oneInput, english},
        {"one input", "ita", oneInput,
         "File di configurazione non salvato: il collegamento con l'apparato si è perso a finestra aperta."},
        {"one input", "fra", oneInput,
         "Fichier de configuration non enregistré : liaison avec l'appareil perdue, fenêtre ouverte."},
        {"two inputs", "eng", {"--input1", "SAT", "--input2", "SAT", "--mode", "MULTIPLEXER"}, english},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.language);
        ASSERT_NO_FATAL_FAILURE(StartAnother(c.identity + QStringList{"--download-ms", "0"}));
        ASSERT_TRUE(WaitFor([&] { return FirstReadsIn(*box); })) << Joined(box->Log());
        frmMain& window = app::MainForm();
        ASSERT_EQ(window.cmdSave->shortcut(), QKeySequence("Ctrl+S"));
        LanguageCode = c.language;
        const QString path = DataFolder + "save/pulled.s2t";
        const QString link = anotherDir->filePath("com1");
        int dialogs = 0;
        platform::SetFileDialogAnswerer([&](const platform::FileDialogRequest&) {
            ++dialogs;
            if (dialogs == 1) {
                testsupport::Unplug(*box, link);
                EXPECT_TRUE(WaitFor([] { return PortLosses > 0 && SoftVersion.isEmpty(); }));
            }
            return std::optional<QString>(dialogs == 1 ? path : path + "b");
        });
        testsupport::ClearBoxes();
        window.cmdSave->trigger();
        platform::SetFileDialogAnswerer(nullptr);
        EXPECT_EQ(dialogs, 1);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(path + "b"));
        EXPECT_TRUE(testsupport::Boxes().isEmpty()) << testsupport::Boxes().join("\n").toStdString();
        const platform::KeyedStatusBar& status = *window.StatusBar;
        EXPECT_EQ(status.PanelText("Msg").toStdString(), c.why.toStdString());
        // The port stays lost through many ticks of the scheduler, and the
        // answer stands.
        int ticks = 0;
        const QMetaObject::Connection ticking =
            QObject::connect(&window.TimerSerial, &QTimer::timeout, [&ticks] { ++ticks; });
        EXPECT_TRUE(WaitFor([&] { return ticks >= 100; }));
        QObject::disconnect(ticking);
        EXPECT_FALSE(window.RS232.PortOpen());
        EXPECT_EQ(status.PanelText("Msg").toStdString(), c.why.toStdString());
        LanguageCode = "eng";
    }
}

// Save Config on a satellite / DVB-T box of serial 11111; another box
// answers while a question of the save is open, and the operator answers
// Yes. The question whether to replace a file that the box's extension put
// in place of the typed one ("box.s2s" typed, "box.s2t" there), and the
// question whether to save an output list without the lines that could not
// be read (the box lists its first line cut short): either way nothing is
// written, the file that was there stays as it was, and the status bar says
// why.
TEST_F(ConfigSaveE2ETest, ASaveAcrossASwapDuringAQuestionWritesNothingAndSaysWhy) {
    const struct {
        const char* name;
        QStringList faults;
        const char* typed;
        const char* question;  // how the question ends
    } cases[] = {
        {"replace the file", {}, "box.s2s", "Do you want to replace it?"},
        {"save without the unread lines",
         {"--output-list-line-cut", "100000000"},
         "box.s2t",
         "Save the other services?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartAnother(
            QStringList{"--input1", "SAT", "--input2", "NONE", "--serial", "11111", "--download-ms", "0"} +
            c.faults));
        ASSERT_TRUE(WaitFor([&] { return FirstReadsIn(*box); })) << Joined(box->Log());
        frmMain& window = app::MainForm();
        if (!c.faults.isEmpty()) {
            // Two services on the output; the box lists the first one cut short.
            for (const char* id : {"1007", "1013"}) {
                ASSERT_TRUE(testsupport::PutOnOutput(*box, id)) << id << " " << Joined(box->Log());
            }
            ASSERT_TRUE(WaitFor([&] { return window.OutputLinesUnread(0) == 1; })) << Joined(box->Log());
        }
        const QString folder = DataFolder + "save/";
        const QByteArray before = "[notes]\r\nkept=1\r\n";
        ASSERT_TRUE(filehelpers::WriteBytes(folder + "box.s2t", before));
        const QString link = anotherDir->filePath("com1");
        QTemporaryDir otherDir;
        ASSERT_TRUE(otherDir.isValid());
        std::unique_ptr<Devsim> other;
        QStringList questions;
        platform::SetMsgBoxAnswerer([&](const platform::MsgBoxRequest& request) {
            questions << request.text;
            if (questions.size() == 1) SwapForADvbsBox(*box, link, otherDir, other);
            return QMessageBox::Yes;
        });
        const QString status = testsupport::SaveConfig({folder + c.typed});
        testsupport::InstallRecordingAnswerer();
        ASSERT_TRUE(other);
        ASSERT_EQ(questions.size(), 1) << questions.join("\n").toStdString();
        EXPECT_TRUE(questions[0].endsWith(c.question)) << questions[0].toStdString();
        EXPECT_EQ(filehelpers::ReadBytes(folder + "box.s2t"), before);
        EXPECT_FALSE(QFileInfo::exists(folder + "box.s2s"));
        EXPECT_EQ(status.toStdString(), NotSavedAfterASwap.toStdString());
        app::SaveSettingsAndQuit();
        other.reset();
        qputenv("CONFIGURATOR_COM1", link.toLatin1());
    }
}

// Save Config while the box has answered its version and not yet its
// tuning (the box leaves the tuner read unanswered, and the program waits
// for it): on a box just connected, and on another box that answered in
// place of the first one and whose output channel was read first. The file
// holds only what this box reported, the status bar names what was left
// out and why (the NIT is never asked for in plain mode; the rest was asked
// for and not reported yet), and with nothing of the box to write no file
// is written.
TEST_F(ConfigSaveE2ETest, ASaveBeforeTheBoxIsReadWritesOnlyWhatItReported) {
    const QStringList identity{"--input1", "SAT",  "--input2", "NONE",          "--output",
                               "DVB-T",    "--ci", "CAM",      "--download-ms", "0"};
    const QStringList holdTuner{"--tuner-read-no-reply", "1"};
    // Long enough for the wait on the tuner reply to last through the save.
    constexpr int kReplyTimeoutMs = 120000;
    ASSERT_TRUE(home.SetReplyTimeout(kReplyTimeoutMs));
    const auto waitingForTheTuner = [](const Devsim& box) {
        return WaitFor([&] {
            const QStringList log = box.Log();
            return !log.isEmpty() && log.last() == "GETTUNER" && !SoftVersion.isEmpty();
        });
    };
    const QString notAsked = " Left out, as the box was not asked for them: NIT.";

    {
        SCOPED_TRACE("a box just connected");
        ASSERT_NO_FATAL_FAILURE(testsupport::StartProgramOnBox(box, dir, identity + holdTuner));
        ASSERT_TRUE(waitingForTheTuner(*box)) << Joined(box->Log());
        const QString path = DataFolder + "save/first.s2t";
        const QString status = testsupport::SaveConfig({path});
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(
            status.toStdString(),
            ("Config file not saved: there is nothing of the box to write. Left out, as the box has not "
             "reported them yet: tuning, output channel, services, CAM settings." +
             notAsked)
                .toStdString());
        app::SaveSettingsAndQuit();
        box.reset();
    }
    {
        SCOPED_TRACE("another box, its channel read first");
        ASSERT_NO_FATAL_FAILURE(StartAnother(identity + QStringList{"--serial", "11111"}, kReplyTimeoutMs));
        ASSERT_TRUE(WaitFor([&] { return FirstReadsIn(*box) && CamSettingsRead; })) << Joined(box->Log());
        const QString link = anotherDir->filePath("com1");
        testsupport::Unplug(*box, link);
        ASSERT_TRUE(WaitFor([] { return !app::MainForm().RS232.PortOpen(); }));
        QTemporaryDir otherDir;
        ASSERT_TRUE(otherDir.isValid());
        auto other = std::make_unique<Devsim>(
            otherDir, 1,
            identity + holdTuner +
                QStringList{"--link", link, "--serial", "22222", "--output-frequency", "610000"});
        qputenv("CONFIGURATOR_COM1", link.toLatin1());
        ASSERT_TRUE(other->Started());
        ASSERT_TRUE(waitingForTheTuner(*other)) << Joined(other->Log());
        ASSERT_EQ(SerialNumber.toStdString(), "22222");
        const QString path = DataFolder + "save/second.s2t";
        const QString status = testsupport::SaveConfig({path});
        const QByteArray file = filehelpers::ReadBytes(path);
        EXPECT_TRUE(file.startsWith("[output]\r\nfrequency=610.000\r\n")) << file.toStdString();
        for (const char* section : {"[input]", "[service]", "[networkid]", "[camconfig]"})
            EXPECT_FALSE(file.contains(section)) << section << "\n" << file.toStdString();
        EXPECT_EQ(status.toStdString(),
                  ("Config file saved without tuning, services, CAM settings (not yet reported by the "
                   "box) and NIT (not asked of the box) in " +
                   path + ".")
                      .toStdString());
        app::SaveSettingsAndQuit();
        other.reset();
        qputenv("CONFIGURATOR_COM1", link.toLatin1());
    }
}
