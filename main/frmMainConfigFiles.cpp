// File > Save Config and File > Load Config: the box's current setup of each
// channel written to a configuration file, and a file read back into the
// pending configuration that the apply dialog then sends step by step.
// Nothing is asked of the box here; the scheduler and the display keep
// running while the file dialogs are open, only the CI menu upkeep pauses.
#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include "app/IniHelpers.h"
#include "app/LanguageTexts.h"
#include "configfiles/ApplyDialogEntry.h"
#include "configfiles/ConfigFormat.h"
#include "configfiles/ConfigSave.h"
#include "configfiles/ConfigTexts.h"
#include "dialogs/DialogFrame.h"
#include "link/Scheduler.h"
#include "main/OutputServiceData.h"
#include "main/frmMain.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/FileDialog.h"
#include "platform/KeyedStatusBar.h"
#include "platform/KeyedTree.h"
#include "platform/MsgBox.h"
#include "platform/TabSet.h"

namespace {

using configfiles::SavedService;

constexpr int kLoadText = 105;        // "Load"
constexpr int kSaveText = 109;        // "Save"
constexpr int kConfigFileText = 175;  // "Config File"
constexpr int kChannelText = 60;      // "Channel"
constexpr int kOnChannelText = 179;   // "on Channel"
constexpr int kDecryptText = 181;     // "Decrypt"

QString Text(int n) { return app::GetLanguageString(model::LanguageCode, n); }

// The texts of the configuration-file commands that the string table does
// not hold, in the operator's language (English for any other code).
enum class Message {
    VersionUnknown,
    SaveFailed,
    OldFileKept,
    NoFileMade,
    VersionNotNumber,
    UnreadLines,
    AnotherBoxNotSaved,
    LinkLostNotSaved,
    ReplaceFile,
    NothingToWrite,
};
QString MessageText(Message m) {
    const int language = app::OwnTextLanguage(model::LanguageCode);
    static const char* const texts[][3] = {
        {"The version of the box is not known yet: wait until the configurator has read it, then try again.",
         "La versione dell'apparato non è ancora nota: attendere che il configuratore l'abbia letta, "
         "poi riprovare.",
         "La version de l'appareil n'est pas encore connue : attendez que le configurateur l'ait lue, puis "
         "réessayez."},
        {"The configuration file could not be saved:", "Impossibile salvare il file di configurazione:",
         "Impossible d'enregistrer le fichier de configuration :"},
        {"A file of that name that was there before is kept as it was.",
         "Un file con quel nome già presente è rimasto com'era.",
         "Un fichier de ce nom déjà présent est conservé tel quel."},
        {"There was no file of that name, and none was made.",
         "Non c'era alcun file con quel nome, e non ne è stato creato nessuno.",
         "Il n'y avait aucun fichier de ce nom, et aucun n'a été créé."},
        {"The box reports hardware version \"%1\" and software version \"%2\", which the configurator "
         "cannot compare with the versions it knows: it cannot tell which settings a configuration file "
         "holds for this box.",
         "L'apparato riporta la versione hardware \"%1\" e la versione software \"%2\", che il configuratore "
         "non può confrontare con le versioni che conosce: non può stabilire quali impostazioni contiene un "
         "file di configurazione per questo apparato.",
         "L'appareil indique la version matérielle \"%1\" et la version logicielle \"%2\", que le "
         "configurateur ne peut pas comparer aux versions qu'il connaît : il ne peut pas savoir quels "
         "réglages un fichier de configuration contient pour cet appareil."},
        {"Lines of the output service list that could not be read: %1. The services on them are not in the "
         "output tree and would be missing from the file.\r\n\r\nSave the other services?",
         "Righe della lista dei servizi in uscita che non è stato possibile leggere: %1. I loro servizi "
         "non sono nell'albero di uscita e mancherebbero nel file.\r\n\r\nSalvare gli altri servizi?",
         "Lignes de la liste des services en sortie qui n'ont pas pu être lues : %1. Leurs services ne "
         "sont pas dans l'arbre de sortie et manqueraient dans le fichier.\r\n\r\nEnregistrer les autres "
         "services ?"},
        {"Config file not saved: another box (serial %1) answered while the dialog was open, and the values "
         "are now that box's, not those of the box the file was for.",
         "File di configurazione non salvato: un altro apparato (serie %1) ha risposto mentre la finestra "
         "era aperta, e i valori sono ora di quell'apparato, non di quello a cui il file era destinato.",
         "Fichier de configuration non enregistré : un autre appareil (série %1) a répondu pendant que la "
         "fenêtre était ouverte, et les valeurs sont maintenant les siennes, non celles de l'appareil auquel "
         "le fichier était destiné."},
        {"Config file not saved: the link to the box was lost while the dialog was open.",
         "File di configurazione non salvato: il collegamento con l'apparato si è perso a finestra aperta.",
         "Fichier de configuration non enregistré : liaison avec l'appareil perdue, fenêtre ouverte."},
        {"%1 already exists.\r\nDo you want to replace it?", "%1 esiste già.\r\nSostituirlo?",
         "%1 existe déjà.\r\nVoulez-vous le remplacer ?"},
        {"Config file not saved: there is nothing of the box to write.",
         "File di configurazione non salvato: non c'è nulla dell'apparato da scrivere.",
         "Fichier de configuration non enregistré : il n'y a rien de l'appareil à écrire."},
    };
    return QString::fromUtf8(texts[static_cast<int>(m)][language]);
}

// The main window's file dialog: what the last save or load set (filter,
// default extension) stays for the next use that does not set it.
platform::FileDialogRequest& Dialog() {
    static platform::FileDialogRequest dialog;
    return dialog;
}

// Stops the CI menu timer for the life of a command and puts back the state
// it had, however the command ends.
class CamTimerPause {
public:
    explicit CamTimerPause(QTimer& timer) : timer_(timer), wasRunning_(timer.isActive()) { timer_.stop(); }
    ~CamTimerPause() {
        if (wasRunning_) timer_.start();
    }
    CamTimerPause(const CamTimerPause&) = delete;
    CamTimerPause& operator=(const CamTimerPause&) = delete;

private:
    QTimer& timer_;
    bool wasRunning_;
};

// The file kind of a channel sets the dialog's filter and default extension;
// a kind outside the table leaves them as they were.
void SetDialogKind(const QString& kind) {
    if (kind.isEmpty()) return;
    Dialog().filter = configfiles::KindFilter(kind);
    Dialog().defaultExtension = kind.toUpper();
}

// The proposed name of a save: title, channel, "_Config_" and the date and
// time, without "/", "." or ":" and with "_" for every blank.
QString DefaultSaveName(const QString& fileSuffix, const QString& kind) {
    QString name = model::DeviceTitle + fileSuffix + "_Config_" +
                   QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) + " " +
                   QTime::currentTime().toString("HH:mm:ss");
    name.remove('/').remove('.').remove(':').replace(' ', '_');
    return kind.isEmpty() ? name : name + "." + kind;
}

