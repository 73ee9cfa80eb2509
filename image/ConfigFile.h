#pragma once
// "*.cnt" configuration files: a 39-byte header and the five areas, each followed by
// its check byte, 1884 bytes in all.
#include "image/ConfigurationImage.h"
#include "image/SafeFile.h"

#include <string>

namespace tarnex {

inline constexpr char kConfigFileHeader[] = "[GSMControllerConfiguration_v.QK.05.06]";
constexpr std::size_t kConfigFileSize = 1884;

enum ConfigFileStatus : int {
    kConfigLoaded = 0,
    kConfigUnreadable = 1, // cannot be opened, read or closed, or the header differs
    kConfigBadCheckByte = 2,
};

// What a save reports: 0 when the file holds the image, 1 on any failure.
enum ConfigSaveStatus : int {
    kConfigSaved = 0,
    kConfigNotSaved = 1,
};

struct ConfigSave {
    ConfigSaveStatus status = kConfigNotSaved;
    WriteResult<FileWrite> write; // replaced or written in place, or why it failed
};

// Written as WriteFileSafely does: through a temporary file renamed over the target (in
// place when the folder takes no new file); a symbolic link is followed; a directory,
// another non-regular file or a write-protected file is refused.
ConfigSave SaveConfigFile(const ConfigurationImage& image, const std::string& path);

// Opens for reading only (a read-only file loads) and reads the first 1884 bytes; what
// follows them is ignored, and anything but a regular file is status 1 without waiting.
// The header and then each area with its check byte are checked in file order and the
// first failure decides: a file that ends early is status 1 unless an area before the
// end already has a wrong check byte (status 2). Loads into a scratch image: `image` changes only when
// the status is 0.
ConfigFileStatus LoadConfigFile(ConfigurationImage& image, const std::string& path);

// The same, on bytes already in memory (used by the loader and by tools).
ConfigFileStatus ParseConfigFile(ConfigurationImage& image, std::span<const Byte> bytes);
// The 1884 bytes of a file holding `image`.
std::string SerialiseConfigFile(const ConfigurationImage& image);

} // namespace tarnex
