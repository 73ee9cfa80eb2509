// tarnex-cli backups / journal: what earlier transfers left in the user data folder.
#include "cli/Command.h"
#include "cli/Interruption.h"
#include "cli/PortTransfer.h"
#include "cli/TerminalProgress.h"
#include "cli/TextTable.h"
#include "link/BackupStore.h"
#include "link/ControllerText.h"
#include "link/Journal.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarnex::cli {
namespace {

int RunBackups(const std::string& port)
{
    const BackupStore store;
    std::string controller;
    if (!port.empty()) {
        // The controller on the port names its folder by its IMEI.
        ConfigurationImage unused;
        TerminalProgress progress(stderr, ::isatty(STDERR_FILENO) != 0);
        const PortResult imei = TransferOnPort(TransferAction::Imei, port, unused, progress);
        progress.EndLine();
        if (!imei.succeeded) {
            PrintResult(progress);
            return ExitCodeAfterInterruption(kExitNo);
        }
        controller = ControllerFolderName(imei.imei);
    }
    const auto backups = store.List(controller);
    if (backups.empty()) {
        std::fprintf(stderr, "tarnex-cli: no backups%s in %s\n",
                     controller.empty() ? "" : (" of " + controller).c_str(), store.root().c_str());
        return kExitOk;
    }
    std::vector<std::vector<std::string>> rows{{"Controller", "Time", "File"}};
    for (const auto& b : backups) // names of files anyone could have put there
        rows.push_back({TerminalSafeText(b.controller), BackupTimeText(b.stamp), TerminalSafeText(b.path.string())});
    PrintTable(stdout, rows);
    return ExitCodeAfterInterruption(kExitOk);
}

int RunJournal()
{
    const auto path = DefaultJournalPath();
    const auto entries = ReadJournal(path);
    if (entries.empty()) {
        std::fprintf(stderr, "tarnex-cli: the journal %s is empty\n", path.c_str());
        return kExitOk;
    }
    // Every column comes from the file: shown with the terminal's escapes.
    const auto shown = [](const std::string& text) { return text.empty() ? std::string("-") : TerminalSafeText(text); };
    std::vector<std::vector<std::string>> rows{
        {"Time", "Port", "IMEI", "Version", "Action", "Bytes", "Result", "File", "Backup"}};
    for (const auto& e : entries)
        rows.push_back({shown(e.time), shown(e.port), e.imei.empty() ? "-" : ControllerFolderName(e.imei),
                        shown(e.version), shown(e.action), std::to_string(e.bytesWritten), shown(e.result),
                        shown(e.file), shown(e.backup)});
    PrintTable(stdout, rows);
    return kExitOk;
}

Runner DeclareBackups(CLI::App& sub)
{
    auto port = std::make_shared<std::string>();
    sub.add_option("--port", *port, "only the backups of the controller on this serial device (asks its IMEI)");
    return [port] { return RunBackups(*port); };
}

Runner DeclareJournal(CLI::App&)
{
    return [] { return RunJournal(); };
}

const CommandRegistration kBackups{
    {"backups", "backups [--port DEVICE]", "list the controller backups, by controller, newest first",
     "Backups are kept in ~/.local/share/tarnex/backups/IMEI/ ($XDG_DATA_HOME if set) whenever\n"
     "a controller's configuration is read: by read, and by program --changed-only before it\n"
     "writes. A copy equal to the controller's newest one is not kept twice.",
     DeclareBackups}};
const CommandRegistration kJournal{
    {"journal", "journal", "print the journal of transfers, oldest first",
     "One line per transfer of the window or the command line: time, port, IMEI, version,\n"
     "action, bytes written, result, the configuration file programmed, compared or read\n"
     "into, and the backup file. Texts from the controller or the file are shown with\n"
     "control characters as \\xNN. The file itself is\n"
     "~/.local/share/tarnex/journal.tsv (tab-separated).",
     DeclareJournal}};

} // namespace
} // namespace tarnex::cli
