#pragma once
// One transfer on one port as every command runs it: the port opened as the window opens
// it, the transfer itself (a full one on the engine, or programming only what differs),
// a backup of what was read, and the journal line.
#include "image/ConfigurationImage.h"
#include "link/TransferEngine.h"

#include <filesystem>
#include <string>

namespace tarnex::cli {

enum class PortAction { Program, SafeProgram, Read, Compare, Imei };

struct PortResult {
    std::string port;
    bool succeeded = false;
    std::string text;     // the result label
    LabelColour colour = LabelColour::Unchanged;
    std::string imei;     // the IMEI reply text when the transfer asked for it
    std::string version;
    int bytesWritten = 0;
    std::filesystem::path backup;
    double seconds = 0;   // wall time of the transfer
};

// Runs `action` on `device` with `image` (read into it for Read), reporting through
// `observer`, and appends the journal line; a journal or backup that cannot be written
// is said on stderr and does not change the result.
PortResult TransferOnPort(PortAction action, const std::string& device, ConfigurationImage& image,
                          TransferObserver& observer);

} // namespace tarnex::cli
