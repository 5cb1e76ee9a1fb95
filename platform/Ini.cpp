#include "platform/Ini.h"

#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Characters of the bytes 0x80 to 0x9F in Windows-1252. The five bytes that
// Windows-1252 leaves unassigned map to the control character of the same
// number, as Windows itself decodes them, so every byte survives a rewrite.
constexpr char16_t kHighBytes[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A file larger than this is no INI file of ours; refusing it keeps a wrong
// path (a disk image, a log) from filling the memory.
constexpr qint64 kMaxFileSize = 64LL * 1024 * 1024;
// A file modified this close to the moment it was read could change again
// within the file system's time-stamp granularity without its stamp showing
// it; such a cached file is checked byte for byte on every use until the
// moment has passed.
constexpr qint64 kRacyNs = 2LL * 1000 * 1000 * 1000;

enum class Encoding { Windows1252, Utf8, Utf16LE, Utf16BE };
enum class Eol : quint8 { None, CrLf, Lf, Cr };

struct Line {
    QString text;
    Eol eol = Eol::CrLf;
};

struct Entry {
    QString name;
    QString value;
    bool hasValue = false;
    int line = 0;
};

struct Section {
    QString name;
    int lastKeyLine = 0;  // the header's line while the section has no key
    std::vector<Entry> entries;
    QHash<QString, int> firstEntry;  // case-folded name -> first entry of that name
};

struct Document {
    Encoding encoding = Encoding::Windows1252;
    std::vector<Line> lines;
    std::vector<Section> sections;
    QHash<QString, int> firstSection;  // case-folded name -> first section of that name
};

struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modified = 0;  // ns
    qint64 changed = 0;   // ns
    mode_t mode = 0;
    bool operator==(const Stamp&) const = default;
};

struct CacheEntry {
    Stamp stamp;
    QByteArray bytes;
    std::shared_ptr<const Document> document;
    bool racy = true;
    quint64 lastUse = 0;
    qint64 footprint = 0;  // bytes, about
};

// The program reads its files from one thread; the lock only keeps the cache
// whole should a helper thread ever read a file too.
QMutex g_mutex;
int g_parseCount = 0;
quint64 g_useCounter = 0;

// The parsed files kept take IniCacheBound at most, the one used longest ago
// going first: the settings, both catalogues and the configuration files of
// a session fit in it many times over. A file whose parsed form alone takes
// more (anything picked by mistake in the Load dialog: a disk image, a
// video) is kept apart and only for the reads of the command under way: it
// goes as soon as the program is back in its event loop (or, in a program
// without one, when the next such file is read), so that a file refused
// leaves the memory as it was.
qint64 g_cacheBytes = 0;  // the files kept, the one apart not counted
QString g_apartKey;       // the file kept apart, "" for none
qint64 g_apartBytes = 0;
bool g_letGoPosted = false;

QHash<QString, CacheEntry>& Cache() {
    static QHash<QString, CacheEntry> cache;
    return cache;
}

// About the memory a kept file takes: its bytes, and its parsed lines and
// keys with what each string and record costs beside its characters.
qint64 Footprint(const QByteArray& bytes, const Document& doc) {
    constexpr qint64 kString = 32;
    qint64 total = bytes.size() + qint64(sizeof(Document));
    for (const Line& line : doc.lines) total += qint64(sizeof(Line)) + kString + line.text.size() * 2;
    for (const Section& section : doc.sections) {
        total += qint64(sizeof(Section)) + 2 * kString + section.name.size() * 4;
        for (const Entry& entry : section.entries)
            total += qint64(sizeof(Entry)) + 3 * kString + (entry.name.size() * 2 + entry.value.size()) * 2;
    }
    return total;
}

void Forget(const QString& key) {
    const auto it = Cache().find(key);
    if (it == Cache().end()) return;
    if (key == g_apartKey) {
        g_apartKey.clear();
        g_apartBytes = 0;
    } else {
        g_cacheBytes -= it->footprint;
    }
    Cache().erase(it);
}