// The box's port was lost since PortLosses was `portLosses`, and the box
// has not answered its version again since: nothing of it is known to
// write. The same box back and read again is saved as it reports itself
// now.
bool BoxLostSince(std::uint32_t portLosses) {
    return model::PortLosses != portLosses &&
           !configfiles::VersionGroup(model::HardVersion, model::SoftVersion);
}

// Both versions read as numbers; otherwise a message says whether the box
// has not answered yet (a version text still empty) or has reported texts
// that are no numbers, and which.
bool VersionsKnown(const QString& title) {
    if (configfiles::VersionGroup(model::HardVersion, model::SoftVersion)) return true;
    const QString hard = model::HardVersion.trimmed(), soft = model::SoftVersion.trimmed();
    const QString text = hard.isEmpty() || soft.isEmpty()
                             ? MessageText(Message::VersionUnknown)
                             : MessageText(Message::VersionNotNumber).arg(hard, soft);
    platform::MsgBox(text, QMessageBox::Ok, title, QMessageBox::Information);
    return false;
}

}  // namespace

void frmMain::ConnectConfigFiles() {
    connect(cmdSave, &QAction::triggered, this, &frmMain::cmdSave_Click);
    connect(cmdLoad, &QAction::triggered, this, &frmMain::cmdLoad_Click);
}

