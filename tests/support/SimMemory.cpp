/*
 * Writes bytes as hex, high digit first, and reads a transfer block from the emulator, so an
 * image's area can be compared with its memory.
 */
#include "support/SimMemory.h"

#include "link/LinkFrameCodec.h"

namespace tarnex::test {

std::string Hex(std::span<const Byte> bytes)
{
    std::string out;
    for (Byte b : bytes) {
        out += LinkFrameCodec::HexDigitOf(b >> 4);
        out += LinkFrameCodec::HexDigitOf(b);
    }
    return out;
}

std::string SimAreaHex(SimProcess& sim, AreaId id)
{
    // The whole block is read from its controller address.
    for (const auto& block : kTransferBlocks)
        if (block.id == id)
            return sim.peek(block.controllerAddress, static_cast<unsigned>(block.size));
    return {};
}

} // namespace tarnex::test
