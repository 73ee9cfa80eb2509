#include "link/BackupStore.h"

#include "image/ConfigFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace tarnex {

namespace {

constexpr char kExtension[] = ".cnt";
constexpr std::size_t kImeiDigits = 14; // an IMEI has 15; allow a text that lost one

// Stamps of one second get "_2", "_3", ... ; this orders them as they were made.
std::tuple<std::string, int> StampOrder(const std::string& stamp)
{
    constexpr std::size_t kBase = 19; // yyyy-mm-dd_hh-mm-ss
    if (stamp.size() > kBase + 1 && stamp[kBase] == '_') {
        try {
            return {stamp.substr(0, kBase), std::stoi(stamp.substr(kBase + 1))};
        } catch (const std::exception&) {
        }
    }
    return {stamp, 1};
}

std::vector<BackupEntry> ListFolder(const std::filesystem::path& folder, const std::string& controller)
{
    std::vector<BackupEntry> out;
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        const auto& path = file.path();
        if (path.extension() != kExtension || path.filename().string().front() == '.' ||
            !file.is_regular_file(ec))
            continue;
        out.push_back({controller, path.stem().string(), path});
    }
    std::sort(out.begin(), out.end(),
              [](const BackupEntry& a, const BackupEntry& b) { return StampOrder(a.stamp) > StampOrder(b.stamp); });
    return out;
}

// Creates `path` empty if nobody has it yet; an existing name is never reused.
bool Claim(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

std::string ControllerFolderName(const std::string& imeiText)
{
    std::string digits;
    for (const char c : imeiText)
        if (c >= '0' && c <= '9')
            digits += c;
    if (digits.size() >= kImeiDigits)
        return digits;
    std::string name;
    for (const char c : imeiText) {
        const auto u = static_cast<unsigned char>(c);
        name += (u < 0x80 && (std::isalnum(u) || c == '-' || c == '_')) ? c : '_';
    }
    const auto first = name.find_first_not_of('_');
    if (first == std::string::npos)
        return kUnknownController;
    return name.substr(first, name.find_last_not_of('_') - first + 1);
}

std::string BackupTimeText(const std::string& stamp)
{
    std::string text = std::get<0>(StampOrder(stamp));
    if (text.size() != 19)
        return stamp;
    text[10] = ' ';
    text[13] = ':';
    text[16] = ':';
    return text;
}

bool SameConfiguration(const ConfigurationImage& a, const ConfigurationImage& b)
{
    ConfigurationImage left = a;
    ConfigurationImage right = b;
    NormaliseFlashSaveArea(left.FlashSaveArea);
    NormaliseFlashSaveArea(right.FlashSaveArea);
    return left == right;
}

BackupStore::BackupStore() : root_(UserDataFolder() / "backups") {}

BackupStore::BackupStore(std::filesystem::path root) : root_(std::move(root)) {}

KeptBackup BackupStore::Keep(const ConfigurationImage& controllerImage, const std::string& imeiText,
                             std::chrono::system_clock::time_point when) const
{
    // Two transfers of one series may keep copies of the same controller at once; the
    // look at the newest copy and the new one must not interleave.
    static std::mutex keeping;
    const std::lock_guard lock(keeping);

    KeptBackup kept;
    const std::string controller = ControllerFolderName(imeiText);
    const auto folder = root_ / controller;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        kept.error = folder.string() + ": " + ec.message();
        return kept;
    }

    const auto existing = ListFolder(folder, controller);
    if (!existing.empty()) {
        ConfigurationImage newest;
        if (LoadConfigFile(newest, existing.front().path.string()) == kConfigLoaded &&
            SameConfiguration(newest, controllerImage)) {
            kept.path = existing.front().path;
            return kept;
        }
    }

    const std::string stamp = FileTimeStamp(when);
    std::filesystem::path path = folder / (stamp + kExtension);
    for (int n = 2; !Claim(path); ++n) {
        if (errno != EEXIST || n > 1000) {
            kept.error = path.string() + ": " + std::strerror(errno);
            return kept;
        }
        path = folder / (stamp + "_" + std::to_string(n) + kExtension);
    }
    if (SaveConfigFile(controllerImage, path.string()) != 0) {
        std::filesystem::remove(path, ec);
        kept.error = path.string() + ": cannot be written";
        return kept;
    }
    kept.path = path;
    kept.created = true;
    return kept;
}

std::vector<BackupEntry> BackupStore::List(const std::string& controller) const
{
    std::vector<BackupEntry> out;
    std::error_code ec;
    std::vector<std::string> controllers;
    if (!controller.empty()) {
        controllers.push_back(controller);
    } else {
        for (const auto& dir : std::filesystem::directory_iterator(root_, ec))
            if (dir.is_directory(ec))
                controllers.push_back(dir.path().filename().string());
        std::sort(controllers.begin(), controllers.end());
    }
    for (const auto& name : controllers) {
        auto entries = ListFolder(root_ / name, name);
        out.insert(out.end(), entries.begin(), entries.end());
    }
    return out;
}

} // namespace tarnex
