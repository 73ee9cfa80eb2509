/*
 * Parses and carries out control lines against the emulated controller's state. Control runs the
 * commands whose helpers lock mutex_ themselves (save, load, stats) without the lock, since the
 * mutex is not recursive. Every other command goes to ControlLocked with the lock held. Small
 * helpers split words, read bounded numbers and convert bytes to and from hex text; every answer
 * starts with "ok" or "error:".
 */
#include "sim/ControllerSim.h"

#include "link/LinkFrameCodec.h"
#include "sim/SimWallClock.h"

#include <algorithm>
#include <sstream>

// The control language: one line in, one line of answer out.
namespace tarnex::sim {

namespace codec = tarnex::LinkFrameCodec;

namespace {

// Splits on any run of whitespace, so extra spaces are ignored and an all-blank line yields no
// words.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Decimal ("09" is nine), or hexadecimal with 0x.
bool ToInt(const std::string& text, long long& out, long long low, long long high)
{
    // Accepted only if the whole text was consumed and the value lies in [low, high]. So "12x" and
    // "0x" fail and "0x1F" reads as 31; a non-number throws and is caught as failure.
    try {
        std::size_t used = 0;
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        out = std::stoll(text, &used, hex ? 16 : 10);
        return used == text.size() && out >= low && out <= high;
    } catch (...) {
        return false;
    }
}

std::string Hex(const Byte* bytes, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += codec::HexDigitOf(static_cast<unsigned>(bytes[i]) >> 4);
        out += codec::HexDigitOf(bytes[i]);
    }
    return out;
}

// Either letter case is accepted; an odd length or any non-hex character fails. For example,
// "0a1B" gives 0x0A and 0x1B, and an empty text gives no bytes and succeeds.
bool FromHex(const std::string& text, std::vector<Byte>& out)
{
    if (text.size() % 2 != 0)
        return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto nib = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        const int hi = nib(text[i]), lo = nib(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<Byte>(hi * 16 + lo));
    }
    return true;
}

} // namespace

const char* ControllerSim::ControlHelp()
{
    return "  set version TEXT        firmware version text (up to 8 characters)\n"
           "  set network N           GSM state byte 0-255 (0-5 have texts in the program)\n"
           "  set input N VALUE       raw value 0-255 of input N (1-8, as \"Вход N\")\n"
           "  set imei TEXT           the 20 characters of the IMEI reply\n"
           "  set clock YY MM DD hh mm   set the running clock\n"
           "  set runtime N           run-time word (FlashSaveArea bytes 0-1), check byte kept\n"
           "  key HEX16 | key none    hold a touch-memory key to the reader, or take it away\n"
           "  fault SPEC | fault none add a fault (see the list of faults), or clear them all\n"
           "  faults                  list the faults in force\n"
           "  peek ADDR [COUNT]       memory bytes as hex (COUNT up to 1848)\n"
           "  poke ADDR HEX...        write memory bytes\n"
           "  load FILE | save [FILE] controller memory from / to a *.cnt file\n"
           "  status                  version, GSM state, clock, key, faults\n"
           "  stats | reset-stats     requests counted per command\n"
           "  hangup                  hang the line up (like pulling the adapter)\n"
           "  quit                    stop (saving to --save FILE if given)\n";
}

std::string ControllerSim::Control(const std::string& line)
{
    const auto words = Words(line);
    // SaveFile (via Image), LoadFile (via SetImage) and StatsLine lock mutex_ themselves, so they
    // must run before the lock below, or the thread would block on its own mutex.
    if (!words.empty() && (words[0] == "save" || words[0] == "load")) {
        // File work outside the lock: the line keeps being served meanwhile.
        std::string error;
        if (words[0] == "save") {
            // Without a name the --save file is used; if that is empty too, the command fails.
            const std::string path = words.size() > 1 ? words[1] : settings_.saveFile;
            if (path.empty())
                return "error: save needs a FILE (no --save given)";
            return SaveFile(path, error) ? "ok saved " + path : "error: " + error;
        }
        if (words.size() != 2)
            return "error: load needs a FILE";
        return LoadFile(words[1], error) ? "ok loaded " + words[1] : "error: " + error;
    }
    if (!words.empty() && words[0] == "stats")
        return "ok " + StatsLine();
    std::lock_guard lock(mutex_);
    return ControlLocked(line);
}

