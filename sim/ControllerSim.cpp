#include "sim/ControllerSim.h"

#include "image/ConfigFile.h"
#include "link/LinkFrameCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace tarnex::sim {

namespace codec = tarnex::LinkFrameCodec;

namespace {

constexpr std::size_t kLongestLine = 1024;       // longer garbage without CR is dropped
constexpr std::size_t kMostQueuedOutput = 65536; // a far end that never reads
constexpr auto kRegistrationTime = std::chrono::seconds(3);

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

std::uint32_t Address(const std::vector<Byte>& f)
{
    return static_cast<std::uint32_t>(f[1]) | (static_cast<std::uint32_t>(f[2]) << 8) |
           (static_cast<std::uint32_t>(f[3]) << 16);
}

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

bool HasEcho(SimCommand c)
{
    return c == SimCommand::WriteMemory || c == SimCommand::ReadMemory || c == SimCommand::WriteEeprom ||
           c == SimCommand::ReadInput;
}

std::int64_t WallSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<std::int64_t>(::timegm(&tm));
}

} // namespace

ControllerSim::ControllerSim(SimSettings settings) : settings_(std::move(settings))
{
    if (!settings_.fast && settings_.baudRate > 0)
        charTime_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(
            10LL * 1000000000LL / settings_.baudRate)); // start + 8 data + stop bits
    version_ = settings_.version;
    networkState_ = settings_.networkState;
    imei_ = settings_.imei;
    inputs_.fill(128);
    ConfigurationImage image;
    ApplyDefaults(image);
    SetImage(image);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    clockBase_ = WallSeconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec);
    clockSetAt_ = Clock::now();
    started_ = Clock::now();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
    if (!settings_.quiet) {
        if (!settings_.logFile.empty())
            log_ = std::fopen(settings_.logFile.c_str(), "a");
        if (!log_)
            log_ = stderr;
    }
}

ControllerSim::~ControllerSim()
{
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    if (wakeRead_ >= 0)
        ::close(wakeRead_);
    if (wakeWrite_ >= 0)
        ::close(wakeWrite_);
    if (log_ && log_ != stderr)
        std::fclose(log_);
}

std::string ControllerSim::OpenPty()
{
    std::lock_guard lock(mutex_);
    if (master_ >= 0)
        return slavePath_;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        const std::string why = std::strerror(errno);
        if (master >= 0)
            ::close(master);
        throw std::runtime_error("cannot create a pseudo-terminal: " + why);
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        const std::string why = std::strerror(errno);
        ::close(master);
        throw std::runtime_error(std::string("cannot open ") + name + ": " + why);
    }
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B4800);
        ::cfsetospeed(&tio, B4800);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    slave_ = slave;
    slavePath_ = name;
    return slavePath_;
}

std::string ControllerSim::SlavePath() const
{
    std::lock_guard lock(mutex_);
    return slavePath_;
}

bool ControllerSim::HungUp() const
{
    return hungUp_.load();
}

void ControllerSim::Stop()
{
    stop_.store(true);
    if (wakeWrite_ >= 0) {
        const char one = 1;
        [[maybe_unused]] const auto ignored = ::write(wakeWrite_, &one, 1);
    }
}

