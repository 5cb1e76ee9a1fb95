// The STATUS reply: when it parses and the input the operator looks at
// changed its lock, that input's tuning and lists are asked for again.
#include <cstddef>
#include <cstdint>

#include "common/FuzzSupport.h"
#include "common/ParserFuzz.h"
#include "link/Parsers.h"
#include "model/DeviceModel.h"
#include "model/Requests.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t lockBefore = 0;
    fuzz::ParserCall used;
    const int result = fuzz::RunParser(data, size, [&](QString& reply, const fuzz::ParserCall& call) {
        lockBefore = devlink::LastLockState;
        used = call;
        return devlink::ParseStatus(reply, call.side, call.shownInputTab);
    });
    if (result == devlink::ParseOk && devlink::LastLockState != lockBefore) {
        fuzz::Check(used.shownInputTab == used.side, "the lock of an input not shown was followed");
        fuzz::Check(model::IsRaised(model::CommandReadTuner[used.side]) &&
                        model::IsRaised(model::CommandReadListTuner[used.side]) &&
                        model::IsRaised(model::CommandReadListChannel[used.side]),
                    "a lock change did not ask for the tuning and the lists");
    }
    return 0;
}
