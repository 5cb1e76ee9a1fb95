/*
 * Turns the start options and the lines typed on stdin into plain values the caller can act on, or
 * into an error text for the operator. ParseArguments walks the options once, filling the device
 * settings directly and gathering faults in a local FaultPlan whose settings are copied out at the
 * end. ParseControl splits one line into words and returns a ControlLine; it changes no device and
 * no fault plan itself. Both share WordValue, WordValueForm and IsFaultName, so a fault of one
 * command word is written the same way in both places. Parsing stops at the first error, and a
 * failed command line yields no Config.
 */
#include "CommandLine.h"

#include <algorithm>
#include <utility>

#include "Wire.h"

namespace devsim {

namespace {

// A fault's name: one the fault plan takes, or the module's presence, which
// the box itself keeps.
bool IsFaultName(std::string_view name) { return name == "cam-inserted" || FaultPlan().Set(name, 0); }

// A text that goes into a reply field: a comma or a line end would change the
// reply's shape, so neither is accepted.
bool FieldText(std::string_view text) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative there, compare
    // below 0x20 and be refused as a control character. A tab is refused too; an empty text
    // passes.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == ',' || static_cast<unsigned char>(c) < 0x20; });
}

// A text of the reply that may hold commas, as a name does (the module's
// name, the working-mode word): the reply then has more fields than its
// shape. A line end would end the reply, so none is accepted.
bool NameText(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// "WORD:VALUE" of a fault of one command word (delay-word: ms, refuse-word:
// the error code, no-reply-word and unreadable-word: 1 on, 0 off): a
// command word and a whole number. The faults that are only on or off take
// the word alone for on.
std::optional<std::pair<std::string, std::int64_t>> WordValue(std::string_view name, std::string_view text) {
    // The last colon splits, so the word itself may hold colons: "A:B:5" gives the word "A:B" and
    // the value 5.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos && (name == "no-reply-word" || name == "unreadable-word") &&
        !text.empty() &&
        text.find_first_of(" \t") == std::string_view::npos)
        return std::pair{std::string(text), std::int64_t{1}};
    // A missing colon is an error for delay-word and refuse-word, which have no default value; a
    // leading colon would leave the command word empty.
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view word = text.substr(0, colon);
    // Control lines are already split at blanks, so this matters for the command line, where a
    // quoted argument can hold one.
    if (word.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
    const auto value = ParseInRange(text.substr(colon + 1), 0, 100'000'000);
    if (!value) return std::nullopt;
    return std::pair{std::string(word), *value};
}

// What the value of a fault of one command word must look like, for the operator.
std::string WordValueForm(std::string_view name) {
    // These are sentence fragments: the callers put them after "must be" or "is", hence no capital
    // and no full stop.
    if (name == "delay-word") return "a command word, \":\" and a whole number of ms";
    if (name == "refuse-word") return "a command word, \":\" and the error code (0: off)";
    return "a command word, alone or with \":1\" (on) or \":0\" (off)";
}

// Exact, case-sensitive comparison. An empty word is accepted only where the list names "" itself.
bool OneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// "T,P,D,C": the four CAM timings, each as the 32-bit field the box reports.
bool CamTimers(std::string_view text, std::int64_t (&timings)[4]) {
    // Read into a local array first, so a bad third or fourth number leaves the caller's timings
    // untouched.
    std::int64_t read[4];
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',');
        // A comma must follow the first three numbers and must not follow the fourth. "1,2,3"
        // fails at i == 2 for want of a comma, "1,2,3,4,5" at i == 3 because one is left.
        if ((comma == std::string_view::npos) != (i == 3)) return false;
        // For the last number comma is npos, and substr then takes the rest of the text.
        const auto timing = ParseInRange(text.substr(0, comma), 0, 2'147'483'647);
        if (!timing) return false;
        read[i] = *timing;
        if (comma != std::string_view::npos) text = text.substr(comma + 1);
    }
    std::copy(std::begin(read), std::end(read), std::begin(timings));
    return true;
}

}  // namespace

