/*
 * Turns the CAM numbers a device reports into hexadecimal text, the form that module keys and CA
 * system lists share, and pairs the catalogue's entries with their pictures.
 */
#include "dialogs/CamModules.h"

#include "app/Utilities.h"
#include "dialogs/CamModuleCatalogue.h"
#include "dialogs/SettingsPictures.h"

namespace cam {

QString Hex4(std::int32_t value) {
    // 714 gives "2CA", padded to "02CA" below; through the unsigned cast -1 gives "FFFFFFFF".
    const QString hex = QString::number(static_cast<std::uint32_t>(value), 16).toUpper();
    return app::PadWithZeros(hex, 4);
}

QString ModuleKey(std::int32_t manufacturer, std::int32_t manufacturerId, std::int32_t deviceId,
                  const QString& moduleName) {
    return Hex4(manufacturer) + '_' + Hex4(manufacturerId) + '_' + Hex4(deviceId) + '_' + moduleName;
}

QString CaSystemText(const std::vector<std::int32_t>& ids) {
    QString text;
    for (const std::int32_t id : ids) text += Hex4(id) + ' ';
    return text;
}

platform::ImageList ModulePictureList() {
    platform::ImageList list;
    // The entry's position names its picture: i = 0 loads "cam-01".
    for (int i = 0; i < kModuleCount; ++i)
        list.Add(SettingsPicture(QStringLiteral("cam-%1").arg(i + 1, 2, 10, QLatin1Char('0'))),
                 QString::fromUtf8(kModuleCatalogue[i].key), QString::fromUtf8(kModuleCatalogue[i].displayName));
    return list;
}

}  // namespace cam
