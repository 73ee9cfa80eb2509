#pragma once
// ASSERT_TRUE(NotRefused(AppendJournal(...))): passes when nothing was refused, and
// otherwise fails with the refusal's text.
#include "image/Refusal.h"

#include <gtest/gtest.h>

namespace tarnex::test {

inline ::testing::AssertionResult NotRefused(const Refusal& refusal)
{
    if (!refusal)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << refusal.Text();
}

} // namespace tarnex::test
