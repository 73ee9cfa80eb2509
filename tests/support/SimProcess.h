#pragma once
// tarnex-sim as a child process for tests: a controller on a real pseudo-terminal.
//
//     tarnex::test::SimProcess sim({"--fast", "--version", "QK.05.05"});
//     TComPort port;
//     port.SetPort(sim.device());
//     port.Open();
//     sim.control("fault bad-checksum 1");     // "ok fault bad-checksum 1"
//     ... exchanges ...
//     EXPECT_EQ(sim.count("identify"), 3);
//     EXPECT_EQ(sim.peek(0x108, 4), "FFFFFFFF"); // memory as hex
//
// Faults and control commands: `tarnex-sim --help`. The frame log goes to a temporary
// file (log() reads it). The destructor ends the emulator (end of its input, then
// SIGKILL if it lingers) and reaps it; stop() does the same and returns its exit status.
#include <map>
#include <string>
#include <vector>

namespace tarnex::test {

class SimProcess {
public:
    // Arguments after the program name; pacing is real unless "--fast" is among them.
    // Throws std::runtime_error if the emulator does not start and name its device.
    explicit SimProcess(const std::vector<std::string>& args = {"--fast"});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& device() const { return device_; }

    // Sends one control line and returns the emulator's one-line answer ("ok ..." or
    // "error: ..."). Throws std::runtime_error when no answer comes within 5 s.
    std::string control(const std::string& line);
    // Requests counted per command name (identify, write, read, end, eeprom, register,
    // setclock, readclock, input, key, imei, unknown, badframe).
    std::map<std::string, int> stats();
    int count(const std::string& command);
    // For requests without a reply (EndProgramming): waits until `command` has been
    // counted at least `atLeast` times; false after timeoutMs.
    bool waitForCount(const std::string& command, int atLeast, int timeoutMs = 3000);
    // Memory bytes as upper-case hex.
    std::string peek(unsigned address, unsigned count);

    std::string log() const;
    // Ends the emulator (saving to its --save file) and returns its exit status; -1 if
    // it had to be killed.
    int stop();
    bool running() const { return pid_ > 0; }

private:
    std::string readLine(int timeoutMs);

    int pid_ = -1;
    int toSim_ = -1;
    int fromSim_ = -1;
    std::string pending_;
    std::string device_;
    std::string logPath_;
};

} // namespace tarnex::test
