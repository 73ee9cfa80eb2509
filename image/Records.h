#pragma once
// Record positions inside the areas. Indices are 0-based everywhere in the code
// (input 1 is index 0); the panels show them 1-based. The fields inside the records are
// named in the *Fields.h header of their panel, after their catalogue names.
#include "image/Field.h"

namespace tarnex {

// MainEeprom: 8 inputs of 12 bytes from 0.
struct InputRecord {
    static constexpr int kCount = 8;
    static constexpr int kSize = 12;
    static constexpr int Offset(int index) { return kSize * index; }
};

// MainEeprom: relay 1, relay 2, outputs 1-5, 2 bytes each, from 96.
struct OutputRecord {
    static constexpr int kCount = 7;
    static constexpr int kSize = 2;
    static constexpr int Offset(int index) { return 96 + kSize * index; }
};

// MainEeprom: 4 perimeters of 15 bytes from 159; bytes 0-7 the name.
struct PerimeterRecord {
    static constexpr int kCount = 4;
    static constexpr int kSize = 15;
    static constexpr int Offset(int index) { return 159 + kSize * index; }
};

// ModemEeprom: 8 connections of 17 bytes from 0; bytes 0-8 the phone number.
struct ConnectionRecord {
    static constexpr int kCount = 8;
    static constexpr int kSize = 17;
    static constexpr int Offset(int index) { return kSize * index; }
};

// TouchKeyEeprom: 48 keys of 17 bytes: code 0-7, user name 8-15, perimeter mask 16.
struct TouchKeyRecord {
    static constexpr int kCount = 48;
    static constexpr int kSize = 17;
    static constexpr int Offset(int index) { return kSize * index; }
};

// FlashSaveArea: 4 test-message times of 2 bytes from 2 (minute byte, then hour byte).
struct TimeEntry {
    static constexpr int kCount = 4;
    static constexpr int kSize = 2;
    static constexpr int Offset(int index) { return 2 + kSize * index; }
};

// ExtEeprom: 8 input text records of 24 bytes (name, active text, passive text),
// then 7 output names of 8 bytes from 192.
struct InputTextRecord {
    static constexpr int kSize = 24;
    static constexpr int Offset(int index) { return kSize * index; }
};

// Digit fields (BcdDigitField): bytes, and whether a leading "+" marker is allowed.
struct BcdField {
    ByteRange bytes;
    bool signAllowed;
};

// Output reactions of an input (on becoming active or passive) and of a perimeter (on
// arming or disarming): one 2-bit reaction per output, 0-based in the order relay 1,
// relay 2, output 1 ... output 5. The first four fill `firstByte` of MainEeprom from its
// low bits, the last three bits 0-5 of the next byte, whose bits 6-7 are kept.
enum class OutputReaction : unsigned { None = 0, SwitchOn = 1, SwitchOff = 2 };
constexpr int kReactionOutputCount = 7;
constexpr BitField OutputReactionField(int firstByte, int output)
{
    return {AreaId::Main, firstByte + output / 4, 2 * (output % 4), 2};
}

// FlashSaveArea: the controller's run-time word and the check byte over bytes 0-9.
constexpr WordField kFlashRunTimeWord{AreaId::FlashSave, 0};
constexpr int kFlashCheckByteOffset = 10;

} // namespace tarnex
