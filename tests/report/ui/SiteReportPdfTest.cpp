// The site report as a PDF: its text, read back with pdftotext, holds every connection's
// number and every key of a random configuration; a file that cannot be written says so.
#include "image/FieldCatalogue.h"
#include "image/OperatorText.h"
#include "image/Records.h"
#include "report/SiteReportPdf.h"

#include "support/NotRefused.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <regex>

namespace tarnex {
namespace {

// An absolute path; the first test asserts that it exists before it writes any report.
const char kPdfToText[] = "/usr/bin/pdftotext"; // poppler-utils

std::string PdfText(const std::string& pdf)
{
    // With "-" as its output, pdftotext writes the text to standard output, which the run returns
    // as out. On a non-zero exit the failure is reported, but the text is still returned, and each
    // find below then fails on its own.
    const auto run = test::RunProcess(kPdfToText, {pdf, "-"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

TEST(SiteReportPdf, TextHoldsEveryConnectionNumberAndKey)
{
    ASSERT_TRUE(std::filesystem::exists(kPdfToText)) << "install poppler-utils (scripts/install-deps.sh)";
    test::TempDir dir;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Fixed seeds give the same random image on every run, and SCOPED_TRACE puts the seed into
        // any failure.
        std::mt19937 random(seed);
        ConfigurationImage image;
        // Every byte of every area in kFileOrder is random, so fields come out with arbitrary
        // values; only the fields whose text is not empty are looked for.
        for (AreaId area : kFileOrder)
            for (Byte& b : image.area(area))
                b = static_cast<Byte>(random());
        const std::string pdf = dir.file("report" + std::to_string(seed) + ".pdf").string();
        ASSERT_TRUE(test::NotRefused(report::WriteSiteReportPdf(
            BuildSiteReport(image, {"site.cnt", "12.12.2026", "", ""}), QString::fromStdString(pdf))));

        const std::string text = PdfText(pdf);
        int numbers = 0;
        for (int c = 1; c <= ConnectionRecord::kCount; ++c) {
            const auto phone = std::get<std::string>(FindField("connection." + std::to_string(c) + ".phone")->get(image));
            // An empty phone is skipped and not counted, so numbers counts only the phones that
            // must appear in the text.
            if (phone.empty())
                continue;
            ++numbers;
            EXPECT_NE(text.find(phone), std::string::npos) << "connection " << c << " " << phone;
        }
        int keys = 0;
        for (int k = 1; k <= TouchKeyRecord::kCount; ++k) {
            const auto code = std::get<std::string>(FindField("key." + std::to_string(k) + ".code")->get(image));
            if (code.empty())
                continue;
            ++keys;
            EXPECT_NE(text.find(code), std::string::npos) << "key " << k << " " << code;
        }
        // The minimum counts keep the test from passing on an image whose phones and key codes all
        // came out empty.
        EXPECT_GT(numbers, 0);
        EXPECT_GT(keys, 40);
        EXPECT_NE(text.find("Конфигурацию принял"), std::string::npos); // the last thing on the last page
    }
}

TEST(SiteReportPdf, CommandLineWritesTheReportWithTheControllerInTheHeader)
{
    test::TempDir dir;
    const std::string file = dir.file("site.cnt").string();
    const std::string pdf = dir.file("site.pdf").string();
    ASSERT_EQ(test::RunCli({"new", file}).exitCode, 0);
    ASSERT_EQ(test::RunCli({"set", file, "connection.4.phone=+79031112233"}).exitCode, 0);

    const auto run = test::RunCli({"report", file, pdf, "--imei", "356938035643809"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string text = PdfText(pdf);
    for (const char* part : {"site.cnt", "356938035643809", "+79031112233"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // A configuration file that does not exist makes the command exit with 66; a PDF path in a
    // folder that does not exist makes it exit with 73.
    EXPECT_EQ(test::RunCli({"report", dir.file("none.cnt").string(), pdf}).exitCode, 66);
    EXPECT_EQ(test::RunCli({"report", file, dir.file("no/such/folder.pdf").string()}).exitCode, 73);
}

// One word's box from pdftotext -bbox; yMax is matched but not kept.
struct Word {
    double xMin, xMax, yMin;
    std::string text;
};

// The words of the last page with their boxes (pdftotext -bbox).
std::vector<Word> LastPageWords(const std::string& pdf)
{
    const auto run = test::RunProcess(kPdfToText, {"-bbox", pdf, "-"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<Word> words;
    // The groups come in the order xMin, yMin, xMax, text, so the push_back takes groups 1, 3, 2
    // and 4 to fill xMin, xMax and yMin.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    // The loop runs at most once. rfind finds the last page tag, the words from there to the end
    // are taken and break leaves; with no page tag the list stays empty.
    for (std::size_t at = run.out.rfind("<page "); at != std::string::npos;) {
        const std::string page = run.out.substr(at);
        for (auto it = std::sregex_iterator(page.begin(), page.end(), word); it != std::sregex_iterator(); ++it)
            words.push_back({std::stod((*it)[1]), std::stod((*it)[3]), std::stod((*it)[2]), (*it)[4]});
        break;
    }
    return words;
}

// Each signer's caption ends before the first signature line begins, in both
// languages: the line's slot is the space between the centres of the words under it.
TEST(SiteReportPdf, SignatureCaptionsEndBeforeTheirLines)
{
    test::TempDir dir;
    ConfigurationImage image;
    ApplyDefaults(image);
    for (const TextLanguage language : {TextLanguage::Russian, TextLanguage::English}) {
        // UseTextColumn switches the language for the whole process; Russian is put back right
        // after writing and before the ASSERT, so a failed write cannot leave English for what
        // runs later.
        UseTextColumn(language);
        const SiteReport report = BuildSiteReport(image, {"site.cnt", "12.12.2026", "", ""});
        const std::string pdf = dir.file(language == TextLanguage::English ? "en.pdf" : "ru.pdf").string();
        const Refusal refused = report::WriteSiteReportPdf(report, QString::fromStdString(pdf));
        UseTextColumn(TextLanguage::Russian);
        ASSERT_TRUE(test::NotRefused(refused));

        const std::vector<Word> words = LastPageWords(pdf);
        // first is the word under every signature line; second is the next word on the same text
        // line, found within 1 unit of the first signature's yMin.
        const std::string first = language == TextLanguage::English ? "signature" : "подпись";
        const std::string second = language == TextLanguage::English ? "name" : "фамилия,";
        std::vector<const Word*> signatures;
        for (const Word& w : words)
            if (w.text == first)
                signatures.push_back(&w);
        // One "signature" word per signer in the report; signatures[0] is then used to find where
        // the lines begin.
        ASSERT_EQ(signatures.size(), report.signatures.size());
        const auto name = std::find_if(words.begin(), words.end(), [&](const Word& w) {
            return w.text == second && std::abs(w.yMin - signatures[0]->yMin) < 1;
        });
        ASSERT_NE(name, words.end());
        const double centre = (signatures[0]->xMin + signatures[0]->xMax) / 2;
        // With centre c of the first word and centre n of the second, the lines begin at c − (n −
        // c) / 2; for example c = 100 and n = 160 give 70.
        const double linesBegin = centre - ((name->xMin + name->xMax) / 2 - centre) / 2;
        for (const Word* under : signatures) {
            // The caption stands on the line, a text line above the words under it.
            double captionEnd = 0;
            // The caption is made of the words 2 to 25 units above the word under the line and
            // left of where the lines begin; the rightmost xMax among them is where the caption
            // ends.
            for (const Word& w : words)
                if (w.yMin < under->yMin - 2 && w.yMin > under->yMin - 25 && w.xMin < linesBegin)
                    captionEnd = std::max(captionEnd, w.xMax);
            // A captionEnd above 0 shows that a caption was found at all before its end is
            // compared.
            EXPECT_GT(captionEnd, 0);
            EXPECT_LT(captionEnd, linesBegin) << (language == TextLanguage::English ? "en" : "ru") << " at "
                                              << under->yMin;
        }
    }
}

TEST(SiteReportPdf, UnwritableFileIsReported)
{
    test::TempDir dir;
    ConfigurationImage image;
    // A default image with empty header fields, written into a folder that does not exist.
    const Refusal refused = report::WriteSiteReportPdf(
        BuildSiteReport(image, {}), QString::fromStdString(dir.file("no/such/folder.pdf").string()));
    // A Refusal tests true when the write was refused; Text gives the message, which must not be
    // empty.
    EXPECT_TRUE(refused) << "the report must not be written";
    EXPECT_FALSE(refused.Text().empty());
}

} // namespace
} // namespace tarnex
