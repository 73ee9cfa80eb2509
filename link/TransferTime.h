#pragma once
// The whole transfer's progress and the time it has left, from the line time of the
// frames still to come: the plans of the four transfers, and the clock that follows a
// transfer's reports through its plan.
#include "link/TransferEngine.h"
#include "link/TransferPlan.h"

#include <string>

namespace tarnex {

// The frames of a full transfer, as TransferEngine::Run sends them; `withImei` for a
// program that asks the IMEI after identifying the controller, `readFirst` for one that
// reads the whole controller before writing.
TransferPlan PlanTransfer(TransferMode mode, bool withImei = false, bool readFirst = false);

// Steps of a plan, for transfers that send the blocks in pieces: writes and reads of
// `length` bytes from progress position `position` on, which they advance.
void PlanWrites(PlannedStep& step, int& position, int length);
void PlanReads(PlannedStep& step, int& position, int length);
// The identification step; with the IMEI request when `withImei`.
PlannedStep PlanIdentification(bool withImei);
// The read of late monitor replies before a transfer: a line that is idle, as it should
// be, keeps the read waiting for its whole deadline.
double LateReplyDrainSeconds();
// EndProgramming: its request goes out, no reply is read.
double EndProgrammingSeconds();

struct TransferEstimate {
    bool known = false;  // a plan has been announced
    bool finished = false; // the blue result came
    int block = 0;       // 1-5, 0 outside the blocks
    int percent = 0;     // of the whole transfer's line time, 100 only when finished
    double secondsLeft = 0;
    bool stopped = false;  // a red result came: the transfer ended early, nothing is left
};

// Follows a transfer's reports. Not thread-safe: the observer that owns it feeds it.
class TransferClock {
public:
    // The steps from the next label on; what has been done so far stays done.
    void Plan(const TransferPlan& plan);
    void Label(LabelColour colour);
    void Progress(int position);
    TransferEstimate Estimate() const;

private:
    double PlanSeconds() const;
    double RemainingSeconds() const;

    TransferPlan plan_;
    bool known_ = false;
    bool finished_ = false;
    bool stopped_ = false;
    double doneBefore_ = 0; // line time of the plans announced before this one
    int step_ = -1;         // index into plan_.steps; -1 before the first label
    int position_ = 0;
};

// "Блок 3 из 5 · 46 % · осталось ≈ 13 с"; without the block outside the blocks, without
// the time once finished or stopped, empty while no plan is known.
std::string ProgressLine(const TransferEstimate& estimate);

} // namespace tarnex
