/*
 * Builds the status-bar texts of the link in the operator's language. Texts that have a
 * string-table number come from GetLanguageString, the others from tables held here, indexed by
 * the 0 to 2 that OwnTextLanguage must give for English, Italian and French. The tables hold
 * UTF-8, so an entry goes through fromUtf8 before it is joined to anything. No text is kept
 * between calls: LanguageCode is read anew each time, so a change of language shows in the next
 * text built.
 */
#include "link/LinkTexts.h"

#include <QStringList>

#include "app/LanguageTexts.h"
#include "model/Settings.h"

namespace devlink {

QString Text(int n) { return app::GetLanguageString(model::LanguageCode, n); }
QString Done(int n) { return Text(n) + QStringLiteral("."); }
QString Failed(int n) { return Text(n) + QStringLiteral(" !!!"); }
QString Pending(int n) { return Text(n) + QStringLiteral(" ..."); }

QString FailuresStanding(const QStringList& failures) {
    // A single failure is shown as it stands, without a count. An empty list would fall through
    // and read "0 failures: ", so pass at least one text.
    if (failures.size() == 1) return failures.first();
    // Not in the string table: English, Italian, French.
    static const char* const counts[3] = {"%1 failures:", "%1 errori:", "%1 échecs :"};
    const int language = app::OwnTextLanguage(model::LanguageCode);
    // Two texts in English give "2 failures:" followed by both, parted by a blank. Nothing else
    // marks where one ends, so each should carry its own ending, as Failed gives it.
    const QString count = QString::fromUtf8(counts[language]).arg(failures.size());
    return count + QStringLiteral(" ") + failures.join(QStringLiteral(" "));
}

QString LinkMessage(LinkText text, const QString& reply) {
    // Rows follow the order of LinkText, columns the language. A new enumerator needs its row at
    // the same place and a larger bound: with a row left out the table still compiles and ends in
    // null pointers.
    static const char* const texts[14][3] = {
        {"Tuner write refused by the box", "Scrittura sintonizzatore rifiutata dall'apparato",
         "Écriture tuner refusée par l'appareil"},
        {"Channel write refused by the box", "Scrittura canale rifiutata dall'apparato",
         "Écriture canal refusée par l'appareil"},
        {"Tuner write not sent: a value is out of range",
         "Scrittura sintonizzatore non inviata: un valore è fuori dai limiti",
         "Écriture tuner non envoyée : une valeur est hors limites"},
        {"Channel write not sent: a value is out of range",
         "Scrittura canale non inviata: un valore è fuori dai limiti",
         "Écriture canal non envoyée : une valeur est hors limites"},
        {"Tuner write not answered by the box", "Scrittura sintonizzatore senza risposta dall'apparato",
         "Écriture tuner sans réponse de l'appareil"},
        {"Channel write not answered by the box", "Scrittura canale senza risposta dall'apparato",
         "Écriture canal sans réponse de l'appareil"},
        {"Working mode write refused by the box",
         "Scrittura modalità di funzionamento rifiutata dall'apparato",
         "Écriture mode de fonctionnement refusée par l'appareil"},
        {"Working mode write not answered by the box",
         "Scrittura modalità di funzionamento senza risposta dall'apparato",
         "Écriture mode de fonctionnement sans réponse de l'appareil"},
        {"Tuner write not sent: the input's kind is not known",
         "Scrittura sintonizzatore non inviata: il tipo dell'ingresso non è noto",
         "Écriture tuner non envoyée : le type de l'entrée n'est pas connu"},
        {"Channel write not sent: the output's kind is not known",
         "Scrittura canale non inviata: il tipo dell'uscita non è noto",
         "Écriture canal non envoyée : le type de la sortie n'est pas connu"},
        {"Tuner Service Request refused by the box", "Richiesta servizi sintonizzatore rifiutata dall'apparato",
         "Demande des services du tuner refusée par l'appareil"},
        {"Channel Service Request refused by the box", "Richiesta servizi canale rifiutata dall'apparato",
         "Demande des services du canal refusée par l'appareil"},
        {"Tuner Service Request not answered by the box",
         "Richiesta servizi sintonizzatore senza risposta dall'apparato",
         "Demande des services du tuner sans réponse de l'appareil"},
        {"Channel Service Request not answered by the box", "Richiesta servizi canale senza risposta dall'apparato",
         "Demande des services du canal sans réponse de l'appareil"},
    };
    const int language = app::OwnTextLanguage(model::LanguageCode);
    QString message = QString::fromUtf8(texts[static_cast<int>(text)][language]);
    // Only the first line of the answer is shown: "ERROR 5" and CR LF give "Tuner write refused by
    // the box (ERROR 5) !!!". With the default empty reply, or one whose first line is blank, no
    // brackets are added.
    const QString answer = reply.section(QStringLiteral("\r\n"), 0, 0).trimmed();
    if (!answer.isEmpty()) message += QStringLiteral(" (") + answer + QStringLiteral(")");
    return message + QStringLiteral(" !!!");
}

QString EditStillWaiting(ServiceEdit edit) {
    // Not in the string table: English, Italian, French, for an add and for
    // a removal.
    static const char* const texts[3][2] = {
        {"Wait: the Service Add asked before is not sent yet",
         "Wait: the Service Remove asked before is not sent yet"},
        {"Attendere: l'aggiunta del servizio richiesta prima non è ancora inviata",
         "Attendere: la rimozione del servizio richiesta prima non è ancora inviata"},
        {"Patientez : l'ajout de service demandé avant n'est pas encore envoyé",
         "Patientez : la suppression de service demandée avant n'est pas encore envoyée"},
    };
    const int language = app::OwnTextLanguage(model::LanguageCode);
    // Here the language picks the row and the edit the column, the other way round from
    // LinkMessage.
    return QString::fromUtf8(texts[language][edit == ServiceEdit::Add ? 0 : 1]) + QStringLiteral(" !!!");
}

QString UnreadListLines(int lines) {
    // Not in the string table: English, Italian, French, each for one line
    // and for more.
    static const char* const texts[3][2] = {
        {"Channel Service list: 1 line could not be read and is not shown",
         "Channel Service list: %1 lines could not be read and are not shown"},
        {"Lista servizi del canale: 1 riga illeggibile, non mostrata",
         "Lista servizi del canale: %1 righe illeggibili, non mostrate"},
        {"Liste des services du canal : 1 ligne illisible, non affichée",
         "Liste des services du canal : %1 lignes illisibles, non affichées"},
    };
    const int language = app::OwnTextLanguage(model::LanguageCode);
    // Only the second form holds %1, so arg() is applied to that one alone. A count of 0 would
    // take the plural too.
    const QString text =
        lines == 1 ? QString::fromUtf8(texts[language][0]) : QString::fromUtf8(texts[language][1]).arg(lines);
    return text + QStringLiteral(" !!!");
}

// Builds up to two parts, the request already written and then those never sent, and joins them.
// The cause is told for the unsent ones only. With nothing dropped just the closing " !!!" would
// remain, so check DroppedRequests::empty() first.
QString RequestsDropped(const DroppedRequests& dropped, DropCause cause) {
    // Not in the string table: English, Italian, French. The Italian and
    // French texts name the requests in brackets after a word of their own
    // ("richiesta", "demande"), which the rest of the text agrees with.
    static const char* const names[10][3] = {
        {"Reset", "Reset", "Réinitialisation"},
        {"Tuner write", "Scrittura sintonizzatore", "Écriture tuner"},
        {"Channel write", "Scrittura canale", "Écriture canal"},
        {"Service Add", "Aggiunta servizio", "Ajout de service"},
        {"Service Remove", "Rimozione servizio", "Suppression de service"},
        {"Remove All Services", "Rimozione di tutti i servizi", "Suppression de tous les services"},
        {"Mode write", "Scrittura modalità", "Écriture mode"},
        {"NIT write", "Scrittura NIT", "Écriture NIT"},
        {"Common Interface settings write", "Scrittura impostazioni Common Interface",
         "Écriture réglages Common Interface"},
        {"Working mode write", "Scrittura modalità di funzionamento", "Écriture mode de fonctionnement"},
    };
    static const char* const causes[3][3] = {
        {"the box was disconnected", "l'apparato è stato scollegato", "l'appareil a été déconnecté"},
        {"another box answered", "ha risposto un altro apparato", "un autre appareil a répondu"},
        {"the box it was meant for is not known", "non è noto a quale apparato fosse destinata",
         "l'appareil auquel elle était destinée n'est pas connu"},
    };
    const int language = app::OwnTextLanguage(model::LanguageCode);
    // The enumerator's value is the row, so names must keep the order of DroppedRequest, as causes
    // must keep that of DropCause.
    const auto name = [language](DroppedRequest request) {
        return QString::fromUtf8(names[static_cast<int>(request)][language]);
    };
    QStringList parts;
    if (dropped.unanswered) {
        // Written to the box, which may have done it before the line went.
        const QString named = name(*dropped.unanswered);
        // Language 0 has no case of its own: English is the default, here and in the switch below.
        switch (language) {
            case 1:
                parts << QStringLiteral("Richiesta inviata senza risposta (") + named +
                             QStringLiteral("): l'apparato potrebbe averla eseguita");
                break;
            case 2:
                parts << QStringLiteral("Demande envoyée sans réponse (") + named +
                             QStringLiteral(") : l'appareil l'a peut-être prise en compte");
                break;
            default:
                parts << named + QStringLiteral(" sent, no answer: the box may have taken it");
                break;
        }
    }
    if (!dropped.unsent.empty()) {
        QStringList named;
        // Names come out in the order of the vector and are not checked for repeats; it is
        // DroppedRequests::Add that leaves those out when lists are merged.
        for (const DroppedRequest request : dropped.unsent) named << name(request);
        const QString list = named.join(QStringLiteral(", "));
        const QString why = QString::fromUtf8(causes[static_cast<int>(cause)][language]);
        // Italian and French need the singular or the plural of their leading word. The English
        // form has no such word and reads the same for both.
        const bool several = named.size() > 1;
        switch (language) {
            case 1:
                parts << (several ? QStringLiteral("Richieste non inviate (")
                                  : QStringLiteral("Richiesta non inviata (")) +
                             list + QStringLiteral("): ") + why;
                break;
            case 2:
                parts << (several ? QStringLiteral("Demandes non envoyées (")
                                  : QStringLiteral("Demande non envoyée (")) +
                             list + QStringLiteral(") : ") + why;
                break;
            default:
                parts << list + QStringLiteral(" not sent: ") + why;
                break;
        }
    }
    // French sets a blank before the semicolon. In English an unanswered channel write, an unsent
    // service add and a lost port give "Channel write sent, no answer: the box may have taken it;
    // Service Add not sent: the box was disconnected !!!".
    return parts.join(language == 2 ? QStringLiteral(" ; ") : QStringLiteral("; ")) + QStringLiteral(" !!!");
}

}  // namespace devlink
