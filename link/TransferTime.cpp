/*
 * Plans a transfer as time on the line and follows it while it runs. PlanTransfer builds the steps
 * from kTransferBlocks in the order the engine shows their labels. Each step's frames are cut to
 * the chunk limits and timed from the lengths of their requests and replies. TransferClock must
 * get Plan first; each label without a colour then moves it to the next step, and progress moves
 * it through that step's frames. The estimate it gives is turned into the progress line.
 */
#include "link/TransferTime.h"

#include "image/OperatorText.h"

#include "link/LinkCommands.h"
#include "serial/ComPort.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarnex {

namespace {

// For example, a 20-character request with a 10-character reply takes 30 * 10 / 4800 = 0.0625 s.
double FrameSeconds(const LinkRequest& request)
{
    return LineSeconds(request.length + request.replyLength);
}

// The position starts at zero for each step, so the frames' end positions count bytes within their
// own block.
PlannedStep BlockStep(int block, int length, bool write)
{
    PlannedStep step{block, {}};
    int position = 0;
    if (write)
        PlanWrites(step, position, length);
    else
        PlanReads(step, position, length);
    return step;
}

} // namespace

// Zero data at address 0 serves only to measure a request of each length. A block of 2.5 chunks
// gives frames ending at one chunk, two chunks and the whole length.
void PlanWrites(PlannedStep& step, int& position, int length)
{
    const std::array<Byte, kMaxWriteChunk> data{};
    for (int done = 0; done < length;) {
        const int count = std::min(length - done, kMaxWriteChunk);
        done += count;
        position += count;
        step.frames.push_back({position, FrameSeconds(MakeWriteMemory(0, data.data(), count))});
    }
}

void PlanReads(PlannedStep& step, int& position, int length)
{
    for (int done = 0; done < length;) {
        const int count = std::min(length - done, kMaxReadChunk);
        done += count;
        position += count;
        step.frames.push_back({position, FrameSeconds(MakeReadMemory(0, count))});
    }
}

// Each frame ends at position 1, so both stay in the remaining time until some progress arrives.
PlannedStep PlanIdentification(bool withImei)
{
    // No bar moves while identifying; the IMEI's reply fills it, and that is the end.
    PlannedStep step{0, {{1, FrameSeconds(MakeIdentify())}}};
    if (withImei)
        step.frames.push_back({1, FrameSeconds(MakeImeiRequest())});
    return step;
}

// The timeouts are in milliseconds, hence the division by 1000.
double LateReplyDrainSeconds()
{
    const ComTimeouts timeouts;
    return (timeouts.ReadTotalMultiplier * kLateReplyDrain + timeouts.ReadTotalConstant) / 1000.0;
}

double EndProgrammingSeconds()
{
    return FrameSeconds(MakeEndProgramming());
}

// The order is identification, then for a program with readFirst a read of every block, then each
// block's write (program only) followed by its read. An IMEI read stops after identification.
TransferPlan PlanTransfer(TransferMode mode, bool withImei, bool readFirst)
{
    TransferPlan plan;
    plan.leadSeconds = LateReplyDrainSeconds();
    plan.steps.push_back(PlanIdentification(withImei || mode == tmReadImei));
    if (mode == tmReadImei)
        return plan;
    if (mode == tmProgram && readFirst)
        for (const AreaInfo& block : kTransferBlocks)
            plan.steps.push_back(BlockStep(block.transferBlock, static_cast<int>(block.size), false));
    for (const AreaInfo& block : kTransferBlocks) {
        const int length = static_cast<int>(block.size);
        if (mode == tmProgram)
            plan.steps.push_back(BlockStep(block.transferBlock, length, true));
        plan.steps.push_back(BlockStep(block.transferBlock, length, false));
    }
    if (mode == tmProgram)
        plan.tailSeconds = EndProgrammingSeconds();
    return plan;
}