// The parsed lines and keys of a large file are many small blocks, which the
// C library keeps for later use once they are freed: it is asked to give
// them back to the system, so that the memory of the process is what it was
// before the file was read.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

// Lets the file kept apart go once the program is back in its event loop.
void LetGoOfTheFileApartLater() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || g_letGoPosted) return;
    g_letGoPosted = true;
    QMetaObject::invokeMethod(
        application,
        [] {
            const QMutexLocker locker(&g_mutex);
            g_letGoPosted = false;
            if (g_apartKey.isEmpty()) return;
            Forget(g_apartKey);
            ReturnFreedMemory();
        },
        Qt::QueuedConnection);
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

QString Fold(QStringView name) { return name.toString().toCaseFolded(); }

QStringView StripQuotes(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool HasLineBreakOrNul(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

std::vector<Line> SplitLines(const QString& text) {
    std::vector<Line> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            const bool crlf = i + 1 < n && text[i + 1] == u'\n';
            lines.push_back({text.mid(start, i - start), crlf ? Eol::CrLf : Eol::Cr});
            if (crlf) ++i;
            start = i + 1;
        } else if (c == u'\n') {
            lines.push_back({text.mid(start, i - start), Eol::Lf});
            start = i + 1;
        }
    }
    if (start < n) lines.push_back({text.mid(start), Eol::None});
    return lines;
}

// Finds the sections and keys of the lines. Lines before the first section
// header belong to no section and are only kept.
void Index(Document& doc) {
    doc.sections.clear();
    doc.firstSection.clear();
    int current = -1;
    for (int i = 0; i < static_cast<int>(doc.lines.size()); ++i) {
        const QStringView t = TrimBlanks(doc.lines[i].text);
        if (t.isEmpty()) continue;
        if (t.front() == u'[') {
            const qsizetype close = t.lastIndexOf(u']');
            if (close > 0) {
                Section section;
                section.name = TrimBlanks(t.mid(1, close - 1)).toString();
                section.lastKeyLine = i;
                const QString folded = Fold(section.name);
                if (!doc.firstSection.contains(folded))
                    doc.firstSection.insert(folded, static_cast<int>(doc.sections.size()));
                doc.sections.push_back(std::move(section));
                current = static_cast<int>(doc.sections.size()) - 1;
                continue;
            }
        }
        if (t.front() == u';' || current < 0) continue;
        Section& section = doc.sections[current];
        Entry entry;
        entry.line = i;
        const qsizetype eq = t.indexOf(u'=');
        if (eq >= 0) {
            entry.name = TrimBlanks(t.left(eq)).toString();
            entry.value = TrimBlanks(t.mid(eq + 1)).toString();
            entry.hasValue = true;
        } else {
            entry.name = t.toString();
        }
        const QString folded = Fold(entry.name);
        if (!section.firstEntry.contains(folded))
            section.firstEntry.insert(folded, static_cast<int>(section.entries.size()));
        section.entries.push_back(std::move(entry));
        section.lastKeyLine = i;
    }
}

Document Parse(const QByteArray& bytes) {
    ++g_parseCount;
    Document doc;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.encoding = Encoding::Utf8;
        text = QStringDecoder(QStringConverter::Utf8).decode(bytes);
    } else if (bytes.startsWith("\xFF\xFE")) {
        doc.encoding = Encoding::Utf16LE;
        text = QStringDecoder(QStringConverter::Utf16LE).decode(bytes);
    } else if (bytes.startsWith("\xFE\xFF")) {
        doc.encoding = Encoding::Utf16BE;
        text = QStringDecoder(QStringConverter::Utf16BE).decode(bytes);
    } else {
        text = DecodeWindows1252(bytes);
    }
    doc.lines = SplitLines(text);
    Index(doc);
    return doc;
}

