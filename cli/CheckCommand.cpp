// tarnex-cli check FILE: whether a configuration file loads; the exit code is the
// load status (0 loaded, 1 unreadable or unknown header, 2 a check byte differs).
#include "cli/Command.h"
#include "image/ConfigFile.h"

#include <iostream>

namespace tarnex::cli {
namespace {

const char* StatusText(ConfigFileStatus status)
{
    switch (status) {
    case kConfigLoaded: return "loaded";
    case kConfigUnreadable: return "cannot be opened, read or has an unknown header";
    case kConfigBadCheckByte: return "a check byte differs";
    }
    return "unknown status";
}

int RunCheck(const Args& args)
{
    if (args.size() != 1)
        return UsageError("check", "check takes exactly one FILE");
    const std::string& path = args[0];
    if (path.size() > 1 && path[0] == '-')
        return UsageError("check", "unknown option '" + path + "'");

    ConfigurationImage image;
    const ConfigFileStatus status = LoadConfigFile(image, path);
    std::cout << path << ": " << StatusText(status) << " (status " << static_cast<int>(status) << ")\n";
    return status;
}

const CommandRegistration kRegistration{
    {"check", "check FILE", "tell whether a configuration file loads (exit code: its status)", RunCheck}};

} // namespace
} // namespace tarnex::cli
