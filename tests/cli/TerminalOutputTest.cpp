// What tarnex-cli draws on a terminal: the progress line and the series' rows redrawn in
// place, and the series table, all within an 80-column terminal in both languages. The
// streams are memory streams that the code is told are terminals.
#include "cli/SeriesProgram.h"
#include "cli/TerminalProgress.h"
#include "cli/TextTable.h"
#include "image/OperatorText.h"
#include "link/SafeProgramming.h"
#include "link/TransferTime.h"

#include "support/SimProcess.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tarnex {
namespace {

using cli::ScreenWidth;

// A FILE* writing into memory; text() closes it and gives what was written.
class MemoryStream {
public:
    MemoryStream() : file_(::open_memstream(&buffer_, &size_)) {}
    ~MemoryStream()
    {
        if (file_ != nullptr)
            std::fclose(file_);
        std::free(buffer_);
    }
    std::FILE* file() const { return file_; }
    std::string text()
    {
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
        return std::string(buffer_, size_);
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// The lines as the terminal shows them: split at carriage returns and line feeds, with
// cursor moves and the erase-to-end-of-line sequence taken out.
std::vector<std::string> ScreenLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < output.size(); ++i) {
        const char c = output[i];
        if (c == '\033') { // ESC [ digits letter
            std::size_t end = i + 2;
            while (end < output.size() && (std::isdigit(static_cast<unsigned char>(output[end])) || output[end] == ';'))
                ++end;
            i = end;
            continue;
        }
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        line += c;
    }
    lines.push_back(line);
    return lines;
}

void ExpectFits(const std::string& output, std::size_t columns)
{
    for (const auto& line : ScreenLines(output))
        EXPECT_LT(ScreenWidth(line), columns) << "\"" << line << "\" (" << ScreenWidth(line) << ")";
}

class Languages : public ::testing::TestWithParam<TextLanguage> {
protected:
    void SetUp() override { UseTextColumn(GetParam()); }
    void TearDown() override { UseTextColumn(TextLanguage::Russian); }
};

// The longest step labels, the widest numbers and a time left of over a minute.
TEST_P(Languages, ProgressLineFitsEightyColumns)
{
    MemoryStream out;
    {
        cli::TerminalProgress progress(out.file(), true, 80);
        TransferPlan plan = PlanSafeProgramming(true);
        plan.tailSeconds = 75; // over a minute left all along
        progress.ShowPlan(plan);
        progress.ShowLabel(IdentifyingLabel(), LabelColour::Unchanged);
        for (int block = 1; block <= 5; ++block) {
            for (const std::string& label : {ProgrammingLabel(block), ReadingBackLabel(block), ReadingLabel(block)}) {
                progress.ShowLabel(label, LabelColour::Unchanged);
                progress.ShowProgress(408, 816);
                progress.ShowProgress(816, 816);
            }
        }
        progress.EndLine();
    }
    const std::string text = out.text();
    EXPECT_NE(text.find('\r'), std::string::npos); // drawn in place
    ExpectFits(text, 80);
}

// Results of every length on a port's row of the table, wrapped inside the result column.
TEST_P(Languages, SeriesTableFitsEightyColumns)
{
    std::vector<cli::PortResult> results(3);
    results[0].port = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    results[0].imei = "IMEI 352099001761481";
    results[0].result = {TransferResultKind::WriteRefused, "9", 4};
    results[1].port = "/dev/ttyUSB1";
    results[1].result = InterruptedResult(1840);
    results[2].port = "/dev/ttyUSB2";
    results[2].result = EndNotSentResult("Устройство /dev/ttyUSB2 пропало: адаптер отключён.");
    for (auto& r : results) {
        r.seconds = 123.4;
        r.text = ResultText(r.result);
    }

    MemoryStream out;
    cli::PrintSeriesSummary(out.file(), results, 80);
    const std::string text = out.text();

    ExpectFits(text, 80);
    for (const auto& r : results) // every word of every result is there
        for (std::size_t at = 0; at < r.text.size();) {
            const auto end = r.text.find_first_of(" \n", at);
            const std::string word = r.text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            EXPECT_NE(text.find(word), std::string::npos) << word;
            at = end == std::string::npos ? r.text.size() : end + 1;
        }
}

INSTANTIATE_TEST_SUITE_P(Both, Languages, ::testing::Values(TextLanguage::Russian, TextLanguage::English),
                         [](const auto& param) { return param.param == TextLanguage::Russian ? "ru" : "en"; });

// Each port's line is redrawn where it stands: the first of two lines is two lines up
// from the cursor, the second one line up; every redraw returns below them.
TEST(SeriesProgress, RowsAreRedrawnInPlaceOnATerminal)
{
    test::SimProcess first({"--fast", "--quiet"});
    test::SimProcess second({"--fast", "--quiet"});
    ConfigurationImage image;
    ApplyDefaults(image);
    MemoryStream out;

    const auto results = cli::ProgramSeries(image, {first.device(), second.device()}, tmReadImei,
                                            out.file(), true, {}, 80);

    const std::string text = out.text();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].succeeded && results[1].succeeded);
    EXPECT_EQ(text.rfind(first.device() + "\n" + second.device() + "\n", 0), 0u) << text; // the two lines first
    EXPECT_NE(text.find("\033[2A\r" + first.device()), std::string::npos) << text;
    EXPECT_NE(text.find("\033[1A\r" + second.device()), std::string::npos) << text;
    EXPECT_EQ(text.find("\033[2A\r" + second.device()), std::string::npos) << text;
    EXPECT_EQ(text.find("\033[1A\r" + first.device()), std::string::npos) << text;
    ExpectFits(text, 80);
}

} // namespace
} // namespace tarnex
