#pragma once
// How the terrestrial tuner's frequency offset reads on screen, in the main
// window's input panel and in the working-mode diagram alike: a plain decimal
// number of up to seven significant digits with the system's separator,
// however large or small.

namespace widgettest {

struct OffsetCase {
    const char* separator;
    float kHz;
    const char* text;
};

inline constexpr OffsetCase kOffsetCases[] = {
    {".", -125.0f, "-125 KHz"},
    {",", 12.5f, "12,5 KHz"},
    {".", 0.0f, "0 KHz"},
    {",", 12345678.0f, "12345680 KHz"},
    {".", 1234567.0f, "1234567 KHz"},
    {",", 0.00001f, "0,00001 KHz"},
    {".", -0.000123456789f, "-0.0001234568 KHz"},
    {".", 0.1f, "0.1 KHz"},
    {".", 3.9999999e9f, "4000000000 KHz"},
};

}  // namespace widgettest
