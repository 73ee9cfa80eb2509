/*
 * Tests the input-reading helpers. They turn a raw reading into text in the input's units, pick an
 * alarm zone from an active-level rule and two barriers, list the raw ranges that are surely in
 * alarm, and read an input's display settings out of a configuration image. AlarmRanges is checked
 * against AlarmZoneOf on every raw value from 0 to 255, so any change to one must keep the two in
 * agreement. InputDisplayOf is fed an image built field by field with WriteBits and WriteWord, and
 * its result is compared whole.
 */
#include "image/InputReading.h"

#include "image/Field.h"
#include "image/InputFields.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnex::input {
namespace {

// The non-temperature expectations match M*raw/255 without a mid point and M*(raw-128)/128 with
// one, shown to four significant digits with trailing zeros dropped. For example, M=1000 and
// raw=255 with a mid point gives 1000*127/128 = 992.1875, shown as "992.2". M=15 and raw=1 gives
// 0.0588235, shown as "0.05882".
TEST(InputLabelText, WritesTheValueInTheInputsUnits)
{
    // The fields follow InputLabelText's first four arguments in order. The loop below always
    // passes "." as the decimal separator.
    struct Case {
        bool temperature;
        bool midPoint;
        int multiplier;
        int raw;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, 15, 77, "0° C"},
        {true, false, 15, 0, "-50.2° C"},
        {true, false, 15, 255, "116° C"},
        {true, true, 1000, 0, "-50.2° C"}, // the mid point plays no part for temperature
        {true, false, 5, 100, "15° C"},    // 14.988... to 3 digits
        {false, false, 10, 128, "5.02"},
        {false, false, 1000, 255, "1000"},
        {false, true, 1000, 255, "992.2"},
        {false, true, 1000, 0, "-1000"},
        {false, true, 5, 128, "0"},
        {false, false, 15, 1, "0.05882"},
        {false, false, 1, 0, "0"},
        {false, false, 7, 100, "2.745"}, // 2.7450980...
        {false, true, 3, 129, "0.02344"},
    };
    // The cases carry no names, so the flags, multiplier and raw value are streamed to identify
    // the one that failed.
    for (const Case& c : cases)
        EXPECT_EQ(InputLabelText(c.temperature, c.midPoint, c.multiplier, c.raw, "."), c.expected)
            << c.temperature << c.midPoint << " M=" << c.multiplier << " raw=" << c.raw;
}

// The separator comes from the caller rather than from the locale. "1000" shows that no thousands
// grouping is added.
TEST(InputLabelText, UsesTheGivenDecimalSeparatorAndNoGrouping)
{
    EXPECT_EQ(InputLabelText(false, true, 1000, 255, ","), "992,2");
    EXPECT_EQ(InputLabelText(true, false, 15, 0, ","), "-50,2° C");
    EXPECT_EQ(InputLabelText(false, false, 1000, 255, ","), "1000");
}

// The barriers are inclusive for every rule. Between the barriers, rules 4 and 5 give Unchanged
// rather than Normal. With equal barriers there is no such middle: under rule 4 the value 101 is
// Normal. Rule -1 gives Unchanged for any reading.
TEST(AlarmZoneOf, FollowsTheActiveLevelRule)
{
    using Z = AlarmZone;
    struct Case {
        int rule;
        int cur, lo, hi;
        AlarmZone expected;
    };
    const Case cases[] = {
        // 0: low or high
        {0, 100, 100, 150, Z::Alarm}, {0, 101, 100, 150, Z::Normal}, {0, 149, 100, 150, Z::Normal},
        {0, 150, 100, 150, Z::Alarm}, {0, 0, 100, 150, Z::Alarm},
        // 1: low
        {1, 100, 100, 150, Z::Alarm}, {1, 101, 100, 150, Z::Normal}, {1, 255, 100, 150, Z::Normal},
        // 2: free, between the barriers inclusive
        {2, 99, 100, 150, Z::Normal}, {2, 100, 100, 150, Z::Alarm}, {2, 150, 100, 150, Z::Alarm},
        {2, 151, 100, 150, Z::Normal}, {2, 100, 100, 100, Z::Alarm}, {2, 99, 100, 100, Z::Normal},
        {2, 101, 100, 100, Z::Normal},
        // 3: high
        {3, 149, 100, 150, Z::Normal}, {3, 150, 100, 150, Z::Alarm},
        // 4: low with hysteresis
        {4, 100, 100, 150, Z::Alarm}, {4, 101, 100, 150, Z::Unchanged}, {4, 149, 100, 150, Z::Unchanged},
        {4, 150, 100, 150, Z::Normal}, {4, 100, 100, 100, Z::Alarm}, {4, 101, 100, 100, Z::Normal},
        // 5: high with hysteresis
        {5, 150, 100, 150, Z::Alarm}, {5, 149, 100, 150, Z::Unchanged}, {5, 101, 100, 150, Z::Unchanged},
        {5, 100, 100, 150, Z::Normal}, {5, 100, 100, 100, Z::Alarm}, {5, 99, 100, 100, Z::Normal},
        // no rule selected
        {-1, 0, 100, 150, Z::Unchanged}, {-1, 200, 100, 150, Z::Unchanged},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlarmZoneOf(c.rule, c.cur, c.lo, c.hi), c.expected)
            << "rule " << c.rule << " cur " << c.cur << " lo " << c.lo << " hi " << c.hi;
}

