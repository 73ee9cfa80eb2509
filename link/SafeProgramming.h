#pragma once
// Programming that writes only what differs: identify, ask the IMEI, read all five
// blocks (kept as the controller's backup), write the 13-byte chunks that differ from
// the image, read those ranges back and compare, and end the programming only when
// something was written. The controller sees the same frames as in a full program,
// just fewer of them.
#include "image/ConfigurationImage.h"
#include "link/BackupStore.h"
#include "link/TransferEngine.h"
#include "serial/SerialLine.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnex {

// A run of bytes inside one transfer block.
struct TransferRange {
    int block = 0;         // 1-5
    AreaId area = AreaId::FlashSave;
    std::uint32_t address = 0; // controller address of the first byte
    int offset = 0;        // within the area
    int length = 0;

    bool operator==(const TransferRange&) const = default;
};

// The write chunks (on the same 13-byte grid from each block's start as a full program)
// where `image` differs from `controller`, contiguous chunks joined into one range. The
// controller's run-time word is no difference: its FlashSaveArea is compared normalised.
// `image` is expected normalised already.
std::vector<TransferRange> ChangedChunks(const ConfigurationImage& controller, const ConfigurationImage& image);

// The frames that read `written` back: ranges of a block a chunk apart or closer share
// a frame (reading the gap costs no more than another frame's overhead); no frame is
// longer than 255 bytes.
std::vector<TransferRange> ReadBackFrames(const std::vector<TransferRange>& written);

enum class SafeProgramOutcome {
    Programmed,   // the differing chunks were written and verified
    AlreadyEqual, // nothing differed, nothing was written
    Failed,       // red result; see failedBlock
};

struct SafeProgramResult {
    SafeProgramOutcome outcome = SafeProgramOutcome::Failed;
    TransferResult result;           // how it ended
    std::string text;                // the result label as shown
    int bytesWritten = 0;            // data bytes the controller accepted
    int failedBlock = 0;             // 1-5 when a block was being read, written or checked
    std::string imei;                // the IMEI reply text; empty when none came
    std::string version;             // empty when the controller did not answer
    ConfigurationImage controller;   // the five blocks as read before writing
    bool controllerRead = false;     // all five blocks came
    KeptBackup backup;               // path empty when no backup was kept

    bool succeeded() const { return outcome != SafeProgramOutcome::Failed; }
};

// The frames of a safe programming: up to its reads as they will be, then, until it knows
// what differs, as if every byte did (the time left can only shrink).
TransferPlan PlanSafeProgramming(bool verifyAll = false);
// The rest once the differing chunks are known: their writes, their read-back frames,
// the whole read of `verifyAll` and the end of programming; when nothing differs, only
// that whole read.
TransferPlan PlanSafeWrites(const std::vector<TransferRange>& changed, bool verifyAll = false);

// Result text of a successful write: "Программирование завершено успешно: N байт".
std::string ProgrammedText(int bytesWritten);

class SafeProgramming {
public:
    // `backups` may be null (no copy is kept). The image's FlashSaveArea is normalised
    // as a full program does; the caller prepares the rest (connections set to voice).
    SafeProgramming(SerialLine& line, ConfigurationImage& image, TransferObserver& observer,
                    const BackupStore* backups);

    // Reports through the observer as a transfer does and ends on a red or blue label;
    // nothing is thrown.
    SafeProgramResult Run();

    // Checked before every step (a block read, a run of chunks, a read-back frame): when
    // set (from any thread) the transfer ends red.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

    // What this programming relies on: the one read before writing. A chunk it saw as
    // equal is not written, so a damage the frame's check byte cannot see (two bits
    // flipped in the same position of two bytes) can hide a difference. With `verify`
    // the whole controller is read once more at the end (before the end of programming)
    // and compared with the image, as a full program verifies all it writes.
    void VerifyAllAtTheEnd(bool verify) { verifyAll_ = verify; }

    // Asked once the controller has named its IMEI, before the controller is read or
    // anything written (see ControllerGate); null: nothing is asked.
    void SetControllerGate(ControllerGate* gate) { gate_ = gate; }

private:
    class BlockObserver;

    bool Steps(SafeProgramResult& result, BlockObserver& observer, TransferEngine& engine);
    // The whole read of VerifyAllAtTheEnd; red (Differs when nothing was written, else
    // VerifyError) at the first block that is not the image.
    bool VerifyWhole(const SafeProgramResult& result, BlockObserver& observer, TransferEngine& engine);
    void ThrowIfStopped() const;

    SerialLine& line_;
    ConfigurationImage& image_;
    TransferObserver& observer_;
    const BackupStore* backups_;
    const std::atomic<bool>* stop_ = nullptr;
    ControllerGate* gate_ = nullptr;
    bool verifyAll_ = false;
};

} // namespace tarnex
