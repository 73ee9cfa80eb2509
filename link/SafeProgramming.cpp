/*
 * Programs the controller safely. It identifies the controller, reads every transfer block and
 * keeps a backup. It then writes only the 13-byte chunks that differ from the image and reads each
 * written range back, optionally verifying the whole image afterwards. Run wraps Steps, turns port
 * errors and stops into results, and passes every report through a BlockObserver. The observer
 * tags failures with the current block and keeps one progress bar over all of a block's ranges.
 * ChangedChunks and ReadBackFrames give the ranges the write and read-back passes use.
 * PlanSafeProgramming and PlanSafeWrites give the step plans shown beforehand, which follow the
 * same grouping by block.
 */
#include "link/SafeProgramming.h"

#include "link/LinkCommands.h"
#include "link/TransferTime.h"
#include "serial/ComPort.h"

#include <algorithm>
#include <span>

namespace tarnex {

namespace {

using Kind = TransferResultKind;

// A gap this short is cheaper to read than the request and reply of another frame.
constexpr int kMergeGap = kMaxWriteChunk;

} // namespace

// Passes the engine's reports on, with two changes: a red result names the block being
// worked on, and the progress bar runs over all of a block's ranges instead of
// restarting with each.
class SafeProgramming::BlockObserver : public TransferObserver {
public:
    explicit BlockObserver(TransferObserver& outer) : outer_(outer) {}

    void ShowLabel(const std::string& text, LabelColour colour) override { outer_.ShowLabel(text, colour); }
    // The last result is kept so Run can report it whatever path ended the work.
    void ShowResult(const TransferResult& result) override
    {
        result_ = result;
        // Only failures are tagged with the block in progress. Successes pass through unchanged.
        if (!Succeeded(result.kind))
            result_.block = block_;
        outer_.ShowResult(result_);
    }
    void ShowProgress(int position, int maximum) override
    {
        // With a total set, each range's position is offset by what earlier ranges of the block
        // covered. After 13 of 30 bytes, position 5 shows as 18 of 30.
        if (total_ > 0)
            outer_.ShowProgress(base_ + position, total_);
        else
            outer_.ShowProgress(position, maximum);
    }
    void ShowVersion(const std::string& text) override { outer_.ShowVersion(text); }
    void ShowPlan(const TransferPlan& plan) override { outer_.ShowPlan(plan); }

    // A new block step: its label, and the bar's range when it spans several requests.
    void StartBlock(int block, const std::string& label, int total = 0)
    {
        block_ = block;
        total_ = total;
        base_ = 0;
        outer_.ShowLabel(label, LabelColour::Unchanged);
        if (total_ > 0)
            outer_.ShowProgress(0, total_);
    }
    // Called after each range, so the next range's positions start where this one's ended.
    void Advance(int done) { base_ += done; }
    // Clearing the block means a failure after the block passes, such as EndProgramming, names no
    // block.
    void EndBlocks() { block_ = 0; total_ = 0; }