void frmMain::cmdSave_Click() {
    const QString title = Text(kSaveText) + " " + model::DeviceTitle + " " + Text(kConfigFileText);
    if (!VersionsKnown(title)) return;
    const CamTimerPause pause(TimerCam);
    if (model::DualInput == model::True) {
        // A cancelled channel A still asks for channel B, unless another box
        // answered meanwhile, or the box went: its channels are not this
        // save's.
        const std::uint32_t boxChanges = model::BoxChanges;
        const std::uint32_t portLosses = model::PortLosses;
        const QString channel = " " + Text(kChannelText);
        Dialog().title = title + channel + " A";
        WriteConfigFile(0, channel + " A");
        if (model::BoxChanges != boxChanges || BoxLostSince(portLosses)) return;
        Dialog().title = title + channel + " B";
        WriteConfigFile(1, channel + " B");
    } else {
        Dialog().title = title;
        WriteConfigFile(0, QString());
    }
}

namespace {

using configfiles::ConfigGroup;

// Whether this box could have given a group of settings that a save left
// out: its firmware has the read command, and for the CAM a slot. What the
// box cannot give was never to be asked for, so the note does not name it.
bool BoxCouldGive(ConfigGroup group) {
    switch (group) {
        case ConfigGroup::Tuning:
        case ConfigGroup::Channel:
        case ConfigGroup::Services:
            return true;
        case ConfigGroup::OutputMode:
            return model::TakesOutputMode();
        case ConfigGroup::Nit:
            return model::TakesNit();
        case ConfigGroup::CamMode:
        case ConfigGroup::CamSettings:
            return model::HasCam() && model::TakesCamWorkingMode();
    }
    return false;
}

// Whether the program reads a group from the box: the NIT and the output
// mode only while their menus are offered (in advanced mode), as the
// scheduler asks for them then; every other group whenever the box can give
// it.
bool AskedFor(const frmMain& window, ConfigGroup group) {
    if (group == ConfigGroup::Nit) return window.cmdNIT->isEnabled();
    if (group == ConfigGroup::OutputMode) return window.menuMode->menuAction()->isEnabled();
    return true;
}

// The groups a save of `side` left out, by why: the box was asked for them
// and has not reported them (not read yet since a connect, a reset or
// another box answering, or a read it refused), or the program never asks
// for them in this mode.
struct LeftOut {
    QList<ConfigGroup> notReported, notAskedFor;
    bool Empty() const { return notReported.isEmpty() && notAskedFor.isEmpty(); }
    // In the operator's language of the moment.
    QString Text() const { return configfiles::LeftOutText(notReported, notAskedFor); }
};
LeftOut LeftOutOf(const frmMain& window, int side, bool servicesReported) {
    LeftOut leftOut;
    for (const ConfigGroup group : configfiles::GroupsLeftOut(side, servicesReported)) {
        if (!BoxCouldGive(group)) continue;
        (AskedFor(window, group) ? leftOut.notReported : leftOut.notAskedFor) << group;
    }
    return leftOut;
}

// An output list that lost lines: the file would lack their services. True
// when the operator saves the others all the same.
bool SaveWithoutUnreadLines(int lines, const QString& title) {
    if (lines <= 0) return true;
    return platform::MsgBox(MessageText(Message::UnreadLines).arg(lines), QMessageBox::Yes | QMessageBox::No,
                            title, QMessageBox::Warning, QMessageBox::No) == QMessageBox::Yes;
}

// Whether the output tree holds what the box listed: its services, the
// node that says it has none, or lines it listed that could not be read.
// A tree still empty, or holding its root only, is a list not read yet (a
// reset, a channel write or another box answering empties it).
bool OutputListRead(const platform::KeyedTree& tree, int unreadLines) {
    return tree.Count() > 1 || (tree.Count() == 1 && unreadLines > 0);
}

}  // namespace

