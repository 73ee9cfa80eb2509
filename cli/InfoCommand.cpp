// tarnex-cli info: identify the controller as a transfer does and say what it is.
// Exit code: 0 when the supported firmware answers, 1 when no controller answers or its
// version is not supported, 2 when the port cannot be opened, 64 for wrong arguments.
#include "cli/Command.h"
#include "link/Identification.h"
#include "serial/ComPort.h"

#include <iostream>

namespace tarnex::cli {
namespace {

constexpr int kNotIdentified = 1;
constexpr int kPortFailed = 2;

int RunInfo(const Args& given)
{
    Args args = given;
    std::string device;
    if (!TakeOption(args, "--port", device) || device.empty())
        return UsageError("info", "info needs --port DEVICE");
    if (!args.empty())
        return UsageError("info", "unexpected '" + args[0] + "'");

    TComPort port;
    try {
        port.SetPort(device);
        port.Open();
    } catch (const EComPort& e) {
        std::cerr << "Указанный COM порт не найден\n" << "tarnex-cli: " << device << ": " << e.what() << "\n";
        return kPortFailed;
    }
    try {
        port.SetDTR(true);
        port.SetRTS(true);
        // As before a transfer: drop whatever is waiting and swallow late traffic.
        port.ClearBuffer(true, true);
        char sink[15];
        port.Read(sink, sizeof sink);

        const Identification id = IdentifyController(port, device);
        if (id.outcome == IdentifyOutcome::NotFound) {
            std::cerr << id.message << "\n";
            return kNotIdentified;
        }
        std::cout << "version: " << id.version << "\n"
                  << "network: " << id.networkState << " " << NetworkStateText(id.networkState) << "\n";
        if (!id.supported()) {
            std::cerr << id.message << "\n";
            return kNotIdentified;
        }
        return 0;
    } catch (const EComPort& e) {
        std::cerr << ControllerNotFoundText(device) << "\n" << "tarnex-cli: " << e.what() << "\n";
        return kNotIdentified;
    }
}

const CommandRegistration registration{{
    "info",
    "info --port DEVICE",
    "identify the controller: firmware version and GSM state",
    RunInfo,
}};

} // namespace
} // namespace tarnex::cli
