// The status text of dropped requests: which requests, whether the box got
// the one on the line, and why the others were not sent, in the operator's
// language.
#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <vector>

#include "link/LinkTexts.h"
#include "model/Settings.h"

using namespace devlink;

TEST(DroppedRequestTextTest, NamesTheRequestsAndTheCauseInTheThreeLanguages) {
    struct Case {
        const char* language;
        std::vector<DroppedRequest> requests;
        DropCause cause;
        const char* text;
    };
    const Case cases[] = {
        {"eng",
         {DroppedRequest::ChannelWrite},
         DropCause::Disconnected,
         "Channel write not sent: the box was disconnected !!!"},
        {"eng",
         {DroppedRequest::ChannelWrite, DroppedRequest::ServiceAdd},
         DropCause::AnotherBox,
         "Channel write, Service Add not sent: another box answered !!!"},
        {"ita",
         {DroppedRequest::TunerWrite},
         DropCause::AnotherBox,
         "Richiesta non inviata (Scrittura sintonizzatore): ha risposto un altro apparato !!!"},
        {"ita",
         {DroppedRequest::ChannelWrite, DroppedRequest::ServiceAdd},
         DropCause::Disconnected,
         "Richieste non inviate (Scrittura canale, Aggiunta servizio): l'apparato è stato scollegato !!!"},
        {"fra",
         {DroppedRequest::ServiceRemove},
         DropCause::Disconnected,
         "Demande non envoyée (Suppression de service) : l'appareil a été déconnecté !!!"},
        {"fra",
         {DroppedRequest::Reset, DroppedRequest::NitWrite},
         DropCause::AnotherBox,
         "Demandes non envoyées (Réinitialisation, Écriture NIT) : un autre appareil a répondu !!!"},
        // A write raised without the box it was meant for is a fault of the
        // program, never said as another box's.
        {"eng",
         {DroppedRequest::NitWrite},
         DropCause::NoBox,
         "NIT write not sent: the box it was meant for is not known !!!"},
        {"ita",
         {DroppedRequest::ModeWrite},
         DropCause::NoBox,
         "Richiesta non inviata (Scrittura modalità): non è noto a quale apparato fosse destinata !!!"},
        {"fra",
         {DroppedRequest::TunerWrite},
         DropCause::NoBox,
         "Demande non envoyée (Écriture tuner) : l'appareil auquel elle était destinée n'est pas connu !!!"},
        // A language the program does not speak reads English.
        {"deu",
         {DroppedRequest::WorkingModeWrite},
         DropCause::Disconnected,
         "Working mode write not sent: the box was disconnected !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        model::LanguageCode = c.language;
        EXPECT_EQ(RequestsDropped({c.requests, std::nullopt}, c.cause).toStdString(), c.text);
    }
    model::LanguageCode = "eng";
}

// Every request that can be dropped has a name of its own in each language.
TEST(DroppedRequestTextTest, EveryRequestHasItsOwnName) {
    for (const char* language : {"eng", "ita", "fra"}) {
        SCOPED_TRACE(language);
        model::LanguageCode = language;
        QStringList texts;
        for (int n = 0; n <= static_cast<int>(DroppedRequest::WorkingModeWrite); ++n)
            texts << RequestsDropped({{static_cast<DroppedRequest>(n)}, std::nullopt},
                                     DropCause::Disconnected);
        texts.removeDuplicates();
        EXPECT_EQ(texts.size(), 10) << texts.join(" / ").toStdString();
    }
    model::LanguageCode = "eng";
}

// The command on the line when its box went was written: it is said as sent
// and unanswered, whatever the cause, and never among those not sent.
TEST(DroppedRequestTextTest, TheWrittenRequestIsSaidAsSentWithNoAnswer) {
    struct Case {
        const char* language;
        DroppedRequests dropped;
        DropCause cause;
        const char* text;
    };
    const Case cases[] = {
        {"eng",
         {{}, DroppedRequest::TunerWrite},
         DropCause::Disconnected,
         "Tuner write sent, no answer: the box may have taken it !!!"},
        {"eng",
         {{DroppedRequest::ServiceAdd, DroppedRequest::NitWrite}, DroppedRequest::ChannelWrite},
         DropCause::AnotherBox,
         "Channel write sent, no answer: the box may have taken it; Service Add, NIT write not sent: "
         "another box answered !!!"},
        {"ita",
         {{}, DroppedRequest::ServiceReset},
         DropCause::Disconnected,
         "Richiesta inviata senza risposta (Rimozione di tutti i servizi): l'apparato potrebbe averla "
         "eseguita !!!"},
        {"ita",
         {{DroppedRequest::ChannelWrite}, DroppedRequest::ServiceAdd},
         DropCause::Disconnected,
         "Richiesta inviata senza risposta (Aggiunta servizio): l'apparato potrebbe averla eseguita; "
         "Richiesta non inviata (Scrittura canale): l'apparato è stato scollegato !!!"},
        {"fra",
         {{}, DroppedRequest::NitWrite},
         DropCause::AnotherBox,
         "Demande envoyée sans réponse (Écriture NIT) : l'appareil l'a peut-être prise en compte !!!"},
        {"fra",
         {{DroppedRequest::Reset}, DroppedRequest::TunerWrite},
         DropCause::Disconnected,
         "Demande envoyée sans réponse (Écriture tuner) : l'appareil l'a peut-être prise en compte ; "
         "Demande non envoyée (Réinitialisation) : l'appareil a été déconnecté !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        model::LanguageCode = c.language;
        EXPECT_EQ(RequestsDropped(c.dropped, c.cause).toStdString(), c.text);
    }
    model::LanguageCode = "eng";
}