void ControllerSim::Run(int controlIn, int controlOut)
{
    std::string controlBuffer;
    bool controlOpen = controlIn >= 0;
    while (!stop_.load()) {
        const auto now = Clock::now();
        std::optional<Clock::time_point> wakeAt;
        bool wantWrite = false;
        int master = -1;
        {
            std::lock_guard lock(mutex_);
            UpdateNetwork(now);
            ServeIncoming(now);
            FlushDue(now);
            master = master_;
            auto earlier = [&](Clock::time_point t) {
                if (!wakeAt || t < *wakeAt)
                    wakeAt = t;
            };
            if (!incoming_.empty())
                earlier(incoming_.front().at);
            if (!outgoing_.empty()) {
                if (outgoing_.front().at <= now)
                    wantWrite = true; // the far end's queue is full: wait until it drains
                else
                    earlier(outgoing_.front().at);
            }
            if (registeredAt_)
                earlier(*registeredAt_);
        }

        pollfd fds[3];
        nfds_t n = 0;
        fds[n++] = {wakeRead_, POLLIN, 0};
        const nfds_t masterIndex = master >= 0 ? n : 99;
        if (master >= 0)
            fds[n++] = {master, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0};
        const nfds_t controlIndex = controlOpen ? n : 99;
        if (controlOpen)
            fds[n++] = {controlIn, POLLIN, 0};
        timespec ts{};
        if (wakeAt) {
            const auto left = std::max<Clock::duration>(*wakeAt - Clock::now(), Clock::duration::zero());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            ts.tv_sec = static_cast<time_t>(ns / 1000000000);
            ts.tv_nsec = static_cast<long>(ns % 1000000000);
        }
        const int r = ::ppoll(fds, n, wakeAt ? &ts : nullptr, nullptr);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents & POLLIN) {
            char sink[64];
            while (::read(wakeRead_, sink, sizeof sink) > 0) {
            }
        }
        if (masterIndex < n && fds[masterIndex].revents) {
            std::lock_guard lock(mutex_);
            if (fds[masterIndex].revents & POLLIN)
                ReadMasterBytes(Clock::now());
            else if (fds[masterIndex].revents & (POLLHUP | POLLERR)) {
                // Not expected while our own slave descriptor is open; do not spin on it.
                ::usleep(20000);
            }
        }
        if (controlIndex < n && (fds[controlIndex].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[512];
            const ssize_t got = ::read(controlIn, buf, sizeof buf);
            if (got <= 0) {
                if (got < 0 && (errno == EINTR || errno == EAGAIN))
                    continue;
                controlOpen = false;
                stop_.store(true); // the controlling side has gone: stop serving
                break;
            }
            controlBuffer.append(buf, static_cast<std::size_t>(got));
            for (auto nl = controlBuffer.find('\n'); nl != std::string::npos; nl = controlBuffer.find('\n')) {
                std::string line = controlBuffer.substr(0, nl);
                controlBuffer.erase(0, nl + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (Words(line).empty())
                    continue;
                const std::string answer = Control(line) + "\n";
                if (controlOut >= 0) {
                    std::size_t done = 0;
                    while (done < answer.size()) {
                        const ssize_t w = ::write(controlOut, answer.data() + done, answer.size() - done);
                        if (w <= 0)
                            break;
                        done += static_cast<std::size_t>(w);
                    }
                }
            }
        }
    }
}

void ControllerSim::ReadMasterBytes(Clock::time_point now)
{
    if (master_ < 0)
        return;
    char buf[1024];
    for (;;) {
        const ssize_t got = ::read(master_, buf, sizeof buf);
        if (got <= 0)
            return;
        for (ssize_t i = 0; i < got; ++i) {
            // Each character ends its line time one character after the previous one.
            const auto at = charTime_ == Clock::duration::zero() ? now : std::max(rxFreeAt_, now) + charTime_;
            rxFreeAt_ = at;
            incoming_.push_back({buf[i], at});
        }
    }
}

void ControllerSim::ServeIncoming(Clock::time_point now)
{
    while (!incoming_.empty() && incoming_.front().at <= now) {
        const Timed t = incoming_.front();
        incoming_.pop_front();
        if (t.c == '\r') {
            const std::string line = lineBuffer_;
            lineBuffer_.clear();
            HandleLine(line, t.at);
        } else if (lineBuffer_.size() < kLongestLine) {
            lineBuffer_ += t.c;
        } else {
            Log("<-", "line of more than " + std::to_string(kLongestLine) + " characters without CR dropped");
            lineBuffer_.clear();
        }
    }
}

void ControllerSim::FlushDue(Clock::time_point now)
{
    if (master_ < 0 || outgoing_.empty())
        return;
    std::string due;
    for (const auto& t : outgoing_) {
        if (t.at > now)
            break;
        due += t.c;
    }
    if (due.empty())
        return;
    const ssize_t written = ::write(master_, due.data(), due.size());
    if (written > 0)
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + written);
}

void ControllerSim::QueueReply(std::string text, Clock::time_point start)
{
    start = std::max(start, txFreeAt_);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (outgoing_.size() >= kMostQueuedOutput)
            break;
        const auto at = start + charTime_ * static_cast<long>(i + 1);
        outgoing_.push_back({text[i], at});
    }
    txFreeAt_ = start + charTime_ * static_cast<long>(text.size());
}

void ControllerSim::HangUp()
{
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
    incoming_.clear();
    outgoing_.clear();
    lineBuffer_.clear();
    hungUp_.store(true);
    Log("--", "line hung up");
}

