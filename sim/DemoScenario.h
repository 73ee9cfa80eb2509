#pragma once
// The demonstration controller behind `tarnex --demo` (tarnex-sim --demo): a sample
// configuration in its memory, and a little life on its line — the GSM modem
// registering, input readings that drift, and now and then a touch key held to the
// reader. The clock runs by itself.
#include "image/ConfigurationImage.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tarnex::sim {

class ControllerSim;

// Defaults plus what a small installation would have: named inputs (a door, a window,
// a motion sensor, a cellar temperature), a phone number for the first connection and
// two keys for perimeter 1.
ConfigurationImage DemoConfiguration();

// Drives `sim` through its control commands from a thread of its own.
class DemoScenario {
public:
    explicit DemoScenario(ControllerSim& sim);
    ~DemoScenario(); // Stop()
    DemoScenario(const DemoScenario&) = delete;
    DemoScenario& operator=(const DemoScenario&) = delete;

    void Start();
    void Stop();

    // One step of the scenario at `tick` (ticks of kTick from the start); the thread
    // calls it, tests may call it directly.
    void Step(long tick);
    static constexpr int kTickMs = 100;

private:
    ControllerSim& sim_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
    unsigned random_ = 12345;
    int values_[8]{};
};

} // namespace tarnex::sim
