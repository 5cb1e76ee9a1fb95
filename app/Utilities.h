#pragma once
// Small helpers shared across the program: clean-up of device replies, the
// byte swap, sort and de-duplication of Common Interface values, zero
// padding, the program's short version text, the system locale's language and
// decimal separator, a dialog without a close button, and opening a document
// or link with the desktop's viewer. None of them keeps state or reports an
// error of its own.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "app/IniHelpers.h"

class QWidget;

namespace app {

// The locale identifiers and items that start-up asks for.
inline constexpr std::int32_t LOCALE_USER_DEFAULT = 0x0400;
inline constexpr std::int32_t LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr std::int32_t LOCALE_SABBREVLANGNAME = 3;
inline constexpr std::int32_t LOCALE_SDECIMAL = 14;

// The show command the callers pass to ShellOpenDocument.
inline constexpr std::int32_t SW_SHOWMAXIMIZED = 3;

// The major number, ".", the first digit of the minor number and the first
// digit of the revision: "4.11" for version 4.01.0001.
QString GetVersionString();
QString GetVersionString(int major, int minor, int revision);

// Removes every CR and LF from the start of text, in place, and returns it.
QString StripLeadingNewlines(QString& text);

// The reply from its first "OK " on (any letter case); unchanged without one.
QString TrimBeforeOk(const QString& reply);

// IniTrue when the table has an element; an empty table (never filled or
// emptied) and a plain text, which is no table, give IniFalse.
template <typename T>
IniBool ArrayHasElements(const std::vector<T>& table) {
    return table.empty() ? IniFalse : IniTrue;
}
IniBool ArrayHasElements(const QStringList& table);
IniBool ArrayHasElements(const QString& text);

// text with "0" put in front up to width characters; a text that long or
// longer (and any text for a width of 0 or less) comes back unchanged.
QString PadWithZeros(const QString& text, std::int16_t width);

// Swaps the two bytes of a 16-bit value through its hexadecimal text:
// 0x1234 gives 0x3412. Of a longer text the last two digits and the first two
// are taken (0x12345 gives 0x4512).
std::int32_t SwapWordBytes(std::int32_t value);

// Sorts ascending; equal values keep their order.
void SortLongArray(std::vector<std::int32_t>& values);
// Keeps the first occurrence of every value, in order.
void RemoveDuplicateLongs(std::vector<std::int32_t>& values);

// LOCALE_SABBREVLANGNAME gives the upper-case three-letter language code of
// the system locale ("ITA"), LOCALE_SDECIMAL its decimal separator. Another
// item, a locale other than the system's or the user's default, or a locale
// without a language code gives "".
QString GetLocaleText(std::int32_t localeId, std::int32_t item);

// Takes the close button off the window's title bar: the dialogs that must be
// left through their own buttons.
void RemoveCloseMenu(QWidget* window);

// Opens target with the desktop's viewer. A target holding none of "/", "\"
// and ":" is a file in DataFolder (which ends in "/"). The parameters and the
// show command have no equivalent on the desktop and are not used. True when
// the desktop took the request; false when the target does not exist or
// nothing could open it.
bool ShellOpenDocument(const QString& target, const QString& parameters, std::int32_t show,
                       const QString& DataFolder);

}  // namespace app
