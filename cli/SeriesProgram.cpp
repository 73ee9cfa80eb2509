/*
 * Runs one transfer per port, each on its own thread, shows each port's progress on a line of its
 * own, and then prints a table of the outcomes. ProgramSeries builds a SeriesDisplay and gives
 * each thread a RowObserver bound to that thread's row index; every observer call goes through to
 * the display, whose single mutex makes the threads write one at a time. When interactive, the
 * display prints one line per port up front and later redraws a line in place by moving the cursor
 * up into that block and back below it. Otherwise each step and each result becomes a new line
 * headed by the padded port name. PrintSeriesSummary turns the returned results into rows for
 * PrintTable.
 */
#include "cli/SeriesProgram.h"

#include "cli/TerminalProgress.h"
#include "cli/TextTable.h"
#include "image/OperatorText.h"
#include "link/BackupStore.h"
#include "link/ControllerText.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace tarnex::cli {

namespace {

// Every bar is this many cells wide. Example: position 37 of maximum 74 fills 20 * 37 / 74 = 10
// cells.
constexpr int kBarCells = 20;
constexpr OperatorText kPort{TARNEX_TEXT("SeriesProgram", "Порт"), "Port"};
constexpr OperatorText kTime{TARNEX_TEXT("SeriesProgram", "Время"), "Time"};
constexpr OperatorText kResult{TARNEX_TEXT("SeriesProgram", "Результат"), "Result"};

// The ports' lines, drawn by several transfer threads.
class SeriesDisplay {
public:
    // width_ is one column short of the terminal and never below 1, so 80 columns give 79 and 0
    // columns give 1.
    SeriesDisplay(std::FILE* out, bool interactive, const std::vector<std::string>& ports, int columns)
        : out_(out), interactive_(interactive), width_(static_cast<std::size_t>(std::max(columns - 1, 1)))
    {
        // Port names are measured and padded after escaping, because the escaped text is what
        // reaches the screen, so every bar starts in the same column.
        std::size_t width = 0;
        for (const auto& port : ports)
            width = std::max(width, ScreenWidth(TerminalSafeText(port)));
        rows_.resize(ports.size());
        for (std::size_t i = 0; i < ports.size(); ++i)
            rows_[i].port = Padded(TerminalSafeText(ports[i]), width);
        // Draw counts lines up from the line just below this block, so the block must hold exactly
        // one line per row and the cursor must start below it.
        if (interactive_) {
            for (const auto& row : rows_)
                std::fprintf(out_, "%s\n", row.port.c_str());
            std::fflush(out_);
        }
    }

    // Starts a new step on a row: the position goes back to 0, and the stored cell count is set so
    // that the next Progress call draws.
    void Step(std::size_t row, const std::string& text)
    {
        const std::lock_guard lock(mutex_);
        Row& r = rows_[row];
        r.step = text;
        r.position = 0;
        // No real cell count is -1, so the first Progress call after a step always redraws, even
        // when it fills as many cells as the previous step did.
        r.cells = -1;
        if (interactive_)
            Draw(row);
        else
            Print(r.port + "  " + text);
    }

    // Only stores the numbers when not interactive. When interactive, it redraws only when the
    // filled cell count changes, which keeps the output small, and never once a result is shown,
    // so late progress cannot overwrite it.
    void Progress(std::size_t row, int position, int maximum)
    {
        const std::lock_guard lock(mutex_);
        Row& r = rows_[row];
        r.position = position;
        r.maximum = maximum;
        // A maximum of 0 or below gives an empty bar instead of a division by zero, and a position
        // past the maximum fills all 20 cells.
        const int cells = maximum > 0 ? kBarCells * std::min(position, maximum) / maximum : 0;
        if (interactive_ && cells != r.cells && r.result.empty()) {
            r.cells = cells;
            Draw(row);
        }
    }

    // A non-empty result marks the row as finished: from then on Draw shows the result in place of
    // the bar.
    void Result(std::size_t row, const std::string& text, LabelColour colour)
    {
        const std::lock_guard lock(mutex_);
        Row& r = rows_[row];
        r.result = text;
        r.colour = colour;
        if (interactive_)
            Draw(row);
        else
            Print(r.port + "  " + text);
    }

private:
    // cells holds the count last drawn, and -1 means none has been drawn for the current step.
    struct Row {
        std::string port;
        std::string step;
        int position = 0;
        int maximum = kInitialProgressMaximum;
        int cells = -1;
        std::string result;
        LabelColour colour = LabelColour::Unchanged;
    };

