// A configuration file comes from anywhere (a colleague, a USB stick, an
// editor): whatever it holds, Load Config reads it without asking the
// operator anything, an id it cannot hold is marked and left 0, and reading
// the same file again changes nothing more.
#include <cstddef>
#include <cstdint>

#include "common/FuzzSupport.h"
#include "configfiles/ConfigFormat.h"
#include "configfiles/PendingConfig.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Ini.h"

namespace {

using namespace model;

// The input's size picks from these three tables, so any 36 sizes in a row reach every combination
// of input, output and version.
const char* const kInputs[] = {"SAT", "DTT", "ASI"};
const char* const kOutputs[] = {"DVB-T", "DVB-C", "DVB-S"};
const char* const kSoft[] = {"2.21", "2.26", "2.33", "4.00"};

// Every field of the pending configuration as one text.
QString Snapshot() {
    // Both loads are compared through this text, so a field left out here could change on the
    // second load unnoticed.
    const configfiles::PendingConfigRecord& p = configfiles::PendingConfig;
    QStringList parts;
    // Seventeen significant digits keep two different doubles from printing alike.
    for (const double v :
         {p.InFrequency, double(p.InSymbolRate), double(p.InPolarization), double(p.InTone),
          double(p.InOscillator), double(p.InBand), double(p.OutFrequency[0]), double(p.OutFrequency[1]),
          double(p.OutFec), double(p.OutMapping), double(p.OutMode), double(p.OutGuard), double(p.OutBand),
          double(p.OutInDepth), double(p.OutCellIdStatus), double(p.OutCellIdValue), double(p.OutRolloff),
          double(p.OutSymbolRate), double(p.ModeValue), double(p.CamMonitor), double(p.CamTimeoutTimer),
          double(p.CamPollingTimer), double(p.CamPmtToCaPmtDelay), double(p.CamCaPmtToCaPmtDelay),
          double(p.NetworkIdState), double(p.NetworkId), double(p.TransportIdState), double(p.TransportId),
          double(p.CamMode)})
        parts << QString::number(v, 'g', 17);
    parts << p.InChannelName << p.OutChannelName[0] << p.OutChannelName[1];
    // Each service adds a part of its own, so a changed count or order shows as well as a changed
    // value.
    for (const configfiles::ServiceEntry& s : p.Services)
        parts << QString("%1/%2/%3/%4/%5").arg(s.ServiceId).arg(s.IdValid).arg(s.Lcn).arg(s.DecryptFlag).arg(
            s.ServiceName);
    return parts.join(u'|');
}

}  // namespace

// libFuzzer calls this once, before the first input, so the counter is in place before any load.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InstallBoxCounter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ForgetAtEnd forget;
    const QString path = fuzz::ScratchFile(QStringLiteral("box.s2t"), fuzz::Bytes(data, size));
    // The model's globals outlive a run, so they are reset first and the device is set up on top.
    ResetToStart();
    DecimalSeparator = size % 2 ? "," : ".";
    // A size of 14 gives "ASI" (14 % 3 = 2), "DVB-C" (14 / 3 = 4, 4 % 3 = 1), "2.26" (14 / 9 = 1)
    // and a decimal point.
    InputType[0] = kInputs[size % 3];
    InputType[1] = "NONE";
    OutputType[0] = OutputType[1] = kOutputs[(size / 3) % 3];
    HardVersion = "2.2";
    SoftVersion = kSoft[(size / 9) % 4];
    InputData[0].DttChannelEntries = {", , , ", "CH21,474.000,-,-,2", ""};
    OutputData[0].DvbtChannelEntries = OutputData[0].DvbcChannelEntries = InputData[0].DttChannelEntries;
    // A fresh record keeps the previous input's values out of the first snapshot.
    configfiles::PendingConfig = configfiles::PendingConfigRecord{};
    platform::IniClearCache();
    const int boxes = fuzz::BoxCount();

    configfiles::LoadConfigFile(path, 0, 0);
    fuzz::Check(fuzz::BoxCount() == boxes, "loading a file asked the operator", fuzz::LastBox());
    // The rule runs one way: a valid id may have any value, but an invalid one must be 0.
    for (const configfiles::ServiceEntry& s : configfiles::PendingConfig.Services)
        fuzz::Check(s.IdValid || s.ServiceId == 0, "an id that cannot be held was kept", s.ServiceName);
    const QString once = Snapshot();
    // Neither the record nor the cache is cleared in between, so a load that appended services
    // instead of replacing them would be caught.
    configfiles::LoadConfigFile(path, 0, 0);
    fuzz::Check(Snapshot() == once, "reading the same file again changed the pending configuration", once);
    return 0;
}
