// The site report's content: sections in tree order, grouped check boxes and reactions
// as one row of what is set, records that do nothing in one row, the keys with their
// perimeters, and a header of only what is known.
#include "image/FieldCatalogue.h"
#include "image/SiteReport.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

void Set(ConfigurationImage& image, const char* name, const FieldValue& value)
{
    ASSERT_EQ(SetField(image, *FindField(name), value), "") << name;
}

const ReportSection* SectionOf(const SiteReport& report, const std::string& title)
{
    for (const auto& s : report.sections)
        if (s.title == title)
            return &s;
    return nullptr;
}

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
    EXPECT_EQ(Value(report, "Соединение 1", "Номер"), "+79161234567");
    EXPECT_EQ(Value(report, "Соединение 1", "Дозвон"), "Вх.1, Вх.3");
    EXPECT_EQ(SectionOf(report, "Соединение 2")->rows.size(), 1u);
    EXPECT_EQ(Value(report, "Соединение 2", "Номер"), "не задан");

    EXPECT_EQ(Value(report, "Периметр 2", "Название периметра"), "«ДВЕРЬ»");
    EXPECT_EQ(Value(report, "Периметр 2", "Задержка перехода в режим ОХРАНА после касания ключем TouchMemory, С"),
              "15 с");
    EXPECT_EQ(Value(report, "Периметр 2", "При переходе в реж. ОХРАНА"), "Выход 1 — включить");
    EXPECT_EQ(Value(report, "Периметр 2", "Ключи"), "5: 0123456789ABCDEF «Иванов»");
    EXPECT_EQ(Value(report, "Периметр 1", "Ключи"), "—");
    EXPECT_EQ(Value(report, "Ключи TouchMemory", "Ключ 5"), "0123456789ABCDEF «Иванов», периметры: 2");

    EXPECT_EQ(SectionOf(report, "Вход 2")->rows.size(), 2u);
    EXPECT_EQ(Value(report, "Вход 2", "Тип входа"), "Вход запрещен");
}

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
