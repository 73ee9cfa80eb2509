#pragma once
// Relays and outputs: OutputRecord k (0 = relay 1, 1 = relay 2, 2-6 = outputs 1-5) at
// MainEeprom 96 + 2k, and the output's name in ExtEeprom, each named after its catalogue
// name ("relay.2.pulse_length" is PulseLength(1)).
#include "image/Records.h"

namespace tarnex::output {

// Byte 0: 0 = level switching; 1-250 = pulse switching, the pulse length in seconds.
constexpr BitField PulseLength(int k) { return {AreaId::Main, OutputRecord::Offset(k), 0, 8}; }
constexpr int kLevelSwitching = 0;
constexpr int kPulseMin = 1;
constexpr int kPulseMax = 250;

// Byte 1, bits 0-3; bits 4-7 belong to no setting and are kept.
constexpr BitField Enabled(int k) { return {AreaId::Main, OutputRecord::Offset(k) + 1, 0, 1}; }
constexpr BitField SmsControl(int k) { return {AreaId::Main, OutputRecord::Offset(k) + 1, 1, 1}; }
constexpr BitField DtmfControl(int k) { return {AreaId::Main, OutputRecord::Offset(k) + 1, 2, 1}; }
constexpr BitField Inverted(int k) { return {AreaId::Main, OutputRecord::Offset(k) + 1, 3, 1}; }

// The name used in SMS texts: an 8-byte text field in ExtEeprom, after the inputs' texts.
constexpr ByteRange Name(int k) { return {AreaId::Ext, 192 + 8 * k, 8}; }

constexpr int kRelayCount = 2;
constexpr bool IsRelay(int k) { return k < kRelayCount; }

} // namespace tarnex::output
