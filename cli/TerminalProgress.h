#pragma once
// How a transfer looks on a terminal: each step label on its own line of stderr, with a
// progress bar and the whole transfer's progress and time left redrawn in place when
// stderr is a terminal (plain step lines otherwise, for logs and installers). The coloured result is kept for the command to print.
#include "link/TransferEngine.h"
#include "link/TransferTime.h"

#include <cstdio>
#include <string>

namespace tarnex::cli {

class TerminalProgress : public TransferObserver {
public:
    // `interactive`: draw the bar with carriage returns (stderr is a terminal).
    TerminalProgress(std::FILE* out, bool interactive);

    void ShowLabel(const std::string& text, LabelColour colour) override;
    void ShowProgress(int position, int maximum) override;
    void ShowVersion(const std::string& text) override;
    void ShowPlan(const TransferPlan& plan) override;

    // Ends a bar line still open; call before printing anything else.
    void EndLine();

    // The last red or blue label: the transfer's result.
    const std::string& ResultText() const { return result_; }
    LabelColour ResultColour() const { return resultColour_; }

private:
    void DrawBar();

    std::FILE* out_;
    bool interactive_;
    bool lineOpen_ = false;
    std::string step_;
    int position_ = 0;
    int maximum_ = kInitialProgressMaximum;
    int drawnCells_ = -1;
    TransferClock clock_;
    std::string drawnTime_;
    std::string result_;
    LabelColour resultColour_ = LabelColour::Unchanged;
};

// Prints the result line: blue results to stdout, red ones to stderr, in colour when
// that stream is a terminal.
void PrintResult(const TerminalProgress& progress);

} // namespace tarnex::cli
