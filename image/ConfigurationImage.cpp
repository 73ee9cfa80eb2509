/*
 * Holds the five byte areas of a configuration and the operations on whole areas: picking an area
 * by id, applying its defaults, copying or comparing one area between images, and keeping the
 * FlashSave check byte matched to bytes 0-9. Each helper reaches its area through area(id) as a
 * span, so every area is handled the same way.
 */
#include "image/ConfigurationImage.h"

#include "image/AreaDefaults.h"
#include "image/Records.h"

#include <algorithm>

namespace tarnex {

ConfigurationImage::ConfigurationImage()
{
    MainEeprom.fill(0xFF);
    ModemEeprom.fill(0x00);
    TouchKeyEeprom.fill(0x00);
    ExtEeprom.fill(0x00);
    FlashSaveArea.fill(0x00);
}

std::span<Byte> ConfigurationImage::area(AreaId id)
{
    switch (id) {
    case AreaId::Main: return MainEeprom;
    case AreaId::Modem: return ModemEeprom;
    case AreaId::TouchKey: return TouchKeyEeprom;
    case AreaId::Ext: return ExtEeprom;
    case AreaId::FlashSave: return FlashSaveArea;
    }
    // Reached only with a value outside the enumerators; the empty span has no bytes to read or
    // write.
    return {};
}

std::span<const Byte> ConfigurationImage::area(AreaId id) const
{
    // Reuses the non-const switch, so the two overloads cannot map an id to different arrays.
    return const_cast<ConfigurationImage*>(this)->area(id);
}

void ApplyDefaults(ConfigurationImage& image, AreaId id)
{
    switch (id) {
    case AreaId::Main: ApplyMainDefaults(image); break;
    case AreaId::Modem: ApplyModemDefaults(image); break;
    case AreaId::TouchKey: ApplyTouchKeyDefaults(image); break;
    case AreaId::Ext: ApplyExtDefaults(image); break;
    case AreaId::FlashSave: ApplyFlashSaveDefaults(image); break;
    }
}

void ApplyDefaults(ConfigurationImage& image)
{
    for (AreaId id : {AreaId::FlashSave, AreaId::Main, AreaId::Modem, AreaId::Ext, AreaId::TouchKey})
        ApplyDefaults(image, id);
}

void CopyArea(ConfigurationImage& to, const ConfigurationImage& from, AreaId id)
{
    const auto source = from.area(id);
    // Both images have the same fixed area sizes, so the destination always has room for the whole
    // source.
    std::copy(source.begin(), source.end(), to.area(id).begin());
}

bool AreaEquals(const ConfigurationImage& a, const ConfigurationImage& b, AreaId id)
{
    const auto x = a.area(id);
    const auto y = b.area(id);
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

Byte CheckByte(std::span<const Byte> bytes)
{
    Byte x = 0;
    for (Byte b : bytes)
        x = static_cast<Byte>(x ^ b);
    // (x ^ 0xFF) + 1 is the 8-bit negation of x: an XOR of 0x05 gives 0xFA + 1 = 0xFB, and an XOR
    // of 0 gives 0x100, truncated to 0.
    return static_cast<Byte>((x ^ 0xFFu) + 1u);
}

void UpdateFlashCheckByte(std::span<Byte> flashSaveArea)
{
    if (flashSaveArea.size() <= static_cast<std::size_t>(kFlashCheckByteOffset))
        return;
    flashSaveArea[kFlashCheckByteOffset] = CheckByte(flashSaveArea.first(kFlashCheckByteOffset));
}

void NormaliseFlashSaveArea(std::span<Byte> flashSaveArea)
{
    if (flashSaveArea.size() <= static_cast<std::size_t>(kFlashCheckByteOffset))
        return;
    // The check byte is recomputed after the zeroing, so it covers the bytes as they are stored.
    flashSaveArea[0] = 0;
    flashSaveArea[1] = 0;
    UpdateFlashCheckByte(flashSaveArea);
}

} // namespace tarnex
