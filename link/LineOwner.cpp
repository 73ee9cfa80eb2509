/*
 * Hands the serial line to a single worker thread that Loop runs, started by the first submission
 * or recurring job. Callers queue LineJob entries through Submit, and each waits on a promise set
 * when the job ends. When the queue is empty, Loop runs the recurring job one turn at a time.
 * mutex_ guards the queue, running_, recurring_, turning_ and stopping_. A submission, a change of
 * recurring job or Stop requests the shared yield_ so that a turn in flight gives the line up.
 * Stop must complete before destruction, so the destructor calls it.
 */
#include "link/LineOwner.h"

namespace tarnex {

namespace {

// Adapts a callable to LineJob for Run. It holds only a reference, which stays valid because Run
// blocks on the future until the job has ended.
class FunctionJob : public LineJob {
public:
    explicit FunctionJob(const std::function<void(SerialLine&)>& work) : work_(work) {}
    void Run(SerialLine& line) override { work_(line); }

private:
    const std::function<void(SerialLine&)>& work_;
};

} // namespace

// The default constructor talks on ComPort1. This relies on ComPort1 being declared before line_
// in the class, so it exists when the reference is taken.
LineOwner::LineOwner() : line_(ComPort1) {}

LineOwner::LineOwner(SerialLine& line) : line_(line) {}

LineOwner::~LineOwner()
{
    Stop();
}

std::future<bool> LineOwner::Submit(LineJob& job)
{
    std::promise<bool> done;
    std::future<bool> ran = done.get_future();
    // The promise is set under the same lock that Stop takes to refuse or drain entries, so each
    // future gets exactly one value.
    std::lock_guard lock(mutex_);
    if (stopping_) {
        done.set_value(false);
        return ran;
    }
    queue_.push_back({&job, std::move(done)});
    // Asks a turn in flight to yield so the job runs after at most one exchange, not after a whole
    // monitor cycle.
    YieldLocked();
    StartLocked();
    work_.notify_all();
    return ran;
}

bool LineOwner::Run(const std::function<void(SerialLine&)>& work)
{
    // On the line thread a queued job would wait for the thread that is waiting on it, so the work
    // runs inline.
    if (OnLineThread()) {
        work(line_);
        return true;
    }
    FunctionJob job(work);
    return Submit(job).get();
}

void LineOwner::SetRecurring(RecurringJob* job)
{
    std::unique_lock lock(mutex_);
    if (stopping_ || recurring_ == job)
        return;
    recurring_ = job;
    // Waiting from the line thread would block the only thread that can end the turn. Other
    // threads yield the turn first, then block on idle_ until Loop clears turning_.
    if (turning_ != nullptr && !OnLineThread()) {
        YieldLocked();
        idle_.wait(lock, [this] { return turning_ == nullptr; });
    }
    if (job != nullptr) {
        StartLocked();
        work_.notify_all();
    }
}

RecurringJob* LineOwner::Recurring() const
{
    std::lock_guard lock(mutex_);
    return recurring_;
}

bool LineOwner::Busy() const
{
    std::lock_guard lock(mutex_);
    return running_ != nullptr || !queue_.empty();
}

void LineOwner::Wake()
{
    // This wakes the recurring job's waits without taking the lock or calling Request.
    yield_->Kick();
    line_.WakeWaits();
}

void LineOwner::Stop()
{
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            stopping_ = true;
            recurring_ = nullptr;
            YieldLocked();
            if (running_ != nullptr)
                running_->Stop();
            work_.notify_all();
        }
    }
    // The join happens outside the lock because Loop must retake mutex_ to see stopping_ and
    // leave. From the line thread itself the join is skipped, since a thread cannot join itself.
    if (thread_.joinable() && !OnLineThread())
        thread_.join();
    std::lock_guard lock(mutex_);
    // Loop has ended by now, unless Stop was called from a job, so the entries left in the queue
    // never ran and their futures report false.
    for (Entry& entry : queue_)
        entry.done.set_value(false);
    queue_.clear();
}

void LineOwner::StartLocked()
{
    // Once started, the thread stays joinable until Stop joins it, so later calls do not start
    // another.
    if (!thread_.joinable())
        thread_ = std::thread([this] { Loop(); });
}

void LineOwner::YieldLocked()
{
    yield_->Request();
    // Also ends a wait for the port's device.
    line_.WakeWaits();
}

void LineOwner::Loop()
{
    // This is recorded before any job runs, so a job that calls Run or SetRecurring is recognised
    // as on the line thread.
    lineThread_.store(std::this_thread::get_id());
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The queue is checked before the recurring job, so a waiting job always takes the line
        // ahead of the next turn.
        if (!queue_.empty()) {
            Entry entry = std::move(queue_.front());
            queue_.pop_front();
            running_ = entry.job;
            lock.unlock();
            try {
                // Run executes without the lock, so other threads can submit, read Busy or Stop
                // meanwhile.
                entry.job->Run(line_);
            } catch (...) {
                // A job that fails must not end the thread that every later job needs.
            }
            lock.lock();
            // No longer the running job before its submitter hears so and may destroy it.
            running_ = nullptr;
            entry.done.set_value(true);
            idle_.notify_all();
        } else if (recurring_ != nullptr) {
            // Cleared under the same lock a submission requests it under: a job that comes
            // after this point makes the turn yield, one before it runs first.
            yield_->Clear();
            RecurringJob* const job = recurring_;
            turning_ = job;
            lock.unlock();
            try {
                job->Turn(yield_);
            } catch (...) {
            }
            lock.lock();
            turning_ = nullptr;
            idle_.notify_all();
        } else {
            // This is woken by work_, which is notified by Submit, SetRecurring and Stop.
            work_.wait(lock);
        }
    }
}

bool LineOwner::OnLineThread() const
{
    // Before Loop stores its id, lineThread_ holds the default id, which equals no running thread,
    // so every caller gets false.
    return std::this_thread::get_id() == lineThread_.load();
}

} // namespace tarnex
