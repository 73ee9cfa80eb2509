#pragma once
// What the live monitor read of each input while the program runs, for the chart of an
// input's last minutes. The monitor reads only the input whose panel is on screen, so an
// input's series is made of runs of readings with gaps between them: a gap mark stands
// wherever the input stopped being read (another input selected, the monitor stopped,
// the controller silent).
#include "image/InputReading.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace tarnex {

using SampleClock = std::chrono::system_clock;

struct InputSample {
    static constexpr int kGap = -1;

    SampleClock::time_point at;
    int raw = kGap; // 0-255, or kGap: the input was not read from here to the next sample

    bool Gap() const { return raw == kGap; }
};

// The newest samples of one input, at most `capacity`, oldest first.
class InputSeries {
public:
    explicit InputSeries(std::size_t capacity);

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    const InputSample& operator[](std::size_t i) const { return ring_[(first_ + i) % capacity_]; }
    const InputSample& Last() const { return (*this)[size_ - 1]; }
    // The oldest one goes when the series is full.
    void Add(const InputSample& sample);
    // The index of the first sample at or after `t`; Size() when there is none.
    std::size_t FirstAtOrAfter(SampleClock::time_point t) const;

private:
    std::size_t capacity_;
    std::vector<InputSample> ring_;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

// The eight inputs' series. Memory stays bounded: each keeps its newest `capacity`.
class InputSeriesStore {
public:
    static constexpr int kInputs = 8;
    // About twenty minutes of one input at the monitor's pace on the real line.
    static constexpr std::size_t kDefaultCapacity = 4096;
    // Readings of one input further apart than this are not joined: the controller was
    // silent, or the window's thread busy, in between.
    static constexpr std::chrono::seconds kLongestStep{10};

    explicit InputSeriesStore(std::size_t capacity = kDefaultCapacity);

    // A reading of `input` (0-7; others are ignored). The run of the input read before
    // ends here with a gap mark; so does this input's own run when its last reading is
    // older than kLongestStep.
    void Record(int input, SampleClock::time_point at, int raw);
    // Nothing is being read from `at` on (the monitor stopped, or the controller did not
    // answer): the open run ends with a gap mark.
    void Interrupt(SampleClock::time_point at);

    const InputSeries& Series(int input) const { return series_[static_cast<std::size_t>(input)]; }
    // Changes with every sample or mark added.
    std::uint64_t Revision() const { return revision_; }

private:
    void EndRun(SampleClock::time_point at);

    std::vector<InputSeries> series_;
    int reading_ = -1; // the input whose run is open
    std::uint64_t revision_ = 0;
};

// The series as CSV text: "time,value,unit,raw", then a row per sample with the local
// time to the millisecond, the value as the panel shows it (a point as decimal
// separator), its unit and the raw reading; a gap is a row with its time alone.
// `localTime` breaks a time down (local time when empty; tests give UTC).
std::string InputSeriesCsv(const InputSeries& series, const input::InputDisplay& display,
                           const std::function<std::tm(std::time_t)>& localTime = {});

} // namespace tarnex
