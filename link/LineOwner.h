#pragma once
// The one owner of the line to the controller: the port, and the only thread that talks
// on it. Work comes to that thread as jobs, run one at a time in the order submitted (a
// transfer, the port dialog's reopen, a read for the differences window); the recurring
// job (the live monitor) has the line, one turn at a time, whenever no job waits. A job
// submitted during a turn makes the turn give the line up: its waits for the window end
// at once (a task not yet begun never runs), its idle waits end, an exchange in flight
// finishes first. So the monitor is silent while a transfer runs and goes on after it,
// and the window's thread may wait for a job without waiting on a turn that waits on it.
#include "link/HandOver.h"
#include "serial/ComPort.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace tarnex {

// Work for the line's thread, submitted once.
class LineJob {
public:
    virtual ~LineJob() = default;
    // On the line's thread: the job's whole work on `line`.
    virtual void Run(SerialLine& line) = 0;
    // Any thread, while Run may be running: the owner is stopping (the window closes).
    // Run should end soon, never in the middle of a frame.
    virtual void Stop() {}
};

// Work that has the line whenever no job waits for it.
class RecurringJob {
public:
    virtual ~RecurringJob() = default;
    // On the line's thread: one turn (for the monitor, a cycle and the idle wait after
    // it). When `yield` is requested the turn ends at its next wait, or once its exchange
    // in flight is over.
    virtual void Turn(const std::shared_ptr<LineYield>& yield) = 0;
};

class LineOwner {
public:
    // Talks on its own port, ComPort1.
    LineOwner();
    // Talks on `line` instead, which must outlive it (tests, benchmarks); ComPort1 is not
    // used then.
    explicit LineOwner(SerialLine& line);
    // Stop.
    ~LineOwner();
    LineOwner(const LineOwner&) = delete;
    LineOwner& operator=(const LineOwner&) = delete;

    // The controller's port. Only the line's thread opens, renames, closes or talks on
    // it (submit a job for that); its name and state (Port, Connected, LastOpenError,
    // TroubleText) may be read from any thread.
    TComPort ComPort1;
    SerialLine& Line() { return line_; }

    // Any thread. `job` runs once the turn in flight (if any) and the jobs submitted
    // before it have ended; it must outlive its run. The future says true once it has
    // run, false when the owner stopped first and it never will.
    std::future<bool> Submit(LineJob& job);
    // Submits `work` and waits for it; false when it did not run (the owner stopped).
    // On the line's own thread it runs at once.
    bool Run(const std::function<void(SerialLine&)>& work);

    // Any thread. The recurring job, or none. Taking it away (or replacing it) waits
    // until its turn in flight has ended; a turn waiting for the calling thread gives up
    // that wait, so the window's thread may call this.
    void SetRecurring(RecurringJob* job);
    RecurringJob* Recurring() const;
    // A job waits or runs: the recurring job is held meanwhile.
    bool Busy() const;
    // Any thread: something the recurring job's idle wait depends on changed (the port
    // dialog opened or closed).
    void Wake();

    // Ends the thread: the recurring job's turn gives up, a running job is asked to stop
    // (LineJob::Stop), jobs still waiting never run. Joins the thread; later submissions
    // are refused. Called again, it does nothing.
    void Stop();

private:
    struct Entry {
        LineJob* job;
        std::promise<bool> done;
    };

    void StartLocked();
    void YieldLocked();
    void Loop();
    bool OnLineThread() const;

    SerialLine& line_;
    std::shared_ptr<LineYield> yield_ = std::make_shared<LineYield>();
    mutable std::mutex mutex_;
    std::condition_variable work_; // a job came, the recurring job changed, or stopping
    std::condition_variable idle_; // a turn or a job ended
    std::deque<Entry> queue_;
    LineJob* running_ = nullptr;
    RecurringJob* recurring_ = nullptr;
    RecurringJob* turning_ = nullptr; // the recurring job whose turn is in flight
    bool stopping_ = false;
    std::thread thread_;
    std::atomic<std::thread::id> lineThread_{};
};

} // namespace tarnex
