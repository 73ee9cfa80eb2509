// tarnex-cli info: identify the controller as a transfer does and say what it is.
// The version bytes come from the line and are printed terminal-safe.
#include "cli/Command.h"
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

int RunInfo(const std::string& device)
{
    TComPort port;
    RaiseSupplyLinesOnOpen(port);
    try {
        port.SetPort(device);
        port.Open();
    } catch (const EComPort& e) {
        std::cerr << ResultText(PortClosedResult(port)) << "\n"
                  << "tarnex-cli: " << device << ": " << e.what() << "\n";
        return kExitNo;
    }
    try {
        PurgeBeforeTransfer(port);

        const Identification id = IdentifyController(port, device);
        if (id.outcome == IdentifyOutcome::NotFound) {
            std::cerr << id.message << "\n";
            return kExitNo;
        }
        const std::string version = TerminalSafeControllerText(id.version);
        std::cout << "version: " << version << "\n"
                  << "network: " << id.networkState << " " << NetworkStateText(id.networkState) << "\n";
        if (!id.supported()) {
            std::cerr << ResultText({TransferResultKind::UnsupportedVersion, version}) << "\n";
            return kExitNo;
        }
        return kExitOk;
    } catch (const EComPort& e) {
        std::cerr << ControllerNotFoundText(device) << "\n" << "tarnex-cli: " << e.what() << "\n";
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