void ControllerSim::UpdateNetwork(Clock::time_point now)
{
    if (registeredAt_ && now >= *registeredAt_) {
        registeredAt_.reset();
        networkState_ = 4;
        Log("--", "registered in the network (state 4)");
    }
}

void ControllerSim::Log(const std::string& direction, const std::string& text)
{
    if (!log_)
        return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::fprintf(log_, "%02d:%02d:%02d +%lld.%03llds %s %s\n", local.tm_hour, local.tm_min, local.tm_sec,
                 static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000), direction.c_str(),
                 text.c_str());
    std::fflush(log_);
}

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
    ++counts_[static_cast<std::size_t>(command)];
    if (command == SimCommand::Unknown) {
        Log("<-", Printable(line + "\r") + "  (unknown command: ignored)");
        return;
    }
    Log("<-", Printable(line + "\r") + "  " + (frame.empty() ? std::string("imei") : Describe(command, frame)));

    auto applies = [&](const Fault& f) { return f.remaining != 0 && (!f.only || *f.only == command); };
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
    if (command == SimCommand::Imei) {
        text = imei_;
        text.resize(20, ' ');
        text += "\r\n";
    } else {
        bool reply = true;
        Fault* writeStatus = command == SimCommand::WriteMemory ? take(FaultKind::WriteStatus) : nullptr;
        std::vector<Byte> answer = Answer(command, frame, reply, writeStatus);
        if (!reply)
            return;
        if (writeStatus)
            notes.push_back("write-status=" + std::to_string(writeStatus->value));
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
        if (take(FaultKind::WrongEcho)) {
            const std::size_t at = HasEcho(command) && answer.size() > 1 ? 1 : 0;
            answer[at] = static_cast<Byte>(answer[at] ^ 0x01);
            notes.push_back("wrong-echo");
        }
        answer.push_back(codec::FrameChecksum(answer.data(), static_cast<int>(answer.size())));
        if (take(FaultKind::BadChecksum)) {
            ++answer.back();
            notes.push_back("bad-checksum");
        }
        text.resize(answer.size() * 2 + 1);
        codec::EncodeFrame(answer.data(), static_cast<int>(answer.size()), text.data());
        if (take(FaultKind::LowercaseHex)) {
            for (auto& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            notes.push_back("lowercase-hex");
        }
    }
    if (take(FaultKind::ShortReply)) {
        text.pop_back();
        notes.push_back("short-reply");
    }
    if (take(FaultKind::GarbageBeforeReply)) {
        text = std::string("\x00\xFF?", 3) + text;
        notes.push_back("garbage-before-reply");
    }
    auto start = receivedAt;
    if (Fault* delay = take(FaultKind::Delay)) {
        start += std::chrono::milliseconds(delay->value);
        notes.push_back("delay=" + std::to_string(delay->value));
    }
    const bool silent = take(FaultKind::NoReply) != nullptr;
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
}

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
        if (size < 6 || size != static_cast<std::size_t>(f[4]) + 6u)
            return malformed("WriteMemory length does not match its count");
        const std::uint32_t address = Address(f);
        const unsigned n = f[4];
        Byte status = 0;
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
        networkState_ = 3;
        registeredAt_ = Clock::now() + kRegistrationTime;
        return {0x30};
    case SimCommand::SetClock: {
        if (size != 7)
            return malformed("SetClock needs five values");
        clockBase_ = WallSeconds(2000 + f[1], f[2], f[3], f[4], f[5], 0);
        clockSetAt_ = Clock::now();
        return {0x31, f[1], f[2], f[3], f[4], f[5]};
    }
    case SimCommand::ReadClock: {
        int y, mo, d, h, mi;
        ClockNow(y, mo, d, h, mi);
        return {0x31, static_cast<Byte>(y), static_cast<Byte>(mo), static_cast<Byte>(d), static_cast<Byte>(h),
                static_cast<Byte>(mi)};
    }
    case SimCommand::ReadInput:
        if (size != 3 || f[1] > 7)
            return malformed("ReadInput needs an input number 0-7");
        return {0x34, f[1], inputs_[f[1]]};
    case SimCommand::ReadTouchKey: {
        std::vector<Byte> out{0x35, static_cast<Byte>(key_ ? 1 : 0)};
        for (std::size_t i = 0; i < 8; ++i)
            out.push_back(key_ ? (*key_)[i] : 0);
        return out;
    }
    default:
        reply = false;
        return {};
    }
}