void frmMain::WriteConfigFile(int Side, const QString& FileSuffix) {
    if (Side != 0 && Side != 1) return;
    // The box keeps being read while any question of the save is open, and
    // another box may answer meanwhile: the file is for the box that was
    // there when the save began, its kind fixed now, and is composed only
    // once every question has been answered.
    const std::uint32_t boxChanges = model::BoxChanges;
    const std::uint32_t portLosses = model::PortLosses;
    const auto anotherBox = [this, boxChanges, portLosses] {
        if (model::AnotherBoxSince(boxChanges)) {
            const QString serial = model::SerialNumber;
            ShowCommandNote([serial] { return MessageText(Message::AnotherBoxNotSaved).arg(serial); });
            return true;
        }
        if (!BoxLostSince(portLosses)) return false;
        ShowCommandNote([] { return MessageText(Message::LinkLostNotSaved); });
        return true;
    };
    const int index = configfiles::OutputIndexOf(Side);
    const QString kind = configfiles::ConfigKind(model::InputType[Side], model::OutputType[index]);
    platform::FileDialogRequest& dialog = Dialog();
    if (!SaveWithoutUnreadLines(OutputLinesUnread(index), dialog.title) || anotherBox()) return;
    SetDialogKind(kind);
    dialog.kind = platform::FileDialogRequest::Kind::Save;
    dialog.initialFolder = model::DataFolder + "save";
    dialog.confirmOverwrite = true;
    dialog.fileName = DefaultSaveName(FileSuffix, kind);
    const std::optional<QString> chosen = platform::FileDialog(dialog, this);
    if (!chosen || anotherBox()) return;
    // Saved under the kind of its box whatever name was typed, so that it
    // loads back there; a file that name change lands on is replaced only
    // when the operator says so.
    const QString path = configfiles::PathOfKind(*chosen, kind);
    if (path != *chosen && QFileInfo::exists(path) &&
        platform::MsgBox(MessageText(Message::ReplaceFile).arg(QFileInfo(path).fileName()),
                         QMessageBox::Yes | QMessageBox::No, dialog.title, QMessageBox::Warning,
                         QMessageBox::No) != QMessageBox::Yes)
        return;
    if (anotherBox()) return;
    if (!VersionsKnown(dialog.title)) return;

    // The services of this channel from the output tree, in tree order. A
    // node built from a list line carries its service's data; the text is
    // read only for a node that does not.
    QList<SavedService> services;
    QString failure;
    const platform::KeyedTree& tree = *TreeViewOutput[index];
    const bool servicesReported = OutputListRead(tree, OutputLinesUnread(index));
    if (servicesReported && tree.FindNode("NOSERVICE") == 0) {
        for (int n = 2; n <= tree.Count() && failure.isEmpty(); ++n) {
            const platform::KeyedTreeNode* node = tree.Item(n);
            const QString key = node->Key();
            if (key.size() < 2 || !key[1].isDigit() || key[1].digitValue() != Side) continue;
            if (const auto data = OutputServiceDataOf(*node)) {
                // The listed name begins with a blank, which the ", " before it
                // in the line stands for.
                const QString name = data->Name.startsWith(' ') ? data->Name.mid(1) : data->Name;
                services.append({data->Id, data->Lcn, model::HasCam() && data->Decrypt != 0,
                                 name.isEmpty() ? QStringLiteral("N.D.") : name});
            } else if (const auto parsed = configfiles::ServiceFromNodeText(
                           key, node->Text(), Text(kOnChannelText), Text(kDecryptText), model::HasCam())) {
                services.append(*parsed);
            } else {
                failure = "the channel number of the service \"" + node->Text() + "\" cannot be read";
            }
        }
    }

    // Only what this box reported is written. With nothing of it to write
    // there is no file: one of start values or another box's would apply
    // as this box's setup.
    const QList<platform::IniPair> pairs = configfiles::ComposeConfig(Side, services, servicesReported);
    const LeftOut leftOut = LeftOutOf(*this, Side, servicesReported);
    const auto withLeftOut = [leftOut](const QString& text) {
        return leftOut.Empty() ? text : text + " " + leftOut.Text();
    };
    if (failure.isEmpty() && pairs.isEmpty()) {
        ShowCommandNote([withLeftOut] { return withLeftOut(MessageText(Message::NothingToWrite)); });
        return;
    }
    // The file is composed whole and then replaces any old one in one go: a
    // save that fails leaves an existing file as it was, and makes none where
    // there was none.
    const bool fileThere = QFileInfo(path).isFile();
    if (failure.isEmpty() && configfiles::SaveConfigFile(path, pairs, &failure)) {
        const auto saved = [path, leftOut] {
            return configfiles::SavedFileText(path, leftOut.notReported, leftOut.notAskedFor);
        };
        // The answer to the command stands until the next one.
        ShowCommandNote(saved);
        return;
    }
    platform::MsgBox(MessageText(Message::SaveFailed) + "\r\n" + path + "\r\n(" + failure + ")\r\n\r\n" +
                         MessageText(fileThere ? Message::OldFileKept : Message::NoFileMade),
                     QMessageBox::Ok, dialog.title, QMessageBox::Critical);
}

