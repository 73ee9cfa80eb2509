#include "serial/ProgrammerSettings.h"

#include "image/SafeFile.h"

#include <cstring>

namespace tarnex {

namespace {

constexpr std::size_t kHeaderSize = sizeof(kProgrammerSettingsHeader) - 1;
static_assert(kHeaderSize == 12);
// Longest name accepted from the side file; a device path is far shorter.
constexpr std::size_t kMaxPortNameLength = 255;

std::filesystem::path In(const std::filesystem::path& folder, const char* name)
{
    return folder.empty() ? std::filesystem::path(name) : folder / name;
}

// Settings may sit in a folder others can write to: a link planted at either name is
// replaced, never written through.
WriteResult<FileWrite> ReplaceFile(const std::filesystem::path& target, const std::string& bytes)
{
    return WriteFileSafely(target, bytes, SymlinkAtTarget::Replace);
}

bool PlausiblePortName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxPortNameLength)
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// The name in the side file, or empty when it is missing or holds nothing usable. The
// file is one line; a longer one than a name can be is unusable.
std::string ReadSidePortName(const std::filesystem::path& folder)
{
    const auto bytes = ReadRegularFile(In(folder, kProgrammerPortFile), kMaxPortNameLength + 3);
    if (!bytes)
        return {};
    std::string line = bytes->substr(0, bytes->find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return PlausiblePortName(line) ? line : std::string{};
}

} // namespace

int StoredPortNumber(const std::string& portName)
{
    if (portName.size() == 4 && portName.compare(0, 3, "COM") == 0 && portName[3] >= '1' && portName[3] <= '8')
        return portName[3] - '0';
    return 2;
}

bool LoadProgrammerSettings(std::string& portName, const std::filesystem::path& folder)
{
    // Only the first 17 bytes are read; anything after them is not looked at.
    const auto file = ReadRegularFile(In(folder, kProgrammerSettingsFile), kProgrammerSettingsSize);
    if (!file || file->size() != kProgrammerSettingsSize)
        return false;
    const std::string& bytes = *file;
    if (std::memcmp(bytes.data(), kProgrammerSettingsHeader, kHeaderSize) != 0)
        return false;
    const auto port = static_cast<unsigned char>(bytes[kHeaderSize]);
    std::uint32_t magic = 0;
    for (int i = 3; i >= 0; --i)
        magic = (magic << 8) | static_cast<unsigned char>(bytes[kHeaderSize + 1 + static_cast<std::size_t>(i)]);
    if (magic != kProgrammerSettingsMagic)
        return false;

    if (port >= 1 && port <= 8) {
        portName = "COM" + std::string(1, static_cast<char>('0' + port));
        if (port == 2) {
            const std::string side = ReadSidePortName(folder);
            if (!side.empty())
                portName = side;
        }
    }
    return true;
}

WriteResult<FileWrite> SaveProgrammerSettings(const std::string& portName, const std::filesystem::path& folder)
{
    const int number = StoredPortNumber(portName);
    std::string bytes(kProgrammerSettingsHeader, kHeaderSize);
    bytes.push_back(static_cast<char>(number));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((kProgrammerSettingsMagic >> (8 * i)) & 0xFFu));
    const WriteResult<FileWrite> saved = ReplaceFile(In(folder, kProgrammerSettingsFile), bytes);

    // The side file exists exactly when the stored 2 stands for another name.
    const std::filesystem::path side = In(folder, kProgrammerPortFile);
    WriteResult<FileWrite> sided = saved;
    if (StoredPortNumber(portName) == 2 && portName != "COM2" && PlausiblePortName(portName)) {
        sided = ReplaceFile(side, portName + "\n");
    } else {
        std::error_code ec;
        std::filesystem::remove(side, ec);
        if (ec)
            sided = {FileWrite::Failed, FileTroubleOf(ec.value())};
    }
    return saved.ok() ? sided : saved;
}

} // namespace tarnex
