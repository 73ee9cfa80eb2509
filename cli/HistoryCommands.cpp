// tarnex-cli backups / journal: what earlier transfers left in the user data folder.
#include "cli/Command.h"
#include "cli/Interruption.h"
#include "cli/PortTransfer.h"
#include "cli/TerminalProgress.h"
#include "cli/TextTable.h"
#include "link/BackupStore.h"
#include "link/ControllerText.h"
#include "image/OperatorText.h"
#include "link/Journal.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarnex::cli {
namespace {

constexpr OperatorText kNoBackups{TARNEX_TEXT("HistoryCommands", "в %1 нет резервных копий"), "no backups in %1"};
constexpr OperatorText kNoBackupsOf{TARNEX_TEXT("HistoryCommands", "в %1 нет резервных копий контроллера %2"),
                                    "no backups of %2 in %1"};
constexpr OperatorText kJournalEmpty{TARNEX_TEXT("HistoryCommands", "журнал %1 пуст"), "the journal %1 is empty"};
constexpr OperatorText kController{TARNEX_TEXT("HistoryCommands", "Контроллер"), "Controller"};
constexpr OperatorText kTime{TARNEX_TEXT("HistoryCommands", "Время"), "Time"};
constexpr OperatorText kFile{TARNEX_TEXT("HistoryCommands", "Файл"), "File"};
constexpr OperatorText kPort{TARNEX_TEXT("HistoryCommands", "Порт"), "Port"};
constexpr OperatorText kVersion{TARNEX_TEXT("HistoryCommands", "Версия"), "Version"};
constexpr OperatorText kAction{TARNEX_TEXT("HistoryCommands", "Действие"), "Action"};
constexpr OperatorText kBytes{TARNEX_TEXT("HistoryCommands", "Байт"), "Bytes"};
constexpr OperatorText kResult{TARNEX_TEXT("HistoryCommands", "Результат"), "Result"};
constexpr OperatorText kBackup{TARNEX_TEXT("HistoryCommands", "Копия"), "Backup"};

// Without --port, `controller` stays empty and the store is asked with an empty name. With --port,
// the controller's IMEI is read first and turned into its folder name, so the listing is keyed to
// that controller's folder.
int RunBackups(const std::string& port)
{
    const BackupStore store;
    std::string controller;
    if (!port.empty()) {
        // The controller on the port names its folder by its IMEI.
        ConfigurationImage unused;
        TerminalProgress progress(stderr, ::isatty(STDERR_FILENO) != 0);
        const PortResult imei = TransferOnPort(tmReadImei, port, unused, progress);
        progress.EndLine();
        // A controller that cannot be read ends the command before the store is listed, with exit
        // 1 or the signal's code.
        if (!imei.succeeded) {
            PrintResult(progress);
            return ExitCodeAfterInterruption(kExitNo);
        }
        controller = ControllerFolderName(imei.imei);
    }
    const auto backups = store.List(controller);
    // Finding no backups is not a failure: the note goes to stderr and the exit code stays 0.
    if (backups.empty()) {
        const std::string root = store.root().string();
        const std::string none = controller.empty() ? Say(kNoBackups, {root}) : Say(kNoBackupsOf, {root, controller});
        std::fprintf(stderr, "tarnex-cli: %s\n", none.c_str());
        return kExitOk;
    }
    // The first row is the heading; PrintTable lines up the columns across all the rows it is
    // given.
    std::vector<std::vector<std::string>> rows{{Say(kController), Say(kTime), Say(kFile)}};
    for (const auto& b : backups) // names of files anyone could have put there
        rows.push_back({TerminalSafeText(b.controller), b.time, TerminalSafeText(b.path.string())});
    PrintTable(stdout, rows);
    // A signal that came during the IMEI read still shows in the exit code, even though the
    // listing was printed.
    return ExitCodeAfterInterruption(kExitOk);
}

// Newest first, in pages of rows whose columns line up, so the first lines show at once
// whatever the journal's size; `last` limits the lines (0: all).
int RunJournal(std::size_t last)
{
    // Rows are printed in batches, so output starts before the whole journal has been read.
    constexpr std::size_t kPageRows = 100;
    const auto path = DefaultJournalPath();
    JournalReader reader(path);
    const std::vector<std::string> heading{Say(kTime),  Say(kPort),   "IMEI",        Say(kVersion), Say(kAction),
                                           Say(kBytes), Say(kResult), Say(kBackup), Say(kFile)};
    // Only the first batch starts with the heading; after page.clear(), later batches hold data
    // rows only.
    std::vector<std::vector<std::string>> page{heading};
    // Every column comes from the file: shown with the terminal's escapes.
    const auto safe = [](const std::string& text) { return text.empty() ? std::string("-") : TerminalSafeText(text); };
    std::size_t shown = 0;
    // The limit is checked before Previous, so with `last` at 3 exactly three entries are read and
    // no fourth is touched. With `last` at 0, reading goes on until Previous fails.
    for (JournalEntry e; (last == 0 || shown < last) && reader.Previous(e); ++shown) {
        page.push_back({safe(e.time), safe(e.port), e.imei.empty() ? "-" : ControllerFolderName(e.imei),
                        safe(e.version), safe(e.action), std::to_string(e.bytesWritten), safe(e.result),
                        safe(e.backup), safe(e.file)});
        // The first batch prints at the heading plus 100 rows; later batches start empty and print
        // at 101 rows.
        if (page.size() > kPageRows) {
            PrintTable(stdout, page);
            page.clear();
        }
    }
    // When no entry was read, the lone heading is not printed.
    if (shown > 0 && !page.empty())
        PrintTable(stdout, page);
    // This is checked after printing, so rows read before a read error are already shown; the
    // error then ends the command with exit 66.
    if (reader.Error()) {
        std::fprintf(stderr, "tarnex-cli: %s\n", reader.Error().Text().c_str());
        return kExitNoInput;
    }
    // Damaged lines don't fail the command: their count is noted on stderr and the exit code stays
    // 0.
    if (reader.Skipped() > 0)
        std::fprintf(stderr, "tarnex-cli: %s: %s\n", path.c_str(), SkippedJournalLinesNote(reader.Skipped()).c_str());
    // An empty journal is reported on stderr, still with exit 0.
    if (shown == 0)
        std::fprintf(stderr, "tarnex-cli: %s\n", Say(kJournalEmpty, {path.string()}).c_str());
    return kExitOk;
}

Runner DeclareBackups(CLI::App& sub)
{
    auto port = std::make_shared<std::string>();
    sub.add_option("--port", *port, "only the backups of the controller on this serial device (asks its IMEI)");
    return [port] { return RunBackups(*port); };
}

Runner DeclareJournal(CLI::App& sub)
{
    // Starts at 0 when --last is absent, which RunJournal reads as no limit.
    auto last = std::make_shared<std::size_t>(0);
    sub.add_option("--last", *last, "only the newest N transfers");
    return [last] { return RunJournal(*last); };
}

// Each registration pushes its command into Commands() during static initialisation. Within this
// file, backups comes before journal; the language leaves the order between files unspecified.
const CommandRegistration kBackups{
    {"backups", "backups [--port DEVICE]", "list the controller backups, by controller, newest first",
     "Backups are kept in ~/.local/share/tarnex/backups/IMEI/ ($XDG_DATA_HOME if set) whenever\n"
     "a controller's configuration is read: by read, and by program --changed-only before it\n"
     "writes. A copy equal to the controller's newest one is not kept twice. Copies are\n"
     "numbered per controller (nnnnnn_<UTC time>Z.cnt), so a clock set back never reorders\n"
     "them; the folders and copies are readable by their user only (they hold PINs and codes).",
     DeclareBackups}};
const CommandRegistration kJournal{
    {"journal", "journal [--last N]", "print the journal of transfers, newest first",
     "One line per transfer of the window or the command line: time (with its offset from\n"
     "UTC), port, IMEI, version, action, bytes written, result, backup file and the\n"
     "configuration file transferred. Texts from the controller or the file are shown with\n"
     "control characters as \\xNN. The newest lines print at once however long the\n"
     "journal is. Damaged lines (a line cut short by a full disk) are skipped and counted\n"
     "on stderr. The file itself is ~/.local/share/tarnex/journal.tsv (tab-separated; lines\n"
     "written before the file column have eight fields), readable by its user only.",
     DeclareJournal}};

} // namespace
} // namespace tarnex::cli
