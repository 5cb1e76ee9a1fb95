#include "common/ParserFuzz.h"

#include <fuzzer/FuzzedDataProvider.h>

#include "common/FuzzSupport.h"
#include "link/Parsers.h"
#include "link/ReplyFields.h"
#include "model/DeviceModel.h"
#include "model/Settings.h"
#include "platform/Ini.h"

namespace fuzz {

namespace {

using namespace model;

// The types a version reply can name, the empty one a device that has not
// answered yet leaves, and one no device names.
const char* const kInputTypes[] = {"SAT", "DVB-SAT", "DTT", "DVB-DTT", "ASI", "NONE", "", "CABLE"};
const char* const kOutputTypes[] = {"DVB-T", "DVB-C", "DVB-S", "", "NONE"};
const char* const kCiTypes[] = {"CAM", "FREE", ""};
// Around every version threshold the parsers use, and versions that are no
// number.
const char* const kVersions[] = {"0.00", "2.20", "2.33", "2.43", "2.49", "2.50", "2.99",
                                 "3.00", "3.10", "4.00", "10.5", "",     "x",    "1,5"};

QString Pick(FuzzedDataProvider& input, const char* const* values, std::size_t count) {
    return QString::fromLatin1(values[input.ConsumeIntegralInRange<std::size_t>(0, count - 1)]);
}

template <std::size_t N>
QString Pick(FuzzedDataProvider& input, const char* const (&values)[N]) {
    return Pick(input, values, N);
}

// Some channel entries of the catalogue lists the tuner and channel parsers
// look names up in, with the empty last element the lists keep.
QStringList CatalogueEntries(FuzzedDataProvider& input) {
    static const char* const entries[] = {"CH21,474,-,-,2", "CH22,482.000,-,-,2", ", , , ", "X", "CH5,177.5"};
    QStringList list;
    const int count = input.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < count; ++i) list.push_back(Pick(input, entries));
    list.push_back(QString());
    return list;
}

}  // namespace

int RunParser(const std::uint8_t* data, std::size_t size, const Parser& parse, int highestResult) {
    FuzzedDataProvider input(data, size);
    ResetToStart();
    devlink::LastLockState = input.ConsumeIntegralInRange<std::uint8_t>(0, 2);
    DecimalSeparator = input.ConsumeBool() ? QStringLiteral(".") : QStringLiteral(",");
    for (int side = 0; side < 2; ++side) {
        InputType[side] = Pick(input, kInputTypes);
        OutputType[side] = Pick(input, kOutputTypes);
        InputData[side].DttChannelEntries = CatalogueEntries(input);
    }
    OutputData[0].DvbtChannelEntries = CatalogueEntries(input);
    OutputData[0].DvbcChannelEntries = CatalogueEntries(input);
    CiType = Pick(input, kCiTypes);
    DualInput = input.ConsumeBool() ? True : False;
    HardVersion = Pick(input, kVersions);
    SoftVersion = Pick(input, kVersions);
    SerialNumber = input.ConsumeBool() ? QStringLiteral("12345") : QString();
    ParserCall call;
    call.side = input.ConsumeIntegralInRange<int>(0, 1);
    call.shownInputTab = input.ConsumeIntegralInRange<int>(-1, 1);

    // The reply as the framing hands it over: Windows-1252 text.
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    QString reply = platform::DecodeWindows1252(QByteArray::fromStdString(bytes));
    const devlink::ReplyKind kind = devlink::ClassifyReply(reply);
    const int result = parse(reply, call);
    Check(result >= 0 && result <= highestResult, "a result the parser does not give",
          QString::number(result));
    if (kind == devlink::ReplyKind::TimedOut)
        Check(result == devlink::ParseFailed, "a time-out reply was not a time-out");
    if (kind == devlink::ReplyKind::Error)
        Check(result == devlink::ParseError, "an error reply was not an error");
    return result;
}

}  // namespace fuzz