    // Redraws one line: up to it, over it, back below all of them. A line never reaches
    // the terminal's width (it would wrap and the counts of lines up would be wrong): the
    // result's headline alone (the table below gives all of it), the bar without its
    // numbers, then the step label are cut to fit.
    void Draw(std::size_t row)
    {
        const Row& r = rows_[row];
        std::string text;
        if (!r.result.empty()) {
            // Only the first line of the result is drawn, because a line break inside the block
            // would shift every row below it.
            const std::string headline = CutToWidth(r.port + "  " + r.result.substr(0, r.result.find('\n')), width_);
            // Blue results are drawn blue, and every other colour is drawn red.
            text = (r.colour == LabelColour::Blue ? "\033[34m" : "\033[31m") + headline + "\033[0m";
        } else {
            // After Step the count is -1, so an empty bar is drawn.
            const int cells = std::max(r.cells, 0);
            const std::string bar = " [" + std::string(static_cast<std::size_t>(cells), '#') +
                                    std::string(static_cast<std::size_t>(kBarCells - cells), ' ') + "]";
            text = r.port + "  " + r.step + bar + " " + std::to_string(r.position) + "/" + std::to_string(r.maximum);
            if (ScreenWidth(text) > width_)
                text = CutToWidth(r.port + "  " + r.step, width_ > ScreenWidth(bar) ? width_ - ScreenWidth(bar) : 0) + bar;
            text = CutToWidth(text, width_);
        }
        // Example: with 3 ports, row 0 is 3 lines up and row 2 is 1 line up.
        const auto up = static_cast<int>(rows_.size() - row);
        // Moves up, returns to the line start, writes, erases whatever is left of a longer earlier
        // text, then moves back down to column 0 so the next draw from any thread starts from the
        // same place.
        std::fprintf(out_, "\033[%dA\r%s\033[K\033[%dB\r", up, text.c_str(), up);
        std::fflush(out_);
    }

    void Print(const std::string& line)
    {
        std::fprintf(out_, "%s\n", line.c_str());
        std::fflush(out_);
    }

    std::mutex mutex_;
    std::FILE* out_;
    bool interactive_;
    std::size_t width_; // characters a redrawn line may take
    std::vector<Row> rows_;
};

// Binds a transfer's observer calls to one row: a label with colour Unchanged names a step, and a
// coloured label is a result.
class RowObserver : public TransferObserver {
public:
    RowObserver(SeriesDisplay& display, std::size_t row) : display_(display), row_(row) {}
    void ShowLabel(const std::string& text, LabelColour colour) override
    {
        if (colour == LabelColour::Unchanged)
            display_.Step(row_, text);
        else
            display_.Result(row_, text, colour);
    }
    void ShowResult(const TransferResult& result) override
    {
        display_.Result(row_, TerminalResultText(result), ColourOf(result.kind));
    }
    void ShowProgress(int position, int maximum) override { display_.Progress(row_, position, maximum); }
    // The version is not shown on the series lines.
    void ShowVersion(const std::string&) override {}

private:
    SeriesDisplay& display_;
    std::size_t row_;
};

// One decimal place. Example: 12.34 gives "12.3 s".
std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

} // namespace

std::vector<PortResult> ProgramSeries(const ConfigurationImage& image, const std::vector<std::string>& ports,
                                      TransferMode mode, std::FILE* progressOut, bool interactive,
                                      const PortTransferOptions& options, int columns)
{
    // A columns value of 0 or below means the width of progressOut's terminal.
    SeriesDisplay display(progressOut, interactive, ports, columns > 0 ? columns : TerminalColumns(progressOut));
    // The results are sized up front so that each thread writes only its own index and needs no
    // lock. The joins below make every write visible before the results are returned.
    std::vector<PortResult> results(ports.size());
    std::vector<std::thread> threads;
    threads.reserve(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i)
        threads.emplace_back([&, i] {
            // Each thread transfers its own copy, because TransferOnPort takes the image by
            // non-const reference.
            ConfigurationImage own = image;
            RowObserver observer(display, i);
            results[i] = TransferOnPort(mode, ports[i], own, observer, options);
        });
    for (auto& thread : threads)
        thread.join();
    return results;
}

void PrintSeriesSummary(std::FILE* out, const std::vector<PortResult>& results, int columns)
{
    std::vector<std::vector<std::string>> rows{{Say(kPort), "IMEI", Say(kTime), Say(kResult)}};
    for (const auto& r : results)
        rows.push_back({TerminalSafeText(r.port), r.imei.empty() ? "-" : ControllerFolderName(r.imei),
                        Seconds(r.seconds), TerminalResultText(r.result)});
    // A negative columns value is treated as 0, so rows are not wrapped.
    PrintTable(out, rows, static_cast<std::size_t>(std::max(columns, 0)));
}

} // namespace tarnex::cli
