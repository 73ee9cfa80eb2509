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

// Runs `action` on `device` with `image` (read into it for a read), reporting through
// `observer`, and appends the journal line; a journal or backup that cannot be written
// is said on stderr and does not change the result.
PortResult TransferOnPort(TransferAction action, const std::string& device, ConfigurationImage& image,
                          TransferObserver& observer);

} // namespace tarnex::cli
