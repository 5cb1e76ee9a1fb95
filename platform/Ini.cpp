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
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <type_traits>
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
// A section of this many keys or fewer is searched key by key; a larger one
// gets an index of its names the first time one of its keys is looked up.
constexpr qint32 kKeysSearchedInTurn = 8;

enum class Encoding { Windows1252, Utf8, Utf16LE, Utf16BE };

// The parsed form of a file is its text as it stands and where its sections
// and keys lie in it, so that it takes little more memory than the file
// itself and a write copies every line it does not change as it is. The
// text is kept in its units: the bytes of a Windows-1252 or UTF-8 file (the
// byte order mark included), the characters of a UTF-16 file. A name or a
// value is decoded when it is asked for.

// A key line of a section: its text without the blanks around it,
// [start, end), and the place of its first "=", -1 when it has none.
struct KeyLine {
    qint32 start = 0;
    qint32 end = 0;
    qint32 eq = -1;
};

struct Section {
    qint32 end = 0;                     // end of the header's text, after its last "]"
    qint32 nameStart = 0, nameEnd = 0;  // the name between the brackets, blanks left out
    qint32 firstKey = 0;                // its key lines: keys[firstKey, firstKey + keyCount)
    qint32 keyCount = 0;
};

// Items by the hash of their case-folded name, and in file order within one
// hash, so that the first match is the first item of the name.
using NameIndex = std::vector<std::pair<quint32, qint32>>;

struct Document {
    Encoding encoding = Encoding::Windows1252;
    QByteArray bytes;  // the units of a Windows-1252 or UTF-8 file
    QString wide;      // the units of a UTF-16 file (its byte order mark left out)
    qint32 begin = 0;  // the first unit of the text, after a UTF-8 byte order mark
    std::vector<KeyLine> keys;
    std::vector<Section> sections;
    // Built on first use, with the cache's lock held.
    mutable std::optional<NameIndex> sectionIndex;
    mutable QHash<qint32, NameIndex> keyIndex;  // by section

    bool Wide() const { return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE; }
    qint32 Size() const { return static_cast<qint32>(Wide() ? wide.size() : bytes.size()); }
};

// Calls f with the document's units: a const char* or a const char16_t*.
template <typename F>
decltype(auto) WithUnits(const Document& doc, F&& f) {
    if (doc.Wide()) return f(reinterpret_cast<const char16_t*>(doc.wide.constData()));
    return f(doc.bytes.constData());
}

inline char16_t UnitOf(char c) { return static_cast<unsigned char>(c); }
inline char16_t UnitOf(char16_t c) { return c; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }
bool IsBlank(QChar c) { return IsBlank(c.unicode()); }

QString Decode1252(const char* data, qsizetype size) {
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto u = static_cast<unsigned char>(data[i]);
        out[i] = (u >= 0x80 && u < 0xA0) ? QChar(kHighBytes[u - 0x80]) : QChar(char16_t(u));
    }
    return text;
}

// The text of units [start, end) of the document.
QString Decode(const Document& doc, qint32 start, qint32 end) {
    const qint32 size = std::max(0, end - start);
    switch (doc.encoding) {
        case Encoding::Windows1252:
            return Decode1252(doc.bytes.constData() + start, size);
        case Encoding::Utf8:
            // A name or value may itself begin with U+FEFF: it is a character
            // of the text here (the file's own mark lies before every span),
            // which QString::fromUtf8 would drop.
            return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                              QStringConverter::Flag::ConvertInitialBom)
                .decode(QByteArrayView(doc.bytes.constData() + start, size));
        case Encoding::Utf16LE:
        case Encoding::Utf16BE:
            break;
    }
    return QString(doc.wide.constData() + start, size);
}

// Text in the units of a document of this encoding (a UTF-16 document takes
// its characters as they are).
QByteArray EncodeFor(Encoding encoding, const QString& text) {
    return encoding == Encoding::Utf8 ? text.toUtf8() : EncodeWindows1252(text);
}

QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

QString Fold(QStringView name) { return name.toString().toCaseFolded(); }
quint32 NameHash(const QString& folded) { return static_cast<quint32>(qHash(folded, 0)); }

