/*
 * Turns what happened while a configuration was loaded, saved or applied into the sentences the
 * operator reads, in English, Italian or French. Nearly all wording comes from one table through
 * Say, and the names of the service fields come from the application's own language texts through
 * Text. The simple functions return one entry; the others put names, counts and reasons together
 * into lists and leave out the parts that have nothing to tell. Nothing is kept between calls: the
 * language is read from model::LanguageCode each time, so a text already built stays in its
 * language when the setting changes.
 */
#include "configfiles/ConfigTexts.h"

#include <QStringList>
#include <algorithm>

#include "app/LanguageTexts.h"
#include "model/Settings.h"

namespace configfiles {

namespace {

// Each enumerator is the row number of its text in the table inside Say: Nit is 6 and finds the
// seventh row. A new one must go in at the same place in both, or every text after it is replaced
// by its neighbour, and the compiler does not notice.
enum class Words {
    LeftOut,
    NotReported,
    Tuning,
    Channel,
    Services,
    OutputMode,
    Nit,
    CamMode,
    CamSettings,
    OutOfRange,
    OutOfRangeCount,
    OutOfRangeDetails,
    CannotApply,
    CannotApplyCount,
    CannotApplyDetails,
    Missing,
    NotInFile,
    Incomplete,
    OtherCamForm,
    OtherCamFormStep,
    NoServiceSendable,
    NoServiceSendableStep,
    NoCamSlot,
    RefusedMark,
    FailedSteps,
    MoreSteps,
    LinkLost,
    LinkLostReason,
    BoxChanged,
    VersionUnknown,
    OtherKind,
    Satellite,
    Terrestrial,
    UnknownKind,
    NoExtension,
    HoldsNothing,
    Saved,
    SavedWithout,
    NotReportedWhy,
    NotAskedForWhy,
    And,
    EverySentAnswered,
    EverySentAnsweredNotSent,
    OutputEmptied,
    OutputListNotAnswered,
    OutputListRefused,
    OutputListRefusedCode,
    OutputListUnreadable,
    StepCount,
    OneStep,
};

// Gives the text with its %1, %2 and %3 still in it; the caller fills them in with arg.
QString Say(Words w) {
    const int language = app::OwnTextLanguage(model::LanguageCode);
    // One row per enumerator of Words, in the same order, with the columns English, Italian and
    // French. The three texts of a row need the same placeholders, because the caller fills them
    // without knowing which language was picked.
    static const char* const texts[][3] = {
        {"Left out, as the box was not asked for them:", "Esclusi, perché non richiesti all'apparato:",
         "Omis, car non demandés à l'appareil :"},
        {"Left out, as the box has not reported them yet:",
         "Esclusi, perché l'apparato non li ha ancora riportati:",
         "Omis, car l'appareil ne les a pas encore indiqués :"},
        {"tuning", "sintonia", "réglage de l'entrée"},
        {"output channel", "canale di uscita", "canal de sortie"},
        {"services", "servizi", "services"},
        {"output mode", "modo di uscita", "mode de sortie"},
        {"NIT", "NIT", "NIT"},
        {"CAM mode", "modo CAM", "mode CAM"},
        {"CAM settings", "impostazioni CAM", "réglages CAM"},
        {"Refused:", "Rifiutati:", "Refusées :"},
        {"Refused: %1 values", "Rifiutati: %1 valori", "Refusées : %1 valeurs"},
        {"Values of the file out of range, not sent (the box's current value stays):",
         "Valori del file fuori limite, non inviati (resta il valore attuale dell'apparato):",
         "Valeurs du fichier hors limites, non envoyées (la valeur actuelle de l'appareil reste) :"},
        {"Cannot apply:", "Impossibile applicare:", "Application impossible :"},
        {"Cannot apply: %1 keys", "Impossibile applicare: %1 chiavi", "Application impossible : %1 clés"},
        {"Cannot apply: no value within range, in the file or on the box, for:",
         "Impossibile applicare: nessun valore entro i limiti, nel file o nell'apparato, per:",
         "Application impossible : aucune valeur dans les limites, dans le fichier ou sur l'appareil, pour "
         ":"},
        {"missing", "mancante", "absente"},
        {"not in the file, not sent.", "non presente nel file, non inviato.",
         "absent du fichier, non envoyé."},
        {"not sent: a value is missing or out of range, and the box gave none.",
         "non inviato: un valore manca o è fuori limite, e l'apparato non ne ha dato.",
         "non envoyé : valeur absente ou hors limites, non lue sur l'appareil."},
        {"not sent: the file holds the other CAM form (%1), which the box does not take.",
         "non inviato: il file ha l'altra forma CAM (%1), che l'apparato non accetta.",
         "non envoyé : le fichier a l'autre forme CAM (%1)."},
        {"not sent: the file holds the other CAM form", "non inviato: il file ha l'altra forma CAM",
         "non envoyé : le fichier a l'autre forme CAM"},
        {"none sent: no service id of the file can be sent; the box keeps its services.",
         "nessuno inviato: nessun id di servizio del file è inviabile; l'apparato tiene i suoi servizi.",
         "aucun envoyé : aucun id du fichier n'est envoyable ; l'appareil garde ses services."},
        {"none sent: no service id of the file can be sent",
         "nessuno inviato: nessun id di servizio del file è inviabile",
         "aucun envoyé : aucun id de service du fichier n'est envoyable"},
        {"not sent: the box has no CAM slot.", "non inviato: l'apparato non ha uno slot CAM.",
         "non envoyé : l'appareil n'a pas d'emplacement CAM."},
        {"(refused)", "(rifiutato)", "(refusée)"},
        {"Failed:", "Non riuscito:", "Échec :"},
        {"and %1 more", "e altri %1", "et %1 de plus"},
        {"link lost", "collegamento perso", "liaison perdue"},
        {"The link to the box was lost: nothing more is sent.",
         "Il collegamento con l'apparato si è perso: non si invia altro.",
         "La liaison avec l'appareil a été perdue : plus rien n'est envoyé."},
        {"Another box answered (serial %1): nothing more is sent.",
         "Ha risposto un altro apparato (serie %1): non si invia altro.",
         "Un autre appareil a répondu (série %1) : plus rien n'est envoyé."},
        {"box version unknown", "versione dell'apparato sconosciuta", "version de l'appareil inconnue"},
        {"The file %1 is for the kind %2, this channel of the box is of the kind %3: the file is not loaded.",
         "Il file %1 è per il tipo %2, questo canale dell'apparato è del tipo %3: il file non viene "
         "caricato.",
         "Le fichier %1 est pour le type %2, ce canal de l'appareil est du type %3 : le fichier n'est pas "
         "chargé."},
        {"satellite", "satellitare", "satellite"},
        {"terrestrial", "terrestre", "terrestre"},
        {"unknown", "sconosciuto", "inconnu"},
        {"no extension", "senza estensione", "sans extension"},
        {"The file %1 holds nothing this channel of the box can take: none of the sections %2 holds a key "
         "that can be read. The file is not loaded and nothing is sent.",
         "Il file %1 non contiene nulla che questo canale dell'apparato possa usare: nessuna delle sezioni "
         "%2 ha una chiave leggibile. Il file non viene caricato e non si invia nulla.",
         "Le fichier %1 ne contient rien que ce canal de l'appareil puisse prendre : aucune des sections %2 "
         "n'a de clé lisible. Le fichier n'est pas chargé et rien n'est envoyé."},
        {"Config file saved in %1.", "File di configurazione salvato in %1.",
         "Fichier de configuration enregistré dans %1."},
        {"Config file saved without %1 in %2.", "File di configurazione salvato senza %1 in %2.",
         "Fichier de configuration enregistré sans %1 dans %2."},
        {"(not yet reported by the box)", "(non ancora riportati dall'apparato)",
         "(pas encore indiqués par l'appareil)"},
        {"(not asked of the box)", "(non richiesti all'apparato)", "(non demandés à l'appareil)"},
        {"and", "e", "et"},
        {"Every step was sent and answered.", "Ogni passo è stato inviato e ha avuto risposta.",
         "Chaque étape a été envoyée et a eu sa réponse."},
        {"Every step sent was answered; not sent:", "Ogni passo inviato ha avuto risposta; non inviati:",
         "Toute étape envoyée a eu réponse ; non envoyées :"},
        {"The box's output list was emptied.", "Lista di uscita dell'apparato svuotata.",
         "Liste de sortie de l'appareil vidée."},
        {"The box did not answer its output list.", "L'apparato non ha risposto con la lista di uscita.",
         "L'appareil n'a pas répondu avec sa liste de sortie."},
        {"The box refused its output list.", "L'apparato ha rifiutato la lista di uscita.",
         "L'appareil a refusé sa liste de sortie."},
        {"The box refused its output list (ERROR %1).", "L'apparato ha rifiutato la lista di uscita (ERROR %1).",
         "L'appareil a refusé sa liste de sortie (ERROR %1)."},
        {"The box's output list could not be read.", "La lista di uscita dell'apparato non è leggibile.",
         "La liste de sortie de l'appareil est illisible."},
        {"%1 steps", "%1 passi", "%1 étapes"},
        {"1 step", "1 passo", "1 étape"},
    };
    // Both indexes are used as they come, so OwnTextLanguage has to give 0, 1 or 2. The texts hold
    // accented letters as UTF-8, hence fromUtf8.
    return QString::fromUtf8(texts[static_cast<int>(w)][language]);
}

QString Text(int n) { return app::GetLanguageString(model::LanguageCode, n); }

// Names a key as "[output] fec". One line of [service] can be refused for several fields at once,
// so the field's name is added: "[service] 1 Service ID" and "[service] 1 LCN Channel" stay two
// different entries. RefusalNoteOf also compares these texts to tell whether two records mean the
// same key.
QString KeyText(const RefusedValue& value) {
    QString key = "[" + value.Section + "] " + value.Key;
    switch (value.Field) {
        case RefusedValue::Part::Whole:
            break;
        case RefusedValue::Part::ServiceId:
            key += " " + Text(78);  // "Service ID"
            break;
        case RefusedValue::Part::Lcn:
            key += " " + Text(79);  // "LCN Channel"
            break;
        case RefusedValue::Part::Decrypt:
            key += " " + Text(181);  // "Decrypt"
            break;
    }
    return key;
}

}  // namespace

QString GroupName(ConfigGroup group) {
    switch (group) {
        case ConfigGroup::Tuning:
            return Say(Words::Tuning);
        case ConfigGroup::Channel:
            return Say(Words::Channel);
        case ConfigGroup::Services:
            return Say(Words::Services);
        case ConfigGroup::OutputMode:
            return Say(Words::OutputMode);
        case ConfigGroup::Nit:
            return Say(Words::Nit);
        case ConfigGroup::CamMode:
            return Say(Words::CamMode);
        case ConfigGroup::CamSettings:
            return Say(Words::CamSettings);
    }
    // A group without a case above gets an empty name. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out a missing case.
    return QString();
}

// One sentence per reason, or "" when both lists are empty. NIT and CAM mode not yet reported give
// "Left out, as the box has not reported them yet: NIT, CAM mode."
QString LeftOutText(const QList<ConfigGroup>& notReported, const QList<ConfigGroup>& notAskedFor) {
    QStringList sentences;
    const auto say = [&sentences](Words why, const QList<ConfigGroup>& groups) {
        // Without this, a reason with no group behind it would still print its opening words.
        if (groups.isEmpty()) return;
        QStringList names;
        for (const ConfigGroup group : groups) names << GroupName(group);
        sentences << Say(why) + " " + names.join(", ") + ".";
    };
    say(Words::NotReported, notReported);
    say(Words::LeftOut, notAskedFor);
    return sentences.join(" ");
}

// Here the reason follows the names, since all must fit into one sentence. With the NIT not
// reported and the services not asked for, "a.s2t" gives "Config file saved without NIT (not yet
// reported by the box) and services (not asked of the box) in a.s2t."
QString SavedFileText(const QString& path, const QList<ConfigGroup>& notReported,
                      const QList<ConfigGroup>& notAskedFor) {
    QStringList parts;
    const auto say = [&parts](Words why, const QList<ConfigGroup>& groups) {
        if (groups.isEmpty()) return;
        QStringList names;
        for (const ConfigGroup group : groups) names << GroupName(group);
        parts << names.join(", ") + " " + Say(why);
    };
    say(Words::NotReportedWhy, notReported);
    say(Words::NotAskedForWhy, notAskedFor);
    if (parts.isEmpty()) return Say(Words::Saved).arg(path);
    // The groups fill %1 and the path %2, the other way round from Saved, where the path is %1.
    return Say(Words::SavedWithout).arg(parts.join(" " + Say(Words::And) + " "), path);
}

// A missing key is told by its flag and not by an empty text, because a key can stand in the file
// with nothing after it. The results look like "[networkid] value (missing)" and "[output] fec =
// abc".
QString RefusedEntryText(const RefusedValue& value) {
    if (value.Missing) return KeyText(value) + " (" + Say(Words::Missing) + ")";
    return KeyText(value) + " = " + value.Text;
}

// Builds the same message at three lengths: Line with all entries in a row, Short with only their
// number, and Details with one entry per line under a full explanation. With nothing refused and
// nothing unsendable, the note comes back as it was created.
RefusalNote RefusalNoteOf(const PendingConfigRecord& pending) {
    RefusalNote note;
    // Nothing is sent at all while a key has no value in range: that is what
    // the operator must know first. The line then names the other refused
    // values after those keys.
    const bool blocked = !pending.Unsendable.isEmpty();
    const QList<RefusedValue>& list = blocked ? pending.Unsendable : pending.Refused;
    if (list.isEmpty()) return note;
    QStringList entries;
    // Keys that cannot be sent are recorded by Reader::Need with an empty text, so they are listed
    // by name only; "= " would have nothing after it.
    for (const RefusedValue& value : list) entries << (blocked ? KeyText(value) : RefusedEntryText(value));
    const QString count = QString::number(list.size());
    note.Line = Say(blocked ? Words::CannotApply : Words::OutOfRange) + " " + entries.join("; ");
    note.Short = Say(blocked ? Words::CannotApplyCount : Words::OutOfRangeCount).arg(count);
    note.Details =
        Say(blocked ? Words::CannotApplyDetails : Words::OutOfRangeDetails) + "\n" + entries.join("\n");
    // A key can be in both lists: for "fec = abc" with a box value that is out of range too,
    // Reader::Take first refuses the text and then finds no fallback. Details shows it under both
    // headings, as only the second one gives the file's text, while Line and Short name or count
    // it once.
    if (blocked && !pending.Refused.isEmpty()) {
        QStringList refused, others;
        for (const RefusedValue& value : pending.Refused) {
            refused << RefusedEntryText(value);
            // This works because the entries of a blocked note are bare KeyText; with values
            // appended they would never match.
            if (!entries.contains(KeyText(value))) others << RefusedEntryText(value);
        }
        note.Details += "\n\n" + Say(Words::OutOfRangeDetails) + "\n" + refused.join("\n");
        if (!others.isEmpty()) {
            note.Line += ". " + Say(Words::OutOfRange) + " " + others.join("; ");
            // Only the values not already counted as keys: two blocked keys and three refused
            // values, two of them for those same keys, give 2 and then 1.
            note.Short += ". " + Say(Words::OutOfRangeCount).arg(others.size());
        }
    }
    return note;
}

QString RefusedMarkText() { return Say(Words::RefusedMark); }

QString MissingMarkText() { return "(" + Say(Words::Missing) + ")"; }

// Every state but Incomplete reads as "not in the file", so this is meant for a group that was
// skipped, not for one that is Held.
QString SkippedText(GroupState state) {
    return Say(state == GroupState::Incomplete ? Words::Incomplete : Words::NotInFile);
}

// `held` is the form found in the file, not the one the box takes: CamSettings puts "CAM settings"
// between the brackets.
QString OtherCamFormText(ConfigGroup held) { return Say(Words::OtherCamForm).arg(GroupName(held)); }

// The reason goes in brackets behind the step's name and has no full stop, so that the result can
// be one entry of a list of steps. It names no form, unlike OtherCamFormText, which is a sentence
// of its own.
QString OtherCamFormStepText(const QString& step) { return step + " (" + Say(Words::OtherCamFormStep) + ")"; }

QString NoServiceSendableText() { return Say(Words::NoServiceSendable); }

// Built like OtherCamFormStepText, with the short wording in place of the one that says the box
// keeps its services.
QString NoServiceSendableStepText(const QString& step) {
    return step + " (" + Say(Words::NoServiceSendableStep) + ")";
}

QString NoCamSlotText() { return Say(Words::NoCamSlot); }

namespace {

// "satellite / DVB-T (.s2t)": the input and output a kind names, and its
// extension.
QString KindName(const QString& kind, const QString& extension) {
    // The extension is shown as given, also when it names no kind: "unknown (.txt)", or "unknown
    // (no extension)" when it is empty.
    const QString suffix =
        extension.isEmpty() ? " (" + Say(Words::NoExtension) + ")" : " (." + extension + ")";
    // The first character tells the input and the third the output; the second is not looked at. A
    // kind of any other length, "" included, has no such places and is called unknown.
    if (kind.size() != 3) return Say(Words::UnknownKind) + suffix;
    const QChar in = kind[0], out = kind[2];
    // The last choice takes whatever letter is left, here and for the output below, so a new kind
    // letter needs a case of its own or it will read as ASI or DVB-S.
    const QString input = in == 's' ? Say(Words::Satellite) : in == 't' ? Say(Words::Terrestrial) : "ASI";
    const QString output = out == 't' ? "DVB-T" : out == 'c' ? "DVB-C" : "DVB-S";
    return input + " / " + output + suffix;
}

}  // namespace

QString OtherKindText(const QString& fileName, const QString& fileKind, const QString& extension,
                      const QString& boxKind) {
    // All three go into one arg call, which replaces in a single pass: a file name that itself
    // contains "%2" stays whole. Chained calls would put the kind into the name. For the box, its
    // kind also serves as the extension.
    return Say(Words::OtherKind).arg(fileName, KindName(fileKind, extension), KindName(boxKind, boxKind));
}

// The sections are those LoadConfigFile returns with HoldsNothing, shown as "[input], [output]".
QString HoldsNothingText(const QString& fileName, const QStringList& sections) {
    QStringList names;
    for (const QString& section : sections) names << "[" + section + "]";
    return Say(Words::HoldsNothing).arg(fileName, names.join(", "));
}

// A code from the box comes before a lost link, as it says more about this step. The test is
// whether there is a code, not its value, so 0 is shown as well.
QString FailedStepText(const QString& step, std::optional<int> boxCode, bool linkLost) {
    if (boxCode) return step + " (ERROR " + QString::number(*boxCode) + ")";
    if (linkLost) return step + " (" + Say(Words::LinkLost) + ")";
    return step;
}

QString BoxChangedText(const QString& serial) { return Say(Words::BoxChanged).arg(serial); }

QString LinkLostText() { return Say(Words::LinkLostReason); }

// An entry for a list of steps, hence the small first letter and no full stop, unlike
// LinkLostText.
QString VersionUnknownStepText() { return Say(Words::VersionUnknown); }

namespace {

// The first `shown` entries by name, the others by their number.
QString Listed(const QStringList& entries, int shown) {
    // A negative number counts as 0 and one beyond the list names every entry, which also keeps
    // the remainder below from going negative.
    shown = std::clamp(shown, 0, static_cast<int>(entries.size()));
    // None named: how many there are.
    if (shown == 0 && !entries.isEmpty())
        return entries.size() == 1 ? Say(Words::OneStep) : Say(Words::StepCount).arg(entries.size());
    // Five entries with `shown` 2 give "a; b; and 3 more"; an empty list gives "".
    QStringList named = entries.mid(0, shown);
    if (shown < entries.size()) named << Say(Words::MoreSteps).arg(entries.size() - shown);
    return named.join("; ");
}

}  // namespace

// For a caller with no run to report. It passes through the longer form, so that both keep the
// same order of sentences.
QString FailedVerdictText(const QString& verdict, const QString& reason, const QStringList& steps,
                          int shown) {
    return FailedVerdictText(verdict, reason, steps, RunOutcome{}, shown, 0);
}

// The parts come in a fixed order: verdict, reason, what was answered or not sent, failed steps,
// notes. The verdict is always there; each other part is left out when it has nothing to say. The
// two limits are separate, so a caller can name the failed steps and only count those not sent.
QString FailedVerdictText(const QString& verdict, const QString& reason, const QStringList& steps,
                          const RunOutcome& outcome, int stepsShown, int notSentShown) {
    QStringList parts{verdict};
    if (!reason.isEmpty()) parts << reason;
    if (outcome.everySentAnswered) {
        // Steps that were held back change the wording, since "every step was sent" would be
        // untrue. With NIT and CAM mode not sent and a limit of 1 it ends "not sent: NIT; and 1
        // more."
        if (outcome.notSent.isEmpty())
            parts << Say(Words::EverySentAnswered);
        else
            parts << Say(Words::EverySentAnsweredNotSent) + " " + Listed(outcome.notSent, notSentShown) + ".";
    }
    if (!steps.isEmpty()) parts << Say(Words::FailedSteps) + " " + Listed(steps, stepsShown);
    // The notes end the failed steps' list as sentences of their own.
    if (!outcome.notes.isEmpty()) {
        // The last part is the list of failed steps only as long as nothing is added between the
        // two; the full stop must also come before the notes are appended, or it would end up
        // behind them.
        if (!steps.isEmpty()) parts.last() += ".";
        parts << outcome.notes;
    }
    return parts.join(" ");
}

// Names at most three ids and counts the rest: 101 to 105 give "101, 102, 103 and 2 more" behind
// the step's name. The words for the rest are those of Listed, which mention no steps and so fit
// ids too.
QString ServicesNotSentText(const QString& step, const QStringList& ids) {
    constexpr int kNamed = 3;
    QString text = step + " : " + ids.mid(0, kNamed).join(", ");
    if (ids.size() > kNamed) text += " " + Say(Words::MoreSteps).arg(ids.size() - kNamed);
    return text;
}

QString OutputListEmptiedText() { return Say(Words::OutputEmptied); }

QString OutputListNotAnsweredText() { return Say(Words::OutputListNotAnswered); }

// Without a code the shorter sentence is used, so that no empty "(ERROR )" appears; a code of 0 is
// still printed.
QString OutputListRefusedText(std::optional<int> code) {
    return code ? Say(Words::OutputListRefusedCode).arg(*code) : Say(Words::OutputListRefused);
}

QString OutputListUnreadableText() { return Say(Words::OutputListUnreadable); }

}  // namespace configfiles
