#pragma once
// Perimeter records (MainEeprom, 15 bytes each from 159) and the per-key perimeter
// marks of the touch-memory key table. `perimeter` is 0-3 (perimeter 1 is 0).
#include "image/Records.h"

namespace tarnex::perimeter {

constexpr int kCount = PerimeterRecord::kCount;
constexpr int kOutputCount = 7;       // Реле 1, Реле 2, Выход 1 ... Выход 5
constexpr int kLinkedInputCount = 8;
constexpr int kArmDelayMax = 60;      // seconds; the field has room for 63

constexpr int Base(int perimeter) { return PerimeterRecord::Offset(perimeter); }

// Bytes 0-7: the perimeter's name, an 8-byte text field.
constexpr ByteRange Name(int perimeter) { return PerimeterNameField(perimeter); }

// Byte 8: bits 0-5 arming delay after a key touch (s), bit 6 what a message names
// (0 key code, 1 user name), bit 7 show the perimeter's mode on its output.
constexpr BitField ArmDelay(int perimeter) { return {AreaId::Main, Base(perimeter) + 8, 0, 6}; }
constexpr BitField MessageNames(int perimeter) { return {AreaId::Main, Base(perimeter) + 8, 6, 1}; }
constexpr BitField ModeOnOutput(int perimeter) { return {AreaId::Main, Base(perimeter) + 8, 7, 1}; }

// Reaction of output `output` (0-6 in the order Реле 1, Реле 2, Выход 1-5) to arming
// (bytes 9-10) and disarming (bytes 11-12): 0 none, 1 switch on, 2 switch off. Four
// reactions fill the first byte from its low bits; the other three take bits 0-5 of
// the second, whose bits 6-7 belong to no control.
constexpr BitField Reaction(int perimeter, int firstByte, int output)
{
    return {AreaId::Main, Base(perimeter) + firstByte + output / 4, 2 * (output % 4), 2};
}
constexpr BitField ArmReaction(int perimeter, int output) { return Reaction(perimeter, 9, output); }
constexpr BitField DisarmReaction(int perimeter, int output) { return Reaction(perimeter, 11, output); }

// Bytes 13-14: little-endian word of linked inputs, two bits per input, input n
// (0-7) in bits 2n, 2n+1: 0 not linked, 1 and 2 the two linked states (grayed and
// checked box), 3 reads as not linked.
constexpr WordField LinkedInputs(int perimeter) { return {AreaId::Main, Base(perimeter) + 13}; }
constexpr BitField LinkedInput(int perimeter, int input)
{
    return {AreaId::Main, Base(perimeter) + 13 + input / 4, 2 * (input % 4), 2};
}

// TouchKeyEeprom byte 16 of key `key` (0-47): bit p set = the key is accepted in
// perimeter p (0-3). Bits 4-7 belong to no control.
constexpr BitField KeyMember(int key, int perimeter) { return TouchKeyPerimeterBit(key, perimeter); }
constexpr BitField KeyMembership(int key) { return {AreaId::TouchKey, TouchKeyRecord::Offset(key) + 16, 0, 4}; }

static_assert(Base(kCount - 1) + PerimeterRecord::kSize - 1 == 218, "perimeter 4 ends at MainEeprom byte 218");
static_assert(LinkedInput(0, 7).byte == Base(0) + 14 && LinkedInput(0, 7).firstBit == 6);

} // namespace tarnex::perimeter
