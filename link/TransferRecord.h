#pragma once
// Every transfer as the window, the command-line tool, the series and the differences
// window run it, through one entry point: the image prepared as programming sends it,
// the transfer, and what it leaves besides its labels: the backup of a configuration it
// read, the journal line, and the site register's copy when a keeper is given.
#include "link/BackupStore.h"
#include "link/Journal.h"
#include "link/TransferEngine.h"
#include "link/TransferKeeping.h"
#include "serial/SerialLine.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnex {

// The journal's name of the transfer (JournalAction).
const char* JournalActionOf(TransferMode mode);

struct TransferOutcome {
    bool succeeded = false;   // the blue outcome
    TransferResult result;
    std::string text;         // the result label as shown
    std::string imei;         // the IMEI reply text when the transfer asked for it
    std::string version;
    int bytesWritten = 0;
    std::filesystem::path backup; // kept (or an equal one already there); empty when none
    // What could not be kept besides the result itself, a line each for the operator:
    // the journal line, a read's backup, the site register's copy, a controller that
    // could not be checked. (A backup that programming only what differs could not keep
    // is its red result instead.)
    std::vector<std::string> troubles;
    // Whose controller answered, when a keeper was asked (a program, a read or an IMEI
    // read with a keeper, once the controller had answered).
    std::optional<ControllerCheck> controller;
};

// How a transfer runs beyond its mode; the defaults are the window's transfers.
struct TransferOptions {
    // Stops the transfer between two frames when set (TransferEngine::SetStopFlag).
    const std::atomic<bool>* stop = nullptr;
    // A full program asks the IMEI right after identification, as programming only what
    // differs does (tarnex-cli); the window's F5 keeps its frames. With a keeper a program
    // and a read always ask it: the keeper is told whose controller it is.
    bool askImei = false;
    // Programming only what differs reads the whole controller once more at the end.
    bool verifyAll = false;
    // The IMEI reply text the caller already knows for the controller on the line (the
    // window's, from an F10 or Ctrl+F5 while it kept answering): the outcome's IMEI when
    // this transfer did not ask and the controller answered.
    std::string knownImei;
    // For the journal line: the configuration file programmed, compared or read into
    // (empty when none, as for the IMEI) and the port's name as the operator knows it
    // (empty: the line's own).
    std::string file;
    std::string port;
    // Where backups go; empty: the user's backups folder.
    std::filesystem::path backupRoot;
    // The site register's side, or null: it checks the controller before anything is
    // written and gets the images and the journal line.
    TransferKeeping* keeping = nullptr;
    // Asked, on the transfer's thread, when a program finds a controller bound to another
    // site; null: such a program is refused (OtherSite) and nothing is written.
    ControllerConsent* consent = nullptr;
};

// Runs `mode` on `line`. A program, or programming only what differs, first makes the
// image what programming sends (every connection a voice connection; the run-time word
// zeroed, the check byte renewed); a read replaces it. A successful read keeps a backup
// (its controller "unknown" when the IMEI was not asked, as without a keeper);
// programming only what differs keeps one before it writes. Every transfer leaves its
// journal line. With a keeper, the controller is checked once it has named its IMEI: a
// program of another site's controller goes on only with the consent, and a read of one
// is not kept for the site; a full program then reads the whole controller before it
// writes, and keeps that as the site's version before programming and as a backup.
TransferOutcome RunTransferAction(TransferMode mode, SerialLine& line, ConfigurationImage& image,
                                  TransferObserver& observer, const TransferOptions& options = {});

} // namespace tarnex
