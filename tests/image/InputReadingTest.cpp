#include "image/InputReading.h"

#include <gtest/gtest.h>

namespace tarnex::input {
namespace {

TEST(InputLabelText, WritesTheValueInTheInputsUnits)
{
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
    for (const Case& c : cases)
        EXPECT_EQ(InputLabelText(c.temperature, c.midPoint, c.multiplier, c.raw, "."), c.expected)
            << c.temperature << c.midPoint << " M=" << c.multiplier << " raw=" << c.raw;
}

TEST(InputLabelText, UsesTheGivenDecimalSeparatorAndNoGrouping)
{
    EXPECT_EQ(InputLabelText(false, true, 1000, 255, ","), "992,2");
    EXPECT_EQ(InputLabelText(true, false, 15, 0, ","), "-50,2° C");
    EXPECT_EQ(InputLabelText(false, false, 1000, 255, ","), "1000");
}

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

} // namespace
} // namespace tarnex::input
