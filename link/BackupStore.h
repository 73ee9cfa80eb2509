#pragma once
// Copies of what controllers held, one folder per controller (its IMEI, or "unknown")
// and one "*.cnt" file per moment: <root>/<IMEI>/<yyyy-mm-dd_hh-mm-ss>.cnt. A copy equal
// to the controller's newest one is not kept twice.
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
// worth of them, else the text with anything but letters, digits, '-' and '_' turned
// into '_'; "unknown" for an empty text.
std::string ControllerFolderName(const std::string& imeiText);

// "yyyy-mm-dd hh:mm:ss" for a stamp "yyyy-mm-dd_hh-mm-ss" (a "_n" after it is dropped).
std::string BackupTimeText(const std::string& stamp);

struct BackupEntry {
    std::string controller;      // folder name
    std::string stamp;           // file name without ".cnt": the local time it was kept
    std::filesystem::path path;
};

struct KeptBackup {
    std::filesystem::path path; // the new copy, or the equal one already there
    bool created = false;
    std::string error;          // empty on success
    bool ok() const { return error.empty(); }
};

class BackupStore {
public:
    // <UserDataFolder>/backups unless told otherwise.
    BackupStore();
    explicit BackupStore(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Keeps `controllerImage` (bytes as the controller sent them) for the controller
    // whose IMEI reply was `imeiText` (empty when unknown). Safe from several threads
    // and processes at once: a name is claimed before the copy is written, and the copy
    // is written with the configuration file's atomic saver.
    KeptBackup Keep(const ConfigurationImage& controllerImage, const std::string& imeiText,
                    std::chrono::system_clock::time_point when = std::chrono::system_clock::now()) const;

    // Every copy, by controller name, newest first within a controller; only the one
    // controller's when `controller` (a folder name) is given.
    std::vector<BackupEntry> List(const std::string& controller = {}) const;

private:
    std::filesystem::path root_;
};

// Two controller copies hold the same configuration: equal bytes, except that the
// controller's run-time word (and the check byte over it) is no difference.
bool SameConfiguration(const ConfigurationImage& a, const ConfigurationImage& b);

} // namespace tarnex
