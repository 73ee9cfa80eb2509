/*
 * Implements the controller's side of the request/reply exchange. HandleLine takes a CR-ended line
 * from the line layer and decodes and checks it with LinkFrameCodec, or recognises the literal
 * IMEI query. It counts and logs the request and applies the hangup check. Answer then builds the
 * reply bytes and changes emulated memory, clock, network state or nothing, as the command
 * requires. HandleLine applies the injected faults in a fixed order, appends the checksum, encodes
 * the result, queues it with QueueReply, and drops faults whose count ran out.
 */
#include "sim/ControllerSim.h"

#include "link/LinkFrameCodec.h"
#include "sim/SimWallClock.h"

#include <algorithm>
#include <cstring>
#include <ctime>

// The protocol: a request line checked and decoded, the injected faults applied, and
// the controller's answer to each command.
namespace tarnex::sim {

namespace codec = tarnex::LinkFrameCodec;

namespace {

// Time from RegisterNetwork until the state moves from 3 to 4; Run wakes at that deadline so
// UpdateNetwork acts on time.
constexpr auto kRegistrationTime = std::chrono::seconds(3);

// CR and LF are named, and any other byte outside printable ASCII appears as two hex digits in
// angle brackets. A result over 72 characters is cut to 60 and followed by the raw line's length.
std::string Printable(const std::string& line)
{
    std::string out;
    for (const char c : line) {
        if (c == '\r')
            out += "<CR>";
        else if (c == '\n')
            out += "<LF>";
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<%02X>", static_cast<unsigned char>(c));
            out += buf;
        } else
            out += c;
    }
    if (out.size() > 72)
        out = out.substr(0, 60) + "...(" + std::to_string(line.size()) + " chars)";
    return out;
}

// Request bytes 1-3 as a little-endian 24-bit number: bytes 0x34, 0x12, 0x00 give 0x1234. The
// frame must hold at least four bytes.
std::uint32_t Address(const std::vector<Byte>& f)
{
    return static_cast<std::uint32_t>(f[1]) | (static_cast<std::uint32_t>(f[2]) << 8) |
           (static_cast<std::uint32_t>(f[3]) << 16);
}

// Any byte not listed maps to Unknown; Imei has no byte and comes only from the literal line IMEI.
SimCommand CommandOf(Byte b)
{
    switch (b) {
    case 0x21: return SimCommand::Identify;
    case 0x12: return SimCommand::WriteMemory;
    case 0x02: return SimCommand::ReadMemory;
    case 0x36: return SimCommand::EndProgramming;
    case 0x11: return SimCommand::WriteEeprom;
    case 0x30: return SimCommand::RegisterNetwork;
    case 0x31: return SimCommand::SetClock;
    case 0x32: return SimCommand::ReadClock;
    case 0x34: return SimCommand::ReadInput;
    case 0x35: return SimCommand::ReadTouchKey;
    default: return SimCommand::Unknown;
    }
}

// Commands whose reply repeats request fields right after the command byte; wrong-echo alters byte
// 1 for these and the command byte for all others.
bool HasEcho(SimCommand c)
{
    return c == SimCommand::WriteMemory || c == SimCommand::ReadMemory || c == SimCommand::WriteEeprom ||
           c == SimCommand::ReadInput;
}

} // namespace

// Run calls this on every pass, so the change happens on the first pass after the deadline;
// clearing the deadline makes it happen once.
void ControllerSim::UpdateNetwork(Clock::time_point now)
{
    if (registeredAt_ && now >= *registeredAt_) {
        registeredAt_.reset();
        networkState_ = 4;
        Log("--", "registered in the network (state 4)");
    }
}

// Treats clockBase_ as seconds at the moment of setting and adds the whole seconds elapsed since
// clockSetAt_, so the clock runs on; the result is read as UTC with a two-digit year. A clock set
// to 23:59 and read 90 seconds later shows 00:00 on the next day.
void ControllerSim::ClockNow(int& year, int& month, int& day, int& hour, int& minute) const
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - clockSetAt_).count();
    const std::time_t t = static_cast<std::time_t>(clockBase_ + elapsed);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    year = tm.tm_year % 100;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    hour = tm.tm_hour;
    minute = tm.tm_min;
}

