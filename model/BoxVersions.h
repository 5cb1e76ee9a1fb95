#pragma once
// What a box of given hardware and software versions takes: the commands its
// firmware knows, the forms of the values it sends and takes, and what the
// windows and the configuration files offer for it. Every question of a
// version is asked here, so that one threshold has one form.
//
// Each function takes the box's versions and by default those of the
// connected box (HardVersion, SoftVersion). The texts are read by the one
// version rule (VersionValue); a text that is no number fails every gate
// that needs it, and the answers that cannot be told without it are empty.
#include <QString>
#include <optional>

namespace model {

// A box's versions as numbers; empty where the text is no number.
struct BoxVersions {
    std::optional<float> Hard, Soft;
    bool Known() const { return Hard && Soft; }
};
BoxVersions VersionsOf(const QString& hardVersion, const QString& softVersion);
BoxVersions ConnectedBox();  // of HardVersion and SoftVersion

// The output mode ("MODE", "GETMODE"): one narrow software range, hardware
// 2.2 with software 2.21 to 2.25. Firmware of that range knows no NIT.
bool TakesOutputMode(const BoxVersions& box = ConnectedBox());
// The NIT identifiers ("GETNIT", "SETNIT"): hardware 2.2 with software 2.26 on.
bool TakesNit(const BoxVersions& box = ConnectedBox());
// The CAM working mode ("GETCAMWORKINGMODE", "SETCAMWORKINGMODE"): hardware
// 2.2 with software 2.33 on.
bool TakesCamWorkingMode(const BoxVersions& box = ConnectedBox());
// The module's reset counter, the tenth field of "CAMMODULEINFO": kept by
// the firmware that takes the CAM working mode.
bool ReportsCamResetCounter(const BoxVersions& box = ConnectedBox());
// The working mode of the inputs ("GETMODE microchip", "SETMODE microchip"):
// the CAM working-mode firmware on hardware 4.0 on.
bool TakesWorkingMode(const BoxVersions& box = ConnectedBox());

// The form of the CAM working mode on the line: the long one (six values)
// from hardware 2.5 below 3.0 and from 3.1 on, else the short one (one
// value); empty when the hardware version is no number.
std::optional<bool> CamWorkingModeLongForm(const BoxVersions& box = ConnectedBox());
// Whether the DVB-T channel carries the transmission mode and the in-depth
// interleaver ("CHANNEL" sends them, "GETCHANNEL" reports them): below
// hardware 3.0; empty when the hardware version is no number.
std::optional<bool> DvbtTakesModeAndInDepth(const BoxVersions& box = ConnectedBox());
// What "GETCHANNEL" tells of the DVB-T output: the mode and the in-depth
// interleaver as DvbtTakesModeAndInDepth, and true while the hardware
// version is not known yet.
bool DvbtModeAndInDepthReported(const BoxVersions& box = ConnectedBox());
// The satellite level and quality on the full 16-bit scale: from hardware
// 3.0 on (a version that is no number counts as an old one, as "0.00" after
// a reset does).
bool WideSatelliteReadings(const BoxVersions& box = ConnectedBox());
// The module's three 16-bit identifiers sent with their bytes exchanged:
// from software 2.43 on; empty when the software version is no number.
std::optional<bool> CamIdentifiersSwapped(const BoxVersions& box = ConnectedBox());

// The settings entry of the Common Interface menu: none on the hardware 2.2
// firmware before 2.33, else the one of the form the box takes on the line
// (the long form is the settings dialog, the short form the Normal / Reset
// submenu). Empty while either version is no number.
enum class CamMenuEntry { None, Mode, Config };
std::optional<CamMenuEntry> CamMenuEntryOf(const BoxVersions& box = ConnectedBox());

// The network and transport identifier labels of side A: from hardware 2.2
// outside the output-mode range for software below 4.0, and from hardware
// 4.0 for software 4.0 on. Side B's, and the NIT menu, follow TakesNit.
bool ShowsSideANitLabels(const BoxVersions& box = ConnectedBox());
// The Working Mode item of the Config menu (on a two-input box): hardware
// and software 4.0 on.
bool OffersWorkingModeItem(const BoxVersions& box = ConnectedBox());

// Which optional sections a configuration file of the box holds, and so
// what a save asks of the box: 1 [mode] (the output-mode firmware); 2 the
// NIT (hardware 2.2, software 2.26 below 2.33); 3 the NIT and [cammode]
// (hardware 2.2, software 2.33 below 2.5 or 3.0 below 3.1); 4 the NIT and
// the CAM section in every other case. Empty while either version is no
// number.
std::optional<int> FileVersionGroup(const BoxVersions& box = ConnectedBox());

}  // namespace model