QByteArray Serialize(const Document& doc) {
    QString text;
    for (const Line& line : doc.lines) {
        text += line.text;
        switch (line.eol) {
            case Eol::CrLf:
                text += u"\r\n";
                break;
            case Eol::Lf:
                text += u'\n';
                break;
            case Eol::Cr:
                text += u'\r';
                break;
            case Eol::None:
                break;
        }
    }
    switch (doc.encoding) {
        case Encoding::Utf8:
            return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom).encode(text);
        case Encoding::Utf16LE:
            return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(text);
        case Encoding::Utf16BE:
            return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom).encode(text);
        case Encoding::Windows1252:
            break;
    }
    return EncodeWindows1252(text);
}

enum class Kind { Missing, Regular, Other };

// A path that cannot be looked at (missing, a folder, a malformed name) reads
// as a missing file, as it always has.
Kind StatPath(const QString& path, Stamp* stamp) {
    if (path.isEmpty() || path.contains(QChar(0))) return Kind::Missing;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode)) return Kind::Missing;
    if (!S_ISREG(st.st_mode)) return Kind::Other;
    stamp->device = st.st_dev;
    stamp->inode = st.st_ino;
    stamp->size = st.st_size;
    stamp->modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp->changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp->mode = st.st_mode;
    return Kind::Regular;
}

qint64 NowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Any later change of the content moves the modification time to its own
// moment, so only a modification time close to the read leaves a change
// unseen.
bool IsRacy(const Stamp& stamp, qint64 now) { return now - stamp.modified < kRacyNs; }

QString CacheKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

void Store(const QString& key, CacheEntry entry) {
    auto& cache = Cache();
    Forget(key);
    entry.lastUse = ++g_useCounter;
    entry.footprint = Footprint(entry.bytes, *entry.document);
    if (entry.footprint > IniCacheBound) {
        if (!g_apartKey.isEmpty()) Forget(g_apartKey);
        g_apartKey = key;
        g_apartBytes = entry.footprint;
        cache.insert(key, std::move(entry));
        LetGoOfTheFileApartLater();
        return;
    }
    while (g_cacheBytes + entry.footprint > IniCacheBound) {
        auto oldest = cache.end();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it.key() != g_apartKey && (oldest == cache.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        if (oldest == cache.end()) break;
        g_cacheBytes -= oldest->footprint;
        cache.erase(oldest);
    }
    g_cacheBytes += entry.footprint;
    cache.insert(key, std::move(entry));
}

// Reads to the end of the file, but never more than one byte past the
// largest file allowed. The buffer is sized by what the file holds: a buffer
// of the largest size for every read would stay reserved in the cache. A file
// that grew since it was measured is read on in pieces; one that did not costs
// no further read (a just-written file is read again on every lookup).
QByteArray ReadWhole(QFile& file) {
    QByteArray bytes = file.read(std::min(file.size(), kMaxFileSize) + 1);
    while (bytes.size() <= kMaxFileSize && file.error() == QFileDevice::NoError && !file.atEnd()) {
        const QByteArray more = file.read(std::min<qint64>(64 * 1024, kMaxFileSize + 1 - bytes.size()));
        if (more.isEmpty()) break;
        bytes += more;
    }
    return bytes;
}

struct Loaded {
    enum Status { Ok, Missing, Failed } status = Missing;
    std::shared_ptr<const Document> document;
    Stamp stamp;
    QString error;
};

Loaded Load(const QString& path) {
    Loaded result;
    const QString key = CacheKey(path);
    auto& cache = Cache();
    const Kind kind = StatPath(path, &result.stamp);
    if (kind != Kind::Regular) {
        Forget(key);
        if (kind == Kind::Other) {
            result.status = Loaded::Failed;
            result.error = QStringLiteral("not a regular file");
        }
        return result;
    }
    if (result.stamp.size > kMaxFileSize) {
        Forget(key);
        result.status = Loaded::Failed;
        result.error = QStringLiteral("file too large");
        return result;
    }
    const qint64 now = NowNs();
    auto it = cache.find(key);
    if (it != cache.end() && it->stamp == result.stamp && !it->racy) {
        it->lastUse = ++g_useCounter;
        result.status = Loaded::Ok;
        result.document = it->document;
        return result;
    }
    QFile file(path);
    // Unbuffered: the whole file is read at once, a read buffer would only be
    // one more copy of it.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        Forget(key);
        result.status = Loaded::Failed;
        result.error = file.errorString();
        return result;
    }
    QByteArray bytes = ReadWhole(file);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileSize) {
        Forget(key);
        result.status = Loaded::Failed;
        result.error =
            file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("file too large");
        return result;
    }
    result.status = Loaded::Ok;
    it = cache.find(key);
    if (it != cache.end() && it->bytes == bytes) {
        it->stamp = result.stamp;
        it->racy = IsRacy(result.stamp, now);
        it->lastUse = ++g_useCounter;
        result.document = it->document;
        return result;
    }
    result.document = std::make_shared<const Document>(Parse(bytes));
    Store(key, {result.stamp, std::move(bytes), result.document, IsRacy(result.stamp, now), 0});
    return result;
}