// Reads the request bytes directly; the eeprom offset is printed high byte first and setclock as
// day.month.year hour:minute, from the byte order Answer uses.
std::string ControllerSim::Describe(SimCommand command, const std::vector<Byte>& f) const
{
    char buf[96];
    switch (command) {
    case SimCommand::WriteMemory:
        std::snprintf(buf, sizeof buf, "write addr=%u n=%u", Address(f), f[4]);
        return buf;
    case SimCommand::ReadMemory:
        std::snprintf(buf, sizeof buf, "read addr=%u n=%u", Address(f), f[4]);
        return buf;
    case SimCommand::WriteEeprom:
        std::snprintf(buf, sizeof buf, "eeprom offset=0x%02X%02X n=%u", f[2], f[1], f[3]);
        return buf;
    case SimCommand::SetClock:
        std::snprintf(buf, sizeof buf, "setclock %02u.%02u.%02u %02u:%02u", f[3], f[2], f[1], f[4], f[5]);
        return buf;
    case SimCommand::ReadInput:
        std::snprintf(buf, sizeof buf, "input %u", f[1]);
        return buf;
    default:
        return CommandName(command);
    }
}

void ControllerSim::HandleLine(const std::string& line, Clock::time_point receivedAt)
{
    if (hungUp_.load())
        return;
    SimCommand command = SimCommand::Imei;
    std::vector<Byte> frame;
    // Frame lines are hex pairs, one decoded byte per pair. An odd length, fewer than two bytes,
    // or a last byte that differs from the checksum of the bytes before it all count as BadFrame
    // and get no reply.
    if (line != "IMEI") {
        const std::string withCr = line + "\r";
        frame.resize(line.size() / 2);
        const int n = codec::DecodeFrame(withCr.data(), static_cast<int>(withCr.size()), frame.data());
        if (line.size() % 2 != 0 || n < 2 || codec::FrameChecksum(frame.data(), n - 1) != frame[static_cast<std::size_t>(n - 1)]) {
            ++counts_[static_cast<std::size_t>(SimCommand::BadFrame)];
            Log("<-", Printable(withCr) + "  (unreadable: ignored)");
            return;
        }
        command = CommandOf(frame[0]);
    }
    // Unknown commands are counted too, but even with a good checksum they get no reply.
    ++counts_[static_cast<std::size_t>(command)];
    if (command == SimCommand::Unknown) {
        Log("<-", Printable(line + "\r") + "  (unknown command: ignored)");
        return;
    }
    Log("<-", Printable(line + "\r") + "  " + (frame.empty() ? std::string("imei") : Describe(command, frame)));

    // applies checks that the count is not spent and the command filter matches. take returns the
    // first matching fault of a kind and spends one of its replies if it has a limit; an unlimited
    // fault (-1) is left unchanged.
    auto applies = [&](const Fault& f) { return f.remaining != 0 && (!f.only || *f.only == command); };
    // hangup-after ignores the count and tallies each matching request. The request that arrives
    // after value requests have been answered hangs the line up instead of being answered. With
    // hangup-after=2 the first two requests get replies and the third hangs up; with 0 the first
    // request does.
    for (auto& f : faults_) {
        if (f.kind != FaultKind::HangupAfter || !(!f.only || *f.only == command))
            continue;
        if (f.seen >= f.value) {
            HangUp();
            return;
        }
        ++f.seen;
    }
    auto take = [&](FaultKind kind) -> Fault* {
        for (auto& f : faults_)
            if (f.kind == kind && applies(f)) {
                if (f.remaining > 0)
                    --f.remaining;
                return &f;
            }
        return nullptr;
    };

    std::string text;
    std::vector<std::string> notes;
    // The IMEI reply is plain text, not a hex frame: the stored IMEI padded or cut to 20
    // characters, then CR LF, with no checksum. Only short-reply, garbage-before-reply, delay and
    // no-reply reach it.
    if (command == SimCommand::Imei) {
        text = imei_;
        text.resize(20, ' ');
        text += "\r\n";
    } else {
        bool reply = true;
        // Taken before Answer so Answer can report the injected status and leave memory unchanged.
        Fault* writeStatus = command == SimCommand::WriteMemory ? take(FaultKind::WriteStatus) : nullptr;
        std::vector<Byte> answer = Answer(command, frame, reply, writeStatus);
        // Malformed requests, EndProgramming and commands without an answer stop here, before the
        // later faults are taken.
        if (!reply)
            return;
        if (writeStatus)
            notes.push_back("write-status=" + std::to_string(writeStatus->value));
        // Data starts at answer[5], after the command byte, three address bytes and count.
        // Example: corrupt-read=264-270 on "read addr=260 n=8" covers 260-267, so bytes 264-267 at
        // answer[9] to answer[12] are XORed with a fixed mask. A fault is spent only if it hit a
        // byte. This runs before the checksum is added, so the frame stays valid.
        if (command == SimCommand::ReadMemory) {
            const std::uint32_t address = Address(frame);
            for (auto& f : faults_) {
                if (f.kind != FaultKind::CorruptRead || !applies(f))
                    continue;
                bool hit = false;
                for (std::size_t i = 0; i + 5 < answer.size(); ++i) {
                    const std::uint32_t a = address + static_cast<std::uint32_t>(i);
                    if (a >= f.from && a <= f.to) {
                        answer[5 + i] = static_cast<Byte>(answer[5 + i] ^ 0x5A);
                        hit = true;
                    }
                }
                if (hit) {
                    if (f.remaining > 0)
                        --f.remaining;
                    notes.push_back("corrupt-read");
                }
            }
        }
        // Also before the checksum, so the echo with its low bit flipped still carries a correct
        // checksum.
        if (take(FaultKind::WrongEcho)) {
            const std::size_t at = HasEcho(command) && answer.size() > 1 ? 1 : 0;
            answer[at] = static_cast<Byte>(answer[at] ^ 0x01);
            notes.push_back("wrong-echo");
        }
        answer.push_back(codec::FrameChecksum(answer.data(), static_cast<int>(answer.size())));
        // Incremented after being computed, so the checksum is wrong by one.
        if (take(FaultKind::BadChecksum)) {
            ++answer.back();
            notes.push_back("bad-checksum");
        }
        // Two hex digits per byte plus one more character for the frame ending EncodeFrame writes.
        text.resize(answer.size() * 2 + 1);
        codec::EncodeFrame(answer.data(), static_cast<int>(answer.size()), text.data());
        if (take(FaultKind::LowercaseHex)) {
            for (auto& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            notes.push_back("lowercase-hex");
        }
    }
    // Drops the last character: the LF of an IMEI reply, or the final character of an encoded
    // frame.
    if (take(FaultKind::ShortReply)) {
        text.pop_back();
        notes.push_back("short-reply");
    }
    // Three stray bytes, a NUL, 0xFF and '?', go ahead of the reply.
    if (take(FaultKind::GarbageBeforeReply)) {
        text = std::string("\x00\xFF?", 3) + text;
        notes.push_back("garbage-before-reply");
    }
    auto start = receivedAt;
    // Moves only the start; QueueReply still waits for any earlier reply to finish.
    if (Fault* delay = take(FaultKind::Delay)) {
        start += std::chrono::milliseconds(delay->value);
        notes.push_back("delay=" + std::to_string(delay->value));
    }
    // Taken last, so every other matching fault has already been applied and spent even when
    // nothing is sent.
    const bool silent = take(FaultKind::NoReply) != nullptr;
    // Faults whose count reached zero are removed; unlimited ones (-1) stay.
    faults_.erase(std::remove_if(faults_.begin(), faults_.end(),
                                 [](const Fault& f) { return f.remaining == 0; }),
                  faults_.end());
    std::string noteText;
    for (const auto& n : notes)
        noteText += (noteText.empty() ? "  [fault " : ", ") + n;
    if (!noteText.empty())
        noteText += "]";
    if (silent) {
        Log("->", "(no reply: fault no-reply)" + noteText);
        return;
    }
    Log("->", Printable(text) + "  " + CommandName(command) + " reply" + noteText);
    QueueReply(std::move(text), start);
    // stall-after-reply counts only replies actually queued for matching commands, and stalls when
    // that count equals value.
    for (auto& f : faults_)
        if (f.kind == FaultKind::StallAfterReply && (!f.only || *f.only == command) && ++f.seen == f.value)
            StallProgramOutput();
}

// Builds the reply bytes without their checksum and carries out the command's effect; reply is set
// false when nothing is to be sent.
std::vector<Byte> ControllerSim::Answer(SimCommand command, const std::vector<Byte>& f, bool& reply,
                                        Fault* writeStatus)
{
    // f holds the request with its checksum as the last byte.
    const std::size_t size = f.size();
    auto malformed = [&](const char* why) {
        Log("--", std::string("malformed request, not answered: ") + why);
        reply = false;
        return std::vector<Byte>{};
    };
    switch (command) {
    case SimCommand::Identify: {
        std::vector<Byte> out{0x21, static_cast<Byte>(networkState_)};
        for (std::size_t i = 0; i < 8; ++i)
            out.push_back(i < version_.size() ? static_cast<Byte>(version_[i]) : 0);
        return out;
    }
    case SimCommand::WriteMemory: {
        // A request is the command byte, three address bytes, count, count data bytes and
        // checksum, hence count + 6. The address and count are echoed back whatever the status.
        if (size < 6 || size != static_cast<std::size_t>(f[4]) + 6u)
            return malformed("WriteMemory length does not match its count");
        const std::uint32_t address = Address(f);
        const unsigned n = f[4];
        Byte status = 0;
        // Status precedence: an injected status wins and nothing is stored; next, a count of 0 or
        // over 13 gives 1; next, a write running past kMemorySize gives 2. Only status 0 stores.
        if (writeStatus)
            status = static_cast<Byte>(writeStatus->value);
        else if (n == 0 || n > 13)
            status = 1; // count out of range
        else if (address + n > kMemorySize)
            status = 2; // beyond the memory
        else
            std::copy(f.begin() + 5, f.begin() + 5 + n, memory_.begin() + address);
        return {0x12, f[1], f[2], f[3], f[4], status};
    }
    case SimCommand::ReadMemory: {
        // Exactly the command byte, address, count and checksum. Addresses past kMemorySize read
        // as 0xFF, so a read near the end still returns the full count.
        if (size != 6 || f[4] == 0)
            return malformed("ReadMemory needs address and a count of 1-255");
        const std::uint32_t address = Address(f);
        std::vector<Byte> out{0x02, f[1], f[2], f[3], f[4]};
        for (unsigned i = 0; i < f[4]; ++i)
            out.push_back(address + i < kMemorySize ? memory_[address + i] : 0xFF);
        return out;
    }
    case SimCommand::EndProgramming:
        reply = false;
        Log("--", "programming ended");
        return {};
    case SimCommand::WriteEeprom: {
        // A request is the command byte, two offset bytes (low first), count, data and checksum,
        // hence count + 5. Data lands in memory_ at 0x108 plus the offset. An offset plus count
        // beyond kMainSize gives status 2 and stores nothing.
        if (size < 5 || size != static_cast<std::size_t>(f[3]) + 5u)
            return malformed("WriteEepromBytes length does not match its count");
        const unsigned offset = f[1] | (static_cast<unsigned>(f[2]) << 8);
        const unsigned n = f[3];
        Byte status = 0;
        if (offset + n > kMainSize)
            status = 2;
        else
            std::copy(f.begin() + 4, f.begin() + 4 + n, memory_.begin() + 0x108 + offset);
        return {0x11, f[1], f[2], f[3], status};
    }
    case SimCommand::RegisterNetwork:
        // The reply goes out at once with state 3, and UpdateNetwork sets state 4
        // kRegistrationTime later; the deadline counts from Clock::now(), not from the request's
        // received time.
        networkState_ = 3;
        registeredAt_ = Clock::now() + kRegistrationTime;
        return {0x30};
    case SimCommand::SetClock: {
        // Byte order is year after 2000, month, day, hour, minute; the reply echoes them.
        if (size != 7)
            return malformed("SetClock needs five values");
        clockBase_ = WallSeconds(2000 + f[1], f[2], f[3], f[4], f[5], 0);
        clockSetAt_ = Clock::now();
        return {0x31, f[1], f[2], f[3], f[4], f[5]};
    }
    case SimCommand::ReadClock: {
        // Reply bytes follow the order SetClock takes them in.
        int y, mo, d, h, mi;
        ClockNow(y, mo, d, h, mi);
        return {0x31, static_cast<Byte>(y), static_cast<Byte>(mo), static_cast<Byte>(d), static_cast<Byte>(h),
                static_cast<Byte>(mi)};
    }
    case SimCommand::ReadInput:
        // The input number indexes inputs_, so it must be 0-7.
        if (size != 3 || f[1] > 7)
            return malformed("ReadInput needs an input number 0-7");
        return {0x34, f[1], inputs_[f[1]]};
    case SimCommand::ReadTouchKey: {
        // First data byte says whether a key is present; eight key bytes follow, or eight zeros.
        std::vector<Byte> out{0x35, static_cast<Byte>(key_ ? 1 : 0)};
        for (std::size_t i = 0; i < 8; ++i)
            out.push_back(key_ ? (*key_)[i] : 0);
        return out;
    }
    // Any other command gets no reply; HandleLine answers Imei itself and returns before this for
    // Unknown and BadFrame.
    default:
        reply = false;
        return {};
    }
}

} // namespace tarnex::sim
