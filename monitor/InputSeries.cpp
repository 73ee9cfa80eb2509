/*
 * Stores per-input readings in fixed-capacity rings and writes them out as CSV. InputSeries grows
 * its vector up to capacity, then overwrites the oldest slot and advances first_, and indexes
 * relative to the oldest sample. InputSeriesStore sends each reading to its input's series and
 * keeps the one open run in reading_. A switch of input, a step longer than kLongestStep, or
 * Interrupt closes that run with a gap sample. InputSeriesCsv writes a series with local-time
 * stamps.
 */
#include "monitor/InputSeries.h"

#include <algorithm>
#include <cstdio>

namespace tarnex {

namespace {

std::tm LocalTime(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::string TimeText(SampleClock::time_point at, const std::function<std::tm(std::time_t)>& localTime)
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    // This is floor division for times before the epoch. For example, -1500 ms gives -2 seconds
    // and 500 millis.
    const auto seconds = static_cast<std::time_t>(sinceEpoch / 1000 - (sinceEpoch % 1000 < 0 ? 1 : 0));
    const auto millis = static_cast<int>(sinceEpoch - static_cast<long long>(seconds) * 1000);
    const std::tm t = localTime ? localTime(seconds) : LocalTime(seconds);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, millis);
    return buffer;
}

} // namespace

// A capacity of 0 becomes 1, so the modulo in indexing never divides by zero.
InputSeries::InputSeries(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void InputSeries::Add(const InputSample& sample)
{
    if (ring_.size() < capacity_) {
        ring_.push_back(sample);
        ++size_;
        return;
    }
    // This overwrites the oldest slot. With capacity 4, first_ 0 and size 4, it writes slot 0 and
    // first_ becomes 1.
    ring_[(first_ + size_) % capacity_] = sample;
    if (size_ < capacity_)
        ++size_;
    else
        first_ = (first_ + 1) % capacity_;
}

std::size_t InputSeries::FirstAtOrAfter(SampleClock::time_point t) const
{
    std::size_t low = 0;
    std::size_t high = size_;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        // This is a lower-bound search, which holds only while samples are added in time order.
        if ((*this)[mid].at < t)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

InputSeriesStore::InputSeriesStore(std::size_t capacity) : series_(kInputs, InputSeries(capacity)) {}

void InputSeriesStore::Record(int input, SampleClock::time_point at, int raw)
{
    if (input < 0 || input >= kInputs)
        return;
    InputSeries& series = series_[static_cast<std::size_t>(input)];
    // The gap mark carries the new reading's time.
    if (reading_ != input || (!series.Empty() && at - series.Last().at > kLongestStep))
        EndRun(at);
    // Clamping keeps a real reading from ever equalling kGap (-1).
    series.Add({at, std::clamp(raw, 0, 255)});
    reading_ = input;
    ++revision_;
}

void InputSeriesStore::Interrupt(SampleClock::time_point at)
{
    EndRun(at);
}

void InputSeriesStore::EndRun(SampleClock::time_point at)
{
    // With no run open, no second gap mark is added.
    if (reading_ < 0)
        return;
    series_[static_cast<std::size_t>(reading_)].Add({at, InputSample::kGap});
    reading_ = -1;
    ++revision_;
}

std::string InputSeriesCsv(const InputSeries& series, const input::InputDisplay& display,
                           const std::function<std::tm(std::time_t)>& localTime)
{
    // FormatInputValue gets 3 digits for a temperature and 4 otherwise.
    const int digits = display.temperature ? 3 : 4;
    const std::string unit = display.Unit();
    std::string csv = "time,value,unit,raw\n";
    for (std::size_t i = 0; i < series.Size(); ++i) {
        const InputSample& sample = series[i];
        csv += TimeText(sample.at, localTime);
        if (sample.Gap())
            csv += ",,,\n";
        else
            csv += "," + input::FormatInputValue(display.Value(sample.raw), digits, ".") + "," + unit + "," +
                   std::to_string(sample.raw) + "\n";
    }
    return csv;
}

} // namespace tarnex
