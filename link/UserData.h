#pragma once
// Where the program keeps what the operator's work leaves behind (controller backups,
// the journal of transfers): the XDG data folder, not beside the working files. What is
// kept there holds SIM PINs, access codes and key codes, so the folder is the user's
// alone: folders 0700 and files 0600 whatever the umask.
#include "image/SafeFile.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace tarnex {

// $XDG_DATA_HOME/tarnex when that is an absolute path, else ~/.local/share/tarnex.
// Not created here; writers make what they need with MakePrivateFolders.
std::filesystem::path UserDataFolder();

// Makes every folder from `top` down to `folder` (which lies inside `top`, or is it)
// one only this user may enter: missing ones (and missing parents of `top`) are created
// with rights 0700 whatever the umask; an existing one of this user with wider rights is
// tightened to 0700. Refused when one is no folder (a link below `top` counts as none)
// or belongs to another user. Nothing on success, else the refusal naming the folder,
// the cause and the remedy.
Refusal MakePrivateFolders(const std::filesystem::path& top, const std::filesystem::path& folder);

// OwnerOnly for a file the program writes inside its data folder (an export or report
// saved there), Usual elsewhere.
FileRights RightsFor(const std::filesystem::path& file);

// Local time as "yyyy-mm-dd_hh-mm-ss" (file names) or, with the offset from UTC so that
// a change of the clock's zone or summer time leaves it unambiguous, as
// "yyyy-mm-dd hh:mm:ss +hh:mm" (text).
std::string FileTimeStamp(std::chrono::system_clock::time_point when);
std::string TextTimeStamp(std::chrono::system_clock::time_point when);

// UTC as "yyyy-mm-dd_hh-mm-ssZ" (backup names), and back to local text
// "yyyy-mm-dd hh:mm:ss" (empty when `stamp` is not of that form).
std::string UtcFileTimeStamp(std::chrono::system_clock::time_point when);
std::string LocalTextOfUtcStamp(const std::string& stamp);

} // namespace tarnex
