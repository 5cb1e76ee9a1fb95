#include "dialogs/SettingsPictures.h"

// Q_INIT_RESOURCE must be used outside any namespace; the pictures live in a
// resource file of the static core library, which the linker would drop
// unless something refers to it.
static void RegisterSettingsPictures() { Q_INIT_RESOURCE(settings); }

QPixmap SettingsPicture(const QString& name) {
    static const bool registered = [] {
        RegisterSettingsPictures();
        return true;
    }();
    (void)registered;
    return QPixmap(QStringLiteral(":/settings/") + name + QStringLiteral(".png"));
}
