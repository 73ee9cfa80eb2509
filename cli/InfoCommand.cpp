// tarnex-cli info: identify the controller as a transfer does and say what it is.
// The version bytes come from the line and are printed terminal-safe. The answer, found
// or not, is the output (stdout); the tool's own complaints go to stderr.
#include "cli/Command.h"
#include "cli/TerminalProgress.h"
#include "image/OperatorText.h"
#include "link/ControllerText.h"
#include "link/Identification.h"
#include "link/LinkCommands.h"
#include "link/TransferEngine.h"
#include "link/TransferResult.h"
#include "serial/ComPort.h"
#include "serial/ControllerPort.h"

#include <iostream>
#include <memory>

namespace tarnex::cli {
namespace {

constexpr OperatorText kVersionLine{TARNEX_TEXT("InfoCommand", "версия: %1"), "version: %1"};
constexpr OperatorText kNetworkLine{TARNEX_TEXT("InfoCommand", "сеть: %1 %2"), "network: %1 %2"};

// Success needs the port to open, the controller to be found and its version to be supported;
// every other outcome returns exit 1. The answer goes to stdout and the tool's own complaint, if
// any, to stderr.
int RunInfo(const std::string& device)
{
    TComPort port;
    RaiseSupplyLinesOnOpen(port);
    try {
        port.SetPort(device);
        port.Open();
    } catch (const EComPort& e) {
        std::cerr << "tarnex-cli: " << device << ": " << e.what() << "\n";
        std::cout << TerminalResultText(PortClosedResult(port)) << "\n";
        return kExitNo;
    }
    try {
        PurgeBeforeTransfer(port);

        const Identification id = IdentifyController(port, device);
        if (id.outcome == IdentifyOutcome::NotFound) {
            // The not-found message is the answer, so it goes to stdout, made terminal-safe.
            std::cout << TerminalSafeText(id.message) << "\n";
            return kExitNo;
        }
        const std::string version = TerminalSafeControllerText(id.version);
        std::cout << Say(kVersionLine, {version}) << "\n"
                  << Say(kNetworkLine, {std::to_string(id.networkState), NetworkStateText(id.networkState)}) << "\n";
        // Version and network state are printed even for an unsupported version, followed by the
        // unsupported-version result line.
        if (!id.supported()) {
            std::cout << ResultText({TransferResultKind::UnsupportedVersion, version}) << "\n";
            return kExitNo;
        }
        return kExitOk;
    } catch (const EComPort& e) {
        std::cerr << "tarnex-cli: " << e.what() << "\n";
        std::cout << TerminalSafeText(ControllerNotFoundText(device)) << "\n";
        return kExitNo;
    }
}

Runner Declare(CLI::App& sub)
{
    auto device = std::make_shared<std::string>();
    sub.add_option("--port", *device, "the serial device of the controller")->required();
    return [device] { return RunInfo(*device); };
}

const CommandRegistration kRegistration{{
    "info",
    "info --port DEVICE",
    "identify the controller: firmware version and GSM state",
    "The version bytes are shown as their Windows-1251 characters; control bytes as \\xNN.",
    Declare,
}};

} // namespace
} // namespace tarnex::cli
