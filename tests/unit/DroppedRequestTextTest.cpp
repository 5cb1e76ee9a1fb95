// The status text of requests dropped unsent: which requests, and why, in
// the operator's language.
#include <gtest/gtest.h>

#include <QStringList>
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
        // A language the program does not speak reads English.
        {"deu",
         {DroppedRequest::WorkingModeWrite},
         DropCause::Disconnected,
         "Working mode write not sent: the box was disconnected !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        model::LanguageCode = c.language;
        EXPECT_EQ(RequestsDropped(c.requests, c.cause).toStdString(), c.text);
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
            texts << RequestsDropped({static_cast<DroppedRequest>(n)}, DropCause::Disconnected);
        texts.removeDuplicates();
        EXPECT_EQ(texts.size(), 10) << texts.join(" / ").toStdString();
    }
    model::LanguageCode = "eng";
}
