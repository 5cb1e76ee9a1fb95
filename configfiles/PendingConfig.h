#pragma once
// The configuration waiting to be applied: filled by Load Config from a file
// (the device's current values standing in for every key the file does not
// hold), shown by the apply dialog and sent to the box step by step by the
// apply sequence. Filling it never touches the device model and sends
// nothing; it is never written to disk.
#include <QList>
#include <QString>
#include <cstdint>

namespace configfiles {

// One line of a file's [service] section.
struct ServiceEntry {
    // Service id 0..65535. IdValid is false when the line's id field is not a
    // whole number in that range: such an entry is shown as failed and never
    // sent (ServiceId then stays 0).
    std::uint16_t ServiceId = 0;
    bool IdValid = true;
    QString IdText;                // the id field as the file writes it, blanks trimmed
    std::int16_t Lcn = 0;          // logical channel number, 0 = none
    std::int16_t DecryptFlag = 0;  // 1 = descramble with the CAM
    QString ServiceName;           // as read, a leading blank included
    QString Key;                   // the key of its line ("SID1"), as the load read it
};

// How much of a version group (the output mode, the NIT, the CAM mode or
// the CAM settings) the loaded file holds. The apply sends a group only when
// it is Held; one that is Incomplete fails the run.
enum class GroupState {
    Absent,  // the file holds no key of the group
    // Every value: the file's or, for a key it lacks or a value it refused,
    // the box's reported one (a fixed default for a key the CAM settings lack).
    Held,
    Incomplete,  // a value is missing or refused, and the box never reported one to stand in
};

// A key of the file whose value the load did not take.
struct RefusedValue {
    QString Section;
    QString Key;
    // The field of a [service] line that was refused; Whole for any other key.
    enum class Part { Whole, ServiceId, Lcn, Decrypt };
    Part Field = Part::Whole;
    QString Text;  // as the file writes it
    // Not in the file, and a group could not do without it; of a key that
    // cannot be sent, that the file does not hold it.
    bool Missing = false;
};

struct PendingConfigRecord {
    // Input. Satellite: whole MHz and Ksym/s as the box speaks them.
    // Terrestrial: MHz with its decimals kept (177.500 stays 177.500).
    double InFrequency = 0;
    std::int32_t InSymbolRate = 0;
    std::uint8_t InPolarization = 0;  // 0 13 V, 1 18 V, 2 no LNB power
    std::uint8_t InTone = 0;          // 0 off, other on
    std::uint8_t InOscillator = 0;    // 0 9750, 1 10600, 2 5150 MHz
    std::uint8_t InBand = 0;          // 0..3 = 8, 7, 6, 5 MHz
    QString InChannelName;
    // Output. Element 1 of the frequency and channel name: output B of a
    // two-input box whose output tab B was selected at load time.
    float OutFrequency[2] = {0, 0};
    QString OutChannelName[2];
    // The output tab of the last load (1: output B, whose channel element 1
    // then holds as the box reports it).
    int OutputSide = 0;
    std::uint8_t OutFec = 0;
    std::uint8_t OutMapping = 0;
    std::uint8_t OutMode = 0;
    std::uint8_t OutGuard = 0;
    std::uint8_t OutBand = 0;
    std::uint8_t OutInDepth = 0;
    std::uint8_t OutCellIdStatus = 0;
    std::int32_t OutCellIdValue = 0;
    std::uint8_t OutRolloff = 0;
    std::int32_t OutSymbolRate = 0;
    // The output mode ([mode] setup) or the long-form CAM command mode
    // ([camconfig] mode): the box's versions decide which one a file holds.
    std::uint8_t ModeValue = 0;
    std::uint8_t CamMonitor = 0;
    std::int32_t CamTimeoutTimer = 0;
    std::int32_t CamPollingTimer = 0;
    std::int32_t CamPmtToCaPmtDelay = 0;
    std::int32_t CamCaPmtToCaPmtDelay = 0;
    std::uint8_t NetworkIdState = 0;  // 1 replace, 0 bypass
    std::int32_t NetworkId = 0;
    std::uint8_t TransportIdState = 0;
    std::int32_t TransportId = 0;
    std::uint8_t CamMode = 0;  // short form: 0 Normal, 1 Reset
    // Replaced whole by every load; may hold no entry.
    QList<ServiceEntry> Services;
    // What the file holds of each version group.
    GroupState OutputModeGroup = GroupState::Absent;
    GroupState NitGroup = GroupState::Absent;
    GroupState CamModeGroup = GroupState::Absent;
    GroupState CamSettingsGroup = GroupState::Absent;
    // Values outside the range their dialog allows, or no number: the box's
    // current value stands in for each, as for a key the file lacks.
    QList<RefusedValue> Refused;
    // Keys of the tuning or the output channel for which neither the file
    // nor the box gives a value within range: nothing of the file can be
    // applied while one is listed.
    QList<RefusedValue> Unsendable;
};

// The one pending configuration of the program.
inline PendingConfigRecord PendingConfig;

// What the apply dialog does when it is created: every number 0 and the
// input channel name empty (the output names and services are untouched).
inline void ClearPendingNumbers() {
    QList<ServiceEntry> services = PendingConfig.Services;
    QString outNames[2] = {PendingConfig.OutChannelName[0], PendingConfig.OutChannelName[1]};
    PendingConfig = PendingConfigRecord{};
    PendingConfig.Services = services;
    PendingConfig.OutChannelName[0] = outNames[0];
    PendingConfig.OutChannelName[1] = outNames[1];
}

}  // namespace configfiles
