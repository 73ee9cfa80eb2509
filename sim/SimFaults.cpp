/*
 * Turns fault specifications written as text into Fault records and back, and maps command short
 * names to SimCommand values. ParseFault splits the text with SplitParts and looks the first
 * part's name up in kFaultNames. It then checks and converts the value with ParseNumber, and reads
 * any trailing count and command filter. DescribeFault writes the same form back, so a parsed
 * fault can be logged and parsed again. CommandName and CommandFromName both convert by index, so
 * they rely on kCommandNames listing names in the same order as the SimCommand enumerators.
 */
#include "sim/SimFaults.h"

#include <array>
#include <sstream>
#include <vector>

namespace tarnex::sim {

namespace {

// Indexed by the SimCommand value, so the order here must follow the enum; if there were fewer
// names than kSimCommandCount, the remaining entries would be null pointers.
constexpr std::array<const char*, kSimCommandCount> kCommandNames{
    "identify", "write", "read", "end", "eeprom", "register", "setclock",
    "readclock", "input", "key", "imei", "unknown", "badframe"};

// One row of the name table; needsValue says whether the NAME=VALUE form is required (true) or
// forbidden (false).
struct FaultName {
    const char* name;
    FaultKind kind;
    bool needsValue;
};

constexpr FaultName kFaultNames[] = {
    {"no-reply", FaultKind::NoReply, false},
    {"short-reply", FaultKind::ShortReply, false},
    {"bad-checksum", FaultKind::BadChecksum, false},
    {"wrong-echo", FaultKind::WrongEcho, false},
    {"write-status", FaultKind::WriteStatus, true},
    {"lowercase-hex", FaultKind::LowercaseHex, false},
    {"garbage-before-reply", FaultKind::GarbageBeforeReply, false},
    {"hangup-after", FaultKind::HangupAfter, true},
    {"stall-after-reply", FaultKind::StallAfterReply, true},
    {"corrupt-read", FaultKind::CorruptRead, true},
    {"delay", FaultKind::Delay, true},
};

// Splits on spaces, tabs and colons and drops empty pieces, so "write-status=7:2:write" and
// "write-status=7 2  write" both give three parts; '=' is not a separator, so a value stays
// attached to its name.
std::vector<std::string> SplitParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == ':') {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

// Accepts decimal, or hexadecimal with a 0x or 0X prefix, and succeeds only if the whole text is
// consumed: "12ab" and "0x" fail, and anything std::stoll rejects or that overflows long long is
// turned into false by the catch.
bool ParseNumber(const std::string& text, long long& out)
{
    if (text.empty())
        return false;
    try {
        std::size_t used = 0;
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        out = std::stoll(text, &used, hex ? 16 : 10); // 0x.. for addresses
        return used == text.size();
    } catch (...) {
        return false;
    }
}

} // namespace

// No range check: command must be a real enumerator.
const char* CommandName(SimCommand command)
{
    return kCommandNames[static_cast<std::size_t>(command)];
}

// Exact, case-sensitive linear search; "unknown" and "badframe" match too, since they are in the
// table.
std::optional<SimCommand> CommandFromName(const std::string& name)
{
    for (std::size_t i = 0; i < kCommandNames.size(); ++i)
        if (name == kCommandNames[i])
            return static_cast<SimCommand>(i);
    return std::nullopt;
}

// Returns the fault, or std::nullopt with a message in error. Example: "write-status=7:2:write"
// gives parts "write-status=7", "2" and "write". The name splits at '=' into write-status and 7,
// and 7 lies within 0-255. The count then sets remaining to 2, and "write" sets only to
// WriteMemory.
std::optional<Fault> ParseFault(const std::string& text, std::string& error)
{
    const auto parts = SplitParts(text);
    if (parts.empty()) {
        error = "no fault named";
        return std::nullopt;
    }
    std::string name = parts[0];
    std::string value;
    // Only the first '=' of the first part splits; any later '=' stays in the value and then fails
    // number parsing.
    if (const auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
    }
    const FaultName* found = nullptr;
    // The loop does not stop at a match, so if a name appeared twice the last row would win.
    for (const auto& f : kFaultNames)
        if (name == f.name)
            found = &f;
    if (!found) {
        error = "unknown fault '" + name + "'";
        return std::nullopt;
    }
    Fault fault;
    fault.kind = found->kind;
    if (found->needsValue && value.empty()) {
        error = name + " needs a value: " + name + "=...";
        return std::nullopt;
    }
    if (!found->needsValue && !value.empty()) {
        error = name + " takes no value";
        return std::nullopt;
    }
    if (fault.kind == FaultKind::CorruptRead) {
        // The dash search starts at index 1, so a leading minus sign stays with the first number
        // and the negativity check below rejects it. "264-270" gives from 264 and to 270, while a
        // lone "0x108" gives a one-address range.
        const auto dash = value.find('-', 1);
        long long from = 0, to = 0;
        if (dash == std::string::npos) {
            if (!ParseNumber(value, from)) {
                error = "corrupt-read wants ADDR or ADDR-ADDR";
                return std::nullopt;
            }
            to = from;
        } else if (!ParseNumber(value.substr(0, dash), from) || !ParseNumber(value.substr(dash + 1), to)) {
            error = "corrupt-read wants ADDR or ADDR-ADDR";
            return std::nullopt;
        }
        // Limited to 24 bits, the width of the three address bytes read from requests.
        if (from < 0 || to < from || to > 0xFFFFFF) {
            error = "corrupt-read range out of order or beyond 24 bits";
            return std::nullopt;
        }
        fault.from = static_cast<std::uint32_t>(from);
        fault.to = static_cast<std::uint32_t>(to);
    } else if (found->needsValue) {
        long long v = 0;
        // write-status becomes a status byte, hence 0-255; hangup-after, stall-after-reply and
        // delay allow up to 1000000.
        const long long most = fault.kind == FaultKind::WriteStatus ? 255 : 1000000;
        if (!ParseNumber(value, v) || v < 0 || v > most) {
            error = name + " value must be 0-" + std::to_string(most);
            return std::nullopt;
        }
        fault.value = static_cast<int>(v);
    }
    // Count and command may come in either order; a number is a count and a known name is a
    // filter, and if either is given twice the last one wins.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        long long count = 0;
        if (ParseNumber(parts[i], count)) {
            if (count < 1) {
                error = "count must be 1 or more";
                return std::nullopt;
            }
            fault.remaining = static_cast<int>(count);
        } else if (const auto command = CommandFromName(parts[i])) {
            fault.only = command;
        } else {
            error = "'" + parts[i] + "' is neither a count nor a command name";
            return std::nullopt;
        }
    }
    return fault;
}

