// The temporaries of the INI writes: the name a write gives its temporary,
// and the clean-up of those a write cut short left behind.
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Ini.h"

namespace platform {

namespace {

// What marks a temporary as the program's own: no one gives a file of theirs
// a hidden name that ends in this and six letters or digits.
constexpr char kMarker[] = "configurator-tmp";
// The end of a name that a shortened name keeps: its extension, when it has
// one of at most this many characters (".s2t", ".ini").
constexpr qsizetype kLongestKeptEnd = 16;
// What a shortened name puts between the start it keeps and the end: "~" and
// the start of the SHA-256 of the whole name (UTF-8), in hexadecimal.
constexpr qsizetype kDigestLength = 16;

QString WholeForm(const QString& embedded, const QString& unique) {
    return u'.' + embedded + u'.' + QLatin1String(kMarker) + u'-' + unique;
}

qsizetype Bytes(const QString& name) { return QFile::encodeName(name).size(); }

// The end of the name that a shortened form keeps.
QString KeptEnd(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 && fileName.size() - dot <= kLongestKeptEnd ? fileName.mid(dot) : QString();
}

// "~" and the digest that tells the whole name, then the end kept.
QString ShortenedTail(const QString& fileName) {
    const QByteArray digest = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha256).toHex();
    return u'~' + QString::fromLatin1(digest.left(kDigestLength)) + KeptEnd(fileName);
}

}  // namespace

QString IniTemporaryName(const QString& fileName, const QString& unique, qsizetype nameMax) {
    const QString whole = WholeForm(fileName, unique);
    if (Bytes(whole) <= nameMax) return whole;
    // As much of the start of the name as leaves room for the tail; a
    // character is never cut in two.
    const QString tail = ShortenedTail(fileName);
    QString start = fileName.left(fileName.size() - KeptEnd(fileName).size());
    const qsizetype room = nameMax - Bytes(WholeForm(tail, unique));
    while (!start.isEmpty() && Bytes(start) > room) {
        start.chop(start.size() >= 2 && start.back().isLowSurrogate() &&
                           start[start.size() - 2].isHighSurrogate()
                       ? 2
                       : 1);
    }
    return WholeForm(start + tail, unique);
}

QString IniLeftoverTarget(const QString& fileName) {
    static const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        "\\.(.+)\\." + QRegularExpression::escape(QLatin1String(kMarker)) + "-[A-Za-z0-9]{6}"));
    const QRegularExpressionMatch match = leftover.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool IniLeftoverIsFor(const QString& target, const QString& fileName) {
    if (target.isEmpty()) return false;
    if (target == fileName) return true;
    const QString tail = ShortenedTail(fileName);
    return target.endsWith(tail) && fileName.startsWith(target.chopped(tail.size()));
}

qsizetype LongestNameIn(const QString& folder) {
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : 255;
}

void RemoveIniLeftovers(const QString& folder, const std::function<bool(const QString& target)>& whose) {
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = IniLeftoverTarget(entry.fileName());
        if (!target.isEmpty() && whose(target)) dir.remove(entry.fileName());
    }
}

void RemoveIniLeftoversOf(const QString& folder, const QString& fileName) {
    RemoveIniLeftovers(folder,
                       [&fileName](const QString& target) { return IniLeftoverIsFor(target, fileName); });
}

}  // namespace platform
