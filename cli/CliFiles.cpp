#include "cli/CliFiles.h"

#include "image/ConfigFile.h"
#include "image/SafeFile.h"
#include "link/UserData.h"

#include <iostream>
#include <unistd.h>

namespace tarnex::cli {

namespace {

void Explain(const std::string& path, FileTrouble trouble)
{
    std::cerr << "tarnex-cli: " << path << ": " << FileRefusal(trouble) << "\n";
}

} // namespace

bool LoadOrExplain(ConfigurationImage& image, const std::string& path)
{
    switch (LoadConfigFile(image, path)) {
    case kConfigLoaded:
        return true;
    case kConfigUnreadable:
        std::cerr << "tarnex-cli: " << path << ": cannot be opened, read or has an unknown header\n";
        return false;
    case kConfigBadCheckByte:
        std::cerr << "tarnex-cli: " << path << ": a check byte differs\n";
        return false;
    }
    return false;
}

bool SaveOrExplain(const ConfigurationImage& image, const std::string& path)
{
    const ConfigSave saved = SaveConfigFile(image, path);
    if (saved.status == kConfigSaved)
        return true;
    std::cerr << "tarnex-cli: " << path << ": cannot be written: " << saved.write.refusal() << "\n";
    return false;
}

std::optional<std::string> ReadInputOrExplain(const std::string& path)
{
    const bool standardInput = path == "-";
    const InputFile input =
        standardInput ? ReadInputStream(STDIN_FILENO, kMaxDocumentSize) : ReadInputFile(path, kMaxDocumentSize);
    if (input.ok())
        return input.bytes;
    Explain(standardInput ? "standard input" : path, input.trouble);
    return std::nullopt;
}

bool WriteOutputOrExplain(const std::string& path, std::string_view bytes)
{
    if (path == "-") {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        if (std::cout)
            return true;
        Explain("standard output", FileTrouble::Other);
        return false;
    }
    const WriteResult<FileWrite> written = WriteFileSafely(path, bytes, SymlinkAtTarget::Follow, RightsFor(path));
    if (written.ok())
        return true;
    std::cerr << "tarnex-cli: " << path << ": cannot be written: " << written.refusal() << "\n";
    return false;
}

} // namespace tarnex::cli
