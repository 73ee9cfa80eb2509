#pragma once
// The programmer settings file "RODOred.cfg" in the working folder: 17 bytes, the
// text "[RODOredCfg]", the port number n (1-8, meaning "COM1".."COM8") and the 32-bit
// mark 0x20B84285, least significant byte first. A port the file cannot name (COM12,
// ttyUSB0, /dev/ttyUSB0) is stored as 2, and its name is kept beside the file in
// "RODOred.port" (one line of text), which the next start prefers when the file holds 2.
#include "image/SafeFile.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tarnex {

inline constexpr char kProgrammerSettingsFile[] = "RODOred.cfg";
inline constexpr char kProgrammerPortFile[] = "RODOred.port";
inline constexpr char kProgrammerSettingsHeader[] = "[RODOredCfg]"; // 12 bytes, no terminator
constexpr std::uint32_t kProgrammerSettingsMagic = 0x20B84285;
constexpr std::size_t kProgrammerSettingsSize = 17;

// 1-8 for "COM1".."COM8" (exact, case-sensitive), 2 for every other name.
int StoredPortNumber(const std::string& portName);

// Reads the settings from `folder` (empty: the working folder). True only when the
// whole file is valid (a regular file, read without blocking: a FIFO or a device at
// either name counts as unreadable); then a port byte 1-8 sets portName to "COM1".."COM8" (for 2 the
// name in "RODOred.port" when that holds one), any other byte leaves it unchanged.
// On failure portName is not touched: the caller falls back to "COM2".
bool LoadProgrammerSettings(std::string& portName, const std::filesystem::path& folder = {});

// Writes the 17 bytes as WriteFileSafely does (a unique temporary name created
// exclusively, then a rename; a link at either name is replaced, never followed) and
// keeps or removes "RODOred.port" to match. Failed when either file is not as it should
// be, with the first cause found.
WriteResult<FileWrite> SaveProgrammerSettings(const std::string& portName, const std::filesystem::path& folder = {});

} // namespace tarnex
