// tarnex-cli new FILE: a configuration file holding the default configuration.
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "image/ConfigFile.h"

#include <memory>

namespace tarnex::cli {
namespace {

// Fills a default-constructed image with ApplyDefaults and writes it to path; kExitCannotWrite is
// returned whenever SaveOrExplain reports false.
int RunNew(const std::string& path)
{
    ConfigurationImage image;
    ApplyDefaults(image);
    return SaveOrExplain(image, path) ? kExitOk : kExitCannotWrite;
}

Runner Declare(CLI::App& sub)
{
    // Held in a shared_ptr because CLI11 stores the parsed FILE into it after Declare returns, and
    // the returned runner reads it only then.
    auto path = std::make_shared<std::string>();
    sub.add_option("FILE", *path, "the configuration file to write (*.cnt)")->required();
    return [path] { return RunNew(*path); };
}

const CommandRegistration kRegistration{
    {"new", "new FILE", "write a configuration file with the default configuration", "", Declare}};

} // namespace
} // namespace tarnex::cli
