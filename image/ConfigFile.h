#pragma once
// "*.cnt" configuration files: a 39-byte header and the five areas, each followed by
// its check byte, 1884 bytes in all.
#include "image/ConfigurationImage.h"

#include <string>

namespace tarnex {

inline constexpr char kConfigFileHeader[] = "[GSMControllerConfiguration_v.QK.05.06]";
constexpr std::size_t kConfigFileSize = 1884;

enum ConfigFileStatus : int {
    kConfigLoaded = 0,
    kConfigUnreadable = 1, // cannot be opened, read or closed, or the header differs
    kConfigBadCheckByte = 2,
};

// 0 on success, 1 on any failure. Writes a temporary file beside the target and
// renames it over the target, so a failure never leaves a half-written file.
int SaveConfigFile(const ConfigurationImage& image, const std::string& path);

// Loads into a scratch image; `image` changes only when the status is 0.
ConfigFileStatus LoadConfigFile(ConfigurationImage& image, const std::string& path);

// The same, on bytes already in memory (used by the loader and by tools).
ConfigFileStatus ParseConfigFile(ConfigurationImage& image, std::span<const Byte> bytes);
std::string SerialiseConfigFile(const ConfigurationImage& image);

} // namespace tarnex