// When a plan was already running, the part of it already done is carried over, so the percentage
// goes on across both plans.
void TransferClock::Plan(const TransferPlan& plan)
{
    if (known_)
        doneBefore_ += PlanSeconds() - RemainingSeconds();
    plan_ = plan;
    known_ = true;
    step_ = -1;
    position_ = 0;
}

// A label without a colour starts the next step, but never beyond the count of steps; a blue
// result finishes, and a red one stops.
void TransferClock::Label(LabelColour colour)
{
    if (colour == LabelColour::Blue) {
        finished_ = true;
    } else if (colour == LabelColour::Red) {
        stopped_ = true; // only results are red
    } else if (colour == LabelColour::Unchanged) {
        step_ = std::min(step_ + 1, static_cast<int>(plan_.steps.size()));
        position_ = 0;
    }
}

void TransferClock::Progress(int position)
{
    position_ = position;
}

// The percentage stays at 99 or below until finished. For example, a total of 100 s with 30 s left
// shows 70.
TransferEstimate TransferClock::Estimate() const
{
    TransferEstimate estimate;
    estimate.known = known_;
    estimate.finished = finished_;
    if (step_ >= 0 && step_ < static_cast<int>(plan_.steps.size()))
        estimate.block = plan_.steps[static_cast<std::size_t>(step_)].block;
    if (finished_) {
        estimate.percent = 100;
        return estimate;
    }
    const double left = RemainingSeconds();
    const double total = doneBefore_ + PlanSeconds();
    if (total > 0)
        estimate.percent = std::min(99, static_cast<int>(100 * (total - left) / total));
    // Ended early: the percentage says how far it came; nothing is left to wait for.
    estimate.stopped = stopped_;
    estimate.secondsLeft = stopped_ ? 0 : left;
    return estimate;
}

double TransferClock::PlanSeconds() const
{
    double seconds = plan_.leadSeconds + plan_.tailSeconds;
    for (const PlannedStep& step : plan_.steps)
        for (const PlannedFrame& frame : step.frames)
            seconds += frame.seconds;
    return seconds;
}

// The lead time counts only before the first label. The current step's frames count only past the
// position reached, and later steps count in full. Frames ending at 64 and 128 with the position
// at 64 leave only the second.
double TransferClock::RemainingSeconds() const
{
    double seconds = plan_.tailSeconds + (step_ < 0 ? plan_.leadSeconds : 0);
    for (int i = std::max(step_, 0); i < static_cast<int>(plan_.steps.size()); ++i)
        for (const PlannedFrame& frame : plan_.steps[static_cast<std::size_t>(i)].frames)
            if (i > step_ || frame.endPosition > position_)
                seconds += frame.seconds;
    return seconds;
}

std::string ProgressLine(const TransferEstimate& estimate)
{
    if (!estimate.known)
        return {};
    static constexpr OperatorText kBlock{TARNEX_TEXT("TransferTime", "Блок %1 из %2 · "), "Block %1 of %2 · "};
    static constexpr OperatorText kLeft{TARNEX_TEXT("TransferTime", " · осталось ≈ %1"), " · ≈ %1 left"};
    static constexpr OperatorText kMinutes{TARNEX_TEXT("TransferTime", "%1 мин %2 с"), "%1 min %2 s"};
    static constexpr OperatorText kSeconds{TARNEX_TEXT("TransferTime", "%1 с"), "%1 s"};
    std::string line;
    if (estimate.block > 0)
        line = Say(kBlock, {std::to_string(estimate.block), std::to_string(kTransferBlocks.size())});
    line += std::to_string(estimate.percent) + " %";
    if (estimate.finished || estimate.stopped)
        return line;
    // Rounded up: the line never says nothing is left while something is.
    const long seconds = std::lround(std::ceil(estimate.secondsLeft));
    // For example, 125 s shows as "2 min 5 s".
    const std::string left = seconds >= 60 ? Say(kMinutes, {std::to_string(seconds / 60), std::to_string(seconds % 60)})
                                           : Say(kSeconds, {std::to_string(seconds)});
    return line + Say(kLeft, {left});
}

} // namespace tarnex
