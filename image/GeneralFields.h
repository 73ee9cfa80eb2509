#pragma once
// Fields of the general GSM panel (panel 1), all in MainEeprom, each named after its
// catalogue name ("general.sms_code" is kSmsCode).
#include "image/Records.h"

#include <string>
#include <string_view>

namespace tarnex::general {

// Byte 110: bit 0 always acknowledge an executed SMS command, bit 1 SMS control only
// from the listed phones, bit 2 DTMF control only from the listed phones, bits 3-4 the
// dialling priority rule (0-3). Bits 5-7 belong to no control and are kept.
constexpr BitField kAlwaysAcknowledge{AreaId::Main, 110, 0, 1};
constexpr BitField kSmsControlOnlyListed{AreaId::Main, 110, 1, 1};
constexpr BitField kDtmfControlOnlyListed{AreaId::Main, 110, 2, 1};
constexpr BitField kDialPriority{AreaId::Main, 110, 3, 2};

constexpr BcdField kDtmfCode{{AreaId::Main, 111, 2}, false}; // bytes 111-112, 4 digits
constexpr ByteRange kSmsCode{AreaId::Main, 113, 8};           // bytes 113-120, padded text
constexpr BcdField kSimPin{{AreaId::Main, 121, 4}, false};    // bytes 121-124, 8 digits
constexpr BcdField kSmsCentre{{AreaId::Main, 125, 9}, true};  // bytes 125-133, "+" and 17 digits

// The SMS access code holds letters and digits only (Cyrillic ones included): what
// its edit takes. One Windows-1251 byte at a time.
bool IsSmsCodeCharacter(unsigned char byte);

// Balance control: the key word of the operator's balance reply (bytes 143-150, at most
// 8 Windows-1251 characters, zero-filled) with its terminating zero at byte 151; the
// three ASCII digits NNN of the USSD request "*NNN#" (bytes 152-154); the alarm
// threshold, 16-bit unsigned (bytes 155-156).
constexpr ByteRange kBalanceKeyWord{AreaId::Main, 143, 8};
constexpr BitField kBalanceKeyWordEnd{AreaId::Main, 151, 0, 8};
constexpr ByteRange kBalanceRequestCode{AreaId::Main, 152, 3};
constexpr WordField kBalanceThreshold{AreaId::Main, 155};

// The balance request as the panel shows it, "*NNN#". Written from such a text: the
// three characters after the star when they are digits, otherwise the code "100".
std::string ReadBalanceRequest(const ConfigurationImage& image);
void WriteBalanceRequest(ConfigurationImage& image, std::string_view shown);
constexpr std::string_view kDefaultBalanceRequestCode = "100";

// The key word (Windows-1251): the bytes before the first zero. Written zero-filled,
// at most 8 characters, with its terminating zero at byte 151.
std::string ReadBalanceKeyWord(const ConfigurationImage& image);
void WriteBalanceKeyWord(ConfigurationImage& image, std::string_view word);

// The threshold typed as text (already trimmed): an optional sign and decimal digits.
// Anything else, an empty number or a negative one gives 0; more than 65535 gives 65535.
constexpr unsigned kBalanceThresholdMax = 0xFFFF;
unsigned BalanceThresholdOfText(std::string_view trimmed);

} // namespace tarnex::general
