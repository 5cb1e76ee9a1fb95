/*
 * Independent helpers that share no state, so calls need no particular order. The text and list
 * functions work purely on their arguments, some changing the caller's object in place and others
 * returning a new value. Locale lookups and document opening are passed on to the platform layer
 * after the request is checked or completed here.
 */
#include "app/Utilities.h"

#include <QWidget>
#include <algorithm>
#include <unordered_set>

#include "platform/Locale.h"
#include "platform/OpenDocument.h"

namespace app {

QString GetVersionString() {
    return GetVersionString(CONFIGURATOR_VERSION_MAJOR, CONFIGURATOR_VERSION_MINOR,
                            CONFIGURATOR_VERSION_PATCH);
}

// Only the first digits of minor and revision survive, so 4, 12, 35 gives "4.13" and different
// versions can share one text.
QString GetVersionString(int major, int minor, int revision) {
    return QString::number(major) + u'.' + QString::number(minor).left(1) + QString::number(revision).left(1);
}

QString StripLeadingNewlines(QString& text) {
    qsizetype n = 0;
    while (n < text.size() && (text[n] == u'\r' || text[n] == u'\n')) ++n;
    text.remove(0, n);
    return text;
}

QString TrimBeforeOk(const QString& reply) {
    // The blank is part of the match, so a reply ending in a bare "OK" comes back whole.
    const qsizetype at = reply.indexOf(QStringLiteral("OK "), 0, Qt::CaseInsensitive);
    return at < 0 ? reply : reply.mid(at);
}

IniBool ArrayHasElements(const QStringList& table) { return table.isEmpty() ? IniFalse : IniTrue; }

IniBool ArrayHasElements(const QString&) { return IniFalse; }

QString PadWithZeros(const QString& text, std::int16_t width) {
    if (text.size() >= width) return text;
    return QString(width - text.size(), u'0') + text;
}

std::int32_t SwapWordBytes(std::int32_t value) {
    // A negative value has the eight-digit text of its 32 bits.
    const QString hex = PadWithZeros(QString::number(static_cast<std::uint32_t>(value), 16).toUpper(), 4);
    // Short values rely on the padding: 0x12 becomes "0012" and gives 0x1200. For -2 the text is
    // "FFFFFFFE", which gives 0xFEFF.
    return static_cast<std::int32_t>((hex.right(2) + hex.left(2)).toUInt(nullptr, 16));
}

void SortLongArray(std::vector<std::int32_t>& values) {
    // The result of repeated neighbour exchanges, without their quadratic
    // time on a long list from the device.
    std::stable_sort(values.begin(), values.end());
}

void RemoveDuplicateLongs(std::vector<std::int32_t>& values) {
    std::unordered_set<std::int32_t> seen;
    std::vector<std::int32_t> kept;
    kept.reserve(values.size());
    for (const std::int32_t v : values)
        if (seen.insert(v).second) kept.push_back(v);
    values = std::move(kept);
}

QString GetLocaleText(std::int32_t localeId, std::int32_t item) {
    if (localeId != LOCALE_SYSTEM_DEFAULT && localeId != LOCALE_USER_DEFAULT) return QString();
    switch (item) {
        case LOCALE_SABBREVLANGNAME:
            return platform::LanguageCode3();
        case LOCALE_SDECIMAL:
            return platform::DecimalSeparator();
        default:
            return QString();
    }
}

void RemoveCloseMenu(QWidget* window) {
    if (!window) return;
    // Must be read before the flags change, because afterwards the window already counts as
    // hidden.
    const bool visible = window->isVisible();
    // Without CustomizeWindowHint the window manager adds the close button back.
    window->setWindowFlags((window->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    // Changing the flags hides a shown window.
    if (visible) window->show();
}

bool ShellOpenDocument(const QString& target, const QString& parameters, std::int32_t show,
                       const QString& DataFolder) {
    Q_UNUSED(parameters);
    Q_UNUSED(show);
    // A colon marks links and drive paths, which pass through untouched. An empty target counts as
    // a bare name and resolves to DataFolder itself.
    const bool bareName = !target.contains(u'/') && !target.contains(u'\\') && !target.contains(u':');
    return platform::OpenDocument(bareName ? DataFolder + target : target);
}

}  // namespace app
