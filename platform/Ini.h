#pragma once
// INI ("private-profile") files with the rules the program has always relied
// on: the settings file, the two read-only catalogues and the saved device
// configurations all go through these two functions.
//
// Reading
// - Section and key names are trimmed and compared without regard to case;
//   the first section of a name and the first key of a name in it win.
// - A value is trimmed; one pair of enclosing double or single quotes is
//   removed. A line without "=" names a key that has no value.
// - A missing file, section or key (or a key line without "=") gives the
//   default, with its trailing blanks dropped and its enclosing quotes removed.
// - A null key gives the section's key names in file order, each followed by
//   one NUL (comments, blank lines and lines without "=" are left out).
// - The result is cut to what a buffer of bufferSize characters holds with its
//   final NUL: a value to bufferSize - 1 characters, a key list that does not
//   fit with one spare character to bufferSize - 2 (its last name cut).
// - Lines may end in CR LF, LF or CR. Bytes are Windows-1252, unless the file
//   starts with a UTF-8 or UTF-16 byte order mark.
//
// Writing
// - Replaces the value of the first matching key in place (the file's spelling
//   of the name is kept), or adds the key after the last key of the first
//   matching section, or adds the section at the end of the file. Every other
//   line stays as it was; new lines end in CR LF; the file keeps its encoding.
// - The whole file is written to a temporary file beside it (named by
//   IniTemporaryName), synced to the disk and renamed over it, so an
//   interrupted write never leaves half a file, and a write that fails at any
//   step (a full disk) leaves the old file whole and reports the failure. A
//   link is followed: the file behind it is replaced. A missing folder is
//   not created: the write fails.
// - Writing the value a key already has leaves the file untouched.
//
// A parsed file is kept while its size, times and identity on disk do not
// change, so reading every key of a large catalogue section parses it once.
// Its parsed form is its text and where its lines lie, little more than the
// file's size; the program's own write keeps the parsed form of what it
// wrote without parsing it again, unless the new file takes more than a
// quarter of IniCacheBound: that one goes out as it is made and is read
// again when it is next asked for.
// The files kept take IniCacheBound bytes at most; one larger than that alone
// serves only the reads before the program is back in its event loop.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace platform {

// The read buffer of the program's INI reader: values come back with at most
// IniBufferSize - 1 characters.
inline constexpr int IniBufferSize = 8192;

// Why a read could not be done. A missing file, section or key is no failure;
// a file that is there but cannot be read is.
struct IniReadFailure {
    int code = 0;  // 0 = no failure
    QString description;
};

// Reads the value of key in section of the file at path (see above). On a
// failure it returns "" and, when failure is given, fills it in.
QString IniGetString(const QString& path, const QString& section, const QString& key,
                     const QString& defaultValue, int bufferSize = IniBufferSize,
                     IniReadFailure* failure = nullptr);

// Writes key=value into section of the file at path, creating the file and
// the section as needed. Returns false, with a reason when one is asked for,
// when the file cannot be written (missing or read-only folder, read-only
// file, unreadable file) or when the names or the value cannot be stored on
// one line (a line break or a NUL anywhere, "=" in the key, a key starting
// with "[" or ";", an empty section name, no key).
bool IniWriteString(const QString& path, const QString& section, const QString& key, const QString& value,
                    QString* reason = nullptr);

// Why a file cannot be written, as the system's error of the step that
// failed tells it: what is read-only (the file, the folder it is to be
// made in, or the whole file system, mounted read-only) or, for any other
// error, the system's text. `ofFile`: the error came of the file's own
// permission to be written, not of making a file in its folder.
QString WriteRefusalText(int error, bool ofFile);

// One key of a file written whole.
struct IniPair {
    QString section, key, value;
};

// Writes these keys into the file at path, each as IniWriteString would
// one after the other, but with the file replaced once: it then holds all of
// them or, after any failure or an interruption, none (the old file whole).
// A key that cannot be stored writes nothing. The file is left untouched when
// every key already holds its value.
bool IniWriteStrings(const QString& path, const QList<IniPair>& pairs, QString* reason = nullptr);

// Writes a new file at path that holds exactly these keys: each section where
// its first key stands, its keys in the order given (a key given twice keeps
// its first place and its last value), with the rules of IniWriteString for
// names and values. The whole content is composed first and then replaces
// the file in one rename, so an existing file is either kept whole (any
// failure, a read-only file included) or replaced whole. Returns false, with a
// reason when one is asked for, when nothing was written.
bool IniWriteFile(const QString& path, const QList<IniPair>& pairs, QString* reason = nullptr);

// The temporary file a write of fileName makes beside it, in a folder whose
// names take at most nameMax bytes: a hidden name of the program's own, the
// file's name, the marker and the six letters or digits `unique`
// (".box.s2t.configurator-tmp-GPriIW"), so that no file of the operator's has
// a name of that form. A file name too long for that form is shortened in
// it, so that every name the folder takes can be written: as much of its
// start as fits, "~", the first 16 hexadecimal digits of the SHA-256 of the
// whole name (in UTF-8), then its extension when it has one of at most 16
// characters (".<start of the name>~1f0c2b9a7d4e8f60.s2t.configurator-tmp-GPriIW").
QString IniTemporaryName(const QString& fileName, const QString& unique, qsizetype nameMax = 255);
// The longest name, in bytes, that the folder takes (255 when the system does
// not tell).
qsizetype LongestNameIn(const QString& folder);
// A write cut short (a kill, a power cut) between making its temporary file
// and renaming it over the file leaves the temporary beside the file. The
// name of the file such a leftover was for, or, for a name that its
// temporary shortened, that shortened name, which keeps the file's
// extension; "" for a name of any other form, the form "<file>.XXXXXX" of the
// program's older writes included: no rule tells that one from a copy the
// operator keeps ("box.s2t.abc123").
QString IniLeftoverTarget(const QString& fileName);
// Whether a leftover whose IniLeftoverTarget is `target` was left by a write
// of the file named fileName: the whole name, or its shortened form.
bool IniLeftoverIsFor(const QString& target, const QString& fileName);
// Removes from folder the leftovers (IniLeftoverTarget) of the files whose
// names, or shortened names, `whose` accepts; nothing else in the folder is
// touched.
void RemoveIniLeftovers(const QString& folder, const std::function<bool(const QString& target)>& whose);
// Removes from folder the leftovers of writes of the file named fileName.
void RemoveIniLeftoversOf(const QString& folder, const QString& fileName);

// Windows-1252 text. Every byte decodes to one character and encodes back to
// the same byte; a character that Windows-1252 cannot hold encodes as "?".
QString DecodeWindows1252(const QByteArray& bytes);
QByteArray EncodeWindows1252(const QString& text);

// Forgets every parsed file (the next read of each parses it again).
void IniClearCache();
// About how much memory the parsed files kept take, in bytes, and the bound
// they are kept within (the settings and both catalogues take a few
// megabytes).
qint64 IniCacheBytes();
inline constexpr qint64 IniCacheBound = 16LL * 1024 * 1024;
// How many times a file has been parsed since the program started.
int IniParseCount();

}  // namespace platform