std::string ControllerSim::ControlLocked(const std::string& line)
{
    const auto w = Words(line);
    if (w.empty())
        return "error: empty command";
    const std::string& cmd = w[0];
    long long a = 0, b = 0;
    if (cmd == "help")
        return "ok commands: set version|network|input|imei|clock|runtime, key, fault, faults, peek, poke, "
               "load, save, status, stats, reset-stats, hangup, quit";
    if (cmd == "quit") {
        Stop();
        return "ok bye";
    }
    if (cmd == "hangup") {
        // A repeated hangup gets the same answer but does not hang up again.
        if (!hungUp_.load())
            HangUp();
        return "ok hung up";
    }
    if (cmd == "reset-stats") {
        counts_.fill(0);
        return "ok";
    }
    if (cmd == "set" && w.size() >= 2) {
        const std::string& what = w[1];
        if (what == "version" && w.size() == 3 && w[2].size() <= 8) {
            version_ = w[2];
            return "ok version " + version_;
        }
        if (what == "network" && w.size() == 3 && ToInt(w[2], a, 0, 255)) {
            networkState_ = static_cast<int>(a);
            // registeredAt_ is cleared along with the state, so no earlier registration moment is
            // kept beside the new value.
            registeredAt_.reset();
            return "ok network " + std::to_string(a);
        }
        if (what == "input" && w.size() == 4 && ToInt(w[2], a, 1, 8) && ToInt(w[3], b, 0, 255)) {
            // Inputs are numbered 1-8 for the operator and stored from index 0.
            inputs_[static_cast<std::size_t>(a - 1)] = static_cast<Byte>(b);
            return "ok input " + std::to_string(a) + " " + std::to_string(b);
        }
        if (what == "imei" && w.size() >= 3) {
            // The text is taken from the raw line, from the first word after "imei" on, so inner
            // spaces survive. It is cut to 20 characters.
            imei_ = line.substr(line.find(w[2], line.find("imei") + 4));
            if (imei_.size() > 20)
                imei_.resize(20);
            return "ok imei " + imei_;
        }
        if (what == "clock" && w.size() == 7) {
            long long v[5];
            const long long high[5] = {99, 12, 31, 23, 59};
            const long long low[5] = {0, 1, 1, 0, 0};
            for (int i = 0; i < 5; ++i)
                if (!ToInt(w[static_cast<std::size_t>(i + 2)], v[i], low[i], high[i]))
                    return "error: set clock YY MM DD hh mm";
            // YY is read as 2000+YY and the seconds as 0. Resetting clockSetAt_ makes the clock
            // run on from this moment.
            clockBase_ = WallSeconds(2000 + static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                     static_cast<int>(v[3]), static_cast<int>(v[4]), 0);
            clockSetAt_ = Clock::now();
            return "ok";
        }
        if (what == "runtime" && w.size() == 3 && ToInt(w[2], a, 0, 65535)) {
            // Stored low byte first: 4660 (0x1234) puts 0x34 at address 0 and 0x12 at 1. The flash
            // save area's check byte is then recomputed over its kFlashSaveSize bytes.
            memory_[0] = static_cast<Byte>(a & 0xFF);
            memory_[1] = static_cast<Byte>(a >> 8);
            UpdateFlashCheckByte(std::span<Byte>(memory_.data(), kFlashSaveSize));
            return "ok runtime " + std::to_string(a);
        }
        return "error: set version TEXT | network N | input 1-8 VALUE | imei TEXT | clock YY MM DD hh mm | runtime N";
    }
    if (cmd == "key" && w.size() == 2) {
        if (w[1] == "none") {
            key_.reset();
            return "ok key none";
        }
        std::vector<Byte> bytes;
        // Exactly 16 hex digits make the 8 key bytes; the answer repeats the key as Hex writes it.
        if (!FromHex(w[1], bytes) || bytes.size() != 8)
            return "error: key wants 16 hex digits or none";
        std::array<Byte, 8> k{};
        std::copy(bytes.begin(), bytes.end(), k.begin());
        key_ = k;
        return "ok key " + Hex(k.data(), 8);
    }
    if (cmd == "fault") {
        // The spec is everything after the word "fault", passed whole to ParseFault.
        const std::string spec = line.substr(line.find("fault") + 5);
        // Clearing also resumes the program's output, undoing a stall a fault caused.
        if (w.size() == 2 && (w[1] == "none" || w[1] == "clear")) {
            faults_.clear();
            ResumeProgramOutput();
            return "ok no faults";
        }
        std::string error;
        const auto fault = ParseFault(spec, error);
        if (!fault)
            return "error: " + error;
        faults_.push_back(*fault);
        return "ok fault " + DescribeFault(*fault);
    }
    if (cmd == "faults") {
        std::string out = "ok";
        for (const auto& f : faults_)
            out += " [" + DescribeFault(f) + "]";
        return faults_.empty() ? "ok none" : out;
    }
    if (cmd == "peek" && (w.size() == 2 || w.size() == 3) && ToInt(w[1], a, 0, kMemorySize - 1)) {
        b = 1;
        if (w.size() == 3 && !ToInt(w[2], b, 1, kMemorySize))
            return "error: peek ADDR [COUNT]";
        // COUNT is clamped to the end of memory: peek 1840 20 returns 8 bytes, addresses
        // 1840-1847.
        b = std::min<long long>(b, kMemorySize - a);
        return "ok " + Hex(memory_.data() + a, static_cast<std::size_t>(b));
    }
    if (cmd == "poke" && w.size() >= 3 && ToInt(w[1], a, 0, kMemorySize - 1)) {
        std::string hex;
        // Hex may span several words, joined first: "poke 10 AB CD" writes 0xAB at 10 and 0xCD at
        // 11. A write running past address 1847 is refused whole.
        for (std::size_t i = 2; i < w.size(); ++i)
            hex += w[i];
        std::vector<Byte> bytes;
        if (!FromHex(hex, bytes) || a + static_cast<long long>(bytes.size()) > kMemorySize)
            return "error: poke ADDR HEX... within the memory";
        std::copy(bytes.begin(), bytes.end(), memory_.begin() + a);
        return "ok poked " + std::to_string(bytes.size());
    }
    if (cmd == "status") {
        int y, mo, d, h, mi;
        ClockNow(y, mo, d, h, mi);
        char clock[32];
        // Shown day first, then month, year, hour and minute, as ClockNow gives them.
        std::snprintf(clock, sizeof clock, "%02d.%02d.%02d_%02d:%02d", d, mo, y, h, mi);
        std::string out = "ok version=" + version_ + " network=" + std::to_string(networkState_) +
                          " clock=" + clock + " key=" + (key_ ? Hex(key_->data(), 8) : std::string("none")) +
                          " line=" + (hungUp_.load() ? "hung-up" : slavePath_) + " faults=" +
                          std::to_string(faults_.size());
        return out;
    }
    // Every unmatched form ends here with the whole line quoted, including a known command other
    // than set given the wrong arguments.
    return "error: unknown command '" + line + "' (try help)";
}

} // namespace tarnex::sim
