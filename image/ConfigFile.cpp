#include "image/ConfigFile.h"

#include "image/SafeFile.h"

#include <algorithm>

namespace tarnex {

namespace {

constexpr std::size_t kHeaderSize = sizeof kConfigFileHeader - 1; // 39, no terminator
static_assert(kHeaderSize == 39);
static_assert(kHeaderSize + kMainSize + kModemSize + kTouchKeySize + kExtSize + kFlashSaveSize + 5 ==
              kConfigFileSize);

} // namespace

std::string SerialiseConfigFile(const ConfigurationImage& image)
{
    std::string out;
    out.reserve(kConfigFileSize);
    out.append(kConfigFileHeader, kHeaderSize);
    for (AreaId id : kFileOrder) {
        const auto bytes = image.area(id);
        out.append(bytes.begin(), bytes.end());
        out.push_back(static_cast<char>(CheckByte(bytes)));
    }
    return out;
}

ConfigFileStatus ParseConfigFile(ConfigurationImage& image, std::span<const Byte> bytes)
{
    // The steps of a load in file order, the first failure deciding: the header, then
    // each area with its check byte. A file that ends early fails at the step that
    // finds it short, so a bad check byte before the end still says so.
    if (bytes.size() < kHeaderSize ||
        !std::equal(bytes.begin(), bytes.begin() + kHeaderSize, reinterpret_cast<const Byte*>(kConfigFileHeader)))
        return kConfigUnreadable;

    // Every area must pass before the caller's image changes at all.
    ConfigurationImage scratch;
    std::size_t at = kHeaderSize;
    for (AreaId id : kFileOrder) {
        if (bytes.size() < at + AreaSize(id) + 1)
            return kConfigUnreadable;
        const auto stored = bytes.subspan(at, AreaSize(id));
        if (CheckByte(stored) != bytes[at + stored.size()])
            return kConfigBadCheckByte;
        std::copy(stored.begin(), stored.end(), scratch.area(id).begin());
        at += stored.size() + 1;
    }
    image = scratch;
    return kConfigLoaded;
}

ConfigFileStatus LoadConfigFile(ConfigurationImage& image, const std::string& path)
{
    // Bytes after the first 1884 are never read.
    const auto bytes = ReadRegularFile(path, kConfigFileSize);
    if (!bytes)
        return kConfigUnreadable;
    return ParseConfigFile(image, std::span<const Byte>(reinterpret_cast<const Byte*>(bytes->data()), bytes->size()));
}

ConfigSave SaveConfigFile(const ConfigurationImage& image, const std::string& path)
{
    ConfigSave saved;
    saved.write = WriteFileSafely(path, SerialiseConfigFile(image), SymlinkAtTarget::Follow, FileRights::Usual);
    saved.status = saved.write.ok() ? kConfigSaved : kConfigNotSaved;
    return saved;
}

} // namespace tarnex
