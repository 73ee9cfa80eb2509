/*
 * Checks the ConfigurationImage byte areas and the whole-area operations on them. A fresh image is
 * compared with its expected fills, and ApplyDefaults is run per area and for the whole image, on
 * fresh, loaded and random contents. For Main this separates the bits the defaults force from the
 * bits they keep, and the SMS access code from the rest. CopyArea and AreaEquals are checked to
 * act on one area only. CheckByte and the flash check byte are checked with worked values, and the
 * BitField and WordField accessors are shown to read-modify-write and to throw for places outside
 * an area.
 */
#include "image/ConfigurationImage.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/GeneralFields.h"
#include "image/InputFields.h"
#include "image/KeyFields.h"
#include "image/OutputFields.h"
#include "image/Records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tarnex {
namespace {

// MainEeprom after ApplyDefaults on a fresh image. -1 marks the two access codes
// (111-120): the DTMF code is checked by value, the SMS code by its rule.
constexpr int kMainDefaults[256] = {
    0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x55, 0xAA, 0xF8, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xC0, 0x00, 0xC0, 0x55, 0xAA, 0xF8, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x55,
    0xAA, 0xF8, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x55, 0xAA, 0xF8, 0x05, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x55, 0xAA, 0xF8, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xC0, 0x00, 0xC0, 0x55, 0xAA, 0xF8, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x55,
    0xAA, 0xF8, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x55, 0xAA, 0xF8, 0x05, 0x00,
    0x00, 0xF0, 0x00, 0xF0, 0x00, 0xF0, 0x00, 0xF0, 0x00, 0xF0, 0x00, 0xF0, 0x00, 0xF0, 0xE7, -1,
    -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xCB, 0x94, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFC, 0xC1,
    0xE0, 0xEB, 0xE0, 0xED, 0xF1, 0x3A, 0x00, 0xFF, 0x31, 0x30, 0x30, 0x00, 0x00, 0xFF, 0x80, 0x50,
    0x31, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0x00, 0x50, 0x32,
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0x00, 0x50, 0x33, 0x00,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0x00, 0x50, 0x34, 0x00, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

// The eight SMS access code bytes, 113 to 120, are redrawn by every ApplyDefaults, so tests check
// only that each is an uppercase ASCII letter.
void ExpectSmsAccessCodeRule(const ConfigurationImage& image)
{
    for (int i = 113; i <= 120; ++i)
        EXPECT_TRUE(image.MainEeprom[i] >= 'A' && image.MainEeprom[i] <= 'Z') << "byte " << i;
}

// Main starts as all 0xFF and every other area in kFileOrder as all zeros, and each span from
// area() has the length AreaSize gives.
TEST(ConfigurationImage, FreshImageHasMainAllOnesAndOtherAreasZero)
{
    const ConfigurationImage image;
    for (AreaId id : kFileOrder) {
        const Byte fill = id == AreaId::Main ? 0xFF : 0x00;
        const auto area = image.area(id);
        EXPECT_EQ(area.size(), AreaSize(id));
        EXPECT_TRUE(std::all_of(area.begin(), area.end(), [&](Byte b) { return b == fill; }));
    }
}

// Entries marked -1 are skipped in the table loop. The two DTMF bytes are checked by value: 0x59
// 0x63 read as the BCD digits "5963", one digit per nibble, high nibble first.
TEST(ConfigurationImage, MainDefaultsOnFreshImageMatchTableByteForByte)
{
    ConfigurationImage image;
    ApplyDefaults(image, AreaId::Main);
    for (int i = 0; i < 256; ++i) {
        if (kMainDefaults[i] >= 0) {
            EXPECT_EQ(image.MainEeprom[i], kMainDefaults[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(image.MainEeprom[111], 0x59);
    EXPECT_EQ(image.MainEeprom[112], 0x63);
    EXPECT_EQ(DecodeBcdDigits(image, general::kDtmfCode), "5963");
    ExpectSmsAccessCodeRule(image);
}

// Two separate images get separate draws, so a code fixed at build time or reseeded the same way
// on each call would make both codes equal.
TEST(ConfigurationImage, EachMainDefaultsGivesANewSmsAccessCode)
{
    ConfigurationImage a;
    ConfigurationImage b;
    ApplyDefaults(a, AreaId::Main);
    ApplyDefaults(b, AreaId::Main);
    ExpectSmsAccessCodeRule(b);
    // Two equal codes out of 26^8 would almost surely mean a fixed or badly seeded code.
    EXPECT_NE(ReadPaddedTextField(a, general::kSmsCode), ReadPaddedTextField(b, general::kSmsCode));
}

TEST(ConfigurationImage, SmsAccessCodeLettersCoverTheAlphabet)
{
    // 400 codes give 3200 letters: every letter is expected ~123 times; a letter never
    // drawn would mean a biased or truncated draw.
    std::array<int, 26> seen{};
    // One image is reused on purpose: each ApplyDefaults overwrites bytes 113 to 120 with a new
    // draw. The bound of 40 is about a third of the expected 3200 / 26, about 123 per letter.
    ConfigurationImage image;
    for (int i = 0; i < 400; ++i) {
        ApplyDefaults(image, AreaId::Main);
        for (int b = 113; b <= 120; ++b)
            ++seen[static_cast<std::size_t>(image.MainEeprom[b] - 'A')];
    }
    for (int letter = 0; letter < 26; ++letter)
        EXPECT_GT(seen[static_cast<std::size_t>(letter)], 40) << static_cast<char>('A' + letter);
}

TEST(ConfigurationImage, MainDefaultsKeepUnnamedBitsOfALoadedImage)
{
    // A loaded Main of all zeros with marks in the reserved bytes: every bit marked
    // unchanged keeps its loaded 0, the reserved bytes keep their marks.
    ConfigurationImage loaded;
    loaded.MainEeprom.fill(0x00);
    loaded.MainEeprom[137] = 0x5A;
    loaded.MainEeprom[230] = 0x33;
    // Starting from all zeros shows which bits the defaults set to 1: byte 110 becomes 0x07 where
    // a fresh image gets 0xE7, so its top three bits follow the loaded value and its low three are
    // forced on.
    ApplyDefaults(loaded, AreaId::Main);

    EXPECT_EQ(loaded.MainEeprom[137], 0x5A);
    EXPECT_EQ(loaded.MainEeprom[230], 0x33);
    for (int input = 0; input < 8; ++input) {
        EXPECT_EQ(loaded.MainEeprom[InputRecord::Offset(input) + 4], 0x00);
        EXPECT_EQ(loaded.MainEeprom[InputRecord::Offset(input) + 9], 0x00);
    }
    EXPECT_EQ(loaded.MainEeprom[OutputRecord::Offset(6) + 1], 0x00);
    EXPECT_EQ(loaded.MainEeprom[110], 0x07);
    EXPECT_EQ(loaded.MainEeprom[142], 0x04);
    EXPECT_EQ(loaded.MainEeprom[151], 0x00);
    EXPECT_EQ(loaded.MainEeprom[158], 0x00);
    EXPECT_EQ(loaded.MainEeprom[PerimeterRecord::Offset(3) + 3], 0x00); // after the name's zero
    EXPECT_EQ(loaded.MainEeprom[PerimeterRecord::Offset(3) + 10], 0x00);
}

// Worked case for byte 110: ones gives 0xE7 and zeros gives 0x07, so kept = 0xE0 and set = 0x07. A
// random start of 0x5A must then become (0x5A & 0xE0) | 0x07 = 0x47.
TEST(ConfigurationImage, MainDefaultsChangeOnlyDefaultBearingBits)
{
    // Which bits are default-bearing follows from two runs: from all ones and from all
    // zeros. A bit that ends up equal to its start in both runs is an unchanged bit; it
    // must then be unchanged for any start, here random ones.
    ConfigurationImage ones;
    ConfigurationImage zeros;
    zeros.MainEeprom.fill(0x00);
    ApplyDefaults(ones, AreaId::Main);
    ApplyDefaults(zeros, AreaId::Main);

    // A fixed seed makes the random starting images the same on every run, so a failure can be
    // repeated.
    std::mt19937 rng(20240601);
    for (int round = 0; round < 20; ++round) {
        ConfigurationImage image;
        for (auto& b : image.MainEeprom)
            b = static_cast<Byte>(rng());
        const auto before = image.MainEeprom;
        ApplyDefaults(image, AreaId::Main);
        for (int i = 0; i < 256; ++i) {
            // The SMS code bytes are random on every call, so no kept or set mask can describe
            // them.
            if (i >= 113 && i <= 120)
                continue;
            // kept holds bits that were 1 after the all-ones run and 0 after the all-zeros run,
            // meaning they follow their start. set holds bits that came out 1 in both runs.
            const Byte kept = static_cast<Byte>(ones.MainEeprom[i] & ~zeros.MainEeprom[i]);
            const Byte set = static_cast<Byte>(ones.MainEeprom[i] & zeros.MainEeprom[i]);
            EXPECT_EQ(image.MainEeprom[i], static_cast<Byte>((before[i] & kept) | set)) << "byte " << i;
        }
    }
}

TEST(ConfigurationImage, ModemDefaults)
{
    ConfigurationImage image;
    // Filling with 0x5A first makes any byte the Modem defaults fail to write show up as a
    // mismatch.
    image.ModemEeprom.fill(0x5A);
    ApplyDefaults(image, AreaId::Modem);
    for (int c = 0; c < ConnectionRecord::kCount; ++c) {
        const int at = ConnectionRecord::Offset(c);
        // Each connection record is 17 bytes. The first nine are the phone field, where 0xA7
        // followed by 0xFF decodes as "+7". Byte 12 holds the record index times 16.
        const Byte expected[17] = {0xA7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0, 0, 0, static_cast<Byte>(c * 16), 0, 0, 0, 0xFF};
        for (int b = 0; b < 17; ++b)
            EXPECT_EQ(image.ModemEeprom[at + b], expected[b]) << "connection " << c << " byte " << b;
        EXPECT_EQ(DecodeBcdDigits(image, connection::Phone(c)), "+7");
    }
    // Every Modem byte from 136 to the end must be zeroed, not left at the 0x5A fill.
    for (int i = 136; i < 256; ++i)
        EXPECT_EQ(image.ModemEeprom[i], 0) << "byte " << i;
}

TEST(ConfigurationImage, ExtDefaults)
{
    ConfigurationImage image;
    image.ExtEeprom.fill(0x77);
    ApplyDefaults(image, AreaId::Ext);
    // The expected area starts as zeros and the names are copied without terminators, so each name
    // is followed by zero bytes up to its next slot.
    std::array<Byte, 256> expected{};
    auto put = [&](int at, std::string_view text) {
        std::copy(text.begin(), text.end(), expected.begin() + at);
    };
    // Each of the eight inputs has a 24-byte block: its name at 24n, its "ON" text at 24n + 8 and
    // its "OFF" text at 24n + 16.
    for (int n = 0; n < 8; ++n) {
        put(24 * n, "SENSOR" + std::to_string(n + 1));
        put(24 * n + 8, "ON");
        put(24 * n + 16, "OFF");
    }
    // Output names follow in 8-byte slots from 192. Output 6 is at 192 + 8 * 6 = 240 and holds
    // "OUT5", which the output::Name(6) check below confirms.
    put(192, "RELE1");
    put(200, "RELE2");
    for (int n = 0; n < 5; ++n)
        put(208 + 8 * n, "OUT" + std::to_string(n + 1));
    EXPECT_EQ(image.ExtEeprom, expected);
    EXPECT_EQ(ReadTextField(image, input::Name(7)), "SENSOR8");
    EXPECT_EQ(ReadTextField(image, output::Name(6)), "OUT5");
}

TEST(ConfigurationImage, FlashSaveAndTouchKeyDefaults)
{
    ConfigurationImage image;
    // Both areas are filled with 0xEE so that every byte the defaults leave out shows up. Only
    // bytes 2, 4, 6 and 8 of FlashSave become 0x40, and TouchKey becomes all zeros.
    image.FlashSaveArea.fill(0xEE);
    image.TouchKeyEeprom.fill(0xEE);
    ApplyDefaults(image, AreaId::FlashSave);
    ApplyDefaults(image, AreaId::TouchKey);
    std::array<Byte, 256> flash{};
    flash[2] = flash[4] = flash[6] = flash[8] = 0x40;
    EXPECT_EQ(image.FlashSaveArea, flash); // byte 10 included: the defaults leave it 0
    EXPECT_TRUE(std::all_of(image.TouchKeyEeprom.begin(), image.TouchKeyEeprom.end(),
                            [](Byte b) { return b == 0; }));
}

TEST(ConfigurationImage, WholeImageDefaultsFullyDetermineAllButMain)
{
    ConfigurationImage a;
    ConfigurationImage b;
    // b gets the pattern i * 37 + 11 in every area, so any byte the defaults leave alone stays
    // different from a.
    for (AreaId id : kFileOrder) {
        auto area = b.area(id);
        for (std::size_t i = 0; i < area.size(); ++i)
            area[i] = static_cast<Byte>(i * 37 + 11);
    }
    ApplyDefaults(a);
    ApplyDefaults(b);
    for (AreaId id : {AreaId::Modem, AreaId::TouchKey, AreaId::Ext, AreaId::FlashSave})
        EXPECT_TRUE(AreaEquals(a, b, id));
    EXPECT_FALSE(AreaEquals(a, b, AreaId::Main)); // reserved bytes keep the loaded values
    // 140 * 37 + 11 = 5191, which truncates to 71 as a Byte. Main byte 140 keeps that loaded value
    // through the whole-image defaults.
    EXPECT_EQ(b.MainEeprom[140], static_cast<Byte>(140 * 37 + 11));
}

TEST(ConfigurationImage, CopyAreaAndAreaEqualsTouchOnlyTheNamedArea)
{
    ConfigurationImage a;
    ConfigurationImage b;
    for (AreaId id : kFileOrder) {
        auto area = b.area(id);
        // The pattern i % 251 + 1 is never 0 and never 0xFF, so every area of b differs from the
        // matching area of a fresh image, whose areas are all 0x00 or all 0xFF.
        for (std::size_t i = 0; i < area.size(); ++i)
            area[i] = static_cast<Byte>(i % 251 + 1);
    }
    for (AreaId id : kFileOrder) {
        // Each round copies one area into a fresh copy of a and checks that all other areas still
        // equal a.
        ConfigurationImage to = a;
        EXPECT_FALSE(AreaEquals(to, b, id));
        CopyArea(to, b, id);
        EXPECT_TRUE(AreaEquals(to, b, id));
        for (AreaId other : kFileOrder) {
            if (other != id) {
                EXPECT_TRUE(AreaEquals(to, a, other));
            }
        }
    }
    // The last byte of the 816-byte area counts.
    ConfigurationImage c = b;
    // Flipping the last TouchKey byte catches a comparison that stops short of the area's full
    // length.
    c.TouchKeyEeprom[815] ^= 1;
    EXPECT_FALSE(AreaEquals(b, c, AreaId::TouchKey));
}

TEST(ConfigurationImage, CheckByteExamples)
{
    const std::array<Byte, 256> zeros{};
    // The examples agree with the two's-complement negation of the XOR of all bytes. For example
    // 0x5A ^ 0x3C = 0x66, and 0x100 - 0x66 = 0x9A. An even count of equal bytes gives 0, and so
    // does an empty span.
    EXPECT_EQ(CheckByte(zeros), 0x00);
    EXPECT_EQ(CheckByte(std::array<Byte, 1>{0x01}), 0xFF);
    EXPECT_EQ(CheckByte(std::array<Byte, 2>{0x5A, 0x3C}), 0x9A);
    std::array<Byte, 256> ones;
    ones.fill(0xFF);
    EXPECT_EQ(CheckByte(ones), 0x00);
    EXPECT_EQ(CheckByte({}), 0x00);
}

TEST(ConfigurationImage, FlashAreasDifferingInRunTimeWordCompareEqualAfterNormalising)
{
    ConfigurationImage a;
    ConfigurationImage b;
    ApplyDefaults(a);
    ApplyDefaults(b);
    // a changes both run-time bytes and b changes only byte 0, and each gets a matching check
    // byte. The two areas therefore differ only in bytes 0, 1 and 10 until they are normalised.
    a.FlashSaveArea[0] = 0x12;
    a.FlashSaveArea[1] = 0x34;
    b.FlashSaveArea[0] = 0xAB;
    UpdateFlashCheckByte(a.FlashSaveArea);
    UpdateFlashCheckByte(b.FlashSaveArea);
    EXPECT_FALSE(AreaEquals(a, b, AreaId::FlashSave));
    NormaliseFlashSaveArea(a.FlashSaveArea);
    NormaliseFlashSaveArea(b.FlashSaveArea);
    EXPECT_TRUE(AreaEquals(a, b, AreaId::FlashSave));
    EXPECT_EQ(a.FlashSaveArea[10], CheckByte(std::span<const Byte>(a.FlashSaveArea).first(10)));
    EXPECT_EQ(a.FlashSaveArea[10], 0x00); // four times 0x40: an even count
    // Changing one 0x40 to 0x41 leaves a net XOR of 0x01, so the check byte becomes 0xFF, the same
    // as CheckByte of {0x01}.
    a.FlashSaveArea[2] = 0x41;
    UpdateFlashCheckByte(a.FlashSaveArea);
    EXPECT_EQ(a.FlashSaveArea[10], 0xFF);
}

TEST(Field, BitsAndWordsAreReadModifyWrite)
{
    ConfigurationImage image;
    // BitField's last two values are the lowest bit and the width, so this field is bits 4 to 6.
    // Writing 7 sets 0x70 into 0x8F, giving 0xFF.
    const BitField group{AreaId::Modem, 12, 4, 3};
    image.ModemEeprom[12] = 0x8F;
    WriteBits(image, group, 7);
    EXPECT_EQ(image.ModemEeprom[12], 0xFF);
    // 0x0A keeps its low bits 010, so bits 4 to 6 become 0x20. 0xFF with those bits cleared is
    // 0x8F, and 0x8F | 0x20 = 0xAF.
    WriteBits(image, group, 0x0A); // only the low 3 bits are stored
    EXPECT_EQ(image.ModemEeprom[12], 0xAF);
    EXPECT_EQ(ReadBits(image, group), 2u);

    const BitField flag{AreaId::Main, 110, 3, 1};
    WriteFlag(image, flag, false);
    EXPECT_EQ(image.MainEeprom[110], 0xF7);
    EXPECT_FALSE(ReadFlag(image, flag));
    WriteFlag(image, flag, true);
    EXPECT_EQ(image.MainEeprom[110], 0xFF);

    // Words are stored low byte first, and byte 157 after the word is left alone.
    WriteWord(image, WordField{AreaId::Main, 155}, 0x1234);
    EXPECT_EQ(image.MainEeprom[155], 0x34);
    EXPECT_EQ(image.MainEeprom[156], 0x12);
    EXPECT_EQ(image.MainEeprom[157], 0xFF);
    EXPECT_EQ(ReadWord(image, WordField{AreaId::Main, 155}), 0x1234u);
    // 0x12345 is cut to its low 16 bits, 0x2345.
    WriteWord(image, WordField{AreaId::Main, 155}, 0x12345);
    EXPECT_EQ(ReadWord(image, WordField{AreaId::Main, 155}), 0x2345u);
}

TEST(Field, PlacesOutsideTheAreaThrowInsteadOfTouchingMemory)
{
    ConfigurationImage image;
    // User 47 is the last key and fits. Key code 48 lies past it, the Main range 250 + 8 passes
    // 256, the Ext offset is negative, bits 6 to 8 cross the byte end, and a word at 255 needs
    // byte 256. A word at 814 ends exactly at the 816-byte TouchKey end.
    EXPECT_EQ(Bytes(image, key::User(47)).size(), 8u);
    EXPECT_THROW(Bytes(image, ByteRange{AreaId::Main, 250, 8}), std::out_of_range);
    EXPECT_THROW(Bytes(image, key::Code(48)), std::out_of_range);
    EXPECT_THROW(Bytes(image, ByteRange{AreaId::Ext, -1, 2}), std::out_of_range);
    EXPECT_THROW(WriteBits(image, BitField{AreaId::Main, 0, 6, 3}, 1), std::out_of_range);
    EXPECT_THROW(ReadWord(image, WordField{AreaId::Main, 255}), std::out_of_range);
    EXPECT_NO_THROW(ReadWord(image, WordField{AreaId::TouchKey, 814}));
}

} // namespace
} // namespace tarnex
