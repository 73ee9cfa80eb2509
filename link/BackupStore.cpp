/*
 * Keeps and lists copies of controller configurations on disk. KeepIn runs under a process-wide
 * mutex. It makes the folders private, lists the folder newest first and returns the newest copy
 * when it holds the same configuration. Otherwise it writes the image under the next number with
 * an exclusive create, moving to the next name when one is taken. ListFolder keeps only files
 * IsCopy accepts and sorts them by the CopyOrder parsed from each stem. ControllerFolderName and
 * BackupTimeText map IMEI replies to folder names and stems to shown times.
 */
#include "link/BackupStore.h"

#include "image/ConfigFile.h"
#include "image/OperatorText.h"
#include "image/SafeFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace tarnex {

namespace {

constexpr char kExtension[] = ".cnt";
constexpr std::size_t kImeiDigits = 14; // an IMEI has 15; allow a text that lost one
constexpr std::size_t kLocalStamp = 19; // yyyy-mm-dd_hh-mm-ss
// Numbers are zero-padded to six digits, so 7 becomes "000007". A larger number is printed in
// full, since %0* only pads.
constexpr int kNumberDigits = 6;

// An empty text is not a number, so a leading '_' never reads as a copy number.
bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The order of a copy within its controller's folder: its number (0 for a copy named by
// local time alone), then that time and its "_n" for copies of one second.
struct CopyOrder {
    // The defaulted <=> compares the fields in this order. A numbered copy (number 1 or more)
    // therefore sorts above every copy named by local time alone (number 0).
    long number = 0;
    std::string localStamp;
    int sameSecond = 1;

    auto operator<=>(const CopyOrder&) const = default;
};

CopyOrder OrderOf(const std::string& stamp)
{
    CopyOrder order;
    // A numbered stem has at most nine digits before the first '_' and a UTC stamp after it that
    // LocalTextOfUtcStamp accepts. Nine digits always fit a long. A local name
    // "yyyy-mm-dd_hh-mm-ss" has its first '_' at position 10, so it never passes this test.
    if (const auto underscore = stamp.find('_'); underscore != std::string::npos && underscore <= 9 &&
                                                 AllDigits(stamp.substr(0, underscore)) &&
                                                 !LocalTextOfUtcStamp(stamp.substr(underscore + 1)).empty()) {
        order.number = std::stol(stamp.substr(0, underscore));
        return order;
    }
    // A local stem is the 19-character time plus an optional "_n" of one to six digits. The bounds
    // 20 < size < 27 allow exactly that, so stoi cannot overflow. "<time>_3" gives sameSecond 3,
    // and "<time>" alone gives 1. Any other stem is compared whole as localStamp.
    order.localStamp = stamp.substr(0, kLocalStamp);
    if (stamp.size() > kLocalStamp + 1 && stamp[kLocalStamp] == '_' && AllDigits(stamp.substr(kLocalStamp + 1)) &&
        stamp.size() < kLocalStamp + 8)
        order.sameSecond = std::stoi(stamp.substr(kLocalStamp + 1));
    else
        order.localStamp = stamp;
    return order;
}

// A file counts as a copy only when all hold: ".cnt" extension, no leading dot, a regular file
// rather than a symlink (lstat), owned by the effective user, and exactly kConfigFileSize bytes.
bool IsCopy(const std::filesystem::path& path)
{
    struct stat st {};
    return path.extension() == kExtension && path.filename().string().front() != '.' &&
           ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           static_cast<std::size_t>(st.st_size) == kConfigFileSize;
}

std::vector<BackupEntry> ListFolder(const std::filesystem::path& folder, const std::string& controller)
{
    // Leftover temporaries of an interrupted copy are removed before the folder is read.
    RemoveStaleTemporaries(folder);
    std::vector<BackupEntry> out;
    std::error_code ec;
    // A missing or unreadable folder sets ec and yields an empty list instead of throwing.
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        if (!IsCopy(file.path()))
            continue;
        const std::string stamp = file.path().stem().string();
        out.push_back({controller, stamp, file.path(), BackupTimeText(stamp)});
    }
    // Sorted descending, so front() is the newest copy; KeepIn relies on that.
    std::sort(out.begin(), out.end(),
              [](const BackupEntry& a, const BackupEntry& b) { return OrderOf(a.stamp) > OrderOf(b.stamp); });
    return out;
}

std::string NumberedName(long number, std::chrono::system_clock::time_point when)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%0*ld", kNumberDigits, number);
    return std::string(digits) + "_" + UtcFileTimeStamp(when) + kExtension;
}

bool IsProgramFolder(const std::string& name)
{
    std::string lower = name;
    // Compared case-insensitively, so "Image" or "UNKNOWN" also count as program folders.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == kUnknownController || lower == kImageFolder;
}

} // namespace

