/*
 * Converts between the stored bits and their typed forms for two settings: a perimeter's two-bit
 * linked-input codes, and the key table's perimeter byte. Reading a stored 3 and writing the
 * result back stores 0.
 */
#include "image/KeyFields.h"
#include "image/PerimeterFields.h"

namespace tarnex::perimeter {

InputLink ReadLinkedInput(const ConfigurationImage& image, int perimeter, int input)
{
    switch (ReadBits(image, LinkedInput(perimeter, input))) {
    case 1: return InputLink::Grayed;
    case 2: return InputLink::Checked;
    default: return InputLink::NotLinked; // 3 has no box state
    }
}

void WriteLinkedInput(ConfigurationImage& image, int perimeter, int input, InputLink link)
{
    // Each enum value is its stored code, so writing needs no mapping.
    WriteBits(image, LinkedInput(perimeter, input), static_cast<unsigned>(link));
}

KeyPerimeters ReadKeyPerimeters(const ConfigurationImage& image, int key)
{
    return KeyPerimeters::FromBits(ReadBits(image, key::Perimeters(key)));
}

void WriteKeyPerimeters(ConfigurationImage& image, int key, KeyPerimeters perimeters)
{
    WriteBits(image, key::Perimeters(key), perimeters.bits());
}

} // namespace tarnex::perimeter
