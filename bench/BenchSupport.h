#pragma once
// What every benchmark measures with: the emulator at the real line rate with a port
// open on its pty, the line-time model of the characters that crossed, the CPU clocks,
// and the --smoke switch for a short run.
#include "image/ConfigurationImage.h"
#include "serial/ComPort.h"
#include "tests/support/ForwardingLine.h"
#include "sim/ControllerSim.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <sys/resource.h>
#include <thread>

namespace tarnex::bench {

using Clock = std::chrono::steady_clock;

// One character on the line at 4800 baud: start, 8 data and stop bits.
constexpr double kCharSeconds = 10.0 / 4800.0;
constexpr double kCharMs = 1000.0 * kCharSeconds;

// The time `characters` take on the line, in seconds.
inline double LineSeconds(long long characters)
{
    return static_cast<double>(characters) * kCharSeconds;
}

inline double SecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// CPU time (user and system) of the calling thread, in seconds.
inline double ThreadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU time of the whole process, ended threads included, in seconds.
inline double ProcessCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return secs(usage.ru_utime) + secs(usage.ru_stime);
}

// True when the first argument is --smoke: a short run for the continuous build.
inline bool SmokeRun(int argc, char** argv)
{
    return argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
}

// Defaults, with the touch-key area filled with a pattern so that every block carries
// bytes of its own.
inline ConfigurationImage PatternImage()
{
    ConfigurationImage image;
    ApplyDefaults(image);
    for (std::size_t i = 0; i < image.TouchKeyEeprom.size(); ++i)
        image.TouchKeyEeprom[i] = static_cast<Byte>(i * 7 + 3);
    return image;
}

// The emulated controller in this process on its own thread, paced at the real line
// rate, and a port open on its pty.
class PacedEmulator {
public:
    PacedEmulator() : controller_(QuietSettings())
    {
        port_.SetPort(controller_.OpenPty());
        thread_ = std::thread([this] { controller_.Run(); });
        port_.Open();
    }
    ~PacedEmulator() { Stop(); }
    PacedEmulator(const PacedEmulator&) = delete;
    PacedEmulator& operator=(const PacedEmulator&) = delete;

    TComPort& port() { return port_; }

    // Closes the port and ends the emulator.
    void Stop()
    {
        if (!thread_.joinable())
            return;
        port_.Close();
        controller_.Stop();
        thread_.join();
    }

private:
    static sim::SimSettings QuietSettings()
    {
        sim::SimSettings settings;
        settings.quiet = true;
        return settings;
    }

    sim::ControllerSim controller_;
    TComPort port_;
    std::thread thread_;
};

// Counts the characters both ways and notes when the first request went out.
class CountingLine : public ForwardingLine {
public:
    using ForwardingLine::ForwardingLine;
    int Read(void* buffer, int count) override
    {
        const int n = ForwardingLine::Read(buffer, count);
        characters += n;
        return n;
    }
    int Write(const void* buffer, int count) override
    {
        if (!firstWrite)
            firstWrite = Clock::now();
        characters += count;
        return ForwardingLine::Write(buffer, count);
    }

    long long characters = 0;
    std::optional<Clock::time_point> firstWrite;
};

} // namespace tarnex::bench