std::string ControllerFolderName(const std::string& imeiText)
{
    std::string digits;
    for (const char c : imeiText)
        if (c >= '0' && c <= '9')
            digits += c;
    // Digits are used alone only when there are at least 14 of them. A reply with 15 digits among
    // spaces and text gives just those 15 digits.
    if (digits.size() >= kImeiDigits)
        return digits;
    std::string name;
    for (const char c : imeiText) {
        const auto u = static_cast<unsigned char>(c);
        // Each non-ASCII byte becomes '_', so a two-byte Cyrillic letter becomes "__".
        name += (u < 0x80 && (std::isalnum(u) || c == '-' || c == '_')) ? c : '_';
    }
    // Leading and trailing underscores are trimmed, so " ab! " becomes "_ab__" and then "ab". An
    // empty text, or one that is all underscores, gives "unknown".
    const auto first = name.find_first_not_of('_');
    if (first == std::string::npos)
        return kUnknownController;
    name = name.substr(first, name.find_last_not_of('_') - first + 1);
    // A controller never shares a folder with the program's own copies.
    return IsProgramFolder(name) ? "imei-" + name : name;
}

std::string BackupTimeText(const std::string& stamp)
{
    // For a numbered stem, the UTC stamp after the first '_' is converted to local time.
    const CopyOrder order = OrderOf(stamp);
    if (order.number > 0)
        return LocalTextOfUtcStamp(stamp.substr(stamp.find('_') + 1));
    std::string text = order.localStamp;
    // A stem OrderOf kept whole is not 19 characters long and is returned unchanged. Positions 10,
    // 13 and 16 are the '_' and the two '-' of the time part, which turns "yyyy-mm-dd_hh-mm-ss"
    // into "yyyy-mm-dd hh:mm:ss".
    if (text.size() != kLocalStamp)
        return stamp;
    text[10] = ' ';
    text[13] = ':';
    text[16] = ':';
    return text;
}

bool SameConfiguration(const ConfigurationImage& a, const ConfigurationImage& b)
{
    // Working on copies leaves the callers' images untouched while the flash save areas are
    // normalised for the comparison.
    ConfigurationImage left = a;
    ConfigurationImage right = b;
    NormaliseFlashSaveArea(left.FlashSaveArea);
    NormaliseFlashSaveArea(right.FlashSaveArea);
    return left == right;
}

// The default store lives under the user data folder, and privacy is enforced from that folder
// down. The other constructor enforces it from the given root itself.
BackupStore::BackupStore() : root_(UserDataFolder() / "backups"), privateTop_(UserDataFolder()) {}

BackupStore::BackupStore(std::filesystem::path root) : root_(std::move(root)), privateTop_(root_) {}

KeptBackup BackupStore::Keep(const ConfigurationImage& controllerImage, const std::string& imeiText,
                             std::chrono::system_clock::time_point when) const
{
    return KeepIn(ControllerFolderName(imeiText), controllerImage, when);
}

KeptBackup BackupStore::KeepProgramImage(const ConfigurationImage& image,
                                         std::chrono::system_clock::time_point when) const
{
    return KeepIn(kImageFolder, image, when);
}

KeptBackup BackupStore::KeepIn(const std::string& controller, const ConfigurationImage& controllerImage,
                               std::chrono::system_clock::time_point when) const
{
    // Two transfers of one series may keep copies of the same controller at once; the
    // look at the newest copy and the new one must not interleave.
    static std::mutex keeping;
    // The mutex covers threads of this process only. Between processes, the exclusive create below
    // keeps two copies from taking one name.
    const std::lock_guard lock(keeping);

    KeptBackup kept;
    const auto folder = root_ / controller;
    // A folder that cannot be made the user's alone stops the keep before anything is read or
    // written.
    kept.error = MakePrivateFolders(privateTop_, folder);
    if (kept.error)
        return kept;

    const auto existing = ListFolder(folder, controller);
    long number = 1;
    if (!existing.empty()) {
        ConfigurationImage newest;
        // A newest copy that fails to load is not compared. The new number still follows it.
        if (LoadConfigFile(newest, existing.front().path.string()) == kConfigLoaded &&
            SameConfiguration(newest, controllerImage)) {
            kept.path = existing.front().path;
            return kept;
        }
        // A newest copy "000041_..." gives 42. A newest copy named by local time has number 0, so
        // numbering starts at 1.
        number = OrderOf(existing.front().stamp).number + 1;
    }

    // Another process may take a number first: the next one is tried, never replaced.
    const std::string bytes = SerialiseConfigFile(controllerImage);
    // Up to 1000 names are tried with a rising number. A taken name is skipped, never overwritten.
    for (int attempt = 0; attempt < 1000; ++attempt, ++number) {
        const auto path = folder / NumberedName(number, when);
        const WriteResult<NewFile> written = CreateFileSafely(path, bytes, FileRights::OwnerOnly);
        switch (written.kind) {
        case NewFile::Created:
            kept.path = path;
            kept.created = true;
            return kept;
        case NewFile::NameTaken:
            continue;
        case NewFile::Failed:
            // Any failure other than a taken name ends the keep at once with the path and the
            // write's refusal.
            kept.error = Refusal({TARNEX_TEXT("BackupStore", "резервная копия %1 не сохранена: %2"),
                                  "the backup %1 was not kept: %2"},
                                 {path.string(), written.refusal()});
            return kept;
        }
    }
    // Reached only after all 1000 names were already taken.
    kept.error = Refusal({TARNEX_TEXT("BackupStore", "в папке %1 нет свободного имени для резервной копии"),
                          "the folder %1 has no free name for a backup"},
                         {folder.string()});
    return kept;
}

std::vector<BackupEntry> BackupStore::List(const std::string& controller) const
{
    // With no controller given, every subdirectory of the root is listed, sorted by name, and each
    // one's copies are appended newest first. A missing root gives an empty list.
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
