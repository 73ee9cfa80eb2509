#pragma once
// The program's one copy of the controller's configuration memory: five byte areas.
// Multi-byte numbers inside an area are little-endian; bits are numbered from 0 (LSB).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarnex {

using Byte = std::uint8_t;

enum class AreaId { Main, Modem, TouchKey, Ext, FlashSave };

constexpr std::size_t kMainSize = 256;
constexpr std::size_t kModemSize = 256;
constexpr std::size_t kTouchKeySize = 816;
constexpr std::size_t kExtSize = 256;
constexpr std::size_t kFlashSaveSize = 256;

// Where each area lives in the controller and in which order the transfer moves it.
struct AreaInfo {
    AreaId id;
    std::size_t size;
    std::uint32_t controllerAddress;
    int transferBlock; // 1-5
};

constexpr std::array<AreaInfo, 5> kTransferBlocks{{
    {AreaId::FlashSave, kFlashSaveSize, 0x000, 1},
    {AreaId::Main, kMainSize, 0x108, 2},
    {AreaId::Ext, kExtSize, 0x208, 3},
    {AreaId::Modem, kModemSize, 0x308, 4},
    {AreaId::TouchKey, kTouchKeySize, 0x408, 5},
}};

// Order of the areas in a configuration file.
constexpr std::array<AreaId, 5> kFileOrder{AreaId::Main, AreaId::Modem, AreaId::TouchKey,
                                           AreaId::Ext, AreaId::FlashSave};

constexpr std::size_t AreaSize(AreaId id)
{
    return id == AreaId::TouchKey ? kTouchKeySize : 256;
}

class ConfigurationImage {
public:
    // Fresh contents: MainEeprom all 0xFF, every other area all 0x00. No defaults applied.
    ConfigurationImage();

    std::span<Byte> area(AreaId id);
    std::span<const Byte> area(AreaId id) const;

    std::array<Byte, kMainSize> MainEeprom;
    std::array<Byte, kModemSize> ModemEeprom;
    std::array<Byte, kTouchKeySize> TouchKeyEeprom;
    std::array<Byte, kExtSize> ExtEeprom;
    std::array<Byte, kFlashSaveSize> FlashSaveArea;

    bool operator==(const ConfigurationImage&) const = default;
};

// Defaults of one area; bits the defaults do not name keep their value.
void ApplyDefaults(ConfigurationImage& image, AreaId id);
// Whole image, in the order FlashSave, Main, Modem, Ext, TouchKey.
void ApplyDefaults(ConfigurationImage& image);

void CopyArea(ConfigurationImage& to, const ConfigurationImage& from, AreaId id);
bool AreaEquals(const ConfigurationImage& a, const ConfigurationImage& b, AreaId id);

// Two's complement of the 8-bit XOR of the bytes (0 stays 0).
Byte CheckByte(std::span<const Byte> bytes);
// FlashSaveArea byte 10 := CheckByte of bytes 0-9.
void UpdateFlashCheckByte(std::span<Byte> flashSaveArea);
// Bytes 0-1 (the controller's run-time word) := 0, then UpdateFlashCheckByte.
void NormaliseFlashSaveArea(std::span<Byte> flashSaveArea);

} // namespace tarnex
