// tarnex-cli program / read / compare / imei: the window's four controller transfers on
// the same engine, for terminals and installers. Exit code: 0 for the blue outcome, 1 for
// the red one, 2 when FILE cannot be loaded or written, 64 for wrong arguments.
#include "cli/Command.h"
#include "cli/TerminalProgress.h"
#include "image/ConfigFile.h"
#include "image/ConnectionFields.h"
#include "link/TransferEngine.h"
#include "serial/ComPort.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace tarnex::cli {
namespace {

constexpr int kTransferFailed = 1;
constexpr int kFileFailed = 2;

struct TransferArgs {
    std::string file;
    std::string port;
};

// FILE (when wanted) and --port DEVICE; anything else is a usage error (returned).
int ParseArgs(const std::string& command, Args args, bool wantFile, TransferArgs& out)
{
    if (!TakeOption(args, "--port", out.port) || out.port.empty())
        return UsageError(command, command + " needs --port DEVICE");
    for (const auto& word : args)
        if (word.size() > 1 && word[0] == '-')
            return UsageError(command, "unknown option '" + word + "'");
    if (wantFile) {
        if (args.size() != 1)
            return UsageError(command, command + " takes exactly one FILE");
        out.file = args[0];
    } else if (!args.empty()) {
        return UsageError(command, command + " takes no FILE");
    }
    return 0;
}

bool LoadForTransfer(ConfigurationImage& image, const std::string& path)
{
    switch (LoadConfigFile(image, path)) {
    case kConfigLoaded:
        return true;
    case kConfigUnreadable:
        std::cerr << "tarnex-cli: " << path << ": cannot be opened, read or has an unknown header\n";
        return false;
    case kConfigBadCheckByte:
        std::cerr << "tarnex-cli: " << path << ": a check byte differs\n";
        return false;
    }
    return false;
}

// Opens the port as the window does: then DTR and RTS up. A port that does not open is
// left to the engine, which reports it in its own words.
void OpenPort(TComPort& port, const std::string& device)
{
    try {
        port.SetPort(device);
        port.Open();
    } catch (const EComPort& e) {
        std::cerr << "tarnex-cli: " << device << ": " << e.what() << "\n";
        return;
    }
    try {
        port.SetDTR(true);
        port.SetRTS(true);
    } catch (const EComPort&) {
        // Pseudo-terminals and some adapters have no modem lines; the link needs none.
    }
}

bool RunTransfer(TransferMode mode, const std::string& device, ConfigurationImage& image)
{
    TComPort port;
    OpenPort(port, device);
    TerminalProgress progress(stderr, ::isatty(STDERR_FILENO) != 0);
    TransferEngine engine(port, image, progress);
    const bool succeeded = engine.Run(mode);
    progress.EndLine();
    PrintResult(progress);
    return succeeded;
}

int RunProgram(const Args& args)
{
    TransferArgs a;
    if (const int usage = ParseArgs("program", args, true, a))
        return usage;
    ConfigurationImage image;
    if (!LoadForTransfer(image, a.file))
        return kFileFailed;
    ResetConnectionsToVoice(image);
    return RunTransfer(tmProgram, a.port, image) ? 0 : kTransferFailed;
}

int RunRead(const Args& args)
{
    TransferArgs a;
    if (const int usage = ParseArgs("read", args, true, a))
        return usage;
    ConfigurationImage image;
    // The file is written only once all five blocks have come.
    if (!RunTransfer(tmRead, a.port, image))
        return kTransferFailed;
    if (SaveConfigFile(image, a.file) != 0) {
        std::cerr << "tarnex-cli: " << a.file << ": cannot be written\n";
        return kFileFailed;
    }
    return 0;
}

int RunCompare(const Args& args)
{
    TransferArgs a;
    if (const int usage = ParseArgs("compare", args, true, a))
        return usage;
    ConfigurationImage image;
    if (!LoadForTransfer(image, a.file))
        return kFileFailed;
    return RunTransfer(tmCompare, a.port, image) ? 0 : kTransferFailed;
}

int RunImei(const Args& args)
{
    TransferArgs a;
    if (const int usage = ParseArgs("imei", args, false, a))
        return usage;
    ConfigurationImage image;
    return RunTransfer(tmReadImei, a.port, image) ? 0 : kTransferFailed;
}

const CommandRegistration kProgram{{"program", "program FILE --port DEVICE",
                                    "write FILE into the controller and verify it", RunProgram}};
const CommandRegistration kRead{{"read", "read FILE --port DEVICE",
                                 "read the controller's configuration into FILE", RunRead}};
const CommandRegistration kCompare{{"compare", "compare FILE --port DEVICE",
                                    "compare FILE with the controller's configuration", RunCompare}};
const CommandRegistration kImei{{"imei", "imei --port DEVICE", "show the modem's IMEI", RunImei}};

} // namespace
} // namespace tarnex::cli
