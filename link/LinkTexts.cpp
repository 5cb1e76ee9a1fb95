#include "link/LinkTexts.h"

#include "app/LanguageTexts.h"
#include "model/Settings.h"

namespace devlink {

QString Text(int n) { return app::GetLanguageString(model::LanguageCode, n); }
QString Done(int n) { return Text(n) + QStringLiteral("."); }
QString Failed(int n) { return Text(n) + QStringLiteral(" !!!"); }
QString Pending(int n) { return Text(n) + QStringLiteral(" ..."); }

QString LinkMessage(LinkText text, const QString& reply) {
    static const char* const texts[4][3] = {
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
    };
    const QString& code = model::LanguageCode;
    const int language = code == QStringLiteral("ita") ? 1 : code == QStringLiteral("fra") ? 2 : 0;
    QString message = QString::fromUtf8(texts[static_cast<int>(text)][language]);
    const QString answer = reply.section(QStringLiteral("\r\n"), 0, 0).trimmed();
    if (!answer.isEmpty()) message += QStringLiteral(" (") + answer + QStringLiteral(")");
    return message + QStringLiteral(" !!!");
}

}  // namespace devlink
