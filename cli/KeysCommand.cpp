// tarnex-cli keys export / keys import: the touch-key table of a configuration file as a
// CSV list, to carry a site's keys to another controller.
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "image/TouchKeyList.h"

#include <iostream>
#include <memory>

namespace tarnex::cli {
namespace {

struct KeysArgs {
    std::string file;
    std::string csv;
};

int RunKeysExport(const KeysArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    return WriteOutputOrExplain(a.csv, WriteKeyListCsv(image)) ? kExitOk : kExitCannotWrite;
}

int RunKeysImport(const KeysArgs& a)
{
    const auto csv = ReadInputOrExplain(a.csv);
    if (!csv)
        return kExitNoInput;
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    const auto problems = ReadKeyListCsv(*csv, image);
    if (!problems.empty()) {
        for (const auto& p : problems)
            std::cerr << "tarnex-cli: " << a.csv << ": line " << p.line << ": " << p.reason << "\n";
        std::cerr << "tarnex-cli: " << a.file << " is unchanged\n";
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
     "with its line number (exit code 65) and FILE is left as it was. The list is read\n"
     "only from a regular file of at most 1 MB, or - for the standard input (exit code 66\n"
     "otherwise); export writes through a temporary file renamed over OUT, so a failed\n"
     "write keeps an earlier list, and refuses a FIFO or device at OUT (exit code 73).",
     DeclareKeys}};

} // namespace
} // namespace tarnex::cli
