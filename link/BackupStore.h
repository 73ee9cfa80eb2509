#pragma once
// Copies of what controllers held, one folder per controller (its IMEI, or "unknown")
// and one "*.cnt" file per copy: <root>/<IMEI>/<nnnnnn>_<yyyy-mm-dd_hh-mm-ss>Z.cnt, a
// number counting the controller's copies and the time in UTC. Copies are ordered by the
// number, which never goes back when the clock does. Copies named by local time alone
// (<yyyy-mm-dd_hh-mm-ss>[_n].cnt, as earlier versions kept them) still list, before the
// numbered ones. A copy equal to the controller's newest one is not kept twice. The
// folders are the user's alone (0700) and the copies too (0600): they hold SIM PINs,
// access codes and key codes.
#include "image/ConfigurationImage.h"
#include "link/UserData.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tarnex {

inline constexpr char kUnknownController[] = "unknown";
// The folder of the program's own image, kept before a backup replaced it.
inline constexpr char kImageFolder[] = "image";

// The folder name for the text of an IMEI reply: its digits when it carries an IMEI's
// worth of them (14 or more), else the text with anything but letters, digits, '-' and
// '_' turned into '_'; "unknown" for an empty text. A reply that would name one of the
// program's own folders ("image", "unknown") gets "imei-" before it.
std::string ControllerFolderName(const std::string& imeiText);

// Local "yyyy-mm-dd hh:mm:ss" for a copy's name without ".cnt": the UTC time of a
// numbered name, the time of a name "yyyy-mm-dd_hh-mm-ss" (a "_n" after it is dropped);
// the name itself for any other.
std::string BackupTimeText(const std::string& stamp);

struct BackupEntry {
    std::string controller;      // folder name
    std::string stamp;           // file name without ".cnt"
    std::filesystem::path path;
    std::string time;            // when it was kept, local "yyyy-mm-dd hh:mm:ss"
};

struct KeptBackup {
    std::filesystem::path path; // the new copy, or the equal one already there
    bool created = false;
    Refusal error;              // why no copy is kept; nothing on success
    bool ok() const { return !error; }
};

class BackupStore {
public:
    // <UserDataFolder>/backups unless told otherwise.
    BackupStore();
    explicit BackupStore(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Keeps `controllerImage` (bytes as the controller sent them) for the controller
    // whose IMEI reply was `imeiText` (empty when unknown). Safe from several threads
    // and processes at once, and from a kill: nothing appears under a copy's name until
    // it is complete and synced, and the temporary files of a copy cut off are removed
    // on the next Keep or List. Fails with the refusal when a folder is not the user's
    // alone and cannot be made so, or the copy cannot be written.
    KeptBackup Keep(const ConfigurationImage& controllerImage, const std::string& imeiText,
                    std::chrono::system_clock::time_point when = std::chrono::system_clock::now()) const;

    // Keeps the program's own image (before a backup replaces it) in kImageFolder, which
    // no controller's reply can name.
    KeptBackup KeepProgramImage(const ConfigurationImage& image,
                                std::chrono::system_clock::time_point when = std::chrono::system_clock::now()) const;

    // Every copy, by controller name, newest first within a controller; only the one
    // controller's when `controller` (a folder name) is given. Files that cannot be a
    // copy (not of a configuration file's size, not the user's) are left out.
    std::vector<BackupEntry> List(const std::string& controller = {}) const;

private:
    KeptBackup KeepIn(const std::string& controller, const ConfigurationImage& image,
                      std::chrono::system_clock::time_point when) const;

    std::filesystem::path root_;
    std::filesystem::path privateTop_; // the folders from here down are kept private
};

// Two controller copies hold the same configuration: equal bytes, except that the
// controller's run-time word (and the check byte over it) is no difference.
bool SameConfiguration(const ConfigurationImage& a, const ConfigurationImage& b);

} // namespace tarnex
