// The site report's content: sections in tree order, grouped check boxes and reactions
// as one row of what is set, records that do nothing in one row, the keys with their
// perimeters, and a header of only what is known.
#include "image/FieldCatalogue.h"
#include "image/OperatorText.h"
#include "image/SiteReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace tarnex {
namespace {

// SetField returns a refusal whose empty text means the value was taken. A failed ASSERT ends only
// this helper, so the test goes on without that field set.
void Set(ConfigurationImage& image, const char* name, const FieldValue& value)
{
    ASSERT_EQ(SetField(image, *FindField(name), value).Text(), "") << name;
}

// Returns the first section whose title matches exactly, or null when none does.
const ReportSection* SectionOf(const SiteReport& report, const std::string& title)
{
    for (const auto& s : report.sections)
        if (s.title == title)
            return &s;
    return nullptr;
}

// Returns the first matching row's value. When the section or row is absent, a marker text naming
// it comes back instead, so a failed comparison shows what was absent rather than dereferencing
// null.
std::string Value(const SiteReport& report, const std::string& title, const std::string& caption)
{
    const ReportSection* section = SectionOf(report, title);
    if (!section)
        return "(no section " + title + ")";
    for (const auto& row : section->rows)
        if (row.caption == caption)
            return row.value;
    return "(no row " + caption + ")";
}

// Starts from the defaults and changes a few fields. Connection 1 gets a number and calls on
// inputs 1 and 3, and connection 2 gets an empty number. Perimeter 2 gets a name, a 15 s delay and
// one arm reaction. Key 5 gets a code and user and belongs to perimeter 2. Input 2 gets type 0 and
// a name.
class SiteReportTest : public ::testing::Test {
protected:
    SiteReportTest()
    {
        ApplyDefaults(image);
        Set(image, "connection.1.phone", std::string("+79161234567"));
        for (int input = 1; input <= 8; ++input)
            Set(image, ("connection.1.call.input." + std::to_string(input)).c_str(), input == 1 || input == 3);
        Set(image, "connection.2.phone", std::string());
        Set(image, "perimeter.2.name", std::string("ДВЕРЬ"));
        Set(image, "perimeter.2.entry_delay", 15L);
        // k 1 and 2 map to relay.1 and relay.2, and k 3 to 7 map to output.1 to output.5. Only k
        // 3, that is output.1, is set to 1, which the report shows as "Выход 1 — включить".
        for (int k = 1; k <= 7; ++k) {
            const std::string out = k <= 2 ? "relay." + std::to_string(k) : "output." + std::to_string(k - 2);
            Set(image, ("perimeter.2.arm." + out).c_str(), k == 3 ? 1L : 0L);
        }
        Set(image, "key.5.code", std::string("0123456789ABCDEF"));
        Set(image, "key.5.user", std::string("Иванов"));
        Set(image, "key.5.perimeter.2", true);
        Set(image, "input.2.type", 0L);
        Set(image, "input.2.name", std::string("ДЫМ"));
    }

