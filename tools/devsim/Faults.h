#pragma once
// Line faults of the simulated box: ignored commands, error replies, noise
// before a reply, a missing line end, replies in pieces, late replies and a
// pulled adapter. All of them can be combined and changed while it runs.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace devsim {

struct FaultSettings {
    int noReplyEvery = 0;  // ignore every Nth command (neither done nor answered)
    int errorEvery = 0;    // refuse every Nth command with an error reply
    int garbageEvery = 0;  // a line of printable noise before every Nth reply
    int junkEvery = 0;     // a few binary bytes in front of every Nth reply
    int noEolEvery = 0;    // every Nth reply without its final CR LF
    int split = 0;         // replies written in pieces of this many bytes
    int delayMs = 0;       // every reply starts this late
    // The replies of one command word start this much later still, by word
    // ("GETNIT" for both sides' NIT reads).
    std::map<std::string, int, std::less<>> wordDelayMs;
    // Every command of one word refused with this error code and not done,
    // or neither done nor answered, for as long as the fault stands (a box
    // whose firmware refuses or never answers that one command). By word, as
    // the delay: "GETMODE" names both the output-mode and the working-mode
    // read.
    std::map<std::string, int, std::less<>> wordRefuseCode;
    std::set<std::string, std::less<>> wordNoReply;
    // Every command of one word answered with each line of its reply cut
    // after its first field (the head "OK 20" of a list stays whole), which
    // the configurator cannot read; the command is done.
    std::set<std::string, std::less<>> wordUnreadable;
    int unplugAfter = 0;  // the adapter is pulled after this many commands (once)
    // The adapter is pulled the moment a command of this word has arrived:
    // the box does it, and its reply is lost with the line (once; "" none).
    std::string unplugOnWord;
    bool silent = false;  // nothing is done and nothing answered
    // Faults of one command word, each for the next N such commands.
    int listNotReady = 0;     // "GETLISTTUNER" answered "not ready" (ERROR 16)
    int listDownloading = 0;  // "GETLISTTUNER" answered "downloading" (ERROR 41)
    int addRefuse = 0;        // "SERVICEADD" refused as busy (ERROR 64), not done
    int addNoReply = 0;       // "SERVICEADD" neither done nor answered
    int removeNoReply = 0;    // "SERVICEREMOVE" neither done nor answered
    int tunerRefuse = 0;      // "TUNER" refused as values out of range (ERROR 2), not done
    int tunerNoReply = 0;     // "TUNER" neither done nor answered
    int channelNoReply = 0;   // "CHANNEL" neither done nor answered

    // Reads answered so that the configurator cannot take them.
    int channelUnreadable = 0;  // "GETCHANNEL" answered with its first field only
    int versionRefuse = 0;      // "VERSION" refused (ERROR 99)
    int camModeReadRefuse = 0;  // "GETCAMWORKINGMODE" refused (ERROR 99)
    int nitReadRefuse = 0;      // "GETNIT" refused (ERROR 99)
    int tunerReadNoReply = 0;   // "GETTUNER" neither done nor answered
    int outputListLineCut = 0;  // "GETLISTCHANNEL" answered with its first service line cut to its id

    // Settings writes refused (ERROR 99) or neither done nor answered.
    int nitRefuse = 0, nitNoReply = 0;              // "SETNIT"
    int camConfigRefuse = 0, camConfigNoReply = 0;  // "SETCAMWORKINGMODE"
    int modeRefuse = 0, modeNoReply = 0;            // "MODE" (output mode)
    int setModeRefuse = 0, setModeNoReply = 0;      // "SETMODE microchip" (input routing)
    bool noLock = false;                            // no input locks, whatever it is tuned to
};

inline constexpr int kSplitPauseMs = 5;  // between two pieces of a split reply

// What happens to one received command.
struct FaultDecision {
    bool execute = true;  // the box acts on the command
    bool answer = true;   // and something goes back on the line
    bool error = false;   // the error reply instead of the real one
    bool garbage = false;
    bool junk = false;
    bool noEol = false;
    int delayMs = 0;           // the reply of this command word starts this much later
    std::string replyInstead;  // answered with this instead of the real reply, not done

    bool firstFieldOnly = false;  // the real reply cut after its first field
    bool firstLineCut = false;    // the first line after the reply's head cut after its first field
    bool everyLineCut = false;    // every line of the reply cut after its first field
};

class FaultPlan {
public:
    explicit FaultPlan(FaultSettings settings = {});

    // Sets one fault by its option name without dashes ("no-reply-every",
    // "silent" ...); a value of 0 turns it off. False for an unknown name or a
    // negative value. Every count starts again from the next command.
    bool Set(std::string_view name, std::int64_t value);
    // The replies of `word` start `ms` late (0: on time again), on top of
    // delay-ms. False for an empty word or a negative delay.
    bool SetWordDelay(std::string_view word, std::int64_t ms);
    // The faults of one command word by their option name: "delay-word"
    // (value: ms), "refuse-word" (value: the error code), "no-reply-word"
    // and "unreadable-word" (value: 1 on); a value of 0 turns the fault off
    // for the word. False for another name, an empty word or a negative
    // value.
    bool SetWordFault(std::string_view name, std::string_view word, std::int64_t value);
    // Whether `name` is one of the faults SetWordFault takes.
    static bool IsWordFault(std::string_view name);
    void AllOff();
    const FaultSettings& Settings() const { return settings_; }

    // Counts one received command and tells what happens to it.
    FaultDecision Next();
    // Applies the faults of one command word to what Next() decided.
    FaultDecision ForCommand(std::string_view word, FaultDecision decision);
    // True once, right after the command that reaches the unplug count.
    bool UnplugDue();
    // The adapter is pulled when the next command of `word` arrives; "" no
    // longer. False for a word holding a blank.
    bool SetUnplugOn(std::string_view word);
    // True once, for the command of the unplug word; the fault is then over.
    bool UnplugOn(std::string_view word);

private:
    struct Counter {
        int every = 0;
        int seen = 0;
        bool Hit();
    };
    void Load();
    // The count of a "next N" fault of one command word by its name.
    int* WordCount(std::string_view name);

    FaultSettings settings_;
    Counter noReply_, error_, garbage_, junk_, noEol_;
    int sinceUnplugSet_ = 0;
    bool unplugDue_ = false;
};

// One piece of bytes to write, not before `dueMs`.
struct Piece {
    std::string bytes;
    std::int64_t dueMs = 0;
};

// Turns a reply into the pieces that go on the line at `nowMs`.
std::vector<Piece> ShapeReply(std::string reply, const FaultDecision& decision, const FaultSettings& settings,
                              std::int64_t nowMs, std::mt19937& random);

// The noise of the garbage fault: printable, never holding "OK", "ERROR" or
// "TIMEOUT" (no capital letters), ended by CR LF.
std::string GarbageLine(std::mt19937& random);
// The bytes of the junk fault: 1 to 8 bytes of any value but CR and LF.
std::string JunkBytes(std::mt19937& random);

}  // namespace devsim
