/*
 * Draws a single transfer's progress on one stream and keeps its result for the command to print.
 * TerminalProgress receives the observer calls: a label with colour Unchanged starts a new step,
 * while a coloured label or ShowResult stores the result text. Progress calls redraw one line in
 * place through ProgressText, which shrinks parts of the line until it fits the width. lineOpen_
 * records whether a bar line has no line break yet, so EndLine can end it before anything else is
 * written. clock_ is fed the plan, the labels and the positions, and it supplies the estimate
 * shown on the time line.
 */
#include "cli/TerminalProgress.h"

#include "cli/TextTable.h"
#include "link/ControllerText.h"

#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tarnex::cli {

namespace {

// The widest bar, used while everything fits.
constexpr int kBarCells = 30;
// Shrinking never takes the bar below this many cells.
constexpr int kFewestBarCells = 10;
// The fallback width when the stream is not a terminal.
constexpr int kColumnsUnknown = 80;

// Each line of `text` through TerminalSafeText, the line breaks kept.
std::string SafeLines(const std::string& text)
{
    // Example: "a\nb" gives each piece escaped on its own, joined again by "\n"; a text that ends
    // in '\n' keeps that break and adds an empty last piece.
    std::string safe;
    std::size_t from = 0;
    for (;;) {
        const auto end = text.find('\n', from);
        safe += TerminalSafeText(std::string_view(text).substr(from, end == std::string::npos ? std::string::npos
                                                                                               : end - from));
        if (end == std::string::npos)
            return safe;
        safe += '\n';
        from = end + 1;
    }
}

// The step, its bar, the position and the whole transfer's progress, in `width`
// characters. What gives way first is what is said twice: the position (the percent
// tells as much), the block in the time line (the step names it); then bar cells, the
// end of the step label, and last the time line.
std::string ProgressText(const std::string& step, int position, int maximum, TransferEstimate estimate,
                         std::size_t width)
{
    std::string label = step;
    int cells = kBarCells;
    bool numbers = true;
    std::string time = ProgressLine(estimate);
    // Rebuilds the whole line from the current label, cells, numbers and time, so each shrinking
    // step below measures its real effect.
    const auto compose = [&] {
        const int filled = maximum > 0 ? cells * std::clamp(position, 0, maximum) / maximum : 0;
        std::string text = label + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                           std::string(static_cast<std::size_t>(cells - filled), ' ') + "]";
        if (numbers)
            text += " " + std::to_string(position) + "/" + std::to_string(maximum);
        if (!time.empty())
            text += "  " + time;
        return text;
    };
    // The number of characters by which the line is too wide, or 0 when it fits.
    const auto over = [&] {
        const std::size_t shown = ScreenWidth(compose());
        return shown > width ? shown - width : 0;
    };
    if (over() > 0)
        numbers = false;
    // The block is dropped only when the estimate has one; otherwise the time line stays as it is.
    if (over() > 0 && estimate.block > 0) {
        estimate.block = 0;
        time = ProgressLine(estimate);
    }
    if (const std::size_t excess = over(); excess > 0)
        cells = std::max(kFewestBarCells, cells - static_cast<int>(std::min<std::size_t>(excess, kBarCells)));
    if (const std::size_t excess = over(); excess > 0)
        label = CutToWidth(label, ScreenWidth(label) > excess ? ScreenWidth(label) - excess : 1);
    if (over() > 0)
        time.clear();
    // The final cut holds the width even when nothing above was enough, for example when the port
    // and step alone are too wide.
    return CutToWidth(compose(), width);
}

} // namespace

