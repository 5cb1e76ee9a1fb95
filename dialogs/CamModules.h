#pragma once
// What the module information window makes of the CAM values the device
// reports: the hexadecimal form it shows them in, the key that names a module,
// and the picture list of the known modules (see CamModuleCatalogue.h).
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/ImageList.h"

namespace cam {

// Upper-case hexadecimal without prefix, at least four digits ("02CA"); a
// longer form is kept whole ("12345"). A negative value shows as its 32-bit
// two's complement.
QString Hex4(std::int32_t value);

// "MMMM_IIII_DDDD_name": manufacturer, manufacturer id and device id as Hex4,
// then the module name as reported.
QString ModuleKey(std::int32_t manufacturer, std::int32_t manufacturerId, std::int32_t deviceId,
                  const QString& moduleName);

// The CA system identifiers as the window lists them: each as Hex4 followed
// by one blank.
QString CaSystemText(const std::vector<std::int32_t>& ids);

// The catalogue as a picture list (imgCAM): entry n has the catalogue's key n
// and its display name as the tag, with a picture of 200 x 120 pixels.
platform::ImageList ModulePictureList();

}  // namespace cam
