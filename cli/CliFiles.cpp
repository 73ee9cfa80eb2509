/*
 * Gives the commands yes-or-no wrappers around loading, saving, reading and writing files, and
 * each wrapper prints its failure on stderr as "tarnex-cli: FILE: why" in the interface's
 * language. Load statuses become sentences through LoadStatusText, file troubles through Explain,
 * and write refusals through ExplainNotWritten. The path "-" stands for the standard input when
 * reading and for the standard output when writing.
 */
#include "cli/CliFiles.h"

#include "image/OperatorText.h"
#include "image/SafeFile.h"
#include "link/UserData.h"

#include <iostream>
#include <unistd.h>

namespace tarnex::cli {

namespace {

constexpr OperatorText kLoaded{TARNEX_TEXT("CliFiles", "загружается"), "loaded"};
constexpr OperatorText kUnreadable{
    TARNEX_TEXT("CliFiles", "не открывается, не читается или имеет неизвестный заголовок"),
    "cannot be opened, read or has an unknown header"};
constexpr OperatorText kBadCheckByte{TARNEX_TEXT("CliFiles", "контрольный байт не совпадает"),
                                     "a check byte differs"};
constexpr OperatorText kUnknownStatus{TARNEX_TEXT("CliFiles", "неизвестное состояние"), "unknown status"};
constexpr OperatorText kNotWritten{TARNEX_TEXT("CliFiles", "не записывается: %1"), "cannot be written: %1"};
constexpr OperatorText kStandardInput{TARNEX_TEXT("CliFiles", "стандартный ввод"), "standard input"};
constexpr OperatorText kStandardOutput{TARNEX_TEXT("CliFiles", "стандартный вывод"), "standard output"};

void Explain(const std::string& path, FileTrouble trouble)
{
    std::cerr << "tarnex-cli: " << path << ": " << FileRefusal(trouble) << "\n";
}

} // namespace

std::string LoadStatusText(ConfigFileStatus status)
{
    // A value outside the three cases falls through the switch to the unknown-status text instead
    // of returning nothing.
    switch (status) {
    case kConfigLoaded: return Say(kLoaded);
    case kConfigUnreadable: return Say(kUnreadable);
    case kConfigBadCheckByte: return Say(kBadCheckByte);
    }
    return Say(kUnknownStatus);
}

void ExplainNotWritten(const std::string& path, const Refusal& why)
{
    std::cerr << "tarnex-cli: " << path << ": " << Say(kNotWritten, {why.Text()}) << "\n";
}

bool LoadOrExplain(ConfigurationImage& image, const std::string& path)
{
    const ConfigFileStatus status = LoadConfigFile(image, path);
    if (status == kConfigLoaded)
        return true;
    std::cerr << "tarnex-cli: " << path << ": " << LoadStatusText(status) << "\n";
    return false;
}

bool SaveOrExplain(const ConfigurationImage& image, const std::string& path)
{
    // Only kConfigSaved counts as success; any other status is explained with the refusal that the
    // write result carries.
    const ConfigSave saved = SaveConfigFile(image, path);
    if (saved.status == kConfigSaved)
        return true;
    ExplainNotWritten(path, saved.write.refusal());
    return false;
}

std::optional<std::string> ReadInputOrExplain(const std::string& path)
{
    const bool standardInput = path == "-";
    // Both branches share the kMaxDocumentSize limit, so the standard input is bounded the same
    // way as a file.
    const InputFile input =
        standardInput ? ReadInputStream(STDIN_FILENO, kMaxDocumentSize) : ReadInputFile(path, kMaxDocumentSize);
    if (input.ok())
        return input.bytes;
    Explain(standardInput ? Say(kStandardInput) : path, input.trouble);
    return std::nullopt;
}

bool WriteOutputOrExplain(const std::string& path, std::string_view bytes)
{
    if (path == "-") {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the check makes a failed write show up now, not at exit. A bad stream
        // gives no finer reason, so it is reported as FileTrouble::Other.
        std::cout.flush();
        if (std::cout)
            return true;
        Explain(Say(kStandardOutput), FileTrouble::Other);
        return false;
    }
    // Symlinks at the target are followed, and RightsFor chooses the file's rights from its path.
    const WriteResult<FileWrite> written = WriteFileSafely(path, bytes, SymlinkAtTarget::Follow, RightsFor(path));
    if (written.ok())
        return true;
    ExplainNotWritten(path, written.refusal());
    return false;
}

} // namespace tarnex::cli