    ConfigurationImage image;
};

// The expected section sizes sum to 31. Index 9 follows the eight connections at 1 to 8, and the
// keys at 15 come before the eight inputs, so the last of the seven sections after the inputs is
// "Выход 5".
TEST_F(SiteReportTest, SectionsFollowTheTreeWithTheKeysAfterThePerimeters)
{
    const SiteReport report = BuildSiteReport(image, {});
    std::vector<std::string> titles;
    for (const auto& s : report.sections)
        titles.push_back(s.title);
    ASSERT_EQ(titles.size(), 1u + 8 + 1 + 1 + 4 + 1 + 8 + 7);
    EXPECT_EQ(titles[0], "Общие параметры соединений");
    EXPECT_EQ(titles[1], "Соединение 1");
    EXPECT_EQ(titles[9], "Часы и тестовые сообщения");
    EXPECT_EQ(titles[12], "Периметр 2");
    EXPECT_EQ(titles[15], "Ключи TouchMemory");
    EXPECT_EQ(titles[16], "Вход 1");
    EXPECT_EQ(titles.back(), "Выход 5");
}

TEST_F(SiteReportTest, RowsSayWhatIsSetInThePanelsTerms)
{
    const SiteReport report = BuildSiteReport(image, {});
    // This value is not set by the fixture, so "*100#" comes from ApplyDefaults.
    EXPECT_EQ(Value(report, "Общие параметры соединений", "Команда запроса"), "*100#");
    EXPECT_EQ(Value(report, "Соединение 1", "Номер"), "+79161234567");
    EXPECT_EQ(Value(report, "Соединение 1", "Дозвон"), "Вх.1, Вх.3");
    // Connection 2 has an empty number, so its section holds the number row alone.
    EXPECT_EQ(SectionOf(report, "Соединение 2")->rows.size(), 1u);
    EXPECT_EQ(Value(report, "Соединение 2", "Номер"), "не задан");

    // The typed name appears inside «» quotes.
    EXPECT_EQ(Value(report, "Периметр 2", "Название периметра"), "«ДВЕРЬ»");
    EXPECT_EQ(Value(report, "Периметр 2", "Задержка перехода в режим ОХРАНА после касания ключем TouchMemory, С"),
              "15 с");
    EXPECT_EQ(Value(report, "Периметр 2", "При переходе в реж. ОХРАНА"), "Выход 1 — включить");
    EXPECT_EQ(Value(report, "Периметр 2", "Ключи"), "5: 0123456789ABCDEF «Иванов»");
    // A perimeter with no keys shows a dash rather than an empty value.
    EXPECT_EQ(Value(report, "Периметр 1", "Ключи"), "—");
    // Perimeter 1 always shows its mode on output ARM: its panel has no box for it.
    EXPECT_EQ(Value(report, "Периметр 2", "Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе 2"), "нет");
    for (const auto& row : SectionOf(report, "Периметр 1")->rows)
        EXPECT_EQ(row.caption.find("Отображать режим"), std::string::npos) << row.caption;
    // The keys section lists each key's perimeters, while a perimeter's "Ключи" row lists the keys
    // on it.
    EXPECT_EQ(Value(report, "Ключи TouchMemory", "Ключ 5"), "0123456789ABCDEF «Иванов», периметры: 2");

    EXPECT_EQ(SectionOf(report, "Вход 2")->rows.size(), 2u);
    EXPECT_EQ(Value(report, "Вход 2", "Тип входа"), "Вход запрещен");
}

// A point reads as the panel shows its row: time, days and the messages ticked; a point
// that fires on no day, or whose stored time the panel clears, is unused whatever its
// flags and time bits hold (the defaults: 00:00, "Тестовое", "Нет оповещения.").
TEST_F(SiteReportTest, ClockPointsReadAsThePanelShowsThem)
{
    // Point 2 gets the info message on top of the default test message, so both are listed. Point
    // 3 turns off the test message, and "сообщения не отмечены" shows that nothing is ticked.
    Set(image, "clock.point.2.time", std::string("07:30"));
    Set(image, "clock.point.2.days", 1L);
    Set(image, "clock.point.2.info_message", true);
    Set(image, "clock.point.3.time", std::string("23:59"));
    Set(image, "clock.point.3.days", 7L);
    Set(image, "clock.point.3.test_message", false);
    // Point 4: every day at hour 24, which the panel clears when it shows it.
    Set(image, "clock.point.4.days", 1L);
    // The byte is written directly, and its low five bits hold the hour 24 described above.
    image.FlashSaveArea[9] = static_cast<Byte>((1 << 5) | 24);

    const SiteReport report = BuildSiteReport(image, {});
    const ReportSection* clock = SectionOf(report, "Часы и тестовые сообщения");
    ASSERT_NE(clock, nullptr);
    // Caption and value pairs let the whole section be compared at once, in order.
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& row : clock->rows)
        rows.emplace_back(row.caption, row.value);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Точка 1", "Нет оповещения."},
        {"Точка 2", "07:30, Каждый день. — Тестовое, Информационное"},
        {"Точка 3", "23:59, 7,14,21,28 числа. — сообщения не отмечены"},
        {"Точка 4", "Нет оповещения."},
        {"Состав информационного сообщения", "Вх.1, Вх.2, Вх.3, Вх.4, Вх.5, Вх.6, Вх.7, Вх.8"},
    };
    EXPECT_EQ(rows, expected);
}

// A connection whose number holds nothing beyond the default country code calls no one:
// one row, however its events are marked.
TEST_F(SiteReportTest, ConnectionsWithoutASubscriberNumberTakeOneRow)
{
    // Each case gives a phone, then 1 when exactly one row is expected and 0 when more are, then
    // the number text shown. "+78" has one digit beyond the code and is enough for a full section.
    const std::tuple<std::string, std::size_t, std::string> cases[] = {
        {"", 1, "не задан"},
        {"+7", 1, "не задан"},
        {"7", 1, "не задан"},
        {"+", 1, "не задан"},
        {"+78", 0, "+78"},
        {"112", 0, "112"},
        {"+79161234567", 0, "+79161234567"},
    };
    for (const auto& [phone, rows, shown] : cases) {
        SCOPED_TRACE(phone);
        // Each case works on a copy, so the fixture image stays the same for the next case.
        ConfigurationImage copy = image;
        Set(copy, "connection.5.phone", phone);
        // Marking a call input shows that event flags add no rows while the number is empty.
        Set(copy, "connection.5.call.input.2", true);
        const SiteReport report = BuildSiteReport(copy, {});
        if (rows == 1)
            EXPECT_EQ(SectionOf(report, "Соединение 5")->rows.size(), 1u);
        else
            EXPECT_GT(SectionOf(report, "Соединение 5")->rows.size(), 1u);
        EXPECT_EQ(Value(report, "Соединение 5", "Номер"), shown);
    }
    // The defaults hold "+7" in every connection.
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    const SiteReport report = BuildSiteReport(defaults, {});
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(SectionOf(report, "Соединение " + std::to_string(c))->rows.size(), 1u) << c;
}

