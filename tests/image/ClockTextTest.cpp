// The clock texts "DD.MM.YY HH:MM:SS" that the clock panel shows and the monitor fills:
// one reader and one writer for both.
#include "image/ClockFields.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tarnex::clocks {
namespace {

TEST(ClockText, FieldsAreReadAsTheEditShowsThem)
{
    const std::vector<std::tuple<std::string, int, int>> cases{
        {"31.12.99 23:59:00", 0, 31}, {"31.12.99 23:59:00", 3, 12}, {"31.12.99 23:59:00", 6, 99},
        {"31.12.99 23:59:00", 9, 23}, {"31.12.99 23:59:00", 12, 59}, {" 5.03.09 07:04:00", 0, 5},
        {"  .  .     :  :00", 0, 0},  {"5 .03.09", 0, 5},             {"x5.03.09", 0, 0},
        {"07", 6, 0},                 {"1", 0, 1},
    };
    for (const auto& [text, position, value] : cases)
        EXPECT_EQ(ClockTextField(text, position), value) << text << " @" << position;
}

TEST(ClockText, WrittenWithTwoDigitsEachAndReadBack)
{
    EXPECT_EQ(FormatClockText({1, 1, 0, 0, 0}, 0), "01.01.00 00:00:00");
    EXPECT_EQ(FormatClockText({31, 12, 99, 23, 59}, 7), "31.12.99 23:59:07");
    // A byte above 99 from a damaged reply keeps the layout.
    EXPECT_EQ(FormatClockText({255, 1, 2, 3, 4}, 0), "55.01.02 03:04:00");
    const ClockValues v = ParseClockText(FormatClockText({5, 3, 9, 7, 4}, 0));
    EXPECT_EQ(std::tie(v.day, v.month, v.year, v.hour, v.minute), std::make_tuple(5, 3, 9, 7, 4));
}

} // namespace
} // namespace tarnex::clocks