// Writes the kind name, then "=from-to" for corrupt-read or "=value" for the four kinds that take
// one. It adds the count only when limited (remaining not -1), then the command filter if set.
// Example: value 7, two remaining and only WriteMemory print "write-status=7 2 write". The count
// shown is what is left, so a fault part-way through use shows the replies it will still spoil.
std::string DescribeFault(const Fault& fault)
{
    std::ostringstream out;
    for (const auto& f : kFaultNames)
        if (f.kind == fault.kind)
            out << f.name;
    if (fault.kind == FaultKind::CorruptRead)
        out << '=' << fault.from << '-' << fault.to;
    else if (fault.kind == FaultKind::WriteStatus || fault.kind == FaultKind::HangupAfter ||
             fault.kind == FaultKind::StallAfterReply || fault.kind == FaultKind::Delay)
        out << '=' << fault.value;
    if (fault.remaining >= 0)
        out << ' ' << fault.remaining;
    if (fault.only)
        out << ' ' << CommandName(*fault.only);
    return out.str();
}

// The names and forms here are kept in step with kFaultNames and ParseFault by hand.
const char* FaultHelp()
{
    return "  no-reply               take the request in, answer nothing\n"
           "  short-reply            leave the final CR off the reply\n"
           "  bad-checksum           checksum byte off by one\n"
           "  wrong-echo             alter the echoed address/count (or the command byte)\n"
           "  write-status=N         refuse WriteMemory with status N (nothing is stored)\n"
           "  lowercase-hex          send the reply's hex digits in lower case\n"
           "  garbage-before-reply   put stray characters ahead of the reply\n"
           "  hangup-after=N         answer N requests, then hang the line up\n"
           "  stall-after-reply=N    once the N-th reply is on its way, take nothing more\n"
           "                         from the program: its next write never completes\n"
           "  corrupt-read=A-B       alter ReadMemory data at addresses A..B (checksum valid)\n"
           "  delay=MS               start the reply MS milliseconds late\n"
           "A fault may be followed by a count (how many replies it spoils) and a command\n"
           "name it is limited to: identify write read end eeprom register setclock\n"
           "readclock input key imei. Example: --fault \"write-status=7 1 write\".\n";
}

} // namespace tarnex::sim
