/*
 * Checks the encoders that turn typed text into image bytes and back. Each test writes through an
 * encoder, compares the raw bytes with hand-worked values, and checks that neighbouring bytes keep
 * their fill. The encoders covered are space squeezing, BCD digit fields with and without a
 * leading sign nibble, zero-terminated and padded text fields, hexadecimal key codes, and time
 * entries whose flag bits share bytes with the time. A final test round-trips full-length values
 * through every connection, key and time entry.
 */
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/GeneralFields.h"
#include "image/InputFields.h"
#include "image/KeyFields.h"
#include "image/OutputFields.h"
#include "image/PerimeterFields.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnex {
namespace {

// Copies the span into a vector so that EXPECT_EQ can compare it with a literal and print both on
// failure.
std::vector<Byte> BytesOf(const ConfigurationImage& image, ByteRange range)
{
    const auto bytes = Bytes(image, range);
    return {bytes.begin(), bytes.end()};
}

// Right-pads with spaces to length; resize cuts a longer text instead.
std::string Pad(std::string text, std::size_t length)
{
    text.resize(length, ' ');
    return text;
}

TEST(CompactSpaces, SqueezesSpacesInsideTheWindowOnly)
{
    // n is the window size, compacted is the text after the call, and count is the return value,
    // which equals the number of non-space characters left in the window.
    struct Case {
        std::string text;
        int n;
        std::string compacted;
        int count;
    };
    const Case cases[] = {
        {"+7 000 987", 10, "+7000987", 8},
        {"  12  ", 6, "12", 2},
        {"      ", 6, "", 0},
        {"a b c d", 3, "ab c d", 2}, // the tail after the window moves up unchanged
        {"ab", 8, "ab", 2},          // shorter than the window: counts as padded
        {"", 4, "", 0},
        {"abc", 0, "abc", 0},
        {" x y ", -1, " x y ", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(CompactSpaces(text, c.n), c.count) << '"' << c.text << '"';
        EXPECT_EQ(text, c.compacted) << '"' << c.text << '"';
    }
}

TEST(BcdDigits, PhoneNumberExamples)
{
    struct Case {
        std::string text;
        std::vector<Byte> bytes;
    };
    // Two digits per byte, high nibble first, with 0xF filling the unused nibbles. A leading '+'
    // or '-' becomes nibble 0xA, any other non-digit becomes 0 (as in "1+2#" giving 1 0 2 0),
    // spaces are dropped, and 18 digits fill all nine bytes.
    const Case cases[] = {
        {"+70009876543      ", {0xA7, 0x00, 0x09, 0x87, 0x65, 0x43, 0xFF, 0xFF, 0xFF}},
        {"+7 000 987 65 43  ", {0xA7, 0x00, 0x09, 0x87, 0x65, 0x43, 0xFF, 0xFF, 0xFF}},
        {"80009876543       ", {0x80, 0x00, 0x98, 0x76, 0x54, 0x3F, 0xFF, 0xFF, 0xFF}},
        {"-9876543          ", {0xA9, 0x87, 0x65, 0x43, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"+" + std::string(17, ' '), {0xAF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"1+2#" + std::string(14, ' '), {0x10, 0x20, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {std::string(18, ' '), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"1 2 3 4 5 6 7 8 9 ", {0x12, 0x34, 0x56, 0x78, 0x9F, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"123456789012345678", {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78}},
        {"", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    // Records 0 and 7 are used so that both ends of the connection array are exercised, with the
    // bytes just before and just after the field checked for their 0x33 fill.
    for (int record : {0, 7}) {
        for (const auto& c : cases) {
            ConfigurationImage image;
            image.ModemEeprom.fill(0x33);
            const BcdField field = connection::Phone(record);
            EncodeBcdDigits(image, field, c.text);
            EXPECT_EQ(BytesOf(image, field.bytes), c.bytes) << '"' << c.text << '"';
            // The record's other bytes are untouched.
            EXPECT_EQ(image.ModemEeprom[static_cast<std::size_t>(field.bytes.offset + 9)], 0x33);
            if (field.bytes.offset > 0) {
                EXPECT_EQ(image.ModemEeprom[static_cast<std::size_t>(field.bytes.offset - 1)], 0x33);
            }
        }
    }
}

TEST(BcdDigits, FieldsWithoutSignMarker)
{
    ConfigurationImage image;
    EncodeBcdDigits(image, general::kSimPin, "1234    ");
    EXPECT_EQ(BytesOf(image, general::kSimPin.bytes), (std::vector<Byte>{0x12, 0x34, 0xFF, 0xFF}));
    EXPECT_EQ(DecodeBcdDigits(image, general::kSimPin), "1234");

    EncodeBcdDigits(image, general::kSimPin, "        ");
    EXPECT_EQ(BytesOf(image, general::kSimPin.bytes), (std::vector<Byte>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(DecodeBcdDigits(image, general::kSimPin), "");

    EncodeBcdDigits(image, general::kSimPin, " 1 2 3 4");
    EXPECT_EQ(DecodeBcdDigits(image, general::kSimPin), "1234");

    // kDtmfCode has no sign marker, so '+' is written as a 0 digit: "+123" becomes 0 1 2 3. The
    // byte after the 2-byte field keeps its fresh 0xFF.
    EncodeBcdDigits(image, general::kDtmfCode, "+123");
    EXPECT_EQ(BytesOf(image, general::kDtmfCode.bytes), (std::vector<Byte>{0x01, 0x23}));
    EXPECT_EQ(image.MainEeprom[113], 0xFF); // the neighbour of the 2-byte field

    EncodeBcdDigits(image, general::kSmsCentre, std::string(18, ' '));
    EXPECT_EQ(DecodeBcdDigits(image, general::kSmsCentre), "");
}

TEST(BcdDigits, DecodeExamples)
{
    struct Case {
        std::vector<Byte> bytes;
        bool sign;
        std::string text;
    };
    const std::vector<Byte> ff(9, 0xFF);
    // A 0xF nibble ends the number, so 0x1F reads "1" and a leading 0xF1 reads as empty. With the
    // sign flag set, only a first nibble of 0xA reads as '+'. Any other 0xA to 0xE nibble reads as
    // '1'.
    const Case cases[] = {
        {{0xA7, 0x00, 0x09, 0x87, 0x65, 0x43, 0xFF, 0xFF, 0xFF}, true, "+70009876543"},
        {ff, true, ""},
        {{0x1F, 0x23, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, "1"},
        {std::vector<Byte>(9, 0x00), true, std::string(18, '0')},
        {{0xA7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, "+7"},
        {{0xF1, 0x23, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, ""},
        // Nibbles 0xA-0xE from a file or a controller read as "1".
        {{0xA7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false, "17"},
        {{0x3B, 0xC4, 0xDE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, "311411"},
        {{0x12, 0xAF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, "121"},
    };
    for (const auto& c : cases) {
        ConfigurationImage image;
        // The case's sign flag is combined with the Phone(2) byte place, so the same bytes can be
        // read with and without a sign marker.
        const BcdField field{connection::Phone(2).bytes, c.sign};
        std::copy(c.bytes.begin(), c.bytes.end(), Bytes(image, field.bytes).begin());
        EXPECT_EQ(DecodeBcdDigits(image, field), c.text);
    }
}

TEST(BcdDigits, EncodedNumbersReadBackWithoutBlanks)
{
    // Both '+' and '-' encode as 0xA, so "-12" reads back as "+12". Letters encode as 0 digits, so
    // "abc" reads back as "000".
    const std::pair<std::string, std::string> cases[] = {
        {"+7 916 123 45 67  ", "+79161234567"},
        {" 8 916  1234567   ", "89161234567"},
        {"-12               ", "+12"},
        {"12+3-4            ", "120304"},
        {"abc               ", "000"},
    };
    for (const auto& [typed, shown] : cases) {
        ConfigurationImage image;
        EncodeBcdDigits(image, general::kSmsCentre, typed);
        EXPECT_EQ(DecodeBcdDigits(image, general::kSmsCentre), shown) << '"' << typed << '"';
    }
}

TEST(TextField, WriteAndReadExamples)
{
    ConfigurationImage image;
    const ByteRange name = input::Name(0);
    WriteTextField(image, name, "SENSOR1");
    EXPECT_EQ(BytesOf(image, name), (std::vector<Byte>{'S', 'E', 'N', 'S', 'O', 'R', '1', 0}));
    // Only the text and one 0 terminator are written. The bytes after the terminator keep "SOR1"
    // and its 0 from the previous write, and reading stops at the first 0.
    WriteTextField(image, name, "P1");
    EXPECT_EQ(BytesOf(image, name), (std::vector<Byte>{'P', '1', 0, 'S', 'O', 'R', '1', 0}));
    EXPECT_EQ(ReadTextField(image, name), "P1");

    // Nine characters: the first eight, no terminator; the next field is untouched.
    WriteTextField(image, perimeter::Name(1), "ABCDEFGHI");
    EXPECT_EQ(ReadTextField(image, perimeter::Name(1)), "ABCDEFGH");
    EXPECT_EQ(image.MainEeprom[static_cast<std::size_t>(PerimeterRecord::Offset(1) + 8)], 0xFF);

    WriteTextField(image, output::Name(6), "");
    EXPECT_EQ(image.ExtEeprom[240], 0x00);
    EXPECT_EQ(ReadTextField(image, output::Name(6)), "");

    // 0xFF reads as the Windows-1251 letter "я".
    ConfigurationImage fresh;
    // Reading stops at the first 0 or after 8 bytes, so a fresh Main field of 0xFF reads as eight
    // 0xFF characters.
    EXPECT_EQ(ReadTextField(fresh, perimeter::Name(0)), std::string(8, '\xFF'));

    // Windows-1251 bytes pass through unchanged.
    WriteTextField(image, key::User(47), "\xC8\xE2\xE0\xED");
    EXPECT_EQ(ReadTextField(image, key::User(47)), "\xC8\xE2\xE0\xED");
}

TEST(PaddedTextField, SmsAccessCodeExamples)
{
    struct Case {
        std::string text;
        std::vector<Byte> bytes;
        std::string read;
    };
    // Spaces are removed first. The text is followed by one 0x00 and then 0xFF up to 8 bytes, a
    // full 8 letters get no terminator, and longer input is cut to 8.
    const Case cases[] = {
        {"ABC     ", {'A', 'B', 'C', 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, "ABC"},
        {"        ", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"ABCDEFGH", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "ABCDEFGH"},
        {" A B C  ", {'A', 'B', 'C', 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, "ABC"},
        {"ABCDEFGHIJ", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "ABCDEFGH"},
        {"AB", {'A', 'B', 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "AB"},
    };
    for (const auto& c : cases) {
        ConfigurationImage image;
        image.MainEeprom.fill(0x11);
        WritePaddedTextField(image, general::kSmsCode, c.text);
        EXPECT_EQ(BytesOf(image, general::kSmsCode), c.bytes) << '"' << c.text << '"';
        EXPECT_EQ(ReadPaddedTextField(image, general::kSmsCode), c.read);
        EXPECT_EQ(image.MainEeprom[112], 0x11);
        EXPECT_EQ(image.MainEeprom[121], 0x11);
    }
}

TEST(KeyCode, EncodeAndDecodeExamples)
{
    ConfigurationImage image;
    const std::vector<Byte> key = {0x2F, 0x93, 0xA0, 0xC4, 0x7E, 0x5B, 0x8D, 0x61};
    std::copy(key.begin(), key.end(), Bytes(image, key::Code(3)).begin());
    // The eight bytes are shown as 16 uppercase hex digits, first byte first, and encoding the
    // decoded text restores the same bytes.
    EXPECT_EQ(DecodeKeyCode(image, 3), "2F93A0C47E5B8D61");
    EncodeKeyCode(image, 3, DecodeKeyCode(image, 3));
    EXPECT_EQ(BytesOf(image, key::Code(3)), key);

    const std::vector<Byte> one = {0, 0, 0, 0, 0, 0, 0, 1};
    std::copy(one.begin(), one.end(), Bytes(image, key::Code(0)).begin());
    EXPECT_EQ(DecodeKeyCode(image, 0), "0000000000000001");

    EXPECT_EQ(DecodeKeyCode(image, 47), std::string(16, ' ')); // eight 0x00
    std::fill_n(Bytes(image, key::Code(47)).begin(), 8, 0xFF);
    EXPECT_EQ(DecodeKeyCode(image, 47), std::string(16, ' '));

    struct Case {
        std::string text;
        std::vector<Byte> bytes;
    };
    // Only digits and uppercase A to F count, and anything else becomes a 0 nibble. In the third
    // case '9' is at nibble 13 and '1' at nibble 15, giving 0x09 and 0x01. Short text is padded
    // with 0 nibbles, and text past 16 characters is dropped.
    const Case cases[] = {
        {"0123456789AB    ", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x00, 0x00}},
        {std::string(16, ' '), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"abcdefGHIJ-+ 9Z1", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x01}},
        {"FEDC", {0xFE, 0xDC, 0, 0, 0, 0, 0, 0}},
        {"FFFFFFFFFFFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        image.TouchKeyEeprom.fill(0x5A);
        EncodeKeyCode(image, 10, c.text);
        EXPECT_EQ(BytesOf(image, key::Code(10)), c.bytes) << '"' << c.text << '"';
        // The byte right after the 8-byte code must keep its 0x5A fill.
        EXPECT_EQ(image.TouchKeyEeprom[static_cast<std::size_t>(TouchKeyRecord::Offset(10) + 8)], 0x5A);
    }
}

TEST(TimeEntry, EncodeExamples)
{
    struct Case {
        std::string text;
        bool stored;
        std::string read;
    };
    // Each entry is a minute byte and an hour byte. Missing or '-' digits count as 0, minutes
    // above 59 become 59 and hours above 23 become 23. Text with no digit at all returns false and
    // clears the hour's top three bits, while the minute's two flag bits are always kept.
    const Case cases[] = {
        {"12:75", true, "12:59"},
        {"99:99", true, "23:59"},
        {"1-:--", true, "10:00"},
        {"--:-5", true, "00:05"},
        {"07:30", true, "07:30"},
        {"23:59", true, "23:59"},
        {"--:--", false, "00:00"},
        {"", false, "00:00"},
        {"1", true, "10:00"},
    };
    for (const auto& c : cases) {
        ConfigurationImage image;
        auto& minuteByte = image.FlashSaveArea[static_cast<std::size_t>(TimeEntry::Offset(2))];
        auto& hourByte = image.FlashSaveArea[static_cast<std::size_t>(TimeEntry::Offset(2) + 1)];
        // The value bits 17 and 5 are set to values the cases never write, so any leftover bits
        // would show up.
        minuteByte = 0xC0 | 17; // both flags on
        hourByte = 0xE0 | 5;    // the 3-bit setting all ones
        EXPECT_EQ(EncodeTimeEntry(image, 2, c.text), c.stored) << c.text;
        EXPECT_EQ(minuteByte & 0xC0, 0xC0) << c.text;
        EXPECT_EQ(hourByte & 0xE0, c.stored ? 0xE0 : 0x00) << c.text;
        EXPECT_EQ(DecodeTimeEntry(image, 2), std::make_pair(c.read, true)) << c.text;
    }
}

TEST(TimeEntry, OutOfRangeStoredTimeIsClearedWhenRead)
{
    ConfigurationImage image;
    auto& minuteByte = image.FlashSaveArea[static_cast<std::size_t>(TimeEntry::Offset(0))];
    auto& hourByte = image.FlashSaveArea[static_cast<std::size_t>(TimeEntry::Offset(0) + 1)];

    // Hour 24 is out of range. Reading returns "--:--" with false and clears the stored time, so
    // the minute keeps only its 0x40 flag and the hour byte becomes 0.
    minuteByte = 0x40 | 30;
    hourByte = 0x20 | 24;
    EXPECT_EQ(DecodeTimeEntry(image, 0), std::make_pair(std::string("--:--"), false));
    EXPECT_EQ(minuteByte, 0x40);
    EXPECT_EQ(hourByte, 0x00);

    minuteByte = 0x80 | 60;
    hourByte = 3;
    EXPECT_EQ(DecodeTimeEntry(image, 0), std::make_pair(std::string("--:--"), false));
    EXPECT_EQ(minuteByte, 0x80);

    // 0xE0 | 23 is already 0xF7, so a valid time leaves the hour byte as it was.
    minuteByte = 0xC0 | 59;
    hourByte = 0xE0 | 23;
    EXPECT_EQ(DecodeTimeEntry(image, 0), std::make_pair(std::string("23:59"), true));
    EXPECT_EQ(hourByte, 0xF7);
}

TEST(Encoders, FullLengthTextsRoundTripForEveryMember)
{
    ConfigurationImage image;
    for (int c = 0; c < ConnectionRecord::kCount; ++c) {
        // Each number is "+7" plus ten digits, twelve characters in all, padded to the
        // 18-character field width.
        const std::string number = "+7" + std::to_string(9000000000LL + c * 1111111);
        EncodeBcdDigits(image, connection::Phone(c), Pad(number, 18));
        EXPECT_EQ(DecodeBcdDigits(image, connection::Phone(c)), number);
    }
    for (int k = 0; k < TouchKeyRecord::kCount; ++k) {
        // 16 hex digits plus the terminator that snprintf writes.
        char text[17];
        std::snprintf(text, sizeof text, "%016llX", 0x0123456789ABCDEFULL + static_cast<unsigned long long>(k));
        EncodeKeyCode(image, k, text);
        WriteTextField(image, key::User(k), "USER" + std::to_string(k));
    }
    for (int k = 0; k < TouchKeyRecord::kCount; ++k) {
        char text[17];
        std::snprintf(text, sizeof text, "%016llX", 0x0123456789ABCDEFULL + static_cast<unsigned long long>(k));
        EXPECT_EQ(DecodeKeyCode(image, k), text);
        EXPECT_EQ(ReadTextField(image, key::User(k)), "USER" + std::to_string(k));
    }
    // Each entry e gets the time 0e:4e, so every entry's value is different.
    for (int e = 0; e < TimeEntry::kCount; ++e)
        EncodeTimeEntry(image, e, "0" + std::to_string(e) + ":4" + std::to_string(e));
    for (int e = 0; e < TimeEntry::kCount; ++e)
        EXPECT_EQ(DecodeTimeEntry(image, e).first, "0" + std::to_string(e) + ":4" + std::to_string(e));
}

} // namespace
} // namespace tarnex
