#pragma once
// The fields of one touch-memory key record (TouchKeyEeprom, 17 bytes per key, index
// 0-47), named after their catalogue names ("key.3.user" is User(2)).
#include "image/Records.h"

namespace tarnex::key {

// Bytes 0-7: the key's code as the reader gives it (see EncodeKeyCode).
constexpr ByteRange Code(int key) { return {AreaId::TouchKey, TouchKeyRecord::Offset(key), 8}; }
// Bytes 8-15: the user's name, an 8-byte text field.
constexpr ByteRange User(int key) { return {AreaId::TouchKey, TouchKeyRecord::Offset(key) + 8, 8}; }
// Byte 16: bit p set = the key is accepted in perimeter p (0-3). Bits 4-7 belong to no
// control.
constexpr BitField Perimeter(int key, int perimeter) { return {AreaId::TouchKey, TouchKeyRecord::Offset(key) + 16, perimeter, 1}; }
// The four perimeter bits at once.
constexpr BitField Perimeters(int key) { return {AreaId::TouchKey, TouchKeyRecord::Offset(key) + 16, 0, 4}; }

} // namespace tarnex::key
