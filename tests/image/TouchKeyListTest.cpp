// Touch-key lists as CSV: the text written, the round trip through a file, what a
// spreadsheet may hand back, and the refusal of a list with any bad line.
#include "image/Encoders.h"
#include "image/KeyFields.h"
#include "image/OperatorText.h"
#include "image/PerimeterFields.h"
#include "image/TouchKeyList.h"

#include <gtest/gtest.h>

#include <random>

namespace tarnex {
namespace {

ConfigurationImage RandomImage(unsigned seed)
{
    std::mt19937 random(seed);
    ConfigurationImage image;
    for (AreaId area : kFileOrder)
        for (Byte& b : image.area(area))
            b = static_cast<Byte>(random());
    return image;
}

std::string Name(const ConfigurationImage& image, int key)
{
    return ReadTextField(image, key::User(key));
}

TEST(TouchKeyList, WritesTheRowsThatHoldAnythingWithNamesInUtf8AndQuotedWhenNeeded)
{
    ConfigurationImage image;
    EncodeKeyCode(image, 0, "0123456789ABCDEF");
    WriteTextField(image, key::User(0), "\xC8\xE2\xE0\xED\xEE\xE2"); // "Иванов" in Windows-1251
    perimeter::WriteKeyPerimeters(image, 0, perimeter::KeyPerimeters::FromBits(0b0101));
    WriteTextField(image, key::User(4), "A,\"b\"");
    perimeter::WriteKeyPerimeters(image, 47, perimeter::KeyPerimeters::FromBits(0b1000));

    EXPECT_EQ(WriteKeyListCsv(image), "row,code,name,perimeters\n"
                                      "1,0123456789ABCDEF,Иванов,1 3\n"
                                      "5,,\"A,\"\"b\"\"\",\n"
                                      "48,,,4\n");
    // As a spreadsheet set to a language with a decimal comma writes it.
    EXPECT_EQ(WriteKeyListCsv(image, ';'), "row;code;name;perimeters\n"
                                           "1;0123456789ABCDEF;Иванов;1 3\n"
                                           "5;;\"A,\"\"b\"\"\";\n"
                                           "48;;;4\n");
}

// Random names without the bytes no name may hold (control characters and 0x98, which
// an import refuses as characters that cannot be shown).
ConfigurationImage RandomShowableKeys(unsigned seed)
{
    ConfigurationImage image = RandomImage(seed);
    for (int k = 0; k < TouchKeyRecord::kCount; ++k)
        for (int i = 8; i < 16; ++i) {
            Byte& b = image.TouchKeyEeprom[static_cast<std::size_t>(TouchKeyRecord::Offset(k) + i)];
            if ((b > 0 && b < 0x20) || b == 0x7F || b == 0x98)
                b = 'x';
        }
    return image;
}

TEST(TouchKeyList, RoundTripGivesBackEveryCodeNameAndMarkAndTouchesNothingElse)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const ConfigurationImage source = RandomShowableKeys(seed);
        const std::string csv = WriteKeyListCsv(source, seed % 2 == 0 ? ',' : ';');
        ConfigurationImage target = RandomImage(seed + 1000);
        const ConfigurationImage before = target;

        ASSERT_EQ(KeyListProblemsText(ReadKeyListCsv(csv, target)), "");

        EXPECT_EQ(WriteKeyListCsv(target, seed % 2 == 0 ? ',' : ';'), csv);
        for (int k = 0; k < TouchKeyRecord::kCount; ++k) {
            EXPECT_EQ(DecodeKeyCode(target, k), DecodeKeyCode(source, k));
            EXPECT_EQ(Name(target, k), Name(source, k));
            EXPECT_EQ(perimeter::ReadKeyPerimeters(target, k), perimeter::ReadKeyPerimeters(source, k));
            const auto perimeterByte = static_cast<std::size_t>(TouchKeyRecord::Offset(k) + 16);
            EXPECT_EQ(target.TouchKeyEeprom[perimeterByte] & 0xF0, before.TouchKeyEeprom[perimeterByte] & 0xF0);
        }
        for (AreaId area : {AreaId::Main, AreaId::Modem, AreaId::Ext, AreaId::FlashSave})
            EXPECT_TRUE(AreaEquals(target, before, area));
    }
}

