#pragma once
// One transfer on one port as every command runs it: the port opened as the window opens
// it, and the transfer with its journal line and backup (RunTransferAction).
#include "image/ConfigurationImage.h"
#include "link/TransferRecord.h"

#include <string>

namespace tarnex::cli {

struct PortResult : TransferOutcome {
    std::string port;
    double seconds = 0; // wall time of the transfer
};

// What a command adds to a transfer: the file it programs, compares or reads into (for
// the journal), programming only what differs verifying everything at the end, and for
// a site of the register its keeper and the operator's word on another site's controller.
struct PortTransferOptions {
    std::string file;
    bool verifyAll = false;
    TransferKeeping* keeping = nullptr;
    ControllerConsent* consent = nullptr;
};

// A file named on the command line as the journal names it: a path that still means
// something later, from any folder.
std::string JournalPath(const std::string& file);

// Runs `mode` on `device` with `image` (prepared as programming sends it for a program,
// read into for a read), reporting through `observer`; a journal or backup that cannot
// be written is said on stderr and does not change the result. A program asks the IMEI
// after identification, so its journal line and the series table name the controller.
// Ctrl-C and SIGTERM stop the transfer between two frames (cli/Interruption.h).
PortResult TransferOnPort(TransferMode mode, const std::string& device, ConfigurationImage& image,
                          TransferObserver& observer, const PortTransferOptions& options = {});

} // namespace tarnex::cli