QStringView StripQuotes(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The name and the value of a key line, without the blanks around them.
std::pair<qint32, qint32> NameSpan(const Document& doc, const KeyLine& line) {
    if (line.eq < 0) return {line.start, line.end};
    return WithUnits(doc, [&line](const auto* u) {
        qint32 end = line.eq;
        while (end > line.start && IsBlank(UnitOf(u[end - 1]))) --end;
        return std::pair<qint32, qint32>{line.start, end};
    });
}
std::pair<qint32, qint32> ValueSpan(const Document& doc, const KeyLine& line) {
    return WithUnits(doc, [&line](const auto* u) {
        qint32 start = line.eq + 1;
        while (start < line.end && IsBlank(UnitOf(u[start]))) ++start;
        return std::pair<qint32, qint32>{start, line.end};
    });
}

QString KeyName(const Document& doc, qint32 key) {
    const auto [start, end] = NameSpan(doc, doc.keys[key]);
    return Decode(doc, start, end);
}
QString KeyValue(const Document& doc, qint32 key) {
    const auto [start, end] = ValueSpan(doc, doc.keys[key]);
    return Decode(doc, start, end);
}
QString SectionName(const Document& doc, qint32 section) {
    const Section& s = doc.sections[section];
    return Decode(doc, s.nameStart, s.nameEnd);
}

// The first of the items [first, first + count) whose folded name is
// `folded`, through their index, which is built first when `build` is set.
template <typename NameOf>
std::optional<qint32> FindIn(NameIndex& index, bool build, qint32 first, qint32 count, const QString& folded,
                             const NameOf& nameOf) {
    if (build) {
        index.reserve(count);
        for (qint32 i = first; i < first + count; ++i) index.emplace_back(NameHash(Fold(nameOf(i))), i);
        std::sort(index.begin(), index.end());
    }
    const quint32 hash = NameHash(folded);
    for (auto it = std::lower_bound(index.begin(), index.end(), std::pair<quint32, qint32>{hash, first});
         it != index.end() && it->first == hash; ++it)
        if (Fold(nameOf(it->second)) == folded) return it->second;
    return std::nullopt;
}

// The first section of a (case-folded) name.
std::optional<qint32> FindSection(const Document& doc, const QString& folded) {
    const bool build = !doc.sectionIndex;
    if (build) doc.sectionIndex.emplace();
    return FindIn(*doc.sectionIndex, build, 0, static_cast<qint32>(doc.sections.size()), folded,
                  [&doc](qint32 i) { return SectionName(doc, i); });
}

// The first key line of a (case-folded) name in a section.
std::optional<qint32> FindKey(const Document& doc, qint32 section, const QString& folded) {
    const Section& s = doc.sections[section];
    if (s.keyCount <= kKeysSearchedInTurn) {
        for (qint32 k = s.firstKey; k < s.firstKey + s.keyCount; ++k)
            if (Fold(KeyName(doc, k)) == folded) return k;
        return std::nullopt;
    }
    const bool build = !doc.keyIndex.contains(section);
    return FindIn(doc.keyIndex[section], build, s.firstKey, s.keyCount, folded,
                  [&doc](qint32 k) { return KeyName(doc, k); });
}

// The end of the line that starts at a place: its first CR or LF. In a
// file of bytes the next of each is searched for with memchr and kept until
// a line passes it, so that every byte is looked at once for each.
template <typename U>
class LineEnds {
public:
    LineEnds(const U* units, qint32 end) : units_(units), end_(end) {}
    qint32 From(qint32 at) {
        if constexpr (std::is_same_v<U, char>) {
            if (nextCr_ < at) nextCr_ = Next('\r', at);
            if (nextLf_ < at) nextLf_ = Next('\n', at);
            return std::min(nextCr_, nextLf_);
        } else {
            while (at < end_ && units_[at] != u'\r' && units_[at] != u'\n') ++at;
            return at;
        }
    }

private:
    qint32 Next(char c, qint32 at) const {
        const void* found = std::memchr(units_ + at, c, static_cast<size_t>(end_ - at));
        return found ? static_cast<qint32>(static_cast<const U*>(found) - units_) : end_;
    }
    const U* units_;
    qint32 end_;
    qint32 nextCr_ = -1, nextLf_ = -1;
};

// Finds the sections and keys of units [begin, end). A CR LF pair, a lone LF
// and a lone CR each end a line. Lines before the first section header
// belong to no section and are only kept; so are blank lines and comments.
template <typename U>
void IndexUnits(const U* u, qint32 begin, qint32 end, Document& doc) {
    // Room for a key on every line, counted as the line ends of the most
    // common kind, so that the list is not copied as it grows.
    doc.keys.reserve(static_cast<size_t>(
        std::max(std::count(u + begin, u + end, U('\n')), std::count(u + begin, u + end, U('\r')))));
    qint32 current = -1;
    LineEnds<U> lineEnds(u, end);
    for (qint32 i = begin; i < end;) {
        const qint32 lineEnd = lineEnds.From(i);
        qint32 s = i, t = lineEnd;
        while (s < t && IsBlank(UnitOf(u[s]))) ++s;
        while (t > s && IsBlank(UnitOf(u[t - 1]))) --t;
        i = lineEnd;
        if (i < end && u[i] == U('\r')) ++i;
        if (i < end && u[i] == U('\n')) ++i;
        if (s == t) continue;
        if (u[s] == U('[')) {
            qint32 close = t - 1;
            while (close > s && u[close] != U(']')) --close;
            if (close > s) {
                Section section;
                section.end = t;
                section.nameStart = s + 1;
                section.nameEnd = close;
                while (section.nameStart < section.nameEnd && IsBlank(UnitOf(u[section.nameStart])))
                    ++section.nameStart;
                while (section.nameEnd > section.nameStart && IsBlank(UnitOf(u[section.nameEnd - 1])))
                    --section.nameEnd;
                section.firstKey = static_cast<qint32>(doc.keys.size());
                doc.sections.push_back(section);
                current = static_cast<qint32>(doc.sections.size()) - 1;
                continue;
            }
        }
        if (u[s] == U(';') || current < 0) continue;
        KeyLine line{s, t, -1};
        for (qint32 k = s; k < t; ++k) {
            if (u[k] == U('=')) {
                line.eq = k;
                break;
            }
        }
        doc.keys.push_back(line);
        ++doc.sections[current].keyCount;
    }
}

// Where the line of a key line or a header lies with its blanks, and where
// the line that follows it begins; end == next when the line has no line end
// (the last line of the file).
struct RawLine {
    qint32 start, end, next;
};
RawLine RawLineAt(const Document& doc, qint32 textStart, qint32 textEnd) {
    return WithUnits(doc, [&](const auto* u) {
        using U = std::remove_cv_t<std::remove_pointer_t<decltype(u)>>;
        const qint32 size = doc.Size();
        RawLine line{textStart, textEnd, textEnd};
        while (line.start > doc.begin && IsBlank(UnitOf(u[line.start - 1]))) --line.start;
        while (line.end < size && IsBlank(UnitOf(u[line.end]))) ++line.end;
        line.next = line.end;
        if (line.next < size && u[line.next] == U('\r')) ++line.next;
        if (line.next < size && u[line.next] == U('\n')) ++line.next;
        return line;
    });
}

// The program reads its files from one thread; the lock only keeps the cache
// whole should a helper thread ever read a file too.
QMutex g_mutex;
int g_parseCount = 0;
quint64 g_useCounter = 0;

Document Parse(const QByteArray& bytes) {
    ++g_parseCount;
    Document doc;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.encoding = Encoding::Utf8;
        doc.bytes = bytes;
        doc.begin = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        doc.encoding = Encoding::Utf16LE;
        doc.wide = QStringDecoder(QStringConverter::Utf16LE).decode(bytes);
    } else if (bytes.startsWith("\xFE\xFF")) {
        doc.encoding = Encoding::Utf16BE;
        doc.wide = QStringDecoder(QStringConverter::Utf16BE).decode(bytes);
    } else {
        doc.bytes = bytes;
    }
    WithUnits(doc, [&doc](const auto* u) { IndexUnits(u, doc.begin, doc.Size(), doc); });
    return doc;
}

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
    QByteArray bytes;  // the file's bytes; a Windows-1252 or UTF-8 document shares them
    std::shared_ptr<const Document> document;
    bool racy = true;
    quint64 lastUse = 0;
    qint64 footprint = 0;  // bytes, about
};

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