    int block() const { return block_; }
    const TransferResult& result() const { return result_; }

private:
    TransferObserver& outer_;
    int block_ = 0;
    int total_ = 0;
    int base_ = 0;
    TransferResult result_;
};

std::vector<TransferRange> ChangedChunks(const ConfigurationImage& controller, const ConfigurationImage& image)
{
    // The controller copy's flash save area is normalised before comparing, the same step applied
    // to the image before programming. Without it, a difference there that normalisation removes
    // would count as a change.
    ConfigurationImage seen = controller;
    NormaliseFlashSaveArea(seen.FlashSaveArea);
    std::vector<TransferRange> ranges;
    for (const AreaInfo& block : kTransferBlocks) {
        const auto want = image.area(block.id);
        const auto have = seen.area(block.id);
        const int size = static_cast<int>(block.size);
        // Chunks match WriteMemory's 13-byte limit. A block of 30 bytes is compared as 0-12, 13-25
        // and 26-29.
        for (int offset = 0; offset < size; offset += kMaxWriteChunk) {
            const int count = std::min(kMaxWriteChunk, size - offset);
            if (std::equal(want.begin() + offset, want.begin() + offset + count, have.begin() + offset))
                continue;
            TransferRange* last = ranges.empty() ? nullptr : &ranges.back();
            // A differing chunk that directly follows the last range in the same block extends it.
            // Chunks 0 and 13 differing give one range of 26 bytes, while chunks 0 and 26 give
            // two.
            if (last != nullptr && last->block == block.transferBlock && last->offset + last->length == offset) {
                last->length += count;
            } else {
                ranges.push_back({block.transferBlock, block.id,
                                  block.controllerAddress + static_cast<std::uint32_t>(offset), offset, count});
            }
        }
    }
    return ranges;
}

std::vector<TransferRange> ReadBackFrames(const std::vector<TransferRange>& written)
{
    std::vector<TransferRange> frames;
    for (const TransferRange& range : written) {
        TransferRange* last = frames.empty() ? nullptr : &frames.back();
        const int joinedEnd = range.offset + range.length;
        // A range joins the previous frame when it is in the same block, the gap is at most 13 and
        // the joined span fits one read. Ranges {0,13} and {26,4} have gap 13 and span 30, so they
        // become one frame {0,30}. The frame's start and address stay those of the first range.
        if (last != nullptr && last->block == range.block && range.offset - (last->offset + last->length) <= kMergeGap &&
            joinedEnd - last->offset <= kMaxReadChunk) {
            last->length = joinedEnd - last->offset;
            continue;
        }
        // A range not merged is cut into reads of at most 255 bytes: {0,300} becomes {0,255} and
        // {255,45}. Each piece's address moves by the same amount as its offset.
        for (int offset = range.offset; offset < joinedEnd; offset += kMaxReadChunk) {
            const int count = std::min(kMaxReadChunk, joinedEnd - offset);
            frames.push_back({range.block, range.area,
                              range.address + static_cast<std::uint32_t>(offset - range.offset), offset, count});
        }
    }
    return frames;
}

TransferPlan PlanSafeProgramming(bool verifyAll)
{
    TransferPlan plan;
    // The lead time covers the drain of late monitor replies that PurgeBeforeTransfer performs.
    plan.leadSeconds = LateReplyDrainSeconds();
    plan.steps.push_back(PlanIdentification(true));
    std::vector<TransferRange> everything;
    for (const AreaInfo& block : kTransferBlocks) {
        const int size = static_cast<int>(block.size);
        PlannedStep read{block.transferBlock, {}};
        int position = 0;
        PlanReads(read, position, size);
        plan.steps.push_back(read);
        // The plan assumes every block changes, so it shows a full write of every block, with
        // read-back and verify, after the whole read.
        everything.push_back({block.transferBlock, block.id, block.controllerAddress, 0, size});
    }
    const TransferPlan writes = PlanSafeWrites(everything, verifyAll);
    plan.steps.insert(plan.steps.end(), writes.steps.begin(), writes.steps.end());
    plan.tailSeconds = writes.tailSeconds;
    return plan;
}

TransferPlan PlanSafeWrites(const std::vector<TransferRange>& changed, bool verifyAll)
{
    TransferPlan plan;
    const auto addWholeRead = [&plan] {
        for (const AreaInfo& block : kTransferBlocks) {
            PlannedStep read{block.transferBlock, {}};
            int position = 0;
            PlanReads(read, position, static_cast<int>(block.size));
            plan.steps.push_back(read);
        }
    };
    // With nothing changed, no EndProgramming is sent, so the plan has no tail time.
    if (changed.empty()) {
        if (verifyAll)
            addWholeRead();
        return plan;
    }
    // One step per block and pass, its bar running over all of the block's ranges.
    const auto addSteps = [&plan](const std::vector<TransferRange>& ranges, bool write) {
        int block = 0;
        int position = 0;
        for (const TransferRange& range : ranges) {
            // A new step starts whenever the block changes, and positions restart at 0, so each
            // step's bar spans one block's ranges in order. This assumes the ranges come grouped
            // by block, as ChangedChunks yields them.
            if (range.block != block) {
                plan.steps.push_back({range.block, {}});
                block = range.block;
                position = 0;
            }
            if (write)
                PlanWrites(plan.steps.back(), position, range.length);
            else
                PlanReads(plan.steps.back(), position, range.length);
        }
    };
    addSteps(changed, true);
    addSteps(ReadBackFrames(changed), false);
    if (verifyAll)
        addWholeRead();
    plan.tailSeconds = EndProgrammingSeconds();
    return plan;
}

std::string ProgrammedText(int bytesWritten)
{
    return ResultText({Kind::ProgrammedBytes, std::to_string(bytesWritten)});
}

SafeProgramming::SafeProgramming(SerialLine& line, ConfigurationImage& image, TransferObserver& observer,
                                 const BackupStore* backups)
    : line_(line), image_(image), observer_(observer), backups_(backups)
{
}

SafeProgramResult SafeProgramming::Run()
{
    SafeProgramResult result;
    BlockObserver observer(observer_);
    TransferEngine engine(line_, image_, observer);
    // With the stop flag the engine can stop between two frames of a long block, not only between
    // the steps checked here.
    engine.SetStopFlag(stop_); // so a stop comes between two frames, not only between steps
    engine.SetControllerGate(gate_);
    try {
        // A closed port is reported without purging or identifying, and the outcome keeps its
        // initial value.
        if (!line_.Connected()) {
            observer.ShowResult(PortClosedResult(line_));
        } else {
            observer.ShowPlan(PlanSafeProgramming(verifyAll_));
            PurgeBeforeTransfer(line_);
            // Steps returns true only when the controller already matched or the program and its
            // checks all passed. The written byte count tells the two apart.
            if (Steps(result, observer, engine))
                result.outcome = result.bytesWritten > 0 ? SafeProgramOutcome::Programmed
                                                         : SafeProgramOutcome::AlreadyEqual;
        }
    } catch (const EComPort& e) {
        // A port exception ends the run wherever it came from. The observer still tags it with the
        // block then in progress.
        observer.ShowResult({Kind::TransferError, {}, 0, PortTroubleDetail(line_, e.WinCode)});
    } catch (const TransferStopped&) {
        // The interrupted result reports how many bytes the engine had written before the stop.
        observer.ShowResult(InterruptedResult(engine.BytesAccepted()));
    }
    // failedBlock comes from the observer, so it is 0 for failures outside the block steps.
    if (result.outcome == SafeProgramOutcome::Failed)
        result.failedBlock = observer.block();
    result.result = observer.result();
    result.text = ResultText(result.result);
    return result;
}

bool SafeProgramming::Steps(SafeProgramResult& result, BlockObserver& observer, TransferEngine& engine)
{
    observer.ShowLabel(IdentifyingLabel(), LabelColour::Unchanged);
    ThrowIfStopped();
    const bool identified = engine.IdentifyController();
    result.version = engine.VersionText();
    if (!identified)
        return false;
    ThrowIfStopped();
    result.imei = engine.AskImei();
    // A refused gate ends the run before anything is read from memory.
    if (!engine.PassGate())
        return false;
    // The image is normalised in place, so the caller's image sees the change too.
    NormaliseFlashSaveArea(image_.FlashSaveArea);

    for (const AreaInfo& block : kTransferBlocks) {
        ThrowIfStopped(); // before the label: a stop names the block it came in
        observer.StartBlock(block.transferBlock, ReadingBackLabel(block.transferBlock));
        if (!engine.ReadBlock(block.controllerAddress, result.controller.area(block.id)))
            return false;
    }
    observer.EndBlocks();
    result.controllerRead = true;
    if (backups_ != nullptr) {
        // The backup is taken before any write. Failing to keep it stops the run, so no byte is
        // programmed without one.
        result.backup = backups_->Keep(result.controller, result.imei);
        if (!result.backup.ok()) {
            observer.ShowResult({Kind::NoBackup, {}, 0, result.backup.error.Text()});
            return false;
        }
    }

    const auto changed = ChangedChunks(result.controller, image_);
    observer.ShowPlan(PlanSafeWrites(changed, verifyAll_));
    if (changed.empty()) {
        if (verifyAll_ && !VerifyWhole(result, observer, engine))
            return false;
        observer.ShowResult({Kind::Matches});
        return true;
    }

    // Write block by block, then read every written range back, as a full program does.
    for (std::size_t i = 0; i < changed.size();) {
        const int block = changed[i].block;
        std::size_t end = i;
        int total = 0;
        // This groups the consecutive ranges of one block and sums their lengths for the bar.
        // Ranges {0,13} and {26,4} in one block give a total of 17.
        for (; end < changed.size() && changed[end].block == block; ++end)
            total += changed[end].length;
        ThrowIfStopped();
        observer.StartBlock(block, ProgrammingLabel(block), total);
        for (; i < end; ++i) {
            const TransferRange& range = changed[i];
            ThrowIfStopped();
            const auto bytes = std::span<const Byte>(image_.area(range.area)).subspan(
                static_cast<std::size_t>(range.offset), static_cast<std::size_t>(range.length));
            // Ranges may be longer than one frame, up to a whole block when every chunk differs.
            if (!engine.WriteBlock(range.address, bytes))
                return false;
            // bytesWritten counts only ranges whose write returned true, so a later failure still
            // reports what went out.
            result.bytesWritten += range.length;
            observer.Advance(range.length);
        }
    }

    const auto frames = ReadBackFrames(changed);
    // readBack starts as a copy of the controller so its areas have full size. Only the spans
    // covered by frames are read into it.
    ConfigurationImage readBack = result.controller;
    for (std::size_t i = 0; i < frames.size();) {
        const int block = frames[i].block;
        std::size_t end = i;
        int total = 0;
        for (; end < frames.size() && frames[end].block == block; ++end)
            total += frames[end].length;
        ThrowIfStopped();
        observer.StartBlock(block, ReadingBackLabel(block), total);
        for (; i < end; ++i) {
            const TransferRange& frame = frames[i];
            ThrowIfStopped();
            const auto offset = static_cast<std::size_t>(frame.offset);
            const auto length = static_cast<std::size_t>(frame.length);
            const auto into = readBack.area(frame.area).subspan(offset, length);
            if (!engine.ReadBlock(frame.address, into))
                return false;
            const auto want = std::span<const Byte>(image_.area(frame.area)).subspan(offset, length);
            // A frame may include unchanged gap bytes. These are compared against the image too,
            // which holds because unchanged chunks matched the controller.
            if (!std::equal(want.begin(), want.end(), into.begin())) {
                observer.ShowResult({Kind::VerifyError});
                return false;
            }
            observer.Advance(frame.length);
        }
    }
    observer.EndBlocks();
    if (verifyAll_ && !VerifyWhole(result, observer, engine))
        return false;

    // EndProgramming is sent only after every write has been read back and, if asked, the whole
    // image verified.
    if (!engine.EndProgramming())
        return false;
    observer.ShowResult({Kind::ProgrammedBytes, std::to_string(result.bytesWritten)});
    return true;
}

bool SafeProgramming::VerifyWhole(const SafeProgramResult& result, BlockObserver& observer, TransferEngine& engine)
{
    // This reads into a fresh image so the comparison does not depend on the read-back copy.
    ConfigurationImage again;
    for (const AreaInfo& block : kTransferBlocks) {
        ThrowIfStopped();
        observer.StartBlock(block.transferBlock, ReadingBackLabel(block.transferBlock));
        if (!engine.ReadBlock(block.controllerAddress, again.area(block.id)))
            return false;
        if (block.id == AreaId::FlashSave)
            NormaliseFlashSaveArea(again.FlashSaveArea); // the run-time word is no difference
        if (!AreaEquals(image_, again, block.id)) {
            // When nothing was written, a mismatch means the controller and image differ. After a
            // write it means the write did not take.
            observer.ShowResult({result.bytesWritten > 0 ? Kind::VerifyError : Kind::Differs});
            return false;
        }
    }
    observer.EndBlocks();
    return true;
}

void SafeProgramming::ThrowIfStopped() const
{
    // With no stop flag set, nothing ever stops the run here.
    if (stop_ != nullptr && stop_->load())
        throw TransferStopped{};
}

} // namespace tarnex
