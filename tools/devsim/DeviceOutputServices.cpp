// The services on the box's output: the output lists, one per input on a
// remultiplexer or one shared by both inputs, and "GETLISTCHANNEL",
// "SERVICEADD", "SERVICEREMOVE" and "SERVICERESET".
#include <algorithm>
#include <set>

#include "Device.h"
#include "DeviceReplies.h"

namespace devsim {

// Gives a copy, so callers can't change the output through it. On a shared output the side is
// ignored and the entries of both inputs come back; otherwise only those whose source is the side.
std::vector<Device::OnOutput> Device::OutputList(int side) const {
    if (SharedOutputList()) return onOutput_;
    std::vector<OnOutput> list;
    for (const auto& entry : onOutput_)
        if (entry.source == side) list.push_back(entry);
    return list;
}

// The pointer refers into the input's own list and holds only while that list is unchanged. It is
// null when the input has no such service.
const Service* Device::FindService(int side, int id) const {
    for (const auto& service : inputs_[side].services)
        if (service.id == id) return &service;
    return nullptr;
}

std::string Device::GetListChannel(const std::vector<std::string>& values) const {
    const auto side = SideOnly(values);
    if (!side) return std::string(kBadValues);
    const auto list = OutputList(*side);
    // An empty output is answered with an error, not with a count of zero.
    if (list.empty()) return ErrorReply(code::NotReady);
    const bool cam = settings_.ci == "CAM";
    std::set<int> used;
    // Every id on the list is collected before the first line is written, so a replacement id
    // can't clash with an entry further down.
    for (const auto& entry : list) used.insert(entry.id);
    std::set<int> seen;
    std::string reply = "OK " + Num(static_cast<std::int64_t>(list.size())) + std::string(kEol);
    for (const auto& entry : list) {
        // An entry can outlast its service in the input's list; it is then still listed, with type
        // "D" and an empty name.
        const Service* service = FindService(entry.source, entry.id);
        std::vector<std::string> fields = {Num(entry.id), service ? service->type : "D",
                                           service ? service->name : ""};
        fields.push_back(Num(entry.lcn));
        if (SharedOutputList()) {
            // Both inputs share one output: a service id that an earlier line
            // already carries goes out under a new id.
            int newId = 0;
            if (seen.count(entry.id)) {
                // The first line with an id keeps it and later ones are moved. Id 100 (0x0064)
                // becomes 0x8064, or 32868, and if that is taken the search goes on to 32869.
                newId = 0x8000 | (entry.id & 0x7FFF);
                while (used.count(newId)) newId = (newId + 1) & 0xFFFF;
                // Reserves the new id against the lines that follow.
                used.insert(newId);
            }
            seen.insert(entry.id);
            fields.push_back(Num(entry.decrypt));
            fields.push_back(Num(entry.source));
            fields.push_back(newId ? "1" : "0");
            fields.push_back(Num(newId));
        } else if (settings_.remuxFullLines) {
            // Gives the line the same eight fields as on a shared output; the last two stay 0
            // because no id is replaced here.
            for (const int field : {entry.decrypt, entry.source, 0, 0}) fields.push_back(Num(field));
        } else if (cam) {
            fields.push_back(Num(entry.decrypt));
        }
        reply += JoinValues(fields) + std::string(kEol);
    }
    return reply;
}

// Works in two stages: the values are checked first, then the state of the input, so a malformed
// command is reported as such even during a download. An accepted command either changes an
// existing entry or appends one.
std::string Device::ServiceAdd(const std::vector<std::string>& values, std::int64_t nowMs) {
    const bool cam = settings_.ci == "CAM";
    // SplitEditSide gets a copy it may change; what it leaves is read from index 0 as the id, the
    // channel number and, with a CAM, the descrambling flag.
    std::vector<std::string> v = values;
    const auto target = SplitEditSide(v, cam ? 3 : 2);
    if (target.error) return ErrorReply(target.error);
    const int side = target.side;
    const auto id = ParseInRange(v[0], 0, 65535);
    const auto lcn = ParseInRange(v[1], 0, 999);
    // Without a CAM the flag is a fixed 0, so the shared check below passes and the entry is
    // stored undescrambled.
    const auto decrypt = cam ? ParseInRange(v[2], 0, 1) : std::optional<std::int64_t>(0);
    if (!id || !lcn || !decrypt) return ErrorReply(code::BadCommand);
    const auto phase = PhaseOf(side, nowMs);
    if (phase == ListPhase::Acquiring || phase == ListPhase::Searching || phase == ListPhase::Downloading)
        return ErrorReply(code::Busy);
    if (phase == ListPhase::NoSignal || !FindService(side, static_cast<int>(*id)))
        return ErrorReply(code::NoSuchService);
    const int wantDecrypt = *decrypt ? 1 : 0;
    // Runs before the capacity check, so an entry can still be changed when the output is full.
    // The source is compared too, because both inputs may carry the same id.
    for (auto& entry : onOutput_) {
        if (entry.source != side || entry.id != *id) continue;
        // A service already on the output takes a new channel number or
        // descrambling; the same values again are refused.
        if (entry.lcn == *lcn && entry.decrypt == wantDecrypt) return ErrorReply(code::AlreadyThere);
        entry.lcn = static_cast<int>(*lcn);
        entry.decrypt = wantDecrypt;
        return std::string(kOk);
    }
    // On a shared output the entries of both inputs count towards the limit; otherwise each side
    // has the limit to itself.
    if (OutputList(side).size() >= static_cast<std::size_t>(kOutputCapacity))
        return ErrorReply(code::FullList);
    onOutput_.push_back({side, static_cast<int>(*id), static_cast<int>(*lcn), wantDecrypt});
    return std::string(kOk);
}

// Unlike ServiceAdd, this doesn't look the service up on the input, so an entry can still be
// removed when the input has no signal.
std::string Device::ServiceRemove(const std::vector<std::string>& values, std::int64_t nowMs) {
    std::vector<std::string> v = values;
    const auto target = SplitEditSide(v, 1);
    if (target.error) return ErrorReply(target.error);
    const auto id = ParseInRange(v[0], 0, 65535);
    if (!id) return ErrorReply(code::BadCommand);
    const auto phase = PhaseOf(target.side, nowMs);
    if (phase == ListPhase::Acquiring || phase == ListPhase::Searching || phase == ListPhase::Downloading)
        return ErrorReply(code::Busy);
    // On a shared output this looks at both inputs' entries, so a side with none of its own passes
    // here and ends at the search below.
    if (OutputList(target.side).empty()) return ErrorReply(code::EmptyList);
    const auto found = std::find_if(onOutput_.begin(), onOutput_.end(), [&](const OnOutput& entry) {
        return entry.source == target.side && entry.id == *id;
    });
    // The same code with which ServiceAdd refuses unchanged values.
    if (found == onOutput_.end()) return ErrorReply(code::AlreadyThere);
    onOutput_.erase(found);
    return std::string(kOk);
}

// Only a running lock or download blocks the reset. An input without a signal can be cleared, and
// clearing a side that has no entries also answers OK.
std::string Device::ServiceReset(const std::vector<std::string>& values, std::int64_t nowMs) {
    const auto side = SideOnly(values);
    if (!side) return ErrorReply(code::OutOfRange);
    const auto phase = PhaseOf(*side, nowMs);
    if (phase == ListPhase::Acquiring || phase == ListPhase::Searching || phase == ListPhase::Downloading)
        return ErrorReply(code::Busy);
    // On a shared output this clears the services of that input only.
    std::erase_if(onOutput_, [&](const OnOutput& entry) { return entry.source == *side; });
    return std::string(kOk);
}

}  // namespace devsim