// Results are never null strings, so callers need not tell "" from null.
QString Text(QStringView text) { return text.isEmpty() ? QStringLiteral("") : text.toString(); }

QString CleanDefault(const QString& defaultValue) {
    QStringView text(defaultValue);
    while (!text.isEmpty() && text.back() == u' ') text.chop(1);
    return Text(StripQuotes(text));
}

// Sets name=value in the document's lines; false when the key already holds
// exactly that value.
bool SetValue(Document& doc, const QString& section, const QString& name, const QString& value) {
    const auto sectionIt = doc.firstSection.constFind(Fold(section));
    if (sectionIt == doc.firstSection.constEnd()) {
        if (!doc.lines.empty() && doc.lines.back().eol == Eol::None) doc.lines.back().eol = Eol::CrLf;
        doc.lines.push_back({u'[' + section + u']', Eol::CrLf});
        doc.lines.push_back({name + u'=' + value, Eol::CrLf});
        return true;
    }
    const Section& target = doc.sections[*sectionIt];
    const auto entryIt = target.firstEntry.constFind(Fold(name));
    if (entryIt != target.firstEntry.constEnd()) {
        const Entry& entry = target.entries[*entryIt];
        if (entry.hasValue && entry.value == value) return false;
        Line& line = doc.lines[entry.line];
        line.text = entry.name + u'=' + value;
        if (line.eol == Eol::None) line.eol = Eol::CrLf;
        return true;
    }
    Line& anchor = doc.lines[target.lastKeyLine];
    if (anchor.eol == Eol::None) anchor.eol = Eol::CrLf;
    doc.lines.insert(doc.lines.begin() + target.lastKeyLine + 1, Line{name + u'=' + value, Eol::CrLf});
    return true;
}

}  // namespace

QString DecodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = (u >= 0x80 && u < 0xA0) ? QChar(kHighBytes[u - 0x80]) : QChar(char16_t(u));
    }
    return text;
}

QByteArray EncodeWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        const auto found = std::find(std::begin(kHighBytes), std::end(kHighBytes), c);
        if (found != std::end(kHighBytes)) {
            bytes.append(static_cast<char>(0x80 + (found - std::begin(kHighBytes))));
            continue;
        }
        // One "?" per character, also for a character outside the basic plane.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        bytes.append('?');
    }
    return bytes;
}