namespace {

// A load takes the box's own tuning and channel for every key of them the
// file does not hold: the read whose reply it waits for while this box has
// not reported them (output record A, which the channel command carries).
std::optional<DialogFrame::BoxRead> LoadWaitsForRead(int inputSide) {
    if (model::IsSatelliteInput(inputSide) || model::IsTerrestrialInput(inputSide))
        if (auto read = DialogFrame::TuningNotReported(inputSide)) return read;
    return DialogFrame::ChannelNotReported(0);
}

}  // namespace

bool frmMain::SaysLoadWaits(int inputSide) {
    const auto read = LoadWaitsForRead(inputSide);
    if (read)
        WaitForValues(
            *read, [inputSide] { return LoadWaitsForRead(inputSide); }, [this] { cmdLoad_Click(); });
    return read.has_value();
}

void frmMain::cmdLoad_Click() {
    EndHeldTexts();
    const QString title = Text(kLoadText) + " " + model::DeviceTitle + " " + Text(kConfigFileText);
    if (!VersionsKnown(title)) return;
    const CamTimerPause pause(TimerCam);
    const int inputSide = TableInput->Tab() == 1 ? 1 : 0;
    const int outputSide = TableOutput->Tab() == 1 ? 1 : 0;
    if (SaysLoadWaits(inputSide)) return;
    const std::uint32_t asked = model::BoxChanges;
    platform::FileDialogRequest& dialog = Dialog();
    dialog.title = title;
    const QString kind = configfiles::ConfigKind(model::InputType[inputSide], model::OutputType[outputSide]);
    SetDialogKind(kind);
    if (!kind.isEmpty()) dialog.fileName = "default." + kind;
    dialog.kind = platform::FileDialogRequest::Kind::Open;
    dialog.initialFolder = model::DataFolder + "save";
    const std::optional<QString> path = platform::FileDialog(dialog, this);
    if (!path || app::FileExists(*path) != app::IniTrue) return;
    // The kind, and the box whose values the file falls back on, were the
    // ones of the box that answered when the dialog opened.
    if (SaysNothingWentToAnotherBox(model::AnotherBoxSince(asked)) || SaysLoadWaits(inputSide)) return;
    // A name typed past the filter may name a file of another kind: its
    // values are for another input or output and would reach the box as
    // this one's. Nothing of it is loaded.
    if (const QString fileKind = configfiles::KindOfFile(*path); !kind.isEmpty() && fileKind != kind) {
        const QFileInfo file(*path);
        platform::MsgBox(configfiles::OtherKindText(file.fileName(), fileKind, file.suffix(), kind),
                         QMessageBox::Ok, title, QMessageBox::Warning);
        return;
    }
    const std::uint32_t loadedUnder = model::BoxChanges;
    const configfiles::LoadResult loaded = configfiles::LoadConfigFile(*path, inputSide, outputSide);
    if (loaded.outcome == configfiles::LoadResult::Outcome::HoldsNothing)
        platform::MsgBox(configfiles::HoldsNothingText(QFileInfo(*path).fileName(), loaded.sectionsLookedIn),
                         QMessageBox::Ok, title, QMessageBox::Warning);
    if (!loaded) return;
    configfiles::ShowApplyDialog(inputSide, this, loadedUnder);
}
