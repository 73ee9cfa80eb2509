// tarnex-cli program / read / compare / imei: the window's four controller transfers on
// the same engine, for terminals and installers, and programming only what differs or
// several controllers at once. Exit codes: the shared table.
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "cli/Interruption.h"
#include "cli/PortTransfer.h"
#include "cli/SeriesProgram.h"
#include "cli/TerminalProgress.h"
#include "image/AsProgrammed.h"
#include "image/OperatorText.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace tarnex::cli {
namespace {

// %1 is filled with the repeated port name.
constexpr OperatorText kPortTwice{
    TARNEX_TEXT("TransferCommands", "%1 указан дважды; каждому контроллеру нужен свой порт"),
    "%1 is given twice; each controller needs a port of its own"};

// Arguments of read, compare and imei; file stays empty for imei.
struct TransferArgs {
    std::string file;
    std::string port;
};

struct ProgramArgs {
    std::string file;
    std::vector<std::string> ports;
    bool changedOnly = false;
    bool verifyAll = false;
};

// Progress goes to stderr as a bar only when stderr is a terminal. The result is printed on
// stdout, after EndLine so that it never lands on the bar's line.
bool RunTransfer(TransferMode mode, const std::string& device, ConfigurationImage& image,
                 const PortTransferOptions& options)
{
    TerminalProgress progress(stderr, ::isatty(STDERR_FILENO) != 0);
    const PortResult result = TransferOnPort(mode, device, image, progress, options);
    progress.EndLine();
    PrintResult(progress);
    return result.succeeded;
}

// The exit code of a transfer command: 130 or 143 after Ctrl-C or SIGTERM.
int Exit(int code)
{
    // Errors found before any transfer starts return their code directly, without passing through
    // here.
    return ExitCodeAfterInterruption(code);
}

int RunProgram(const ProgramArgs& a)
{
    // The ports are checked before the file is loaded, so a repeated port is reported as a usage
    // error before anything is opened.
    for (std::size_t i = 0; i < a.ports.size(); ++i)
        for (std::size_t j = i + 1; j < a.ports.size(); ++j)
            if (a.ports[i] == a.ports[j]) {
                std::cerr << "tarnex-cli: " << Say(kPortTwice, {a.ports[i]}) << "\n";
                return kExitUsage;
            }
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    // --changed-only chooses the mode that writes only what differs; without it every block is
    // written.
    const TransferMode mode = a.changedOnly ? tmProgramChanges : tmProgram;
    // The journal path is derived from the file; verifyAll is passed on only as an option for the
    // transfer.
    const PortTransferOptions options{JournalPath(a.file), a.verifyAll};
    // A single port uses the one-line progress and a result line on stdout instead of the series
    // display and its table.
    if (a.ports.size() == 1)
        return Exit(RunTransfer(mode, a.ports.front(), image, options) ? kExitOk : kExitNo);

    const auto results = ProgramSeries(image, a.ports, mode, stderr, ::isatty(STDERR_FILENO) != 0, options);
    // The table is fitted to the terminal's width only when stdout is a terminal; otherwise 0
    // keeps each port on one line.
    PrintSeriesSummary(stdout, results, ::isatty(STDOUT_FILENO) ? TerminalColumns(stdout) : 0);
    // The exit code is success only when every port succeeded; one failure makes the whole run
    // fail.
    const bool all = std::all_of(results.begin(), results.end(), [](const PortResult& r) { return r.succeeded; });
    return Exit(all ? kExitOk : kExitNo);
}

int RunRead(const TransferArgs& a)
{
    ConfigurationImage image;
    // The file is written only once all five blocks have come.
    if (!RunTransfer(tmRead, a.port, image, {JournalPath(a.file)}))
        return Exit(kExitNo);
    // A save that fails after a good read gets its own exit code, apart from a failed transfer.
    return Exit(SaveOrExplain(image, a.file) ? kExitOk : kExitCannotWrite);
}

// The file as programming would send it, so a file just programmed compares equal.
int RunCompare(const TransferArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    // The loaded image is converted before comparing, so the controller is compared against what
    // programming would have sent.
    image = AsProgrammed(image);
    return Exit(RunTransfer(tmCompare, a.port, image, {JournalPath(a.file)}) ? kExitOk : kExitNo);
}

int RunImei(const TransferArgs& a)
{
    // Reading the IMEI needs no file and gets empty options, so it has no journal path.
    ConfigurationImage image;
    return Exit(RunTransfer(tmReadImei, a.port, image, {}) ? kExitOk : kExitNo);
}

// FILE (when the command takes one) and --port DEVICE.
std::function<Runner(CLI::App&)> Declaring(bool takesFile, const char* fileHelp, int (*run)(const TransferArgs&))
{
    // Returns a declarer: given a subcommand, it binds that subcommand's options into a shared
    // TransferArgs and returns a runner that reads them once parsing is done.
    return [=](CLI::App& sub) -> Runner {
        // The object is shared because the option bindings keep references into it and the runner
        // uses it after this lambda returns.
        auto args = std::make_shared<TransferArgs>();
        // Only commands that take a file declare the FILE argument; imei does not.
        if (takesFile)
            sub.add_option("FILE", args->file, fileHelp)->required();
        sub.add_option("--port", args->port, "the serial device of the controller")->required();
        return [args, run] { return run(*args); };
    };
}

Runner DeclareProgram(CLI::App& sub)
{
    auto args = std::make_shared<ProgramArgs>();
    sub.add_option("FILE", args->file, "the configuration file to write")->required();
    // expected(1) makes each --port take exactly one device, and TakeAll collects every repetition
    // into ports in the order given.
    sub.add_option("--port", args->ports, "the serial device of a controller; repeat it to program several at once")
        ->required()
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    CLI::Option* changedOnly = sub.add_flag(
        "--changed-only", args->changedOnly, "keep a backup of the controller, then write only the chunks that differ");
    // needs() makes the parser reject --verify-all when --changed-only is absent, before any
    // transfer starts.
    sub.add_flag("--verify-all", args->verifyAll,
                 "with --changed-only: read the whole controller again at the end and compare it with FILE")
        ->needs(changedOnly);
    // The runner reads ports and flags only after parsing has filled them in.
    return [args] { return RunProgram(*args); };
}

const CommandRegistration kProgram{
    {"program", "program FILE --port DEVICE [--port DEVICE ...] [--changed-only [--verify-all]]",
     "write FILE into the controller(s) and verify it",
     "Identifies the controller, asks its IMEI (for the journal), writes all five blocks,\n"
     "reads each back and compares it with what was written, then ends programming.\n"
     "\n"
     "--changed-only: read the controller (kept as a backup in\n"
     "~/.local/share/tarnex/backups/IMEI/), write only the 13-byte chunks that differ from\n"
     "FILE, read those back, and end programming only when something was written.\n"
     "\n"
     "What --changed-only relies on: that one read. A chunk it read as equal is not written, so a\n"
     "damage of the line that the frame's check byte cannot see (two bits flipped in the\n"
     "same place of two bytes) can hide a difference and the run ends \"соответствует\"\n"
     "although the controller differs. A full program verifies everything it writes.\n"
     "\n"
     "--verify-all reads the whole controller once more at the end (before ending\n"
     "programming) and fails when anything differs from FILE; it adds a read, about 8 s.\n"
     "\n"
     "Several --port options program the controllers at once, one line of progress each,\n"
     "then a table of port, IMEI, time and result; the exit code is 0 only when every\n"
     "controller succeeded. Every transfer adds a line to the journal (tarnex-cli journal)\n"
     "with FILE and the IMEI.\n"
     "\n"
     "Ctrl-C or SIGTERM stops the transfer after the frame under way, says what the\n"
     "controller holds, journals it and exits with 130 or 143; a second one ends at once.\n"
     "If the end of programming cannot be sent (the line failed after the last read-back),\n"
     "the controller holds the new data but was not told to end programming: that is\n"
     "reported (exit 1); program it again in full.",
     DeclareProgram}};
// The read's declarer takes a file; RunRead writes that file only after a successful transfer.
const CommandRegistration kRead{{"read", "read FILE --port DEVICE",
                                 "read the controller's configuration into FILE",
                                 "FILE is written only once all five blocks have come; a copy is kept as a\n"
                                 "backup. Ctrl-C stops after the frame under way (exit 130; FILE untouched).",
                                 Declaring(true, "the file written once all blocks came", RunRead)}};
const CommandRegistration kCompare{
    {"compare", "compare FILE --port DEVICE",
     "compare FILE, as programming would send it, with the controller",
     "FILE is compared as programming sends it: every connection a voice connection (bit 6 of\n"
     "byte 9 of each connection record cleared) and the controller's run-time word ignored,\n"
     "so a file just programmed compares equal. The file itself is not changed.",
     Declaring(true, "the configuration file to compare", RunCompare)}};
// The details text is empty, so main leaves out the details paragraph of this command's help.
const CommandRegistration kImei{
    {"imei", "imei --port DEVICE", "show the modem's IMEI", "", Declaring(false, "", RunImei)}};

} // namespace
} // namespace tarnex::cli
