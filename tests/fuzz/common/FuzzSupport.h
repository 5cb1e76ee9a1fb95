#pragma once
// Shared pieces of the fuzz targets: a scratch file for fuzzed file contents,
// a check that turns a broken promise into a crash libFuzzer keeps, and a
// message-box answerer that never blocks.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// The fuzzer's input as bytes.
QByteArray Bytes(const std::uint8_t* data, std::size_t size);

// Writes bytes to the file called name in the run's scratch folder, dates it
// long ago (see DateLongAgo) and returns its path. The folder lives as long
// as the process.
QString ScratchFile(const QString& name, const QByteArray& bytes);
// Sets the file's modification time long in the past, as it is for a file the
// program reads well after it was written (a settings file at start-up, a
// catalogue, a saved configuration). A file modified within the last moments
// is re-read and compared byte for byte on every lookup, for a change its
// time stamp could not show; one dated long ago is parsed once and answered
// from the cache.
void DateLongAgo(const QString& path);
QByteArray ReadFile(const QString& path);

// Made first thing in a target's entry point: when the run of the input ends,
// however it ends, what it left for the next input (the INI cache, the device
// model, the pending configuration) is freed. libFuzzer runs an input that
// ends with more allocations than frees a second time, in search of a leak;
// one that cleans up after itself runs once.
class ForgetAtEnd {
public:
    ForgetAtEnd() = default;
    ~ForgetAtEnd();
    ForgetAtEnd(const ForgetAtEnd&) = delete;
    ForgetAtEnd& operator=(const ForgetAtEnd&) = delete;
};

// Ends the run with the message when ok is false; libFuzzer saves the input.
void Check(bool ok, const char* what, const QString& detail = QString());

// Message boxes are answered Ok and counted instead of shown.
void InstallBoxCounter();
int BoxCount();
QString LastBox();

// The names in the lines of an INI file that look like section headers, in
// file order, without repeats and at most limit of them: the sections a
// target asks about besides its fixed ones.
QStringList HeaderNames(const QByteArray& bytes, int limit);

// A name without the blanks (space, tab, vertical tab, form feed) around it.
QString IniTrim(const QString& name);
// Names as the INI reader compares them: without the blanks around them and
// without regard to case.
bool SameIniName(const QString& a, const QString& b);

}  // namespace fuzz
