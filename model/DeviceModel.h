#pragma once
// The configurator's picture of the connected transmodulator: what the device
// is, what it reports for each input and output, what the operator wants sent
// next, and the redraw flags and result codes through which the link talks to
// the windows. Plain global data for the whole run; side 0 is A, side 1 is B.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/BoxVersions.h"  // what the box's versions allow

namespace model {

using Bool16 = std::int16_t;  // booleans: -1 true, 0 false
constexpr Bool16 True = -1;
constexpr Bool16 False = 0;

// A request or redraw flag counts only when it holds exactly -1.
inline bool IsRaised(Bool16 flag) { return flag == True; }

struct InputRecord {
    QStringList SatelliteKeys;
    std::int16_t SatelliteRow = 0;
    QStringList TransponderEntries;
    std::int16_t TransponderRow = 0;
    QString SatelliteName;
    std::int32_t SatFrequency = 0;     // MHz, read back
    std::int32_t SatSymbolRate = 0;    // Ksym/s
    std::uint8_t SatPolarization = 0;  // 0 vertical 13 V, 1 horizontal 18 V, 2 no LNB power
    std::uint8_t SatTone = 0;          // 0 off, 1 on
    std::uint8_t SatOscillator = 0;    // 0 = 9750, 1 = 10600, 2 = 5150 MHz
    std::int32_t RequestedSatFrequency = 0;
    std::int32_t RequestedSatSymbolRate = 0;
    std::uint8_t RequestedSatPolarization = 0;
    std::uint8_t RequestedSatTone = 0;
    std::uint8_t RequestedSatOscillator = 0;
    std::int32_t SatBitrate = 0;  // bit/s
    std::uint8_t SatLocked = 0;
    std::int32_t SatLevel = 0;
    std::int32_t SatQuality = 0;
    std::int32_t SatStatusField12 = 0;
    std::int16_t SatStatusField13 = 0;
    std::int16_t SatListState = 0;  // 1 or 2 = download in progress
    std::int16_t SatListPercent = 0;
    QStringList DttRegionKeys;
    std::int16_t DttRegionRow = 0;
    QStringList DttChannelEntries;
    std::int16_t DttChannelRow = 0;
    QString DttChannelName;
    float DttFrequency = 0;    // MHz
    std::uint8_t DttBand = 0;  // 0..3 = 8, 7, 6, 5 MHz
    float RequestedDttFrequency = 0;
    std::uint8_t RequestedDttBand = 0;
    float DttOffset = 0;  // kHz
    std::uint8_t DttFec = 0;
    std::uint8_t DttReplyField4 = 0;
    std::uint8_t DttReplyField5 = 0;
    std::uint8_t DttMapping = 0;
    std::uint8_t DttMode = 0;
    std::uint8_t DttGuard = 0;
    std::uint8_t DttReplyField9 = 0;
    std::uint8_t DttReplyField10 = 0;
    std::uint8_t DttReplyField11 = 0;
    std::int32_t DttCellId = 0;
    std::int32_t DttBitrate = 0;
    std::uint8_t DttLocked = 0;
    std::int16_t DttLevel = 0;
    std::int16_t DttQuality = 0;
    std::int32_t DttStatusField12 = 0;
    std::int16_t DttStatusField13 = 0;
    std::int16_t DttListState = 0;
    std::int16_t DttListPercent = 0;
    std::int32_t AsiBitrate = 0;
    std::uint8_t AsiLocked = 0;
    std::int16_t AsiPacketSize = 0;
    std::int16_t AsiListState = 0;
    std::int16_t AsiListPercent = 0;
};

struct OutputRecord {
    QStringList DvbtRegionKeys;
    std::int16_t DvbtRegionRow = 0;
    QStringList DvbtChannelEntries;
    std::int16_t DvbtChannelRow = 0;
    QString DvbtChannelName;
    float DvbtFrequency = 0;  // MHz
    std::uint8_t DvbtFec = 0;
    std::uint8_t DvbtMapping = 0;
    std::uint8_t DvbtMode = 0;
    std::uint8_t DvbtGuard = 0;
    std::uint8_t DvbtBand = 0;
    std::uint8_t DvbtInDepth = 0;
    std::uint8_t DvbtCellIdStatus = 0;
    std::int32_t DvbtCellIdValue = 0;
    std::int32_t DvbtBitrate = 0;
    std::uint8_t DvbtOverflow = 0;
    std::int16_t DvbtFifoAverage = 0;
    std::int16_t DvbtFifoMax = 0;
    std::uint8_t DvbtLocked = 0;
    QStringList DvbcRegionKeys;
    std::int16_t DvbcRegionRow = 0;
    QStringList DvbcChannelEntries;
    std::int16_t DvbcChannelRow = 0;
    QString DvbcChannelName;
    float DvbcFrequency = 0;
    std::uint8_t DvbcMapping = 0;  // 0..4 = 16QAM .. 256QAM
    std::uint8_t DvbcRolloff = 0;  // 0..2 = 0.12, 0.15, 0.18
    std::int16_t DvbcSymbolRate = 0;
    std::int32_t DvbcBitrate = 0;
    std::uint8_t DvbcOverflow = 0;
    std::int16_t DvbcFifoAverage = 0;
    std::int16_t DvbcFifoMax = 0;
    std::uint8_t DvbcLocked = 0;
    QString DvbsChannelName;  // always "": no catalogue for DVB-S
    float DvbsFrequency = 0;
    std::uint8_t DvbsFec = 0;
    std::uint8_t DvbsRolloff = 0;  // 0..2 = 0.20, 0.25, 0.35
    std::int16_t DvbsSymbolRate = 0;
    std::int32_t DvbsBitrate = 0;
    std::uint8_t DvbsOverflow = 0;
    std::int16_t DvbsFifoAverage = 0;
    std::int16_t DvbsFifoMax = 0;
    std::uint8_t DvbsLocked = 0;
};

struct ServiceSelectionRecord {
    QString InputKey;  // "S", side digit, service id; "" = none
    QString InputImage;
    QString InputText;
    QString OutputKey;
    QString OutputImage;
    QString OutputText;
    std::int32_t RemuxBitrate = 0;
    std::int32_t OverflowCount = 0;
};

struct NitRecord {
    std::uint8_t NetworkIdState = 0;  // 1 replaced, 0 bypass
    std::int32_t NetworkId = 0;
    std::uint8_t TransportIdState = 0;
    std::int32_t TransportId = 0;
    std::int32_t InputNetworkId = 0;
    std::int32_t InputTransportId = 0;
    std::uint8_t RequestedNetworkIdState = 0;
    std::int32_t RequestedNetworkId = 0;
    std::uint8_t RequestedTransportIdState = 0;
    std::int32_t RequestedTransportId = 0;
};

// Device identity, written by the VERSION parser and the reset.
inline QString HardVersion, SoftVersion, SerialNumber;
inline QString InputType[2], OutputType[2];
inline QString CiType;
inline Bool16 DualInput = False;
inline QString DeviceModeWord;
// Which box answered last: its serial number and its input and output types
// as its last readable version reply named them. A device data reset forgets
// what the box reported, not which box it was, so the next version reply
// tells whether the same box is back or another one took its place.
inline QString BoxIdentity;
// Counts the version replies that named a box other than the one heard from
// before (the first box since start is no change). What was asked of one box
// (a request still waiting, an apply under way) is for that box only: its
// owners compare this count with the one they started under.
inline std::uint32_t BoxChanges = 0;
// Whether another box has answered since BoxChanges was `boxChanges`.
inline bool AnotherBoxSince(std::uint32_t boxChanges) { return BoxChanges != boxChanges; }
// Records the box a readable version reply named; true when it is another
// box than the one last heard from.
bool NoteBoxIdentity(const QString& identity);
// Counts the times the port in use was found lost (its adapter pulled, or
// its reopen after a time-out failed). What was under way with the box when
// its port went (an apply) does not go on once the port is back, whichever
// box answers then: its owners compare this count with the one they started
// under.
inline std::uint32_t PortLosses = 0;

inline InputRecord InputData[2];
inline OutputRecord OutputData[2];
inline ServiceSelectionRecord ServiceSelection[2];
inline NitRecord NitData[2];

// Common Interface module information ("CAMMODULEINFO", "CAMMODULESUPPORT").
inline std::int32_t CamState = 0;
inline std::int32_t CamPresent = 0;
inline std::int32_t CamBufferSize = 0;
inline std::int32_t CamManufacturerId = 0;
inline std::int32_t CamDeviceId = 0;
inline std::int32_t CamInfoField5 = 0;
inline std::int32_t CamApplication = 0;
inline std::int32_t CamManufacturer = 0;
inline QString CamModuleName;
inline std::int32_t CamResetCounter = 0;
inline std::vector<std::int32_t> CaSystemIds;
inline Bool16 CamSupportRead = False;

// CAM working mode: short form (CamMode) or long form (the six others).
inline std::uint8_t CamMode = 0;
inline std::uint8_t CamCommandMode = 0;
inline std::uint8_t CamMonitor = 0;
inline std::int32_t CamTimeoutTimer = 0;
inline std::int32_t CamPollingTimer = 0;
inline std::int32_t CamPmtToCaPmtDelay = 0;
inline std::int32_t CamCaPmtToCaPmtDelay = 0;

inline std::uint8_t OutputMode = 0;  // 0 normal, 1..6 module n

// Which groups of settings this box reported by their read command
// ("GETNIT" per side, "GETMODE", "GETCAMWORKINGMODE" in its short or long
// form): set by the parser of a reply it took, cleared with every other mark
// that a value is the box's (model/OwnValues.h: a pull, a connect, a reset,
// another box). A configuration file is written, and a missing key of it
// filled, only from values the box reported.
inline bool NitRead[2] = {false, false};
inline bool OutputModeRead = false;
inline bool CamModeRead = false;
inline bool CamSettingsRead = false;
// Whether both working-mode bytes are what the box reported ("GETMODE
// microchip"); cleared with the group reads, and by the reset that zeroes them.
inline bool WorkingModeRead = false;
// Whether the DVB-C and the DVB-S symbol rate of the output records are what
// the box reported in its channel reply ("GETCHANNEL"): set by the channel
// parser when it stored the rate, cleared with the group reads. A rate the
// program reset, kept through a pull or a reset, or never read is no box's
// own, so the output dialogs send it only within the limits.
inline bool DvbcSymbolRateRead = false;
inline bool DvbsSymbolRateRead = false;
// Clears the group reads above (model::ForgetMarksOfTheBox clears them with
// every other mark).
void ForgetGroupReads();
// The CAM working mode of both forms back to its program-start values: what
// another box reported is not shown or sent as this one's until it is read.
void ForgetCamSettings();
inline std::uint8_t WorkingMode[2] = {};  // [0]: 0 single remux, 1 twin mux

// Redraw flags, taken by the display timer and the input-list parser.
inline Bool16 RedrawInput[2] = {False, False};
inline Bool16 RedrawOutput[2] = {False, False};
inline Bool16 RedrawNit[2] = {False, False};
inline Bool16 RedrawModeMenu = False;
inline Bool16 ClearInputTree[2] = {False, False};

// Result codes polled by the apply dialog; 0 = no outcome yet.
inline std::int32_t CommandResult = 0;     // 1 done, 2 error, 3 time-out, 4 busy
inline std::int32_t ListTunerResult = 0;   // 1 list, 2 error, 3 no transponder, 4 not ready, 5 downloading
inline std::int32_t ServiceAddResult = 0;  // 1 added, 2 failure, 3 already on the output
// The three result codes together, as they stood at one moment.
struct ResultCodes {
    std::int32_t Command = 0, ListTuner = 0, ServiceAdd = 0;
};
inline ResultCodes CurrentResults() { return {CommandResult, ListTunerResult, ServiceAddResult}; }
// The result codes as they stood when the port was last found lost, and the
// PortLosses count that loss made: what the box answered before it went.
// Whatever is written after is of the box read anew once the port is back.
inline ResultCodes ResultsAtPortLoss;
inline std::uint32_t ResultsAtPortLossCount = 0;
// The port in use was found lost: counted (PortLosses), and the result
// codes kept as the box left them.
void NotePortLost();
// STATUS replies parsed per side since start: tells whether the lock bytes
// come from a poll after a given moment.
inline std::uint32_t StatusReplies[2] = {0, 0};

// Kinds of the type words. Compared exactly, upper case as the device sends.
bool IsSatelliteInput(int side);
bool IsTerrestrialInput(int side);
bool IsAsiInput(int side);
bool HasInputB();  // InputType(1) is not "NONE"
bool IsDvbtOutput(int side);
bool IsDvbcOutput(int side);
bool IsDvbsOutput(int side);
bool HasCam();           // CiType is "CAM"
bool IsRemultiplexer();  // DeviceModeWord is "REMULTIPLEXER"

// The one version rule: every "." becomes the decimal separator and the text
// is read as a single-precision number. Empty on an empty text or no number.
std::optional<float> VersionValue(const QString& text);
// True when the version is a number at or above the threshold.
bool VersionAtLeast(const QString& text, float threshold);
// True when the version is a number below the threshold.
bool VersionBelow(const QString& text, float threshold);
// What a box of given versions takes is asked of model/BoxVersions.h.
// The channel reply describes output A; a two-input box takes it for output
// B as well only for DVB-T and DVB-C. A DVB-S output B, or output B of a
// one-input box, is never reported: its record holds no value of the box.
bool OutputChannelReported(int side);

// Puts every value of the device model, the request flags and the scheduler
// state back to their program-start values (tests call it in SetUp).
void ResetToStart();

}  // namespace model
