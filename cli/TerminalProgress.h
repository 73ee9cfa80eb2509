#pragma once
// How a transfer looks on a terminal: each step label on its own line of stderr, with a
// progress bar and the whole transfer's progress and time left redrawn in place when
// stderr is a terminal (plain step lines otherwise, for logs and installers), always
// within the terminal's width. The result is kept for the command to print: it is the
// command's output, on stdout, whether blue or red.
#include "link/TransferEngine.h"
#include "link/TransferTime.h"

#include <cstdio>
#include <string>

namespace tarnex::cli {

// Columns of the terminal `stream` writes to; 80 when it cannot tell.
int TerminalColumns(std::FILE* stream);

// A result as a terminal may show it: what came from the line (the version, the IMEI)
// or from elsewhere (a port's trouble names devices and programs) with its control bytes
// escaped, the lines below the headline kept.
std::string TerminalResultText(const TransferResult& result);

class TerminalProgress : public TransferObserver {
public:
    // `interactive`: draw the bar with carriage returns (stderr is a terminal), each line
    // shorter than `columns` (0: the terminal's width).
    TerminalProgress(std::FILE* out, bool interactive, int columns = 0);

    void ShowLabel(const std::string& text, LabelColour colour) override;
    void ShowResult(const TransferResult& result) override;
    void ShowProgress(int position, int maximum) override;
    void ShowVersion(const std::string& text) override;
    void ShowPlan(const TransferPlan& plan) override;

    // Ends a bar line still open; call before printing anything else.
    void EndLine();

    // The last red or blue label: the transfer's result, terminal-safe.
    const std::string& ResultText() const { return result_; }
    LabelColour ResultColour() const { return resultColour_; }

private:
    void DrawBar();

    std::FILE* out_;
    bool interactive_;
    int columns_;
    bool lineOpen_ = false;
    std::string step_;
    int position_ = 0;
    int maximum_ = kInitialProgressMaximum;
    std::string drawn_;
    TransferClock clock_;
    std::string result_;
    LabelColour resultColour_ = LabelColour::Unchanged;
};

// Prints the result line on stdout, blue or red when stdout is a terminal.
void PrintResult(const TerminalProgress& progress);

// `text` cut to `width` characters on screen, its end shown as "…" when cut.
std::string CutToWidth(const std::string& text, std::size_t width);

} // namespace tarnex::cli
