#pragma once
// An image's areas and the emulator's memory side by side, both as the upper-case hex
// that SimProcess::peek answers with, so a difference shows as the bytes that differ.
#include "image/ConfigurationImage.h"
#include "support/SimProcess.h"

#include <span>
#include <string>

namespace tarnex::test {

std::string Hex(std::span<const Byte> bytes);
inline std::string AreaHex(const ConfigurationImage& image, AreaId id) { return Hex(image.area(id)); }
// The emulator's copy of the transfer block that holds `id`; empty for an area that is
// no transfer block.
std::string SimAreaHex(SimProcess& sim, AreaId id);

} // namespace tarnex::test
