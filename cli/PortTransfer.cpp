#include "cli/PortTransfer.h"

#include "link/BackupStore.h"
#include "link/Journal.h"
#include "link/SafeProgramming.h"
#include "link/TransferTally.h"
#include "serial/ComPort.h"

#include <chrono>
#include <cstdio>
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

// Opens the port as the window does: then DTR and RTS up. A port that does not open is
// left to the transfer, which reports it in its own words.
void OpenPort(TComPort& port, const std::string& device)
{
    try {
        port.SetPort(device);
        port.Open();
    } catch (const EComPort& e) {
        Complain(device + ": " + e.what());
        return;
    }
    try {
        port.SetDTR(true);
        port.SetRTS(true);
    } catch (const EComPort&) {
        // Pseudo-terminals and some adapters have no modem lines; the link needs none.
    }
}

TransferMode ModeOf(PortAction action)
{
    switch (action) {
    case PortAction::Program: return tmProgram;
    case PortAction::Read: return tmRead;
    case PortAction::Compare: return tmCompare;
    case PortAction::Imei:
    case PortAction::SafeProgram: break;
    }
    return tmReadImei;
}

const char* JournalActionOf(PortAction action)
{
    switch (action) {
    case PortAction::Program: return JournalAction::Program;
    case PortAction::SafeProgram: return JournalAction::SafeProgram;
    case PortAction::Read: return JournalAction::Read;
    case PortAction::Compare: return JournalAction::Compare;
    case PortAction::Imei: break;
    }
    return JournalAction::Imei;
}

void RunSafe(TComPort& port, ConfigurationImage& image, TransferObserver& observer, PortResult& result)
{
    const BackupStore backups;
    SafeProgramming programming(port, image, observer, &backups);
    const SafeProgramResult safe = programming.Run();
    result.succeeded = safe.succeeded();
    result.imei = safe.imei;
    result.version = safe.version;
    result.bytesWritten = safe.bytesWritten;
    result.backup = safe.backup.path;
    if (safe.controllerRead && !safe.backup.ok())
        Complain(safe.backup.error);
}

void RunFull(PortAction action, TComPort& port, ConfigurationImage& image, TransferTally& tally,
             PortResult& result)
{
    TransferEngine engine(port, image, tally);
    result.succeeded = engine.Run(ModeOf(action));
    result.imei = engine.ImeiText();
    result.version = engine.VersionText();
    result.bytesWritten = tally.BytesWritten();
    if (action == PortAction::Read && result.succeeded) {
        // A plain read does not ask the IMEI (its frames stay those of the window's read).
        const KeptBackup kept = BackupStore().Keep(image, {});
        if (kept.ok())
            result.backup = kept.path;
        else
            Complain(kept.error);
    }
}

} // namespace

PortResult TransferOnPort(PortAction action, const std::string& device, ConfigurationImage& image,
                          TransferObserver& observer)
{
    PortResult result;
    result.port = device;
    const auto start = std::chrono::steady_clock::now();
    {
        TComPort port;
        OpenPort(port, device);
        TransferTally tally(observer);
        if (action == PortAction::SafeProgram)
            RunSafe(port, image, tally, result);
        else
            RunFull(action, port, image, tally, result);
        result.text = tally.ResultText();
        result.colour = tally.ResultColour();
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    JournalEntry entry;
    entry.port = device;
    entry.imei = result.imei;
    entry.version = result.version;
    entry.action = JournalActionOf(action);
    entry.result = result.text;
    entry.bytesWritten = result.bytesWritten;
    entry.backup = result.backup.string();
    std::string error;
    if (!AppendJournal(entry, error))
        Complain("journal: " + error);
    return result;
}

} // namespace tarnex::cli
