// tarnex-cli new FILE: a configuration file holding the default configuration.
#include "cli/Command.h"
#include "image/ConfigFile.h"

#include <iostream>

namespace tarnex::cli {
namespace {

int RunNew(const Args& args)
{
    if (args.size() != 1)
        return UsageError("new", "new takes exactly one FILE");
    const std::string& path = args[0];
    if (path.size() > 1 && path[0] == '-')
        return UsageError("new", "unknown option '" + path + "'");

    ConfigurationImage image;
    ApplyDefaults(image);
    if (SaveConfigFile(image, path) != 0) {
        std::cerr << "tarnex-cli: " << path << ": cannot be written\n";
        return 1;
    }
    return 0;
}

const CommandRegistration kRegistration{
    {"new", "new FILE", "write a configuration file with the default configuration", RunNew}};

} // namespace
} // namespace tarnex::cli