QString IniGetString(const QString& path, const QString& section, const QString& key,
                     const QString& defaultValue, int bufferSize, IniReadFailure* failure) {
    const QMutexLocker locker(&g_mutex);
    if (failure) *failure = IniReadFailure{};
    if (bufferSize <= 0) return Text({});
    const QString fallback = Text(CleanDefault(defaultValue).left(bufferSize - 1));
    const QString sectionName = TrimBlanks(section).toString();
    if (path.isEmpty() || sectionName.isEmpty()) return fallback;

    const Loaded loaded = Load(path);
    if (loaded.status == Loaded::Failed) {
        if (failure) *failure = {75, QStringLiteral("Path/File access error: ") + loaded.error};
        return Text({});
    }
    if (loaded.status == Loaded::Missing) return fallback;
    const Document& doc = *loaded.document;
    const auto sectionIt = doc.firstSection.constFind(Fold(sectionName));
    if (sectionIt == doc.firstSection.constEnd()) return fallback;
    const Section& found = doc.sections[*sectionIt];

    if (key.isNull()) {
        QString names;
        for (const Entry& entry : found.entries) {
            if (!entry.hasValue) continue;
            names += entry.name;
            names += QChar(0);
        }
        if (names.isEmpty()) return fallback;
        // A list that does not fit with one spare character is cut, its last
        // name losing its end and its NUL.
        if (names.size() > bufferSize - 2) names.truncate(std::max(0, bufferSize - 2));
        return names;
    }

    const auto entryIt = found.firstEntry.constFind(Fold(TrimBlanks(key)));
    if (entryIt == found.firstEntry.constEnd()) return fallback;
    const Entry& entry = found.entries[*entryIt];
    if (!entry.hasValue) return fallback;
    return Text(StripQuotes(entry.value).left(bufferSize - 1));
}

namespace {

bool NamesAFile(const QString& path, QString& why) {
    if (!path.isEmpty() && !path.contains(QChar(0))) return true;
    why = QStringLiteral("no file name");
    return false;
}

// The names and the value of one key as they are stored, or why they cannot
// be stored on one line.
struct CleanPair {
    QString section, name, value;
};
std::optional<CleanPair> CleanForWriting(const QString& section, const QString& key, const QString& value,
                                         QString& why) {
    const QString sectionName = TrimBlanks(section).toString();
    if (sectionName.isEmpty()) {
        why = QStringLiteral("no section name");
        return std::nullopt;
    }
    if (key.isNull()) {
        why = QStringLiteral("no key name");
        return std::nullopt;
    }
    const QString name = TrimBlanks(key).toString();
    QStringView text(value);
    while (!text.isEmpty() && IsBlank(text.front())) text = text.mid(1);
    const QString newValue = text.toString();
    if (HasLineBreakOrNul(sectionName) || HasLineBreakOrNul(name) || HasLineBreakOrNul(newValue)) {
        why = QStringLiteral("a line break cannot be stored in an INI line");
        return std::nullopt;
    }
    if (name.contains(u'=') || name.startsWith(u'[') || name.startsWith(u';')) {
        why = QStringLiteral("the key name cannot be stored: ") + name;
        return std::nullopt;
    }
    return CleanPair{sectionName, name, newValue};
}

// An existing file that may be replaced: it can be read and is not
// read-only (the same refusal as a read-only file on Windows, even for
// root). Its document, when it is there, goes to `existing`.
bool MayReplace(const QString& path, const Loaded& loaded, QString& why) {
    if (loaded.status == Loaded::Failed) {
        why = loaded.error;
        return false;
    }
    if (loaded.status == Loaded::Ok &&
        ((loaded.stamp.mode & 0222) == 0 || ::access(QFile::encodeName(path).constData(), W_OK) != 0)) {
        why = QStringLiteral("the file is read-only");
        return false;
    }
    return true;
}

// Where a write of path lands: the file a link at path leads to, through any
// chain of links, so that the link stays and the file behind it is replaced.
QString WriteTarget(const QString& path) {
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth) file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.absoluteFilePath();
}

// Six letters or digits that make the name of a temporary one of its own.
QString UniqueTag() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i) tag += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
    return tag;
}

