#pragma once
// One transfer on one port as every command runs it: the port opened as the window opens
// it, the transfer, and the journal line.
#include "image/ConfigurationImage.h"
#include "link/TransferRecord.h"

#include <string>

namespace tarnex::cli {

struct PortResult : TransferOutcome {
    std::string port;
    double seconds = 0; // wall time of the transfer
};

// What a command adds to a transfer: the file it programs, compares or reads into (for
// the journal), and programming only what differs verifying everything at the end.
struct PortTransferOptions {
    std::string file;
    bool verifyAll = false;
};

// A file named on the command line as the journal names it: a path that still means
// something later, from any folder.
std::string JournalPath(const std::string& file);

// Runs `action` on `device` with `image` (read into it for a read), reporting through
// `observer`, and appends the journal line; a journal or backup that cannot be written
// is said on stderr and does not change the result. A program asks the IMEI after
// identification, so its journal line and the series table name the controller. Ctrl-C
// and SIGTERM stop the transfer between two frames (cli/Interruption.h).
PortResult TransferOnPort(TransferAction action, const std::string& device, ConfigurationImage& image,
                          TransferObserver& observer, const PortTransferOptions& options = {});

} // namespace tarnex::cli
