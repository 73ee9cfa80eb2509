// tarnex-cli keys export / keys import: the touch-key table of a configuration file as a
// CSV list, to carry a site's keys to another controller.
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "image/OperatorText.h"
#include "image/TouchKeyList.h"
#include "image/Windows1251.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace tarnex::cli {
namespace {

constexpr OperatorText kUnchanged{TARNEX_TEXT("KeysCommand", "%1 не изменён"), "%1 is unchanged"};

// Export and import share one instance through a shared pointer; only the fields of the subcommand
// that was parsed are filled.
struct KeysArgs {
    std::string file;
    std::string csv;
    std::string separator; // "," or ";"; empty: as the locale's numbers suggest
};

// The languages whose numbers take a decimal comma: a spreadsheet set to one of them
// reads CSV fields separated by ";".
bool HasDecimalComma(const std::string& language)
{
    // Each entry is compared whole against a bare language code, so "de" matches but "de_DE" would
    // not; SeparatorOfLocale strips the region first.
    static const char* const kLanguages[] = {"az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et",
                                             "eu", "fi", "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka",
                                             "kk", "ky", "lt", "lv", "mk", "nb", "nl", "nn", "no", "pl", "pt",
                                             "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};
    return std::find(std::begin(kLanguages), std::end(kLanguages), language) != std::end(kLanguages);
}

// The separator the locale's numbers suggest: LC_ALL, else LC_NUMERIC, else LANG.
char SeparatorOfLocale()
{
    // The first variable that is set and not empty decides alone. With LC_ALL unset, LC_NUMERIC
    // "C" and LANG "ru_RU.UTF-8", the answer is ',' because "C" is not in the list.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        const std::string tag(value);
        // The language is the part before the first '_', '.' or '@': "de_DE.UTF-8" gives "de" and
        // so ';'. A tag with none of these characters is taken whole.
        return HasDecimalComma(tag.substr(0, tag.find_first_of("_.@"))) ? ';' : ',';
    }
    // With no locale variable set, the separator is ','.
    return ',';
}

int RunKeysExport(const KeysArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    // The option check limits --separator to "," or ";", so its first char is the separator; an
    // empty value falls back to the locale.
    const std::string csv = WriteKeyListCsv(image, a.separator.empty() ? SeparatorOfLocale() : a.separator.front());
    // Only the standard output on a terminal is made terminal-safe line by line; "-" into a pipe,
    // and every file, gets the CSV bytes through WriteOutputOrExplain.
    if (a.csv == "-" && ::isatty(STDOUT_FILENO) != 0) {
        // A terminal gets names from the file terminal-safe, line by line; a pipe or a
        // file gets the list as it is.
        std::istringstream lines(csv);
        for (std::string line; std::getline(lines, line);)
            std::cout << TerminalSafeText(line) << "\n";
        return kExitOk;
    }
    return WriteOutputOrExplain(a.csv, csv) ? kExitOk : kExitCannotWrite;
}

int RunKeysImport(const KeysArgs& a)
{
    // The list is read before the configuration file is loaded, so an unreadable list stops the
    // command without touching FILE.
    const auto csv = ReadInputOrExplain(a.csv);
    if (!csv)
        return kExitNoInput;
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    const auto problems = ReadKeyListCsv(*csv, image);
    // Every problem is printed before giving up. SaveOrExplain is never reached, so FILE on disk
    // keeps its earlier content whatever ReadKeyListCsv did to the image in memory.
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
    // Exactly one of export or import must be given, so in the runner a parse that did not reach
    // export means import.
    sub.require_subcommand(1, 1);
    CLI::App* exportKeys = sub.add_subcommand("export", "write FILE's key table to OUT.csv (- for standard output)");
    exportKeys->add_option("FILE", args->file, "the configuration file (*.cnt)")->required();
    exportKeys->add_option("OUT", args->csv, "the CSV list to write")->required();
    exportKeys
        ->add_option("--separator", args->separator,
                     "between fields: , or ; (default: ; where the locale's numbers take a decimal comma, from "
                     "LC_ALL, LC_NUMERIC, LANG)")
        ->check(CLI::IsMember({",", ";"}));
    CLI::App* importKeys = sub.add_subcommand("import", "replace FILE's key table with the list IN.csv");
    importKeys->add_option("FILE", args->file, "the configuration file (*.cnt), saved in place")->required();
    importKeys->add_option("IN", args->csv, "the CSV list")->required();
    // exportKeys points to a subcommand owned by `sub`, and is captured so the runner can ask
    // after parsing which subcommand was used.
    return [args, exportKeys] { return exportKeys->parsed() ? RunKeysExport(*args) : RunKeysImport(*args); };
}

const CommandRegistration kKeys{
    {"keys", "keys export FILE OUT.csv [--separator ,|;] | keys import FILE IN.csv",
     "the touch-key table as a CSV list (row, code, name, perimeters)",
     "export writes one line per row of the table that holds a key, a name or a perimeter:\n"
     "  row,code,name,perimeters\n"
     "  1,0123456789ABCDEF,Иванов,1 3\n"
     "separated by ; instead where the locale's numbers take a decimal comma (as a\n"
     "spreadsheet of that language reads it), or as --separator says.\n"
     "Names are UTF-8. import (which reads either separator) replaces the whole table with the list (rows it does not\n"
     "name are emptied); a line without a row number takes the first free row. A bad\n"
     "code, a duplicate code or row, a name too long or any other bad line is reported\n"
     "with its line number (exit code 65) and FILE is left as it was. The list is read\n"
     "only from a regular file of at most 1 MB, or - for the standard input (exit code 66\n"
     "otherwise); export writes through a temporary file renamed over OUT, so a failed\n"
     "write keeps an earlier list, and refuses a FIFO or device at OUT (exit code 73).",
     DeclareKeys}};

} // namespace
} // namespace tarnex::cli