// About the memory a kept file takes: its bytes, the characters of a UTF-16
// file, where its lines lie, and the indexes of its names at their largest.
qint64 Footprint(const QByteArray& bytes, const Document& doc) {
    constexpr qint64 kIndexed = qint64(sizeof(NameIndex::value_type));
    return bytes.size() + doc.wide.size() * 2 + qint64(sizeof(Document)) +
           qint64(doc.keys.size()) * (qint64(sizeof(KeyLine)) + kIndexed) +
           qint64(doc.sections.size()) * (qint64(sizeof(Section)) + kIndexed + 64);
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

// The memory of a large file, freed, is kept by the C library for later
// use: it is asked to give it back to the system, so that the memory of the
// process is what it was before the file was read.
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

bool HasLineBreakOrNul(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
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

// The value of a key line as a read gives it: without its enclosing quotes
// and cut to `limit` characters. Only the units that can give those
// characters are decoded, however long the value is.
QString ReadValue(const Document& doc, const KeyLine& line, qsizetype limit) {
    auto [start, end] = ValueSpan(doc, line);
    const bool quoted = WithUnits(doc, [&, start = start, end = end](const auto* u) {
        const char16_t first = end - start >= 2 ? UnitOf(u[start]) : u'\0';
        return (first == u'"' || first == u'\'') && UnitOf(u[end - 1]) == first;
    });
    if (quoted) {
        ++start;
        --end;
    }
    // A character of a UTF-8 file takes up to four bytes.
    const qint64 units = doc.encoding == Encoding::Utf8 ? 4 * (qint64(limit) + 1) : qint64(limit);
    return Decode(doc, start, static_cast<qint32>(std::min<qint64>(end, start + units))).left(limit);
}

}  // namespace

QString DecodeWindows1252(const QByteArray& bytes) { return Decode1252(bytes.constData(), bytes.size()); }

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
    const auto found = FindSection(doc, Fold(sectionName));
    if (!found) return fallback;
    const Section& s = doc.sections[*found];

    if (key.isNull()) {
        // A list that does not fit with one spare character is cut, its last
        // name losing its end and its NUL; the names past the cut are not
        // even decoded.
        const qsizetype room = std::max(0, bufferSize - 2);
        QString names;
        for (qint32 k = s.firstKey; k < s.firstKey + s.keyCount && names.size() <= room; ++k) {
            if (doc.keys[k].eq < 0) continue;
            names += KeyName(doc, k);
            names += QChar(0);
        }
        if (names.isEmpty()) return fallback;
        if (names.size() > room) names.truncate(room);
        return names;
    }

    const auto at = FindKey(doc, *found, Fold(TrimBlanks(key)));
    if (!at || doc.keys[*at].eq < 0) return fallback;
    return Text(ReadValue(doc, doc.keys[*at], bufferSize - 1));
}

