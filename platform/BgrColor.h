#pragma once
// Colours as the device model and the window code store them: one 32-bit
// number with red in the low byte, green in the middle and blue in the high
// byte (255 red, 65280 green, 65535 yellow, &HFF0000 blue). The instruments
// and grid cells take QColor; these two helpers convert.
#include <QColor>
#include <cstdint>

namespace platform {

inline QColor ColorFromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline std::uint32_t BgrFromColor(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

}  // namespace platform
