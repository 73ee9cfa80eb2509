#pragma once
// Every kind of transfer as the window and the command-line tool run it, with what it
// leaves besides its labels: the backup of a configuration it read, and the journal line.
#include "link/BackupStore.h"
#include "link/Journal.h"
#include "link/TransferEngine.h"
#include "serial/SerialLine.h"

#include <atomic>
#include <filesystem>
#include <string>

namespace tarnex {

// The four transfers of the engine and programming only what differs.
enum class TransferAction { Program, SafeProgram, Read, Compare, Imei };

TransferAction ActionOf(TransferMode mode);
// The journal's name of the action (JournalAction).
const char* JournalActionOf(TransferAction action);

struct TransferOutcome {
    bool succeeded = false;   // the blue outcome
    TransferResult result;
    std::string text;         // the result label as shown
    std::string imei;         // the IMEI reply text when the transfer asked for it
    std::string version;
    int bytesWritten = 0;
    std::filesystem::path backup; // kept (or an equal one already there); empty when none
    std::string backupError;  // why a read's backup could not be kept (a failed result says its own)
};

// How a transfer runs beyond its action; the defaults are the window's transfers.
struct TransferOptions {
    // Stops the transfer between two frames when set (TransferEngine::SetStopFlag).
    const std::atomic<bool>* stop = nullptr;
    // A full program asks the IMEI right after identification, as programming only what
    // differs does (tarnex-cli); the window's F5 keeps its frames.
    bool askImei = false;
    // Programming only what differs reads the whole controller once more at the end.
    bool verifyAll = false;
    // The IMEI reply text the caller already knows for the controller on the line (the
    // window's, from an F10 or Ctrl+F5 while it kept answering): the outcome's IMEI when
    // this transfer did not ask and the controller answered.
    std::string knownImei;
};

// Runs `action` on `line` (the caller prepares the image as for a full program; a read
// replaces it). A successful read keeps a backup (its controller "unknown": a read does
// not ask the IMEI); programming only what differs keeps one before it writes.
TransferOutcome RunTransferAction(TransferAction action, SerialLine& line, ConfigurationImage& image,
                                  TransferObserver& observer, const BackupStore& backups,
                                  const TransferOptions& options = {});

// The journal line of a finished transfer, its time now; `file` is the configuration file
// programmed, compared or read into (empty when none, as for the IMEI).
JournalEntry JournalEntryFor(TransferAction action, const std::string& port, const TransferOutcome& outcome,
                             const std::string& file = {});

} // namespace tarnex
