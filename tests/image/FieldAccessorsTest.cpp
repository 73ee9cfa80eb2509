/*
 * Checks the configuration image's field accessors one layout rule at a time. The rules are
 * two-bit output reactions packed four to a byte, two-bit linked-input codes in a perimeter word,
 * key perimeter marks in the low bits of a shared byte, the balance request and key-word texts,
 * the balance threshold read from text, and the alarm delay kept in two-second units. Each test
 * writes through an accessor into a fresh ConfigurationImage, checks the raw bytes or bits, and
 * mostly reads the value back.
 */
#include "image/GeneralFields.h"
#include "image/InputFields.h"
#include "image/PerimeterFields.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnex {
namespace {

// Two uppercase hex digits per byte, high nibble first, so 0x3A gives "3A"; an empty span gives an
// empty string.
std::string Hex(std::span<const Byte> bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (Byte b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

// Reaction n takes two bits at byte base + n / 4, starting at bit 2 * (n % 4). So reaction 3
// starts at bit 6, and reaction 6 lands in byte 101 at bit 4.
TEST(OutputReactionField, FourReactionsFillTheFirstByteAndThreeTheNext)
{
    EXPECT_EQ(OutputReactionField(100, 0).byte, 100);
    EXPECT_EQ(OutputReactionField(100, 3).firstBit, 6);
    EXPECT_EQ(OutputReactionField(100, 4).byte, 101);
    EXPECT_EQ(OutputReactionField(100, 4).firstBit, 0);
    EXPECT_EQ(OutputReactionField(100, 6).firstBit, 4);
    // Input 2's passive reactions and perimeter 3's disarm reactions share the helper.
    EXPECT_EQ(input::Passive(1, 5).byte, InputRecord::Offset(1) + 6);
    // By that rule reactions 5 and 6 land one byte past their block's start. So input passive
    // reactions begin 5 bytes into the input record, and perimeter disarm reactions begin 11 bytes
    // in.
    EXPECT_EQ(perimeter::Disarm(2, 6).byte, PerimeterRecord::Offset(2) + 12);
}

TEST(InputLink, EachInputKeepsItsNeighboursAndCodeThreeReadsAsNotLinked)
{
    ConfigurationImage image;
    using perimeter::InputLink;
    // Clearing every code first leaves the word holding only the three codes written next.
    for (int n = 0; n < perimeter::kLinkedInputCount; ++n)
        perimeter::WriteLinkedInput(image, 1, n, InputLink::NotLinked);
    perimeter::WriteLinkedInput(image, 1, 0, InputLink::Grayed);
    perimeter::WriteLinkedInput(image, 1, 4, InputLink::Checked);
    perimeter::WriteLinkedInput(image, 1, 7, InputLink::Checked);
    // NotLinked is 0, Grayed 1 and Checked 2, two bits per input from bit 0. Input 0 gives 0x0001,
    // input 4 gives 0x0200 and input 7 gives 0x8000, together 0x8201.
    EXPECT_EQ(ReadWord(image, perimeter::LinkedInputs(1)), 0x8201u);
    // Neither the other perimeters' words nor the neighbouring bytes are touched.
    EXPECT_EQ(image.MainEeprom[static_cast<std::size_t>(perimeter::Base(1) + 12)], 0xFF);
    EXPECT_EQ(image.MainEeprom[static_cast<std::size_t>(perimeter::Base(2) + 13)], 0xFF);

    // Code 3 has no InputLink of its own; the reader maps it to NotLinked while inputs 0 and 7
    // keep their codes.
    WriteBits(image, perimeter::LinkedInput(1, 2), 3);
    EXPECT_EQ(perimeter::ReadLinkedInput(image, 1, 2), InputLink::NotLinked);
    EXPECT_EQ(perimeter::ReadLinkedInput(image, 1, 0), InputLink::Grayed);
    EXPECT_EQ(perimeter::ReadLinkedInput(image, 1, 7), InputLink::Checked);
}

TEST(KeyPerimeters, SetFromAndToTheKeyByteKeepsItsUpperBits)
{
    using perimeter::KeyPerimeters;
    const KeyPerimeters marks = KeyPerimeters::FromBits(0xF5);
    EXPECT_EQ(marks.bits(), 0x5u);
    EXPECT_TRUE(marks.contains(0));
    EXPECT_FALSE(marks.contains(1));
    EXPECT_EQ(marks.with(1, true).bits(), 0x7u);
    EXPECT_EQ(marks.with(2, false).bits(), 0x1u);
    EXPECT_EQ(marks.with(2, true), marks);

    ConfigurationImage image;
    // Key 47's marks share byte 16 of its record with other bits. Reading 0xA3 gives 0x3, and
    // writing 0xC over it keeps the upper nibble A.
    const std::size_t at = TouchKeyRecord::Offset(47) + 16;
    image.TouchKeyEeprom[at] = 0xA3;
    EXPECT_EQ(perimeter::ReadKeyPerimeters(image, 47).bits(), 0x3u);
    perimeter::WriteKeyPerimeters(image, 47, KeyPerimeters::FromBits(0xC));
    EXPECT_EQ(image.TouchKeyEeprom[at], 0xAC);
}

// Only '*', three digits and '#' are stored, as the digits' three bytes. A space, a letter, a
// missing '#' or an empty text each store the default bytes 313030 instead.
TEST(BalanceRequest, StoresThreeDigitsOrTheDefaultCode)
{
    struct Case {
        const char* shown;
        const char* stored;
    };
    const Case cases[] = {
        {"*123#", "313233"}, {"*000#", "303030"}, {"*12 #", "313030"}, {"* 23#", "313030"},
        {"*1a3#", "313030"}, {"*123", "313030"},  {"", "313030"},
    };
    for (const Case& c : cases) {
        ConfigurationImage image;
        general::WriteBalanceRequest(image, c.shown);
        EXPECT_EQ(Hex(Bytes(std::as_const(image), general::kBalanceRequestCode)), c.stored) << c.shown;
    }
    ConfigurationImage image;
    general::WriteBalanceRequest(image, "*505#");
    EXPECT_EQ(general::ReadBalanceRequest(image), "*505#");
}

TEST(BalanceKeyword, ZeroFilledAtMostEightCharactersWithItsTerminator)
{
    ConfigurationImage image;
    general::WriteBalanceKeyWord(image, "Balance:12");
    // Bytes 143-151 hold the key word. "Balance:12" keeps its first eight characters, byte 151
    // gets the zero terminator and byte 152 stays 0xFF.
    EXPECT_EQ(Hex(std::span<const Byte>(image.MainEeprom).subspan(143, 10)), "42616C616E63653A00FF");
    EXPECT_EQ(general::ReadBalanceKeyWord(image), "Balance:");

    general::WriteBalanceKeyWord(image, "ab");
    // A shorter word zero-fills the rest of the nine bytes: here two characters and seven zeros.
    EXPECT_EQ(Hex(std::span<const Byte>(image.MainEeprom).subspan(143, 9)), "616200000000000000");
    EXPECT_EQ(general::ReadBalanceKeyWord(image), "ab");
}

TEST(BalanceMinimum, TextGivesTheStoredThreshold)
{
    struct Case {
        const char* text;
        unsigned value;
    };
    // A leading '+' and leading zeros are accepted, and anything above 65535, however long, reads
    // as 65535. A minus, an empty text, a letter, an inner space or a non-ASCII character gives 0.
    const Case cases[] = {
        {"0", 0},         {"150", 150},     {"+150", 150}, {"00042", 42},   {"65535", 65535},
        {"65536", 65535}, {"999999999999999999999", 65535}, {"-5", 0},     {"-", 0},
        {"", 0},          {"12a", 0},       {"1 2", 0},    {"\xD0\x9F", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(general::BalanceThresholdOfText(c.text), c.value) << c.text;
}

TEST(AlarmDelay, SecondsAreKeptInUnitsOfTwo)
{
    struct Case {
        int written;
        unsigned units;
        int read;
    };
    // Seconds are halved into six bits: 7 stores 3 and reads back 6, 127 rounds down to 63, and
    // 500 and -4 clamp to 63 and 0.
    const Case cases[] = {{0, 0, 0}, {7, 3, 6}, {126, 63, 126}, {127, 63, 126}, {500, 63, 126}, {-4, 0, 0}};
    for (const Case& c : cases) {
        ConfigurationImage image;
        input::WriteAlarmDelaySeconds(image, 3, c.written);
        EXPECT_EQ(ReadBits(image, input::AlarmDelay(3)), c.units) << c.written;
        EXPECT_EQ(input::ReadAlarmDelaySeconds(image, 3), c.read) << c.written;
        // Bits 6-7 of the byte belong to other settings.
        EXPECT_TRUE(ReadFlag(image, input::AllOutputsOnAlarm(3)));
        EXPECT_TRUE(ReadFlag(image, input::VoiceCall(3)));
    }
}

} // namespace
} // namespace tarnex
