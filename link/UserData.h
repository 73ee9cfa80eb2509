#pragma once
// Where the program keeps what the operator's work leaves behind (controller backups,
// the journal of transfers): the XDG data folder, not beside the working files.
#include <chrono>
#include <filesystem>
#include <string>

namespace tarnex {

// $XDG_DATA_HOME/tarnex when that is an absolute path, else ~/.local/share/tarnex.
// Not created here; writers create what they need.
std::filesystem::path UserDataFolder();

// Local time as "yyyy-mm-dd_hh-mm-ss" (file names) or "yyyy-mm-dd hh:mm:ss" (text).
std::string FileTimeStamp(std::chrono::system_clock::time_point when);
std::string TextTimeStamp(std::chrono::system_clock::time_point when);

} // namespace tarnex
