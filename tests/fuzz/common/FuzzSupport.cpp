/*
 * Supports fuzz targets by putting each input where the program's file readers can open it and
 * turning a failed expectation into a process abort. Input bytes become a file in one per-process
 * scratch folder, stamped with an old time before its path is handed back. Setup steps report
 * through the same check as the targets' own assertions, so a full disk also ends the run. Cached
 * INI data and model state outlive a run unless a ForgetAtEnd object clears them.
 */
#include "common/FuzzSupport.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "platform/Ini.h"
#include "platform/MsgBox.h"

namespace fuzz {

namespace {

QTemporaryDir& Scratch() {
    // Memory-backed when the machine has it: a target writes its file on
    // every run.
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/configurator-fuzz-XXXXXX")
                                                       : QDir::tempPath() + "/configurator-fuzz-XXXXXX");
    return dir;
}

// Both last for the whole process and are not reset between inputs, so compare counts taken before
// and after a call.
int g_boxes = 0;
QString g_lastBox;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

}  // namespace

// Narrows a half-open range from both ends: "  a b\t" gives begin 2 and end 5, hence "a b". Text
// of blanks alone leaves begin equal to end and yields an empty string.
QString IniTrim(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

namespace {

// The leading byte order mark picks the encoding; bytes without one are read as Windows-1252.
QString Decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QStringDecoder(QStringConverter::Utf8).decode(bytes);
    if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringConverter::Utf16LE).decode(bytes);
    if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringConverter::Utf16BE).decode(bytes);
    return platform::DecodeWindows1252(bytes);
}

}  // namespace

QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString ScratchFile(const QString& name, const QByteArray& bytes) {
    Check(Scratch().isValid(), "no scratch folder", Scratch().errorString());
    const QString path = Scratch().filePath(name);
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          "cannot write the scratch file", file.errorString());
    // Closing flushes buffered bytes, which would otherwise reach the file later and renew its
    // modification time after the dating.
    file.close();
    DateLongAgo(path);
    return path;
}

void DateLongAgo(const QString& path) {
    // The stamp is the same on every run, so time alone cannot tell a rewritten file from its
    // predecessor; clear the INI cache after rewriting.
    const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    Check(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0, "cannot date the file",
          path);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    Check(file.open(QIODevice::ReadOnly), "cannot read back the file", path);
    return file.readAll();
}

ForgetAtEnd::~ForgetAtEnd() {
    platform::IniClearCache();
    model::ResetToStart();
    configfiles::PendingConfig = configfiles::PendingConfigRecord{};
}

void Check(bool ok, const char* what, const QString& detail) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.toLocal8Bit().constData());
    std::fflush(stderr);
    // Aborting skips destructors, so the scratch folder stays on disk after a failure.
    std::abort();
}

void InstallBoxCounter() {
    platform::SetMsgBoxAnswerer([](const platform::MsgBoxRequest& request) {
        ++g_boxes;
        g_lastBox = request.title + "|" + request.text;
        return QMessageBox::Ok;
    });
}

int BoxCount() { return g_boxes; }
QString LastBox() { return g_lastBox; }

QStringList HeaderNames(const QByteArray& bytes, int limit) {
    QStringList names;
    const QString text = Decode(bytes);
    qsizetype start = 0;
    while (start <= text.size() && names.size() < limit) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        const QString line = IniTrim(text.mid(start, end - start));
        // Steps over one break character, so CR LF yields an extra empty line, which the bracket
        // test drops.
        start = end + 1;
        if (!line.startsWith(u'[')) continue;
        // The last bracket ends the name: "[a]b] x" gives "a]b".
        const qsizetype close = line.lastIndexOf(u']');
        if (close <= 0) continue;
        const QString name = IniTrim(line.mid(1, close - 1));
        bool seen = false;
        for (const QString& other : names) seen = seen || SameIniName(other, name);
        if (!seen && !name.isEmpty()) names.push_back(name);
    }
    return names;
}

bool SameIniName(const QString& a, const QString& b) {
    return IniTrim(a).toCaseFolded() == IniTrim(b).toCaseFolded();
}

}  // namespace fuzz
