// tarnex-cli program / read / compare / imei: the window's four controller transfers on
// the same engine, for terminals and installers. Exit codes: the shared table.
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "cli/TerminalProgress.h"
#include "image/AsProgrammed.h"
#include "link/TransferEngine.h"
#include "serial/ComPort.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace tarnex::cli {
namespace {

struct TransferArgs {
    std::string file;
    std::string port;
};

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

int RunProgram(const TransferArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    ResetConnectionsToVoice(image);
    return RunTransfer(tmProgram, a.port, image) ? kExitOk : kExitNo;
}

int RunRead(const TransferArgs& a)
{
    ConfigurationImage image;
    // The file is written only once all five blocks have come.
    if (!RunTransfer(tmRead, a.port, image))
        return kExitNo;
    return SaveOrExplain(image, a.file) ? kExitOk : kExitCannotWrite;
}

// The file as programming would send it, so a file just programmed compares equal.
int RunCompare(const TransferArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    image = AsProgrammed(image);
    return RunTransfer(tmCompare, a.port, image) ? kExitOk : kExitNo;
}

int RunImei(const TransferArgs& a)
{
    ConfigurationImage image;
    return RunTransfer(tmReadImei, a.port, image) ? kExitOk : kExitNo;
}

// FILE (when the command takes one) and --port DEVICE.
std::function<Runner(CLI::App&)> Declaring(bool takesFile, const char* fileHelp, int (*run)(const TransferArgs&))
{
    return [=](CLI::App& sub) -> Runner {
        auto args = std::make_shared<TransferArgs>();
        if (takesFile)
            sub.add_option("FILE", args->file, fileHelp)->required();
        sub.add_option("--port", args->port, "the serial device of the controller")->required();
        return [args, run] { return run(*args); };
    };
}

const CommandRegistration kProgram{{"program", "program FILE --port DEVICE",
                                    "write FILE into the controller and verify it", "",
                                    Declaring(true, "the configuration file to write", RunProgram)}};
const CommandRegistration kRead{{"read", "read FILE --port DEVICE",
                                 "read the controller's configuration into FILE", "",
                                 Declaring(true, "the file written once all blocks came", RunRead)}};
const CommandRegistration kCompare{
    {"compare", "compare FILE --port DEVICE",
     "compare FILE, as programming would send it, with the controller",
     "FILE is compared as programming sends it: every connection a voice connection (bit 6 of\n"
     "byte 9 of each connection record cleared) and the controller's run-time word ignored,\n"
     "so a file just programmed compares equal. The file itself is not changed.",
     Declaring(true, "the configuration file to compare", RunCompare)}};
const CommandRegistration kImei{
    {"imei", "imei --port DEVICE", "show the modem's IMEI", "", Declaring(false, "", RunImei)}};

} // namespace
} // namespace tarnex::cli
