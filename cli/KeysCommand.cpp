// tarnex-cli keys export / keys import: the touch-key table of a configuration file as a
// CSV list, to carry a site's keys to another controller.
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "image/OperatorText.h"
#include "image/TouchKeyList.h"
#include "image/Windows1251.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace tarnex::cli {
namespace {

constexpr OperatorText kUnchanged{TARNEX_TEXT("KeysCommand", "%1 не изменён"), "%1 is unchanged"};

struct KeysArgs {
    std::string file;
    std::string csv;
};

int RunKeysExport(const KeysArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    const std::string csv = WriteKeyListCsv(image);
    if (a.csv == "-") {
        // A terminal gets names from the file terminal-safe, line by line; a pipe or a
        // file gets the list as it is.
        if (::isatty(STDOUT_FILENO) == 0) {
            std::cout << csv;
            return kExitOk;
        }
        std::istringstream lines(csv);
        for (std::string line; std::getline(lines, line);)
            std::cout << TerminalSafeText(line) << "\n";
        return kExitOk;
    }
    std::ofstream out(a.csv, std::ios::binary | std::ios::trunc);
    out << csv;
    out.close();
    if (!out) {
        std::cerr << "tarnex-cli: " << a.csv << ": cannot be written\n";
        return kExitCannotWrite;
    }
    return kExitOk;
}

int RunKeysImport(const KeysArgs& a)
{
    std::ifstream in(a.csv, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    if (!in) {
        std::cerr << "tarnex-cli: " << a.csv << ": cannot be read\n";
        return kExitNoInput;
    }
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    const auto problems = ReadKeyListCsv(whole.str(), image);
    if (!problems.empty()) {
        for (const auto& p : problems)
            std::cerr << "tarnex-cli: " << a.csv << ": " << KeyListProblemText(p) << "\n";
        std::cerr << "tarnex-cli: " << Say(kUnchanged, {a.file}) << "\n";
        return kExitBadData;
    }
    return SaveOrExplain(image, a.file) ? kExitOk : kExitCannotWrite;
}

Runner DeclareKeys(CLI::App& sub)
{
    auto args = std::make_shared<KeysArgs>();
    sub.require_subcommand(1, 1);
    CLI::App* exportKeys = sub.add_subcommand("export", "write FILE's key table to OUT.csv (- for standard output)");
    exportKeys->add_option("FILE", args->file, "the configuration file (*.cnt)")->required();
    exportKeys->add_option("OUT", args->csv, "the CSV list to write")->required();
    CLI::App* importKeys = sub.add_subcommand("import", "replace FILE's key table with the list IN.csv");
    importKeys->add_option("FILE", args->file, "the configuration file (*.cnt), saved in place")->required();
    importKeys->add_option("IN", args->csv, "the CSV list")->required();
    return [args, exportKeys] { return exportKeys->parsed() ? RunKeysExport(*args) : RunKeysImport(*args); };
}

const CommandRegistration kKeys{
    {"keys", "keys export|import FILE LIST.csv", "the touch-key table as a CSV list (row, code, name, perimeters)",
     "export writes one line per row of the table that holds a key, a name or a perimeter:\n"
     "  row,code,name,perimeters\n"
     "  1,0123456789ABCDEF,Иванов,1 3\n"
     "Names are UTF-8. import replaces the whole table with the list (rows it does not\n"
     "name are emptied); a line without a row number takes the first free row. A bad\n"
     "code, a duplicate code or row, a name too long or any other bad line is reported\n"
     "with its line number (exit code 65) and FILE is left as it was.",
     DeclareKeys}};

} // namespace
} // namespace tarnex::cli