int TerminalColumns(std::FILE* stream)
{
    winsize size{};
    // A null stream, a stream that is not a terminal, or a reported width of 0 all fall through to
    // 80.
    if (stream != nullptr && ::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kColumnsUnknown;
}

std::string TerminalResultText(const TransferResult& result)
{
    TransferResult shown = result;
    // When bytes were sent, those bytes are shown through the controller's escaping; otherwise the
    // argument is escaped as plain text.
    shown.argument = result.sentBytes.empty() ? TerminalSafeText(result.argument)
                                              : TerminalSafeControllerText(result.sentBytes);
    shown.detail = SafeLines(result.detail);
    return tarnex::ResultText(shown);
}

// Example: "abcdef" at width 4 gives "abc…"; text that already fits comes back unchanged.
std::string CutToWidth(const std::string& text, std::size_t width)
{
    if (ScreenWidth(text) <= width)
        return text;
    if (width == 0)
        return {};
    // Keep width - 1 characters, then the ellipsis.
    std::size_t characters = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end) {
        // Continuation bytes pass without being counted, so the cut always lands on a character
        // boundary and never splits a multi-byte character.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            continue;
        if (characters == width - 1)
            break;
        ++characters;
    }
    return text.substr(0, end) + "…";
}

TerminalProgress::TerminalProgress(std::FILE* out, bool interactive, int columns)
    : out_(out), interactive_(interactive), columns_(columns > 0 ? columns : TerminalColumns(out))
{
}

// A coloured label is a result: it ends the open bar and is stored, and no new step begins.
void TerminalProgress::ShowLabel(const std::string& text, LabelColour colour)
{
    clock_.Label(colour);
    if (colour != LabelColour::Unchanged) {
        result_ = SafeLines(text);
        resultColour_ = colour;
        EndLine();
        return;
    }
    EndLine();
    step_ = text;
    position_ = 0;
    if (interactive_) {
        // Clearing drawn_ makes sure the first bar of a new step is drawn, even when it matches
        // the last line drawn.
        drawn_.clear();
        DrawBar();
    } else {
        // When not interactive, each step gets one plain line and no bar.
        std::fprintf(out_, "%s\n", step_.c_str());
        std::fflush(out_);
    }
}

void TerminalProgress::ShowResult(const TransferResult& result)
{
    const LabelColour colour = ColourOf(result.kind);
    clock_.Label(colour);
    result_ = TerminalResultText(result);
    resultColour_ = colour;
    EndLine();
}

void TerminalProgress::ShowProgress(int position, int maximum)
{
    position_ = position;
    maximum_ = maximum;
    clock_.Progress(position);
    // Before the first step there is no label, so nothing is drawn; when not interactive only the
    // numbers are kept.
    if (interactive_ && !step_.empty())
        DrawBar();
}

void TerminalProgress::ShowVersion(const std::string&)
{
}

void TerminalProgress::ShowPlan(const TransferPlan& plan)
{
    clock_.Plan(plan);
}

void TerminalProgress::EndLine()
{
    if (lineOpen_) {
        std::fputc('\n', out_);
        std::fflush(out_);
        lineOpen_ = false;
    }
}

void TerminalProgress::DrawBar()
{
    // One column short of the width: a line that fills it would wrap on some terminals.
    const std::string line =
        ProgressText(step_, position_, maximum_, clock_.Estimate(), static_cast<std::size_t>(columns_ - 1));
    // A redraw is skipped only while the identical line is still open.
    if (line == drawn_ && lineOpen_)
        return;
    drawn_ = line;
    // The carriage return rewrites the current line, and the erase removes the tail of a longer
    // line drawn before.
    std::fprintf(out_, "\r%s\033[K", line.c_str());
    std::fflush(out_);
    lineOpen_ = true;
}

void PrintResult(const TerminalProgress& progress)
{
    // Unchanged means no result was stored, so nothing is printed.
    if (progress.ResultColour() == LabelColour::Unchanged)
        return;
    const bool blue = progress.ResultColour() == LabelColour::Blue;
    // The colour depends on stdout being a terminal, not on whether the progress was interactive
    // on its own stream.
    if (::isatty(STDOUT_FILENO))
        std::fprintf(stdout, "%s%s\033[0m\n", blue ? "\033[34m" : "\033[31m", progress.ResultText().c_str());
    else
        std::fprintf(stdout, "%s\n", progress.ResultText().c_str());
    std::fflush(stdout);
}

} // namespace tarnex::cli
