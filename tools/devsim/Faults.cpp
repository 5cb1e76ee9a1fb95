/*
 * Decides for each received command whether it is carried out and answered, and then bends the
 * reply's bytes and timing to match. Next() counts the command against the line-wide faults,
 * ForCommand() refines that decision by command word, and ShapeReply() turns the finished decision
 * and the real reply into timed pieces. Standing faults and "next N" counts share one settings
 * record, and the counts run down in it as commands arrive. The "every Nth" counters are kept
 * beside it and have to be reloaded whenever that record is replaced. Pulling the adapter is only
 * signalled here, through flags that are cleared once read.
 */
#include "Faults.h"

#include "Device.h"

namespace devsim {

bool FaultPlan::Counter::Hit() {
    // An inactive counter doesn't count at all, and the check also keeps zero out of the modulo
    // below. With every = 3, calls 3, 6 and 9 hit.
    if (every <= 0) return false;
    return ++seen % every == 0;
}

namespace {

// The settings writes that can be refused or left unanswered, each with the
// names of its two faults.
struct WordFault {
    std::string_view word, refuseName, noReplyName;
    // Pointers to members let the constant table name a count without being tied to one settings
    // object; they are applied to settings_ where used.
    int FaultSettings::*refuse;
    int FaultSettings::*noReply;
};
constexpr WordFault kSettingsWrites[] = {
    {"SETNIT", "nit-refuse", "nit-no-reply", &FaultSettings::nitRefuse, &FaultSettings::nitNoReply},
    {"SETCAMWORKINGMODE", "cam-config-refuse", "cam-config-no-reply", &FaultSettings::camConfigRefuse,
     &FaultSettings::camConfigNoReply},
    {"MODE", "mode-refuse", "mode-no-reply", &FaultSettings::modeRefuse, &FaultSettings::modeNoReply},
    {"SETMODE", "setmode-refuse", "setmode-no-reply", &FaultSettings::setModeRefuse,
     &FaultSettings::setModeNoReply},
};

}  // namespace

// The pointer leads into settings_, so writing through it changes the live count that ForCommand()
// uses up. Null means the name is no such fault, and Set() then tries its remaining names.
int* FaultPlan::WordCount(std::string_view name) {
    if (name == "tuner-no-reply") return &settings_.tunerNoReply;
    if (name == "channel-no-reply") return &settings_.channelNoReply;
    if (name == "channel-unreadable") return &settings_.channelUnreadable;
    if (name == "version-refuse") return &settings_.versionRefuse;
    if (name == "cam-mode-read-refuse") return &settings_.camModeReadRefuse;
    if (name == "nit-read-refuse") return &settings_.nitReadRefuse;
    if (name == "tuner-read-no-reply") return &settings_.tunerReadNoReply;
    if (name == "output-list-line-cut") return &settings_.outputListLineCut;
    for (const WordFault& fault : kSettingsWrites) {
        if (name == fault.refuseName) return &(settings_.*fault.refuse);
        if (name == fault.noReplyName) return &(settings_.*fault.noReply);
    }
    return nullptr;
}

FaultPlan::FaultPlan(FaultSettings settings) : settings_(settings) { Load(); }

// Next() reads the counters, not the settings, so the "every" values must be copied over before
// they take effect. unplugDue_ is left alone here.
void FaultPlan::Load() {
    noReply_ = {settings_.noReplyEvery, 0};
    error_ = {settings_.errorEvery, 0};
    garbage_ = {settings_.garbageEvery, 0};
    junk_ = {settings_.junkEvery, 0};
    noEol_ = {settings_.noEolEvery, 0};
    sinceUnplugSet_ = 0;
}

bool FaultPlan::Set(std::string_view name, std::int64_t value) {
    // The upper limit makes the cast to int below lossless.
    if (value < 0 || value > 100'000'000) return false;
    const int v = static_cast<int>(value);
    if (name == "no-reply-every") {
        // Setting and counter change together: Settings() shows the first, Next() obeys the
        // second. Assigning {v, 0} also restarts the count, even for an unchanged value.
        settings_.noReplyEvery = v, noReply_ = {v, 0};
    } else if (name == "error-every") {
        settings_.errorEvery = v, error_ = {v, 0};
    } else if (name == "garbage-every") {
        settings_.garbageEvery = v, garbage_ = {v, 0};
    } else if (name == "junk-every") {
        settings_.junkEvery = v, junk_ = {v, 0};
    } else if (name == "no-eol-every") {
        settings_.noEolEvery = v, noEol_ = {v, 0};
    } else if (name == "split") {
        settings_.split = v;
    } else if (name == "delay-ms") {
        settings_.delayMs = v;
    } else if (name == "silent") {
        settings_.silent = v != 0;
    } else if (name == "list-not-ready") {
        settings_.listNotReady = v;
    } else if (name == "list-downloading") {
        settings_.listDownloading = v;
    } else if (name == "add-refuse") {
        settings_.addRefuse = v;
    } else if (name == "add-no-reply") {
        settings_.addNoReply = v;
    } else if (name == "remove-no-reply") {
        settings_.removeNoReply = v;
    } else if (name == "tuner-refuse") {
        settings_.tunerRefuse = v;
    } else if (int* count = WordCount(name)) {
        *count = v;
    } else if (name == "no-lock") {
        settings_.noLock = v != 0;
    } else if (name == "unplug-after") {
        settings_.unplugAfter = v, sinceUnplugSet_ = 0;
    } else {
        return false;
    }
    return true;
}

bool FaultPlan::SetWordDelay(std::string_view word, std::int64_t ms) {
    if (word.empty() || ms < 0 || ms > 100'000'000) return false;
    // Zero removes the entry, so the map holds only words that are really delayed.
    if (ms == 0)
        settings_.wordDelayMs.erase(std::string(word));
    else
        settings_.wordDelayMs[std::string(word)] = static_cast<int>(ms);
    return true;
}

bool FaultPlan::IsWordFault(std::string_view name) {
    return name == "delay-word" || name == "refuse-word" || name == "no-reply-word" ||
           name == "unreadable-word";
}

bool FaultPlan::SetWordFault(std::string_view name, std::string_view word, std::int64_t value) {
    if (name == "delay-word") return SetWordDelay(word, value);
    // The name check matters for the last branch below, which would otherwise treat an unknown
    // name as "no-reply-word".
    if (!IsWordFault(name) || word.empty() || value < 0 || value > 100'000'000) return false;
    const std::string key(word);
    if (name == "refuse-word") {
        // Since 0 means off, a refusal with error code 0 can't be set.
        if (value == 0)
            settings_.wordRefuseCode.erase(key);
        else
            settings_.wordRefuseCode[key] = static_cast<int>(value);
    } else {
        auto& words = name == "unreadable-word" ? settings_.wordUnreadable : settings_.wordNoReply;
        if (value == 0)
            words.erase(key);
        else
            words.insert(key);
    }
    return true;
}

void FaultPlan::AllOff() {
    settings_ = {};
    Load();
    // Load() doesn't touch this flag, so an unplug already due but not yet collected has to be
    // dropped here.
    unplugDue_ = false;
}

FaultDecision FaultPlan::Next() {
    FaultDecision decision;
    // Every counter sees every command, so "every Nth" means the Nth command
    // since the fault was set, whatever the other faults do.
    const bool noReply = noReply_.Hit(), error = error_.Hit();
    decision.garbage = garbage_.Hit();
    decision.junk = junk_.Hit();
    decision.noEol = noEol_.Hit();
    if (settings_.unplugAfter > 0 && ++sinceUnplugSet_ >= settings_.unplugAfter) {
        unplugDue_ = true;
        // Zeroing the setting makes the fault happen once; a value of 3 raises the flag on the
        // third command, answered or not.
        settings_.unplugAfter = 0;
        sinceUnplugSet_ = 0;
    }
    if (settings_.silent || noReply) {
        decision.execute = decision.answer = false;
    } else if (error) {
        // The answer flag stays true, since ShapeReply() still has to send the error text.
        decision.execute = false;
        decision.error = true;
    }
    return decision;
}

FaultDecision FaultPlan::ForCommand(std::string_view word, FaultDecision decision) {
    // A command the line faults already swallowed or refused is left so.
    if (!decision.execute) return decision;
    // Looked up before the returns below, so a refused or unreadable word is late as well.
    if (const auto late = settings_.wordDelayMs.find(word); late != settings_.wordDelayMs.end())
        decision.delayMs = late->second;
    // A word the box never answers, or always refuses, leaves the counts of
    // its "next N" faults as they are.
    if (settings_.wordNoReply.contains(word)) {
        decision.execute = decision.answer = false;
        return decision;
    }
    if (const auto refused = settings_.wordRefuseCode.find(word); refused != settings_.wordRefuseCode.end()) {
        decision.execute = false;
        decision.replyInstead = "ERROR " + std::to_string(refused->second) + "\r\n";
        return decision;
    }
    if (settings_.wordUnreadable.contains(word)) {
        decision.everyLineCut = true;
        return decision;
    }
    // Uses up one of the remaining hits and reports whether there was one; at 0 it leaves the
    // count alone.
    const auto take = [](int& remaining) {
        if (remaining <= 0) return false;
        --remaining;
        return true;
    };
    if (word == "GETLISTTUNER") {
        // The else matters: only one count is spent per command. With 2 "not ready" and 1
        // "downloading" set, four reads get ERROR 16, 16, 41 and then the real list.
        if (take(settings_.listNotReady))
            decision.replyInstead = "ERROR 16\r\n";
        else if (take(settings_.listDownloading))
            decision.replyInstead = "ERROR 41\r\n";
    } else if (word == "SERVICEADD") {
        if (take(settings_.addNoReply))
            decision.answer = false;
        else if (take(settings_.addRefuse))
            decision.replyInstead = "ERROR 64\r\n";
    } else if (word == "SERVICEREMOVE") {
        if (take(settings_.removeNoReply)) decision.answer = false;
    } else if (word == "TUNER") {
        if (take(settings_.tunerNoReply))
            decision.answer = false;
        else if (take(settings_.tunerRefuse))
            decision.replyInstead = "ERROR 2\r\n";
    } else if (word == "CHANNEL") {
        if (take(settings_.channelNoReply)) decision.answer = false;
    } else if (word == "GETCHANNEL") {
        if (take(settings_.channelUnreadable)) decision.firstFieldOnly = true;
    } else if (word == "VERSION") {
        if (take(settings_.versionRefuse)) decision.replyInstead = "ERROR 99\r\n";
    } else if (word == "GETCAMWORKINGMODE") {
        if (take(settings_.camModeReadRefuse)) decision.replyInstead = "ERROR 99\r\n";
    } else if (word == "GETNIT") {
        if (take(settings_.nitReadRefuse)) decision.replyInstead = "ERROR 99\r\n";
    } else if (word == "GETTUNER") {
        if (take(settings_.tunerReadNoReply)) decision.answer = false;
    } else if (word == "GETLISTCHANNEL") {
        if (take(settings_.outputListLineCut)) decision.firstLineCut = true;
    } else {
        for (const WordFault& fault : kSettingsWrites) {
            if (word != fault.word) continue;
            if (take(settings_.*fault.noReply))
                decision.answer = false;
            else if (take(settings_.*fault.refuse))
                decision.replyInstead = "ERROR 99\r\n";
        }
    }
    // The branches above set only the reply side; this turns a replaced or missing reply into a
    // command not done. The cut flags leave execution on, as the real reply is needed for cutting.
    if (!decision.replyInstead.empty() || !decision.answer) decision.execute = false;
    return decision;
}

bool FaultPlan::SetUnplugOn(std::string_view word) {
    if (word.find_first_of(" \t") != std::string_view::npos) return false;
    // An empty word gets past the blank check and switches the fault off; another word replaces
    // the previous one.
    settings_.unplugOnWord = std::string(word);
    return true;
}

bool FaultPlan::UnplugOn(std::string_view word) {
    // Without the empty check, an empty command word would match the switched-off state.
    if (settings_.unplugOnWord.empty() || word != settings_.unplugOnWord) return false;
    settings_.unplugOnWord.clear();
    return true;
}

bool FaultPlan::UnplugDue() {
    const bool due = unplugDue_;
    unplugDue_ = false;
    return due;
}

std::string GarbageLine(std::mt19937& random) {
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyz#$%&*+-/=?@^_~ ";
    // sizeof counts the terminating zero, so the last usable index is two below it. The set also
    // holds no comma, so the noise never looks like separated fields.
    std::uniform_int_distribution<int> length(8, 24), pick(0, sizeof kChars - 2);
    std::string line;
    for (int i = length(random); i > 0; --i) line += kChars[pick(random)];
    return line + "\r\n";
}

std::string JunkBytes(std::mt19937& random) {
    std::uniform_int_distribution<int> length(1, 8), byte(0, 255);
    std::string junk;
    // The count falls only when a byte is kept, so a skipped CR or LF doesn't shorten the result.
    for (int i = length(random); i > 0;) {
        const int b = byte(random);
        if (b == '\r' || b == '\n') continue;
        junk += static_cast<char>(b);
        --i;
    }
    return junk;
}

std::vector<Piece> ShapeReply(std::string reply, const FaultDecision& decision, const FaultSettings& settings,
                              std::int64_t nowMs, std::mt19937& random) {
    if (!decision.answer) return {};
    if (decision.error) reply = std::string(kUnknownCommand);
    // Comes after the error text and would override it, though ForCommand() adds no replacement to
    // a command Next() has refused.
    if (!decision.replyInstead.empty()) reply = decision.replyInstead;
    if (const auto comma = reply.find(','); decision.firstFieldOnly && comma != std::string::npos)
        reply = reply.substr(0, comma) + "\r\n";
    if (decision.firstLineCut) {
        // The line after the head ("OK n") keeps its first field only; a
        // reply of one line (an empty list's error) stays as it is.
        const auto from = reply.find("\r\n");
        // A missing line end is passed on as npos through all three searches, so nothing is cut.
        // Otherwise "OK 2", "7,A,T", "8,B,R" becomes "OK 2", "7", "8,B,R".
        const auto end = from == std::string::npos ? from : reply.find("\r\n", from + 2);
        const auto comma = end == std::string::npos ? end : reply.find(',', from + 2);
        // The comma found may belong to a later line, hence the comparison with this line's end.
        if (comma != std::string::npos && comma < end) reply.erase(comma, end - comma);
    }
    if (decision.everyLineCut) {
        // Each line keeps what stands before its first comma.
        std::string cut;
        for (std::size_t from = 0; from < reply.size();) {
            std::size_t end = reply.find("\r\n", from);
            // The end lies past the CR LF, so each step moves forward; a last line without one
            // runs to the end of the reply.
            end = end == std::string::npos ? reply.size() : end + 2;
            const std::string line = reply.substr(from, end - from);
            const auto comma = line.find(',');
            cut += comma == std::string::npos ? line : line.substr(0, comma) + "\r\n";
            from = end;
        }
        reply = cut;
    }
    // Done before the noise is added, so only the reply itself loses its line end and a garbage
    // line keeps its own.
    if (decision.noEol && reply.size() >= 2 && reply.ends_with("\r\n")) reply.resize(reply.size() - 2);
    if (decision.junk) reply = JunkBytes(random) + reply;
    // With both kinds of noise the garbage line goes first, then the junk bytes on the same line
    // as the reply.
    if (decision.garbage) reply = GarbageLine(random) + reply;
    std::vector<Piece> pieces;
    // The general and the per-word delay add up: 200 and 300 make the reply start 500 ms after
    // nowMs.
    const std::int64_t start = nowMs + settings.delayMs + decision.delayMs;
    if (settings.split <= 0 || reply.size() <= static_cast<std::size_t>(settings.split)) {
        if (!reply.empty()) pieces.push_back({reply, start});
        return pieces;
    }
    std::int64_t due = start;
    // Twelve bytes with a split of 5 leave as 5, 5 and 2 bytes, due at start, 5 ms and 10 ms
    // later.
    for (std::size_t at = 0; at < reply.size(); at += settings.split, due += kSplitPauseMs)
        pieces.push_back({reply.substr(at, settings.split), due});
    return pieces;
}

}  // namespace devsim
