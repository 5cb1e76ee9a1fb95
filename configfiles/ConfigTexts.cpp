#include "configfiles/ConfigTexts.h"

#include <QStringList>

#include "app/LanguageTexts.h"
#include "model/Settings.h"

namespace configfiles {

namespace {

enum class Words {
    LeftOut,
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
    NoCamSlot,
};

QString Say(Words w) {
    const int language = app::OwnTextLanguage(model::LanguageCode);
    static const char* const texts[][3] = {
        {"Left out, as the box was not asked for them:", "Esclusi, perché non richiesti all'apparato:",
         "Omis, car non demandés à l'appareil :"},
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
         "non envoyé : l'appareil refuse cette forme CAM (%1)."},
        {"not sent: the box has no CAM slot.", "non inviato: l'apparato non ha uno slot CAM.",
         "non envoyé : l'appareil n'a pas d'emplacement CAM."},
    };
    return QString::fromUtf8(texts[static_cast<int>(w)][language]);
}

QString Text(int n) { return app::GetLanguageString(model::LanguageCode, n); }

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
        case ConfigGroup::OutputMode:
            return Say(Words::OutputMode);
        case ConfigGroup::Nit:
            return Say(Words::Nit);
        case ConfigGroup::CamMode:
            return Say(Words::CamMode);
        case ConfigGroup::CamSettings:
            return Say(Words::CamSettings);
    }
    return QString();
}

QString LeftOutText(const QList<ConfigGroup>& groups) {
    QStringList names;
    for (const ConfigGroup group : groups) names << GroupName(group);
    return Say(Words::LeftOut) + " " + names.join(", ") + ".";
}

QString RefusedEntryText(const RefusedValue& value) {
    if (value.Missing) return KeyText(value) + " (" + Say(Words::Missing) + ")";
    return KeyText(value) + " = " + value.Text;
}

RefusalNote RefusalNoteOf(const PendingConfigRecord& pending) {
    RefusalNote note;
    // Nothing is sent at all while a key has no value in range: that is what
    // the operator must know first.
    const bool blocked = !pending.Unsendable.isEmpty();
    const QList<RefusedValue>& list = blocked ? pending.Unsendable : pending.Refused;
    if (list.isEmpty()) return note;
    QStringList entries;
    for (const RefusedValue& value : list) entries << (blocked ? KeyText(value) : RefusedEntryText(value));
    const QString count = QString::number(list.size());
    note.Line = Say(blocked ? Words::CannotApply : Words::OutOfRange) + " " + entries.join("; ");
    note.Short = Say(blocked ? Words::CannotApplyCount : Words::OutOfRangeCount).arg(count);
    note.Details =
        Say(blocked ? Words::CannotApplyDetails : Words::OutOfRangeDetails) + "\n" + entries.join("\n");
    if (blocked && !pending.Refused.isEmpty()) {
        QStringList refused;
        for (const RefusedValue& value : pending.Refused) refused << RefusedEntryText(value);
        note.Details += "\n\n" + Say(Words::OutOfRangeDetails) + "\n" + refused.join("\n");
    }
    return note;
}

QString SkippedText(GroupState state) {
    return Say(state == GroupState::Incomplete ? Words::Incomplete : Words::NotInFile);
}

QString OtherCamFormText(ConfigGroup held) { return Say(Words::OtherCamForm).arg(GroupName(held)); }

QString NoCamSlotText() { return Say(Words::NoCamSlot); }

}  // namespace configfiles