QString WriteRefusalText(int error, bool ofFile) {
    if (error == EROFS) return QStringLiteral("the file system is read-only");
    if (error == EACCES || error == EPERM)
        return ofFile ? QStringLiteral("the file is read-only") : QStringLiteral("the folder is read-only");
    return qt_error_string(error);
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

// Every byte to fd, or false with errno telling why the system took no more
// (a full disk, a file-size limit, an input/output error).
bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Where a rewrite puts a new file: the file being written, through a buffer.
// The bytes stay in memory as well while the whole file is small enough for
// the cache to keep it parsed; a larger file goes out as it is made, its
// unchanged lines straight from the old file's memory, so that a write of a
// large file takes no second copy of it. Positions are in bytes.
class FileSink {
public:
    FileSink(int fd, Encoding encoding) : fd_(fd), encoding_(encoding) {}

    qint32 Size() const { return size_; }
    void Copy(const char* units, qint32 from, qint32 to) { Put(units + from, to - from); }
    void Append(const QString& text) {
        const QByteArray bytes = EncodeFor(encoding_, text);
        Put(bytes.constData(), bytes.size());
    }
    void Append(const char* ascii) { Put(ascii, static_cast<qsizetype>(qstrlen(ascii))); }
    char16_t Last() const { return last_; }

    // Writes out what is buffered; false, with errno set, when a write failed.
    bool Finish() {
        if (error_ == 0 && !kept_.isEmpty() && !WriteAll(fd_, kept_.constData(), kept_.size()))
            error_ = errno;
        if (!keeping_) kept_.clear();
        errno = error_;
        return error_ == 0;
    }
    // The whole file, when it was small enough to be kept.
    std::optional<QByteArray> Kept() const {
        return keeping_ ? std::optional<QByteArray>(kept_) : std::nullopt;
    }

private:
    // A file up to this size is kept for the cache; one larger is written out
    // in pieces of about this size.
    static constexpr qsizetype kKeptSize = IniCacheBound / 4;
    static constexpr qsizetype kPiece = 1024 * 1024;

    void Put(const char* data, qsizetype size) {
        if (size <= 0) return;
        size_ += static_cast<qint32>(size);
        last_ = UnitOf(data[size - 1]);
        if (error_ != 0) return;
        if (keeping_ && kept_.size() + size <= kKeptSize) {
            kept_.append(data, size);
            return;
        }
        keeping_ = false;
        if (kept_.size() + size < kPiece) {
            kept_.append(data, size);
            return;
        }
        if ((!kept_.isEmpty() && !WriteAll(fd_, kept_.constData(), kept_.size())) ||
            !WriteAll(fd_, data, size))
            error_ = errno;
        kept_.clear();
    }

    int fd_;
    Encoding encoding_;
    QByteArray kept_;  // the file while it is kept, else what is not written out yet
    bool keeping_ = true;
    qint32 size_ = 0;
    char16_t last_ = u'\0';
    int error_ = 0;
};

struct WideSink {
    QString out;
    qint32 Size() const { return static_cast<qint32>(out.size()); }
    void Copy(const char16_t* units, qint32 from, qint32 to) {
        out.append(reinterpret_cast<const QChar*>(units + from), to - from);
    }
    void Append(const QString& text) { out += text; }
    void Append(const char* ascii) { out += QLatin1String(ascii); }
    char16_t Last() const { return out.isEmpty() ? u'\0' : out.back().unicode(); }
};

// The changes of one write to a document, made as a write of each key on
// its own would make them, one after the other, and then put into a new file
// in one pass: every line they do not touch is copied unit for unit, and
// where the sections and keys of the new file lie follows from where they
// lay before, so the new file need not be parsed again.
class Rewrite {
public:
    explicit Rewrite(const Document& base) : base_(base) {}

    // The new file keeps the old one's encoding.
    Encoding OutputEncoding() const { return base_.encoding; }

    // Sets name=value in the section, as a write of its own would: in place
    // of the first key of that name, after the last key of the first section
    // of that name, or in a new section at the end of the file. False when
    // the key already holds exactly that value.
    bool Set(const CleanPair& pair) {
        const QString folded = Fold(pair.section), foldedName = Fold(pair.name);
        if (const auto section = FindSection(base_, folded)) {
            if (const auto key = FindKey(base_, *section, foldedName)) {
                const auto written = replaced_.constFind(*key);
                const bool same = written != replaced_.constEnd()
                                      ? TrimBlanks(*written) == pair.value
                                      : base_.keys[*key].eq >= 0 && KeyValue(base_, *key) == pair.value;
                if (same) return false;
                replaced_.insert(*key, pair.value);
                return true;
            }
            return Add(added_[*section], pair, foldedName);
        }
        auto at = appendedIndex_.constFind(folded);
        if (at == appendedIndex_.constEnd()) {
            at = appendedIndex_.insert(folded, static_cast<int>(appended_.size()));
            appended_.push_back({pair.section, {}});
        }
        return Add(appended_[*at].keys, pair, foldedName);
    }

    // Puts the new file into `out` and gives its document, which holds the
    // file's units only when `out` kept them (a UTF-16 file's characters are
    // made in memory and always kept).
    std::shared_ptr<const Document> WriteTo(FileSink& out) const {
        auto doc = std::make_shared<Document>();
        doc->encoding = base_.encoding;
        doc->begin = base_.begin;
        if (base_.Wide()) {
            WideSink sink;
            Write(reinterpret_cast<const char16_t*>(base_.wide.constData()), sink, *doc);
            doc->wide = std::move(sink.out);
            const auto encoding =
                base_.encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
            const QByteArray bytes =
                QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(doc->wide);
            out.Copy(bytes.constData(), 0, static_cast<qint32>(bytes.size()));
            return doc;
        }
        Write(base_.bytes.constData(), out, *doc);
        if (const auto kept = out.Kept()) doc->bytes = *kept;
        return doc;
    }

private:
    struct NewKey {
        QString name, value;
    };
    struct NewKeys {
        std::vector<NewKey> keys;
        QHash<QString, int> index;  // folded name -> key
    };
    struct NewSection {
        QString name;
        NewKeys keys;
    };

    static bool Add(NewKeys& keys, const CleanPair& pair, const QString& folded) {
        const auto at = keys.index.constFind(folded);
        if (at != keys.index.constEnd()) {
            NewKey& key = keys.keys[*at];
            if (TrimBlanks(key.value) == pair.value) return false;
            key.value = pair.value;
            return true;
        }
        keys.index.insert(folded, static_cast<int>(keys.keys.size()));
        keys.keys.push_back({pair.name, pair.value});
        return true;
    }

    // Writes name=value (its line end is the caller's); its key line in the
    // new file.
    template <typename Sink>
    static KeyLine WriteKey(Sink& sink, const QString& name, const QString& value) {
        KeyLine line;
        line.start = sink.Size();
        sink.Append(name);
        line.eq = sink.Size();
        sink.Append("=");
        qsizetype kept = value.size();
        while (kept > 0 && IsBlank(value[kept - 1])) --kept;
        sink.Append(value.left(kept));
        line.end = sink.Size();
        sink.Append(value.mid(kept));
        return line;
    }

    template <typename U, typename Sink>
    void Write(const U* units, Sink& sink, Document& doc) const {
        qint32 copied = 0;  // the units of the old file copied so far
        const auto copyTo = [&](qint32 to) {
            sink.Copy(units, copied, to);
            copied = to;
        };
        // A place in the old file not yet copied, in the new file.
        const auto moved = [&](qint32 at) { return sink.Size() + (at - copied); };
        doc.keys.reserve(base_.keys.size() + 16);
        doc.sections.reserve(base_.sections.size() + appended_.size());
        for (qint32 s = 0; s < static_cast<qint32>(base_.sections.size()); ++s) {
            const Section& old = base_.sections[s];
            Section section{moved(old.end), moved(old.nameStart), moved(old.nameEnd),
                            static_cast<qint32>(doc.keys.size()), 0};
            bool lineEnded = false;  // the last line copied or written ends in a line end
            for (qint32 k = old.firstKey; k < old.firstKey + old.keyCount; ++k) {
                const KeyLine& line = base_.keys[k];
                const auto written = replaced_.constFind(k);
                if (written == replaced_.constEnd()) {
                    doc.keys.push_back(
                        {moved(line.start), moved(line.end), line.eq < 0 ? -1 : moved(line.eq)});
                    lineEnded = false;
                    continue;
                }
                // The line is written anew under the file's spelling of the
                // name; it keeps its line end, and a last line gets one.
                const RawLine raw = RawLineAt(base_, line.start, line.end);
                copyTo(raw.start);
                doc.keys.push_back(WriteKey(sink, KeyName(base_, k), *written));
                if (raw.next > raw.end)
                    sink.Copy(units, raw.end, raw.next);
                else
                    sink.Append("\r\n");
                copied = raw.next;
                lineEnded = true;
            }
            if (const auto added = added_.constFind(s); added != added_.constEnd()) {
                if (!lineEnded) {
                    const RawLine anchor =
                        old.keyCount > 0 ? RawLineAt(base_, base_.keys[old.firstKey + old.keyCount - 1].start,
                                                     base_.keys[old.firstKey + old.keyCount - 1].end)
                                         : RawLineAt(base_, old.end, old.end);
                    copyTo(anchor.next);
                    if (anchor.next == anchor.end) sink.Append("\r\n");
                }
                for (const NewKey& key : added->keys) {
                    doc.keys.push_back(WriteKey(sink, key.name, key.value));
                    sink.Append("\r\n");
                }
            }
            section.keyCount = static_cast<qint32>(doc.keys.size()) - section.firstKey;
            doc.sections.push_back(section);
        }
        copyTo(base_.Size());
        if (appended_.empty()) return;
        // The last line of the file gets a line end before the new sections.
        if (sink.Size() > doc.begin && sink.Last() != u'\r' && sink.Last() != u'\n') sink.Append("\r\n");
        for (const NewSection& added : appended_) {
            Section section;
            sink.Append("[");
            section.nameStart = sink.Size();
            sink.Append(added.name);
            section.nameEnd = sink.Size();
            sink.Append("]");
            section.end = sink.Size();
            sink.Append("\r\n");
            section.firstKey = static_cast<qint32>(doc.keys.size());
            for (const NewKey& key : added.keys.keys) {
                doc.keys.push_back(WriteKey(sink, key.name, key.value));
                sink.Append("\r\n");
            }
            section.keyCount = static_cast<qint32>(doc.keys.size()) - section.firstKey;
            doc.sections.push_back(section);
        }
    }

    const Document& base_;
    QHash<qint32, QString> replaced_;  // key line -> the value written in its place
    QHash<qint32, NewKeys> added_;     // section -> keys added after its last key line
    std::vector<NewSection> appended_;
    QHash<QString, int> appendedIndex_;  // folded name -> appended section
};

// An existing file that may be replaced: it can be read and is not
// read-only (the same refusal as a read-only file on Windows, even for
// root), nor on a file system mounted read-only.
bool MayReplace(const QString& path, const Loaded& loaded, QString& why) {
    if (loaded.status == Loaded::Failed) {
        why = loaded.error;
        return false;
    }
    if (loaded.status != Loaded::Ok) return true;
    if ((loaded.stamp.mode & 0222) == 0) {
        why = WriteRefusalText(EACCES, true);
        return false;
    }
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        why = WriteRefusalText(errno, true);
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

// Writes the new file of a rewrite to a temporary file beside path and
// renames it over path; the file at path is either the old one, whole, or
// the new one. The temporary is written, synced to the disk and closed, each
// step checked, before the rename: a step that fails (a full disk, an I/O
// error) removes it and leaves the old file as it was. Its name is one of the
// program's own (IniTemporaryName), so the clean-up after a write cut short
// by a kill removes it and nothing of the operator's. The document of the new
// file is kept for the reads that follow; a new file too large to be kept is
// read again when it is next asked for.
bool Commit(const QString& path, const Rewrite& rewrite, QString& why) {
    const QFileInfo target(WriteTarget(path));
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    const qsizetype nameMax = LongestNameIn(target.absolutePath());
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(target.absolutePath() + u'/' +
                                      IniTemporaryName(target.fileName(), UniqueTag(), nameMax));
        // A new file gets what the umask leaves of read and write for all,
        // as any new file of the operator's; a replacement gets the old
        // file's permissions below.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why = WriteRefusalText(errno, false);
        return false;
    }
    // The new file keeps the old one's permissions. Where the system refuses
    // them (a file of another owner that the operator may write) the file is
    // replaced all the same, as it always was.
    if (replacing) (void)::fchmod(fd, old.st_mode & 07777);
    FileSink sink(fd, rewrite.OutputEncoding());
    std::shared_ptr<const Document> doc = rewrite.WriteTo(sink);
    int error = 0;
    if (!sink.Finish() || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    bool renaming = false;
    if (error == 0 && ::rename(temporary.constData(), targetName.constData()) != 0) {
        error = errno;
        renaming = true;
    }
    if (error != 0) {
        ::unlink(temporary.constData());
        why = renaming ? WriteRefusalText(error, false) : qt_error_string(error);
        return false;
    }
    Stamp stamp;
    const std::optional<QByteArray> kept = sink.Kept();
    if (kept && StatPath(path, &stamp) == Kind::Regular)
        Store(CacheKey(path), {stamp, *kept, std::move(doc), true, 0});
    else
        Forget(CacheKey(path));
    return true;
}

// The keys, cleaned for writing, or why one of them cannot be stored.
std::optional<std::vector<CleanPair>> CleanAll(const QList<IniPair>& pairs, QString& why) {
    std::vector<CleanPair> clean;
    clean.reserve(pairs.size());
    for (const IniPair& pair : pairs) {
        auto cleaned = CleanForWriting(pair.section, pair.key, pair.value, why);
        if (!cleaned) return std::nullopt;
        clean.push_back(std::move(*cleaned));
    }
    return clean;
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
    const auto clean = CleanAll(pairs, why);
    if (!clean) return fail();

    const Loaded loaded = Load(path);
    if (!MayReplace(path, loaded, why)) return fail();
    const Document empty;
    Rewrite rewrite(loaded.status == Loaded::Ok ? *loaded.document : empty);
    // Each key lands where a write of its own would put it, so the keys after
    // it see the lines it added.
    bool changed = false;
    for (const CleanPair& pair : *clean) changed = rewrite.Set(pair) || changed;
    if (!changed) return true;
    if (!Commit(path, rewrite, why)) return fail();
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
    const auto clean = CleanAll(pairs, why);
    if (!clean) return fail();
    const Document empty;
    Rewrite rewrite(empty);
    for (const CleanPair& pair : *clean) rewrite.Set(pair);
    const Loaded loaded = Load(path);
    if (!MayReplace(path, loaded, why)) return fail();
    if (!Commit(path, rewrite, why)) return fail();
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
