// The window's queue of hand-overs: tasks posted from another thread run in order where
// RunPosted is called, woken through the descriptor the window's event loop watches,
// and a task may post more that run in the same turn.
#include "link/WindowQueue.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <thread>
#include <vector>

namespace tarnex {
namespace {

bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

TEST(WindowQueue, TasksFromAnotherThreadRunInOrderWhenTheWindowIsWoken)
{
    WindowQueue queue;
    ASSERT_GE(queue.WakeDescriptor(), 0);
    EXPECT_FALSE(Readable(queue.WakeDescriptor()));
    std::vector<int> ran;
    std::thread line([&] {
        for (int i = 0; i < 100; ++i)
            queue.Post([&ran, i] { ran.push_back(i); });
    });
    line.join();
    EXPECT_TRUE(Readable(queue.WakeDescriptor()));
    queue.Post([&] { queue.Post([&] { ran.push_back(-1); }); });
    queue.RunPosted();
    ASSERT_EQ(ran.size(), 101u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(ran.back(), -1);
    EXPECT_FALSE(Readable(queue.WakeDescriptor())) << "nothing left to wake for";
}

} // namespace
} // namespace tarnex
