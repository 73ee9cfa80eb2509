#include "cli/CliFiles.h"

#include "image/ConfigFile.h"

#include <iostream>

namespace tarnex::cli {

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
    if (SaveConfigFile(image, path) == 0)
        return true;
    std::cerr << "tarnex-cli: " << path << ": cannot be written\n";
    return false;
}

} // namespace tarnex::cli
