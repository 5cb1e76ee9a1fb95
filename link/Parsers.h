#pragma once
// Reply parsers: each takes the complete reply (by reference: it is trimmed in
// place to its part from "OK " on) and stores what it reads in the device
// model. Result: 0 parsed; 1 time-out, or the parse failed part-way (what was
// stored before the failing field stays); 2 an error reply or an empty one;
// ParseVersion also 3 when the device's serial number changed.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace devlink {

constexpr int ParseOk = 0;
constexpr int ParseFailed = 1;
constexpr int ParseError = 2;
constexpr int ParseNewSerial = 3;

// The input lock last seen by ParseStatus for the input tab shown; one value
// for both sides, 0 when the program starts.
inline std::uint8_t LastLockState = 0;

// The channel name of a catalogue list (entries "name,frequency,...", then an
// empty last entry) whose frequency equals freqMhz; "" when none does: the
// name of app::FindChannelByFrequency's entry. Entries that are no
// channel (the ", , , " of a gap, fewer than five fields, a frequency that is
// no number) are passed over.
QString CatalogueName(const QStringList& entries, float freqMhz);

int ParseTuner(QString& reply, int side);
int ParseChannel(QString& reply);
// shownInputTab: the input tab the operator sees (0 or 1; -1 for none); a lock
// change of that side raises its tuner and list reads.
int ParseStatus(QString& reply, int side, int shownInputTab);
// Does not lay the window out: the caller runs RefreshLanguage when the result
// is 0 or 3 (see ParseVersionReachedLayout).
int ParseVersion(QString& buffer);
int ParseCamModuleInfo(QString& reply);
int ParseCamModuleSupport(QString& reply);
int ParseMode(QString& reply);
int ParseNit(QString& reply, int side);
int ParseCamWorkingMode(QString& reply);
int ParseWorkingMode(QString& buffer);

// True when ParseVersion stored the device's types, so the window must be laid
// out for them: results 0 and 3.
inline bool ParseVersionReachedLayout(int result) { return result == ParseOk || result == ParseNewSerial; }

}  // namespace devlink