std::string Usage() {
    // Written by hand: the option names repeat those ParseArguments compares, and the defaults in
    // parentheses repeat the initial values of DeviceSettings, so a change there has to be made
    // here as well.
    return "usage: devsim [options]\n"
           "Opens a pseudo-terminal, prints its device path and answers there as the transmodulator.\n"
           "  --link PATH            keep PATH a symlink to the pty\n"
           "  --strict-gates         refuse the commands the versions do not offer\n"
           "  --hard 3.10 --soft 4.00 --serial 000123\n"
           "  --input1 SAT|DVB-SAT|DTT|DVB-DTT|ASI   --input2 NONE|SAT|DVB-SAT|DTT|DVB-DTT|ASI\n"
           "  --output DVB-T|DVB-C|DVB-S  (--output2, if given, must name the same kind)\n"
           "  --ci CAM|FREE  --cam-module NAME  --mode WORD  --remux-full-lines\n"
           "  --services N (20)  --download-ms MS (3000)  --working-mode2 N (0)  --log FILE|-\n"
           "  --cam-timers T,P,D,C (3000,1000,500,100)\n"
           "  --no-reply-every N --error-every N --garbage-every N --junk-every N --no-eol-every N\n"
           "  --split N --delay-ms MS --delay-word WORD:MS --silent --unplug-after N --unplug-on WORD\n"
           "  --refuse-word WORD:CODE --no-reply-word WORD --unreadable-word WORD\n"
           "  --list-not-ready N --list-downloading N --add-refuse N --add-no-reply N --remove-no-reply N\n"
           "  --tuner-refuse N --tuner-no-reply N --channel-no-reply N --channel-unreadable N\n"
           "  --version-refuse N --cam-mode-read-refuse N --nit-read-refuse N --no-lock 1\n"
           "  --tuner-read-no-reply N --output-list-line-cut N\n"
           "  --nit-refuse N --cam-config-refuse N --mode-refuse N --setmode-refuse N\n"
           "  --nit-no-reply N --cam-config-no-reply N --mode-no-reply N --setmode-no-reply N\n"
           "stdin: fault NAME VALUE | faults off | unplug | replug | quit\n";
}

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
    Config config;
    FaultPlan faults;
    // Kept only for the comparison after the loop; Config has no place for a second output.
    std::string output2;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (name == "-h" || name == "--help") {
            // Parsing goes on after a help option, so a bad argument later in the line still
            // returns an error instead of a Config with help set.
            config.help = true;
            continue;
        }
        if (!name.starts_with("--")) return {std::nullopt, "unexpected argument \"" + name + "\""};
        // Only the first "=" splits, so "--link=/tmp/a=b" gives the value "/tmp/a=b". "--input2="
        // gives an empty value, which counts as given and does not take the next argument.
        if (const auto eq = name.find('='); eq != std::string::npos) {
            // The value must be cut out before name is shortened, since both come from the same
            // string.
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const std::string option = name.substr(2);
        // The options without a value are handled before the value is fetched; otherwise they
        // would swallow the argument after them.
        if (option == "silent") {
            if (value) return {std::nullopt, "--silent takes no value"};
            faults.Set("silent", 1);
            continue;
        }
        if (option == "strict-gates") {
            if (value) return {std::nullopt, "--strict-gates takes no value"};
            config.device.strictGates = true;
            continue;
        }
        if (option == "remux-full-lines") {
            if (value) return {std::nullopt, "--remux-full-lines takes no value"};
            config.device.remuxFullLines = true;
            continue;
        }
        if (!value) {
            if (i + 1 >= args.size()) return {std::nullopt, name + " needs a value"};
            // The next argument is taken whatever it looks like, which lets "--log -" work.
            // Advancing i keeps the loop from reading it again as an option.
            value = args[++i];
        }
        const std::string& text = *value;
        // Captures text by reference and is used only within this pass of the loop. The lower
        // bound is fixed at 0, so negative numbers are refused for the options that use it.
        const auto number = [&](std::int64_t high) { return ParseInRange(text, 0, high); };
        DeviceSettings& d = config.device;
        if (option == "link") {
            config.link = text;
        } else if (option == "log") {
            config.log = text;
        } else if (option == "hard" || option == "soft" || option == "serial") {
            // Device::Version puts these three into its reply as they stand, so their text has to
            // be checked here.
            if (!FieldText(text))
                return {std::nullopt, name + " must not hold a comma or a control character"};
            if (option == "hard") d.hard = text;
            if (option == "soft") d.soft = text;
            if (option == "serial") d.serial = text;
        } else if (option == "mode" || option == "cam-module") {
            if (!NameText(text)) return {std::nullopt, name + " must not hold a control character"};
            if (option == "mode") d.mode = text;
            // The device holds the module name as Windows-1252 bytes, while the argument is taken
            // as UTF-8. The working-mode word above is stored unconverted.
            if (option == "cam-module") d.camModule = Utf8ToCp1252(text);
        } else if (option == "input1") {
            // InputKindOf turns an unknown word into InputKind::None, so without this list a
            // mistyped word would quietly become a missing input.
            if (!OneOf(text, {"SAT", "DVB-SAT", "DTT", "DVB-DTT", "ASI", ""}))
                return {std::nullopt, "--input1 must be SAT, DVB-SAT, DTT, DVB-DTT, ASI or empty"};
            d.input[0] = text;
        } else if (option == "input2") {
            // "NONE" makes a one-input box. An empty word does not: InputKindOf reads it as a
            // satellite input, so the box then has two.
            if (!OneOf(text, {"NONE", "SAT", "DVB-SAT", "DTT", "DVB-DTT", "ASI", ""}))
                return {std::nullopt, "--input2 must be NONE, SAT, DVB-SAT, DTT, DVB-DTT, ASI or empty"};
            d.input[1] = text;
        } else if (option == "output" || option == "output2") {
            // The Device constructor falls back to DVB-T for a word it does not know; refusing it
            // here keeps a typing error from starting the wrong kind of box.
            if (!OutputKindOf(text)) return {std::nullopt, name + " must be DVB-T, DVB-C, DVB-S or empty"};
            (option == "output" ? d.output : output2) = text;
        } else if (option == "ci") {
            if (!OneOf(text, {"CAM", "FREE", ""})) return {std::nullopt, "--ci must be CAM, FREE or empty"};
            d.ci = text;
        } else if (option == "unplug-on") {
            // The empty word stands for no fault, so it is refused as a start option, where there
            // is nothing yet to end.
            if (text.empty() || !faults.SetUnplugOn(text))
                return {std::nullopt, "--unplug-on must be a command word"};
        } else if (FaultPlan::IsWordFault(option)) {
            // Two steps: WordValue checks the form and range, then the plan itself may still
            // refuse the word or value. Both failures give the same message.
            const auto fault = WordValue(option, text);
            if (!fault || !faults.SetWordFault(option, fault->first, fault->second))
                return {std::nullopt, name + " must be " + WordValueForm(option)};
        } else if (option == "services") {
            const auto n = number(2000);
            if (!n) return {std::nullopt, "--services must be a whole number from 0 to 2000"};
            // The upper bound fits an int, so the cast loses nothing; the same holds for the two
            // options below.
            d.services = static_cast<int>(*n);
        } else if (option == "download-ms") {
            const auto n = number(3'600'000);
            if (!n) return {std::nullopt, "--download-ms must be a whole number from 0 to 3600000"};
            d.downloadMs = static_cast<int>(*n);
        } else if (option == "working-mode2") {
            const auto n = number(255);
            if (!n) return {std::nullopt, "--working-mode2 must be a whole number from 0 to 255"};
            d.workingMode2 = static_cast<int>(*n);
        } else if (option == "output-rate") {
            const auto n = number(65'535);
            if (!n) return {std::nullopt, "--output-rate must be a whole number from 0 to 65535"};
            // Set only when the option is given. The device tests for presence, not for zero, so
            // "--output-rate 0" really sets the rate to 0, while leaving it out keeps the
            // channel's own default.
            d.outputRate = *n;
        } else if (option == "output-frequency") {
            const auto n = number(10'000'000);
            if (!n)
                return {std::nullopt, "--output-frequency must be a whole number of kHz from 0 to 10000000"};
            d.outputFrequencyKhz = *n;
        } else if (option == "cam-timers") {
            if (!CamTimers(text, d.camTimings))
                return {std::nullopt,
                        "--cam-timers must be four whole numbers from 0 to 2147483647, "
                        "separated by commas"};
        } else if (option != "cam-inserted" && IsFaultName(option)) {
            // Reached by the remaining faults, those with a plain number. "cam-inserted" is kept
            // out because FaultPlan does not hold it, so as a start option it ends as unknown.
            const auto n = number(100'000'000);
            if (!n || !faults.Set(option, *n)) return {std::nullopt, name + " must be a whole number from 0"};
        } else {
            return {std::nullopt, "unknown option " + name};
        }
    }
    // The "VERSION" reply names one output kind, which both channels share.
    if (!output2.empty() && output2 != config.device.output)
        return {std::nullopt,
                "--output2 must name the same kind as --output: the box reports one output kind"};
    // Taken after the loop, when the plan holds what the whole command line asked for.
    config.faults = faults.Settings();
    return {config, ""};
}

