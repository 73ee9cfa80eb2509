#pragma once
// Fields of a ConnectionRecord (ModemEeprom, 17 bytes per connection, index 0-7), each
// named after its catalogue name ("connection.3.call.count" is CallCount(2)). Bytes 0-8
// hold the phone number; bytes 9-16 are the call and SMS settings. The two source masks
// keep their bytes in a different order: for calls the inputs are in byte 10 and the
// perimeter events in byte 11, for SMS the perimeter events are in byte 13 and the
// inputs in byte 14.
#include "image/Records.h"

namespace tarnex::connection {

constexpr int Base(int connection) { return ConnectionRecord::Offset(connection); }

constexpr BitField RecordBits(int connection, int byte, int firstBit, int width)
{
    return {AreaId::Modem, Base(connection) + byte, firstBit, width};
}

// Bytes 0-8: the phone number, 18 digits with an optional leading "+".
constexpr BcdField Phone(int connection) { return {{AreaId::Modem, Base(connection), 9}, true}; }

// Byte 9.
constexpr BitField CallCount(int c) { return RecordBits(c, 9, 0, 2); } // call attempts 0-3
constexpr BitField SmsCount(int c) { return RecordBits(c, 9, 2, 2); }  // SMS sent 0-3
// 0 call and SMS equal, 1 SMS only after a failed call.
constexpr BitField TransportPriority(int c) { return RecordBits(c, 9, 4, 2); }
// Connection type: 0 voice, 1 modem. The program always writes voice.
constexpr BitField Type(int c) { return RecordBits(c, 9, 6, 1); }
constexpr unsigned kVoiceConnection = 0;
// 1 = getting through by call is enough for the event to count as delivered.
constexpr BitField CallDeliveredByCall(int c) { return RecordBits(c, 9, 7, 1); }

// Call sources. input 0-7, perimeter 0-3.
constexpr BitField CallInput(int c, int input) { return RecordBits(c, 10, input, 1); }
constexpr BitField CallArm(int c, int perimeter) { return RecordBits(c, 11, 2 * perimeter, 1); }
constexpr BitField CallDisarm(int c, int perimeter) { return RecordBits(c, 11, 2 * perimeter + 1, 1); }

// Byte 12.
constexpr BitField CallPowerFault(int c) { return RecordBits(c, 12, 0, 1); }
constexpr BitField CallTestMessage(int c) { return RecordBits(c, 12, 1, 1); }
constexpr BitField SmsPowerFaultOrBalance(int c) { return RecordBits(c, 12, 2, 1); }
constexpr BitField SmsTestOrInfoMessage(int c) { return RecordBits(c, 12, 3, 1); }
constexpr BitField Group(int c) { return RecordBits(c, 12, 4, 3); } // group number - 1
// 1 = no notification of a mode change made by a call from this connection.
constexpr BitField NoModeNotice(int c) { return RecordBits(c, 12, 7, 1); }

// SMS sources.
constexpr BitField SmsArm(int c, int perimeter) { return RecordBits(c, 13, 2 * perimeter, 1); }
constexpr BitField SmsDisarm(int c, int perimeter) { return RecordBits(c, 13, 2 * perimeter + 1, 1); }
constexpr BitField SmsInput(int c, int input) { return RecordBits(c, 14, input, 1); }

// Byte 15: call duration code (below) and what to do with an incoming call
// (0 answer with the DTMF voice menu, 1 reject).
constexpr BitField CallDuration(int c) { return RecordBits(c, 15, 0, 6); }
constexpr BitField IncomingCall(int c) { return RecordBits(c, 15, 6, 2); }

// Byte 16: minutes after which undelivered data is dropped, stored as minutes - 1.
constexpr BitField CallDropAfter(int c) { return RecordBits(c, 16, 0, 4); }
constexpr BitField SmsDropAfter(int c) { return RecordBits(c, 16, 4, 4); }

// Call duration code: 0 as long as the message, 1-60 seconds, 61 set by DTMF control;
// 62 and 63 mean nothing. The list shows "as long as the message", "set by DTMF",
// then 1-60 seconds, so code and list index differ. The panel takes a list index i > 1
// for i - 1 seconds, masked to the field: no choice (-1) stores 62.
constexpr unsigned kDurationOfMessage = 0;
constexpr unsigned kDurationByDtmf = 61;
constexpr long kDurationUnchosen = 62;

} // namespace tarnex::connection

namespace tarnex {

// Before the controller is programmed every connection is set back to a voice
// connection (bit 6 of byte 9 cleared in all eight records), whatever was loaded.
inline void ResetConnectionsToVoice(ConfigurationImage& image)
{
    for (int c = 0; c < ConnectionRecord::kCount; ++c)
        WriteBits(image, connection::Type(c), connection::kVoiceConnection);
}

} // namespace tarnex
