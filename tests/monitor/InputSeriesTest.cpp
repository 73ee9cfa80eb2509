// The readings kept for the input chart: runs and gap marks as the monitor moves between
// inputs and stops, the bound on memory, and the CSV text of a series.
#include "monitor/InputSeries.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tarnex;
using namespace std::chrono_literals;

namespace {

// kStart is the time every test counts from, so Shape and the CSV rows can be written as offsets.
const SampleClock::time_point kStart = SampleClock::time_point{} + 1'765'580'400s; // 2025-12-12 23:00:00 UTC

// "r@t" for a reading r at second t, "|@t" for a gap mark.
std::string Shape(const InputSeries& series)
{
    // duration_cast truncates, so a sample at 10.5 s prints as "@10"; gap marks print "|" instead
    // of their raw value.
    std::ostringstream out;
    for (std::size_t i = 0; i < series.Size(); ++i) {
        const auto second = std::chrono::duration_cast<std::chrono::seconds>(series[i].at - kStart).count();
        out << (i ? " " : "") << (series[i].Gap() ? std::string("|") : std::to_string(series[i].raw)) << '@' << second;
    }
    return out.str();
}

std::tm Utc(std::time_t t)
{
    // Passed to InputSeriesCsv as its time converter so the expected rows do not depend on the
    // machine's time zone.
    std::tm utc{};
    gmtime_r(&t, &utc);
    return utc;
}

TEST(InputSeriesStore, KeepsRunsOfEachInputWithGapsWhereItWasNotRead)
{
    struct Event {
        // Any other value, including 8 and -2, goes to Record unchanged, which must then ignore
        // inputs outside 0..kInputs-1.
        int input; // -1: Interrupt
        int second;
        int raw;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::string input0;
        std::string input1;
    };
    // By these expectations, reading input 1 closes input 0's run with a gap mark at that moment,
    // a gap of 10 s keeps the run but 11 s opens a new one, and raw values clamp to 0..255.
    const Case cases[] = {
        {"one run", {{0, 0, 10}, {0, 1, 11}, {0, 2, 12}}, "10@0 11@1 12@2", ""},
        {"another input read in between",
         {{0, 0, 10}, {0, 1, 11}, {1, 2, 50}, {1, 3, 51}, {0, 4, 12}},
         "10@0 11@1 |@2 12@4",
         "50@2 51@3 |@4"},
        {"the monitor stopped and started again", {{0, 0, 10}, {-1, 1, 0}, {-1, 2, 0}, {0, 5, 11}}, "10@0 |@1 11@5", ""},
        {"a reading long after the last one", {{0, 0, 10}, {0, 10, 11}, {0, 21, 12}}, "10@0 11@10 |@21 12@21", ""},
        {"a stop before anything was read", {{-1, 0, 0}, {1, 1, 7}}, "", "7@1"},
        {"readings out of range and of no input",
         {{0, 0, 300}, {0, 1, -5}, {8, 2, 1}, {-2, 3, 1}},
         "255@0 0@1",
         ""},
    };
    for (const Case& c : cases) {
        InputSeriesStore store;
        std::uint64_t revision = store.Revision();
        for (const Event& e : c.events) {
            const auto at = kStart + std::chrono::seconds(e.second);
            if (e.input == -1)
                store.Interrupt(at);
            else
                store.Record(e.input, at, e.raw);
            // Revision may stay the same, as when nothing is added, but never goes back.
            EXPECT_GE(store.Revision(), revision);
            revision = store.Revision();
        }
        EXPECT_EQ(Shape(store.Series(0)), c.input0) << c.what;
        EXPECT_EQ(Shape(store.Series(1)), c.input1) << c.what;
        // Inputs above 1 stay empty in every case, even after the out-of-range inputs 8 and -2.
        for (int input = 2; input < InputSeriesStore::kInputs; ++input)
            EXPECT_TRUE(store.Series(input).Empty()) << c.what;
    }
}

TEST(InputSeriesStore, RevisionChangesWithEveryAddition)
{
    InputSeriesStore store;
    const auto first = store.Revision();
    store.Interrupt(kStart); // nothing open: nothing added
    EXPECT_EQ(store.Revision(), first);
    store.Record(3, kStart, 1);
    EXPECT_NE(store.Revision(), first);
    const auto second = store.Revision();
    store.Interrupt(kStart + 1s);
    EXPECT_NE(store.Revision(), second);
}

TEST(InputSeries, KeepsTheNewestSamplesUpToItsCapacity)
{
    // Capacity 5: twelve readings leave the newest five, 7 to 11; the gap mark added when input 1
    // is read then pushes out 7.
    InputSeriesStore store(5);
    for (int i = 0; i < 12; ++i)
        store.Record(2, kStart + std::chrono::seconds(i), i);
    EXPECT_EQ(Shape(store.Series(2)), "7@7 8@8 9@9 10@10 11@11");
    store.Record(1, kStart + 12s, 99);
    EXPECT_EQ(Shape(store.Series(2)), "8@8 9@9 10@10 11@11 |@12");

    const InputSeries& series = store.Series(2);
    // The first sample with a time at or after the argument: 10.5 s gives index 3, the sample at
    // 11 s, and 13 s gives Size(), one past the end.
    EXPECT_EQ(series.FirstAtOrAfter(kStart), 0u);
    EXPECT_EQ(series.FirstAtOrAfter(kStart + 10s), 2u);
    EXPECT_EQ(series.FirstAtOrAfter(kStart + 10500ms), 3u);
    EXPECT_EQ(series.FirstAtOrAfter(kStart + 13s), series.Size());
}

TEST(InputSeriesCsv, RowsInTheDisplayedUnitWithGapsAsEmptyRows)
{
    InputSeriesStore store;
    store.Record(0, kStart + 250ms, 77);
    // Reading input 1 at 2 s leaves a gap mark in input 0's series before the 255 at 3 s.
    store.Record(0, kStart + 1s, 0);
    store.Record(1, kStart + 2s, 1);
    store.Record(0, kStart + 3s, 255);

    input::InputDisplay temperature;
    temperature.temperature = true;
    // The gap row keeps its time but leaves value, unit and raw empty; times keep their
    // milliseconds, hence .250.
    EXPECT_EQ(InputSeriesCsv(store.Series(0), temperature, Utc),
              "time,value,unit,raw\n"
              "2025-12-12 23:00:00.250,0,\u00B0C,77\n"
              "2025-12-12 23:00:01.000,-50.2,\u00B0C,0\n"
              "2025-12-12 23:00:02.000,,,\n"
              "2025-12-12 23:00:03.000,116,\u00B0C,255\n");

    // The expected values fit (raw − 128) / 128 × 1000 rounded to one decimal: 77 gives −398.4,
    // 255 gives 992.2.
    input::InputDisplay signedScale;
    signedScale.midPoint = true;
    signedScale.multiplier = 1000;
    EXPECT_EQ(InputSeriesCsv(store.Series(0), signedScale, Utc),
              "time,value,unit,raw\n"
              "2025-12-12 23:00:00.250,-398.4,,77\n"
              "2025-12-12 23:00:01.000,-1000,,0\n"
              "2025-12-12 23:00:02.000,,,\n"
              "2025-12-12 23:00:03.000,992.2,,255\n");
    // A series without samples yields only the header line.
    EXPECT_EQ(InputSeriesCsv(InputSeries(4), signedScale, Utc), "time,value,unit,raw\n");
}

} // namespace
