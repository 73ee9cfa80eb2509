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

// 0 on success, 1 on any failure. Writes a temporary file beside the target, syncs it
// and renames it over the target, so a failure never leaves a half-written file and the
// old file stays as it was. An existing file keeps its permissions; a symbolic link is
// followed; a directory, another non-regular file or a write-protected file is refused.
int SaveConfigFile(const ConfigurationImage& image, const std::string& path);

// Opens for reading only (a read-only file loads) and reads the first 1884 bytes; what
// follows them is ignored, a shorter file is status 1, and anything but a regular file
// is status 1 without waiting. Loads into a scratch image: `image` changes only when
// the status is 0.
ConfigFileStatus LoadConfigFile(ConfigurationImage& image, const std::string& path);

// The same, on bytes already in memory (used by the loader and by tools).
ConfigFileStatus ParseConfigFile(ConfigurationImage& image, std::span<const Byte> bytes);
// The 1884 bytes of a file holding `image`.
std::string SerialiseConfigFile(const ConfigurationImage& image);

} // namespace tarnex
