#pragma once
// tarnex-sim's controller: a pseudo-terminal whose far end answers like a Tarnex
// controller, with its configuration memory, firmware version, GSM state, running clock,
// inputs, touch-key reader and modem IMEI. The line is paced like the real one (4800
// baud, 10 bits a character, both ways) unless `fast` is set. A line-based control
// channel changes all of it while it runs and injects faults by name.
//
// In-process use (tests):
//     tarnex::sim::SimSettings settings;
//     settings.fast = true;
//     tarnex::sim::ControllerSim sim(settings);
//     const std::string device = sim.OpenPty();
//     std::thread line([&] { sim.Run(); });
//     sim.Control("set version QK.05.05");
//     ... talk to `device` with TComPort ...
//     sim.Stop();
//     line.join();
#include "image/ConfigurationImage.h"
#include "sim/SimFaults.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tarnex::sim {

// Controller memory: addresses 0..1847, the five blocks at 0, 264, 520, 776 and 1032.
constexpr std::uint32_t kMemorySize = 1848;

struct SimSettings {
    bool fast = false;                // no line pacing
    int baudRate = 4800;
    std::string version = "QK.05.06"; // at most 8 characters; shorter ends in zero bytes
    int networkState = 4;             // "Зарегистрирован в сети. Ожидание..."
    std::string imei = "IMEI 352099001761481"; // 20 characters of reply text
    std::string saveFile;             // written on `save` without a name and by SaveOnExit
    std::string logFile;              // frame log; empty: stderr
    bool quiet = false;               // no frame log at all
};

class ControllerSim {
public:
    using Clock = std::chrono::steady_clock;

    explicit ControllerSim(SimSettings settings = {});
    ~ControllerSim();
    ControllerSim(const ControllerSim&) = delete;
    ControllerSim& operator=(const ControllerSim&) = delete;

    // Creates the pseudo-terminal (raw mode) and returns the device path the program
    // opens. Throws std::runtime_error.
    std::string OpenPty();
    std::string SlavePath() const;

    // Serves the line until Stop(), a `quit`, or end of file on controlIn (when given).
    // Control lines read from controlIn are answered, one line each, on controlOut.
    void Run(int controlIn = -1, int controlOut = -1);
    // Any thread; also safe from a signal handler.
    void Stop();

    // One control command; returns its one-line answer ("ok ..." or "error: ...").
    std::string Control(const std::string& line);
    static const char* ControlHelp();

    bool LoadFile(const std::string& path, std::string& error);
    bool SaveFile(const std::string& path, std::string& error);
    // Writes settings.saveFile if one was named; false (with error) when that fails.
    bool SaveOnExit(std::string& error);

    ConfigurationImage Image() const; // memory as the program's image
    void SetImage(const ConfigurationImage& image);
    int Count(SimCommand command) const;
    std::string StatsLine() const;
    bool HungUp() const;

private:
    struct Timed {
        char c;
        Clock::time_point at;
    };

    void ServeIncoming(Clock::time_point now);
    void HandleLine(const std::string& line, Clock::time_point receivedAt);
    std::vector<Byte> Answer(SimCommand command, const std::vector<Byte>& request, bool& reply,
                             Fault* writeStatus);
    void QueueReply(std::string text, Clock::time_point start);
    void FlushDue(Clock::time_point now);
    void HangUp();
    // Suspends the terminal's output (as XOFF would): the program's writes wait for room
    // that never comes, while replies still reach it. `fault none` resumes it.
    void StallProgramOutput();
    void ResumeProgramOutput();
    void UpdateNetwork(Clock::time_point now);
    void Log(const std::string& direction, const std::string& text);
    std::string Describe(SimCommand command, const std::vector<Byte>& frame) const;
    void ClockNow(int& year, int& month, int& day, int& hour, int& minute) const;
    void ReadMasterBytes(Clock::time_point now);

    std::string ControlLocked(const std::string& line);

    SimSettings settings_;
    Clock::duration charTime_{};
    mutable std::mutex mutex_;

    int master_ = -1;
    int slave_ = -1; // kept open so the master never sees a hang-up between clients
    std::string slavePath_;
    std::atomic<bool> hungUp_{false};
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stop_{false};

    std::array<Byte, kMemorySize> memory_{};
    std::string version_;
    int networkState_ = 4;
    std::optional<Clock::time_point> registeredAt_; // RegisterNetwork: state 3 until then
    std::string imei_;
    std::array<Byte, 8> inputs_{};
    std::optional<std::array<Byte, 8>> key_;
    // The clock: seconds since 1970 as wall time (no zone), advancing with steady time.
    std::int64_t clockBase_ = 0;
    Clock::time_point clockSetAt_;

    std::vector<Fault> faults_;
    std::array<int, kSimCommandCount> counts_{};

    std::deque<Timed> incoming_;   // characters with the moment their line time ends
    Clock::time_point rxFreeAt_{}; // the receiving line is busy until then
    std::string lineBuffer_;
    std::deque<Timed> outgoing_;   // reply characters with the moment each is due
    Clock::time_point txFreeAt_{};

    FILE* log_ = nullptr;
    Clock::time_point started_;
};

} // namespace tarnex::sim
