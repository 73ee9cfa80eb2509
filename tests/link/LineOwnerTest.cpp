// The one owner of the line: jobs run one at a time in the order submitted while the
// recurring job holds, the recurring job goes on after them, taking it away waits for
// its turn in flight, and stopping asks the running job to stop and drops the rest.
#include "link/LineOwner.h"

#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace tarnex {
namespace {

using namespace std::chrono_literals;
using test::MustFinishWithin;
using test::WaitUntil;

class NoLine : public SerialLine {
public:
    bool Connected() const override { return true; }
    std::string Port() const override { return "COM2"; }
    int Read(void*, int) override { return 0; }
    int Write(const void*, int count) override { return count; }
    void ClearBuffer(bool, bool) override {}
};

// What ran on the line, in order.
struct Log {
    void add(const std::string& what)
    {
        std::lock_guard lock(mutex);
        entries.push_back(what);
    }
    std::vector<std::string> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(entries, {});
    }
    std::mutex mutex;
    std::vector<std::string> entries;
};

// A turn is a short pause, as the monitor's pacing read is.
class Ticker : public RecurringJob {
public:
    explicit Ticker(Log& log) : log_(log) {}
    void Turn(const std::shared_ptr<LineYield>& yield) override
    {
        ++turns;
        log_.add("turn");
        yield->Pause(10ms);
    }
    std::atomic<int> turns{0};

private:
    Log& log_;
};

class Logged : public LineJob {
public:
    Logged(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Run(SerialLine&) override { log_.add(name_); }

private:
    Log& log_;
    std::string name_;
};

// Holds the line until released, noting whether the owner counts it as busy; a job may
// run line work of its own at once, without waiting for itself.
class Holding : public LineJob {
public:
    Holding(Log& log, LineOwner& owner) : log_(log), owner_(owner) {}
    void Run(SerialLine&) override
    {
        log_.add("first");
        busyInside = owner_.Busy();
        owner_.Run([this](SerialLine&) { log_.add("first, nested"); });
        WaitUntil([&] { return release.load(); });
    }
    std::atomic<bool> release{false};
    std::atomic<bool> busyInside{false};

private:
    Log& log_;
    LineOwner& owner_;
};

TEST(LineOwner, JobsRunInOrderWhileTheRecurringJobHoldsAndItGoesOnAfter)
{
    NoLine line;
    LineOwner owner(line);
    Log log;
    Ticker ticker(log);
    owner.SetRecurring(&ticker);
    ASSERT_TRUE(WaitUntil([&] { return ticker.turns >= 2; }));

    Holding first(log, owner);
    Logged second(log, "second");
    log.take();
    std::future<bool> firstRan = owner.Submit(first);
    std::future<bool> secondRan = owner.Submit(second);
    first.release = true;
    MustFinishWithin(5000ms, [&] {
        EXPECT_TRUE(firstRan.get());
        EXPECT_TRUE(secondRan.get());
    });
    EXPECT_TRUE(first.busyInside.load());
    const int turnsAfterJobs = ticker.turns;
    ASSERT_TRUE(WaitUntil([&] { return ticker.turns >= turnsAfterJobs + 2; })) << "the recurring job goes on";
    EXPECT_FALSE(owner.Busy());

    std::vector<std::string> ran = log.take();
    // At most the turn in flight when the first job came, then the jobs alone.
    if (!ran.empty() && ran.front() == "turn")
        ran.erase(ran.begin());
    ASSERT_GE(ran.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(ran.begin(), ran.begin() + 3),
              (std::vector<std::string>{"first", "first, nested", "second"}));
    owner.Stop();
}

TEST(LineOwner, TakingTheRecurringJobAwayWaitsForItsTurnInFlight)
{
    NoLine line;
    LineOwner owner(line);
    struct Slow : RecurringJob {
        std::atomic<bool> inTurn{false};
        std::atomic<bool> turnEnded{false};
        void Turn(const std::shared_ptr<LineYield>& yield) override
        {
            inTurn = true;
            yield->Pause(10s); // ends when the line is wanted elsewhere
            turnEnded = true;
        }
    } slow;
    owner.SetRecurring(&slow);
    ASSERT_TRUE(WaitUntil([&] { return slow.inTurn.load(); }));
    MustFinishWithin(5000ms, [&] { owner.SetRecurring(nullptr); });
    EXPECT_TRUE(slow.turnEnded.load());
    EXPECT_EQ(owner.Recurring(), nullptr);
}

TEST(LineOwner, StopAsksTheRunningJobToStopAndDropsTheWaitingOnes)
{
    NoLine line;
    auto owner = std::make_unique<LineOwner>(line);
    struct UntilStopped : LineJob {
        std::atomic<bool> running{false};
        std::atomic<bool> stop{false};
        void Run(SerialLine&) override
        {
            running = true;
            WaitUntil([&] { return stop.load(); }, 10s);
        }
        void Stop() override { stop = true; }
    } running;
    Log log;
    Logged waiting(log, "waiting");
    std::future<bool> ran = owner->Submit(running);
    std::future<bool> neverRan = owner->Submit(waiting);
    ASSERT_TRUE(WaitUntil([&] { return running.running.load(); }));

    MustFinishWithin(5000ms, [&] { owner->Stop(); });
    EXPECT_TRUE(running.stop.load());
    EXPECT_TRUE(ran.get());
    EXPECT_FALSE(neverRan.get());
    EXPECT_TRUE(log.take().empty());
    // A stopped owner takes nothing more.
    EXPECT_FALSE(owner->Submit(waiting).get());
    EXPECT_FALSE(owner->Run([&](SerialLine&) { log.add("late"); }));
    EXPECT_TRUE(log.take().empty());
}

} // namespace
} // namespace tarnex
