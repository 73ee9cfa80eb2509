#pragma once
// The link requests the transfers send and the checks of their replies, in the terms the
// transfer engine needs.
#include "serial/SerialLine.h"

#include <cstdint>

namespace tarnex::transfer_link {

using Byte = std::uint8_t;

enum class ReplyStatus { Ok, NoReply, BadChecksum, BadEcho, DeviceError };

// Up to three attempts of purge, write, read; returns the characters of the last read.
int Exchange(SerialLine& line, const char* request, int requestLength, int expectedLength, char* reply);

// Request lines, CR included; each returns its length.
int BuildIdentify(char* out);
int BuildWriteMemory(std::uint32_t address, const Byte* data, int count, char* out);
int BuildReadMemory(std::uint32_t address, int count, char* out);

// Checks of replies of `received` characters. A reply that is not exactly the expected
// length or does not end in CR is NoReply.
ReplyStatus CheckIdentify(const char* reply, int received, Byte* frame);
// statusByte: byte 5 of the reply (shown as the error code for BadEcho and DeviceError).
ReplyStatus CheckWriteMemory(const char* reply, int received, std::uint32_t address, int count, int& statusByte);
// On Ok, data receives the `count` data bytes.
ReplyStatus CheckReadMemory(const char* reply, int received, std::uint32_t address, int count, Byte* data);

} // namespace tarnex::transfer_link