TEST(TouchKeyList, ReadsWhatSpreadsheetsAndPeopleWrite)
{
    // Semicolons, a byte-order mark, CRLF, no header, blanks around unquoted fields,
    // lower-case codes, rows left for the reader to place, perimeters written together,
    // a quoted name holding the separator.
    const std::string csv = "\xEF\xBB\xBF"
                            "3; 00000000000000aa ;\"Ж;\"\"К\"\"\";13\r\n"
                            "\r\n"
                            ";1111111111111111;Пётр;\r\n"
                            "1;;\"a;b\";2 4\r\n"
                            ";2222222222222222;;1\r\n";
    ConfigurationImage image = RandomImage(7);
    ASSERT_EQ(KeyListProblemsText(ReadKeyListCsv(csv, image)), "");

    EXPECT_EQ(WriteKeyListCsv(image), "row,code,name,perimeters\n"
                                      "1,,\"a;b\",2 4\n"
                                      "2,1111111111111111,Пётр,\n"
                                      "3,00000000000000AA,\"Ж;\"\"К\"\"\",1 3\n"
                                      "4,2222222222222222,,1\n");
    EXPECT_EQ(Name(image, 1), "\xCF\xB8\xF2\xF0"); // Windows-1251 in the image
    EXPECT_EQ(DecodeKeyCode(image, 4), std::string(16, ' ')); // a row not listed is emptied
}

struct BadList {
    const char* what;
    std::string csv;
    int line;
    const char* reason; // a part of the reason
};

class TouchKeyListRefusal : public ::testing::TestWithParam<BadList> {};

TEST_P(TouchKeyListRefusal, NamesTheLineAndChangesNothing)
{
    UseTextColumn(TextLanguage::English); // the cases name the reasons' English words
    const BadList& bad = GetParam();
    ConfigurationImage image = RandomImage(3);
    const ConfigurationImage before = image;

    const auto problems = ReadKeyListCsv(bad.csv, image);
    const std::string said = KeyListProblemsText(problems);
    const std::string firstReason = problems.empty() ? std::string() : problems.front().reason.Text();

    UseTextColumn(TextLanguage::Russian);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front().line, bad.line) << said;
    EXPECT_NE(firstReason.find(bad.reason), std::string::npos) << said;
    EXPECT_EQ(image, before);
}

std::string Unnumbered(int count)
{
    std::string csv;
    for (int i = 0; i < count; ++i)
        csv += ",,k" + std::to_string(i) + ",\n";
    return csv;
}

INSTANTIATE_TEST_SUITE_P(
    TouchKeyList, TouchKeyListRefusal,
    ::testing::Values(
        BadList{"duplicate code", "row,code,name,perimeters\n1,0123456789ABCDEF,,\n2,0123456789abcdef,,\n", 3,
                "also on line 2"},
        BadList{"duplicate row", "7,,a,\n7,,b,\n", 2, "row 7 is also on line 1"},
        BadList{"short code", "1,12345,,\n", 1, "16 hex digits"},
        BadList{"code not hex", "1,0123456789ABCDEG,,\n", 1, "16 hex digits"},
        BadList{"code of an empty row", "1,FFFFFFFFFFFFFFFF,,\n", 1, "empty row"},
        BadList{"all-zero code", "1,0000000000000000,,\n", 1, "empty row"},
        BadList{"name with a control character", "1,,\"A\x1B\",\n", 1, "cannot be shown"},
        BadList{"row out of range", "1,,a,\n49,,b,\n", 2, "1-48"},
        BadList{"row not a number", "x,,a,\n", 1, "1-48"},
        BadList{"name too long", "1,,ABCDEFGHI,\n", 1, "at most 8"},
        BadList{"name Windows-1251 cannot hold", "1,,\xE5\x90\x8D,\n", 1, "Windows-1251"},
        BadList{"name not UTF-8", "1,,\xC8\xE2\xE0\xED,\n", 1, "not UTF-8"},
        BadList{"perimeter 5", "1,,a,1 5\n", 1, "perimeters"},
        BadList{"five fields", "1,,a,1,x\n", 1, "5 fields"},
        BadList{"unclosed quote", "1,,a,\n2,,\"b,\n3,,c,\n", 2, "not closed"},
        BadList{"more than 48 keys", Unnumbered(49), 49, "no free row"}),
    [](const auto& param) {
        std::string name = param.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(TouchKeyList, ReportsEveryBadLineInLineOrder)
{
    ConfigurationImage image;
    // A quoted name running over two lines of the file (a line break cannot be shown in
    // a name): the lines after it keep their numbers.
    const auto problems = ReadKeyListCsv(
        "1,,a,9\n4,,\"a\r\nb\",\n2,0123456789ABCDEF,,\n1,0123456789ABCDEF,ABCDEFGHIJ,\n", image);
    std::vector<int> lines;
    for (const auto& p : problems)
        lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 5, 5, 5}));
}

} // namespace
} // namespace tarnex