// Every rule from -1 to 5 is checked against barrier pairs that include 0, 255 and equal values. A
// raw value must fall in a returned range exactly when AlarmZoneOf calls it Alarm, so Unchanged
// and Normal readings must lie outside every range.
TEST(AlarmRanges, HoldExactlyTheReadingsThatAreSurelyInTheAlarmZone)
{
    const std::pair<int, int> barriers[] = {{100, 150}, {100, 100}, {0, 255}, {0, 0}, {255, 255}};
    for (int rule = -1; rule <= 5; ++rule)
        for (const auto& [lo, hi] : barriers) {
            const std::vector<RawRange> ranges = AlarmRanges(rule, lo, hi);
            for (int raw = 0; raw <= 255; ++raw) {
                // A range includes both of its ends, from and to.
                const bool inRange = std::any_of(ranges.begin(), ranges.end(),
                                                 [raw](const RawRange& r) { return r.from <= raw && raw <= r.to; });
                EXPECT_EQ(inRange, AlarmZoneOf(rule, raw, lo, hi) == AlarmZone::Alarm)
                    << "rule " << rule << " lo " << lo << " hi " << hi << " raw " << raw;
            }
        }
}

// The expectations show these rules. A multiplier above 1000 is held at 1000, and a multiplier of
// 0 reads as 1. A digital input takes multiplier 15 and no mid point, whatever is stored. Inputs
// are counted from 0, and type 3 on input 0 is treated as no type. A lower barrier above the upper
// one sets both to the lower. Rule 7 reads as -1. The seventh member is set only in the analogue
// cases.
TEST(InputDisplayOf, ShowsTheInputAsItsPanelWouldAfterAFill)
{
    struct Case {
        const char* what;
        int input;
        unsigned type, midPoint, multiplier, lower, upper, rule;
        InputDisplay expected;
    };
    const Case cases[] = {
        {"analogue with mid point", 0, kTypeAnalogue, 1, 700, 20, 200, 3, {false, true, 700, 20, 200, 3, true}},
        {"analogue, multiplier beyond 1000", 1, kTypeAnalogue, 0, 5000, 0, 255, 0, {false, false, 1000, 0, 255, 0, true}},
        {"analogue, multiplier 0", 1, kTypeAnalogue, 0, 0, 0, 255, 0, {false, false, 1, 0, 255, 0, true}},
        {"digital: default multiplier, no mid point", 0, kTypeDigital, 1, 700, 10, 20, 1, {false, false, 15, 10, 20, 1}},
        {"temperature", 4, kTypeTemperature, 1, 700, 10, 20, 2, {true, false, 5, 10, 20, 2}},
        {"type 3 on input 1 is no type", 0, kTypeTemperature, 0, 9, 10, 20, 2, {false, false, 15, 10, 20, 2}},
        {"lower above upper: both at the lower", 3, kTypeOff, 0, 1, 90, 40, 4, {false, false, 5, 90, 90, 4}},
        {"rule without an item", 7, kTypeAnalogue, 0, 10, 0, 0, 7, {false, false, 10, 0, 0, -1, true}},
    };
    // Each case starts from a freshly constructed image, so earlier cases cannot leak into it.
    for (const Case& c : cases) {
        ConfigurationImage image;
        WriteBits(image, Type(c.input), c.type);
        WriteBits(image, MidPoint(c.input), c.midPoint);
        WriteWord(image, Multiplier(c.input), c.multiplier);
        WriteBits(image, LowerBarrier(c.input), c.lower);
        WriteBits(image, UpperBarrier(c.input), c.upper);
        WriteBits(image, ActiveLevel(c.input), c.rule);
        EXPECT_EQ(InputDisplayOf(image, c.input), c.expected) << c.what;
    }
}

// Text uses "° C" with a space, while Unit gives "°C" without one. Value(77) for the temperature
// scale is exactly 0, which matches the "0° C" label above.
TEST(InputDisplay, ValueTextAndUnitFollowTheScale)
{
    const InputDisplay temperature{true, false, 5, 0, 255, 0};
    EXPECT_DOUBLE_EQ(temperature.Value(77), 0.0);
    EXPECT_EQ(temperature.Text(0, ","), "-50,2\u00B0 C");
    EXPECT_EQ(temperature.Unit(), "\u00B0C");
    const InputDisplay analogue{false, true, 1000, 0, 255, 0};
    EXPECT_DOUBLE_EQ(analogue.Value(0), -1000.0);
    EXPECT_EQ(analogue.Text(255, "."), "992.2");
    EXPECT_EQ(analogue.Unit(), "");
}

} // namespace
} // namespace tarnex::input
