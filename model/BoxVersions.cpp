#include "model/BoxVersions.h"

#include "model/DeviceModel.h"

namespace model {

namespace {

// The hardware of the firmware generations after the first: the output
// mode, the NIT and the CAM working mode all need it.
bool Hardware22(const BoxVersions& box) { return box.Hard && *box.Hard >= 2.2f; }

bool SoftwareAtLeast(const BoxVersions& box, float threshold) { return box.Soft && *box.Soft >= threshold; }

}  // namespace

BoxVersions VersionsOf(const QString& hardVersion, const QString& softVersion) {
    return {VersionValue(hardVersion), VersionValue(softVersion)};
}

BoxVersions ConnectedBox() { return VersionsOf(HardVersion, SoftVersion); }

bool TakesOutputMode(const BoxVersions& box) {
    // Up to 2.25 itself: the box reports two decimals, and the next one, 2.26,
    // is the NIT firmware.
    return Hardware22(box) && SoftwareAtLeast(box, 2.21f) && *box.Soft <= 2.25f;
}

bool TakesNit(const BoxVersions& box) { return Hardware22(box) && SoftwareAtLeast(box, 2.26f); }

bool TakesCamWorkingMode(const BoxVersions& box) { return Hardware22(box) && SoftwareAtLeast(box, 2.33f); }

bool ReportsCamResetCounter(const BoxVersions& box) { return TakesCamWorkingMode(box); }

bool TakesWorkingMode(const BoxVersions& box) { return TakesCamWorkingMode(box) && *box.Hard >= 4.0f; }

std::optional<bool> CamWorkingModeLongForm(const BoxVersions& box) {
    if (!box.Hard) return std::nullopt;
    const float hard = *box.Hard;
    return (hard >= 2.5f && hard < 3.0f) || hard >= 3.1f;
}

std::optional<bool> DvbtTakesModeAndInDepth(const BoxVersions& box) {
    if (!box.Hard) return std::nullopt;
    return *box.Hard < 3.0f;
}

bool DvbtModeAndInDepthReported(const BoxVersions& box) {
    return DvbtTakesModeAndInDepth(box).value_or(true);
}

bool WideSatelliteReadings(const BoxVersions& box) { return box.Hard && *box.Hard >= 3.0f; }

std::optional<bool> CamIdentifiersSwapped(const BoxVersions& box) {
    if (!box.Soft) return std::nullopt;
    return *box.Soft >= 2.43f;
}

std::optional<CamMenuEntry> CamMenuEntryOf(const BoxVersions& box) {
    if (!box.Known()) return std::nullopt;
    if (Hardware22(box) && *box.Soft < 2.33f) return CamMenuEntry::None;
    // Where the software alone would call for the other entry, the
    // operator's choice would go out in a form that carries nothing of it.
    return *CamWorkingModeLongForm(box) ? CamMenuEntry::Config : CamMenuEntry::Mode;
}

bool ShowsSideANitLabels(const BoxVersions& box) {
    if (!box.Known() || TakesOutputMode(box)) return false;
    return (Hardware22(box) && *box.Soft < 4.0f) || *box.Hard >= 4.0f;
}

bool OffersWorkingModeItem(const BoxVersions& box) {
    return box.Known() && *box.Hard >= 4.0f && *box.Soft >= 4.0f;
}

std::optional<int> FileVersionGroup(const BoxVersions& box) {
    if (!box.Known()) return std::nullopt;
    if (TakesOutputMode(box)) return 1;
    if (Hardware22(box)) {
        const float soft = *box.Soft;
        if (soft >= 2.26f && soft < 2.33f) return 2;
        if ((soft >= 2.33f && soft < 2.5f) || (soft >= 3.0f && soft < 3.1f)) return 3;
    }
    return 4;
}

}  // namespace model
