// Any file may stand where the program expects an INI file: a damaged
// settings file, a catalogue edited by hand, a saved configuration from
// elsewhere. Whatever its bytes, reading must not crash or hang, a small read
// buffer must cut the same answer, one write must change exactly one value,
// and what the cache answers must be what a fresh read of the file answers.
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/FuzzSupport.h"
#include "platform/Ini.h"

namespace {

// Sections every run asks about, besides those named in the file.
const char* const kFixedSections[] = {"serial", "config", "input a", "terrestrial b", "fuzz section"};
// Buffer sizes around the edges of the cutting rules. Each key list and each
// value is read again with one of them, in turn: all of them for every read
// would make most of a run's lookups the same cut of the same text.
const int kSmallBuffers[] = {1, 2, 3, 4, 17};
constexpr int kMaxSections = 12;
constexpr int kMaxKeysPerSection = 24;

int SmallBuffer(std::size_t turn) { return kSmallBuffers[turn % std::size(kSmallBuffers)]; }
const QString kMissing = QStringLiteral("<missing>");
const QString kWritten = QStringLiteral("written value 42");

struct Read {
    QString section;
    QString key;
    QString value;
};

QStringList KeyNames(const QString& path, const QString& section) {
    const QString list = platform::IniGetString(path, section, QString(), QString());
    fuzz::Check(list.size() <= platform::IniBufferSize - 2 || list.isEmpty(),
                "key list longer than the buffer");
    QStringList keys = list.split(QChar(0));
    // The list ends in a NUL unless it was cut; the cut name is asked for too.
    if (!keys.isEmpty() && keys.back().isEmpty()) keys.pop_back();
    if (keys.size() > kMaxKeysPerSection) keys = keys.mid(0, kMaxKeysPerSection);
    return keys;
}

std::vector<Read> ReadEverything(const QString& path, const QStringList& sections) {
    std::vector<Read> reads;
    std::size_t turn = 0;
    for (const QString& section : sections) {
        const int listBuffer = SmallBuffer(turn++);
        const QString cutList = platform::IniGetString(path, section, QString(), QString(), listBuffer);
        fuzz::Check(cutList.size() <= std::max(0, listBuffer - 2), "cut key list too long",
                    QString::number(listBuffer));
        for (const QString& key : KeyNames(path, section)) {
            const QString value = platform::IniGetString(path, section, key, kMissing);
            fuzz::Check(value.size() <= platform::IniBufferSize - 1, "value longer than the buffer");
            reads.push_back({section, key, value});
            const int buffer = SmallBuffer(turn++);
            const QString cut = platform::IniGetString(path, section, key, kMissing, buffer);
            fuzz::Check(cut == value.left(buffer - 1), "a small buffer cuts another answer",
                        section + " / " + key + " / " + QString::number(buffer));
        }
    }
    return reads;
}

void CheckSameReads(const QString& path, const std::vector<Read>& reads, const Read& written,
                    const char* what) {
    for (const Read& r : reads) {
        if (fuzz::SameIniName(r.section, written.section) && fuzz::SameIniName(r.key, written.key)) continue;
        const QString now = platform::IniGetString(path, r.section, r.key, kMissing);
        fuzz::Check(now == r.value, what, r.section + " / " + r.key + ": " + r.value + " -> " + now);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ForgetAtEnd forget;
    const QByteArray bytes = fuzz::Bytes(data, size);
    fuzz::Check(platform::EncodeWindows1252(platform::DecodeWindows1252(bytes)) == bytes,
                "Windows-1252 does not give the same bytes back");

    const QString path = fuzz::ScratchFile(QStringLiteral("fuzzed.ini"), bytes);
    platform::IniClearCache();

    QStringList sections = fuzz::HeaderNames(bytes, kMaxSections);
    for (const char* fixed : kFixedSections) sections.push_back(QString::fromLatin1(fixed));
    const std::vector<Read> before = ReadEverything(path, sections);

    // One write: a key of the file (its value replaced in place) or a new one,
    // in a section of the file or a new one, chosen by the input's size.
    Read target;
    target.section = sections[static_cast<qsizetype>(size % static_cast<std::size_t>(sections.size()))];
    const QStringList keys = KeyNames(path, target.section);
    target.key = (!keys.isEmpty() && size % 3 != 0) ? keys[static_cast<qsizetype>(size % keys.size())]
                                                    : QStringLiteral("FuzzKey");
    target.value = kWritten;
    // Names the file holds but a key line cannot: one starting with "[" (a
    // header without its "]") or, for a piece of a name cut at a NUL, with ";".
    const QString keyName = fuzz::IniTrim(target.key);
    const bool storable =
        !keyName.startsWith(u'[') && !keyName.startsWith(u';') && !target.section.contains(QChar(0));
    QString reason;
    const bool written = platform::IniWriteString(path, target.section, target.key, target.value, &reason);
    fuzz::Check(written == storable, "the write was refused or let through wrongly", reason);
    if (!written) return 0;

    // Read at once, the just-written file is checked against what the write
    // left in the cache; the reads after it come long after the write.
    fuzz::Check(platform::IniGetString(path, target.section, target.key, kMissing) == kWritten,
                "the written value does not read back", target.section + " / " + target.key);
    fuzz::DateLongAgo(path);
    CheckSameReads(path, before, target, "a write changed another value");

    // The same value again leaves the file as it is.
    const QByteArray afterWrite = fuzz::ReadFile(path);
    fuzz::Check(platform::IniWriteString(path, target.section, target.key, target.value),
                "writing the same value failed");
    fuzz::Check(fuzz::ReadFile(path) == afterWrite, "writing the same value changed the file");

    // What the write left in the cache is what the file says.
    platform::IniClearCache();
    fuzz::Check(platform::IniGetString(path, target.section, target.key, kMissing) == kWritten,
                "the written value is not in the file", target.section + " / " + target.key);
    CheckSameReads(path, before, target, "the file and the cache disagree");
    return 0;
}
