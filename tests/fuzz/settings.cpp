// config.ini is read at every start: whatever it holds, the settings come out
// inside their limits, nothing asks the operator anything, and what the
// shutdown writes back reads in as the same settings.
#include "model/Settings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/SettingsFile.h"
#include "common/FuzzSupport.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"
#include "platform/Ini.h"

namespace {

using namespace model;

// Locale languages the start-up may pass: the three the program speaks,
// one it does not, and none.
const char* const kLocales[] = {"eng", "ita", "fra", "deu", ""};

std::vector<int> Snapshot() {
    std::vector<int> values = {ComPort,    PollInterval, ReplyTimeout, ShowLanguageWizard,
                               ShowSplash, AdvancedMode};
    for (int s = 0; s < 2; ++s) {
        values.insert(values.end(), {InputData[s].SatelliteRow, InputData[s].TransponderRow,
                                     InputData[s].DttRegionRow, InputData[s].DttChannelRow,
                                     OutputData[s].DvbtRegionRow, OutputData[s].DvbtChannelRow});
    }
    return values;
}

// The catalogue rows a start-up passes for keys the file lacks: those of the
// catalogues the program installs.
const app::CatalogueRows kCatalogueRows{8, 51, 2, 8};

void ReadFresh(const QString& path, const QString& locale) {
    platform::IniClearCache();
    ResetToStart();
    app::ReadSettings(path, locale, kCatalogueRows);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InstallBoxCounter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ForgetAtEnd forget;
    const QString path = fuzz::ScratchFile(QStringLiteral("config.ini"), fuzz::Bytes(data, size));
    const QString locale = QString::fromLatin1(kLocales[size % std::size(kLocales)]);
    const int boxes = fuzz::BoxCount();

    ReadFresh(path, locale);
    fuzz::Check(fuzz::BoxCount() == boxes, "reading the settings asked the operator", fuzz::LastBox());
    fuzz::Check(PollInterval >= 5 && PollInterval <= 1000, "poll interval outside 5..1000",
                QString::number(PollInterval));
    fuzz::Check(ReplyTimeout >= 1000 && ReplyTimeout <= 30000, "reply time-out outside 1000..30000",
                QString::number(ReplyTimeout));
    fuzz::Check(LanguageCode == "eng" || LanguageCode == "ita" || LanguageCode == "fra",
                "a language the program does not speak", LanguageCode);
    const int portBefore = ComPort;
    const std::vector<int> read = Snapshot();
    const QString language = LanguageCode;
    fuzz::Check(portBefore == 0, "the port setting took effect", QString::number(portBefore));

    app::WriteSettings(path);
    fuzz::Check(fuzz::BoxCount() == boxes, "writing the settings failed", fuzz::LastBox());
    // The next start reads the file long after this shutdown wrote it.
    fuzz::DateLongAgo(path);

    ReadFresh(path, locale);
    fuzz::Check(Snapshot() == read && LanguageCode == language,
                "the settings written at shutdown read back otherwise");
    return 0;
}
