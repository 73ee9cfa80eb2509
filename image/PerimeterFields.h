#pragma once
// Perimeter records (MainEeprom, 15 bytes each from 159), their fields named after their
// catalogue names ("perimeter.2.entry_delay" is EntryDelay(1)), and the per-key
// perimeter marks of the touch-memory key table. `perimeter` is 0-3 (perimeter 1 is 0).
#include "image/KeyFields.h"

namespace tarnex::perimeter {

constexpr int kCount = PerimeterRecord::kCount;
constexpr int kOutputCount = kReactionOutputCount;
constexpr int kLinkedInputCount = 8;
constexpr int kEntryDelayMax = 60; // seconds; the field has room for 63

constexpr int Base(int perimeter) { return PerimeterRecord::Offset(perimeter); }

// Bytes 0-7: the perimeter's name, an 8-byte text field.
constexpr ByteRange Name(int perimeter) { return {AreaId::Main, Base(perimeter), 8}; }

// Byte 8: bits 0-5 arming delay after a key touch (s), bit 6 what a message names
// (0 key code, 1 user name), bit 7 show the perimeter's mode on its output.
constexpr BitField EntryDelay(int perimeter) { return {AreaId::Main, Base(perimeter) + 8, 0, 6}; }
constexpr BitField MessageNames(int perimeter) { return {AreaId::Main, Base(perimeter) + 8, 6, 1}; }
constexpr BitField ModeOnOutput(int perimeter) { return {AreaId::Main, Base(perimeter) + 8, 7, 1}; }

// Bytes 9-10 (arming) and 11-12 (disarming): the output reactions.
constexpr BitField Arm(int perimeter, int output) { return OutputReactionField(Base(perimeter) + 9, output); }
constexpr BitField Disarm(int perimeter, int output) { return OutputReactionField(Base(perimeter) + 11, output); }

// Bytes 13-14: little-endian word of linked inputs, two bits per input, input n
// (0-7) in bits 2n, 2n+1: 0 not linked, 1 and 2 the two linked states (grayed and
// checked box), 3 reads as not linked.
constexpr WordField LinkedInputs(int perimeter) { return {AreaId::Main, Base(perimeter) + 13}; }
constexpr BitField LinkedInput(int perimeter, int input)
{
    return {AreaId::Main, Base(perimeter) + 13 + input / 4, 2 * (input % 4), 2};
}

// The state of one linked input as the panel's three-state box shows it.
enum class InputLink : unsigned { NotLinked = 0, Grayed = 1, Checked = 2 };
InputLink ReadLinkedInput(const ConfigurationImage& image, int perimeter, int input);
void WriteLinkedInput(ConfigurationImage& image, int perimeter, int input, InputLink link);

// The perimeters a key is accepted in. Only bits 0-3 are kept, so a set taken from a
// byte never carries its bits 4-7.
class KeyPerimeters {
public:
    constexpr KeyPerimeters() = default;
    static constexpr KeyPerimeters FromBits(unsigned bits) { return KeyPerimeters(bits); }
    constexpr unsigned bits() const { return bits_; }
    constexpr bool contains(int perimeter) const { return (bits_ >> perimeter) & 1u; }
    constexpr KeyPerimeters with(int perimeter, bool member) const
    {
        const unsigned own = 1u << perimeter;
        return KeyPerimeters(member ? bits_ | own : bits_ & ~own);
    }
    constexpr bool operator==(const KeyPerimeters&) const = default;

private:
    constexpr explicit KeyPerimeters(unsigned bits) : bits_(bits & 0xFu) {}
    unsigned bits_ = 0;
};
KeyPerimeters ReadKeyPerimeters(const ConfigurationImage& image, int key);
// Bits 4-7 of the byte keep their value.
void WriteKeyPerimeters(ConfigurationImage& image, int key, KeyPerimeters perimeters);

static_assert(Base(kCount - 1) + PerimeterRecord::kSize - 1 == 218, "perimeter 4 ends at MainEeprom byte 218");
static_assert(LinkedInput(0, 7).byte == Base(0) + 14 && LinkedInput(0, 7).firstBit == 6);

} // namespace tarnex::perimeter
