#include "cli/TerminalProgress.h"

#include <algorithm>
#include <unistd.h>

namespace tarnex::cli {

namespace {

constexpr int kBarCells = 30;

} // namespace

TerminalProgress::TerminalProgress(std::FILE* out, bool interactive) : out_(out), interactive_(interactive) {}

void TerminalProgress::ShowLabel(const std::string& text, LabelColour colour)
{
    clock_.Label(colour);
    if (colour != LabelColour::Unchanged) {
        result_ = text;
        resultColour_ = colour;
        EndLine();
        return;
    }
    EndLine();
    step_ = text;
    position_ = 0;
    if (interactive_) {
        drawnCells_ = -1;
        DrawBar();
    } else {
        std::fprintf(out_, "%s\n", step_.c_str());
        std::fflush(out_);
    }
}

void TerminalProgress::ShowProgress(int position, int maximum)
{
    position_ = position;
    maximum_ = maximum;
    clock_.Progress(position);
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
    const int cells = maximum_ > 0 ? kBarCells * std::min(position_, maximum_) / maximum_ : 0;
    const std::string time = ProgressLine(clock_.Estimate());
    if (cells == drawnCells_ && time == drawnTime_ && lineOpen_)
        return;
    drawnCells_ = cells;
    drawnTime_ = time;
    std::fprintf(out_, "\r%s [%s%s] %d/%d%s%s\033[K", step_.c_str(),
                 std::string(static_cast<std::size_t>(cells), '#').c_str(),
                 std::string(static_cast<std::size_t>(kBarCells - cells), ' ').c_str(), position_, maximum_,
                 time.empty() ? "" : "  ", time.c_str());
    std::fflush(out_);
    lineOpen_ = true;
}

void PrintResult(const TerminalProgress& progress)
{
    if (progress.ResultColour() == LabelColour::Unchanged)
        return;
    const bool blue = progress.ResultColour() == LabelColour::Blue;
    std::FILE* stream = blue ? stdout : stderr;
    if (::isatty(::fileno(stream)))
        std::fprintf(stream, "%s%s\033[0m\n", blue ? "\033[34m" : "\033[31m", progress.ResultText().c_str());
    else
        std::fprintf(stream, "%s\n", progress.ResultText().c_str());
    std::fflush(stream);
}

} // namespace tarnex::cli
