// tarnex-cli dump / get / set / export / import: a configuration file in the catalogue's
// terms, field by field, for people, scripts and version control.
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "cli/MessageLanguage.h"
#include "image/ConfigFile.h"
#include "image/ConfigurationDocuments.h"
#include "image/FieldReference.h"
#include "image/OperatorText.h"
#include "image/Refusal.h"

#include <iostream>
#include <memory>

namespace tarnex::cli {
namespace {

// What these commands say around a refusal, in the language of the core's reasons.
constexpr OperatorText kNoSuchField{TARNEX_TEXT("CatalogueCommands", "такого поля нет (см. tarnex-cli dump)"),
                                    "no such field (see tarnex-cli dump)"};
// Used when an assignment has no '=', before the name is looked up.
constexpr OperatorText kNameValue{TARNEX_TEXT("CatalogueCommands", "нужно писать ИМЯ=ЗНАЧЕНИЕ (NAME=VALUE)"),
                                  "must be written NAME=VALUE"};
// Say fills %1 with the configuration file's name; this ends every set refusal, and kNotWritten
// ends an import refusal with OUT's name.
constexpr OperatorText kUnchanged{TARNEX_TEXT("CatalogueCommands", "%1 не изменён"), "%1 is unchanged"};
constexpr OperatorText kNotWritten{TARNEX_TEXT("CatalogueCommands", "%1 не записан"), "%1 not written"};

// One struct serves all five commands. Each Declare function binds only the members its options
// need, and the others keep their empty defaults.
struct CatalogueArgs {
    std::string file;
    std::string out;
    std::string base;
    std::string lang;
    bool json = false;
    // For get these are field names, and for set they are NAME=VALUE assignments.
    std::vector<std::string> words; // field names or NAME=VALUE
};

// With --json the function returns before --lang is read, so the language only affects the text
// dump. Any --lang other than ru or en, including none, gives CaptionLanguage::None.
int RunDump(const CatalogueArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    if (a.json) {
        std::cout << DumpJson(image);
        return kExitOk;
    }
    // The message language changes only when --lang is given; otherwise it is left as it was.
    if (!a.lang.empty())
        UseMessageLanguage(a.lang);
    const CaptionLanguage captions = a.lang == "ru"   ? CaptionLanguage::Russian
                                     : a.lang == "en" ? CaptionLanguage::English
                                                      : CaptionLanguage::None;
    std::cout << DumpText(image, captions);
    return kExitOk;
}

// Every name is checked before the file is loaded, so an unknown name exits with kExitBadData
// without reading FILE. This also makes the later *FindField never null.
int RunGet(const CatalogueArgs& a)
{
    for (const auto& name : a.words)
        if (!FindField(name)) {
            std::cerr << "tarnex-cli: " << name << ": " << Say(kNoSuchField) << "\n";
            return kExitBadData;
        }
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    for (const auto& name : a.words) {
        const CatalogueField& field = *FindField(name);
        const FieldValue value = field.get(image);
        if (a.json)
            std::cout << JsonValueText(field, value) << "\n";
        else
            std::cout << (a.words.size() > 1 ? name + " = " : std::string()) << ShownValue(field, value) << "\n";
    }
    return kExitOk;
}

// Assignments are applied in order to the image in memory. The first refusal returns before
// SaveOrExplain, so FILE on disk is left as it was.
int RunSet(const CatalogueArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    const auto refuse = [&a](const std::string& name, const Refusal& reason) {
        std::cerr << "tarnex-cli: " << name << ": " << reason << "; " << Say(kUnchanged, {a.file}) << "\n";
        return kExitBadData;
    };
    std::vector<const CatalogueField*> assigned;
    for (const auto& word : a.words) {
        const auto equals = word.find('=');
        // With no '=', equals is npos, so substr gives the whole word as the name the refusal
        // shows.
        const std::string name = word.substr(0, equals);
        const CatalogueField* field = FindField(name);
        // The reason starts as no refusal. ParseValue sets it when the text does not parse and
        // gives no value, so SetField is skipped; otherwise SetField's result replaces it.
        Refusal reason;
        if (equals == std::string::npos)
            reason = Refusal(kNameValue);
        else if (!field)
            reason = Refusal(kNoSuchField);
        else if (const auto value = ParseValue(*field, word.substr(equals + 1), reason))
            reason = SetField(image, *field, *value);
        if (reason)
            return refuse(name, reason);
        // The field is not null here, because a missing field already set a refusal and returned.
        assigned.push_back(field);
    }
    // Rules between fields hold once every assignment is made: lower and upper barrier
    // may be set together in either order.
    for (const CatalogueField* field : assigned)
        if (const Refusal reason = CheckFieldsTogether(image, *field))
            return refuse(field->name, reason);
    // The file is saved only once each assignment and each rule between fields has passed.
    return SaveOrExplain(image, a.file) ? kExitOk : kExitCannotWrite;
}

int RunExport(const CatalogueArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    // The whole image goes into the JSON document, and OUT is written only through
    // WriteOutputOrExplain.
    return WriteOutputOrExplain(a.out, ExportJson(image)) ? kExitOk : kExitCannotWrite;
}

// The input is read before any base is loaded, so an unreadable IN exits with kExitNoInput without
// touching --base.
int RunImport(const CatalogueArgs& a)
{
    const auto text = ReadInputOrExplain(a.file);
    if (!text)
        return kExitNoInput;
    ConfigurationImage image;
    // Fields the document does not name keep these base values, either the defaults or those of
    // the --base file.
    if (a.base.empty())
        ApplyDefaults(image);
    else if (!LoadOrExplain(image, a.base))
        return kExitNoInput;
    // ImportJson reports where in the document and why it refused. OUT is written only when there
    // is no error.
    if (const auto error = ImportJson(*text, image)) {
        std::cerr << "tarnex-cli: " << a.file << ": " << error->where << ": " << error->reason << "; "
                  << Say(kNotWritten, {a.out}) << "\n";
        return kExitBadData;
    }
    return SaveOrExplain(image, a.out) ? kExitOk : kExitCannotWrite;
}

// Binds the required FILE positional to a new shared CatalogueArgs. Dump, get, set and export
// share it; import does not, because its first positional is IN.
std::shared_ptr<CatalogueArgs> FileArgument(CLI::App& sub)
{
    auto args = std::make_shared<CatalogueArgs>();
    sub.add_option("FILE", args->file, "the configuration file (*.cnt)")->required();
    return args;
}

Runner DeclareDump(CLI::App& sub)
{
    auto args = FileArgument(sub);
    sub.add_flag("--json", args->json, "one JSON object of all fields instead of lines");
    // IsMember rejects any other language at parse time, before RunDump runs.
    sub.add_option("--lang", args->lang,
                   "each field's caption as a comment: ru or en (list values and messages follow it too)")
        ->check(CLI::IsMember({"ru", "en"}));
    // The runner captures the shared_ptr, so the parsed arguments outlive this function until the
    // command runs after parsing.
    return [args] { return RunDump(*args); };
}

Runner DeclareGet(CLI::App& sub)
{
    auto args = FileArgument(sub);
    sub.add_option("NAME", args->words, "field names, as tarnex-cli dump lists them")->required();
    sub.add_flag("--json", args->json, "each value as JSON");
    return [args] { return RunGet(*args); };
}

Runner DeclareSet(CLI::App& sub)
{
    auto args = FileArgument(sub);
    sub.add_option("ASSIGNMENT", args->words, "NAME=VALUE, the value as tarnex-cli dump shows it")->required();
    return [args] { return RunSet(*args); };
}

Runner DeclareExport(CLI::App& sub)
{
    auto args = FileArgument(sub);
    sub.add_option("OUT", args->out, "the JSON document to write; - for standard output")->required();
    return [args] { return RunExport(*args); };
}

Runner DeclareImport(CLI::App& sub)
{
    auto args = std::make_shared<CatalogueArgs>();
    // For import, the file member holds IN, the JSON document, and out holds the .cnt file to
    // write.
    sub.add_option("IN", args->file, "the JSON document; - for standard input")->required();
    sub.add_option("OUT", args->out, "the configuration file to write (*.cnt)")->required();
    sub.add_option("--base", args->base, "the file whose values the document changes (default: the defaults)");
    return [args] { return RunImport(*args); };
}

// Each registration ties a command's name, usage line, one-line summary and long help to the
// function that declares its options.
const CommandRegistration kDump{
    {"dump", "dump FILE [--json] [--lang ru|en]", "every field of FILE, one `name = value` line each, in tree order",
     "Values are in the panels' terms: list item texts (in the language of --lang), phone\n"
     "numbers, hh:mm, numbers with their unit, texts in quotes with control characters as\n"
     "\\xNN. A stored value no control can show is given as (code N).",
     DeclareDump}};
// Get has an empty long help; only the usage line and summary describe it.
const CommandRegistration kGet{
    {"get", "get FILE NAME...", "the values of the named fields", "", DeclareGet}};
const CommandRegistration kSet{
    {"set", "set FILE NAME=VALUE...", "change fields of FILE with the panels' limits",
     "Every assignment is checked first; FILE is saved only when all are valid. A value\n"
     "outside the field's range is refused with the reason, never clamped. Rules between\n"
     "fields (an input's lower barrier not above its upper one) hold once all are made.\n"
     "A list item is given by its text in Russian or English or by its code; a refusal\n"
     "lists them.",
     DeclareSet}};
const CommandRegistration kExport{
    {"export", "export FILE OUT.json", "FILE as a JSON document of all fields",
     "The document holds every field's value, the raw bits of any field whose value\n"
     "does not give them back, and the reserved bytes, so import gives back FILE's bytes.\n"
     "OUT is written through a temporary file renamed over it: a write that fails (a full\n"
     "disk) leaves an earlier OUT as it was, and a FIFO or device at OUT is refused (exit\n"
     "code 73). - writes to the standard output.",
     DeclareExport}};
const CommandRegistration kImport{
    {"import", "import IN.json OUT.cnt [--base FILE]", "a configuration file from a JSON document",
     "The document may name only some fields: the others come from --base FILE (default:\n"
     "the defaults). An unknown name, a wrong type, an out-of-range value or a value that\n"
     "breaks a rule between fields is refused (exit code 65) with the field and the\n"
     "reason, and OUT is not written. IN is read only when it is a regular file (a FIFO,\n"
     "device or folder is refused at once) of at most 1 MB; - reads the standard input to\n"
     "the same limit (exit code 66 otherwise).",
     DeclareImport}};

} // namespace
} // namespace tarnex::cli

namespace tarnex::cli {
namespace {

// The fields command takes no options, so the CLI::App is unused; the runner only prints the
// Markdown reference.
Runner DeclareFields(CLI::App&)
{
    return [] {
        std::cout << FieldReferenceMarkdown();
        return kExitOk;
    };
}

// The help text states that docs/FIELDS.md is this same table, so the two match when the document
// is made from this output.
const CommandRegistration kFields{{"fields", "fields", "the reference table of every field name (Markdown)",
                                   "docs/FIELDS.md is this table.", DeclareFields}};

} // namespace
} // namespace tarnex::cli