// The second argument holds four strings, and empty ones are left out of the header. Two filled
// strings give two rows, and four give four rows, with the file name first.
TEST_F(SiteReportTest, HeaderHoldsOnlyWhatIsKnownAndThereArePlacesToSign)
{
    const SiteReport bare = BuildSiteReport(image, {"site.cnt", "12.12.2026", "", ""});
    ASSERT_EQ(bare.header.size(), 2u);
    EXPECT_EQ(bare.header[0].value, "site.cnt");
    const SiteReport known = BuildSiteReport(image, {"site.cnt", "12.12.2026", "356938035643809", "QK.05.06"});
    ASSERT_EQ(known.header.size(), 4u);
    EXPECT_EQ(known.header[3].caption, "Версия контроллера");
    EXPECT_FALSE(known.signatures.empty());
}

} // namespace
} // namespace tarnex

namespace tarnex {
namespace {

// Lead bytes 0xD0 to 0xD3 begin the two-byte UTF-8 forms of U+0400 to U+04FF. Continuation bytes
// are 0x80 to 0xBF, so they never match.
bool HasCyrillic(const std::string& text)
{
    // UTF-8 of U+0400-U+04FF starts with 0xD0-0xD3.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xD0 && byte <= 0xD3;
    });
}

// What the operator typed stands in quotes and stays as typed.
std::string WithoutQuoted(std::string text)
{
    // Each pass searches from the start again because the erase shifts the text. An opening quote
    // with no closing one erases to the end.
    for (auto open = text.find("“"); open != std::string::npos; open = text.find("“")) {
        const auto close = text.find("”", open);
        text.erase(open, close == std::string::npos ? std::string::npos : close + std::string("”").size() - open);
    }
    return text;
}

// The language is switched only around BuildSiteReport, so the report's texts are fixed when it is
// built. In English, typed text sits in “” quotes and is stripped before the Cyrillic check.
TEST_F(SiteReportTest, InEnglishEverythingButWhatWasTypedIsEnglish)
{
    UseTextColumn(TextLanguage::English);
    const SiteReport report = BuildSiteReport(image, {"site.cnt", "12.12.2026", "352099001761481", "QK.05.06"});
    UseTextColumn(TextLanguage::Russian);

    EXPECT_EQ(report.title, "Tarnex GSM controller configuration");
    std::vector<std::string> texts = report.signatures;
    for (const auto& row : report.header)
        texts.push_back(row.caption);
    for (const auto& section : report.sections) {
        texts.push_back(section.title);
        for (const auto& row : section.rows)
            texts.insert(texts.end(), {row.caption, WithoutQuoted(row.value)});
    }
    for (const auto& text : texts)
        EXPECT_FALSE(HasCyrillic(text)) << text;
    // The typed name stays Cyrillic, and only its quotes change from «» to “”.
    EXPECT_EQ(Value(report, "Perimeter 2", "Perimeter name"), "“ДВЕРЬ”");
    EXPECT_EQ(Value(report, "Input 2", "Input type"), "Input disabled");
    EXPECT_EQ(Value(report, "TouchMemory keys", "Key 5"), "0123456789ABCDEF “Иванов”, perimeters: 2");
}

// The rows that gather a group of check boxes or lists take the group's title in English
// too, and name each member once.
TEST_F(SiteReportTest, InEnglishGroupedRowsTakeTheGroupsTitle)
{
    // Linked input 3 set to 2 reads as "marked", and input 5 set to 1 reads as "grey".
    Set(image, "perimeter.2.linked_input.3", 2L);
    Set(image, "perimeter.2.linked_input.5", 1L);
    Set(image, "clock.info.relay.2", true);
    Set(image, "clock.point.1.days", 1L);
    UseTextColumn(TextLanguage::English);
    const SiteReport report = BuildSiteReport(image, {});
    UseTextColumn(TextLanguage::Russian);

    EXPECT_EQ(Value(report, "Perimeter 2", "Linked inputs"), "input 3 — marked, input 5 — grey");
    EXPECT_EQ(Value(report, "Perimeter 1", "Linked inputs"), "—");
    EXPECT_EQ(Value(report, "Clock and test messages", "Information message"),
              "input 1, input 2, input 3, input 4, input 5, input 6, input 7, input 8, Relay 2");
    EXPECT_EQ(Value(report, "Clock and test messages", "Point 1"), "00:00, Every day. — test message");
    EXPECT_EQ(Value(report, "Clock and test messages", "Point 2"), "No message.");
    EXPECT_EQ(Value(report, "Connection 3", "Phone number"), "not set"); // the caption of a set number
    EXPECT_EQ(Value(report, "General connection settings", "Balance request code (*NNN#)"), "*100#");
    // A grouped row names its members without repeating its own caption, so no value may contain
    // its row's caption.
    for (const auto& section : report.sections)
        for (const auto& row : section.rows)
            EXPECT_EQ(row.value.find(row.caption), std::string::npos) << section.title << ": " << row.caption;
}

} // namespace
} // namespace tarnex
