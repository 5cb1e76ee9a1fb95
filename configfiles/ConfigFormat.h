#pragma once
// The configuration file: one channel of the box (its input tuning, its
// output channel, the services on the output and, by the box's versions, the
// output mode, NIT identifiers and CAM settings) as an INI text file whose
// extension names the input and output kinds (".s2t" ... ".a2s").
//
// Sections and keys are written in one fixed order (input, output, service,
// then the version group's sections); numbers use "." whatever the locale;
// every key a save writes is one the loader reads, and the loader reads no
// other.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Ini.h"

namespace configfiles {

// The file kind of a channel, "s2t" ... "a2s": the input letter by the input
// type ("", "SAT", "DVB-SAT" s; "DTT", "DVB-DTT" t; "ASI" a), "2", the output
// letter by the output type ("", "DVB-T" t; "DVB-C" c; "DVB-S" s). "" when
// either type is outside these.
QString ConfigKind(const QString& inputType, const QString& outputType);
// The kind a file's name gives it by its extension, in any case ("S2T" is
// "s2t"); "" when the extension is none of the nine.
QString KindOfFile(const QString& path);
// The file dialog's filter of a kind: "Text File (*.s2t)|*.s2t".
QString KindFilter(const QString& kind);

// Which optional sections the box's versions give a file (the box's
// FileVersionGroup): 1 [mode]; 2 [networkid] [transportid]; 3 and 4 those
// and the CAM section (CamSectionOf).
// Nothing when either version text is not a number (no answer yet).
std::optional<int> VersionGroup(const QString& hardVersion, const QString& softVersion);

// A frequency in MHz as files hold it: three decimals and "." ("474.000").
QString FileFrequency(float mhz);
// A number as a file writes it, with "." or the locale's decimal separator;
// nothing for a text that is no number.
std::optional<double> FileNumber(const QString& text);

// The output index of a channel's side: its own output on a remultiplexer,
// else output A, which carries the services of both inputs.
int OutputIndexOf(int side);

// One [service] line as written: id, LCN, descrambling flag, name.
struct SavedService {
    QString Id;   // the decimal digits as the box listed them
    int Lcn = 0;  // 0 = none
    bool Decrypt = false;
    // The name as it follows ", " in the line: the listed name less the blank
    // it begins with; "N.D." when the tree does not yield one.
    QString Name;
};
QString ServiceLine(const SavedService& service);

// A service read back from the text of an output-tree node, for a node that
// carries no service data of its own: "[id] name - on Channel [lcn] -
// Decrypt", with onChannel and decryptText in the language the tree was
// built in. Nothing when the LCN text after the marker is not a number.
std::optional<SavedService> ServiceFromNodeText(const QString& key, const QString& text,
                                                const QString& onChannel, const QString& decryptText,
                                                bool hasCam);

// The groups of settings a file may hold: the input's tuning, the output
// channel, the services on the output, and the optional groups the box's
// versions give it.
enum class ConfigGroup { Tuning, Channel, Services, OutputMode, Nit, CamMode, CamSettings };

// The CAM section of a file, one rule for the save, the load and the apply:
// in the version groups that carry CAM settings (3 and 4), the form the box
// takes on the line by its hardware version (CamWorkingModeLongForm), not
// the group its software version falls in: [camconfig] for the long form,
// only in the file of output index 0, else [cammode]. Nothing for the other
// groups, or [camconfig] on another output.
std::optional<ConfigGroup> CamSectionOf(int group, int outputIndex);

// The groups that the box's kind and versions give the file of `side` but
// whose values this box has not reported, in file order: its tuning
// ("GETTUNER") or its output channel ("GETCHANNEL") not read since it was
// connected, forgotten or replaced by another box; its output service list
// when `servicesReported` is false; a version group never read (the NIT is
// read only in advanced mode, say). A save leaves them out of the file: the
// model holds no value of this box for them, only zeros or another box's.
QList<ConfigGroup> GroupsLeftOut(int side, bool servicesReported = true);

// Every key of the file of `side` in write order, from the device model and
// the services given (`servicesReported` false: the output list was not
// read, and no [service] is written), less the groups left out and the
// output values the box never reports (OutputChannelReported,
// DvbtModeAndInDepthReported); the box's versions must be known
// (VersionGroup). Empty when there is nothing of the box to write.
QList<platform::IniPair> ComposeConfig(int side, const QList<SavedService>& services,
                                       bool servicesReported = true);

// What a load made of a file: true when it was read into the pending
// configuration. A file that holds no key this channel of the box reads (an
// empty file, random bytes, a file of other sections or other keys, or keys
// whose values are no numbers) names the sections that were looked in.
struct LoadResult {
    enum class Outcome { Loaded, Unreadable, HoldsNothing } outcome = Outcome::Loaded;
    QStringList sectionsLookedIn;  // for HoldsNothing: "input", "output", ...
    explicit operator bool() const { return outcome == Outcome::Loaded; }
};

// Reads the file at path into the pending configuration for the input side
// and output side of the selected tabs. Every key the file does not hold
// takes the box's current value; a value outside the range its dialog
// allows (other than the output symbol rate the box reported), or no number,
// is refused and takes the box's current value too;
// a version group takes a box's value only where the box reported it. The
// services are replaced whole. Touches nothing else.
// Nothing is loaded when the file is there but cannot be read (the reading
// error box is shown once, not once per key), or when it holds not one key
// that is read for this channel with a number for its value (a service line
// counts by its service id): the box would only get its own values back, as
// if the file had applied.
LoadResult LoadConfigFile(const QString& path, int inputSide, int outputSide);

}  // namespace configfiles