namespace {

// "set NAME VALUES": one of the box's own values, changed by other means.
// The values (which may hold blanks) are checked when they are set.
ControlLine SetLine(const std::vector<std::string_view>& words) {
    ControlLine result;
    // The word "set", a name and at least one value make three words.
    if (words.size() < 3) {
        result.kind = ControlLine::Kind::Invalid;
        result.error = "set needs a name and its values";
        return result;
    }
    if (!Device::IsOwnValueName(words[1])) {
        result.kind = ControlLine::Kind::Invalid;
        result.error = "set: unknown value \"" + std::string(words[1]) + "\"";
        return result;
    }
    result.kind = ControlLine::Kind::Set;
    result.name = std::string(words[1]);
    // The values are joined again with one blank after each, so runs of blanks shrink and the text
    // ends in a blank: "set nit1 1   5" gives "1 5 ".
    for (std::size_t i = 2; i < words.size(); ++i) result.values += std::string(words[i]) + " ";
    return result;
}

}  // namespace

// The words are views into the caller's line, valid only while it lives; what the result keeps is
// copied into strings.
ControlLine ParseControl(std::string_view line) {
    std::vector<std::string_view> words;
    line = Trim(line);
    while (!line.empty()) {
        const auto blank = line.find_first_of(" \t");
        words.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos) break;
        // The rest starts with the blank just found. Trim has to remove it, or the next search
        // would find it at 0 again and the loop would never end.
        line = Trim(line.substr(blank));
    }
    ControlLine result;
    // A blank line is no error: the result still has its initial Kind::Empty.
    if (words.empty()) return result;
    const auto invalid = [&](std::string why) {
        result.kind = ControlLine::Kind::Invalid;
        result.error = std::move(why);
        return result;
    };
    const auto only = [&](ControlLine::Kind kind) {
        result.kind = kind;
        return result;
    };
    // The word count is part of the match, so "quit now" does not quit but falls through to the
    // unknown-line error at the end.
    if (words.size() == 1 && words[0] == "unplug") return only(ControlLine::Kind::Unplug);
    if (words.size() == 1 && words[0] == "replug") return only(ControlLine::Kind::Replug);
    if (words.size() == 1 && words[0] == "quit") return only(ControlLine::Kind::Quit);
    if (words.size() == 2 && words[0] == "faults" && words[1] == "off")
        return only(ControlLine::Kind::FaultsOff);
    // Another box on the same line: the cable moved to it, the port stays.
    if (words[0] == "serial") {
        if (words.size() != 2) return invalid("serial needs one serial number");
        result.kind = ControlLine::Kind::Serial;
        result.name = std::string(words[1]);
        return result;
    }
    if (words[0] == "set") return SetLine(words);
    if (words[0] == "fault") {
        if (words.size() != 3) return invalid("fault needs a name and a value");
        if (FaultPlan::IsWordFault(words[1])) {
            // For "fault delay-word GETNIT:250" the result has the name "delay-word", the word
            // "GETNIT" and the value 250. Only the form is checked here; the plan has not seen the
            // word yet.
            const auto fault = WordValue(words[1], words[2]);
            if (!fault)
                return invalid("the value of " + std::string(words[1]) + " is " + WordValueForm(words[1]));
            result.kind = ControlLine::Kind::Fault;
            result.name = std::string(words[1]);
            result.word = fault->first;
            result.value = fault->second;
            return result;
        }
        if (words[1] == "unplug-on") {
            // "-" ends the fault before its word has come.
            result.kind = ControlLine::Kind::Fault;
            result.name = std::string(words[1]);
            // value stays 0 for this fault; the word alone carries the setting, and an empty one
            // means none.
            result.word = words[2] == "-" ? std::string() : std::string(words[2]);
            return result;
        }
        // Word faults and unplug-on have returned by now, as their values are not plain numbers.
        // Unlike on the command line, "cam-inserted" is accepted here.
        if (!IsFaultName(words[1])) return invalid("unknown fault \"" + std::string(words[1]) + "\"");
        const auto value = ParseInRange(words[2], 0, 100'000'000);
        if (!value) return invalid("the value of a fault is a whole number from 0");
        result.kind = ControlLine::Kind::Fault;
        result.name = std::string(words[1]);
        result.value = *value;
        return result;
    }
    // Also reached by a known word with the wrong number of words after it, such as "faults"
    // alone; the message names only the first word.
    return invalid("unknown control line \"" + std::string(words[0]) + "\"");
}

}  // namespace devsim
