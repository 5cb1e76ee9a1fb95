#pragma once
// What the configuration-file commands and the apply dialog tell the operator
// about values a file does not carry to the box: the groups a save leaves
// out, the values a load refuses, the groups an apply skips. Each text in the
// operator's language (English for any code but "ita" and "fra").
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "configfiles/ConfigFormat.h"
#include "configfiles/PendingConfig.h"

namespace configfiles {

// "tuning", "NIT", "CAM settings" ...
QString GroupName(ConfigGroup group);
// What a save left out of a file and why, after its path: "Left out, as the
// box has not reported them yet: tuning, services. Left out, as the box was
// not asked for them: NIT." Empty when both lists are.
QString LeftOutText(const QList<ConfigGroup>& notReported, const QList<ConfigGroup>& notAskedFor);
// What a save that wrote its file says: "Config file saved in <path>.", or,
// when it left groups out, those first and the path last, so that a long
// path hides nothing the operator must read: "Config file saved without
// NIT (not asked of the box) in <path>."
QString SavedFileText(const QString& path, const QList<ConfigGroup>& notReported,
                      const QList<ConfigGroup>& notAskedFor);

// One refused key: "[section] key = text", a service field named
// ("[service] SID2 LCN Channel = 1000"), a missing key "(missing)".
QString RefusedEntryText(const RefusedValue& value);

// What the apply dialog says of a load before Apply: a line naming every
// refused value (and, when no value in range is left to send for a key,
// every such key first), a shorter line with their number, and the whole
// list for a tooltip. All empty when the load took every value.
struct RefusalNote {
    QString Line;
    QString Short;
    QString Details;
};
RefusalNote RefusalNoteOf(const PendingConfigRecord& pending);
// What follows a value of the file in the apply dialog when the load
// refused it ("(refused)"), and what stands for a key the file does not
// hold and the box gave no value to send for ("(missing)").
QString RefusedMarkText();
QString MissingMarkText();

// The end of a skipped group's log line: "not in the file, not sent.", or
// for a group the file holds in part, why it was not sent.
QString SkippedText(GroupState state);
// The end of the CAM step's log line when the file holds only the CAM form
// (`held`) that the box does not take, and that step as a failed run names
// it: "Send CAM Reset Mode (not sent: the file holds the other CAM form)".
QString OtherCamFormText(ConfigGroup held);
QString OtherCamFormStepText(const QString& step);
// The end of the service step's log line when no service of the file has an
// id that can be sent (so the output list is left as the box has it), and
// that step as a failed run names it.
QString NoServiceSendableText();
QString NoServiceSendableStepText(const QString& step);
// The end of the CAM step's log line when the file holds CAM settings and
// the box has no CAM slot to take them.
QString NoCamSlotText();

// Why Load Config refuses a file: the file's kind by its extension
// (`fileKind`, "" for none of the nine) and the kind of the box's channel.
QString OtherKindText(const QString& fileName, const QString& fileKind, const QString& extension,
                      const QString& boxKind);

// Why Load Config refuses a file that holds no value the box's channel
// takes: the sections that were looked in ("input", "output" ...).
QString HoldsNothingText(const QString& fileName, const QStringList& sections);

// A step of an apply that failed, as the verdict names it: the step's own
// text, then what the box answered ("(ERROR 12)") or that the link was lost.
QString FailedStepText(const QString& step, std::optional<int> boxCode, bool linkLost);
// Why an apply stopped when another box answered on its port.
QString BoxChangedText(const QString& serial);
// Why an apply stopped when its port was lost.
QString LinkLostText();
// Why an apply failed that could not tell the box's version.
QString VersionUnknownStepText();
// The verdict of a failed apply with its reason and the failed steps: the
// first `shown` steps by name, the others by their number.
QString FailedVerdictText(const QString& verdict, const QString& reason, const QStringList& steps, int shown);

// What the verdict of an apply says besides the steps that failed.
struct RunOutcome {
    // A run cut short while no step waited for the box's answer: every step
    // sent was answered, and `notSent` names the writes it did not send.
    bool everySentAnswered = false;
    QStringList notSent;
    // What the operator must know of the box after the run (its output list
    // emptied, its output list not reported), each a sentence.
    QStringList notes;
};
// The verdict of a failed apply: the verdict, why it stopped, whether every
// step sent was answered and which writes were not sent (the first
// `notSentShown`), the failed steps (the first `stepsShown`), then the notes.
QString FailedVerdictText(const QString& verdict, const QString& reason, const QStringList& steps,
                          const RunOutcome& outcome, int stepsShown, int notSentShown);
// The writes of the services a cut run did not send, as one entry: "Add
// Service : 1001, 1004, 1007", more than three ids by their number.
QString ServicesNotSentText(const QString& step, const QStringList& ids);
// The box's output list was emptied by the run's reset and no service was
// put on it after.
QString OutputListEmptiedText();
// The box did not give its output list after the run's writes: not
// answered, refused (with its code), or a reply that could not be read.
QString OutputListNotAnsweredText();
QString OutputListRefusedText(std::optional<int> code);
QString OutputListUnreadableText();

}  // namespace configfiles
