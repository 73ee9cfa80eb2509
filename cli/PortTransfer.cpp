#include "cli/PortTransfer.h"

#include "cli/Interruption.h"
#include "serial/ComPort.h"
#include "serial/ControllerPort.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace tarnex::cli {

namespace {

// Several ports of a series may complain at once; keep their lines whole.
void Complain(const std::string& text)
{
    static std::mutex out;
    const std::lock_guard lock(out);
    std::fprintf(stderr, "tarnex-cli: %s\n", text.c_str());
}

// Opens the port as the window does. A port that does not open is left to the
// transfer, which reports it in its own words.
void OpenPort(TComPort& port, const std::string& device)
{
    RaiseSupplyLinesOnOpen(port);
    try {
        port.SetPort(device);
        port.Open();
    } catch (const EComPort& e) {
        Complain(device + ": " + e.what());
    }
}

} // namespace

std::string JournalPath(const std::string& file)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(file, ec);
    return ec ? file : absolute.lexically_normal().string();
}

PortResult TransferOnPort(TransferMode mode, const std::string& device, ConfigurationImage& image,
                          TransferObserver& observer, const PortTransferOptions& options)
{
    CatchInterruptions();
    TransferOptions transfer;
    transfer.stop = InterruptionRequest();
    transfer.askImei = true;
    transfer.verifyAll = options.verifyAll;
    transfer.file = options.file;
    transfer.port = device;
    transfer.keeping = options.keeping;
    transfer.consent = options.consent;
    PortResult result;
    result.port = device;
    const auto start = std::chrono::steady_clock::now();
    {
        TComPort port;
        OpenPort(port, device);
        static_cast<TransferOutcome&>(result) = RunTransferAction(mode, port, image, observer, transfer);
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& trouble : result.troubles)
        Complain(trouble);
    return result;
}

} // namespace tarnex::cli
