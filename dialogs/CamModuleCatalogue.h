#pragma once
// The CAM modules the configurator knows, in the order of the module
// information window's picture list. A module is recognised by its key: the
// manufacturer, manufacturer id and device id as four upper-case hexadecimal
// digits each, and the module name as the module reports it, joined by "_"
// (letter case counts). Entry 1 is no module: its key never equals a module's
// key (which holds a third "_"), and its picture stands for unknown modules.
//
// Plain data, so that the picture generator draws one card per entry from the
// same table. Texts are UTF-8 ("ù" in entry 14).
namespace cam {

struct ModuleEntry {
    const char* key;
    const char* displayName;  // not shown for entry 1
};

inline constexpr ModuleEntry kModuleCatalogue[] = {
    {"0000_0000_0000", ""},
    {"3000_02CA_1260_forHD.tv_PRO V4.1", "Al Jazeera Sports"},
    {"0100_FFFF_0100_ASTON", "AstonCrypt"},
    {"3000_02CA_1260_PowerCam V2.2", "Power Cam"},
    {"CEEC_02CA_1260_NCAS V1.0", "Matrix Revolutions"},
    {"0602_FFFF_0100_FreeCAM2-017", "Irdeto All-CAM"},
    {"0100_FFFF_0100_Aston Module 1.0200", "Aston Seca"},
    {"0100_FFFF_0100_Aston Module Pro 2.1800", "Aston Seca Professional"},
    {"3000_02CA_0010_PCAM V4.3", "Power Cam Pro"},
    {"0000_FFFF_0100_SmarCAM Italia", "SmarCAM Italia"},
    {"0000_FFFF_0100_ItalyProSD", "ProCAM SD - Italy"},
    {"3000_02CA_0010_PCAM V4.6", "Power Cam Pro"},
    {"0001_FFFF_0100_MODULE BOXER", "Boxer TV Module"},
    {"0000_FFFF_0100_Tiv\xC3\xB9Sat", "SmartCAM tiv\xC3\xB9sat"},
    {"0001_FFFF_0100_Aston Module Pro 2.2300", "AstronCrypt Professional"},
};

inline constexpr int kModuleCount = sizeof kModuleCatalogue / sizeof kModuleCatalogue[0];

// Picture sizes of the catalogue.
inline constexpr int kModulePictureWidth = 200;
inline constexpr int kModulePictureHeight = 120;

}  // namespace cam