ConfigurationImage ControllerSim::Image() const
{
    std::lock_guard lock(mutex_);
    ConfigurationImage image;
    for (const auto& block : kTransferBlocks) {
        auto area = image.area(block.id);
        std::copy_n(memory_.begin() + block.controllerAddress, area.size(), area.begin());
    }
    return image;
}

void ControllerSim::SetImage(const ConfigurationImage& image)
{
    std::lock_guard lock(mutex_);
    for (const auto& block : kTransferBlocks) {
        const auto area = image.area(block.id);
        std::copy(area.begin(), area.end(), memory_.begin() + block.controllerAddress);
    }
}

bool ControllerSim::LoadFile(const std::string& path, std::string& error)
{
    ConfigurationImage image;
    const auto status = LoadConfigFile(image, path);
    if (status != kConfigLoaded) {
        error = status == kConfigBadCheckByte ? "check byte wrong in " + path : "cannot read " + path;
        return false;
    }
    SetImage(image);
    return true;
}

bool ControllerSim::SaveFile(const std::string& path, std::string& error)
{
    if (SaveConfigFile(Image(), path) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ControllerSim::SaveOnExit(std::string& error)
{
    if (settings_.saveFile.empty())
        return true;
    return SaveFile(settings_.saveFile, error);
}

int ControllerSim::Count(SimCommand command) const
{
    std::lock_guard lock(mutex_);
    return counts_[static_cast<std::size_t>(command)];
}

std::string ControllerSim::StatsLine() const
{
    std::lock_guard lock(mutex_);
    std::string out;
    for (int i = 0; i < kSimCommandCount; ++i) {
        if (!out.empty())
            out += ' ';
        out += std::string(CommandName(static_cast<SimCommand>(i))) + "=" +
               std::to_string(counts_[static_cast<std::size_t>(i)]);
    }
    return out;
}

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
    if (!words.empty() && (words[0] == "save" || words[0] == "load")) {
        // File work outside the lock: the line keeps being served meanwhile.
        std::string error;
        if (words[0] == "save") {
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
            registeredAt_.reset();
            return "ok network " + std::to_string(a);
        }
        if (what == "input" && w.size() == 4 && ToInt(w[2], a, 1, 8) && ToInt(w[3], b, 0, 255)) {
            inputs_[static_cast<std::size_t>(a - 1)] = static_cast<Byte>(b);
            return "ok input " + std::to_string(a) + " " + std::to_string(b);
        }
        if (what == "imei" && w.size() >= 3) {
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
            clockBase_ = WallSeconds(2000 + static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                     static_cast<int>(v[3]), static_cast<int>(v[4]), 0);
            clockSetAt_ = Clock::now();
            return "ok";
        }
        if (what == "runtime" && w.size() == 3 && ToInt(w[2], a, 0, 65535)) {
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
        if (!FromHex(w[1], bytes) || bytes.size() != 8)
            return "error: key wants 16 hex digits or none";
        std::array<Byte, 8> k{};
        std::copy(bytes.begin(), bytes.end(), k.begin());
        key_ = k;
        return "ok key " + Hex(k.data(), 8);
    }
    if (cmd == "fault") {
        const std::string spec = line.substr(line.find("fault") + 5);
        if (w.size() == 2 && (w[1] == "none" || w[1] == "clear")) {
            faults_.clear();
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
        b = std::min<long long>(b, kMemorySize - a);
        return "ok " + Hex(memory_.data() + a, static_cast<std::size_t>(b));
    }
    if (cmd == "poke" && w.size() >= 3 && ToInt(w[1], a, 0, kMemorySize - 1)) {
        std::string hex;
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
        std::snprintf(clock, sizeof clock, "%02d.%02d.%02d_%02d:%02d", d, mo, y, h, mi);
        std::string out = "ok version=" + version_ + " network=" + std::to_string(networkState_) +
                          " clock=" + clock + " key=" + (key_ ? Hex(key_->data(), 8) : std::string("none")) +
                          " line=" + (hungUp_.load() ? "hung-up" : slavePath_) + " faults=" +
                          std::to_string(faults_.size());
        return out;
    }
    return "error: unknown command '" + line + "' (try help)";
}

} // namespace tarnex::sim
