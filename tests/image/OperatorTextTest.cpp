// Core texts in either language, with their arguments in place.
#include "image/OperatorText.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

TEST(OperatorTextTest, ArgumentsAreSubstitutedOnceAndMissingOnesStay)
{
    constexpr OperatorText text{"Test", "%2 и %1, %3", "%2 and %1, %3"};
    EXPECT_EQ(Say(text, {"a%2", "b"}), "b и a%2, %3");
    UseTextColumn(TextLanguage::English);
    EXPECT_EQ(Say(text, {"a", "b", "c"}), "b and a, c");
    UseTextColumn(TextLanguage::Russian);
}

} // namespace
} // namespace tarnex
