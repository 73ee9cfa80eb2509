// tarnex-cli diff A B / diff FILE --port DEVICE: the fields that differ, one line each
// (name, caption, both values, and what differs when they are shown alike), then the
// reserved bytes that differ.
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "cli/Interruption.h"
#include "cli/PortTransfer.h"
#include "cli/TerminalProgress.h"
#include "image/AsProgrammed.h"
#include "image/CatalogueLanguage.h"
#include "image/ConfigurationDocuments.h"
#include "image/FieldDifferences.h"
#include "image/OperatorText.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace tarnex::cli {
namespace {

constexpr OperatorText kSecondOrPort{
    TARNEX_TEXT("DiffCommand", "для diff нужен второй ФАЙЛ или --port УСТРОЙСТВО, но не оба сразу"),
    "diff needs a second FILE or --port DEVICE, not both"};

// Declare holds this in a shared pointer, so CLI11 fills the fields during parsing and the runner
// reads them afterwards. `second` and `port` stay empty when they are not given.
struct DiffArgs {
    std::string first;
    std::string second;
    std::string port;
};

// Two uppercase hex digits plus the terminator fill the three chars: a byte of 10 prints as "0A".
std::string HexByte(Byte b)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}


// Each difference either names a catalogue field or, with no field, marks a reserved byte by its
// area and offset. Reserved bytes print as the raw hex of both sides.
void PrintDifferences(const ConfigurationImage& a, const ConfigurationImage& b)
{
    for (const auto& d : FieldDifferences(a, b)) {
        if (!d.field) {
            // d.byte is the offset inside the area, so the same index reads the byte from both
            // images.
            const auto at = static_cast<std::size_t>(d.byte);
            std::cout << "reserved " << AreaName(d.area) << "+" << d.byte << "  " << HexByte(a.area(d.area)[at]) << " -> "
                      << HexByte(b.area(d.area)[at]) << "\n";
            continue;
        }
        const CatalogueField& f = *d.field;
        std::cout << f.name << "  " << ShownNode(f) << ": " << ShownCaption(f) << "  "
                  << ShownValue(f, f.get(a)) << " -> " << ShownValue(f, f.get(b));
        // Values shown alike (a text's bytes after its end, codes no control shows): say
        // what differs.
        if (const UnseenDifference unseen = UnseenDifferenceOf(f, a, b); !unseen.what.empty())
            std::cout << "  (" << unseen.what << " " << unseen.before << " -> " << unseen.after << ")";
        std::cout << "\n";
    }
}

int RunDiff(const DiffArgs& a)
{
    // This is true when both or neither of B and --port are given. "diff A" alone and "diff A B
    // --port X" both end here with exit 64.
    if (a.second.empty() == a.port.empty()) {
        std::cerr << "tarnex-cli: " << Say(kSecondOrPort) << "\n"
                  << "usage: tarnex-cli diff A B | diff FILE --port DEVICE\n";
        return kExitUsage;
    }
    ConfigurationImage first;
    if (!LoadOrExplain(first, a.first))
        return kExitNoInput;
    ConfigurationImage second;
    if (a.port.empty()) {
        if (!LoadOrExplain(second, a.second))
            return kExitNoInput;
    } else {
        // The file as programming would send it, against what the controller holds.
        first = AsProgrammed(first);
        TerminalProgress progress(stderr, ::isatty(STDERR_FILENO) != 0);
        // tmRead fills `second` from the controller; the journal entry is tied to file A through
        // JournalPath.
        const PortResult result = TransferOnPort(tmRead, a.port, second, progress, {JournalPath(a.first)});
        // Ends the progress line before anything else is printed on the terminal.
        progress.EndLine();
        if (!result.succeeded) {
            PrintResult(progress);
            // A failed read counts as "they differ" (exit 1), unless a signal came, in which case
            // the signal's code wins.
            return ExitCodeAfterInterruption(kExitNo);
        }
        NormaliseFlashSaveArea(second.FlashSaveArea);
    }
    PrintDifferences(first, second);
    // The exit code rests on the whole images comparing equal, not on whether any line was
    // printed.
    return ExitCodeAfterInterruption(first == second ? kExitOk : kExitNo);
}

Runner Declare(CLI::App& sub)
{
    auto args = std::make_shared<DiffArgs>();
    sub.add_option("A", args->first, "the configuration file (*.cnt)")->required();
    sub.add_option("B", args->second, "the file to compare it with");
    sub.add_option("--port", args->port, "compare with the controller on this serial device instead");
    return [args] { return RunDiff(*args); };
}

const CommandRegistration kRegistration{
    {"diff", "diff A B | diff FILE --port DEVICE", "the fields that differ between two files, or a file and the controller",
     "One line per differing field: its name, its node and caption, A's value -> B's value;\n"
     "then each reserved byte whose unnamed bits differ, as `reserved AREA+OFFSET`. Against\n"
     "the controller, FILE is compared as programming sends it (every connection a voice\n"
     "connection, bit 6 of byte 9 cleared; the run-time word ignored). Exit code 0 when\n"
     "equal, 1 when they differ or the controller cannot be read.",
     Declare}};

} // namespace
} // namespace tarnex::cli
