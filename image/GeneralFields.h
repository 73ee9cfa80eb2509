#pragma once
// Fields of the general GSM panel (panel 1), all in MainEeprom. The digit fields, the
// SMS access code and the balance fields are declared with the other shared fields in
// image/Records.h; this header names them for the panel and adds the flag byte 110.
#include "image/Records.h"

#include <string>
#include <string_view>

namespace tarnex::general {

// Byte 110: bit 0 always acknowledge an executed SMS command, bit 1 SMS control only
// from the listed phones, bit 2 DTMF control only from the listed phones, bits 3-4 the
// dialling priority rule (0-3). Bits 5-7 belong to no control and are kept.
constexpr BitField kAlwaysAcknowledge{AreaId::Main, 110, 0, 1};
constexpr BitField kSmsControlOnlyList{AreaId::Main, 110, 1, 1};
constexpr BitField kDtmfControlOnlyList{AreaId::Main, 110, 2, 1};
constexpr BitField kDialPriority{AreaId::Main, 110, 3, 2};

constexpr BcdField kDtmfPassword = kDtmfAccessCode;      // bytes 111-112, 4 digits
constexpr ByteRange kSmsPassword = kSmsAccessCode;       // bytes 113-120, padded text
constexpr BcdField kPin = kSimPin;                       // bytes 121-124, 8 digits
constexpr BcdField kSmsCentre = kSmsCentreNumber;        // bytes 125-133, "+" and 17 digits

// The SMS access code holds letters and digits only (Cyrillic ones included): what
// its edit takes. One Windows-1251 byte at a time.
bool IsSmsCodeCharacter(unsigned char byte);

// Balance control: the key word of the operator's balance reply (bytes 143-150, at most
// 8 Windows-1251 characters, zero-filled) with its terminating zero at byte 151; the
// three ASCII digits NNN of the USSD request "*NNN#" (bytes 152-154); the alarm
// threshold, 16-bit unsigned (bytes 155-156).
constexpr ByteRange kBalanceWord = kBalanceKeyword;
constexpr BitField kBalanceWordTerminator{AreaId::Main, 151, 0, 8};
constexpr ByteRange kBalanceRequest = kBalanceRequestCode;
constexpr WordField kBalanceMinimum = kBalanceThreshold;

// The balance request as the panel shows it, "*NNN#". Written from such a text: the
// three characters after the star when they are digits, otherwise the code "100".
std::string ReadBalanceRequest(const ConfigurationImage& image);
void WriteBalanceRequest(ConfigurationImage& image, std::string_view shown);
constexpr std::string_view kDefaultBalanceRequestCode = "100";

// The key word (Windows-1251): the bytes before the first zero. Written zero-filled,
// at most 8 characters, with its terminating zero at byte 151.
std::string ReadBalanceKeyword(const ConfigurationImage& image);
void WriteBalanceKeyword(ConfigurationImage& image, std::string_view word);

// The threshold typed as text (already trimmed): an optional sign and decimal digits.
// Anything else, an empty number or a negative one gives 0; more than 65535 gives 65535.
constexpr unsigned kBalanceMinimumMax = 0xFFFF;
unsigned BalanceMinimumOfText(std::string_view trimmed);

} // namespace tarnex::general
