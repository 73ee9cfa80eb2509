#pragma once
// Loading and saving configuration files for the commands, with the message each
// failure prints on stderr.
#include "image/ConfigurationImage.h"

#include <string>

namespace tarnex::cli {

// True when FILE loads; otherwise says why on stderr ("tarnex-cli: FILE: ...").
bool LoadOrExplain(ConfigurationImage& image, const std::string& path);

// True when FILE was written; otherwise "tarnex-cli: FILE: cannot be written".
bool SaveOrExplain(const ConfigurationImage& image, const std::string& path);

} // namespace tarnex::cli