// Every byte to fd, or false with errno telling why the system took no more
// (a full disk, a file-size limit, an input/output error).
bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Writes the document to a temporary file beside path and renames it over
// path; the file at path is either the old one, whole, or the new one. The
// temporary is written, synced to the disk and closed, each step checked,
// before the rename: a step that fails (a full disk, an I/O error) removes
// it and leaves the old file as it was. Its name is one of the program's own
// (IniTemporaryName), so the clean-up after a write cut short by a kill
// removes it and nothing of the operator's.
bool Commit(const QString& path, Document doc, QString& why) {
    QByteArray bytes = Serialize(doc);
    const QFileInfo target(WriteTarget(path));
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(target.absolutePath() + u'/' +
                                      IniTemporaryName(target.fileName(), UniqueTag()));
        // A new file gets what the umask leaves of read and write for all,
        // as any new file of the operator's; a replacement gets the old
        // file's permissions below.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why = qt_error_string(errno);
        return false;
    }
    // The new file keeps the old one's permissions. Where the system refuses
    // them (a file of another owner that the operator may write) the file is
    // replaced all the same, as it always was.
    if (replacing) (void)::fchmod(fd, old.st_mode & 07777);
    int error = 0;
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.constData(), targetName.constData()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        why = qt_error_string(error);
        return false;
    }
    Index(doc);
    Stamp stamp;
    if (StatPath(path, &stamp) == Kind::Regular)
        Store(CacheKey(path),
              {stamp, std::move(bytes), std::make_shared<const Document>(std::move(doc)), true, 0});
    else
        Forget(CacheKey(path));
    return true;
}

}  // namespace

bool IniWriteString(const QString& path, const QString& section, const QString& key, const QString& value,
                    QString* reason) {
    return IniWriteStrings(path, {{section, key, value}}, reason);
}

bool IniWriteStrings(const QString& path, const QList<IniPair>& pairs, QString* reason) {
    const QMutexLocker locker(&g_mutex);
    QString why;
    const auto fail = [reason, &why] {
        if (reason) *reason = why;
        return false;
    };
    if (!NamesAFile(path, why)) return fail();
    std::vector<CleanPair> clean;
    for (const IniPair& pair : pairs) {
        auto cleaned = CleanForWriting(pair.section, pair.key, pair.value, why);
        if (!cleaned) return fail();
        clean.push_back(std::move(*cleaned));
    }

    const Loaded loaded = Load(path);
    if (!MayReplace(path, loaded, why)) return fail();
    Document doc;
    if (loaded.status == Loaded::Ok) doc = *loaded.document;
    // Each key lands where a write of its own would put it, so the keys after
    // it see the lines it added.
    bool changed = false;
    for (const CleanPair& pair : clean) {
        if (!SetValue(doc, pair.section, pair.name, pair.value)) continue;
        changed = true;
        Index(doc);
    }
    if (!changed) return true;
    if (!Commit(path, std::move(doc), why)) return fail();
    return true;
}

bool IniWriteFile(const QString& path, const QList<IniPair>& pairs, QString* reason) {
    const QMutexLocker locker(&g_mutex);
    QString why;
    const auto fail = [reason, &why] {
        if (reason) *reason = why;
        return false;
    };
    if (!NamesAFile(path, why)) return fail();
    // The whole new content first: a pair that cannot be stored leaves the
    // old file as it was.
    Document doc;
    for (const IniPair& pair : pairs) {
        const auto clean = CleanForWriting(pair.section, pair.key, pair.value, why);
        if (!clean) return fail();
        SetValue(doc, clean->section, clean->name, clean->value);
        Index(doc);
    }
    const Loaded loaded = Load(path);
    if (!MayReplace(path, loaded, why)) return fail();
    if (!Commit(path, std::move(doc), why)) return fail();
    return true;
}

void IniClearCache() {
    const QMutexLocker locker(&g_mutex);
    Cache().clear();
    g_cacheBytes = 0;
    g_apartKey.clear();
    g_apartBytes = 0;
}

qint64 IniCacheBytes() {
    const QMutexLocker locker(&g_mutex);
    return g_cacheBytes + g_apartBytes;
}

int IniParseCount() {
    const QMutexLocker locker(&g_mutex);
    return g_parseCount;
}

}  // namespace platform
